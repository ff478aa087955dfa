// The loading-screen hooks and the start-up loaders that the archives call, for the tests of
// this folder until the start-up code that owns them is linked in: the bulk load runs without a
// loading screen, and level lists and particle effects are only dropped.
#include "core/lmo.h"
#include "core/mem.h"

void LMO_LoadingStart()
{
}

void LMO_LoadingProgress(float, bool)
{
}

void LMO_LoadLED(const char*, char* data, int)
{
    MEM_Free(data, "LMO_LoadLED");
}

void LMO_LoadPFX(const char*, char* data, int)
{
    MEM_Free(data, "LMO_LoadPFX");
}
