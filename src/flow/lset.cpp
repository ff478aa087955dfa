// Level sets: the sets and the current set and level, the set look-ups, stepping, the level
// file a reference names, the file-type test and the stars that open each level.
#include "flow/lset.h"

#include <cstring>

#include "core/app.h"
#include "core/file.h"
#include "core/lmo.h"
#include "core/lmo_format.h"
#include "core/log.h"
#include "core/mem.h"
#include "world/above.h"

LevelSet LSET_Sets[LSET_MAX_SETS];
int LSET_SetCount;
int LSET_CurrentSetIndex;
int LSET_CurrentLevelIndex;
ArcadeEntry LSET_Arcade[LSET_MAX_ARCADE];
int LSET_ArcadeCount;
char16_t LSET_CustomFolder[LSET_PATH_SIZE];
char16_t LSET_TempPath[LSET_PATH_SIZE];
char LSET_ProductName[64];

// Stars a player needs in total before the level at each index of a set opens.
const int LevelUnlockStars[LSET_UNLOCK_TABLE] = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   // 0-14
    5,   5,   5,   10,  10,                                                    // 15-19
    15,  15,  15,  20,  20,  20,  20,  20,  25,  25,                           // 20-29
    30,  30,  40,  40,  40,  50,  50,  60,  60,  60,  60,                      // 30-40
    70,  70,  80,  80,  80,  80,  90,  90,  90,                                // 41-49
    100, 100, 110, 110, 110, 120, 120, 120, 130, 130, 130,                     // 50-60
    140, 140, 150, 150, 150, 150, 160, 160, 160,                               // 61-69
    170, 170, 180, 180, 190, 190, 190, 190, 200, 200,                          // 70-79
    210, 210, 220, 220, 230, 230, 240, 240, 250, 250,                          // 80-89
    260, 260, 260, 270, 270, 280, 280, 290, 290, 300,                          // 90-99
    310, 320, 330, 340, 350, 360, 370, 380, 390,                               // 100-108
    400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, // 109-123
    400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, // 124-138
    400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, // 139-153
    400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400, // 154-168
    400,                                                                       // 169
};

static char16_t s_resolved[LSET_PATH_SIZE];

// Wide texts equal without case (ASCII and Latin-1 letters).
static char16_t FoldCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return (char16_t)(c + 32);
    return c;
}

static bool SameNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return false;
    while (*a && FoldCase(*a) == FoldCase(*b))
        a++, b++;
    return FoldCase(*a) == FoldCase(*b);
}

static bool SameExactly(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return false;
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}

/*
=====================
LSET_Init

The player's own set is read before the archives' lists, so it takes the first slot.
=====================
*/
void LSET_Init(const char* customName, const char* product)
{
    if (!customName)
        customName = "Custom";
    if (!product)
        product = APP_PRODUCT;
    APP_WFormat(LSET_CustomFolder, LSET_PATH_SIZE, u"%s/%S", APP_DataDir, customName);
    APP_Format(LSET_ProductName, sizeof LSET_ProductName, "%s", product);
    APP_WFormat(LSET_TempPath, LSET_PATH_SIZE, u"%s/%S_Temp", APP_DataDir, product);
    LSET_SetCount = 0;
    LSET_ArcadeCount = 0;
    char16_t folderName[64];
    APP_WFormat(folderName, 64, u"%S", customName);
    FILE_MakeDir(APP_DataDir, folderName);
    char16_t list[LSET_PATH_SIZE], folder[LSET_PATH_SIZE];
    APP_WFormat(list, LSET_PATH_SIZE, u"%s/%S/%S.led", APP_DataDir, customName, customName);
    APP_WFormat(folder, LSET_PATH_SIZE, u"%s/%S/", APP_DataDir, customName);
    LSET_LoadList(list, folder, nullptr, folderName);
}

/*
=====================
LSET_LoadFromArchive

The loader of the "LED" entries: the entry is read through the temporary file. The loader owns
the entry's bytes.
=====================
*/
void LSET_LoadFromArchive(const char* id, void* data, int size)
{
    if (id && data && size >= 0)
    {
        if (FILE_Save(LSET_TempPath, nullptr, data, size))
            LSET_LoadList(LSET_TempPath, nullptr, id, nullptr);
        else
            LOG_Print("LSET_LoadFromArchive : Can't write %s", id);
        LSET_DeleteTemp();
    }
    if (data)
        MEM_Free(data, "LSET_LoadFromArchive");
}

