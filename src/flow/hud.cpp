// The in-game interface's frame: the ring and the five panels, the speed slider, the clock with
// its tick and warning, the menu button (which Esc works too), the objectives text, the window
// button and the tooltips of these controls.
#include "flow/hud.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "audio/snd.h"
#include "flow/fe.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/wnd.h"
#include "ui/above.h"
#include "ui/gui.h"
#include "ui/txt.h"
#include "world/env.h"
#include "world/lvl.h"
#include <cmath>
#include <cstdio>

// Draws the interface frame and works its controls from the mouse, Esc and the frame time.
// HUD_Frame calls one helper per control; a helper draws its part, tests the mouse, and writes a
// tooltip number into a local of HUD_Frame, so the last control hit wins. The glows, fades and
// pulses live in globals because they advance a little each frame. The order of calls matters: the
// panels go down before the effects on them, HUD_MenuButton sets HUD_MenuPressed before
// HUD_PauseToggle runs, and HUD_DrawTooltip comes last, when the winning number is known.
float HUD_Alpha;
uint8_t HUD_ControlHot;
uint8_t HUD_MenuEnabled;
uint8_t HUD_MenuPressed;
float HUD_MenuFlash;
float HUD_MenuGlow;
float HUD_MenuFade;
float HUD_WindowGlow;
float HUD_WarnPulse;
float HUD_MarqueeScroll;
int HUD_TooltipShown = -1;
float HUD_TooltipFade;

// These two remember that the select sound has played for the current hover, so it sounds once on
// entry and not on each frame the mouse stays there.
static uint8_t s_menuHoverPlayed;
static uint8_t s_windowHoverPlayed;

struct TooltipRect
{
    // x and y are the centre, in fractions of the screen. The index in the table is also the row
    // of the tooltip's text in TEX_TOOLTIPSTEXT, so the two must keep the same order.
    float x, y, halfWidth, halfHeight;
};

// Where each tooltip shows: window button (windowed, full screen), menu button (level select or
// settings requested, play, title, paused), clock, objectives, speed slider.
static const TooltipRect TooltipRects[HUD_TOOLTIPS] = {
    { 0.65f, 0.14f, 0.09f, 0.05f }, { 0.58f, 0.09f, 0.09f, 0.05f }, { 0.78f, 0.53f, 0.09f, 0.05f },
    { 0.79f, 0.49f, 0.09f, 0.05f }, { 0.79f, 0.57f, 0.09f, 0.05f }, { 0.78f, 0.53f, 0.09f, 0.05f },
    { 0.26f, 0.76f, 0.09f, 0.05f }, { 0.26f, 0.24f, 0.09f, 0.05f }, { 0.66f, 0.87f, 0.09f, 0.05f },
};

// The sign of the step picks which side the limit guards: a rising value stops at it from below, a
// falling one from above. A step of zero leaves the value as it is, even beyond the limit.
static float Approach(float value, float step, float limit)
{
    value += step;
    if (step > 0 && value > limit)
        value = limit;
    if (step < 0 && value < limit)
        value = limit;
    return value;
}

static void DrawQuad(const char* texture, int blend, float x1, float y1, float x2, float y2, float grey)
{
    TEX_Bind(TEX_Find(texture), 0);
    RS_SetBlend(blend);
    SPR_SetRect(x1, y1, x2, y2);
    SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_SetColour(grey, grey, grey, 1.0f);
    SPR_Draw();
}

static void DrawPanel(const char* texture, float x1, float y1, float x2, float y2)
{
    DrawQuad(texture, -1, x1, y1, x2, y2, 0.5f);
}

// The distance of the mouse from the screen centre, across scaled to the screen's 4:3 shape.
static float MouseRadius()
{
    // The mouse runs 0..1 both ways, so the across distance is stretched to make equal radii a
    // circle on a 4:3 screen. At the right edge, halfway down, the result is about 0.667.
    float dx = (MOUSE_X - 0.5f) * 1.3333f, dy = MOUSE_Y - 0.5f;
    return sqrtf(dx * dx + dy * dy);
}

