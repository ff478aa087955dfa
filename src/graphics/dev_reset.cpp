// The device's modes: the first reset, resets for a mode or size change or a lost device, the
// lost-device test, the switch to a window, the window size rule and the window's placement.
#include "graphics/dev.h"
#include "graphics/dev_internal.h"

#include "core/app.h"
#include "core/cfg.h"
#include "core/cursor.h"
#include "core/log.h"
#include "core/mouse.h"
#include "graphics/mesh.h"
#include "core/time.h"
#include "graphics/mtl.h"
#include "graphics/rs.h"
#include "platform/wnd.h"

// The cooperative state TestRestore logged last: 0 ready, 1 lost, 2 needs a reset.
static int s_loggedState = 0;

/*
=====================
DEV_Begin

The first reset into the configured mode. A full-screen start passes through a windowed reset
first (which may shrink the size to fit the desktop), then puts the configured size back.
=====================
*/
void DEV_Begin()
{
    if (CFG_Windowed)
    {
        DEV_Reset("DEV_Begin : Windowed");
        return;
    }
    int width = CFG_Width, height = CFG_Height;
    CFG_Windowed = 1;
    DEV_Reset("DEV_Begin : FullScreen (W)");
    CFG_Width = width;
    CFG_Height = height;
    CFG_Windowed = 0;
    DEV_Reset("DEV_Begin : FullScreen (F)");
}

/*
=====================
DEV_Reset

Nothing draws while the device is reset: the flags are cleared first and set again only when the
reset has succeeded. A failure is fatal while the program runs, and only logged once it closes.
=====================
*/
bool DEV_Reset(const char* reason)
{
    if (!DEV_Device)
        return false;
    APP_Active = 0;
    APP_Ready = 0;
    DEV_ChooseWindowSize(DEV_DesktopMode.width, DEV_DesktopMode.height);
    APP_CallHook(APP_HOOK_UPDATE_SOUND);
    APP_CallHook(APP_HOOK_RESET_REGION, 1);
    TIME_Resync();
    DEV_ReleaseDefaultPool();

    GPU_Result result = DEV_Device->Reset(DEV_PresentParams(false));
    if (result != GPU_OK)
    {
        const char* text = "DEV_Reset (from %s) : Could not reset the DirectX device. (%s)";
        if (!APP_Quit)
        {
            APP_FatalError(text, reason ? reason : "", APP_DXErrorName(result));
            // The fatal path may have switched to a window on its way; the flags stay clear
            // all the same, so that no frame touches the device again.
            APP_Active = 0;
            APP_Ready = 0;
            return false;
        }
        LOG_Print(text, reason ? reason : "", APP_DXErrorName(result));
    }

    RS_Reset();
    MTL_DiscardAll();
    DEV_PlaceWindow();
    APP_CallHook(APP_HOOK_RESET_REGION, 0);
    MOUSE_Reset();
    APP_Active = 1;
    APP_Ready = 1;
    return true;
}

/*
=====================
TestRestore

True when a frame may be drawn. A lost device gives no frame; one that may be reset is reset and
gives no frame on that pass. Each change of state is logged once.
=====================
*/
bool TestRestore()
{
    DEV_Lost = 1;
    if (!DEV_Device)
        return false;
    GPU_Result result = DEV_Device->TestCooperativeLevel();
    if (result == GPU_ERR_DEVICE_LOST)
    {
        if (s_loggedState != 1)
            LOG_Print("TestCooperativeLevel = D3DERR_DEVICELOST");
        s_loggedState = 1;
        return false;
    }
    if (result == GPU_ERR_DEVICE_NOT_RESET)
    {
        if (s_loggedState != 2)
            LOG_Print("TestCooperativeLevel = D3DERR_DEVICENOTRESET");
        s_loggedState = 2;
        DEV_Reset("TestRestore : Device Not Reset");
        return false;
    }
    if (result != GPU_OK)
        return false;
    if (s_loggedState != 0)
        LOG_Print("TestCooperativeLevel = S_OK");
    s_loggedState = 0;
    DEV_Lost = 0;
    return true;
}

/*
=====================
SetToWindowed

Before a message box or the browser: a full-screen device goes to a window (the settings file is
not written). The cursor is shown in every case.
=====================
*/
void SetToWindowed()
{
    if (DEV_Device && !CFG_Windowed)
    {
        CFG_Windowed = 1;
        DEV_Reset("SetToWindowed");
    }
    CURSOR_Show(true);
}

/*
=====================
DEV_ChooseWindowSize

The window size for a desktop: 800 x 600 at least where the desktop has room for it; a size is
kept only when it is strictly smaller than the desktop both ways, else the largest of 800 x 600,
640 x 480 and 320 x 200 that fits. Nothing changes in full screen or on a desktop below 320 x 200.
=====================
*/
void DEV_ChooseWindowSize(int dw, int dh)
{
    if (!CFG_Windowed || dw < 320 || dh < 200)
        return;
    int w = CFG_Width, h = CFG_Height;
    bool roomy = dw >= 800 && dh >= 600;
    if (roomy && (w < 800 || h < 600))
    {
        w = 800;
        h = 600;
    }
    if (!(w < dw && h < dh))
    {
        w = 800;
        h = 600;
        if (!roomy)
        {
            w = 640;
            h = 480;
            if (dw < 640 || dh < 480)
            {
                w = 320;
                h = 200;
            }
        }
    }
    CFG_Width = w;
    CFG_Height = h;
}

/*
=====================
DEV_PlaceWindow

Windowed: centred on the primary screen with the configured offsets, shown, the cursor at its
centre. Full screen: the cursor at the display's centre. The system cursor is hidden in both (the
cursor code draws its own).
=====================
*/
void DEV_PlaceWindow()
{
    if (CFG_Windowed)
    {
        int sw = DEV_DesktopMode.width, sh = DEV_DesktopMode.height;
        WND_DesktopSize(&sw, &sh);
        int w = CFG_Width, h = CFG_Height;
        APP_WindowX = sw / 2 - w / 2 + CFG_XOffset;
        APP_WindowY = sh / 2 - h / 2 + CFG_YOffset;
        WND_Place(APP_WindowX, APP_WindowY, w, h);
    }
    WND_Show(true);
    // The window covers the display in full screen, so its centre is the display's.
    WND_CentreCursor();
    WND_SetCursor(WND_CURSOR_NONE);
}

/*
=====================
DEV_ReleaseDefaultPool

Buffers of the meshes are released before a reset and made again on their next draw; textures
survive resets.
=====================
*/
void DEV_ReleaseDefaultPool()
{
    MESH_ReleaseAllBuffers();
}
