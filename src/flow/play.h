// The level attempt: the game mode, the two attempt clocks, the iris, the end-of-attempt timers,
// stars, score, the current player's level slots and best records, totals and the time text.
#pragma once
#include <cstdint>
#include "world/above.h"

enum
{
    PLAY_MODE_PUZZLE = 0,
    PLAY_MODE_MENUS = 2,
    PLAY_TIME_TEXT_SIZE = 32
};

struct PLAY_Best
{
    int stars;
    int minutes, seconds, centiseconds;
    int score;
};

extern float PLAY_CompleteDelay; // seconds the goals have held before the records are taken
extern float PLAY_ContinueTimer; // 2 while the iris closes, then falling; below 0 leaves
extern uint8_t PLAY_ContinuePressed;
extern uint8_t PLAY_NewBestScore;
extern uint8_t PLAY_NewBestTime;
extern int PLAY_TickMarker;
extern int PLAY_TotalStars;
extern int PLAY_TotalScore;
extern PLAY_Best PLAY_LevelBest;

void PLAY_UpdateClock();
int PLAY_StarsFromTime();
int PLAY_Score(int stars, int centiseconds);
// The current player's slot of the current level entry (taking a free one), -1 when the table is
// full or no player or entry exists.
int PLAY_FindLevelSlot();
void PLAY_GetLevelBest();
void PLAY_SetTotals();
void PLAY_AdvanceLevel();
// "m:ss.cc"; two buffers used in turn, so two results can be in use at once.
const char* PLAY_FormatTime(int centiseconds);
// Plays a sample once at its own rate, full volume, centred, as an interface sound; nothing when
// the archives lack it.
void PLAY_InterfaceSound(const char* id);
// The key a level slot stores for a display name: narrowed and cut to fit the slot.
void PLAY_SlotKey(const char16_t* displayName, char* key);
