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
