// The content-type table and the bulk load of the main archives with its loading bar.
#include "core/lmo.h"

#include <cstring>
#include <strings.h>

#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"

static const char LMO_MATERIAL_MARKER[] = "-M-";

// In bulk-load order; start-up adds its own rows after these.
// In bulk-load order; start-up hands the rows their loaders and adds its own rows after these.
LMO_FileType LMO_FileTypes[LMO_MAX_FILE_TYPES] = {
    { "TEX", nullptr, false }, { "PAG", nullptr, false }, { "MTL", nullptr, true },
    { "SND", nullptr, false }, { "OGG", nullptr, true },  { LMO_MATERIAL_MARKER, nullptr, false },
    { "TXT", nullptr, false }, { "VSH", nullptr, false }, { "PAN", nullptr, true },
    { "PUP", nullptr, true },  { "LEV", nullptr, false }, { "BFM", nullptr, true },
};

static void (*s_loadingStart)();
static void (*s_loadingProgress)(float fraction, uint8_t quiet);
static void (*s_parseMaterials)();
static void (*s_logMaterials)();

/*
==================
LMO_SetLoader
==================
*/
bool LMO_SetLoader(const char* prefix, LMO_Loader loader)
{
    if (!prefix)
        return false;
    for (int row = 0; row < LMO_MAX_FILE_TYPES && LMO_FileTypes[row].prefix; row++)
        if (strcmp(LMO_FileTypes[row].prefix, prefix) == 0)
        {
            LMO_FileTypes[row].loader = loader;
            return true;
        }
    return false;
}

void LMO_SetLoadingHooks(void (*start)(), void (*progress)(float fraction, uint8_t quiet))
{
    s_loadingStart = start;
    s_loadingProgress = progress;
}

void LMO_SetMaterialHooks(void (*parseAll)(), void (*logIds)())
{
    s_parseMaterials = parseAll;
    s_logMaterials = logIds;
}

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
                    if (s_loadingProgress)
                        s_loadingProgress(fraction, 0);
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
    if (s_loadingStart)
        s_loadingStart();
    for (int row = 0; row < LMO_MAX_FILE_TYPES && LMO_FileTypes[row].prefix; row++)
    {
        LMO_FileType type = LMO_FileTypes[row];
        if (strcmp(type.prefix, LMO_MATERIAL_MARKER) == 0)
        {
            if (s_parseMaterials)
                s_parseMaterials();
        }
        else if (!LMO_LoadType(type.prefix, type.loader, type.once))
            return false;
    }
    if (s_logMaterials)
        s_logMaterials();
    return true;
}
