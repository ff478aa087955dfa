// Stand-ins for the content loaders of modules not yet written (see the header). The load-once
// ones are handed their buffer for good; with nothing to keep it yet, they free it.
#include "core/pending_archive_loaders.h"
#include "core/mem.h"

// Waiting for the sound manager: no sample is made.
int SND_LoadSample(const char*, const void*, int)
{
    return 0;
}

// Waiting for the Ogg stream voices: the data is dropped.
void OGG_AddData(const char*, void* bytes, int)
{
    MEM_Free(bytes, "OGG_AddData");
}
