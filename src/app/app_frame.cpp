// One frame, in its binding order, and the updates that run before its scene begins.
#include "app/app_main.h"

#include "core/app.h"
#include "core/key.h"
#include "core/mem.h"
#include "core/mouse.h"
#include "core/time.h"
#include "flow/cheat.h"
#include "flow/fe.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "ui/txt.h"
#include "ui/win.h"
#include "app/pending_world.h"
#include "process/pup.h"
#include "process/pfx.h"
#include "process/proc.h"

/*
=====================
APP_Frame

The frame allocator is reset before anything of the frame allocates; a scene that cannot begin
draws and presents nothing, yet the keys of the frame are still cleared at its end.
=====================
*/
void APP_Frame()
{
    WIN_MouseInDisc();
    MEM_F_Reset();
    MOUSE_Update();
    KEY_UpdateModifiers();
    TXT_Update();
    FE_UpdateState();
    APP_PreSceneUpdate();

    if (DEV_BeginScene())
    {
        DEV_SetViewport(-1, -1);
        DEV_Clear(true, 0, 0, 0);
        CAM_Apply();
        RS_SetDefaults();
        LVL_SetLight();
        PFX_Draw();
        FE_Frame();
        CHEAT_Update();
        DEV_EndScene();
        DEV_Present();
    }
    KEY_EndFrame();
}

/*
=====================
APP_PreSceneUpdate

The level hands its gravity to the camera before the camera moves; the game objects run after
the camera and before the puppets and particles; particles advance by the real frame time.
=====================
*/
void APP_PreSceneUpdate()
{
    LVL_UpdateGravity();
    CAM_Update();
    PROC_RunAll();
    PUP_UpdateAll();
    PFX_Update(TIME_FrameSeconds);
}
