// The splash sequence: its frame loop, the two picture phases with their fade envelope and the
// maker's page with its pieces settling into place.
#include "ui/spl.h"

#include <cmath>
#include <cstdio>

#include "core/app.h"
#include "core/cfg.h"
#include "core/cursor.h"
#include "core/key.h"
#include "core/lmo.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/pag.h"

// Shows up to three timed phases in a fixed order inside one blocking loop. SPL_Run resets the
// state through SPL_Begin, then calls SPL_DrawPhase on drawn frames until nothing is left to show.
// The phase is chosen afresh from shared state: a picture is over once its timer is 0 or below,
// the maker's page once spl_MakerClock reaches 5. A left click ends a phase by setting that same
// state, and is cleared so that it doesn't skip the next phase too.
void (*SPL_BeforeDraw)();
void (*SPL_AfterDraw)();

static const char SPL_MAKER_PAGE[] = "PAG_TARNWICKSPLASH";
static const char SPL_MAKER_PICTURE[] = "TEX_TARNWICKSPLASH03";
static const float SPL_PI = 3.1415927f;

struct spl_Picture
{
    const char* id;
    int texture;
    bool present;
    bool fullImage; // exactly 1024 x 768: drawn as a full-screen image
    // Share of the phase still to run, from 1 down to 0.
    float timer;
};

// A piece's resting place as the page gave it, kept because the page element itself is overwritten
// while it moves.
struct spl_Piece
{
    float x, y, halfWidth, halfHeight, angle;
};

static spl_Picture spl_Pre = { "TEX_PRESPLASH", 0, false, false, 1.0f };
static spl_Picture spl_Post = { "TEX_POSTSPLASH", 0, false, false, 1.0f };
static float spl_MakerClock;
static spl_Piece spl_Pieces[SPL_MAX_PIECES];
static int spl_PieceCount;

static void spl_Load(spl_Picture* p)
{
    TEX_AddPointFiltered(p->id);
    p->texture = LMO_LoadTexture(p->id);
    // A picture that failed to load stays not present, and SPL_DrawPhase passes over it.
    p->present = p->texture > 0 && p->texture < TEX_MAX_SLOTS && TEX_HasTexture(p->texture);
    p->fullImage =
        p->present && TEX_Slots[p->texture].width == 1024.0f && TEX_Slots[p->texture].height == 768.0f;
    p->timer = 1.0f;
}

void SPL_Begin()
{
    spl_MakerClock = 0;
    spl_PieceCount = 0;
    spl_Load(&spl_Pre);
    spl_Load(&spl_Post);
}

// One frame of a picture phase.
static void spl_DrawPicture(spl_Picture* p)
{
    if (p->timer > 0)
        p->timer -= TIME_GameSeconds / 5.0f;
    // The first and last tenth of the timer are the fades, half a second each: a timer of 0.95
    // gives (1 - 0.95) / 0.1 = 0.5. The clamp covers the last step, which can take the timer below
    // 0.
    float v = 1.0f;
    if (p->timer < 0.1f)
        v = p->timer / 0.1f;
    else if (p->timer > 0.9f)
        v = (1.0f - p->timer) / 0.1f;
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    RS_SetBlend(0);
    SPR_SetZ(0.0004f);
    SPR_SetColour(v * 0.5f, v * 0.5f, v * 0.5f, 1.0f);
    if (p->fullImage)
        SPR_DrawFullScreen(p->texture, false, true, false, false);
    else
    {
        TEX_Bind(p->texture, 0);
        SPR_SetRect(0, 0, 1, 1);
        SPR_SetUV(0, 0, 1, 1);
        SPR_Draw();
    }
    if (MOUSE_LeftPressed)
    {
        MOUSE_LeftPressed = 0;
        p->timer = 0;
    }
}

static void spl_FullScreen(int texture, float grey, float alpha, int blend)
{
    RS_SetBlend(blend);
    SPR_SetZ(0.0004f);
    SPR_SetColour(grey, grey, grey, alpha);
    TEX_Bind(texture, 0);
    SPR_SetRect(0, 0, 1, 1);
    SPR_SetUV(0, 0, 1, 1);
    SPR_Draw();
}

