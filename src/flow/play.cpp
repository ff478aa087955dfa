// The attempt's clocks, stars and score, the current player's level slots and best records, the
// star and score totals and the time text.
#include "flow/play.h"

#include <cstdio>

#include "audio/snd.h"
#include "core/time.h"
#include "flow/above.h"
#include "flow/fe.h"
#include "flow/lset.h"
#include "flow/plr.h"
#include "ui/win.h"
#include "world/lvl.h"

int GameMode = PLAY_MODE_MENUS;
float PLAY_GameClock;
float PLAY_RealClock;
float PLAY_IrisClosure;
uint8_t PLAY_Paused;
float PLAY_TiltTimer;
float PLAY_RestartTimer;
uint8_t PLAY_Complete;
float PLAY_CompleteDelay;
float PLAY_ContinueTimer;
uint8_t PLAY_ContinuePressed;
uint8_t PLAY_NewBestScore;
uint8_t PLAY_NewBestTime;
int PLAY_TickMarker = 99;
float PLAY_GameSpeed = 1.0f;
int PLAY_TotalStars;
int PLAY_TotalScore;
PLAY_Best PLAY_LevelBest;

/*
=====================
PLAY_SetMode
=====================
*/
void PLAY_SetMode(int mode)
{
    GameMode = mode;
    WIN_UpdateRegion(0);
}

/*
=====================
PLAY_ResetLevelState
=====================
*/
void PLAY_ResetLevelState()
{
    PLAY_TiltTimer = 0;
    PLAY_RestartTimer = 0;
    PLAY_Complete = 0;
    PLAY_CompleteDelay = 0;
    PLAY_TickMarker = 99;
}

/*
=====================
PLAY_LevelRunning
=====================
*/
bool PLAY_LevelRunning()
{
    return !(PLAY_TiltTimer > 0) && !(PLAY_RestartTimer > 0) && !PLAY_Complete;
}

/*
=====================
PLAY_UpdateClock

The clocks run only while a puzzle level is played with the iris open, nothing paused and no tip
page on show; outside play they rest at the level's limit.
=====================
*/
void PLAY_UpdateClock()
{
    WIN_DragWindow();
    if (!ED_Active && AppState == FE_STATE_PLAYING && GameMode == PLAY_MODE_PUZZLE)
    {
        if (PLAY_IrisClosure == 0 && !PLAY_Complete && !PLAY_Paused && FE_TipPage[0] == 0)
        {
            PLAY_GameClock -= TIME_GameSeconds;
            PLAY_RealClock -= TIME_FrameSeconds;
        }
        return;
    }
    PLAY_GameClock = LVL_TimeLimit;
    PLAY_RealClock = LVL_TimeLimit;
}

/*
=====================
PLAY_StarsFromTime

Five stars within the limit in game time, then one fewer for every five seconds over, at least one.
=====================
*/
int PLAY_StarsFromTime()
{
    if (PLAY_GameClock >= 0)
        return 5;
    int stars = (int)(5.0f + PLAY_GameClock / 5.0f);
    return stars < 1 ? 1 : stars;
}

/*
=====================
PLAY_Score
=====================
*/
int PLAY_Score(int stars, int centiseconds)
{
    int score = stars * 1000 - centiseconds / 3;
    return score < 0 ? 0 : score;
}

/*
=====================
PLAY_SlotKey

Latin-1 characters are kept as their bytes; any other character is kept as its UTF-8 bytes, so a
name beyond Latin-1 still has a key of its own instead of narrowing to nothing. The key is cut at
a character boundary to fit the slot.
=====================
*/
void PLAY_SlotKey(const char16_t* displayName, char* key)
{
    int n = 0;
    for (const char16_t* c = displayName; c && *c; c++)
    {
        unsigned code = *c;
        unsigned char bytes[3];
        int count;
        if (code < 0x100)
        {
            bytes[0] = (unsigned char)code;
            count = 1;
        }
        else if (code < 0x800)
        {
            bytes[0] = (unsigned char)(0xC0 | (code >> 6));
            bytes[1] = (unsigned char)(0x80 | (code & 0x3F));
            count = 2;
        }
        else
        {
            bytes[0] = (unsigned char)(0xE0 | (code >> 12));
            bytes[1] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
            bytes[2] = (unsigned char)(0x80 | (code & 0x3F));
            count = 3;
        }
        if (n + count > PLR_LEVEL_NAME_SIZE - 1)
            break;
        for (int i = 0; i < count; i++)
            key[n++] = (char)bytes[i];
    }
    key[n] = 0;
}

