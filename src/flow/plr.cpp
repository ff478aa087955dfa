// Player profiles: the table and the current player, the profile file (written scrambled, read
// plain or scrambled), loading every profile at start-up, the current player's registry value
// and the default name.
#include "flow/plr.h"

#include <cstring>

#include "audio/snd.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/file.h"
#include "core/log.h"
#include "core/reg.h"
#include "core/tok.h"
#include "platform/sys.h"
#include "ui/txt.h"

PLR_Player PLR_Players[PLR_MAX_PLAYERS];
int PLR_Count;
PLR_Player* PLR_Current;
char16_t PLR_Folder[PLR_PATH_SIZE];
PLR_Player* PLR_Pending;
uint8_t PLR_DeleteMode;
uint8_t PLR_FirstRun;
uint8_t PLR_UseUserName = 1;

enum
{
    USER_NAME_SIZE = 30 // the log-on name with its end; a longer one gives no default
};

// Config.txt's mute as it was when the profiles were loaded, before any player's flag was
// applied over it (-1: not taken yet).
static int s_configMute = -1;

static char16_t FoldCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return (char16_t)(c + 32);
    return c;
}

static bool SameNoCase(const char16_t* a, const char16_t* b)
{
    while (*a && FoldCase(*a) == FoldCase(*b))
        a++, b++;
    return FoldCase(*a) == FoldCase(*b);
}

/*
=====================
PLR_New

Null when the table is full.
=====================
*/
PLR_Player* PLR_New()
{
    if (PLR_Count >= PLR_MAX_PLAYERS)
        return nullptr;
    PLR_Player* player = &PLR_Players[PLR_Count++];
    *player = PLR_Player{};
    player->version = 1;
    player->effectVolume = 0.8f;
    player->musicVolume = 0.6f;
    PLR_Defaults(player);
    return player;
}

void PLR_Defaults(PLR_Player* player)
{
    if (player)
        player->gameSpeed = 1.0f;
}

PLR_Player* PLR_Find(const char16_t* name)
{
    if (!name)
        return PLR_Current;
    for (int i = 0; i < PLR_Count; i++)
        if (SameNoCase(PLR_Players[i].name, name))
            return &PLR_Players[i];
    return nullptr;
}

int PLR_Index(const PLR_Player* player)
{
    for (int i = 0; i < PLR_Count; i++)
        if (player == &PLR_Players[i])
            return i;
    return -1;
}

bool PLR_Any()
{
    return PLR_Count > 0;
}

bool PLR_NameTaken(const PLR_Player* player)
{
    if (!player)
        return false;
    for (int i = 0; i < PLR_Count; i++)
        if (&PLR_Players[i] != player && SameNoCase(PLR_Players[i].name, player->name))
            return true;
    return false;
}

void PLR_SetFirstRun()
{
    PLR_FirstRun = 1;
}

/*
=====================
PLR_Activate

The player's mute flag adds to Config.txt's, never undoes it.
=====================
*/
void PLR_Activate()
{
    if (!PLR_Current)
        return;
    bool configMute = s_configMute >= 0 ? s_configMute != 0 : CFG_Mute != 0;
    SND_SetMute((PLR_Current->mute || configMute) ? 1 : 0);
    REG_WriteWString("CurrentPlayer", PLR_Current->name);
}

bool PLR_NameIsSafe(const char16_t* name)
{
    if (!name)
        return false;
    if ((name[0] == u'.' && name[1] == 0) || (name[0] == u'.' && name[1] == u'.' && name[2] == 0))
        return false;
    for (int i = 0; name[i]; i++)
        if (!TXT_IsNameChar(name[i], false))
            return false;
    return true;
}

/*
=====================
PLR_DefaultNameFrom

The whole log-on name must be made of name characters; it is then cut at its first blank and
to the longest name a profile file keeps.
=====================
*/
void PLR_DefaultNameFrom(const char* logOnName, char16_t* buffer)
{
    if (!buffer)
        return;
    buffer[0] = 0;
    if (!logOnName)
        return;
    char16_t name[USER_NAME_SIZE + 1];
    SYS_Utf8ToUtf16(logOnName, name, USER_NAME_SIZE + 1);
    int length = TXT_Length(name);
    if (length >= USER_NAME_SIZE)
        return;
    for (int i = 0; i < length; i++)
        if (!TXT_IsNameChar(name[i], false))
            return;
    int n = 0;
    while (n < length && n < PLR_NAME_MAX && name[n] != u' ')
    {
        buffer[n] = name[n];
        n++;
    }
    buffer[n] = 0;
}

void PLR_DefaultName(char16_t* buffer)
{
    char user[256];
    if (!SYS_UserName(user, sizeof user))
        user[0] = 0;
    PLR_DefaultNameFrom(user, buffer);
}