/*
==================
SPL_DrawMakerSplash

Five seconds: the picture brightens, the page's pieces "p0".."p9" settle from a wider, turned
spread, and an overlay of the picture fades out and in again at the end.
==================
*/
bool SPL_DrawMakerSplash()
{
    // Without the page the clock jumps to its end, so the sequence moves on to the next phase.
    if (!LMO_HasCID(SPL_MAKER_PAGE))
    {
        spl_MakerClock = 5.0f;
        return true;
    }
    TIME_Resync();
    spl_MakerClock += TIME_FrameSeconds;
    float t = spl_MakerClock;
    // Eases from 0 to 1 over three seconds, then holds: t = 1 gives sin(30 degrees) = 0.5.
    float e = sinf((t / 3.0f < 1.0f ? t / 3.0f : 1.0f) * SPL_PI * 0.5f);
    // Called each frame, but a page already in the slot isn't read again, so changes made to its
    // elements last from frame to frame.
    PAG_Load(SPL_MAKER_PAGE, 0, true, false, false);
    if (PAG_PicElem* backdrop = PAG_FindPicture("backdrop", 0))
        backdrop->hidden = 1;

    // a is the picture's brightness, b the overlay's opacity. At t = 1.15, b is 1 - 0.85 / 1.7 =
    // 0.5; at t = 4.8, a is 0.5.
    float a = 1, b = 0;
    if (t < 0.3f)
        a = t / 0.3f;
    else if (t < 2.0f)
        b = 1 - (t - 0.3f) / 1.7f;
    else if (t < 4.2f)
        b = 0;
    else if (t < 4.6f)
        b = (t - 4.2f) / 0.4f;
    else
        a = 1 - (t - 4.6f) / 0.4f;
    a = a < 0 ? 0 : a;

    if (MOUSE_LeftPressed || t >= 5.0f)
    {
        MOUSE_LeftPressed = 0;
        spl_MakerClock = 5.0f;
        PAG_UnloadSlot(0, true);
        return true;
    }
    int overlay = TEX_Find(SPL_MAKER_PICTURE);
    spl_FullScreen(overlay, a * 0.5f, 1.0f, 0);

    if (t >= 0.3f && t < 4.6f)
    {
        for (int i = 0; i < SPL_MAX_PIECES; i++)
        {
            char name[8];
            snprintf(name, sizeof(name), "p%d", i);
            PAG_PicElem* piece = PAG_FindPicture(name, 0);
            // Pieces must be numbered without a gap: the first missing name ends the search.
            if (!piece)
                break;
            // Captured once, before the first change; taking it again later would compound the
            // scaling.
            if (spl_PieceCount <= i)
            {
                spl_Pieces[i] = { piece->x, piece->y, piece->halfWidth, piece->halfHeight, piece->angle };
                spl_PieceCount = i + 1;
            }
            const spl_Piece& r = spl_Pieces[i];
            piece->halfWidth = r.halfWidth * (0.5f + 0.5f * e);
            piece->halfHeight = r.halfHeight * (0.5f + 0.5f * e);
            // Piece 3 never turns; at e = 0, p0 is off by +1 and p6 by -1.
            piece->angle = r.angle - (i - 3) / 3.0f * (1 - e);
            // At e = 0 a piece sits at 70% of its distance from the centre: 0.9 starts from 0.78.
            piece->x = 0.5f + (0.7f + 0.3f * e) * (r.x - 0.5f);
            piece->y = 0.5f + (0.7f + 0.3f * e) * (r.y - 0.5f);
            piece->alpha = e;
        }
        PAG_SetTransform(0, 0.03f, 2 * (0.8f + 0.2f * e), -0.03f * (1 - e), 0, false);
        PAG_Run(0);
    }
    // Drawn over the pieces, and near full opacity at both ends of their time, so they don't pop
    // in or out.
    if (b > 0)
        spl_FullScreen(overlay, 0.5f, b, -1);
    return false;
}

/*
==================
SPL_DrawPhase
==================
*/
bool SPL_DrawPhase()
{
    // The maker's result isn't needed here, since its clock already records the end.
    if (spl_Pre.present && spl_Pre.timer > 0)
        spl_DrawPicture(&spl_Pre);
    else if (spl_MakerClock < 5.0f)
        SPL_DrawMakerSplash();
    else if (spl_Post.present && spl_Post.timer > 0)
        spl_DrawPicture(&spl_Post);
    else
        return true;
    return false;
}

/*
==================
SPL_Run
==================
*/
bool SPL_Run()
{
    SPL_Begin();
    TIME_Reset();
    const float delay = CFG_Windowed ? 0.5f : 2.0f;
    CURSOR_Show(false);
    bool done = false;
    while (!done)
    {
        APP_CallHook(APP_HOOK_PUMP_MESSAGES);
        if (APP_Quit)
            return false;
        // Skipped frames return to the message pump, so a quit is still noticed while nothing can
        // be drawn.
        if (!TIME_Update() || !TestRestore())
            continue;
        MOUSE_Update();
        KEY_UpdateModifiers();
        if (!DEV_BeginScene())
            continue;
        DEV_SetViewport(-1, -1);
        DEV_Clear(true, 0, 0, 0);
        RS_SetDefaults();
        if (SPL_BeforeDraw)
            SPL_BeforeDraw();
        // Until the delay has passed the phases' timers stand still, while both hooks still run on
        // the black frame.
        if (TIME_GameTime > delay)
            done = SPL_DrawPhase();
        if (SPL_AfterDraw)
            SPL_AfterDraw();
        DEV_EndScene();
        DEV_Present();
    }
    CURSOR_Show(true);
    return true;
}
