// The texture table: fixed slot names, the pools, the dynamic slots, textures made from image
// files in memory, binding through the state cache, and the point-filter list.
#include "graphics/tex.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/app.h"
#include "core/log.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "platform/image.h"
#include "platform/sys.h"

TextureSlot TEX_Slots[TEX_MAX_SLOTS];

static char s_pointFiltered[TEX_MAX_POINT_FILTERED][TEX_NAME_SIZE];
static int s_pointFilteredCount = 0;

static const char* const s_fixedNames[] = {
    "TEX_NULL",      "TEX_FX_WHITE",    "TEX_FX_GLARE",   "TEX_FX_LENS",      "TEX_FX_THRUST", "TEX_FX_RED",
    "TEX_FX_GREEN",  "TEX_FX_BLUE",     "TEX_FX_YELLOW",  "TEX_FX_PURPLE",    "TEX_FX_FIRE",   "TEX_FX_SMOKE",
    "TEX_FX_NOISE",  "TEX_ARROWON",     "TEX_ARROWOFF",   "TEX_BAR",          "TEX_BUTTON",    "TEX_CHECKBOX",
    "TEX_FONT_GAME", "TEX_FONT_GAMEEX", "TEX_FONT_ARIAL", "TEX_FONT_ARIALEX",
};
static_assert(sizeof s_fixedNames / sizeof s_fixedNames[0] == TEX_FIRST_PAGE_SLOT);

static void CopyName(char* out, const char* name)
{
    snprintf(out, TEX_NAME_SIZE, "%s", name ? name : "");
}

// Every slot's name as it stands at start: the fixed names and the two pools' placeholders;
// the unused and dynamic slots are empty.
static void FillNames()
{
    for (int i = 0; i < TEX_MAX_SLOTS; i++)
    {
        char* name = TEX_Slots[i].name;
        if (i < TEX_FIRST_PAGE_SLOT)
            CopyName(name, s_fixedNames[i]);
        else if (i < TEX_FIRST_TEMP_SLOT)
            snprintf(name, TEX_NAME_SIZE, "TEX_T_PAGE%02d", i - TEX_FIRST_PAGE_SLOT);
        else if (i < TEX_FIRST_UNUSED_SLOT)
            snprintf(name, TEX_NAME_SIZE, "TEX_T_%02d", i - TEX_FIRST_TEMP_SLOT);
        else
            name[0] = '\0';
    }
}

static const bool s_namesFilled = (FillNames(), true);

static bool ValidIndex(int index)
{
    return index > 0 && index < TEX_MAX_SLOTS;
}

/*
=====================
TEX_Init

Every slot back to its start: no textures (any made before are released), the names as above.
=====================
*/
void TEX_Init()
{
    (void)s_namesFilled;
    for (int i = 0; i < TEX_MAX_SLOTS; i++)
    {
        TextureSlot& slot = TEX_Slots[i];
        if (slot.texture && DEV_Device)
            DEV_Device->ReleaseTexture(slot.texture);
        slot.texture = nullptr;
        slot.hasAlpha = 0;
        slot.width = slot.height = 0.0f;
    }
    FillNames();
    s_pointFilteredCount = 0;
}

/*
=====================
TEX_Find

The first slot from 1 whose name is the id exactly (case counts); 0 when none.
=====================
*/
int TEX_Find(const char* id)
{
    if (!id || strnlen(id, TEX_NAME_SIZE) >= TEX_NAME_SIZE)
        return 0; // no slot holds a name that long
    for (int i = 1; i < TEX_MAX_SLOTS; i++)
        if (strcmp(TEX_Slots[i].name, id) == 0)
            return i;
    return 0;
}

/*
=====================
TEX_FreeSlot

The first dynamic slot with no name and no texture; none left is fatal.
=====================
*/
int TEX_FreeSlot()
{
    for (int i = TEX_FIRST_DYNAMIC_SLOT; i < TEX_MAX_SLOTS; i++)
        if (TEX_Slots[i].name[0] == '\0' && !TEX_Slots[i].texture)
            return i;
    APP_FatalError("Reached Max Textures : DT0");
    return 0;
}

