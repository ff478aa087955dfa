// The spine: the entry and its start-up order, the window and its procedure, the pump, the main
// loop, one frame, shutdown, and the hooks it hands to the splash, the cursor and the layers below.
#pragma once
#include <cstdint>

#include "platform/wnd.h"

int APP_Main(int argc, char** argv); // the entry: exit status 0 after a normal run, 1 when start-up stops
void APP_RegisterHooks();
bool APP_CreateWindow();
void APP_Init();
void APP_LoadContent();
int APP_MainLoop();
void APP_PumpMessages();
intptr_t APP_WindowProc(WND_Handle window, int message, uintptr_t wparam, intptr_t lparam);
void APP_Frame();
// Called with each step's name just before the step runs (the scene's begin included); for tests.
extern void (*APP_FrameObserver)(const char* step);
void APP_PreSceneUpdate();
void APP_Shutdown();
void APP_SplashBackground();
void APP_SplashOverlay();
void APP_CursorCallback();
// The bulk load's hooks: the loading screen, and the loaders of level lists and particle effects
// that start-up adds to the content-type table.
void LMO_LoadingStart();
void LMO_LoadingProgress(float fraction, uint8_t quiet);
void LMO_LoadLED(const char* cid, void* data, int size);
void LMO_LoadPFX(const char* cid, void* data, int size);
