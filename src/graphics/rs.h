// The state cache through which every render-state, texture-stage, texture, vertex-format and
// light change passes (a value is sent only when it differs from the one last sent), and the
// program's own notions on top of it: blend modes, culling, clamping, filtering, the per-frame
// defaults and the scene lights.
#pragma once
#include <cstdint>
#include "graphics/vec.h"
#include "platform/gpu.h"

enum : uint32_t
{
    RS_UNKNOWN = 0x9E39817Bu
}; // a cached value that is not yet known
enum
{
    RS_MAX_STAGES = 8,
    RS_MAX_LIGHTS = 4
};

// Lighting switch: while set, each material switches the device's lighting for itself.
extern uint8_t LIGHT_Lighting;
// Fog switch: nothing sets it, so materials never apply their fog byte.
extern uint8_t LIGHT_Fog;

// --- The raw cache -------------------------------------------------------------------------
void RS_Reset();
void RS_SetRenderState(GPU_RenderState state, uint32_t value);
void RS_SetTextureStageState(int stage, GPU_StageState type, uint32_t value);
void RS_SetFVF(uint32_t format);
// The bound-texture cache by texture index (TEX_Bind resolves the index to its texture);
// RS_ForgetTexture makes the stages holding an index unknown, for a slot whose texture is
// released or replaced.
void RS_SetTexture(int stage, int index, GPU_Texture* texture);
int RS_GetTexture(int stage);
void RS_ForgetTexture(int index);

// --- Program states ------------------------------------------------------------------------
int RS_ParseBlend(const char* word);
void RS_SetBlend(int mode); // -1..8
int RS_GetBlend();
void RS_SetCulling(bool on);
bool RS_IsCulling();
void RS_SetClamp(int flags); // bit 0 clamps U, bit 1 clamps V
int RS_GetClamp();
void RS_SetFiltering(bool on);
bool RS_IsFiltering();
void RS_SetZEnable(bool on);
void RS_SetDefaults();

// --- Lights ---------------------------------------------------------------------------------
void LIGHT_Set(int n, const GPU_Light* light, bool force);
void LIGHT_Disable(int n);
void LIGHT_ClearCache();
void LIGHT_SetLighting(bool on);
void LIGHT_SetDirectional(const Vector* direction, float r, float g, float b, float ar, float ag, float ab,
                          int n);