// The profile's path in the players' folder; false when there is no folder or no safe name.
static bool ProfilePath(const PLR_Player* player, char16_t* path)
{
    if (!PLR_Folder[0] || !PLR_NameIsSafe(player->name))
        return false;
    return APP_WFormat(path, PLR_PATH_SIZE, u"%s/%s.Plr", PLR_Folder, player->name) < PLR_PATH_SIZE - 1;
}

/*
=====================
PLR_Save

The whole profile is rewritten; a null argument saves the current player, if any.
=====================
*/
void PLR_Save(PLR_Player* player)
{
    if (!player)
        player = PLR_Current;
    if (!player)
        return;
    char16_t path[PLR_PATH_SIZE];
    if (!ProfilePath(player, path))
    {
        LOG_Print("PLR_Save : no file for this player");
        return;
    }
    TOK_BeginWrite(path, PLR_FILE_SIZE);
    TOK_WriteWord("VER");
    TOK_WriteInt(1);
    TOK_WriteWord("PUB");
    TOK_WriteInt(1);
    TOK_WriteWord("NAM");
    TOK_WriteWString(player->name);
    TOK_WriteWord("HTIPS");
    TOK_WriteBool(player->tipsOff != 0);
    TOK_WriteWord("VOLS");
    TOK_WriteFloat(player->musicVolume, -1);
    TOK_WriteFloat(player->effectVolume, -1);
    TOK_WriteWord("MUTE");
    TOK_WriteBool(player->mute != 0);
    const struct
    {
        const char* key;
        const int* values;
    } tables[] = { { "STARS", player->stars }, { "TIMES", player->times }, { "SCORES", player->scores } };
    for (const auto& table : tables)
    {
        TOK_WriteWord(table.key);
        TOK_WriteInt(PLR_LEVEL_SLOTS);
        for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
            TOK_WriteInt(table.values[i]);
    }
    TOK_WriteWord("LNAMES");
    TOK_WriteInt(PLR_LEVEL_SLOTS);
    for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        TOK_WriteString(player->levelNames[i]);
    TOK_WriteWord("PLV");
    TOK_WriteInt(player->PLV);
    TOK_WriteWord("CLV");
    TOK_WriteInt(player->CLV);
    TOK_WriteWord("DIF");
    TOK_WriteFloat(player->gameSpeed, -1);
    TOK_Scramble();
    TOK_End();
}

// The next word as a number the way the token reader reads one; false at the end of the text,
// so a count larger than the list ends with the text.
static bool ReadNumber(int* value)
{
    char word[TOK_WORD_SIZE];
    if (!TOK_ReadWord(word, sizeof word))
        return false;
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9' && v <= 2147483648LL)
        v = v * 10 + (*p++ - '0');
    if (negative)
        v = -v;
    *value = v > 2147483647LL ? 2147483647 : v < -2147483648LL ? (int)-2147483648LL : (int)v;
    return true;
}

// A count, then that many numbers; those beyond the table are read and dropped.
static bool ReadTable(int* table)
{
    int count;
    if (!ReadNumber(&count))
        return false;
    for (int i = 0; i < count; i++)
    {
        int value;
        if (!ReadNumber(&value))
            return false;
        if (i < PLR_LEVEL_SLOTS)
            table[i] = value;
    }
    return true;
}

// A count, then that many quoted names; the list stops at the first item that is not one.
static void ReadLevelNames(PLR_Player* player)
{
    int count;
    if (!ReadNumber(&count))
        return;
    for (int i = 0; i < count; i++)
    {
        char name[PLR_LEVEL_NAME_SIZE] = {};
        if (!TOK_ReadString(name, sizeof name))
            return;
        if (i < PLR_LEVEL_SLOTS)
            memcpy(player->levelNames[i], name, sizeof name);
    }
}

