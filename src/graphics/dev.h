// The one graphics device: creation, the window and full-screen modes, resets and the
// lost-device test, the scene-level calls (viewport, clear, present) and the adapter log.
#pragma once
#include <cstdint>
#include "platform/gpu.h"

enum
{
    DEV_ADAPTER_NAME_SIZE = 512
};

extern GPU_Adapter* DEV_D3D;   // the adapter the device is made from; null before DEV_Init
extern GPU_Device* DEV_Device; // null until DEV_Init succeeds
extern GPU_DisplayMode DEV_DesktopMode;
extern char DEV_AdapterName[DEV_ADAPTER_NAME_SIZE]; // "No Card Found" until the adapter names itself
extern GPU_Viewport DEV_Viewport;                   // last set by DEV_SetViewport
extern uint8_t DEV_Lost; // set during every TestRestore, clear while the device is ready

// Creates the device (start-up); false after a fatal error (APP_Quit is then set).
bool DEV_Init();
// The first reset into the configured mode.
void DEV_Begin();
// Resets the device for CFG_Windowed, CFG_Width and CFG_Height; the reason goes into the failure
// message only. Allowed at any time, also in the middle of a frame. True when the device is ready.
bool DEV_Reset(const char* reason);
// True when a frame may be drawn (called before every frame).
bool TestRestore();
// A full-screen device goes to a window (before a message box or the browser); the cursor is shown.
void SetToWindowed();
void DEV_SetNotReady();
// -1 stands for CFG_Width or CFG_Height.
void DEV_SetViewport(int width, int height);
// r, g, b 0..255; any of them -1: no colour.
void DEV_Clear(bool clearZ, int r, int g, int b);
void DEV_Present();
// The frame loops' scene calls: false when there is no device or its scene cannot begin (the
// material batches filled so far are then emptied).
bool DEV_BeginScene();
void DEV_EndScene();

// Steps of the above.
void DEV_PlaceWindow();
void DEV_ChooseWindowSize(int desktopWidth, int desktopHeight);
void DEV_LogCaps(const GPU_Caps& caps);
void DEV_ReleaseDefaultPool();
