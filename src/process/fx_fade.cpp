// Screen fades and the darkening overlay.
#include "process/fx_fade.h"

#include "core/time.h"
#include "graphics/math.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"

float FX_Darkness;
float FX_FadeFrom;
float FX_FadeTarget;
float FX_FadeTime;
float FX_FadeElapsed;

static const float FX_FADE_DEPTH = 0.0003f;
enum
{
    FX_BLEND_OPAQUE = 0,
    FX_BLEND_DARKEN = 3
};

/*
=====================
FX_Fade

A fade of no time would never run; it reaches its target at once.
=====================
*/
void FX_Fade(float from, float target, float seconds)
{
    FX_FadeFrom = from;
    FX_FadeTarget = target;
    FX_FadeElapsed = 0.0f;
    if (seconds > 0.0f)
    {
        FX_FadeTime = seconds;
    }
    else
    {
        FX_FadeTime = 0.0f;
        FX_Darkness = 1.0f - target;
    }
}

void FX_FadeTo(float target, float seconds)
{
    FX_Fade(FX_GetBrightness(), target, seconds);
}

void FX_SetFade(float brightness)
{
    FX_FadeFrom = FX_FadeTarget = brightness;
    FX_FadeTime = 0.0f;
    FX_FadeElapsed = 0.0f;
    FX_Darkness = 1.0f - brightness;
}

bool FX_IsFadedOut()
{
    return FX_Darkness > 0.99f;
}
float FX_GetBrightness()
{
    return 1.0f - FX_Darkness;
}

// A full-screen quad that darkens the picture by d (blend 3), or covers it in black.
static void DrawDarkening(float d, float depth, bool opaque)
{
    TEX_Bind(TEX_SLOT_WHITE, 0);
    if (opaque)
    {
        RS_SetBlend(FX_BLEND_OPAQUE);
        SPR_SetColour(0.0f, 0.0f, 0.0f, 1.0f);
    }
    else
    {
        RS_SetBlend(FX_BLEND_DARKEN);
        SPR_SetColour(d, d, d, 1.0f);
    }
    SPR_SetZ(depth);
    SPR_SetRect(0.0f, 0.0f, 1.0f, 1.0f);
    SPR_Draw();
}

/*
=====================
FX_DrawFade

Eased in and out; advanced once per drawn frame by real time.
=====================
*/
void FX_DrawFade()
{
    if (FX_FadeTime != 0.0f)
    {
        FX_FadeElapsed += TIME_FrameSeconds;
        float f = FX_FadeElapsed / FX_FadeTime;
        if (f >= 1.0f)
        {
            f = 1.0f;
            FX_FadeTime = 0.0f;
        }
        float e = MATH_EaseInOut(f);
        FX_Darkness = 1.0f - (FX_FadeFrom + (FX_FadeTarget - FX_FadeFrom) * e);
    }
    if (FX_Darkness == 0.0f)
        return;
    DrawDarkening(FX_Darkness, FX_FADE_DEPTH, false);
}

void FX_DrawOverlay(float darkness, float depth)
{
    DrawDarkening(darkness, depth, darkness >= 0.999f);
}

void FX_DrawScreenEffects()
{
    FX_DrawFade();
}
