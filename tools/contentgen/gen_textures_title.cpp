// Title textures: the menu backdrop and the frame around the panels, the disc mask, the shine
// ray, the name, the loading screen and its bar and the GO sign. Words are set in the font
// generator's face (DejaVu Sans Bold) through FreeType.
#include "contentgen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const TITLE_FONT_DIRS[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/dejavu/",
};
const char TITLE_FACE[] = "DejaVuSans-Bold.ttf";
const float PI = 3.14159265f;

struct RGB
{
    float r, g, b;
};

RGB Mix(RGB a, RGB b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

float Smooth(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// An image of straight-alpha floats.
struct Image
{
    int w, h;
    std::vector<float> px; // r, g, b, a

    Image(int width, int height) : w(width), h(height), px((size_t)width * height * 4, 0.0f) {}

    float* At(int x, int y) { return &px[((size_t)y * w + x) * 4]; }

    void Set(int x, int y, RGB c, float a)
    {
        float* p = At(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
    }

    // Paints colour c over the pixel with coverage a.
    void Over(int x, int y, RGB c, float a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0)
            return;
        float* p = At(x, y);
        float out = a + p[3] * (1 - a);
        for (int k = 0; k < 3; k++)
        {
            float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
            p[k] = out > 0 ? (src * a + p[k] * p[3] * (1 - a)) / out : 0;
        }
        p[3] = out;
    }

    bool Write(const std::string& path, bool alpha) const
    {
        std::vector<uint8_t> out((size_t)w * h * 4);
        for (size_t i = 0; i < out.size(); i++)
            out[i] = (uint8_t)lroundf(std::clamp(px[i], 0.0f, 1.0f) * 255);
        if (!alpha)
            for (size_t i = 3; i < out.size(); i += 4)
                out[i] = 255;
        return CG_WritePNG(path, w, h, out.data(), alpha);
    }
};

// A coverage mask of a word set in the face, centred on (cx, cy) with the given cap height.
struct Words
{
    int w, h;
    std::vector<float> cover;
};

bool SetWords(FT_Face face, const char* text, int capHeight, Words* out)
{
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)(capHeight * 1.4f));
    int width = 0, top = 0, bottom = 0;
    for (const char* c = text; *c; c++)
    {
        if (FT_Load_Char(face, (unsigned char)*c, FT_LOAD_RENDER) != 0)
            return false;
        FT_GlyphSlot g = face->glyph;
        width += (int)(g->advance.x >> 6);
        top = std::max(top, g->bitmap_top);
        bottom = std::max(bottom, (int)g->bitmap.rows - g->bitmap_top);
    }
    out->w = width + 4;
    out->h = top + bottom + 4;
    out->cover.assign((size_t)out->w * out->h, 0.0f);
    int pen = 2;
    for (const char* c = text; *c; c++)
    {
        FT_Load_Char(face, (unsigned char)*c, FT_LOAD_RENDER);
        FT_GlyphSlot g = face->glyph;
        for (unsigned y = 0; y < g->bitmap.rows; y++)
            for (unsigned x = 0; x < g->bitmap.width; x++)
            {
                int px = pen + g->bitmap_left + (int)x, py = 2 + top - g->bitmap_top + (int)y;
                if (px >= 0 && px < out->w && py >= 0 && py < out->h)
                    out->cover[(size_t)py * out->w + px] = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
            }
        pen += (int)(g->advance.x >> 6);
    }
    return true;
}

float WordsAt(const Words& words, int x, int y)
{
    if (x < 0 || y < 0 || x >= words.w || y >= words.h)
        return 0;
    return words.cover[(size_t)y * words.w + x];
}

// The words drawn centred on (cx, cy): a soft shadow, a dark outline of the given width, and the
// fill running from the top colour to the bottom one.
void DrawWords(Image& img, const Words& words, int cx, int cy, RGB top, RGB bottom, int outline)
{
    int x0 = cx - words.w / 2, y0 = cy - words.h / 2;
    for (int y = -outline - 6; y < words.h + outline + 6; y++)
        for (int x = -outline - 6; x < words.w + outline + 6; x++)
        {
            float ring = 0, shadow = 0;
            for (int dy = -outline; dy <= outline; dy++)
                for (int dx = -outline; dx <= outline; dx++)
                    if (dx * dx + dy * dy <= outline * outline)
                        ring = std::max(ring, WordsAt(words, x + dx, y + dy));
            for (int dy = -3; dy <= 3; dy++)
                for (int dx = -3; dx <= 3; dx++)
                    shadow += WordsAt(words, x + dx - 4, y + dy - 5);
            img.Over(x0 + x, y0 + y, { 0, 0, 0 }, std::min(1.0f, shadow / 49.0f) * 0.6f);
            img.Over(x0 + x, y0 + y, { 0.06f, 0.04f, 0.1f }, ring);
            float t = std::clamp((float)y / (float)words.h, 0.0f, 1.0f);
            RGB fill = Mix(top, bottom, t);
            float gloss = 1.0f + 0.25f * (1.0f - Smooth(0.0f, 0.45f, t));
            img.Over(x0 + x, y0 + y, { fill.r * gloss, fill.g * gloss, fill.b * gloss },
                     WordsAt(words, x, y));
        }
}

