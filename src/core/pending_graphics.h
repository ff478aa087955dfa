// Stand-ins for the graphics device until it lands; each is replaced by the function or value
// of the same name in src/graphics/ (the device, dev.h).
#pragma once
#include <cstdint>

enum { DEV_ADAPTER_NAME_SIZE = 512 };

// The graphics adapter's description, "No Card Found" until the device has read it.
extern char DEV_AdapterName[DEV_ADAPTER_NAME_SIZE];
// Set while the device is lost.
extern uint8_t DEV_Lost;

// Switches a full-screen device to a window before a box or the browser is shown, and shows
// the cursor.
void SetToWindowed();

// Stand-ins that start-up and the frame call.
void SPR_Init();
void RS_Reset();
void MTL_Init();
void MESH_Reset();
void PUP_Reset();
void MTX_InitIdentity();
void TEX_Init();
bool DEV_Init();
void DEV_Begin();
void DEV_Reset(const char* reason);
bool TestRestore();
void DEV_SetNotReady();
bool DEV_BeginScene();
void DEV_EndScene();
void DEV_SetViewport(int width, int height);
void DEV_Clear(bool clearDepth, int r, int g, int b);
void DEV_Present();
void TEX_AddPointFiltered(const char* name);
int TEX_Find(const char* id);
void TEX_Bind(int index, int stage);
void RS_SetBlend(int mode);
void RS_SetDefaults();
int MTL_Find(const char* id);
void CAM_Update();
void CAM_Apply();
void PUP_UpdateAll();
void SPR_SetRect(float left, float top, float right, float bottom);
void SPR_SetZ(float z);
void SPR_SetColour(float r, float g, float b, float a);
void SPR_SetUV(float left, float top, float right, float bottom);
void SPR_Draw();
