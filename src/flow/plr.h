// Player profiles: the fixed table of players and the current one, the stored profile files,
// the current player's registry value, the default name and the player pages of the title.
#pragma once
#include <cstdint>

enum
{
    PLR_MAX_PLAYERS = 6,
    PLR_NAME_SIZE = 32,
    PLR_NAME_MAX = 27, // longer names would give file names the loader skips
    PLR_LEVEL_SLOTS = 250,
    PLR_LEVEL_NAME_SIZE = 32,
    PLR_FILE_SIZE = 50000,  // the token writer's buffer for one profile
    PLR_FILE_NAME_MAX = 32, // listed file names must be shorter
    PLR_REG_NAME_SIZE = 64,
    PLR_PATH_SIZE = 512
};

struct PLR_Player
{
    int version; // 1; -1 while a file is read, so a file without "VER" is refused
    char16_t name[PLR_NAME_SIZE];
    int PLV;                                               // current level in the set "Levels"
    int CLV;                                               // current level in the set "Custom"
    char levelNames[PLR_LEVEL_SLOTS][PLR_LEVEL_NAME_SIZE]; // level slots' keys, empty = free
    int stars[PLR_LEVEL_SLOTS];
    int times[PLR_LEVEL_SLOTS]; // centiseconds, 0 none
    int scores[PLR_LEVEL_SLOTS];
    float gameSpeed;    // 0..1
    float effectVolume; // 0..1
    float musicVolume;  // 0..1
    uint8_t tipsOff;
    uint8_t mute;
};

extern PLR_Player PLR_Players[PLR_MAX_PLAYERS];
extern int PLR_Count;
extern PLR_Player* PLR_Current;
extern char16_t PLR_Folder[PLR_PATH_SIZE];
extern PLR_Player* PLR_Pending;
extern uint8_t PLR_DeleteMode;
extern uint8_t PLR_FirstRun;
extern uint8_t PLR_UseUserName;

PLR_Player* PLR_New();
void PLR_Defaults(PLR_Player* player);
PLR_Player* PLR_Find(const char16_t* name);
int PLR_Index(const PLR_Player* player);
bool PLR_Any();
bool PLR_NameTaken(const PLR_Player* player);
void PLR_SetFirstRun();
void PLR_Activate();
// The log-on name up to its first blank, at most PLR_NAME_MAX characters; empty when it holds a
// character names may not hold.
void PLR_DefaultName(char16_t* buffer);
// The rule of PLR_DefaultName applied to a given UTF-8 log-on name.
void PLR_DefaultNameFrom(const char* logOnName, char16_t* buffer);
void PLR_LoadAll(const char* folder);
void PLR_Remove(PLR_Player* player, bool deleteFile);
bool PLR_RunPages();
bool PLR_Read(const char16_t* path, PLR_Player* player);
void PLR_Save(PLR_Player* player);
// A name that may become a file name: no character a file name may not hold, not "." or "..".
bool PLR_NameIsSafe(const char16_t* name);