static bool MouseIn(float x1, float y1, float x2, float y2)
{
    return MOUSE_X >= x1 && MOUSE_X <= x2 && MOUSE_Y >= y1 && MOUSE_Y <= y2;
}

static void InterfaceSound(int sample)
{
    // Sample 0 means there is nothing to play, and voice 0 that no voice was given; only a real
    // voice is marked as an interface sound.
    if (!sample)
        return;
    int voice = SND_Play(sample, false, -1.0f, 1.0f, 0.0f);
    if (voice)
        SND_SetType(SND_TYPE_INTERFACE, voice);
}

/*
=====================
HUD_SpeedFromMouse

The slider runs up and to the right along the speed panel: both the height and the across
position count, each half.
=====================
*/
float HUD_SpeedFromMouse(float x, float y)
{
    // The stretch by 1.2 and the shift by -0.1 let both ends be reached before the panel's
    // corners. At (0.76, 0.875) both halves are 0.5, giving 0.5 * 1.2 - 0.1 = 0.5; at (0.71, 0.94)
    // the result is -0.1, kept to 0.
    float s = ((1.0f - (y - 0.81f) / 0.13f) + (x - 0.71f) / 0.1f) * 0.5f * 1.2f - 0.1f;
    return s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
}

int HUD_SpeedPercent(float speed)
{
    // Speed 0 shows 20, 0.5 shows 60 and 1 shows 100; fractions are cut off, not rounded.
    int percent = (int)(speed * 80.0f + 20.0f);
    return percent > 100 ? 100 : percent;
}

/*
=====================
HUD_SpeedSlider

Before any player exists (the title's first run) the speed is kept for the run only.
=====================
*/
static void HUD_SpeedSlider(int* tooltip)
{
    // The bar uses the speed from before this frame's mouse test, so while dragging it trails the
    // percentage text by one frame.
    float s = PLAY_GameSpeed;
    float g = 0.3f + 0.05f * cosf(5.0f * TIME_RealTime);
    TEX_Bind(TEX_Find("TEX_PANEL05FX"), 0);
    RS_SetBlend(2);
    // The bar is drawn as two pieces that meet at s, bright below and half as bright above.
    // Texture and rectangle are split at the same fraction so the picture is not stretched, and
    // both turn about the same point so they stay in line.
    SPR_SetRect(0.7f, 0.85f, 0.7f + 0.13f * s, 0.9f);
    SPR_SetUV(0.0f, 0.0f, s, 1.0f);
    SPR_SetColour(g, g, g, 1.0f);
    SPR_RotateAbout(-0.75f, 0.765f, 0.875f);
    SPR_Draw();
    SPR_SetRect(0.7f + 0.13f * s, 0.85f, 0.83f, 0.9f);
    SPR_SetUV(s, 0.0f, 1.0f, 1.0f);
    SPR_SetColour(g * 0.5f, g * 0.5f, g * 0.5f, 1.0f);
    SPR_RotateAbout(-0.75f, 0.765f, 0.875f);
    SPR_Draw();

    float r = MouseRadius();
    // The box alone would take in the panel's corners; the radius band keeps only the arc along
    // the ring.
    if (MouseIn(0.71f, 0.81f, 0.81f, 0.94f) && r >= 0.48f && r <= 0.55f)
    {
        *tooltip = 8;
        HUD_ControlHot = 1;
        // Held, not pressed, so the slider can be dragged; it stops following once the mouse
        // leaves the band.
        if (MOUSE_LeftHeld)
        {
            PLAY_GameSpeed = HUD_SpeedFromMouse(MOUSE_X, MOUSE_Y);
            if (PLR_Current)
                PLR_Current->gameSpeed = PLAY_GameSpeed;
        }
    }

    char text[16];
    snprintf(text, sizeof text, "%d%%", HUD_SpeedPercent(PLAY_GameSpeed));
    TXT_SetBox(0.564f, 0.875f, 0.964f, 1.075f);
    TXT_SetAngle(-0.75f, 0.764f, 0.875f);
    TXT_DrawA(text, 0.8f, 0.3f, 0.4f, 'c');
    // The text angle is shared state, so it is put back or the clock's text would be drawn turned.
    TXT_SetAngle(0.0f, 0.0f, 0.0f);
}

