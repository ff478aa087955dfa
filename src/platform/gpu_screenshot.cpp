// The screenshot seam of the device layer: VORTAMBLE_SCREENSHOT=FILE.png writes one presented
// frame as PNG, VORTAMBLE_SCREENSHOT_FRAME=N picks it (counted from 1), by default the last one
// presented before the program ends.
#include "platform/gpu_backend.h"
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Saves one frame as a picture, steered by environment settings that are read once, on the first
// query. With a frame number set, GPU_ScreenshotTake writes that frame at once and s_written ends
// the work. Without one, each frame replaces the copy in s_last, and an exit handler writes the
// copy that is left. The statics are shared without a lock, so calls must not overlap.
static bool s_read = false;
static const char* s_path = nullptr;
static int s_frame = 0; // 0: the last frame
static bool s_written = false;
static std::vector<uint8_t> s_last; // the last frame, kept for the exit
static int s_lastWidth = 0, s_lastHeight = 0;

static void WriteLastAtExit()
{
    if (!s_written && s_path && s_lastWidth > 0)
        GPU_WritePNG(s_path, s_last.data(), s_lastWidth, s_lastHeight);
}

static void ReadSettings()
{
    if (s_read)
        return;
    s_read = true;
    const char* path = getenv("VORTAMBLE_SCREENSHOT");
    if (!path || !*path)
        return;
    s_path = path;
    const char* frame = getenv("VORTAMBLE_SCREENSHOT_FRAME");
    if (frame && *frame)
    {
        char* end = nullptr;
        long n = strtol(frame, &end, 10);
        // Text after the number voids it: 12 picks frame 12, while 12x, 0 and -3 all give 0. The
        // upper bound keeps the cast to int in range.
        s_frame = (end && *end == '\0' && n > 0 && n < (1L << 30)) ? (int)n : 0;
    }
    // The early return on s_read keeps the handler from being registered twice.
    if (s_frame == 0)
        atexit(WriteLastAtExit);
}

bool GPU_ScreenshotWanted(int frame)
{
    ReadSettings();
    if (!s_path || s_written)
        return false;
    return s_frame == 0 || frame == s_frame;
}

/*
=====================
GPU_ScreenshotTake
=====================
*/
void GPU_ScreenshotTake(int frame, const uint8_t* rgba, int width, int height)
{
    if (!GPU_ScreenshotWanted(frame) || !rgba || width <= 0 || height <= 0)
        return;
    if (s_frame != 0)
    {
        if (!GPU_WritePNG(s_path, rgba, width, height))
            fprintf(stderr, "Screenshot: could not write %s\n", s_path);
        // Set even when the write failed, so the error is printed once and the file is not tried
        // again.
        s_written = true;
        return;
    }
    s_last.assign(rgba, rgba + (size_t)width * height * 4);
    s_lastWidth = width;
    s_lastHeight = height;
}

/*
=====================
GPU_WritePNG

8-bit RGB; the alpha of the back buffer is not part of the picture.
=====================
*/
bool GPU_WritePNG(const char* path, const uint8_t* rgba, int width, int height)
{
    if (!path || !rgba || width <= 0 || height <= 0)
        return false;
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row((size_t)width * 3);
    // Changed after setjmp and read after a possible longjmp, so it must be volatile to keep a
    // defined value. row is built before setjmp, so the jump skips no destructor.
    volatile bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; y++)
        {
            const uint8_t* in = rgba + (size_t)y * width * 4;
            for (int x = 0; x < width; x++)
            {
                row[x * 3 + 0] = in[x * 4 + 0];
                row[x * 3 + 1] = in[x * 4 + 1];
                row[x * 3 + 2] = in[x * 4 + 2];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so the file is closed even when encoding failed. Its result counts
    // because buffered bytes may only be written out here.
    return fclose(file) == 0 && ok;
}