void TEX_Release(int index)
{
    if (!ValidIndex(index))
        return;
    TextureSlot& slot = TEX_Slots[index];
    if (slot.texture && DEV_Device)
        DEV_Device->ReleaseTexture(slot.texture);
    slot.texture = nullptr;
    slot.name[0] = '\0';
    slot.hasAlpha = 0;
    slot.width = slot.height = 0.0f;
    RS_ForgetTexture(index);
}

void TEX_AddPointFiltered(const char* name)
{
    if (!name || TEX_IsPointFiltered(name) || s_pointFilteredCount >= TEX_MAX_POINT_FILTERED)
        return;
    CopyName(s_pointFiltered[s_pointFilteredCount++], name);
}

bool TEX_IsPointFiltered(const char* name)
{
    if (!name)
        return false;
    for (int i = 0; i < s_pointFilteredCount; i++)
        if (strncasecmp(s_pointFiltered[i], name, TEX_NAME_SIZE) == 0)
            return true;
    return false;
}

/*
=====================
Resample

Shrinks an image that the device cannot hold to fit, keeping its shape: point sampling for the
point-filtered names, else a bilinear blend.
=====================
*/
static std::vector<uint8_t> Resample(const IMG_Image& image, int width, int height, bool point)
{
    std::vector<uint8_t> out((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            float sx = ((float)x + 0.5f) * (float)image.width / (float)width - 0.5f;
            float sy = ((float)y + 0.5f) * (float)image.height / (float)height - 0.5f;
            uint8_t* d = &out[((size_t)y * width + x) * 4];
            if (point)
            {
                int px = (int)(sx + 0.5f), py = (int)(sy + 0.5f);
                px = px < 0 ? 0 : px >= image.width ? image.width - 1 : px;
                py = py < 0 ? 0 : py >= image.height ? image.height - 1 : py;
                memcpy(d, &image.rgba[((size_t)py * image.width + px) * 4], 4);
                continue;
            }
            if (sx < 0.0f)
                sx = 0.0f;
            if (sy < 0.0f)
                sy = 0.0f;
            int x0 = (int)sx, y0 = (int)sy;
            int x1 = x0 + 1 < image.width ? x0 + 1 : x0, y1 = y0 + 1 < image.height ? y0 + 1 : y0;
            float fx = sx - (float)x0, fy = sy - (float)y0;
            for (int c = 0; c < 4; c++)
            {
                auto at = [&](int ix, int iy) {
                    return (float)image.rgba[((size_t)iy * image.width + ix) * 4 + c];
                };
                float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
                float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
                d[c] = (uint8_t)(top + (bottom - top) * fy + 0.5f);
            }
        }
    return out;
}

/*
=====================
TEX_CreateFromMemory

Decodes an image file (PNG, JPEG, BMP or DDS) into the slot's texture. A slot that already has a
texture keeps it. Has-alpha comes from the source image's format, width and height from its size.
=====================
*/
int TEX_CreateFromMemory(int index, const void* data, int size)
{
    if (index == 0)
        return 0;
    if (index < 0 || index >= TEX_MAX_SLOTS)
    {
        APP_FatalError("Reached Max Textures : DT0");
        return 0;
    }
    TextureSlot& slot = TEX_Slots[index];
    if (slot.texture)
        return index;
    bool point = TEX_IsPointFiltered(slot.name);

    IMG_Image image = {};
    if (!DEV_Device)
    {
        APP_FatalError("CreateFromFileInMemory : %d : %s", index, APP_DXErrorName(SYS_E_NOTAVAILABLE));
        return 0;
    }
    if (!data || size <= 0 || !IMG_Decode(data, size, &image))
    {
        // The slot number alone does not say which entry is broken: the log names it.
        IMG_Error error = data && size > 0 ? image.error : IMG_ERR_CORRUPT;
        LOG_Print("%s : bad image : %s", slot.name, IMG_ErrorText(error));
        int32_t code = error == IMG_ERR_NO_MEMORY ? SYS_E_OUTOFMEMORY : SYS_E_BADFORMAT;
        APP_FatalError("CreateFromFileInMemory : %d : %s : %s", index, APP_DXErrorName(code), slot.name);
        return 0;
    }

    GPU_Caps caps;
    int maxW = 0, maxH = 0;
    if (DEV_Device->GetCaps(&caps) == GPU_OK)
    {
        maxW = caps.maxTextureWidth;
        maxH = caps.maxTextureHeight;
    }
    int width = image.width, height = image.height;
    std::vector<uint8_t> resized;
    const uint8_t* pixels = image.rgba;
    if (maxW > 0 && maxH > 0 && (width > maxW || height > maxH))
    {
        double scale =
            (double)maxW / width < (double)maxH / height ? (double)maxW / width : (double)maxH / height;
        width = (int)(width * scale) > 0 ? (int)(width * scale) : 1;
        height = (int)(height * scale) > 0 ? (int)(height * scale) : 1;
        resized = Resample(image, width, height, point);
        pixels = resized.data();
    }

    // The device texture keeps whatever alpha the pixels carry: DXT1's transparent texels
    // still cut holes under the alpha test, although the texture does not count as having alpha.
    bool opaqueSource = image.format == IMG_FORMAT_RGB24 || image.format == IMG_FORMAT_XRGB32;
    GPU_Texture* texture = nullptr;
    GPU_Result result = DEV_Device->CreateTexture(
        width, height, opaqueSource ? GPU_FORMAT_XRGB8 : GPU_FORMAT_ARGB8, pixels, &texture);
    int sourceW = image.width, sourceH = image.height;
    bool hasAlpha = image.hasAlpha;
    IMG_Free(&image);
    if (result != GPU_OK || !texture)
    {
        APP_FatalError("CreateFromFileInMemory : %d : %s : %s", index,
                       APP_DXErrorName(result != GPU_OK ? (int32_t)result : (int32_t)SYS_E_FAIL), slot.name);
        return 0;
    }
    slot.texture = texture;
    slot.hasAlpha = hasAlpha ? 1 : 0;
    slot.width = (float)sourceW;
    slot.height = (float)sourceH;

    // A stage that bound this slot (or, for the white slot, any slot) before it had a texture
    // read white; binding it again must send the texture.
    RS_ForgetTexture(index);
    if (index == TEX_SLOT_WHITE)
        for (int stage = 0; stage < RS_MAX_STAGES; stage++)
            RS_ForgetTexture(RS_GetTexture(stage));
    return index;
}

/*
=====================
TEX_Load_MEM

The loader of "TEX" entries: a fixed name lands in its slot, any other id takes a dynamic slot
(the same id twice shares one slot, whose first texture stays).
=====================
*/
int TEX_Load_MEM(const char* id, const void* data, int size)
{
    if (!id || !id[0] || strnlen(id, TEX_NAME_SIZE) >= TEX_NAME_SIZE)
        return 0;
    int index = TEX_Find(id);
    if (index == 0)
    {
        index = TEX_FreeSlot();
        if (index == 0)
            return 0;
        CopyName(TEX_Slots[index].name, id);
    }
    return TEX_CreateFromMemory(index, data, size);
}

const char* TEX_SlotName(int index)
{
    return ValidIndex(index) ? TEX_Slots[index].name : "";
}

bool TEX_HasTexture(int index)
{
    return ValidIndex(index) && TEX_Slots[index].texture != nullptr;
}

void TEX_SetSlotName(int index, const char* name)
{
    if (ValidIndex(index))
        CopyName(TEX_Slots[index].name, name);
}

/*
=====================
TEX_Bind

Index 0 (or one outside the table) binds "TEX_FX_WHITE"; a slot without a texture binds the white
slot's texture, and while that has none either the device's white texel.
=====================
*/
void TEX_Bind(int index, int stage)
{
    if (!ValidIndex(index))
        index = TEX_SLOT_WHITE;
    GPU_Texture* texture = TEX_Slots[index].texture;
    if (!texture)
        texture = TEX_Slots[TEX_SLOT_WHITE].texture;
    RS_SetTexture(stage, index, texture);
}

int TEX_GetBound(int stage)
{
    return RS_GetTexture(stage);
}