/*
=====================
HUD_Clock

The clock shows the real time used from 0:00, also past the limit. Thirty game seconds past the
limit the tick starts, every half second, lower on whole seconds, louder until sixty seconds.
=====================
*/
static bool HUD_Clock(int* tooltip)
{
    DrawPanel("TEX_PANEL01", 0.079f, 0.652f, 0.259f, 0.902f);
    float dx = (MOUSE_X - 0.16f) * 1.3333f, dy = MOUSE_Y - 0.8f;
    // Tested before the mode check below, so the clock's tooltip also works where no time is
    // shown.
    if (sqrtf(dx * dx + dy * dy) <= 0.08f)
        *tooltip = 6;
    if (GameMode != PLAY_MODE_PUZZLE || LVL_TimeLimit == 0)
        return false;

    TXT_SetBox(0.069f, 0.762f, 0.249f, 1.012f);
    TXT_Draw(u"T_ING31", HUD_Alpha, 0.25f, 0.4f, 'c');
    // PLAY_RealClock is subtracted from the limit: with a limit of 120 and 55 on the clock, 65
    // seconds show as 1:05. A negative clock carries the display past the limit.
    int t = (int)(LVL_TimeLimit - PLAY_RealClock);
    if (t < 0)
        t = 0;
    char text[32];
    snprintf(text, sizeof text, "%d:%02d", t / 60, t % 60);
    TXT_SetBox(0.069f, 0.808f, 0.249f, 1.058f);
    TXT_DrawA(text, HUD_Alpha, 0.6f, 0.9f, 'c');

    if (PLAY_GameClock < -30.0f)
    {
        // Doubling gives a new whole number each half second: -30.2 gives -60, -30.5 gives -61,
        // -31.0 gives -62. Even numbers are the whole seconds and get the set frequency, which
        // must be given before SND_Play.
        int n = (int)(2.0f * PLAY_GameClock);
        // The marker rests at 99 outside the ticking time. Here n is -60 or lower, so the first
        // pass always differs and ticks at once.
        if (n != PLAY_TickMarker)
        {
            PLAY_TickMarker = n;
            if (n % 2 == 0)
                SND_SetNextFrequency(35000.0f);
            int sample = SND_FindSample("SND_TICK");
            int voice = sample ? SND_Play(sample, false, -1.0f, 1.0f, 0.0f) : 0;
            // Runs from 0 at -30 through 0.5 at -45 to 1 at -60, then is held at 1.
            float volume = (-PLAY_GameClock - 30.0f) / 30.0f;
            if (voice)
                SND_SetVolume(volume > 1.0f ? 1.0f : volume, voice);
        }
    }
    else
        PLAY_TickMarker = 99;
    // The warning begins as soon as the limit is passed, thirty game seconds before the ticks.
    return PLAY_GameClock < 0.0f;
}

static void HUD_Warning(bool warning)
{
    // A pulse under way runs to its end even if the warning has stopped, so the red never cuts off
    // halfway.
    if (!(HUD_WarnPulse > 0.0f) && !warning)
        return;
    // One pulse is half a sine wave, 0 to pi, at 2 per second: about 1.6 seconds. While the
    // warning lasts, the next pulse starts on the frame after the reset.
    HUD_WarnPulse += 2.0f * TIME_FrameSeconds;
    if (HUD_WarnPulse > 3.14159265f)
    {
        HUD_WarnPulse = 0.0f;
        return;
    }
    if (ED_InEditor)
        return;
    float a = fabsf(sinf(HUD_WarnPulse)) * HUD_Alpha;
    TEX_Bind(TEX_Find("TEX_PANEL01WARNING"), 0);
    RS_SetBlend(2);
    SPR_SetRect(0.079f, 0.652f, 0.259f, 0.902f);
    SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_SetColour(0.5f * a, 0.0f, 0.0f, 1.0f);
    SPR_Draw();
}

