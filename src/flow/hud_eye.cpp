// The iris: twelve blades that close over the arena, showing the environment's picture, with a
// cross-fade when the environment changes behind a closed iris.
#include "core/cfg.h"
#include "core/time.h"
#include "audio/snd.h"
#include "flow/hud.h"
#include "graphics/math.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "process/fx_fade.h"
#include "world/lvl.h"
#include <cmath>
#include <cstdio>
#include <cstring>

int HUD_EyeEnv;
float HUD_EyeCrossFade;
static float s_previousIris;

enum
{
    HUD_EYE_BLADES = 12
};

static int PictureOf(int environment)
{
    char id[32];
    snprintf(id, sizeof id, "TEX_E%02d_PIC", environment);
    return TEX_Find(id);
}

/*
=====================
HUD_EyeWeights

The picture of the environment on show, and while a cross-fade runs the one it replaces: a
change behind an open iris (or a faded-out screen) is taken at once.
=====================
*/
void HUD_EyeWeights(float closure, bool fadedOut, float* current, float* previous)
{
    float e = MATH_EaseInOut(closure);
    if (HUD_EyeEnv != LVL_Environment && !(HUD_EyeCrossFade > 0.0f))
    {
        if (e < 0.01f || fadedOut)
            HUD_EyeEnv = LVL_Environment;
        else
            HUD_EyeCrossFade = 1.0f;
    }
    float c = 0.0f;
    if (HUD_EyeCrossFade > 0.0f)
    {
        HUD_EyeCrossFade -= TIME_FrameSeconds / 0.7f;
        if (HUD_EyeCrossFade <= 0.0f)
        {
            HUD_EyeCrossFade = 0.0f;
            HUD_EyeEnv = LVL_Environment;
        }
        c = HUD_EyeCrossFade;
    }
    *current = (1.0f - c) * 0.5f;
    *previous = c * 0.5f;
}

/*
=====================
HUD_DrawEye

Each blade takes its picture from where it lies when the iris is shut, so the closed iris shows
the whole picture; opening slides the blades out, twists them and turns the whole iris.
=====================
*/
void HUD_DrawEye()
{
    float current, previous;
    HUD_EyeWeights(PLAY_IrisClosure, FX_IsFadedOut(), &current, &previous);
    float e = MATH_EaseInOut(PLAY_IrisClosure);
    if (e > 0.0f)
    {
        int currentPicture = PictureOf(LVL_Environment);
        int previousPicture = PictureOf(HUD_EyeEnv);
        float open = 1.0f - e;
        float w = (float)CFG_Width, h = (float)CFG_Height;
        SPR_SetZ(0.0003f);
        for (int i = 0; i < HUD_EYE_BLADES; i++)
        {
            SPR_SetRect(0.4f, 0.5f, 0.6f, 0.95f);
            SPR_RotateAbout(6.2831855f * (float)i / (float)(int)HUD_EYE_BLADES, 0.5f, 0.5f);
            float uv[8];
            for (int k = 0; k < 4; k++)
            {
                uv[2 * k] = (ScreenQuad[k].x / w - 0.5f) * 1.4f + 0.5f;
                uv[2 * k + 1] = ScreenQuad[k].y / h;
            }
            SPR_SetCornerUV(uv[0], uv[1], uv[2], uv[3], uv[4], uv[5], uv[6], uv[7]);

            // Outward along the blade, from its inner edge to its outer one.
            float dx = (ScreenQuad[2].x + ScreenQuad[3].x - ScreenQuad[0].x - ScreenQuad[1].x) * 0.5f;
            float dy = (ScreenQuad[2].y + ScreenQuad[3].y - ScreenQuad[0].y - ScreenQuad[1].y) * 0.5f;
            float length = sqrtf(dx * dx + dy * dy);
            if (length > 0.0f)
                SPR_Move(dx / length * 0.3f * open * h / w, dy / length * 0.3f * open);
            SPR_RotateAbout(0.15f * 3.14159265f * open, ScreenQuad[1].x / w, ScreenQuad[1].y / h);
            SPR_RotateAbout(1.2f * open, 0.5f, 0.5f);

            PRCT_Vect blade[4];
            memcpy(blade, ScreenQuad, sizeof blade);
            // The picture on a triangle: the inner corners meet at their midpoint.
            for (int k = 0; k < 2; k++)
            {
                PRCT_Vect& c = ScreenQuad[k];
                const PRCT_Vect& a = blade[0];
                const PRCT_Vect& b = blade[1];
                c.x = (a.x + b.x) * 0.5f;
                c.y = (a.y + b.y) * 0.5f;
                c.u = (a.u + b.u) * 0.5f;
                c.v = (a.v + b.v) * 0.5f;
            }
            TEX_Bind(currentPicture, 0);
            RS_SetBlend(0);
            SPR_SetColour(current, current, current, 1.0f);
            SPR_Draw();
            if (previous != 0.0f)
            {
                TEX_Bind(previousPicture, 0);
                RS_SetBlend(2);
                SPR_SetColour(previous, previous, previous, 1.0f);
                SPR_Draw();
            }

            memcpy(ScreenQuad, blade, sizeof blade);
            TEX_Bind(TEX_Find("TEX_EYESHADOW"), 0);
            RS_SetBlend(3);
            SPR_SetUV(0.0f, 0.01f, 1.0f, 0.99f);
            SPR_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
            SPR_Draw();
        }
    }
    if (PLAY_IrisClosure != s_previousIris)
        SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_EYEMOTOR], 1, -1.0f);
    s_previousIris = PLAY_IrisClosure;
}
