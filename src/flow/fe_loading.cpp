// The loading screen drawn while the archives are read: its backdrop and bar in two temporary
// texture slots, one frame per step of the bulk load.
#include "flow/fe.h"

#include "core/app.h"
#include "core/key.h"
#include "core/lmo.h"
#include "core/mouse.h"
#include "flow/hud.h"
#include "flow/shine.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/win.h"

static uint8_t fe_LoadingSkipFirst = 1;
static uint8_t fe_LoadingShapeOnce = 1;

void FE_LoadingTextures()
{
    LMO_LoadTempTexture(FE_LOADING_BACK_SLOT, "TEX_LOADINGBACK");
    LMO_LoadTempTexture(FE_LOADING_BAR_SLOT, "TEX_LOADINGBAR");
}

/*
=====================
FE_LoadingFrame

The bar's texture holds the empty bar in its upper half and the full one in its lower half; the
full part grows from the left with the fraction. Keys pressed while loading are dropped with the
frame, so none reaches the first title frame.
=====================
*/
void FE_LoadingFrame(float fraction)
{
    if (fraction < 0)
        fraction = 0;
    if (fraction > 1)
        fraction = 1;
    APP_CallHook(APP_HOOK_PUMP_MESSAGES);
    if (!TestRestore() || !DEV_BeginScene())
        return;
    MOUSE_Update();
    WIN_MouseInDisc();
    KEY_UpdateModifiers();
    DEV_SetViewport(-1, -1);
    DEV_Clear(true, 0, 0, 0);
    RS_SetDefaults();
    SHINE_Draw();

    RS_SetBlend(-1);
    SPR_SetZ(0.9997f);
    SPR_DrawFullScreen(FE_LOADING_BACK_SLOT, true, true, false, false);

    TEX_Bind(FE_LOADING_BAR_SLOT, 0);
    SPR_SetZ(0.0003f);
    SPR_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    SPR_SetRect(0.41f, 0.567f, 0.59f, 0.693f);
    SPR_SetUV(0, 0, 1, 0.5f);
    SPR_Draw();
    SPR_SetRect(0.41f, 0.567f, 0.5f + 0.18f * fraction - 0.09f, 0.693f);
    SPR_SetUV(0, 0.5f, fraction, 1);
    SPR_Draw();

    HUD_Frame();
    if (fe_LoadingSkipFirst)
        fe_LoadingSkipFirst = 0;
    else
    {
        APP_FirstFrameDrawn = 1;
        if (fe_LoadingShapeOnce)
        {
            fe_LoadingShapeOnce = 0;
            WIN_ResetRegion(0);
        }
    }
    DEV_EndScene();
    DEV_Present();
    KEY_EndFrame();
}
