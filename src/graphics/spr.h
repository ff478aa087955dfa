// The screen quad: four pre-transformed corners through which the program draws its flat pieces
// on the screen, filled by setters in 0..1 fractions of the screen and drawn at once or handed to
// a material.
#pragma once
#include <cstdint>

#include "graphics/vec.h"
#include "graphics/vertex.h"

// Corners left-top, right-top, left-bottom, right-bottom (the order of a two-triangle strip);
// x and y in back-buffer pixels. The quad keeps whatever its last user left.
extern PRCT_Vect ScreenQuad[4];

// A colour of floats 0..1 as an ARGB word; each channel is clamped to 0..1, then trunc(v x 255).
uint32_t SPR_PackColour(float r, float g, float b, float a);

void SPR_Init(); // rhw 0.5 on the corners
void SPR_SetRect(float left, float top, float right, float bottom);
void SPR_SetCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
void SPR_SetCornerPoints(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3);
void SPR_SetZ(float z);
void SPR_SetColour(float r, float g, float b, float a);
void SPR_SetUV(float leftU, float topV, float rightU, float bottomV);
void SPR_SetCornerUV(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3);
void SPR_Move(float dx, float dy);
// About (cx, cy), or about the corners' mean when both are -1.
void SPR_Scale(float factor, float cx, float cy);
// Turns the corners about their mean; with y growing downwards a positive angle is clockwise.
void SPR_Rotate(float angle);
void SPR_RotateAbout(float angle, float cx, float cy);
// A band of half-width e across the line from (x0, y0) to (x1, y1).
void SPR_SetLine(float x0, float y0, float x1, float y1, float e);
// Clips an axis-aligned quad to a box in pixels, keeping the texture in proportion; true (and
// the quad unchanged) when it lies wholly outside.
bool SPR_Clip(float left, float top, float right, float bottom);
// The bilinear point of the quad at (s, t): x and y as fractions of the screen, and z.
Vector* SPR_PointAt(Vector* out, float s, float t);
// The mouse strictly inside the quad's left-top..right-top span and left-top..left-bottom span.
bool SPR_HitMouse();
// The mouse point turned back by angle about (cx, cy), all in fractions of the screen.
void SPR_UnrotateMouse(float angle, float cx, float cy, float* outX, float* outY);
// Draws the corners at once with the texture and blend state of the moment.
void SPR_Draw();
// A picture over the screen: texture (0: the one bound to stage 0), grey colour, the whole
// screen, mirrored in x or y.
void SPR_DrawFullScreen(int texture, bool grey, bool wholeScreen, bool mirrorX, bool mirrorY);
