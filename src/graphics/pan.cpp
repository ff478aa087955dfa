// The animation table: "PAN" images checked and registered by content id.
#include "graphics/pan.h"

#include <cstring>

#include "core/log.h"
#include "core/mem.h"

PanRow PAN_Table[PAN_MAX_ROWS];

static uint32_t PAN_Word(const uint8_t* at)
{
    uint32_t w;
    memcpy(&w, at, 4);
    return w;
}

static bool PAN_Fail(const char** reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

/*
====================
PAN_ParseImage

Each key record holds an offset from the image's start (at +16) and one from the key array's
start (at +20, 0 = none); both must land inside the image.
====================
*/
bool PAN_ParseImage(const uint8_t* image, int size, PanImage* out, const char** reason)
{
    if (!image || !out)
        return PAN_Fail(reason, "no image");
    if (size < PAN_HEADER_SIZE)
        return PAN_Fail(reason, "header cut short");
    uint32_t keyOffset = PAN_Word(image + PAN_AT_KEYS);
    uint32_t keyCount = PAN_Word(image + PAN_AT_KEY_COUNT);
    if ((uint64_t)keyOffset + (uint64_t)keyCount * PAN_KEY_SIZE > (uint64_t)size)
        return PAN_Fail(reason, "key array");
    const uint8_t* keys = image + keyOffset;
    for (uint32_t k = 0; k < keyCount; k++)
    {
        const uint8_t* key = keys + (size_t)k * PAN_KEY_SIZE;
        uint32_t frames = PAN_Word(key + 16);
        uint32_t extra = PAN_Word(key + 20);
        if (frames > (uint32_t)size)
            return PAN_Fail(reason, "key frame offset");
        if (extra != 0 && (uint64_t)keyOffset + extra > (uint64_t)size)
            return PAN_Fail(reason, "key record offset");
    }
    out->keys = keyCount ? keys : nullptr;
    out->keyCount = (int)keyCount;
    return true;
}

// An image the table does not keep: the archive's load-once read gave it away.
static int PAN_Refuse(void* image)
{
    if (image)
        MEM_Free(image, "PAN_Register");
    return 0;
}

/*
====================
PAN_Register

The first row whose name is the id, looked for up to the first empty row, which takes the
name when none matches. A full table takes no more names. The table takes over the image, a
tracked block, and frees one it does not keep.
====================
*/
int PAN_Register(const char* id, void* image, int size)
{
    if (!image || !id || !id[0])
        return PAN_Refuse(image);
    int row = 0;
    bool fresh = false;
    for (int r = 1; r < PAN_MAX_ROWS; r++)
    {
        if (!PAN_Table[r].name[0])
        {
            row = r;
            fresh = true;
            strncpy(PAN_Table[r].name, id, PAN_NAME_SIZE - 1);
            break;
        }
        if (strncmp(PAN_Table[r].name, id, PAN_NAME_SIZE) == 0)
        {
            row = r;
            break;
        }
    }
    if (!row)
        return PAN_Refuse(image);
    PanRow& p = PAN_Table[row];
    if (p.image && p.image != image)
        PAN_Refuse(image);
    if (p.image)
        return row;

    PanImage view;
    const char* reason = "";
    if (!PAN_ParseImage((const uint8_t*)image, size, &view, &reason))
    {
        LOG_Print("Bad Animation Image (%s) : PN1 : %s", p.name, reason);
        if (fresh)
            memset(p.name, 0, sizeof p.name);
        return PAN_Refuse(image);
    }
    p.image = (uint8_t*)image;
    p.size = size;
    p.view = view;
    return row;
}

void PAN_Clear()
{
    for (int r = 0; r < PAN_MAX_ROWS; r++)
    {
        if (PAN_Table[r].image)
            MEM_Free(PAN_Table[r].image, "PAN_Register");
        PAN_Table[r] = PanRow{};
    }
}
