// Texture images from memory: PNG (libpng), JPEG (libjpeg), BMP and DDS (DXT1/3/5) decoded to
// RGBA, with the source format that decides whether a texture counts as having alpha. Every
// image is outside input: a truncated, lying or oversized image is refused, never read beyond.
#pragma once
#include <cstdint>

enum
{
    IMG_MAX_SIDE = 4096
}; // widest and tallest image accepted

// The pixel format of the source file, as the file stores it.
enum IMG_Format
{
    IMG_FORMAT_NONE = 0,
    IMG_FORMAT_RGB24,   // 8-bit red, green, blue (PNG RGB, BMP 24-bit, every JPEG)
    IMG_FORMAT_XRGB32,  // 32-bit with an unused fourth byte (BMP 32-bit)
    IMG_FORMAT_ARGB32,  // 8-bit colour and alpha (PNG RGBA or RGB with transparency, BMP with an alpha mask)
    IMG_FORMAT_RGB16,   // 16-bit colour of 5/6 bits a channel (BMP 16-bit)
    IMG_FORMAT_PALETTE, // indexed colour (PNG and BMP palettes)
    IMG_FORMAT_GREY,    // grey, with or without alpha (PNG)
    IMG_FORMAT_RGB48,   // 16 bits a channel (PNG)
    IMG_FORMAT_DXT1,
    IMG_FORMAT_DXT3,
    IMG_FORMAT_DXT5,
};

enum IMG_Error
{
    IMG_OK = 0,
    IMG_ERR_UNKNOWN_FORMAT, // no reader knows the data
    IMG_ERR_CORRUPT,        // truncated, inconsistent or unsupported variant
    IMG_ERR_TOO_LARGE,      // beyond IMG_MAX_SIDE
    IMG_ERR_NO_MEMORY,
};

struct IMG_Image
{
    int width, height;
    uint8_t* rgba; // width x height x 4 bytes, rows top to bottom; null when refused
    bool hasAlpha; // the source format is none of RGB24, XRGB32 and DXT1
    IMG_Format format;
    IMG_Error error;
};

// Decodes any of the four formats, recognised from the data, into out (whose old pixels are not
// freed). False (and out->rgba null, with out->error saying why) when refused.
bool IMG_Decode(const void* data, int size, IMG_Image* out);
void IMG_Free(IMG_Image* image);
bool IMG_HasAlpha(IMG_Format format);
const char* IMG_ErrorText(IMG_Error error);

// The readers, for tests and fuzzing; IMG_Decode picks one by the data's first bytes.
bool IMG_DecodePNG(const uint8_t* data, int size, IMG_Image* out);
bool IMG_DecodeJPEG(const uint8_t* data, int size, IMG_Image* out);
bool IMG_DecodeBMP(const uint8_t* data, int size, IMG_Image* out);
bool IMG_DecodeDDS(const uint8_t* data, int size, IMG_Image* out);
