// Textures of containers, walls and doors that every environment shares: the container's sign
// plate and its digit strip (glyphs baked with FreeType from the system's DejaVu face), the soft
// drop shadow of walls, the force field's arrow and the editor's marker ring.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "contentgen.h"

namespace {

struct Texel
{
    float r, g, b, a;
};

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float Smooth(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

uint8_t Byte(float x)
{
    return (uint8_t)lroundf(Clamp01(x) * 255.0f);
}

// An image shaded at 3 x 3 samples per pixel; colour is averaged weighted by coverage so that
// soft edges do not darken. Rows run top to bottom (v 0 at the top).
bool WriteImage(const std::string& outDir, const char* id, int width, int height,
                const std::function<Texel(float u, float v)>& shade)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            Texel sum = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 3; sy++)
                for (int sx = 0; sx < 3; sx++)
                {
                    Texel t = shade(((float)x + (sx + 0.5f) / 3.0f) / (float)width,
                                    ((float)y + (sy + 0.5f) / 3.0f) / (float)height);
                    sum.r += t.r * t.a / 9.0f;
                    sum.g += t.g * t.a / 9.0f;
                    sum.b += t.b * t.a / 9.0f;
                    sum.a += t.a / 9.0f;
                }
            float inv = sum.a > 0.0001f ? 1.0f / sum.a : 0.0f;
            uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            p[0] = Byte(sum.r * inv);
            p[1] = Byte(sum.g * inv);
            p[2] = Byte(sum.b * inv);
            p[3] = Byte(sum.a);
        }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), true);
}

// Signed distance to a rectangle of half-size (hx, hy) with corner radius r, centred at 0.
float RoundRect(float x, float y, float hx, float hy, float r)
{
    float qx = fabsf(x) - (hx - r), qy = fabsf(y) - (hy - r);
    float ox = qx > 0.0f ? qx : 0.0f, oy = qy > 0.0f ? qy : 0.0f;
    float inside = qx > qy ? qx : qy;
    return sqrtf(ox * ox + oy * oy) + (inside < 0.0f ? inside : 0.0f) - r;
}

// The sign plate: a dark slate panel with a bright bevelled rim, and a short pointer below it that
// points back into the pen. The icon and the digits sit in the panel's middle band.
Texel SignTexel(float u, float v)
{
    float x = u - 0.5f, y = v - 0.34f;
    float d = RoundRect(x, y, 0.46f, 0.29f, 0.09f);
    // The pointer: a triangle under the panel's middle, joined to it.
    float ty = v - 0.60f;
    float tri = fabsf(x) - 0.12f * (1.0f - ty / 0.18f);
    tri = tri > -ty ? tri : -ty;
    tri = tri > ty - 0.18f ? tri : ty - 0.18f;
    d = d < tri ? d : tri;
    float alpha = 1.0f - Smooth(-0.004f, 0.004f, d);
    float rim = 1.0f - Smooth(0.022f, 0.034f, -d);
    float shade = 0.16f + 0.10f * (1.0f - v);
    Texel t;
    t.r = shade * 0.8f + rim * 0.75f;
    t.g = shade * 0.9f + rim * 0.78f;
    t.b = shade * 1.25f + rim * 0.85f;
    t.a = alpha;
    return t;
}

// The shadow: black, opaque enough at the centre for a wall's segments, which sample only the
// centre texel, fading to nothing at the rim.
Texel ShadowTexel(float u, float v)
{
    float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    float r = sqrtf(x * x + y * y);
    float a = 0.7f * (1.0f - Smooth(0.2f, 1.0f, r));
    return Texel{ 0.0f, 0.0f, 0.0f, a };
}

// The force field's arrow, additive: a glowing chevron over a shaft, pointing to v 0.
Texel ArrowTexel(float u, float v)
{
    float x = u - 0.5f;
    // Head: between two lines through the tip at v 0.12.
    float head = v - 0.12f - fabsf(x) * 1.1f;
    float headIn = head > 0.0f && v < 0.55f ? 1.0f - Smooth(0.12f, 0.16f, head) : 0.0f;
    float shaft = fabsf(x) < 0.12f && v > 0.40f && v < 0.9f ? 1.0f : 0.0f;
    float core = headIn > shaft ? headIn : shaft;
    float glowR = sqrtf(x * x + (v - 0.5f) * (v - 0.5f) * 0.5f);
    float glow = 0.25f * (1.0f - Smooth(0.0f, 0.5f, glowR));
    float b = core * 0.9f + glow;
    return Texel{ b * 0.8f, b, b * 0.85f, 1.0f };
}

