// Stand-ins for the content loaders of modules not yet written (see the header). The load-once
// ones are handed their buffer for good; with nothing to keep it yet, they free it.
#include "core/pending_archive_loaders.h"
#include "core/mem.h"

// Waiting for the texture table: no slot exists, so nothing is stored and the index is 0.
int TEX_Load_MEM(const char*, const void*, int)
{
    return 0;
}

// Waiting for the texture table: no texture is made.
int TEX_CreateFromMemory(int, const void*, int)
{
    return 0;
}

// Waiting for the texture table: there is nothing to release.
void TEX_Release(int)
{
}

// Waiting for the texture table: every slot is nameless.
const char* TEX_SlotName(int)
{
    return "";
}

// Waiting for the texture table: no slot holds a texture.
bool TEX_HasTexture(int)
{
    return false;
}

// Waiting for the texture table: the name is not kept.
void TEX_SetSlotName(int, const char*)
{
}

// Waiting for the materials: the definition text is dropped and no material is made.
int MTL_Load_MEM(const char*, char* text)
{
    MEM_Free(text, "MTL_Load_MEM");
    return 0;
}

// Waiting for the materials: there are no definitions to parse.
void MTL_ParseAll()
{
}

// Waiting for the materials: there are no names to log.
void MTL_LogCIDs()
{
}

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

// Waiting for the animation table: the image is dropped.
int PAN_Register(const char*, void* image)
{
    MEM_Free(image, "PAN_Register");
    return 0;
}

// Waiting for meshes: the image is dropped.
int MESH_Load(const char*, void* image, int)
{
    MEM_Free(image, "MESH_Load");
    return 0;
}