/*
=====================
HUD_MenuButton

Works only in the title, play and the level select, with the iris open and no state change on
its way; Esc counts as a click on it.
=====================
*/
static void HUD_MenuButton(int* tooltip)
{
    float dt = TIME_FrameSeconds;
    DrawPanel("TEX_PANEL02", 0.81f, 0.4f, 1.0f, 0.64f);
    HUD_MenuEnabled =
        (AppState == FE_STATE_TITLE || AppState == FE_STATE_PLAYING || AppState == FE_STATE_LEVELSELECT) &&
        !PLAY_Complete && PLAY_IrisClosure == 0 && !FE_RequestPending;
    HUD_MenuFlash -= HUD_MenuFlash * 2.0f * dt;
    // Closes a share of the remaining gap each frame, so it slows as it nears its goal: a frame of
    // 0.03 seconds covers a tenth of it.
    HUD_MenuFade += ((HUD_MenuEnabled ? 1.0f : 0.0f) - HUD_MenuFade) * dt / 0.3f;
    // Cleared before the test below, so a press lasts for one frame only.
    HUD_MenuPressed = 0;

    const float x1 = 0.859f, y1 = 0.465f, x2 = 0.9455f, y2 = 0.575f;
    bool escape = KEY_Pressed[VK_ESCAPE] != 0;
    // Esc takes the whole hover path too, so for that frame it also sets the tooltip and the glow,
    // wherever the mouse is.
    if (HUD_MenuEnabled && (MouseIn(x1, y1, x2, y2) || escape))
    {
        // Paused is asked first because the state can still be playing during a pause, which would
        // choose tooltip 3.
        if (PLAY_Paused)
            *tooltip = 5;
        else if (AppState == FE_STATE_PLAYING)
            *tooltip = 3;
        else if (AppState == FE_STATE_LEVELSELECT || SET_Requested)
            *tooltip = 2;
        else
            *tooltip = 4;
        HUD_ControlHot = 1;
        if (!s_menuHoverPlayed)
        {
            InterfaceSound(GUI_SelectSound);
            s_menuHoverPlayed = 1;
        }
        // At 2.5 per second the glow needs 0.2 seconds to reach 0.5.
        HUD_MenuGlow = Approach(HUD_MenuGlow, dt / 0.4f, 0.5f);
        if (MOUSE_LeftPressed || escape)
        {
            InterfaceSound(GUI_ClickSound);
            HUD_MenuFlash = 1.0f;
            HUD_MenuPressed = 1;
        }
    }
    else
    {
        s_menuHoverPlayed = 0;
        HUD_MenuGlow = Approach(HUD_MenuGlow, -dt / 0.4f, 0.0f);
    }

    TEX_Bind(TEX_Find("TEX_PANEL04FX"), 0);
    RS_SetBlend(2);
    if (HUD_MenuGlow > 0 || HUD_MenuFlash != 0)
    {
        SPR_SetRect(x1, y1, x2, y2);
        SPR_SetUV(0.5f, 0.0f, 1.0f, 1.0f);
        if (HUD_MenuGlow > 0)
        {
            float g = HUD_MenuGlow * HUD_MenuFade;
            SPR_SetColour(g, g, g, 1.0f);
            SPR_Draw();
        }
        if (HUD_MenuFlash != 0)
        {
            SPR_SetColour(HUD_MenuFlash, HUD_MenuFlash, HUD_MenuFlash, 1.0f);
            SPR_Draw();
        }
    }
    // With the fade at 1 the icon rests at 0.2 and rises to 0.35 under the mouse; a press would
    // take it above 1, so it is capped when drawn.
    float icon = (0.3f * HUD_MenuGlow + 0.2f + HUD_MenuFlash) * HUD_MenuFade;
    DrawQuad("TEX_PANEL02FX", 2, 0.858f, 0.474f, 0.943f, 0.574f, icon < 1.0f ? icon : 1.0f);
}

