// Small image files made in memory for the texture tests: BMP, DDS, PNG and JPEG.
#pragma once
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace image_files {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits of v, low byte first, over bytes already in the vector: 0x7C00 becomes 00
// 7C. It never grows b, so at + 1 must lie inside it.
inline void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
// Overwrites four existing bytes, lowest first. A negative number cast to uint32_t keeps its two's
// complement form, so a top-down height of -1 is stored as FF FF FF FF.
inline void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (uint8_t)(v >> (8 * i));
}

// A BMP with a 40-byte (or longer) info header; rows given bottom row first as stored.
inline Bytes MakeBMP(int width, int height, int bits, uint32_t compression, const Bytes& extra,
                     const Bytes& pixels, uint32_t headerSize = 40)
{
    Bytes b(14 + headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Offset of the pixel array, which follows the 14-byte file header, the info header and extra.
    // With two palette colours that is 14 + 40 + 8 = 62.
    Put32(b, 10, (uint32_t)(14 + headerSize + extra.size()));
    Put32(b, 14, headerSize);
    Put32(b, 18, (uint32_t)width);
    Put32(b, 22, (uint32_t)height);
    Put16(b, 26, 1);
    Put16(b, 28, (uint32_t)bits);
    Put32(b, 30, compression);
    b.insert(b.end(), extra.begin(), extra.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    // The file size is known only once extra and the pixels are in, so this field is filled last.
    Put32(b, 2, (uint32_t)b.size());
    return b;
}

inline Bytes MakeDDS(uint32_t width, uint32_t height, const char* fourCC, const Bytes& blocks)
{
    // Sized once: growing the vector by an insert trips a false out-of-bounds warning of g++ 12.
    Bytes b(128 + blocks.size(), 0);
    memcpy(b.data(), "DDS ", 4);
    Put32(b, 4, 124);
    Put32(b, 8, 0x1007);
    Put32(b, 12, height);
    Put32(b, 16, width);
    Put32(b, 76, 32);
    Put32(b, 80, 0x4);
    // Copies exactly four characters without a terminator, so fourCC must hold at least four.
    memcpy(b.data() + 84, fourCC, 4);
    // An empty vector may return a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (!blocks.empty())
        memcpy(b.data() + 128, blocks.data(), blocks.size());
    return b;
}

// libpng calls this for each piece of output. The io pointer is the Bytes that MakePNG registered,
// so the pieces join up there in file order.
inline void PngWrite(png_structp png, png_bytep data, size_t size)
{
    Bytes* out = (Bytes*)png_get_io_ptr(png);
    out->insert(out->end(), data, data + size);
}
// Memory needs no flushing, but the function must exist: given a null flush callback, libpng falls
// back to its own, which takes the io pointer for a FILE*.
inline void PngFlush(png_structp) {}

// rows: packed rows as the colour type and depth store them, top first.
inline Bytes MakePNG(int width, int height, int colourType, int depth, const Bytes& rows,
                     const std::vector<png_color>& palette = {}, const Bytes& transparency = {})
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler installed, a libpng error in any later call jumps back to here. The
    // caller then gets an empty vector, which a test can check before it decodes.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its transparency must be set before png_write_info, which writes the chunks
    // that come ahead of the pixel data.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), (int)palette.size());
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), (int)transparency.size(), nullptr);
    png_write_info(png, info);
    // The row length comes from the data, so packed depths need no special case: 32 rows of 32 RGB
    // pixels give 3072 / 32 = 96 bytes. height must not be 0 and must divide the size evenly.
    size_t stride = rows.size() / height;
    for (int y = 0; y < height; y++)
        png_write_row(png, rows.data() + y * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline Bytes MakeJPEG(int width, int height, bool grey, const Bytes& pixels)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // errors through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the output itself and may move it as it
    // grows. buffer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. The quality comes after,
    // because this call resets the quantisation tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    int stride = width * cinfo.input_components;
    while (cinfo.next_scanline < cinfo.image_height)
    {
        // libjpeg advances next_scanline itself, which both picks the row and ends the loop. The
        // cast drops const only because JSAMPROW is not const; the encoder just reads the row.
        JSAMPROW row = (JSAMPROW)(pixels.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the memory destination's buffer. It belongs to
    // the caller, and out already has its own copy.
    free(buffer);
    return out;
}

} // namespace image_files
