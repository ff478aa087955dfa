// Painting for the picture generators of the title and the splash: images, words and the
// menus' backdrop.
#include "cg_title_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "contentgen.h"

namespace paint {

// Paints pictures as float RGBA with straight alpha and turns them into bytes only on writing.
// Backdrop replaces each pixel through Set and then lays stars with Over, so it has to run before
// any words are drawn. Text takes two steps: SetWords renders it into a coverage mask, and
// DrawWords samples that mask for shadow, outline and fill. PaintWithTitleFace keeps the FreeType
// library and face open just for the length of its callback.
const float PI = 3.14159265f;
const RGB GOLD_TOP = { 1.0f, 0.9f, 0.55f };
const RGB GOLD_BOTTOM = { 0.85f, 0.5f, 0.15f };

static const char* const TITLE_FONT_DIRS[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/dejavu/",
};
static const char TITLE_FACE[] = "DejaVuSans-Bold.ttf";

RGB Mix(RGB a, RGB b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t };
}

float Smooth(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void Image::Set(int x, int y, RGB c, float a)
{
    float* p = At(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = a;
}

// Pixels outside the image are skipped, so shapes may run over its edge; Set has no such check and
// needs coordinates inside.
void Image::Over(int x, int y, RGB c, float a)
{
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0)
        return;
    float* p = At(x, y);
    // Colours are weighted by their own alpha and divided by the combined one, because they are
    // stored unmultiplied. White at 0.5 over black of alpha 0.5 gives alpha 0.75 and grey 0.5 /
    // 0.75 = 0.67.
    float out = a + p[3] * (1 - a);
    for (int k = 0; k < 3; k++)
    {
        float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
        p[k] = out > 0 ? (src * a + p[k] * p[3] * (1 - a)) / out : 0;
    }
    p[3] = out;
}

bool Image::Write(const std::string& path, bool alpha) const
{
    std::vector<uint8_t> out((size_t)w * h * 4);
    // Painting may leave channels above 1, as the gloss in DrawWords does; without the clamp 1.25
    // would become 319 and wrap to 63 in a byte.
    for (size_t i = 0; i < out.size(); i++)
        out[i] = (uint8_t)lroundf(std::clamp(px[i], 0.0f, 1.0f) * 255);
    if (!alpha)
        for (size_t i = 3; i < out.size(); i += 4)
            out[i] = 255;
    return CG_WritePNG(path, w, h, out.data(), alpha);
}

bool SetWords(FT_Face face, const char* text, int capHeight, Words* out)
{
    // The em is 1.4 times the cap height, which suits a face whose capitals are about 0.71 em
    // tall: 100 asks for an em of 140 pixels.
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)(capHeight * 1.4f));
    // The first pass only measures: the sum of the advances, the highest rise above the baseline
    // and the deepest drop below it. A glyph of 20 rows with bitmap_top 15 drops 5.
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
    // Two empty pixels on each side; the pen start and the row offset below rely on the same 2.
    out->w = width + 4;
    out->h = top + bottom + 4;
    out->cover.assign((size_t)out->w * out->h, 0.0f);
    int pen = 2;
    for (const char* c = text; *c; c++)
    {
        // The face has a single glyph slot that each load overwrites, so the glyphs are rendered
        // again here.
        FT_Load_Char(face, (unsigned char)*c, FT_LOAD_RENDER);
        FT_GlyphSlot g = face->glyph;
        for (unsigned y = 0; y < g->bitmap.rows; y++)
            for (unsigned x = 0; x < g->bitmap.width; x++)
            {
                int px = pen + g->bitmap_left + (int)x, py = 2 + top - g->bitmap_top + (int)y;
                // A bearing can push a bitmap past the advances that set the width, hence the
                // clipping.
                if (px >= 0 && px < out->w && py >= 0 && py < out->h)
                    out->cover[(size_t)py * out->w + px] = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
            }
        pen += (int)(g->advance.x >> 6);
    }
    return true;
}

// Reads as empty outside the mask, which lets DrawWords sample round its edges freely.
static float WordsAt(const Words& words, int x, int y)
{
    if (x < 0 || y < 0 || x >= words.w || y >= words.h)
        return 0;
    return words.cover[(size_t)y * words.w + x];
}

void DrawWords(Image& img, const Words& words, int cx, int cy, RGB top, RGB bottom, int outline)
{
    int x0 = cx - words.w / 2, y0 = cy - words.h / 2;
    // Shadow reaches 8 rows below the ink. The mask's two empty rows and these 6 hold it even when
    // outline is 0.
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
            // Up to 25 percent brighter at the top, fading to nothing at 45 percent of the height.
            float gloss = 1.0f + 0.25f * (1.0f - Smooth(0.0f, 0.45f, t));
            img.Over(x0 + x, y0 + y, { fill.r * gloss, fill.g * gloss, fill.b * gloss },
                     WordsAt(words, x, y));
        }
}

float Sequence::Next()
{
    state = state * 1103515245u + 12345u;
    // Takes bits 8 to 23, as the lowest bits of such a generator repeat quickly. Both 0 and 1 can
    // occur.
    return (float)((state >> 8) & 0xFFFF) / 65535.0f;
}

void Backdrop(Image& img, float brightness)
{
    Sequence seq;
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++)
        {
            float u = (x + 0.5f) / img.w - 0.5f, v = (y + 0.5f) / img.h - 0.5f;
            // r is 1 on an ellipse that becomes a circle on a 4:3 picture, since 0.3375 * 4 equals
            // 0.45 * 3.
            float r = sqrtf(u * u / (0.3375f * 0.3375f) + v * v / (0.45f * 0.45f));
            RGB c = Mix({ 0.2f, 0.26f, 0.55f }, { 0.03f, 0.04f, 0.12f }, Smooth(0.0f, 1.6f, r));
            // Peaks every 0.25 of r; the power of 24 below narrows them to thin lines.
            float ring = 0.5f + 0.5f * cosf(r * PI * 8.0f);
            float rings = powf(ring, 24.0f) * (1 - Smooth(0.6f, 1.05f, r)) * 0.12f;
            // The angle's factor must stay whole, or a seam shows where atan2f jumps from PI to
            // -PI.
            float swirl = 0.5f + 0.5f * sinf(atan2f(v, u) * 3.0f + r * 6.0f);
            c = Mix(c, { 0.35f, 0.3f, 0.6f }, swirl * 0.08f * (1 - Smooth(0.2f, 1.2f, r)));
            img.Set(x, y,
                    { (c.r + rings * 0.6f) * brightness, (c.g + rings * 0.8f) * brightness,
                      (c.b + rings) * brightness },
                    1);
        }
    // One star per 1800 pixels: 1152 at 1920 x 1080.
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

bool OpenTitleFace(FT_Library lib, FT_Face* face, const char* who)
{
    for (const char* dir : TITLE_FONT_DIRS)
        if (FT_New_Face(lib, (std::string(dir) + TITLE_FACE).c_str(), 0, face) == 0)
            return true;
    fprintf(stderr, "%s: the font %s is not installed (package fonts-dejavu-core)\n", who, TITLE_FACE);
    return false;
}

bool PaintWithTitleFace(const char* who, const std::function<bool(FT_Face face)>& paint)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    FT_Face face;
    if (!OpenTitleFace(lib, &face, who))
    {
        FT_Done_FreeType(lib);
        return false;
    }
    bool ok = paint(face);
    // The face goes before the library that owns it, so paint must not keep the handle.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok;
}

} // namespace paint
