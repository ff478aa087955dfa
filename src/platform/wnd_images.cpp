// The program's own cursor images (129, 130) and its icon (107), made here from small pixel
// tables and a few circles, so the binary needs no image files.
#include "platform/wnd.h"
#include <cmath>

enum
{
    // Each table cell becomes a block of 2 x 2 pixels. Every row of s_pointer needs CURSOR_TABLE
    // characters, because MakeCursor indexes them without a length check.
    CURSOR_TABLE = 16,
    CURSOR_SCALE = 2,
    CURSOR_SIZE = CURSOR_TABLE * CURSOR_SCALE,
    ICON_SIZE = 32
};

// The pointer: K outline, W body, H highlight, . clear. Its tip is the hot spot.
static const char* const s_pointer[CURSOR_TABLE] = {
    "KK..............", "KHKK............", "KHWWKK..........", "KHWWWWKK........",
    ".KHWWWWWKK......", ".KHWWWWWWWKK....", ".KHWWWWWWWWWKK..", "..KHWWWWWWWKK...",
    "..KHWWWWWWK.....", "..KHWWWKWWK.....", "...KHWK.KWWK....", "...KHK...KWWK...",
    "...KK.....KWWK..", "....K......KWK..", "............K...", "................",
};

static uint32_t Pack(int r, int g, int b, int a)
{
    // Each channel must be 0 to 255, or its upper bits spill into the next one. Pack(16, 20, 32,
    // 255) gives 0xFF201410.
    return (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16) | ((uint32_t)a << 24);
}

// Writes CURSOR_SIZE * CURSOR_SIZE words to out. The integer division picks the table cell: pixel
// x 5, y 3 reads row 1, column 2, an outline cell.
static void MakeCursor(uint32_t* out, uint32_t body, uint32_t highlight)
{
    const uint32_t outline = Pack(16, 20, 32, 255);
    for (int y = 0; y < CURSOR_SIZE; y++)
        for (int x = 0; x < CURSOR_SIZE; x++)
        {
            char c = s_pointer[y / CURSOR_SCALE][x / CURSOR_SCALE];
            out[y * CURSOR_SIZE + x] = c == 'K' ? outline : c == 'W' ? body : c == 'H' ? highlight : 0;
        }
}

// Position and radius are in icon pixels, colours run from 0 to 255.
struct Sphere
{
    float x, y, radius;
    int r, g, b;
};

// One pixel of the icon: the arena disc seen from above with three spheres on it.
static void IconSample(float x, float y, float* rgba)
{
    // The spheres do not overlap, so at most one colours a given point and their order does not
    // matter.
    static const Sphere spheres[3] = { { 11.0f, 12.5f, 4.2f, 220, 40, 40 },
                                       { 21.0f, 11.5f, 3.8f, 40, 190, 60 },
                                       { 16.5f, 21.5f, 4.2f, 230, 200, 40 } };
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0.0f;
    float dx = x - 16.0f, dy = y - 16.0f;
    float d = std::sqrt(dx * dx + dy * dy);
    // Outside the disc the sample stays fully clear, with alpha 0.
    if (d > 15.5f)
        return;
    rgba[3] = 1.0f;
    if (d > 13.5f)
    {
        rgba[0] = 0.55f, rgba[1] = 0.6f, rgba[2] = 0.7f; // the rim
        return;
    }
    // Runs from 0.35 at the rim's inner edge to 0.6 in the centre, which makes the disc brighter
    // towards its middle.
    float shade = 0.35f + 0.25f * (1.0f - d / 13.5f);
    rgba[0] = 0.08f, rgba[1] = 0.12f + 0.2f * shade, rgba[2] = 0.25f + 0.5f * shade;
    for (const Sphere& s : spheres)
    {
        float sx = x - s.x, sy = y - s.y;
        float sd = std::sqrt(sx * sx + sy * sy);
        if (sd > s.radius)
            continue;
        // The brightest point sits up and to the left of the sphere's centre by 0.35 of the radius
        // on each axis; light is 1 there and falls with distance.
        float hx = x - (s.x - s.radius * 0.35f), hy = y - (s.y - s.radius * 0.35f);
        float light = 0.55f + 0.45f * (1.0f - std::sqrt(hx * hx + hy * hy) / (s.radius * 1.3f));
        light = light < 0.3f ? 0.3f : light;
        // The squared term adds a little white where light is strong. Red 220 at full light gives
        // 0.86 + 0.15, just over 1, so the clamp is needed to keep the channel within Pack's
        // range.
        rgba[0] = std::fmin(1.0f, s.r / 255.0f * light + 0.15f * light * light);
        rgba[1] = std::fmin(1.0f, s.g / 255.0f * light + 0.15f * light * light);
        rgba[2] = std::fmin(1.0f, s.b / 255.0f * light + 0.15f * light * light);
    }
}