// A fixed sequence of numbers 0..1 for the scattered stars, the same on every build.
struct Sequence
{
    uint32_t state = 12345;
    float Next()
    {
        state = state * 1103515245u + 12345u;
        return (float)((state >> 8) & 0xFFFF) / 65535.0f;
    }
};

// The night-blue backdrop of the menus: a glow in the middle, the arena's rings and a few stars.
void Backdrop(Image& img, float brightness)
{
    Sequence seq;
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++)
        {
            float u = (x + 0.5f) / img.w - 0.5f, v = (y + 0.5f) / img.h - 0.5f;
            float r = sqrtf(u * u / (0.3375f * 0.3375f) + v * v / (0.45f * 0.45f));
            RGB c = Mix({ 0.2f, 0.26f, 0.55f }, { 0.03f, 0.04f, 0.12f }, Smooth(0.0f, 1.6f, r));
            float ring = 0.5f + 0.5f * cosf(r * PI * 8.0f);
            float rings = powf(ring, 24.0f) * (1 - Smooth(0.6f, 1.05f, r)) * 0.12f;
            float swirl = 0.5f + 0.5f * sinf(atan2f(v, u) * 3.0f + r * 6.0f);
            c = Mix(c, { 0.35f, 0.3f, 0.6f }, swirl * 0.08f * (1 - Smooth(0.2f, 1.2f, r)));
            img.Set(x, y,
                    { (c.r + rings * 0.6f) * brightness, (c.g + rings * 0.8f) * brightness,
                      (c.b + rings) * brightness },
                    1);
        }
    int stars = img.w * img.h / 1800;
    for (int i = 0; i < stars; i++)
    {
        int x = (int)(seq.Next() * (img.w - 1)), y = (int)(seq.Next() * (img.h - 1));
        float a = 0.3f + 0.7f * seq.Next();
        img.Over(x, y, { 0.85f, 0.9f, 1.0f }, a * brightness);
        if (a > 0.85f)
            for (int d = 1; d <= 2; d++)
            {
                img.Over(x + d, y, { 0.85f, 0.9f, 1.0f }, a * 0.4f / d);
                img.Over(x - d, y, { 0.85f, 0.9f, 1.0f }, a * 0.4f / d);
                img.Over(x, y + d, { 0.85f, 0.9f, 1.0f }, a * 0.4f / d);
                img.Over(x, y - d, { 0.85f, 0.9f, 1.0f }, a * 0.4f / d);
            }
    }
}

bool OpenTitleFace(FT_Library lib, FT_Face* face)
{
    for (const char* dir : TITLE_FONT_DIRS)
        if (FT_New_Face(lib, (std::string(dir) + TITLE_FACE).c_str(), 0, face) == 0)
            return true;
    fprintf(stderr, "gen_textures_title: the font %s is not installed (package fonts-dejavu-core)\n",
            TITLE_FACE);
    return false;
}

const RGB GOLD_TOP = { 1.0f, 0.9f, 0.55f };
const RGB GOLD_BOTTOM = { 0.85f, 0.5f, 0.15f };

