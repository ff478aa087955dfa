// Texture images: the format dispatch, the has-alpha rule and the shared start and refusal.
#include "platform/image.h"

#include <cstdlib>

#include "platform/image_reader.h"

/*
=====================
IMG_Begin
=====================
*/
bool IMG_Begin(IMG_Image* out, int width, int height, IMG_Format format)
{
    *out = IMG_Image{};
    // Set before the checks, so a refused image still tells its source format; IMG_Refuse leaves
    // it alone.
    out->format = format;
    if (width <= 0 || height <= 0)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE)
        return IMG_Refuse(out, IMG_ERR_TOO_LARGE);
    // The limits above cap this at 4096 x 4096 x 4 bytes, 64 MB. The pixels are not cleared, so a
    // reader must write each one or refuse the image.
    out->rgba = (uint8_t*)malloc((size_t)width * (size_t)height * 4u);
    if (!out->rgba)
        return IMG_Refuse(out, IMG_ERR_NO_MEMORY);
    out->width = width;
    out->height = height;
    out->hasAlpha = IMG_HasAlpha(format);
    return true;
}

// Works before and after the allocation, since free accepts null; rgba must therefore be null or
// come from malloc. The constant false lets a reader refuse and leave in one statement.
bool IMG_Refuse(IMG_Image* out, IMG_Error error)
{
    free(out->rgba);
    out->rgba = nullptr;
    out->width = out->height = 0;
    out->hasAlpha = false;
    out->error = error;
    return false;
}

/*
=====================
IMG_HasAlpha

Textures count as having alpha unless their source is plain 24-bit colour, 32-bit colour with an
unused byte, or DXT1 (whose one-bit transparency does not count).
=====================
*/
bool IMG_HasAlpha(IMG_Format format)
{
    // Palette, grey and 16-bit sources count as having alpha even when their pixels are all
    // opaque.
    return format != IMG_FORMAT_RGB24 && format != IMG_FORMAT_XRGB32 && format != IMG_FORMAT_DXT1;
}

const char* IMG_ErrorText(IMG_Error error)
{
    switch (error)
    {
    case IMG_OK:
        return "OK";
    case IMG_ERR_UNKNOWN_FORMAT:
        return "Unknown image format";
    case IMG_ERR_CORRUPT:
        return "Corrupt image";
    case IMG_ERR_TOO_LARGE:
        return "Image too large";
    case IMG_ERR_NO_MEMORY:
        return "Out of memory";
    }
    return "Unknown error";
}

/*
=====================
IMG_Decode
=====================
*/
bool IMG_Decode(const void* data, int size, IMG_Image* out)
{
    *out = IMG_Image{};
    const uint8_t* p = (const uint8_t*)data;
    // The signature tests below read up to four bytes, so shorter data stops here.
    if (!p || size < 4)
        return IMG_Refuse(out, IMG_ERR_UNKNOWN_FORMAT);
    if (p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G')
        return IMG_DecodePNG(p, size, out);
    if (p[0] == 0xFF && p[1] == 0xD8)
        return IMG_DecodeJPEG(p, size, out);
    if (p[0] == 'B' && p[1] == 'M')
        return IMG_DecodeBMP(p, size, out);
    if (p[0] == 'D' && p[1] == 'D' && p[2] == 'S' && p[3] == ' ')
        return IMG_DecodeDDS(p, size, out);
    return IMG_Refuse(out, IMG_ERR_UNKNOWN_FORMAT);
}

// Clearing the pointer makes a second call harmless; format, hasAlpha and error keep their values.
void IMG_Free(IMG_Image* image)
{
    if (!image)
        return;
    free(image->rgba);
    image->rgba = nullptr;
    image->width = image->height = 0;
}
