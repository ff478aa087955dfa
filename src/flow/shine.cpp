// The shine: thirty coloured rays turning about the screen centre, over the backdrop that frames
// the arena in full screen; started by the title and by a completed level, fading over 3 s.
#include "flow/shine.h"

#include "core/cfg.h"
#include "core/time.h"
#include "flow/above.h"
#include "graphics/math.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"

static const float SHINE_TWO_PI = 6.2831853f;

ShineRay SHINE_Ray[SHINE_RAYS];
float SHINE_Fade;

/*
=====================
SHINE_Init

Once at start-up; the draws are taken ray by ray in field order.
=====================
*/
void SHINE_Init()
{
    SHINE_Fade = 0;
    for (ShineRay& ray : SHINE_Ray)
    {
        ray.angle = MATH_RandFloat(0, SHINE_TWO_PI);
        ray.r = MATH_RandFloat(0, 0.4f);
        ray.g = MATH_RandFloat(0, 0.4f);
        ray.b = MATH_RandFloat(0, 0.4f);
        ray.halfWidth = (5.0f + MATH_RandFloat(0, 20.0f)) * 0.01f;
        ray.speed = 0.2f + MATH_RandFloat(0, 0.5f);
        if (MATH_Chance(50))
            ray.speed = -ray.speed;
    }
}

void SHINE_Start()
{
    SHINE_Fade = 1.0f;
}

/*
=====================
SHINE_Draw

In a window only the disc shows, so nothing is drawn unless the editor view is up.
=====================
*/
void SHINE_Draw()
{
    SHINE_Fade -= TIME_GameSeconds / 3.0f;
    if (SHINE_Fade < 0)
        SHINE_Fade = 0;
    if (CFG_Windowed && !ED_Active)
        return;
    int backdrop = TEX_Find("TEX_TITLE02");
    TEX_Bind(backdrop, 0);
    RS_SetBlend(0);
    SPR_SetZ(0.9999f);
    SPR_DrawFullScreen(backdrop, true, true, false, false);
    if (!(SHINE_Fade > 0))
        return;
    float e = 1.0f;
    if (SHINE_Fade > 0.6f)
        e = (1.0f - SHINE_Fade) / 0.4f;
    else if (SHINE_Fade < 0.5f)
        e = 2.0f * SHINE_Fade;
    RS_SetBlend(2);
    TEX_Bind(TEX_Find("TEX_SHINE"), 0);
    for (ShineRay& ray : SHINE_Ray)
    {
        ray.angle += ray.speed * TIME_GameSeconds;
        while (ray.angle >= SHINE_TWO_PI)
            ray.angle -= SHINE_TWO_PI;
        while (ray.angle < 0)
            ray.angle += SHINE_TWO_PI;
        SPR_SetRect(0.8f, 0.5f - ray.halfWidth, 1.4f, 0.5f + ray.halfWidth);
        SPR_SetUV(0, 0, 1, 1);
        SPR_RotateAbout(ray.angle, 0.5f, 0.5f);
        SPR_SetColour(ray.r * e, ray.g * e, ray.b * e, 1.0f);
        SPR_Draw();
    }
}
