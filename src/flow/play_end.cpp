// The end of an attempt: the restart and tilt timers, the completion test with its delay, the
// records, the results panel and its Continue sequence, and the pause toggle.
#include "flow/play.h"

#include "core/app.h"
#include "core/time.h"
#include "flow/above.h"
#include "flow/fe.h"
#include "flow/hud.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "flow/shine.h"
#include "ui/gui.h"
#include "ui/txt.h"
#include "world/con.h"
#include "world/lvl.h"

static float play_Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// A text centred in the box one screen wide whose top is at y.
static void play_CentredText(const char16_t* text, float y, float alpha, float sizeX, float sizeY)
{
    TXT_SetBox(0.5f, y, -100.0f, -100.0f);
    TXT_Draw(text, alpha, sizeX, sizeY, 'c');
}

/*
=====================
play_Records

The first frame past the delay: the shine, and the current player's slot takes a better score,
more stars or a better time.
=====================
*/
static void play_Records(int stars, int cs, int score)
{
    SHINE_Start();
    PLAY_Complete = 1;
    PLAY_ContinuePressed = 0;
    PLAY_NewBestScore = 0;
    PLAY_NewBestTime = 0;
    int slot = PLAY_FindLevelSlot();
    if (slot < 0)
        return;
    if (PLR_Current->scores[slot] < score)
    {
        PLR_Current->scores[slot] = score;
        PLAY_NewBestScore = 1;
    }
    if (PLR_Current->stars[slot] < stars)
        PLR_Current->stars[slot] = stars;
    if (PLR_Current->times[slot] > cs || PLR_Current->times[slot] < 1)
    {
        PLR_Current->times[slot] = cs;
        PLAY_NewBestTime = 1;
    }
}

/*
=====================
play_ResultsPanel
=====================
*/
static void play_ResultsPanel(int stars, int cs, int score, float alpha)
{
    GUI_Panel(0, 0.0f, 0.362f, 1.0f, 0.68f, alpha);
    TXT_SetColour(0.5f, 0.5f, 0.5f);
    play_CentredText(TXT_Get(u"T_ING25"), 0.4f, alpha, 0.5f, 0.6f);
    HUD_DrawStarsRow(stars, u"T_ING26", 0.5f, 0.487f, alpha, 1.1f);
    int slot = PLAY_FindLevelSlot();
    if (slot >= 0)
    {
        int bestTime = PLR_Current->times[slot];
        int bestScore = PLR_Current->scores[slot];
        if (PLAY_NewBestTime)
        {
            TXT_SetParam(1, PLAY_FormatTime(bestTime));
            play_CentredText(TXT_Get(u"T_CB02"), 0.542f, alpha, 0.4f, 0.5f);
        }
        else
        {
            TXT_SetParam(1, PLAY_FormatTime(cs));
            TXT_SetParam(2, PLAY_FormatTime(bestTime));
            play_CentredText(TXT_Get(u"T_CB03"), 0.542f, alpha, 0.4f, 0.5f);
        }
        if (PLAY_NewBestScore)
        {
            TXT_SetParamInt(1, bestScore);
            play_CentredText(TXT_Get(u"T_CB04"), 0.577f, alpha, 0.4f, 0.5f);
        }
        else
        {
            TXT_SetParamInt(1, score);
            TXT_SetParamInt(2, bestScore);
            play_CentredText(TXT_Get(u"T_CB05"), 0.577f, alpha, 0.4f, 0.5f);
        }
    }
    GUI_SetAlpha(alpha);
    GUI_SetScale(0.3f);
    if (GUI_Button(nullptr, 1, "T_CONTINUE", 0.5f, 0.635f, 0.3f, 0))
        PLAY_ContinuePressed = 1;
    GUI_SetScale(1.0f);
    GUI_SetAlpha(1.0f);
}