static void MakeIcon(uint32_t* out)
{
    for (int y = 0; y < ICON_SIZE; y++)
        for (int x = 0; x < ICON_SIZE; x++)
        {
            // Sixteen samples per pixel smooth the edges; the first three sums hold colour times
            // alpha, the last holds alpha alone.
            float sum[4] = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 4; sy++)
                for (int sx = 0; sx < 4; sx++)
                {
                    float rgba[4];
                    IconSample(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f, rgba);
                    for (int i = 0; i < 3; i++)
                        sum[i] += rgba[i] * rgba[3];
                    sum[3] += rgba[3];
                }
            float alpha = sum[3] / 16.0f;
            int r = 0, g = 0, b = 0;
            // Pixels the disc does not touch have no alpha to divide by and stay 0.
            if (sum[3] > 0.0f)
            {
                // Dividing by the summed alpha, not by 16, keeps edge colours from darkening. With
                // 8 of 16 samples on the rim, red is 4.4 / 8 = 0.55, stored as 140, and alpha is
                // 0.5, stored as 128.
                r = (int)(sum[0] / sum[3] * 255.0f + 0.5f);
                g = (int)(sum[1] / sum[3] * 255.0f + 0.5f);
                b = (int)(sum[2] / sum[3] * 255.0f + 0.5f);
            }
            out[y * ICON_SIZE + x] = Pack(r, g, b, (int)(alpha * 255.0f + 0.5f));
        }
}

/*
=====================
WND_Image

Pixels are 32-bit words 0xAABBGGRR (red in the low byte).
=====================
*/
bool WND_Image(int id, const uint32_t** pixels, int* width, int* height, int* hotX, int* hotY)
{
    // Callers receive pointers into these arrays, which stay valid until the program ends and are
    // shared by all calls.
    static uint32_t normal[CURSOR_SIZE * CURSOR_SIZE], held[CURSOR_SIZE * CURSOR_SIZE],
        icon[ICON_SIZE * ICON_SIZE];
    static bool made;
    if (!pixels || !width || !height || !hotX || !hotY)
        return false;
    // The images are drawn once, on the first call that passes the pointer check, whichever id it
    // asks for.
    if (!made)
    {
        MakeCursor(normal, Pack(225, 240, 250, 255), Pack(255, 255, 255, 255));
        MakeCursor(held, Pack(250, 190, 60, 255), Pack(255, 240, 180, 255));
        MakeIcon(icon);
        made = true;
    }
    switch (id)
    {
    // Both cursors have the same shape and differ only in colour, so they share the hot spot at
    // the top left pixel.
    case 129:
    case 130:
        *pixels = id == 129 ? normal : held;
        *width = *height = CURSOR_SIZE;
        *hotX = *hotY = 0;
        return true;
    case 107:
        *pixels = icon;
        *width = *height = ICON_SIZE;
        *hotX = *hotY = 0;
        return true;
    // The outputs are left untouched for an unknown id.
    default:
        return false;
    }
}
