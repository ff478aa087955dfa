// The pause overlay of the playing state: its fade and the time scale, the GO sign that starts an
// attempt, the pause page and its buttons, and the quit to the level select behind the iris.
#include "flow/hud.h"

#include "audio/snd.h"
#include "core/time.h"
#include "flow/above.h"
#include "flow/fe.h"
#include "flow/play.h"
#include "flow/set.h"
#include "graphics/math.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "process/fx_fade.h"
#include "ui/pag.h"
#include "ui/txt.h"

float HUD_PauseFade;
float HUD_PauseExitFade;
float HUD_GoTimer;
uint8_t HUD_GoSaid;

/*
=====================
hud_GoSign

The sign grows out of a turn and the voice says it once, in English only.
=====================
*/
static void hud_GoSign(float dt)
{
    if (HUD_GoTimer == 0)
        return;
    HUD_GoTimer += dt / 1.5f;
    if (HUD_GoTimer > 1.0f)
    {
        HUD_GoTimer = 0;
        return;
    }
    if (HUD_GoTimer <= 0.2f)
    {
        HUD_GoSaid = 0;
        return;
    }
    if (!HUD_GoSaid)
    {
        HUD_GoSaid = 1;
        if (TXT_LanguageId == 0)
            PLAY_InterfaceSound("SND_V_GO");
    }
    float r = (HUD_GoTimer - 0.4f) / 0.6f;
    if (r < 0)
        r = 0;
    float w = MATH_EaseOut(MATH_EaseOut(1.0f - r));
    int texture = TEX_Find("TEX_GO");
    if (texture <= 0)
        return;
    TEX_Bind(texture, 0);
    RS_SetBlend(-1);
    SPR_SetRect(0.5f - 0.26f * w, 0.5f - 0.35f * w, 0.5f + 0.26f * w, 0.5f + 0.35f * w);
    SPR_SetUV(0, 0, 1, 1);
    SPR_RotateAbout(3.0f * (1.0f - w), 0.5f, 0.5f);
    SPR_SetColour(0.5f, 0.5f, 0.5f, w);
    SPR_Draw();
}

/*
=====================
hud_PausePage

Restart and the quit to the level select would lose the editor's level, or leave its flags set
for later attempts, so the editor's pause page offers neither and they are refused while the level
is the editor's.
=====================
*/
static void hud_PausePage()
{
    PAG_SetAlpha(HUD_PauseFade);
    int id = PAG_Show(ED_InEditor ? "PAG_EDPAUSE" : "PAG_PAUSE", true);
    PAG_SetAlpha(1.0f);
    if ((id == 4 || id == 5) && ED_InEditor)
        return;
    switch (id)
    {
    case 1:
        PLAY_Paused = 0;
        TIME_Scale = 1.0f;
        break;
    case 2:
        SET_Request(true);
        break;
    case 3:
        PLAY_Paused = 0;
        FE_RequestState(FE_STATE_TITLE);
        break;
    case 4:
        PLAY_Paused = 0;
        PLAY_RestartTimer = 1.0f;
        break;
    case 5:
        PLAY_Paused = 0;
        HUD_PauseExitFade = 1.0f;
        break;
    default:
        break;
    }
}

/*
=====================
HUD_Pause

Once a frame in the playing state, with real frame seconds.
=====================
*/
void HUD_Pause()
{
    float dt = TIME_FrameSeconds;
    if (PLAY_Paused)
    {
        HUD_PauseFade += dt / 0.3f;
        if (HUD_PauseFade > 1.0f)
            HUD_PauseFade = 1.0f;
    }
    else
    {
        HUD_PauseFade -= dt / 0.3f;
        if (HUD_PauseFade < 0)
            HUD_PauseFade = 0;
    }
    TIME_Scale = 1.0f - HUD_PauseFade;
    hud_GoSign(dt);
    if (HUD_PauseFade != 0)
    {
        FX_DrawOverlay(HUD_PauseFade * 0.25f, 0.0003f);
        if (SET_IsOpen())
            SET_Frame();
        else
            hud_PausePage();
    }
    if (HUD_PauseExitFade != 0)
    {
        HUD_PauseExitFade -= dt;
        if (HUD_PauseExitFade <= 0)
        {
            HUD_PauseExitFade = 0;
            FE_SetState(FE_STATE_LEVELSELECT);
        }
        PLAY_IrisClosure = 1.5f * (1.0f - HUD_PauseExitFade);
        if (PLAY_IrisClosure > 1.0f)
            PLAY_IrisClosure = 1.0f;
    }
}
