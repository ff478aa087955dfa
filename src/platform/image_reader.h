// What the texture image readers share: starting and refusing an image, and little-endian reads.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/image.h"

// Overwrites out (without freeing what it held), checks the size against the limits and allocates the pixels. False (with
// out->error set) when the size is refused or memory runs out.
bool IMG_Begin(IMG_Image* out, int width, int height, IMG_Format format);
// Frees whatever was allocated and records why the image was refused. Always false.
bool IMG_Refuse(IMG_Image* out, IMG_Error error);

inline uint16_t IMG_U16(const uint8_t* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}
inline uint32_t IMG_U32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// One channel of a packed pixel under a bit mask, scaled to 0..255; fallback when the mask is 0.
inline uint8_t IMG_MaskChannel(uint32_t pixel, uint32_t mask, uint8_t fallback)
{
    if (mask == 0)
        return fallback;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        shift++;
    uint64_t top = mask >> shift;
    uint64_t value = (pixel & mask) >> shift;
    return (uint8_t)(value * 255u / top);
}
