// The application state and its three ways of changing (at once, behind a fade, directly from the
// frame), the entry actions of the states, and the front end's pass inside every frame's scene.
#include "flow/fe.h"

#include <cmath>

#include "audio/mus.h"
#include "audio/snd.h"
#include "core/app.h"
#include "core/mouse.h"
#include "core/time.h"
#include "flow/above.h"
#include "flow/hud.h"
#include "flow/lset.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "flow/shine.h"
#include "flow/title.h"
#include "graphics/mtl.h"
#include "process/fx_fade.h"
#include "ui/gui.h"
#include "ui/txt.h"
#include "ui/win.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/lvl.h"

int AppState;
float FE_StateTimer;
uint8_t FE_RequestPending;
int FE_RequestTarget;
float FE_IntroFade;
int FE_GoPressed;
uint8_t FE_CustomSet;
uint8_t FE_PlayerPagesOpen;
uint8_t FE_FirstPlayer;
uint8_t FE_ShineStarted;
char FE_TipPage[FE_TIP_PAGE_SIZE];
int FE_LastTip = -1;
float FE_TipFade;
uint8_t FE_TipClosing;
uint8_t FE_GetReadySaid;
int FE_InsPage;

static bool fe_IsDialog(int state)
{
    return (state >= FE_STATE_SAVE && state <= FE_STATE_DETAIL) || state == FE_STATE_CLEAR;
}

/*
=====================
FE_LoadLevel

A set without levels, or a level no archive holds, gives the empty level.
=====================
*/
void FE_LoadLevel()
{
    const char16_t* path = LSET_CurrentLevel() ? LSET_PuzzleLevelPath() : nullptr;
    if (FE_CustomSet && FE_SeamLevel[0])
        path = FE_SeamLevel;
    if (path && path[0])
        LVL_Load(path);
    else
        LVL_New();
}

/*
=====================
FE_EnterLevelSelect

The player's index is kept within the set; an empty set leaves index 0 with no level behind it.
=====================
*/
void FE_EnterLevelSelect()
{
    FE_SeamLevel[0] = 0;
    PLAY_SetMode(PLAY_MODE_MENUS);
    LSET_SelectSet(LSET_FindSetByName(FE_CustomSet ? u"Custom" : u"Levels"), -1);
    LevelSet* set = LSET_CurrentSet();
    int count = set ? set->levelCount : 0;
    int* stored = PLR_Current ? (FE_CustomSet ? &PLR_Current->CLV : &PLR_Current->PLV) : nullptr;
    int index = stored ? *stored : LSET_CurrentLevelIndex;
    if (index >= count)
        index = count - 1;
    if (index < 0)
        index = 0;
    LSET_CurrentLevelIndex = index;
    if (stored)
        *stored = index;
    FE_LoadLevel();
    PLAY_SetTotals();
}

/*
=====================
FE_SetState

A change to the state already current only ends a pending request, which would otherwise block
every later one.
=====================
*/
void FE_SetState(int state)
{
    if (state == AppState)
    {
        FE_RequestPending = 0;
        return;
    }
    if (AppState == FE_STATE_PLAYING)
        PLR_Save(nullptr);
    FE_StateTimer = 0;
    FE_IntroFade = 0;
    AppState = state;
    FE_RequestPending = 0;
    FE_GoPressed = 0;
    GUI_Reset();
    switch (state)
    {
    case FE_STATE_TITLE:
        FE_SeamLevel[0] = 0;
        PLAY_SetMode(PLAY_MODE_MENUS);
        PLAY_IrisClosure = 0;
        ED_Active = 0;
        ED_InEditor = 0;
        LVL_New();
        MUS_Play("MUS_TITLE", true);
        FX_Fade(0.0f, 1.0f, 1.0f);
        break;
    case FE_STATE_PLAYING:
        FX_SetFade(1.0f);
        break;
    case FE_STATE_GETREADY:
        LVL_New();
        FE_LoadLevel();
        LSET_DeleteTemp();
        FX_FadeTo(1.0f, 1.0f);
        PLAY_IrisClosure = 1.0f;
        break;
    case FE_STATE_LEVELSELECT:
        FE_EnterLevelSelect();
        break;
    default:
        break;
    }
    LVL_StopLoopSounds();
    WIN_ResetRegion(0);
    if (state == FE_STATE_TITLE)
        FE_StartSeamLevel();
}

