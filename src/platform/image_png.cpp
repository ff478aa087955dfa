// The PNG reader on libpng: every colour type and depth, expanded to 8-bit RGBA. Errors inside
// libpng return here through its jump buffer; reads past the data are errors too.
#include "platform/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>

#include "platform/image_reader.h"

namespace {

// The most a deflate stream can expand: 258 bytes from each 2-bit code of the fixed tables
// (about 1032 to 1), rounded up.
const uint64_t PNG_MAX_DEFLATE_RATIO = 1040;

struct PngSource
{
    const uint8_t* data;
    size_t size;
    size_t at;
};

// The decode's allocations live here, outside the frame that setjmp saves, so the error path
// can free them.
struct PngDecode
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    PngSource source{};
};

} // namespace

static void ReadBytes(png_structp png, png_bytep out, size_t count)
{
    PngSource* source = (PngSource*)png_get_io_ptr(png);
    if (count > source->size - source->at)
        png_error(png, "truncated");
    memcpy(out, source->data + source->at, count);
    source->at += count;
}

static void Quiet(png_structp, png_const_charp) {}

[[noreturn]] static void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The source format, by the file's colour type, depth and transparency chunk.
static IMG_Format SourceFormat(int colourType, int depth, bool transparency)
{
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        return IMG_FORMAT_PALETTE;
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        return IMG_FORMAT_GREY;
    if (depth == 16)
        return IMG_FORMAT_RGB48;
    if ((colourType & PNG_COLOR_MASK_ALPHA) || transparency)
        return IMG_FORMAT_ARGB32;
    return IMG_FORMAT_RGB24;
}

static bool Decode(PngDecode* d, IMG_Image* out)
{
    if (setjmp(png_jmpbuf(d->png)))
        return IMG_Refuse(out, IMG_ERR_CORRUPT);

    png_set_read_fn(d->png, &d->source, ReadBytes);
    png_set_user_limits(d->png, IMG_MAX_SIDE, IMG_MAX_SIDE);
    png_set_chunk_malloc_max(d->png, 8u << 20);
    png_read_info(d->png, d->info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(d->png, d->info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // Deflate packs at most PNG_MAX_DEFLATE_RATIO bytes into one: an image whose filtered rows
    // need more than the whole file could hold is cut short, and is refused before its pixels
    // are allocated (a few bytes must not cost 64 MB).
    uint64_t filtered = (uint64_t)height * (png_get_rowbytes(d->png, d->info) + 1);
    if (filtered > (uint64_t)d->source.size * PNG_MAX_DEFLATE_RATIO)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);
    bool transparency = png_get_valid(d->png, d->info, PNG_INFO_tRNS) != 0;
    IMG_Format format = SourceFormat(colourType, depth, transparency);

    png_set_expand(d->png);
    png_set_strip_16(d->png);
    png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    if (png_get_rowbytes(d->png, d->info) != (size_t)width * 4)
        return IMG_Refuse(out, IMG_ERR_CORRUPT);

    if (!IMG_Begin(out, (int)width, (int)height, format))
        return false;
    d->rows = (png_bytep*)malloc(sizeof(png_bytep) * height);
    if (!d->rows)
        return IMG_Refuse(out, IMG_ERR_NO_MEMORY);
    for (png_uint_32 y = 0; y < height; y++)
        d->rows[y] = out->rgba + (size_t)y * width * 4;
    png_read_image(d->png, d->rows);
    return true;
}

/*
=====================
IMG_DecodePNG
=====================
*/
bool IMG_DecodePNG(const uint8_t* data, int size, IMG_Image* out)
{
    *out = IMG_Image{};
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return IMG_Refuse(out, IMG_ERR_UNKNOWN_FORMAT);
    PngDecode d;
    d.source = PngSource{ data, (size_t)size, 0 };
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!d.png)
        return IMG_Refuse(out, IMG_ERR_NO_MEMORY);
    d.info = png_create_info_struct(d.png);
    bool ok = d.info ? Decode(&d, out) : IMG_Refuse(out, IMG_ERR_NO_MEMORY);
    free(d.rows);
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    return ok;
}
