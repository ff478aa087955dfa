// The texture table: 609 slots holding every texture of the run by content id, with fixed names
// for the first slots, two pools of reusable slots and the dynamic slots; textures made from
// image files in memory; the point-filter list.
#pragma once
#include <cstdint>
#include "platform/gpu.h"

enum
{
    TEX_MAX_SLOTS = 609,
    TEX_NAME_SIZE = 32,
    TEX_SLOT_WHITE = 1,
    TEX_FIRST_PAGE_SLOT = 22,   // "TEX_T_PAGE00" .. "TEX_T_PAGE34"
    TEX_FIRST_TEMP_SLOT = 57,   // "TEX_T_00" .. "TEX_T_40"
    TEX_FIRST_UNUSED_SLOT = 98, // 98 .. 352 are never used
    TEX_FIRST_DYNAMIC_SLOT = 353,
    TEX_MAX_POINT_FILTERED = 100,
};

struct TextureSlot
{
    char name[TEX_NAME_SIZE];
    GPU_Texture* texture; // null when the slot has none
    uint8_t hasAlpha;
    float width, height; // of the source image
};

extern TextureSlot TEX_Slots[TEX_MAX_SLOTS];

void TEX_Init();
int TEX_Find(const char* id);
int TEX_FreeSlot();
void TEX_Release(int index);
void TEX_AddPointFiltered(const char* name);
bool TEX_IsPointFiltered(const char* name);
int TEX_CreateFromMemory(int index, const void* data, int size);
int TEX_Load_MEM(const char* id, const void* data, int size); // the loader of the "TEX" type
// Slot access for the code that reuses the pool slots (bounds-checked: a bad index names nothing).
const char* TEX_SlotName(int index);
bool TEX_HasTexture(int index);
void TEX_SetSlotName(int index, const char* name); // cut to 31 characters

// Binding (through the state cache): index 0 binds "TEX_FX_WHITE"; a slot without a texture
// binds a white texel.
void TEX_Bind(int index, int stage);
int TEX_GetBound(int stage); // RS_UNKNOWN after a reset, until something is bound

// Archive entries as textures: the texture of an entry by id (its index, 0 when no archive holds
// it), and an entry's image in a fixed slot unless the slot holds it already.
int LMO_LoadTexture(const char* cid);
bool LMO_LoadTempTexture(int slot, const char* cid);
