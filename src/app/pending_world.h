// Stand-ins for the game world that start-up and the frame call until the world is built; the
// world's own headers declare what exists of it.
#pragma once
#include "world/env.h"
#include "world/lvl.h"

void POD_CountTypes();
