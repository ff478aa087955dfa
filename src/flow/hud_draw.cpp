// The interface's drawing helpers: the ring round the arena, the objectives text running along
// the top-left panel, a row of spinning stars with its caption, and the darkening rectangle.
#include "core/cfg.h"
#include "core/time.h"
#include "flow/hud.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/txt.h"
#include <cmath>

enum
{
    HUD_RING_QUADS = 49,
    HUD_RING_REPEATS = 15
};

/*
=====================
HUD_DrawRing

The ring is as wide as it is tall on the screen, so its across positions are scaled by the
screen's height over its width. The caller binds the texture and sets the depth.
=====================
*/
void HUD_DrawRing(float cx, float cy, float radius, float width)
{
    RS_SetBlend(0);
    SPR_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    float aspect = CFG_Width > 0 ? (float)CFG_Height / (float)CFG_Width : 0.75f;
    const float turn = 6.2831855f;
    for (int i = 1; i <= HUD_RING_QUADS; i++)
    {
        float a0 = turn * (float)(i - 1) / (float)(int)HUD_RING_QUADS,
              a1 = turn * (float)i / (float)(int)HUD_RING_QUADS;
        float outer = radius + width, inner = radius;
        // Inner edge first, so the quad winds as a screen rectangle does.
        SPR_SetCorners(cx + sinf(a0) * inner * aspect, cy + cosf(a0) * inner, cx + sinf(a1) * inner * aspect,
                       cy + cosf(a1) * inner, cx + sinf(a0) * outer * aspect, cy + cosf(a0) * outer,
                       cx + sinf(a1) * outer * aspect, cy + cosf(a1) * outer);
        float u0 = (float)(int)HUD_RING_REPEATS * (float)(i - 1) / (float)(int)HUD_RING_QUADS;
        float u1 = (float)(int)HUD_RING_REPEATS * (float)i / (float)(int)HUD_RING_QUADS;
        SPR_SetCornerUV(u0, 1.0f, u1, 1.0f, u0, 0.0f, u1, 0.0f);
        SPR_Draw();
    }
}

/*
=====================
HUD_DrawObjectivesMarquee

The characters walk along an arc from the panel's top end (angle 0.535) to its left end (1.445),
fading in over the first 0.1 and out over the last. Once the whole text has passed, it starts
again just before the top end.
=====================
*/
void HUD_DrawObjectivesMarquee(const char16_t* text, float alpha, float* scroll, float radius)
{
    if (!scroll)
        return;
    const char16_t* t = text ? TXT_Get(text) : nullptr;
    TXT_SetFont(0);
    const TXT_Font* font = TXT_CurrentFont;
    bool anyLeft = false;
    if (t && t[0] && font && font->glyphs)
    {
        // Copied: drawing a character goes through the shared buffer again.
        char16_t copy[HUD_OBJECTIVES_SIZE];
        int n = 0;
        for (; t[n] && n < HUD_OBJECTIVES_SIZE - 1; n++)
            copy[n] = t[n];
        copy[n] = 0;
        float p = *scroll;
        for (int i = 0; i < n; i++)
        {
            const TXT_Glyph* g = TXT_GetGlyph(copy[i]);
            float advance = (g ? g->advance : 0.0f) * 0.4f * font->scale * 2.5f;
            bool blank = copy[i] == u' ';
            if (!blank && p <= 1.445f)
                anyLeft = true;
            if (!blank && p - advance >= 0.535f && p <= 1.445f)
            {
                float fade = 1.0f;
                if (p - advance < 0.635f)
                    fade = (p - advance - 0.535f) / 0.1f;
                else if (p > 1.345f)
                    fade = (1.445f - p) / 0.1f;
                float a = p - advance * 0.5f;
                float x = 0.5f - radius * sinf(a) / 1.3333f, y = 0.5f - radius * cosf(a);
                char16_t one[2] = { copy[i], 0 };
                TXT_SetBox(x - 0.5f, y - 0.5f, x + 0.5f, y + 0.5f);
                TXT_SetAngle(-p, x, y);
                TXT_Draw(one, alpha * fade, 0.4f, 0.5f, 'C');
            }
            p -= advance;
        }
    }
    TXT_SetAngle(0.0f, 0.0f, 0.0f);
    if (!anyLeft)
        *scroll = 0.235f;
}

/*
=====================
HUD_DrawStarsRow
=====================
*/
void HUD_DrawStarsRow(int stars, const char16_t* text, float x, float y, float alpha, float size)
{
    if (stars < 1)
        return;
    float d = 0.025f * size;
    TEX_Bind(TEX_Find("TEX_MENUBUTTON"), 0);
    RS_SetBlend(-1);
    for (int i = 0; i < stars; i++)
    {
        float cx = x - ((float)stars * d / 2 - d / 2) + (float)i * d;
        float hw = 0.018f * size, hh = 0.024f * size;
        SPR_SetRect(cx - hw, y - hh, cx + hw, y + hh);
        SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        SPR_SetColour(0.5f, 0.5f, 0.5f, alpha);
        SPR_RotateAbout(3.0f * TIME_RealTime + (float)i, cx, y);
        SPR_Scale(1.0f + 0.2f * cosf((float)i + 5.0f * TIME_RealTime), cx, y);
        SPR_Draw();
    }
    if (!text || !text[0])
        return;
    TXT_SetBox(x - 1.0f, y - 0.03f * size, x + 1.0f, 1.0f);
    TXT_SetColour(0.5f, 0.5f, 0.0f);
    TXT_SetEffect(3, TIME_RealTime);
    TXT_Draw(text, alpha, 0.3f * size, 0.5f * size, 'c');
}

/*
=====================
HUD_DrawFade
=====================
*/
void HUD_DrawFade(float darkness, float depth, float x1, float y1, float x2, float y2)
{
    TEX_Bind(TEX_Find("TEX_FX_WHITE"), 0);
    SPR_SetZ(depth);
    SPR_SetRect(x1, y1, x2, y2);
    SPR_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    if (darkness >= 0.999f)
    {
        RS_SetBlend(0);
        SPR_SetColour(0.0f, 0.0f, 0.0f, 1.0f);
    }
    else
    {
        RS_SetBlend(3);
        SPR_SetColour(darkness, darkness, darkness, 1.0f);
    }
    SPR_Draw();
}
