// The solver's trace: a script played on a level, printed as the objects' pixels and the spheres'
// places every few frames.
#pragma once
#include <vector>

#include "platform/wnd.h"

// Plays the loaded level with the events for at most frames frames under seed, printing the
// objects at the first frame of play and the spheres every every frames.
void TRACE_Run(const std::vector<WND_ScriptEvent>& events, int frames, int every, unsigned seed);