static void HUD_ObjectivesPanel(int* tooltip)
{
    DrawPanel("TEX_PANEL03", 0.008f, -0.0225f, 0.408f, 0.5275f);
    if (GameMode == PLAY_MODE_PUZZLE && HUD_Objectives[0])
    {
        // The scroll is an angle moving 0.25 a second, so a character needs roughly 3.6 seconds
        // for the arc from 0.535 to 1.445. HUD_DrawObjectivesMarquee sets it back to 0.235 when no
        // visible character is left to pass.
        HUD_MarqueeScroll += 0.25f * TIME_FrameSeconds;
        HUD_DrawObjectivesMarquee(HUD_Objectives, HUD_Alpha, &HUD_MarqueeScroll, 0.513f);
    }
    // While the interface is hidden the text waits at its start, so it begins again from the first
    // character when it comes back.
    if (HUD_Alpha < 0.001f)
        HUD_MarqueeScroll = 10000.0f;
    float r = MouseRadius();
    // The radius band circles the whole arena, so the two limits keep only its top-left part.
    if (MOUSE_Y < 0.43f && MOUSE_X < 0.31f && r >= 0.48f && r <= 0.55f)
        *tooltip = 7;
}

/*
=====================
HUD_WindowButton

Switches between a window and full screen at once, and keeps the choice in the settings file.
=====================
*/
static void HUD_WindowButton(int* tooltip)
{
    float dt = TIME_FrameSeconds;
    const float x1 = 0.668f, y1 = 0.042f, x2 = 0.715f, y2 = 0.1f;
    if (MouseIn(x1, y1, x2, y2))
    {
        *tooltip = CFG_Windowed ? 0 : 1;
        if (!s_windowHoverPlayed)
        {
            InterfaceSound(GUI_SelectSound);
            s_windowHoverPlayed = 1;
        }
        HUD_WindowGlow = Approach(HUD_WindowGlow, dt / 0.4f, 0.5f);
        if (MOUSE_LeftPressed)
        {
            InterfaceSound(GUI_ClickSound);
            // The flag flips first, so both the device reset and the stored settings get the new
            // mode.
            CFG_Windowed = CFG_Windowed ? 0 : 1;
            DEV_Reset(CFG_Windowed ? "Windowed" : "FullScreen");
            SET_StoreVolumes();
        }
    }
    else
    {
        s_windowHoverPlayed = 0;
        HUD_WindowGlow = Approach(HUD_WindowGlow, -dt / 0.4f, 0.0f);
    }
    TEX_Bind(TEX_Find("TEX_PANEL04FX"), 0);
    RS_SetBlend(2);
    if (HUD_WindowGlow > 0)
    {
        SPR_SetRect(x1, y1, x2, y2);
        SPR_SetUV(0.5f, 0.0f, 1.0f, 1.0f);
        SPR_SetColour(HUD_WindowGlow, HUD_WindowGlow, HUD_WindowGlow, 1.0f);
        SPR_Draw();
    }
    SPR_SetRect(0.672f, 0.048f, 0.711f, 0.094f);
    // The icon shows the current mode, not the one a click leads to; both pictures are in the left
    // half of the texture whose right half is the glow.
    if (CFG_Windowed)
        SPR_SetUV(0.25f, 0.25f, 0.5f, 0.75f);
    else
        SPR_SetUV(0.0f, 0.25f, 0.25f, 0.75f);
    float g = 0.3f * HUD_WindowGlow + 0.2f;
    SPR_SetColour(g, g, g, 1.0f);
    SPR_Draw();
}

