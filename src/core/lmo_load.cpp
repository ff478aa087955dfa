// The content-type table, the bulk load of the main archives with its loading bar, and the
// texture helpers that read an entry straight into the texture table.
#include "core/lmo.h"

#include <cstring>
#include <strings.h>

#include "audio/ogg.h"
#include "audio/snd.h"
#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"
#include "graphics/mesh.h"
#include "graphics/mtl.h"
#include "graphics/pan.h"
#include "graphics/pup.h"
#include "graphics/tex.h"

// The loaders of the built-in rows, each handing the entry to its module.
static void LMO_LoadTEX(const char* cid, void* data, int size)
{
    TEX_Load_MEM(cid, data, size);
}

static void LMO_LoadMTL(const char* cid, void* data, int)
{
    MTL_Load_MEM(cid, (char*)data);
}

static void LMO_LoadSND(const char* cid, void* data, int size)
{
    SND_LoadSample(cid, data, size);
}

static void LMO_LoadOGG(const char* cid, void* data, int size)
{
    OGG_AddData(cid, data, size);
}

static void LMO_LoadPAN(const char* cid, void* data, int size)
{
    PAN_Register(cid, data, size);
}

// Puppet entries are read and kept for the run, but nothing uses them.
static void LMO_LoadPUP(const char* cid, void* data, int size)
{
    PUP_LoadFile(cid, data, size);
}

static void LMO_LoadBFM(const char* cid, void* data, int size)
{
    MESH_Load(cid, data, size);
}

static const char LMO_MATERIAL_MARKER[] = "-M-";

// In bulk-load order; start-up adds its own rows after these.
LMO_FileType LMO_FileTypes[LMO_MAX_FILE_TYPES] = {
    { "TEX", LMO_LoadTEX, false }, { "PAG", nullptr, false },    { "MTL", LMO_LoadMTL, true },
    { "SND", LMO_LoadSND, false }, { "OGG", LMO_LoadOGG, true }, { LMO_MATERIAL_MARKER, nullptr, false },
    { "TXT", nullptr, false },     { "VSH", nullptr, false },    { "PAN", LMO_LoadPAN, true },
    { "PUP", LMO_LoadPUP, true },  { "LEV", nullptr, false },    { "BFM", LMO_LoadBFM, true },
};

/*
==================
LMO_AddFileType

Appends a row to the content-type table; the row after it ends the table.
==================
*/
void LMO_AddFileType(const char* prefix, LMO_Loader loader, bool once)
{
    if (!prefix || !prefix[0])
        return;
    int rows = 0;
    while (LMO_FileTypes[rows].prefix)
        rows++;
    if (rows >= LMO_MAX_FILE_TYPES - 1)
    {
        APP_FatalError("LMO : Added too many file types.");
        return;
    }
    LMO_FileTypes[rows] = { MEM_StrDup(prefix), loader, once };
    LMO_FileTypes[rows + 1] = LMO_FileType{};
}

/*
==================
LMO_LoadType

One type of the bulk load: every entry of the main archives whose id starts with the prefix, in
directory order, each read by id (so an archive opened earlier overrides it) and handed to the
loader. Every matching entry moves the loading bar one step; it is redrawn when it has grown by
more than a hundredth. False as soon as quit is set.
==================
*/
bool LMO_LoadType(const char* prefix, LMO_Loader loader, bool once)
{
    if (!prefix)
        return true;
    for (int a = 0; a < LMO_ArchiveCount; a++)
    {
        LMO_Archive* archive = &LMO_Archives[a];
        if (!archive->main)
            continue;
        for (int i = 0; i < archive->count; i++)
        {
            const char* cid = archive->entries[i].cid;
            if (strncmp(cid, prefix, 3) == 0)
            {
                if (loader)
                {
                    char* data = LMO_LoadCID(cid, once);
                    if (data)
                        loader(cid, data, LMO_CurrentSize);
                }
                LMO_StepsDone++;
                float fraction = LMO_TotalSteps > 0 ? (float)LMO_StepsDone / (float)LMO_TotalSteps : 1.0f;
                if (fraction - LMO_LastFraction > 0.01f)
                {
                    LMO_LastFraction = fraction;
                    LMO_LoadingProgress(fraction, 0);
                }
            }
            if (APP_Quit)
                return false;
        }
    }
    return true;
}

/*
==================
LMO_LoadAll

The bulk load: every type of the content-type table in order, the material marker parsing the
material definitions read so far. False when quit was set on the way.
==================
*/
bool LMO_LoadAll()
{
    LMO_LoadingStart();
    for (int row = 0; row < LMO_MAX_FILE_TYPES && LMO_FileTypes[row].prefix; row++)
    {
        LMO_FileType type = LMO_FileTypes[row];
        if (strcmp(type.prefix, LMO_MATERIAL_MARKER) == 0)
            MTL_ParseAll();
        else if (!LMO_LoadType(type.prefix, type.loader, type.once))
            return false;
    }
    MTL_LogCIDs();
    return true;
}

/*
==================
LMO_LoadTexture

The texture of an entry, by id: its index, 0 when no archive holds it.
==================
*/
int LMO_LoadTexture(const char* cid)
{
    char* data = LMO_LoadCID(cid, false);
    if (!data)
        return 0;
    return TEX_Load_MEM(cid, data, LMO_CurrentSize);
}

/*
==================
LMO_LoadTempTexture

Loads an entry's image into a fixed texture slot, unless the slot holds it already.
==================
*/
bool LMO_LoadTempTexture(int slot, const char* cid)
{
    if (!cid)
        return false;
    if (TEX_HasTexture(slot) && strcasecmp(TEX_SlotName(slot), cid) == 0)
        return true;
    LMO_Archive* archive;
    LMO_Entry* entry;
    if (!LMO_FindCID(cid, &archive, &entry))
        return false;
    char* data = LMO_ReadEntry(archive, entry, false);
    if (data)
    {
        LOG_Print("Loading Temporary Texture : %s", cid);
        TEX_Release(slot);
        TEX_SetSlotName(slot, cid);
        TEX_CreateFromMemory(slot, data, LMO_CurrentSize);
    }
    return true;
}
