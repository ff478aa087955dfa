// What the window layer's own files share: the window, the procedure and the seams' state.
#pragma once
#include "platform/wnd.h"

bool WND_StartVideo();
WND_Procedure WND_GetProcedure();
bool WND_Headless(); // a video driver without a desktop (offscreen, dummy)

// Scripted input (VORTAMBLE_INPUT).
void WND_ScriptStart(); // reads VORTAMBLE_INPUT once
void WND_ScriptDeliver(int framesPresented);
bool WND_ScriptCursor(int* x, int* y);
void WND_ScriptStop();

// Cursors and clipping, released when the window goes.
void WND_MouseShutdown();

// The shaped window (where the driver has shapes; null elsewhere or when it cannot be made).
SDL_Window* WND_CreateShaped(const char* title, uint32_t flags);
void WND_ShapeShutdown();
