// The shaped window: the play disc and the five panels cut out of the desktop, the mouse-in-disc
// test of every frame and the drag of the borderless window from outside the disc.
#pragma once
#include <cstdint>

struct RGN_Region;

extern const RGN_Region* WIN_Region; // the shape last handed to the window; null when none
extern int WIN_Radius;               // the disc's radius in pixels, half the back buffer's height
extern int WIN_CentreOffset[2];      // pixels from the back buffer's centre to the disc's
extern uint8_t WIN_InDisc;           // the mouse is inside the play disc this frame

// Rebuilds and applies the shape, or removes it (forced, full screen, the editor view).
void WIN_UpdateRegion(int force);
// The shape once a first frame has been shown; until then an empty shape (the window is unseen).
void WIN_ResetRegion(int force);
// First step of every frame: whether the last mouse position lies within 0.89 of the radius.
void WIN_MouseInDisc();
// Once a frame: a press outside the disc starts dragging the window; releasing both buttons ends it.
void WIN_DragWindow();

// One lobe: out (already of the back buffer's size) becomes lobe n's outline, for a rectangle of
// width x height pixels at left, top.
void WIN_LobeRegion(int lobe, RGN_Region* out, float width, float height, int left, int top);
void WIN_LobeRegion1(RGN_Region* out, float width, float height, int left, int top);
void WIN_LobeRegion2(RGN_Region* out, float width, float height, int left, int top);
void WIN_LobeRegion3(RGN_Region* out, float width, float height, int left, int top);
void WIN_LobeRegion4(RGN_Region* out, float width, float height, int left, int top);
void WIN_LobeRegion5(RGN_Region* out, float width, float height, int left, int top);
// Lobe n's rectangle for a back buffer of width x height: left and top whole pixels (with the
// centre offset), its size in pixels.
void WIN_LobeRect(int lobe, int width, int height, int* left, int* top, float* lobeWidth, float* lobeHeight);
// The region the shape would be for a back buffer of width x height (the disc and the lobes).
void WIN_BuildShape(RGN_Region* out, int width, int height);

// The drag's decision for this frame's buttons, exposed for tests: true when a drag starts.
bool WIN_DragStarts(bool inDisc, bool leftPressed, bool rightPressed, bool controlHot, bool editor,
                    bool windowed);
bool WIN_Dragging();
