// The front end: the application state and its three ways of changing, the per-frame pass that
// draws the level and the current screen, the tip pages, the editor dialogs' text entry and the
// loading screen.
#pragma once
#include <cstdint>
#include "world/above.h"

enum
{
    FE_STATE_TITLE = 1,
    FE_STATE_PLAYING = 2,
    FE_STATE_GETREADY = 3,
    FE_STATE_LEVELSELECT = 6,
    FE_STATE_INSTRUCTIONS = 8,
    FE_STATE_SAVE = 9,
    FE_STATE_LOAD = 10,
    FE_STATE_SCRIPT = 11,
    FE_STATE_ARENASCRIPT = 12,
    FE_STATE_DETAIL = 13,
    FE_STATE_CLEAR = 15,
    FE_STATE_CUSTOM = 16,
    FE_STATE_HISCORES = 17,
    FE_TEXT_ENTRY_SIZE = 140,
    FE_INS_PAGES = 14,
    FE_LOADING_BACK_SLOT = 57,
    FE_LOADING_BAR_SLOT = 58,
    FE_SEAM_PATH_SIZE = 512
};

extern float FE_StateTimer;
extern uint8_t FE_RequestPending;
extern int FE_RequestTarget;
extern float FE_IntroFade;
extern int FE_GoPressed;
extern uint8_t FE_CustomSet;
extern uint8_t FE_PlayerPagesOpen;
extern uint8_t FE_FirstPlayer;
extern uint8_t FE_ShineStarted;
extern int FE_LastTip;
extern float FE_TipFade;
extern uint8_t FE_TipClosing;
extern uint8_t FE_GetReadySaid;
extern int FE_InsPage;
extern char16_t FE_TextEntry[FE_TEXT_ENTRY_SIZE];
extern int FE_TextEntryLength;

void FE_SetState(int state);
void FE_RequestState(int state);
void FE_UpdateState();
void FE_Frame();

// The screens of the states, each run once a frame by FE_Frame.
void FE_TitleScreen();
void FE_LevelSelectScreen();
void FE_GetReadyScreen();
void FE_InstructionsScreen();
void FE_CustomScreen();
void FE_HighScoreScreen();
void FE_TipOverlay();
// The get-ready intro's Play: the level's tip page when one is due, else the GO sign.
void FE_IntroPlay();
// The entry actions of the level select: the set, the clamped level index and its preview.
void FE_EnterLevelSelect();
// Reads the current level entry's level; a set without levels or a level no archive holds gives
// the empty level.
void FE_LoadLevel();

void FE_DrawTextEntry(float y, float size, const char* prefix, int maxChars, float alpha);
// The keys of this frame typed into the field (upper case, A to Z, 0 to 9, blank; Backspace),
// keeping it below maxChars characters.
void FE_TypeTextEntry(int maxChars);
void FE_SetTextEntry(const char* text);
void FE_SetTextEntryW(const char16_t* text);
// The editor dialog of states 9 to 13 and 15, and the id its keys give this frame (Return).
void FE_DialogScreen();
int FE_DialogResult(int state);

int FE_TipForLevel();
// The tip number a level reference picks, -1 none.
int FE_TipForReference(const char16_t* reference);

// Once, when the first player has been made: progress of an older version for that player.
void FE_ImportOldProgress();

// The test seam: the level file of VORTAMBLE_LEVEL while it is played as a custom level ("" none),
// its start after start-up and its log line of the world's state.
extern char16_t FE_SeamLevel[FE_SEAM_PATH_SIZE];
void FE_StartSeamLevel();
void FE_SeamFrame();

void FE_LoadingTextures();
void FE_LoadingFrame(float fraction);