/*
=====================
FE_RequestState

The first request wins until its fade-out has ended.
=====================
*/
void FE_RequestState(int state)
{
    if (FE_RequestPending)
        return;
    FX_Fade(1.0f, 0.0f, 1.0f);
    FE_RequestPending = 1;
    FE_RequestTarget = state;
}

/*
=====================
FE_UpdateState

Before the scene: the widgets' scroll phase, the state's clock, and a requested change once the
screen has faded out. Clicks made during the fade-out are swallowed.
=====================
*/
void FE_UpdateState()
{
    float phase = -(TIME_GameTime * 0.5f);
    FE_ScreenPhase = phase - std::floor(phase);
    FE_StateTimer += TIME_GameSeconds;
    if (FE_RequestTarget != 0)
    {
        TIME_Scale = 1.0f;
        MOUSE_LeftHeld = MOUSE_LeftPressed = 0;
        MOUSE_RightHeld = MOUSE_RightPressed = 0;
    }
    if (FE_RequestPending && FX_IsFadedOut())
    {
        FE_SetState(FE_RequestTarget);
        FE_RequestTarget = 0;
    }
}

/*
=====================
fe_Screen

The screen of the state (step 7 of the frame).
=====================
*/
static void fe_Screen()
{
    switch (AppState)
    {
    case FE_STATE_TITLE:
        FE_TitleScreen();
        break;
    case FE_STATE_PLAYING:
        HUD_Pause();
        TIME_Scale *= PLAY_GameSpeed * 0.6f + 0.2f;
        break;
    case FE_STATE_LEVELSELECT:
        FE_LevelSelectScreen();
        break;
    case FE_STATE_INSTRUCTIONS:
        FE_InstructionsScreen();
        break;
    case FE_STATE_CUSTOM:
        FE_CustomScreen();
        break;
    default:
        break;
    }
}

/*
=====================
FE_Frame

The front end's pass inside the scene. A state changed at once or directly within it runs the new
state's later steps in the same frame.
=====================
*/
void FE_Frame()
{
    SND_EffectsOff = PLAY_Paused || GameMode == PLAY_MODE_MENUS || PLAY_IrisClosure > 0.1f ||
                     AppState != FE_STATE_PLAYING || ED_Active || FX_GetBrightness() < 0.9f;

    GUI_BeginFrame();
    ED_BeginPick();
    SHINE_Draw();

    if (AppState == FE_STATE_LEVELSELECT || fe_IsDialog(AppState))
    {
        ED_ShowHelp = 0;
        ENV_DrawGround();
    }
    else if (AppState == FE_STATE_PLAYING)
    {
        ENV_DrawGround();
        if (PLAY_Paused)
            ED_ShowHelp = 0;
    }

    TITLE_DrawMask();
    DTL_Draw();

    if (AppState == FE_STATE_PLAYING)
    {
        LVL_ToggleTestPlay();
        LVL_Frame();
    }
    else if (AppState == FE_STATE_GETREADY || AppState == FE_STATE_LEVELSELECT || fe_IsDialog(AppState))
        LVL_Frame();
    else
        LVL_DragFlag = 0;

    MTL_RenderAll();
    PLAY_UpdateClock();
    TIME_Scale = 1.0f;

    fe_Screen();
    HUD_DrawEye();
    FE_TipOverlay();
    if (AppState == FE_STATE_GETREADY)
        FE_GetReadyScreen();
    else if (AppState == FE_STATE_HISCORES)
        FE_HighScoreScreen();

    FX_DrawScreenEffects();
    HUD_Frame();
    GUI_SetDepth(0.0001f);

    if (AppState == FE_STATE_PLAYING && ED_Active)
        ED_Frame();
    else if (fe_IsDialog(AppState))
        FE_DialogScreen();

    GUI_SetDepth(0.0001f);
    TXT_SetDepth(0.0001f);
    APP_CheckLogHotkey();
    TXT_SetDepth(0.0003f);
    FE_SeamFrame();
}
