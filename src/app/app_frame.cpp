// One frame, in its binding order, and the updates that run before its scene begins. The order
// is a fixed table of steps, so that what runs and when is written in one place.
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
#include "process/pfx.h"
#include "process/proc.h"
#include "process/pup.h"
#include "world/lvl.h"

void (*APP_FrameObserver)(const char* step);

// When a step runs: always, only inside a scene that began, or the scene's own begin.
enum
{
    APP_STEP_ALWAYS,
    APP_STEP_SCENE,
    APP_STEP_BEGIN_SCENE
};

struct AppFrameStep
{
    const char* name;
    void (*run)();
    int when;
};

static void APP_SetWholeViewport()
{
    DEV_SetViewport(-1, -1);
}

static void APP_ClearBlack()
{
    DEV_Clear(true, 0, 0, 0);
}

static void APP_UpdateParticles()
{
    PFX_Update(TIME_FrameSeconds);
}

// The level hands its gravity to the camera before the camera moves; the game objects run after
// the camera and before the puppets and particles; particles advance by the real frame time.
static const AppFrameStep s_preSceneSteps[] = {
    { "LVL_UpdateGravity", LVL_UpdateGravity, APP_STEP_ALWAYS },
    { "CAM_Update", CAM_Update, APP_STEP_ALWAYS },
    { "PROC_RunAll", PROC_RunAll, APP_STEP_ALWAYS },
    { "PUP_UpdateAll", PUP_UpdateAll, APP_STEP_ALWAYS },
    { "PFX_Update", APP_UpdateParticles, APP_STEP_ALWAYS },
};

// The frame allocator is reset before anything of the frame allocates; a scene that cannot begin
// draws and presents nothing, yet the keys of the frame are still cleared at its end.
static const AppFrameStep s_frameSteps[] = {
    { "WIN_MouseInDisc", WIN_MouseInDisc, APP_STEP_ALWAYS },
    { "MEM_F_Reset", MEM_F_Reset, APP_STEP_ALWAYS },
    { "MOUSE_Update", MOUSE_Update, APP_STEP_ALWAYS },
    { "KEY_UpdateModifiers", KEY_UpdateModifiers, APP_STEP_ALWAYS },
    { "TXT_Update", TXT_Update, APP_STEP_ALWAYS },
    { "FE_UpdateState", FE_UpdateState, APP_STEP_ALWAYS },
    { "APP_PreSceneUpdate", APP_PreSceneUpdate, APP_STEP_ALWAYS },
    { "DEV_BeginScene", nullptr, APP_STEP_BEGIN_SCENE },
    { "DEV_SetViewport", APP_SetWholeViewport, APP_STEP_SCENE },
    { "DEV_Clear", APP_ClearBlack, APP_STEP_SCENE },
    { "CAM_Apply", CAM_Apply, APP_STEP_SCENE },
    { "RS_SetDefaults", RS_SetDefaults, APP_STEP_SCENE },
    { "LVL_SetLight", LVL_SetLight, APP_STEP_SCENE },
    { "PFX_Draw", PFX_Draw, APP_STEP_SCENE },
    { "FE_Frame", FE_Frame, APP_STEP_SCENE },
    { "CHEAT_Update", CHEAT_Update, APP_STEP_SCENE },
    { "DEV_EndScene", DEV_EndScene, APP_STEP_SCENE },
    { "DEV_Present", DEV_Present, APP_STEP_SCENE },
    { "KEY_EndFrame", KEY_EndFrame, APP_STEP_ALWAYS },
};

// Runs the steps in order; a scene that does not begin skips every scene step.
static void APP_RunSteps(const AppFrameStep* steps, int count)
{
    bool inScene = false;
    for (int i = 0; i < count; i++)
    {
        const AppFrameStep& step = steps[i];
        if (step.when == APP_STEP_BEGIN_SCENE)
        {
            if (APP_FrameObserver)
                APP_FrameObserver(step.name);
            inScene = DEV_BeginScene();
            continue;
        }
        if (step.when == APP_STEP_SCENE && !inScene)
            continue;
        if (APP_FrameObserver)
            APP_FrameObserver(step.name);
        step.run();
    }
}

/*
=====================
APP_Frame
=====================
*/
void APP_Frame()
{
    APP_RunSteps(s_frameSteps, (int)(sizeof s_frameSteps / sizeof s_frameSteps[0]));
}

/*
=====================
APP_PreSceneUpdate
=====================
*/
void APP_PreSceneUpdate()
{
    APP_RunSteps(s_preSceneSteps, (int)(sizeof s_preSceneSteps / sizeof s_preSceneSteps[0]));
}