// Letters compared without case: ASCII and the Latin-1 letters.
static unsigned char play_Fold(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return (unsigned char)(c + 32);
    return c;
}

static bool play_SameKey(const char* a, const char* b)
{
    for (;; a++, b++)
    {
        if (play_Fold((unsigned char)*a) != play_Fold((unsigned char)*b))
            return false;
        if (!*a)
            return true;
    }
}

// The current level's slot key; false when there is no player or no named entry.
static bool play_CurrentKey(char* key)
{
    LevelEntry* entry = LSET_CurrentLevel();
    if (!PLR_Current || !entry || !entry->name)
        return false;
    PLAY_SlotKey(entry->name, key);
    return key[0] != 0;
}

static int play_FindSlot(const char* key)
{
    for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        if (PLR_Current->levelNames[i][0] && play_SameKey(PLR_Current->levelNames[i], key))
            return i;
    return -1;
}

/*
=====================
PLAY_FindLevelSlot
=====================
*/
int PLAY_FindLevelSlot()
{
    char key[PLR_LEVEL_NAME_SIZE];
    if (!play_CurrentKey(key))
        return -1;
    int slot = play_FindSlot(key);
    if (slot >= 0)
        return slot;
    for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        if (!PLR_Current->levelNames[i][0])
        {
            snprintf(PLR_Current->levelNames[i], PLR_LEVEL_NAME_SIZE, "%s", key);
            return i;
        }
    return -1;
}

/*
=====================
PLAY_GetLevelBest

Reads the record without taking a free slot.
=====================
*/
void PLAY_GetLevelBest()
{
    PLAY_LevelBest = PLAY_Best{};
    char key[PLR_LEVEL_NAME_SIZE];
    if (!play_CurrentKey(key))
        return;
    int slot = play_FindSlot(key);
    if (slot < 0)
        return;
    int cs = PLR_Current->times[slot];
    PLAY_LevelBest.stars = PLR_Current->stars[slot];
    PLAY_LevelBest.minutes = (cs / 100) / 60;
    PLAY_LevelBest.seconds = (cs / 100) % 60;
    PLAY_LevelBest.centiseconds = cs % 100;
    PLAY_LevelBest.score = PLR_Current->scores[slot];
}

/*
=====================
PLAY_SetTotals
=====================
*/
void PLAY_SetTotals()
{
    PLAY_TotalStars = 0;
    PLAY_TotalScore = 0;
    if (PLR_Current)
        for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        {
            PLAY_TotalStars += PLR_Current->stars[i];
            PLAY_TotalScore += PLR_Current->scores[i];
        }
    PLAY_GetLevelBest();
}

/*
=====================
PLAY_AdvanceLevel

No bound here: the level select clamps the index when it is entered.
=====================
*/
void PLAY_AdvanceLevel()
{
    if (!PLR_Current)
        return;
    if (FE_CustomSet)
        PLR_Current->CLV++;
    else
        PLR_Current->PLV++;
}

/*
=====================
PLAY_FormatTime
=====================
*/
const char* PLAY_FormatTime(int centiseconds)
{
    static char texts[2][PLAY_TIME_TEXT_SIZE];
    static int next;
    char* text = texts[next];
    next ^= 1;
    int seconds = centiseconds / 100;
    snprintf(text, PLAY_TIME_TEXT_SIZE, "%d:%02d.%02d", seconds / 60, seconds % 60,
             centiseconds - 100 * seconds);
    return text;
}

/*
=====================
PLAY_InterfaceSound
=====================
*/
void PLAY_InterfaceSound(const char* id)
{
    int sample = SND_FindSample(id);
    if (sample <= 0)
        return;
    int voice = SND_Play(sample, false, -1.0f, 1.0f, 0.0f);
    if (voice)
        SND_SetType(SND_TYPE_INTERFACE, voice);
}