// The editor's marker: a white ring with a dark edge on both sides, clear inside and out.
Texel MarkTexel(float u, float v)
{
    float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    float r = sqrtf(x * x + y * y);
    float band = fabsf(r - 0.82f);
    float a = 1.0f - Smooth(0.10f, 0.14f, band);
    float white = 1.0f - Smooth(0.05f, 0.08f, band);
    return Texel{ white, white, white, a };
}

// The digit strip: 16 square cells, the numbers 0..15 in white, drawn in alpha like the fonts.
bool WriteDigits(const std::string& outDir)
{
    const int cell = 64, cells = 16;
    const int width = cell * cells, height = cell;
    static const char* const dirs[] = { "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                        "/usr/share/fonts/dejavu/" };
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    FT_Face face = nullptr;
    for (const char* dir : dirs)
        if (FT_New_Face(lib, (std::string(dir) + "DejaVuSans-Bold.ttf").c_str(), 0, &face) == 0)
            break;
        else
            face = nullptr;
    if (!face)
    {
        fprintf(stderr, "gen_textures_walls: DejaVuSans-Bold.ttf is not installed (fonts-dejavu-core)\n");
        FT_Done_FreeType(lib);
        return false;
    }
    std::vector<uint8_t> alpha((size_t)width * height, 0);
    bool ok = true;
    for (int n = 0; n < cells && ok; n++)
    {
        const std::string text = std::to_string(n);
        // Two-figure cells are narrower per figure so that they fit their square.
        FT_Set_Pixel_Sizes(face, 0, text.size() > 1 ? 40 : 56);
        int total = 0, top = 0;
        for (char ch : text)
        {
            if (FT_Load_Char(face, (FT_ULong)ch, FT_LOAD_RENDER) != 0)
            {
                ok = false;
                break;
            }
            total += (int)(face->glyph->advance.x / 64);
            if (face->glyph->bitmap_top > top)
                top = face->glyph->bitmap_top;
        }
        int penX = n * cell + (cell - total) / 2;
        const int baseline = (cell + top) / 2;
        for (char ch : text)
        {
            if (!ok || FT_Load_Char(face, (FT_ULong)ch, FT_LOAD_RENDER) != 0)
            {
                ok = false;
                break;
            }
            const FT_GlyphSlot g = face->glyph;
            for (int y = 0; y < (int)g->bitmap.rows; y++)
                for (int x = 0; x < (int)g->bitmap.width; x++)
                {
                    int px = penX + g->bitmap_left + x, py = baseline - g->bitmap_top + y;
                    if (px < n * cell || px >= (n + 1) * cell || py < 0 || py >= height)
                        continue;
                    uint8_t& a = alpha[(size_t)py * width + px];
                    const uint8_t s = g->bitmap.buffer[y * g->bitmap.pitch + x];
                    a = s > a ? s : a;
                }
            penX += (int)(g->advance.x / 64);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!ok)
        return false;
    std::vector<uint8_t> rgba((size_t)width * height * 4, 255);
    for (size_t i = 0; i < alpha.size(); i++)
        rgba[i * 4 + 3] = alpha[i];
    return CG_WritePNG(outDir + "/TEX/TEX_SIGNNOS.png", width, height, rgba.data(), true);
}

} // namespace

CG_GENERATOR(textures_walls)
{
    bool ok = true;
    ok &= WriteImage(outDir, "TEX_SIGN", 128, 128, SignTexel);
    ok &= WriteDigits(outDir);
    ok &= WriteImage(outDir, "TEX_SHADOW", 64, 64, ShadowTexel);
    ok &= WriteImage(outDir, "TEX_FORCEARROW", 64, 64, ArrowTexel);
    ok &= WriteImage(outDir, "TEX_EDMARK", 64, 64, MarkTexel);
    return ok;
}