/*
=====================
LSET_FindSet

By the list's content id, or by the name of a list folder in the Custom folder.
=====================
*/
int LSET_FindSet(const char* id)
{
    if (!id)
        return -1;
    char16_t wide[LSET_PATH_SIZE];
    APP_WFormat(wide, LSET_PATH_SIZE, u"%S", id);
    for (int i = 0; i < LSET_SetCount; i++)
        if (SameExactly(LSET_Sets[i].path, wide))
            return i;
    char16_t folder[LSET_PATH_SIZE];
    APP_WFormat(folder, LSET_PATH_SIZE, u"%s/%S/", LSET_CustomFolder, id);
    for (int i = 0; i < LSET_SetCount; i++)
        if (SameNoCase(LSET_Sets[i].path, folder))
            return i;
    return -1;
}

int LSET_FindSetByName(const char16_t* name)
{
    for (int i = 0; i < LSET_SetCount; i++)
        if (SameNoCase(LSET_Sets[i].name, name))
            return i;
    return -1;
}

/*
=====================
LSET_SelectSet

A level index other than -1 is taken even when the set is not; a set that does not exist
changes nothing else.
=====================
*/
bool LSET_SelectSet(int set, int level)
{
    if (level != -1)
        LSET_CurrentLevelIndex = level;
    if (set < 0 || set >= LSET_SetCount)
        return false;
    LSET_CurrentSetIndex = set;
    return true;
}

/*
=====================
LSET_StepLevel

Wraps at both ends.
=====================
*/
void LSET_StepLevel(int direction)
{
    LevelSet* set = LSET_CurrentSet();
    int count = set ? set->levelCount : 0;
    LSET_CurrentLevelIndex += direction;
    if (LSET_CurrentLevelIndex < 0)
        LSET_CurrentLevelIndex = count - 1;
    if (LSET_CurrentLevelIndex > count - 1)
        LSET_CurrentLevelIndex = 0;
}

LevelSet* LSET_CurrentSet()
{
    if (LSET_CurrentSetIndex < 0 || LSET_CurrentSetIndex >= LSET_SetCount)
        return nullptr;
    return &LSET_Sets[LSET_CurrentSetIndex];
}

const char16_t* LSET_CurrentSetPath()
{
    LevelSet* set = LSET_CurrentSet();
    return set && set->path ? set->path : u"";
}

LevelEntry* LSET_CurrentLevel()
{
    LevelSet* set = LSET_CurrentSet();
    if (!set || !set->levels || LSET_CurrentLevelIndex < 0 || LSET_CurrentLevelIndex >= set->levelCount)
        return nullptr;
    return &set->levels[LSET_CurrentLevelIndex];
}

const char16_t* LSET_PuzzleLevelPath()
{
    LevelEntry* entry = LSET_CurrentLevel();
    return entry ? LSET_ResolveLevelPath(entry->file) : nullptr;
}

/*
=====================
LSET_ResolveLevelPath

A file reference is a path already; an archive level is written to the temporary file, which
the caller deletes after reading it.
=====================
*/
const char16_t* LSET_ResolveLevelPath(const char16_t* reference)
{
    if (!reference)
        return nullptr;
    if (!(reference[0] == u'L' && reference[1] == u'E' && reference[2] == u'V' && reference[3] == u'_'))
    {
        APP_WFormat(s_resolved, LSET_PATH_SIZE, u"%s", reference);
        return s_resolved;
    }
    char id[LMO_CID_SIZE];
    int n = 0;
    for (; reference[n] && n + 1 < LMO_CID_SIZE; n++)
        id[n] = reference[n] < 256 ? (char)reference[n] : '?';
    id[n] = 0;
    char* data = LMO_LoadCID(id, false);
    if (!data)
        return nullptr;
    bool saved = FILE_Save(LSET_TempPath, nullptr, data, LMO_CurrentSize);
    LMO_FreeCurrent();
    if (!saved)
    {
        LOG_Print("LSET_ResolveLevelPath : Can't write %s", id);
        return nullptr;
    }
    return LSET_TempPath;
}

void LSET_DeleteTemp()
{
    FILE_Delete(LSET_TempPath, nullptr);
}

/*
=====================
LSET_FileIsType

The file's first word must begin with the word, with case.
=====================
*/
bool LSET_FileIsType(const char16_t* path, const char* word)
{
    if (!path || !word)
        return false;
    FILE* stream = FILE_Open("r", path, nullptr);
    if (!stream)
        return false;
    char first[64];
    int used = 0, c;
    while ((c = fgetc(stream)) != EOF && (c == ' ' || c == '\t' || c == '\r' || c == '\n'))
        ;
    while (c != EOF && !(c == ' ' || c == '\t' || c == '\r' || c == '\n') && used + 1 < (int)sizeof first)
    {
        first[used++] = (char)c;
        c = fgetc(stream);
    }
    first[used] = 0;
    FILE_Close(stream);
    size_t length = strlen(word);
    return strlen(first) >= length && strncmp(first, word, length) == 0;
}
