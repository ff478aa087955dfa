// Immediate visual effects that game objects draw while the frame is built: camera-facing
// ribbons through points, electric arcs between two points, glare sprites at an object's place
// on the screen, and trails, processes that draw a tapering ribbon behind the object they follow.
// Their quads go into material batches, drawn later with the others.
#pragma once

#include "graphics/vec.h"
#include "process/proc.h"

enum
{
    FX_TRAIL_MAX_POINTS = 29,   // positions a trail keeps
    FX_ARC_MAX_SEGMENTS = 4096, // segments of one arc, however long
};

// Texture-coordinate modes of a ribbon.
enum
{
    FX_RIBBON_UV_QUAD = 0,  // the whole texture on every quad
    FX_RIBBON_UV_ALONG = 1, // v along the whole ribbon (its planned point count)
    FX_RIBBON_UV_BANDS = 2, // a texture of three bands: first quad, middle quads, last quad
};

// --- Ribbons: one ribbon is built at a time ----------------------------------------------------
// The ribbon's colour is the world quad's.
void FX_RibbonColour(float r, float g, float b);
void FX_RibbonWidth(float width);
// A material index that names no world-quad batch with normals leaves the ribbon without one:
// it is built, but adds nothing.
void FX_RibbonMaterial(int material, int mode);
void FX_RibbonPointCount(int points);
void FX_RibbonReset();
// A width below 0 keeps the current width. Each point after the second draws the quad behind
// the point before it.
void FX_RibbonAddPoint(const Vector& point, float width, bool end);
// Draws the last quad, toward a point one more step on.
void FX_RibbonEnd();

// --- Arcs: ribbons between two points with an envelope, a wave and a wobble ------------------
void FX_ArcDefaults();
// A null axis waves along (0, 0, 1).
void FX_ArcWave(float amplitude, float frequency, float phase, const Vector* axis);
void FX_ArcWobble(float amount, bool flat);
void FX_ArcSegmentLength(float length);
// With taper the width follows the envelope: zero at both ends, the ribbon's width midway.
void FX_DrawArc(const Vector& from, const Vector& to, bool taper);

// --- Glare: cell 0..3 of the 2 x 2 atlas of "MTL_FX_GLARE", size in tenths of the screen width -
void FX_DrawGlare(const Vector& position, int cell, float r, float g, float b, float size);

// --- Trails --------------------------------------------------------------------------------
// A trail process following the object: a new point every interval seconds, at most
// FX_TRAIL_MAX_POINTS; material 0 starts nothing.
void FX_StartTrail(Process* object, int material, float width, int points, float interval);
ProcTask FX_TrailProcess();