/*
=====================
HUD_DrawTooltip

One tooltip shows at a time: a new one waits until the one on show has faded out.
=====================
*/
void HUD_DrawTooltip(int index)
{
    float step = TIME_FrameSeconds / 0.3f;
    // With 3 on show and 8 asked for, 3 fades for about 0.3 seconds, the shown number falls back
    // to -1, and a later call takes up 8. Returning to 3 during the fade raises it again from
    // where it is.
    if (HUD_TooltipShown == -1 || index == HUD_TooltipShown)
    {
        HUD_TooltipShown = index;
        if (index == -1)
            return;
        HUD_TooltipFade = Approach(HUD_TooltipFade, step, 1.0f);
    }
    else
    {
        HUD_TooltipFade -= step;
        if (HUD_TooltipFade < 0)
        {
            HUD_TooltipFade = 0;
            HUD_TooltipShown = -1;
        }
    }
    int k = HUD_TooltipShown;
    float f = HUD_TooltipFade;
    if (k < 0 || k >= HUD_TOOLTIPS || !(f > 0))
        return;
    const TooltipRect& r = TooltipRects[k];
    TEX_Bind(TEX_Find("TEX_TOOLTIPS"), 0);
    RS_SetBlend(-1);
    SPR_SetRect(r.x - r.halfWidth, r.y - r.halfHeight, r.x + r.halfWidth, r.y + r.halfHeight);
    SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_SetColour(0.5f, 0.5f, 0.5f, 0.7f * f);
    SPR_Draw();
    TEX_Bind(TEX_Find("TEX_TOOLTIPSTEXT"), 0);
    RS_SetBlend(3);
    SPR_SetRect(r.x - r.halfWidth + 0.025f, r.y - 0.006f - r.halfHeight + 0.035f, r.x + r.halfWidth - 0.025f,
                r.y - 0.006f + r.halfHeight - 0.035f);
    // The text texture is cut into 16 rows: tooltip 5 takes v from 0.3125 to 0.375.
    SPR_SetUV(0.0f, (float)k / 16.0f, 1.0f, (float)(k + 1) / 16.0f);
    // The text fades through its colour, while the background above fades through its alpha, up to
    // 0.7.
    SPR_SetColour(0.4f * f, 0.4f * f, 0.4f * f, 1.0f);
    SPR_Draw();
}

/*
=====================
HUD_Frame
=====================
*/
void HUD_Frame()
{
    float dt = TIME_FrameSeconds;
    bool shown =
        AppState == FE_STATE_PLAYING && !PLAY_Complete && PLAY_IrisClosure == 0 && !FE_RequestPending;
    // The full way to 0.7 takes about 0.2 seconds, and so does the way back.
    HUD_Alpha = Approach(HUD_Alpha, shown ? dt / 0.3f : -dt / 0.3f, shown ? 0.7f : 0.0f);

    if (ENV_Missing)
    {
        char text[64];
        snprintf(text, sizeof text, "ENVIRONMENT %d NOT FOUND", LVL_Environment);
        TXT_SetColour(0.5f, 0.0f, 0.0f);
        TXT_SetBox(0.0f, 0.7f, 1.0f, 1.0f);
        TXT_DrawA(text, 1.0f, 0.4f, 0.7f, 'c');
    }

    HUD_AttemptEnd();

    TEX_Bind(TEX_Find("TEX_SURROUND"), 0);
    // Sprites and text get the same depth here, ahead of HUD_DrawRing, which relies on its caller
    // for the texture and the depth.
    SPR_SetZ(0.0001f);
    TXT_SetDepth(0.0001f);
    HUD_DrawRing(0.5f, 0.5f, 0.45f, 0.05f);
    HUD_ControlHot = 0;

    int tooltip = -1;
    DrawPanel("TEX_PANEL05", 0.66f, 0.749f, 0.84f, 0.969f);
    if (APP_ContentLoaded)
        HUD_SpeedSlider(&tooltip);
    // HUD_Clock runs first as the argument, so its panel is already drawn when the red warning is
    // blended over it.
    HUD_Warning(HUD_Clock(&tooltip));
    HUD_MenuButton(&tooltip);
    HUD_ObjectivesPanel(&tooltip);
    DrawPanel("TEX_PANEL04", 0.63f, -0.0225f, 0.78f, 0.1775f);
    if (APP_ContentLoaded)
        HUD_WindowButton(&tooltip);

    HUD_PauseToggle();
    HUD_DrawTooltip(tooltip);
}
