// The solver's search: sequences of held turns and clicks on doors, grown a step at a time and
// kept by how many goal spheres they bring home, until one completes the level for every seed.
#pragma once
#include <vector>

#include "platform/wnd.h"

struct SearchOptions
{
    int beam = 16;       // plans kept after each step
    int steps = 8;       // actions at most
    int settle = 250;    // frames watched after a plan's last action before it is judged
    int seeds = 8;       // random states a found plan must complete under, with and without a shift
    int shift = 3;       // frames the checking runs move the plan by
    unsigned random = 1; // the search's own random choices
    bool verbose = false;
};

// False when nothing was found; otherwise the events of the best plan.
bool SEARCH_Solve(const SearchOptions& options, std::vector<WND_ScriptEvent>* events);
