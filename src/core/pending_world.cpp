// Stand-ins for the parts of the game world not built yet.
#include "core/pending_world.h"