bool TitlePictures(FT_Face face, const std::string& dir)
{
    Image title(1024, 768);
    Backdrop(title, 1.0f);
    if (!title.Write(dir + "TEX_TITLE01.png", false))
        return false;

    // The frame around the panels in full screen: dark blue steel brushed across.
    Image frame(512, 384);
    Sequence seq;
    for (int y = 0; y < frame.h; y++)
    {
        float streak = 0.9f + 0.1f * seq.Next();
        for (int x = 0; x < frame.w; x++)
        {
            float u = (x + 0.5f) / frame.w - 0.5f, v = (y + 0.5f) / frame.h - 0.5f;
            float shade = 0.55f + 0.45f * (1 - Smooth(0.0f, 0.75f, sqrtf(u * u + v * v)));
            float grain = 0.94f + 0.06f * seq.Next();
            frame.Set(x, y,
                      { 0.1f * shade * streak * grain, 0.12f * shade * streak * grain,
                        0.2f * shade * streak * grain },
                      1);
        }
    }
    if (!frame.Write(dir + "TEX_TITLE02.png", false))
        return false;

    // The mask: opaque outside the arena's ellipse, clear inside; its edge is sharp because only
    // the alpha test decides.
    Image mask(512, 512);
    for (int y = 0; y < mask.h; y++)
        for (int x = 0; x < mask.w; x++)
        {
            float u = (x + 0.5f) / mask.w - 0.5f, v = (y + 0.5f) / mask.h - 0.5f;
            bool inside = u * u / (0.3375f * 0.3375f) + v * v / (0.45f * 0.45f) <= 1.0f;
            mask.Set(x, y, { 0, 0, 0 }, inside ? 0.0f : 1.0f);
        }
    if (!mask.Write(dir + "TEX_MASK.png", true))
        return false;

    // The ray: brightest along its middle, soft at its sides and both ends.
    Image shine(256, 64);
    for (int y = 0; y < shine.h; y++)
        for (int x = 0; x < shine.w; x++)
        {
            float u = (x + 0.5f) / shine.w, v = (y + 0.5f) / shine.h - 0.5f;
            float across = expf(-v * v * 28.0f) * (1 - Smooth(0.35f, 0.5f, fabsf(v)));
            float along = Smooth(0.0f, 0.15f, u) * (1 - Smooth(0.6f, 1.0f, u));
            float k = across * along;
            shine.Set(x, y, { k, k, k }, k);
        }
    if (!shine.Write(dir + "TEX_SHINE.png", true))
        return false;

    Words name;
    if (!SetWords(face, "VORTAMBLE", 62, &name))
        return false;
    Image logo(768, 224);
    DrawWords(logo, name, logo.w / 2, logo.h / 2, GOLD_TOP, GOLD_BOTTOM, 5);
    if (!logo.Write(dir + "TEX_LOGO01.png", true))
        return false;

    Words go;
    if (!SetWords(face, "GO!", 150, &go))
        return false;
    Image sign(512, 320);
    DrawWords(sign, go, sign.w / 2, sign.h / 2, { 0.75f, 1.0f, 0.5f }, { 0.2f, 0.7f, 0.2f }, 8);
    return sign.Write(dir + "TEX_GO.png", true);
}

bool LoadingPictures(FT_Face face, const std::string& dir)
{
    Image back(512, 384);
    Backdrop(back, 0.8f);
    Words loading;
    if (!SetWords(face, "LOADING", 30, &loading))
        return false;
    DrawWords(back, loading, back.w / 2, (int)(0.5f * back.h), GOLD_TOP, GOLD_BOTTOM, 2);
    if (!back.Write(dir + "TEX_LOADINGBACK.png", false))
        return false;

    // The bar: its empty look in the upper half, the full one in the lower half.
    Image bar(256, 128);
    for (int half = 0; half < 2; half++)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 256; x++)
            {
                float px = x + 0.5f, py = y + 0.5f;
                float dx = std::max(0.0f, fabsf(px - 128) - 104), dy = std::max(0.0f, fabsf(py - 32) - 4);
                float d = sqrtf(dx * dx + dy * dy) - 18;
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                float rim = std::clamp(1.5f - fabsf(d + 2), 0.0f, 1.0f);
                RGB inside = half == 0 ? RGB{ 0.05f, 0.06f, 0.14f }
                                       : Mix({ 0.45f, 0.9f, 1.0f }, { 0.1f, 0.4f, 0.85f }, py / 64.0f);
                RGB c = Mix(inside, { 0.9f, 0.8f, 0.5f }, rim);
                bar.Set(x, half * 64 + y, c, cover);
            }
    return bar.Write(dir + "TEX_LOADINGBAR.png", true);
}

} // namespace

CG_GENERATOR(textures_title)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    FT_Face face;
    if (!OpenTitleFace(lib, &face))
    {
        FT_Done_FreeType(lib);
        return false;
    }
    std::string dir = outDir + "/TEX/";
    bool ok = TitlePictures(face, dir) && LoadingPictures(face, dir);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok;
}