/*
=====================
play_Complete

The goals have held: after a second of them the records are taken once, the iris closes over the
results, and Continue (or the held timer once pressed) leaves for the level select.
=====================
*/
static void play_Complete(float dt)
{
    PLAY_CompleteDelay += dt;
    if (PLAY_CompleteDelay <= 1.0f)
        return;
    int cs = (int)(100.0f * LVL_TimeLimit - 100.0f * PLAY_RealClock);
    int stars = PLAY_StarsFromTime();
    int score = PLAY_Score(stars, cs);
    if (!PLAY_Complete)
        play_Records(stars, cs, score);
    PLAY_IrisClosure += 2.0f * dt;
    if (PLAY_IrisClosure > 1.0f)
        PLAY_IrisClosure = 1.0f;
    float alpha = 2.0f * (PLAY_IrisClosure - 0.5f);
    if (alpha < 0)
        alpha = 0;
    if (PLAY_ContinueTimer < 0)
    {
        PLAY_ContinueTimer = 0;
        PLAY_AdvanceLevel();
        FE_SetState(FE_STATE_LEVELSELECT);
    }
    if (PLAY_ContinueTimer < 1.0f)
        alpha *= PLAY_ContinueTimer;
    play_ResultsPanel(stars, cs, score, alpha);
    if (PLAY_IrisClosure < 1.0f)
        PLAY_ContinueTimer = 2.0f;
    else
    {
        PLAY_ContinueTimer -= dt / 0.7f;
        if (!PLAY_ContinuePressed && PLAY_ContinueTimer < 1.0f)
            PLAY_ContinueTimer = 1.0f;
    }
}

/*
=====================
HUD_AttemptEnd

Only the first case that applies runs in a frame: restart, tilt, then the completion test. While
the level is the editor's, tilt and completion only say so and the attempt goes on.
=====================
*/
void HUD_AttemptEnd()
{
    if (AppState != FE_STATE_PLAYING)
        return;
    float dt = TIME_FrameSeconds;
    if (PLAY_RestartTimer > 0)
    {
        PLAY_RestartTimer -= dt / 1.5f;
        if (PLAY_RestartTimer <= 0)
            FE_SetState(FE_STATE_GETREADY);
        else
            PLAY_IrisClosure = play_Clamp01(1.0f - (PLAY_RestartTimer - 0.6f) / 0.4f);
        return;
    }
    if (PLAY_TiltTimer > 0)
    {
        if (ED_InEditor)
        {
            if (!ED_Active)
            {
                TXT_SetColour(0.5f, 0, 0);
                play_CentredText(u"FAILED : TILT", 0.2f, 1.0f, 0.5f, 0.7f);
            }
            return;
        }
        PLAY_TiltTimer -= dt / 3.5f;
        if (PLAY_TiltTimer <= 0)
        {
            FE_SetState(FE_STATE_GETREADY);
            return;
        }
        PLAY_IrisClosure = play_Clamp01(1.0f - (PLAY_TiltTimer - 0.8f) / 0.2f);
        TXT_SetColour(0.5f, 0.5f, 0.5f);
        play_CentredText(TXT_Get(u"T_ING22"), 0.497f, PLAY_IrisClosure, 0.4f, 0.5f);
        TXT_SetColour(1.0f, 0.5f, 0.3f);
        play_CentredText(TXT_Get(u"T_TILT01"), 0.447f, PLAY_IrisClosure, 0.8f, 1.2f);
        return;
    }
    bool containers = CON_Count();
    bool goals = LVL_CheckGoals();
    bool complete = PLAY_Complete || (PLAY_LevelRunning() && PLAY_IrisClosure < 0.01f && containers && goals);
    if (!complete)
    {
        PLAY_IrisClosure -= 2.0f * dt;
        if (PLAY_IrisClosure < 0)
            PLAY_IrisClosure = 0;
        PLAY_ContinueTimer = 0;
        return;
    }
    if (ED_InEditor)
    {
        if (!ED_Active)
        {
            TXT_SetColour(0, 0.5f, 0);
            play_CentredText(u"COMPLETE", 0.2f, 1.0f, 0.5f, 0.7f);
        }
        return;
    }
    play_Complete(dt);
}

/*
=====================
HUD_PauseToggle

Esc or the menu button toggles the pause; losing the focus pauses a running attempt but regaining
it does not resume.
=====================
*/
void HUD_PauseToggle()
{
    if (AppState != FE_STATE_PLAYING || PLAY_IrisClosure != 0 || !PLAY_LevelRunning())
        return;
    if (!HUD_MenuPressed && !(FE_TipPage[0] == 0 && !APP_HasFocus && !PLAY_Paused))
        return;
    PLAY_InterfaceSound("SND_UI_CLICK");
    HUD_MenuFlash = 1.0f;
    PLAY_Paused = !PLAY_Paused;
    SET_Request(false);
    FE_TipPage[0] = 0;
}
