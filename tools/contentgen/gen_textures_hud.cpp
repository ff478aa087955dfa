// In-game interface textures: the metal ring round the arena, the five corner panels (their
// outline is the window's shape, from the lobe table), their glows and icons, the tooltip plate
// and texts, the iris blades' shading, the star and the environments' iris pictures.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "contentgen.h"
#include "ui/win_lobes.h"

namespace {

const float PI = 3.14159265f;

struct RGBA
{
    float r, g, b, a;
};

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
float Smooth(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Value noise on a lattice, 0..1.
float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (float)((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
// period > 0 repeats the noise every period cells across, for textures that tile.
float Noise(float x, float y, uint32_t seed, int period = 0)
{
    int ix = (int)floorf(x), iy = (int)floorf(y);
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    int ix1 = ix + 1;
    if (period > 0)
    {
        ix = ((ix % period) + period) % period;
        ix1 = ((ix1 % period) + period) % period;
    }
    float a = Hash(ix, iy, seed), b = Hash(ix1, iy, seed), c = Hash(ix, iy + 1, seed),
          d = Hash(ix1, iy + 1, seed);
    return Mix(Mix(a, b, fx), Mix(c, d, fx), fy);
}

bool Write(const std::string& outDir, const char* id, int w, int h, const std::vector<RGBA>& px, bool alpha)
{
    std::vector<uint8_t> out((size_t)w * h * 4);
    for (size_t i = 0; i < (size_t)w * h; i++)
    {
        out[i * 4 + 0] = (uint8_t)lroundf(Clamp01(px[i].r) * 255);
        out[i * 4 + 1] = (uint8_t)lroundf(Clamp01(px[i].g) * 255);
        out[i * 4 + 2] = (uint8_t)lroundf(Clamp01(px[i].b) * 255);
        out[i * 4 + 3] = (uint8_t)lroundf(Clamp01(alpha ? px[i].a : 1.0f) * 255);
    }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", w, h, out.data(), alpha);
}

// An image from a function of the pixel centre in 0..1 coordinates.
bool Image(const std::string& outDir, const char* id, int w, int h, bool alpha,
           const std::function<RGBA(float, float)>& texel)
{
    std::vector<RGBA> px((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            px[(size_t)y * w + x] = texel((x + 0.5f) / w, (y + 0.5f) / h);
    return Write(outDir, id, w, h, px, alpha);
}

// ---- Lobes ----

bool InPolygon(const WIN_UnitPoint* p, int n, float u, float v)
{
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((p[i].v > v) != (p[j].v > v) && u < (p[j].u - p[i].u) * (v - p[i].v) / (p[j].v - p[i].v) + p[i].u)
            in = !in;
    return in;
}

bool InEllipse(const WIN_Lobe& lobe, float u, float v)
{
    if (!lobe.hasEllipse)
        return false;
    float cx = (lobe.ellipse[0] + lobe.ellipse[2]) * 0.5f, cy = (lobe.ellipse[1] + lobe.ellipse[3]) * 0.5f;
    float rx = (lobe.ellipse[2] - lobe.ellipse[0]) * 0.5f, ry = (lobe.ellipse[3] - lobe.ellipse[1]) * 0.5f;
    float dx = (u - cx) / rx, dy = (v - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// The ellipse's own distance field: 0 at its centre, 1 on its edge.
float EllipseRadius(const WIN_Lobe& lobe, float u, float v)
{
    float cx = (lobe.ellipse[0] + lobe.ellipse[2]) * 0.5f, cy = (lobe.ellipse[1] + lobe.ellipse[3]) * 0.5f;
    float rx = (lobe.ellipse[2] - lobe.ellipse[0]) * 0.5f, ry = (lobe.ellipse[3] - lobe.ellipse[1]) * 0.5f;
    float dx = (u - cx) / rx, dy = (v - cy) / ry;
    return sqrtf(dx * dx + dy * dy);
}

bool InLobe(const WIN_Lobe& lobe, float u, float v)
{
    for (int p = 0; p < lobe.polygonCount; p++)
        if (InPolygon(lobe.polygons[p], lobe.points[p], u, v))
            return true;
    return InEllipse(lobe, u, v);
}

// Coverage of the lobe, 4 x 4 samples a pixel, in a w x h grid.
std::vector<float> LobeMask(const WIN_Lobe& lobe, int w, int h)
{
    std::vector<float> m((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            int in = 0;
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++)
                    in += InLobe(lobe, (x + (i + 0.5f) / 4) / w, (y + (j + 0.5f) / 4) / h);
            m[(size_t)y * w + x] = in / 16.0f;
        }
    return m;
}

// A box blur of radius r, run twice (a soft tent).
std::vector<float> Blur(const std::vector<float>& src, int w, int h, int r)
{
    std::vector<float> a = src, b(src.size());
    for (int pass = 0; pass < 2; pass++)
    {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
            {
                float s = 0;
                for (int k = -r; k <= r; k++)
                    s += a[(size_t)y * w + std::clamp(x + k, 0, w - 1)];
                b[(size_t)y * w + x] = s / (2 * r + 1);
            }
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
            {
                float s = 0;
                for (int k = -r; k <= r; k++)
                    s += b[(size_t)std::clamp(y + k, 0, h - 1) * w + x];
                a[(size_t)y * w + x] = s / (2 * r + 1);
            }
    }
    return a;
}

// What a panel paints over its plate at a point: a recess (0 none .. 1 deep) and extra colour.
struct PanelDetail
{
    float recess = 0;
    RGBA mark = { 0, 0, 0, 0 }; // painted over the plate with its alpha
};

// A plate of dark blue steel cut to the lobe: brushed grain, a raised bevel lit from the top
// left, a brass trim inside the edge, and the panel's own recesses and marks.
bool Panel(const std::string& outDir, const char* id, int lobeIndex, int w, int h,
           const std::function<PanelDetail(float u, float v, float sx, float sy)>& detail)
{
    const WIN_Lobe& lobe = WIN_Lobes[lobeIndex - 1];
    std::vector<float> mask = LobeMask(lobe, w, h);
    std::vector<float> soft = Blur(mask, w, h, std::max(2, w / 64));
    std::vector<float> inner = Blur(mask, w, h, std::max(4, w / 24));
    std::vector<RGBA> px((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            size_t i = (size_t)y * w + x;
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float sx = lobe.left + u * lobe.width, sy = lobe.top + v * lobe.height;
            auto at = [&](const std::vector<float>& f, int dx, int dy) {
                return f[(size_t)std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)];
            };
            float slope = at(soft, -1, -1) - at(soft, 1, 1);
            float grain = Noise(u * 3, v * 90, 3) * 0.5f + Noise(u * 7, v * 200, 4) * 0.5f;
            float r = 0.20f + 0.05f * grain, g = 0.23f + 0.05f * grain, b = 0.30f + 0.06f * grain;
            // The bevel: bright where the edge faces the light, dark on the far side.
            float light = std::clamp(slope * (float)w / 40.0f, -0.5f, 0.5f);
            r += light * 0.55f;
            g += light * 0.58f;
            b += light * 0.65f;
            // A brass line just inside the outline.
            float trim = 1.0f - Smooth(0.0f, 0.08f, fabsf(inner[i] - 0.55f));
            r = Mix(r, 0.78f, trim * 0.8f);
            g = Mix(g, 0.60f, trim * 0.8f);
            b = Mix(b, 0.28f, trim * 0.8f);
            PanelDetail d = detail(u, v, sx, sy);
            float k = 1.0f - 0.75f * Clamp01(d.recess);
            r *= k;
            g *= k;
            b *= k;
            r = Mix(r, d.mark.r, d.mark.a);
            g = Mix(g, d.mark.g, d.mark.a);
            b = Mix(b, d.mark.b, d.mark.a);
            px[i] = { r, g, b, mask[i] };
        }
    return Write(outDir, id, w, h, px, true);
}

// A recessed well in the lobe's ellipse with a lit lip.
PanelDetail Well(const WIN_Lobe& lobe, float u, float v)
{
    PanelDetail d;
    if (!lobe.hasEllipse)
        return d;
    float e = EllipseRadius(lobe, u, v);
    d.recess = 1.0f - Smooth(0.80f, 0.86f, e);
    float lip = 1.0f - Smooth(0.0f, 0.05f, fabsf(e - 0.9f));
    float side = Clamp01(0.5f - (u - (lobe.ellipse[0] + lobe.ellipse[2]) * 0.5f) -
                         (v - (lobe.ellipse[1] + lobe.ellipse[3]) * 0.5f));
    d.mark = { 0.55f + 0.3f * side, 0.58f + 0.3f * side, 0.66f + 0.3f * side, lip * 0.7f };
    return d;
}

// The distance from the screen centre, as the interface measures it on a 4:3 screen.
float ScreenRadius(float sx, float sy)
{
    float dx = (sx - 0.5f) * 1.3333f, dy = sy - 0.5f;
    return sqrtf(dx * dx + dy * dy);
}

// ---- Glows and icons (drawn added, black is nothing) ----

float Glow(float d, float width)
{
    return expf(-(d * d) / (width * width));
}

// Distance to a segment.
float Segment(float px, float py, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return sqrtf(ex * ex + ey * ey);
}

// Distance to the outline of an axis-aligned box.
float BoxOutline(float px, float py, float x0, float y0, float x1, float y1)
{
    float d = Segment(px, py, x0, y0, x1, y0);
    d = std::min(d, Segment(px, py, x1, y0, x1, y1));
    d = std::min(d, Segment(px, py, x1, y1, x0, y1));
    return std::min(d, Segment(px, py, x0, y1, x0, y0));
}

// The five-pointed star's signed distance (negative inside), centred at 0.5, 0.5, one tip up.
float StarDistance(float u, float v, float outer, float inner)
{
    float px[10], py[10];
    for (int i = 0; i < 10; i++)
    {
        float a = PI * i / 5.0f;
        float r = (i % 2) ? inner : outer;
        px[i] = 0.5f + r * sinf(a);
        py[i] = 0.5f - r * cosf(a);
    }
    float d = 1.0f;
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++)
    {
        d = std::min(d, Segment(u, v, px[j], py[j], px[i], py[i]));
        if ((py[i] > v) != (py[j] > v) && u < (px[j] - px[i]) * (v - py[i]) / (py[j] - py[i]) + px[i])
            in = !in;
    }
    return in ? -d : d;
}

// ---- Text ----

bool OpenFace(FT_Library lib, const char* file, FT_Face* face)
{
    for (const char* dir :
         { "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/" })
        if (FT_New_Face(lib, (std::string(dir) + file).c_str(), 0, face) == 0)
            return true;
    fprintf(stderr, "gen_textures_hud: the font %s is not installed (package fonts-dejavu-core)\n", file);
    return false;
}

// Writes text white into a grey image (w wide), centred in the row from top to top + rowHeight,
// each glyph widened by stretch (the row is shown squeezed across).
void DrawText(FT_Face face, std::vector<float>& grey, int w, int top, int rowHeight, const char* text,
              float stretch)
{
    int pixels = rowHeight * 62 / 100;
    int width = 0;
    // A long text is made smaller until it fits the row with a margin.
    for (;;)
    {
        FT_Set_Pixel_Sizes(face, (FT_UInt)lroundf(pixels * stretch), (FT_UInt)pixels);
        width = 0;
        for (const char* c = text; *c; c++)
            if (FT_Load_Char(face, (unsigned char)*c, FT_LOAD_DEFAULT) == 0)
                width += (int)(face->glyph->advance.x >> 6);
        if (width <= w * 92 / 100 || pixels <= 6)
            break;
        pixels--;
    }
    int pen = (w - width) / 2;
    int baseline = top + rowHeight / 2 + pixels * 36 / 100;
    for (const char* c = text; *c; c++)
    {
        if (FT_Load_Char(face, (unsigned char)*c, FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned int j = 0; j < g->bitmap.rows; j++)
            for (unsigned int i = 0; i < g->bitmap.width; i++)
            {
                int x = pen + g->bitmap_left + (int)i, y = baseline - g->bitmap_top + (int)j;
                if (x < 0 || x >= w || y < top || y >= top + rowHeight)
                    continue;
                float a = g->bitmap.buffer[j * g->bitmap.pitch + i] / 255.0f;
                float& p = grey[(size_t)y * w + x];
                p = std::max(p, a);
            }
        pen += (int)(g->advance.x >> 6);
    }
}

// The tooltip texts, one a row, in the order of the interface's tooltip table.
const char* const TOOLTIPS[] = {
    "Play full screen", "Play in a window", "Back to the title", "Pause the game", "Settings",
    "Resume the game",  "Time used so far", "Level objectives",  "Game speed",
};

bool TooltipTexts(const std::string& outDir)
{
    const int W = 512, H = 512, ROWS = 16, ROW = H / ROWS;
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    FT_Face face;
    if (!OpenFace(lib, "DejaVuSans-Bold.ttf", &face))
    {
        FT_Done_FreeType(lib);
        return false;
    }
    std::vector<float> grey((size_t)W * H, 0.0f);
    // A row is 16:1 but shows as 0.13 x 0.03 of a 4:3 screen (about 5.8:1): glyphs are drawn
    // wide so that they read upright on screen.
    float stretch = 16.0f / (0.13f * 4.0f / (0.03f * 3.0f));
    for (int i = 0; i < (int)(sizeof TOOLTIPS / sizeof TOOLTIPS[0]); i++)
        DrawText(face, grey, W, i * ROW, ROW, TOOLTIPS[i], stretch);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    std::vector<RGBA> px((size_t)W * H);
    for (size_t i = 0; i < px.size(); i++)
        px[i] = { grey[i], grey[i], grey[i], 1.0f };
    return Write(outDir, "TEX_TOOLTIPSTEXT", W, H, px, false);
}

// ---- Environment pictures (seen in the closed iris) ----

RGBA EnvironmentPicture(float u, float v, int environment)
{
    float x = u * 2 - 1, y = v * 2 - 1;
    float r = sqrtf(x * x + y * y), a = atan2f(y, x);
    if (environment == 0)
    {
        // Warm stone: concentric courses of slabs round a lit centre.
        float course = r * 9.0f;
        float joint = 1.0f - Smooth(0.0f, 0.1f, fabsf(course - roundf(course)));
        float cells = 8.0f + 5.0f * floorf(course);
        float across = a / (2 * PI) * cells + Hash((int)floorf(course), 0, 5) * 3;
        float seam = 1.0f - Smooth(0.0f, 0.06f, fabsf(across - roundf(across)));
        float tone = Hash((int)floorf(course), (int)floorf(across) + 999, 7) * 0.12f;
        float grain = Noise(u * 40, v * 40, 9) * 0.1f;
        float lit = 0.55f + 0.45f * (1.0f - Smooth(0.0f, 1.2f, r));
        float shade = (0.55f + tone + grain - 0.25f * std::max(joint, seam)) * lit;
        return { shade * 1.0f, shade * 0.82f, shade * 0.6f, 1.0f };
    }
    // Blue steel: triangular plates with glowing seams.
    float s = 7.0f;
    float qx = (x * 0.57735f * 2.0f) * s, qy = (y - x * 0.57735f) * s;
    float fx = qx - floorf(qx), fy = qy - floorf(qy);
    float e = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
    e = std::min(e, fabsf(fx + fy - 1.0f) * 0.7f);
    float seam = 1.0f - Smooth(0.0f, 0.07f, e);
    float tone = Hash((int)floorf(qx), (int)floorf(qy) * 2 + (fx + fy > 1 ? 1 : 0), 9) * 0.1f;
    float lit = 0.5f + 0.5f * (1.0f - Smooth(0.0f, 1.3f, r));
    float base = (0.35f + tone + Noise(u * 50, v * 50, 2) * 0.08f) * lit;
    return { base * 0.7f + seam * 0.1f, base * 0.85f + seam * 0.5f, base * 1.1f + seam * 0.8f, 1.0f };
}

} // namespace

CG_GENERATOR(textures_hud)
{
    bool ok = true;

    // The ring: a band of brushed steel, outer edge at v 0, inner at v 1, with a rivet in each
    // of its 15 repeats.
    ok &= Image(outDir, "TEX_SURROUND", 256, 64, false, [](float u, float v) {
        float profile = sinf(v * PI);
        float grain = Noise(u * 200, v * 6, 1, 200) * 0.08f;
        float shade = 0.22f + 0.38f * powf(profile, 0.6f) + grain - 0.18f * (1.0f - Smooth(0.0f, 0.12f, v));
        float groove = 1.0f - Smooth(0.0f, 0.04f, fabsf(v - 0.72f));
        shade -= 0.12f * groove;
        float rx = (u - 0.5f) * 4.0f, ry = v - 0.4f;
        float rivet = sqrtf(rx * rx + ry * ry);
        if (rivet < 0.16f)
            shade = 0.45f + 0.35f * (0.16f - rivet) / 0.16f - 0.2f * (rx + ry);
        return RGBA{ shade * 0.92f, shade * 0.96f, shade * 1.05f, 1.0f };
    });

    // The clock: a round dark face with twelve ticks.
    const WIN_Lobe& l1 = WIN_Lobes[0];
    ok &= Panel(outDir, "TEX_PANEL01", 1, 256, 256, [&](float u, float v, float, float) {
        PanelDetail d = Well(l1, u, v);
        float e = EllipseRadius(l1, u, v);
        float cx = (l1.ellipse[0] + l1.ellipse[2]) * 0.5f, cy = (l1.ellipse[1] + l1.ellipse[3]) * 0.5f;
        float a = atan2f(v - cy, u - cx);
        float tick = fabsf(fmodf(a / (2 * PI) * 12.0f + 12.5f, 1.0f) - 0.5f);
        if (e > 0.66f && e < 0.78f && tick < 0.06f)
            d.mark = { 0.75f, 0.78f, 0.82f, 0.9f };
        return d;
    });
    // The menu button's seat.
    const WIN_Lobe& l2 = WIN_Lobes[1];
    ok &= Panel(outDir, "TEX_PANEL02", 2, 256, 256,
                [&](float u, float v, float, float) { return Well(l2, u, v); });
    // The objectives: a dark inlay along the arc the text runs on.
    ok &= Panel(outDir, "TEX_PANEL03", 3, 512, 512, [](float, float, float sx, float sy) {
        PanelDetail d;
        float r = ScreenRadius(sx, sy);
        d.recess = 1.0f - Smooth(0.022f, 0.03f, fabsf(r - 0.513f));
        return d;
    });
    const WIN_Lobe& l4 = WIN_Lobes[3];
    ok &= Panel(outDir, "TEX_PANEL04", 4, 256, 256,
                [&](float u, float v, float, float) { return Well(l4, u, v); });
    // The speed: a groove where the slider lies, turned with it.
    ok &= Panel(outDir, "TEX_PANEL05", 5, 256, 256, [](float, float, float sx, float sy) {
        PanelDetail d;
        float c = cosf(0.75f), s = sinf(0.75f);
        float dx = (sx - 0.765f) * 1.3333f, dy = sy - 0.875f;
        float along = (dx * c - dy * s) / 1.3333f, across = dx * s + dy * c;
        float inside =
            (1.0f - Smooth(0.065f, 0.072f, fabsf(along))) * (1.0f - Smooth(0.027f, 0.033f, fabsf(across)));
        d.recess = inside;
        return d;
    });

    // The clock's warning: a red glow over the face.
    ok &= Image(outDir, "TEX_PANEL01WARNING", 256, 256, false, [&](float u, float v) {
        float e = EllipseRadius(l1, u, v);
        float g = Glow(e, 0.9f) * (InLobe(l1, u, v) ? 1.0f : 0.5f);
        return RGBA{ g, g * 0.12f, g * 0.05f, 1.0f };
    });
    // The menu icon's glow: three bars.
    ok &= Image(outDir, "TEX_PANEL02FX", 128, 128, false, [](float u, float v) {
        float d = 1.0f;
        for (float y : { 0.34f, 0.5f, 0.66f })
            d = std::min(d, Segment(u, v, 0.3f, y, 0.7f, y));
        float g = Glow(d, 0.045f) + 0.35f * Glow(d, 0.12f);
        return RGBA{ g * 0.55f, g * 0.85f, g, 1.0f };
    });
    // The window button: the hover glow (right half), the icon shown in a window (a frame with
    // arrows going out to the corners) and the one shown in full screen (a small window).
    ok &= Image(outDir, "TEX_PANEL04FX", 256, 128, false, [](float u, float v) {
        float g = 0;
        if (u >= 0.5f)
        {
            float x = (u - 0.75f) * 4.0f, y = (v - 0.5f) * 2.0f;
            g = Glow(sqrtf(x * x + y * y), 0.6f);
        }
        else if (v >= 0.25f && v <= 0.75f)
        {
            float x = fmodf(u, 0.25f) * 4.0f, y = (v - 0.25f) * 2.0f;
            float d;
            if (u >= 0.25f)
            {
                d = BoxOutline(x, y, 0.3f, 0.3f, 0.7f, 0.7f);
                for (float sx : { -1.0f, 1.0f })
                    for (float sy : { -1.0f, 1.0f })
                        d = std::min(d, Segment(x, y, 0.5f + 0.25f * sx, 0.5f + 0.25f * sy, 0.5f + 0.42f * sx,
                                                0.5f + 0.42f * sy));
            }
            else
            {
                d = BoxOutline(x, y, 0.22f, 0.3f, 0.78f, 0.72f);
                d = std::min(d, Segment(x, y, 0.22f, 0.38f, 0.78f, 0.38f));
            }
            g = Glow(d, 0.04f) + 0.3f * Glow(d, 0.1f);
        }
        return RGBA{ g * 0.6f, g * 0.85f, g, 1.0f };
    });
    // The slider's fill: a bright bar, soft across.
    ok &= Image(outDir, "TEX_PANEL05FX", 256, 32, false, [](float u, float v) {
        float across = Glow(v - 0.5f, 0.22f);
        float g = across * (0.75f + 0.25f * u);
        return RGBA{ g * 0.35f, g * 0.8f, g, 1.0f };
    });

    // The tooltip plate: a rounded slab, pale so that the text darkens it.
    ok &= Image(outDir, "TEX_TOOLTIPS", 256, 64, true, [](float u, float v) {
        float x = fabsf(u - 0.5f) * 2.0f, y = fabsf(v - 0.5f) * 2.0f;
        float ex = std::max(0.0f, x - 0.86f) / 0.14f, ey = std::max(0.0f, y - 0.44f) / 0.56f;
        float e = sqrtf(ex * ex + ey * ey);
        float alpha = 1.0f - Smooth(0.92f, 1.0f, e);
        float rim = Smooth(0.7f, 0.9f, e);
        float shade = 0.78f - 0.12f * v - 0.3f * rim;
        return RGBA{ shade * 0.95f, shade * 0.93f, shade * 0.82f, alpha };
    });
    ok &= TooltipTexts(outDir);

    // The iris blades' shading: nothing in the middle, darker toward the edges.
    ok &= Image(outDir, "TEX_EYESHADOW", 64, 128, false, [](float u, float v) {
        float edge = std::max(fabsf(u - 0.5f) * 2.0f, fabsf(v - 0.5f) * 2.0f);
        float g = 0.55f * Smooth(0.45f, 1.0f, edge);
        return RGBA{ g, g, g, 1.0f };
    });

    // A gold star.
    ok &= Image(outDir, "TEX_MENUBUTTON", 128, 128, true, [](float u, float v) {
        float d = StarDistance(u, v, 0.48f, 0.19f);
        float alpha = 1.0f - Smooth(-0.01f, 0.01f, d);
        float shine = Clamp01(1.0f - (u + v) * 0.6f) * 0.5f;
        float edge = Smooth(-0.06f, 0.0f, d);
        return RGBA{ 0.95f + shine, 0.75f + shine - 0.2f * edge, 0.2f + shine * 0.5f, alpha };
    });

    // The iris pictures of environments 0 and 1; the later environments paint theirs from their
    // floors with the grounds.
    for (int e = 0; e <= 1; e++)
    {
        char id[32];
        snprintf(id, sizeof id, "TEX_E%02d_PIC", e);
        ok &=
            Image(outDir, id, 256, 256, false, [e](float u, float v) { return EnvironmentPicture(u, v, e); });
    }
    return ok;
}