/*
=====================
PLR_Read

Keys by their first three letters; any other word ends the reading. Only a file that gave its
version, and a name that can be a file name, is taken.
=====================
*/
bool PLR_Read(const char16_t* path, PLR_Player* player)
{
    if (!path || !player || !TOK_BeginFile(path, false))
        return false;
    TOK_Unscramble();
    player->version = -1;
    char word[TOK_WORD_SIZE];
    while (TOK_ReadWord(word, sizeof word))
    {
        if (strncmp(word, "VER", 3) == 0)
            player->version = TOK_ReadInt();
        else if (strncmp(word, "PUB", 3) == 0)
            TOK_ReadInt();
        else if (strncmp(word, "NAM", 3) == 0)
        {
            char16_t name[PLR_NAME_SIZE] = {};
            if (!TOK_ReadWString(name, PLR_NAME_SIZE))
                break;
            // A code 0 in the list ends the name; nothing after it is kept.
            int n = 0;
            while (n < PLR_NAME_SIZE && name[n])
                n++;
            memset(name + n, 0, sizeof(char16_t) * (size_t)(PLR_NAME_SIZE - n));
            memcpy(player->name, name, sizeof name);
        }
        else if (strncmp(word, "HTI", 3) == 0)
            player->tipsOff = TOK_ReadBool() ? 1 : 0;
        else if (strncmp(word, "VOL", 3) == 0)
        {
            player->musicVolume = TOK_ReadFloat();
            player->effectVolume = TOK_ReadFloat();
        }
        else if (strncmp(word, "MUT", 3) == 0)
            player->mute = TOK_ReadBool() ? 1 : 0;
        else if (strncmp(word, "DIF", 3) == 0)
            player->gameSpeed = TOK_ReadFloat();
        else if (strncmp(word, "PLV", 3) == 0)
            player->PLV = TOK_ReadInt();
        else if (strncmp(word, "CLV", 3) == 0)
            player->CLV = TOK_ReadInt();
        else if (strncmp(word, "STA", 3) == 0)
        {
            if (!ReadTable(player->stars))
                break;
        }
        else if (strncmp(word, "TIM", 3) == 0)
        {
            if (!ReadTable(player->times))
                break;
        }
        else if (strncmp(word, "SCO", 3) == 0)
        {
            if (!ReadTable(player->scores))
                break;
        }
        else if (strncmp(word, "LNA", 3) == 0)
            ReadLevelNames(player);
        else
            break;
    }
    TOK_End();
    return player->version != -1 && PLR_NameIsSafe(player->name);
}

// A profile that was refused keeps its bytes under another name, so that a new player of the
// same name does not overwrite it.
static void SetAside(const char16_t* path, const char* fileName)
{
    LOG_Print("Player file refused : %s", fileName);
    char from[2048], to[2100];
    FILE_ToSystem(path, from, sizeof from);
    APP_Format(to, sizeof to, "%s.bad", from);
    if (rename(from, to) != 0)
        LOG_Print("PLR_LoadAll : could not rename %s", fileName);
}

static void LoadOne(const char* fileName, void* user)
{
    (void)user;
    char16_t name[PLR_PATH_SIZE];
    SYS_Utf8ToUtf16(fileName, name, PLR_PATH_SIZE);
    int length = TXT_Length(name);
    if (length == 0 || length >= PLR_FILE_NAME_MAX || PLR_Count >= PLR_MAX_PLAYERS)
        return;
    char16_t path[PLR_PATH_SIZE];
    if (APP_WFormat(path, PLR_PATH_SIZE, u"%s/%s", PLR_Folder, name) >= PLR_PATH_SIZE - 1)
        return;
    PLR_Player* player = PLR_New();
    if (!player)
        return;
    if (!PLR_Read(path, player))
    {
        PLR_Count--;
        *player = PLR_Player{};
        SetAside(path, fileName);
    }
}

/*
=====================
PLR_LoadAll

Every profile of the players' folder, in the order of their lower-cased names, up to a full
table; then the current player from the registry, else the first.
=====================
*/
void PLR_LoadAll(const char* folder)
{
    if (!folder)
        folder = "Players";
    s_configMute = CFG_Mute ? 1 : 0;
    APP_WFormat(PLR_Folder, PLR_PATH_SIZE, u"%s/%S", APP_DataDir, folder);
    char16_t folderName[64];
    APP_WFormat(folderName, 64, u"%S", folder);
    FILE_MakeDir(APP_DataDir, folderName);
    char system[2048];
    FILE_ToSystem(PLR_Folder, system, sizeof system);
    SYS_ListFiles(system, "plr", LoadOne, nullptr);
    char16_t current[PLR_REG_NAME_SIZE + 1];
    PLR_Current = nullptr;
    if (REG_ReadWString("CurrentPlayer", current, PLR_REG_NAME_SIZE))
        PLR_Current = PLR_Find(current);
    if (!PLR_Current && PLR_Count > 0)
    {
        PLR_Current = &PLR_Players[0];
        REG_WriteWString("CurrentPlayer", PLR_Current->name);
    }
    PLR_Activate();
}

/*
=====================
PLR_Remove

The records after it move down one place; no player is current afterwards.
=====================
*/
void PLR_Remove(PLR_Player* player, bool deleteFile)
{
    int index = PLR_Index(player);
    if (index < 0)
        return;
    char16_t path[PLR_PATH_SIZE];
    if (deleteFile && ProfilePath(player, path))
        FILE_Delete(path, nullptr);
    for (int i = index; i + 1 < PLR_Count; i++)
        PLR_Players[i] = PLR_Players[i + 1];
    PLR_Count--;
    PLR_Players[PLR_Count] = PLR_Player{};
    PLR_Current = nullptr;
}
