// Level sets: the ordered level lists the level select walks, the current set and level, the
// resolution of a level reference into a file, and the star totals that open levels.
#pragma once
#include <cstdint>
#include <cstdio>

enum
{
    LSET_MAX_SETS = 2,
    LSET_MAX_LEVELS = 120,
    LSET_MAX_ARCADE = 2,
    LSET_UNLOCK_TABLE = 170,
    LSET_QUOTED_MAX = 255,   // characters kept of a quoted text
    LSET_SCAN_NAME_MAX = 32, // scanned file names must be shorter
    LSET_PATH_SIZE = 512
};

struct LevelEntry
{
    char16_t* file;        // a file path or a "LEV_" content id
    char16_t* name;        // display name, null when the list gives none
    char16_t* description; // null when the list gives none
};

struct LevelSet
{
    char16_t* path; // the list's folder, or its content id
    char16_t* name;
    char16_t* description;
    int levelCount;     // 0..LSET_MAX_LEVELS
    LevelEntry* levels; // a table of LSET_MAX_LEVELS
};

struct ArcadeEntry
{
    char16_t* file;
    char16_t* name;
    char16_t* description;
};

extern LevelSet LSET_Sets[LSET_MAX_SETS];
extern int LSET_SetCount;
extern int LSET_CurrentSetIndex;
extern int LSET_CurrentLevelIndex;
extern ArcadeEntry LSET_Arcade[LSET_MAX_ARCADE];
extern int LSET_ArcadeCount;
extern char16_t LSET_CustomFolder[LSET_PATH_SIZE];
extern char16_t LSET_TempPath[LSET_PATH_SIZE];
extern char LSET_ProductName[64];
extern const int LevelUnlockStars[LSET_UNLOCK_TABLE];

void LSET_Init(const char* customName, const char* product);
void LSET_LoadFromArchive(const char* id, void* data, int size);
// folder (ending in "/") makes references file paths; id names an archive list; scanName is the
// set name of the folder scan that replaces a list that cannot be opened.
void LSET_LoadList(const char16_t* path, const char16_t* folder, const char* id, const char16_t* scanName);
void LSET_ScanFolder(const char16_t* folder, const char16_t* name);
int LSET_FindSet(const char* id);
int LSET_FindSetByName(const char16_t* name);
bool LSET_SelectSet(int set, int level);
void LSET_StepLevel(int direction);
LevelSet* LSET_CurrentSet();     // null when no set exists
LevelEntry* LSET_CurrentLevel(); // null when the set has no such level
// The current set's folder or content id; an empty text when no set is current.
const char16_t* LSET_CurrentSetPath();
const char16_t* LSET_PuzzleLevelPath();
// A path to read the referenced level from (an archive level is first written to the temporary
// file), or null when no archive holds it. The result lives until the next call.
const char16_t* LSET_ResolveLevelPath(const char16_t* reference);
void LSET_DeleteTemp();
bool LSET_FileIsType(const char16_t* path, const char* word);
// The list format's quoted text from a stream: joined to folder (+ suffix) when a folder is
// given, else to prefix; a-z raised when upper. A new tracked block.
char16_t* LSET_ReadQuoted(FILE* stream, const char16_t* folder, const char16_t* prefix,
                          const char16_t* suffix, bool upper);
void LSET_SkipQuoted(FILE* stream);
