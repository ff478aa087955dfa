// The start-up splash sequence: a picture before, the maker's animated page, a picture after,
// each five seconds long and ended early by a click, in a frame loop of its own.
#pragma once

enum
{
    SPL_MAX_PIECES = 10
};

// Called in every splash frame before and after the splash itself; null for none.
extern void (*SPL_BeforeDraw)();
extern void (*SPL_AfterDraw)();

// True when the sequence ended, false when the program was asked to quit during it.
bool SPL_Run();
// One frame of the maker's splash; true when it is over.
bool SPL_DrawMakerSplash();
// The drawing of one splash frame once the start delay has passed; true when no phase is left.
bool SPL_DrawPhase();
// Loads the two pictures and starts the sequence from its first phase (SPL_Run does this).
void SPL_Begin();
