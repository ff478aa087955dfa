// The JPEG reader on libjpeg: baseline and progressive, grey or colour, decoded to RGB with an
// opaque alpha. A fatal libjpeg error returns here through a jump buffer; data that ends before
// the image does is refused rather than padded.
#include "platform/image.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

#include "platform/image_reader.h"

namespace {

struct JpegErrors
{
    jpeg_error_mgr base;
    jmp_buf jump;
    bool truncated;
};

// Everything the error path must release lives here, outside the frame setjmp saves.
struct JpegDecode
{
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    bool created = false;
};

} // namespace

[[noreturn]] static void ErrorExit(j_common_ptr cinfo)
{
    JpegErrors* errors = (JpegErrors*)cinfo->err;
    longjmp(errors->jump, 1);
}

// Warnings are not printed; the one for data ending early marks the image as truncated.
static void EmitMessage(j_common_ptr cinfo, int level)
{
    JpegErrors* errors = (JpegErrors*)cinfo->err;
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        errors->truncated = true;
}

static void Silent(j_common_ptr) {}

static bool Decode(JpegDecode* d, const uint8_t* data, int size, IMG_Image* out)
{
    if (setjmp(d->errors.jump))
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    // Working memory beyond what the largest accepted image needs is refused.
    d->cinfo.mem->max_memory_to_use = 256L << 20;
    jpeg_mem_src(&d->cinfo, (unsigned char*)data, (unsigned long)size);
    if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    if (d->cinfo.image_width > IMG_MAX_SIDE || d->cinfo.image_height > IMG_MAX_SIDE)
        return IMG_Refuse(out, IMG_ERR_TOO_LARGE);
    d->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d->cinfo);
    if (d->cinfo.output_components != 3)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    const int width = (int)d->cinfo.output_width, height = (int)d->cinfo.output_height;
    if (!IMG_Begin(out, width, height, IMG_FORMAT_RGB24))
        return false;
    // Each row is decoded into the left three quarters of its place, then spread to RGBA from
    // the right so no byte is overwritten before it is read.
    while (d->cinfo.output_scanline < d->cinfo.output_height && !d->errors.truncated)
    {
        uint8_t* row = out->rgba + (size_t)d->cinfo.output_scanline * width * 4;
        JSAMPROW rows[1] = { row };
        jpeg_read_scanlines(&d->cinfo, rows, 1);
        for (int x = width - 1; x >= 0; x--)
        {
            row[x * 4 + 3] = 255;
            row[x * 4 + 2] = row[x * 3 + 2];
            row[x * 4 + 1] = row[x * 3 + 1];
            row[x * 4 + 0] = row[x * 3 + 0];
        }
    }
    if (d->errors.truncated)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    return true;
}

/*
=====================
IMG_DecodeJPEG
=====================
*/
bool IMG_DecodeJPEG(const uint8_t* data, int size, IMG_Image* out)
{
    *out = IMG_Image{};
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return IMG_Refuse(out, IMG_ERR_UNKNOWN_FORMAT);
    JpegDecode d;
    d.cinfo.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = ErrorExit;
    d.errors.base.emit_message = EmitMessage;
    d.errors.base.output_message = Silent;
    d.errors.truncated = false;
    bool ok = Decode(&d, data, size, out);
    if (d.created)
        jpeg_destroy_decompress(&d.cinfo);
    return ok;
}
