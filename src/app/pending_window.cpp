// Stand-ins for the shaped window: until it is built the window stays rectangular, and the whole
// client area counts as the play disc.
#include "app/pending_window.h"
#include "core/mouse.h"

int WIN_CentreOffset[2];
uint8_t WIN_InDisc;

// Waits for the shaped window: the mouse-in-disc test; the stand-in's disc is the client area.
void WIN_MouseInDisc()
{
    WIN_InDisc = !MOUSE_Outside;
}

// Waits for the shaped window: applies the window's region.
void WIN_ResetRegion(int force)
{
    (void)force;
}
