// Widget textures: the button frame, the slider bar, the step arrows and the check box, drawn
// from distance functions with 4 x 4 supersampling in one look (dark glass with a blue rim).
#include "contentgen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Colour
{
    float r, g, b, a; // 0..1, straight alpha
};

// A shape: the distance (pixels, negative inside) and the colour at a point.
struct Layer
{
    std::function<float(float, float)> distance;
    std::function<Colour(float, float)> colour;
};

struct Canvas
{
    int w, h;
    std::vector<float> rgba; // premultiplied while painting

    Canvas(int width, int height) : w(width), h(height), rgba((size_t)width * height * 4, 0.0f) {}

    // Paints a layer over the rectangle [x0, x1) x [y0, y1), coordinates local to its corner.
    void Paint(int x0, int y0, int x1, int y1, const Layer& layer)
    {
        const int S = 4;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
            {
                float cover = 0, r = 0, g = 0, b = 0, a = 0;
                for (int j = 0; j < S; j++)
                    for (int i = 0; i < S; i++)
                    {
                        float px = x - x0 + (i + 0.5f) / S, py = y - y0 + (j + 0.5f) / S;
                        if (layer.distance(px, py) > 0)
                            continue;
                        Colour c = layer.colour(px, py);
                        cover += 1;
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        a += c.a;
                    }
                if (cover == 0)
                    continue;
                float n = (float)(S * S);
                float* p = &rgba[((size_t)y * w + x) * 4];
                float sa = a / n;
                p[0] = r / n + p[0] * (1 - sa);
                p[1] = g / n + p[1] * (1 - sa);
                p[2] = b / n + p[2] * (1 - sa);
                p[3] = sa + p[3] * (1 - sa);
            }
    }

    bool Write(const std::string& path) const
    {
        std::vector<uint8_t> out((size_t)w * h * 4);
        for (size_t i = 0; i < (size_t)w * h; i++)
        {
            float a = rgba[i * 4 + 3];
            for (int k = 0; k < 3; k++)
            {
                float c = a > 0 ? rgba[i * 4 + k] / a : 0.0f;
                out[i * 4 + k] = (uint8_t)lroundf(std::clamp(c, 0.0f, 1.0f) * 255);
            }
            out[i * 4 + 3] = (uint8_t)lroundf(std::clamp(a, 0.0f, 1.0f) * 255);
        }
        return CG_WritePNG(path, w, h, out.data(), true);
    }
};

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

Colour Mix(Colour a, Colour b, float t)
{
    return { Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t) };
}

// Distance to a rounded rectangle centred at (cx, cy) with half sizes hx, hy and radius rad.
float RoundRect(float x, float y, float cx, float cy, float hx, float hy, float rad)
{
    float qx = fabsf(x - cx) - (hx - rad), qy = fabsf(y - cy) - (hy - rad);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return sqrtf(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
}

// The shared look: a glass body darkening downwards and a rim; "lit" is the hot state.
const Colour RIM = { 0.45f, 0.72f, 1.0f, 1.0f };
const Colour RIM_LIT = { 0.80f, 0.93f, 1.0f, 1.0f };
const Colour BODY_TOP = { 0.16f, 0.24f, 0.38f, 0.92f };
const Colour BODY_BOTTOM = { 0.06f, 0.09f, 0.16f, 0.92f };
const Colour BODY_TOP_LIT = { 0.26f, 0.42f, 0.64f, 0.95f };
const Colour BODY_BOTTOM_LIT = { 0.10f, 0.18f, 0.32f, 0.95f };
const Colour ACCENT = { 0.30f, 0.78f, 1.0f, 1.0f };
const Colour ACCENT_DEEP = { 0.08f, 0.38f, 0.70f, 1.0f };

// Paints a framed glass shape: the rim ring of width rim outside the body.
void Glass(Canvas& c, int x0, int y0, int x1, int y1, std::function<float(float, float)> shape, float rim,
           bool lit)
{
    float height = (float)(y1 - y0);
    c.Paint(x0, y0, x1, y1, { shape, [&](float, float) { return lit ? RIM_LIT : RIM; } });
    auto inner = [shape, rim](float x, float y) { return shape(x, y) + rim; };
    c.Paint(x0, y0, x1, y1, { inner, [&](float, float y) {
                                 float t = y / height;
                                 return lit ? Mix(BODY_TOP_LIT, BODY_BOTTOM_LIT, t)
                                            : Mix(BODY_TOP, BODY_BOTTOM, t);
                             } });
    // A soft highlight over the upper part of the body.
    auto shine = [inner, height](float x, float y) {
        return std::max(inner(x, y) + 3.0f, y - height * 0.42f);
    };
    c.Paint(x0, y0, x1, y1, { shine, [lit](float, float) {
                                 return Colour{ 1, 1, 1, lit ? 0.16f : 0.09f };
                             } });
}

// TEX_BUTTON: 256 x 256; the upper half at rest, the lower half hot or selected. Each half is
// three slices: the left cap (u 0..0.25), a middle that is stretched (u 0.25..0.75) and the right
// cap (u 0.75..1); the caps are half circles of the half height.
bool Button(const std::string& outDir)
{
    Canvas c(256, 256);
    for (int half = 0; half < 2; half++)
    {
        int y0 = half * 128;
        // The pill spans 64 pixels of cap on each side of the middle; its ends are round.
        auto pill = [](float x, float y) {
            float cy = 64.0f, r = 60.0f;
            float cx = std::clamp(x, 64.0f, 192.0f);
            float dx = x - cx, dy = y - cy;
            return sqrtf(dx * dx + dy * dy) - r;
        };
        Glass(c, 0, y0, 256, y0 + 128, pill, 5.0f, half == 1);
    }
    return c.Write(outDir + "/TEX/TEX_BUTTON.png");
}

// TEX_BAR: 256 x 64; the upper half the empty track, the lower half the filled one, both
// stretched along the bar.
bool Bar(const std::string& outDir)
{
    Canvas c(256, 64);
    auto band = [](float x, float y) { return RoundRect(x, y, 128, 16, 127, 13, 6); };
    Glass(c, 0, 0, 256, 32, band, 2.5f, false);
    c.Paint(0, 32, 256, 64, { band, [](float, float) { return RIM; } });
    auto fill = [band](float x, float y) { return band(x, y) + 2.5f; };
    c.Paint(0, 32, 256, 64, { fill, [](float, float y) { return Mix(ACCENT, ACCENT_DEEP, y / 32.0f); } });
    auto shine = [fill](float x, float y) { return std::max(fill(x, y) + 1.5f, y - 13.0f); };
    c.Paint(0, 32, 256, 64, { shine, [](float, float) { return Colour{ 1, 1, 1, 0.25f }; } });
    return c.Write(outDir + "/TEX/TEX_BAR.png");
}

// TEX_ARROWOFF and TEX_ARROWON: 128 x 128, an arrow pointing right inside a round glass button.
bool Arrow(const std::string& outDir, bool on)
{
    Canvas c(128, 128);
    auto disc = [](float x, float y) { return hypotf(x - 64, y - 64) - 58; };
    Glass(c, 0, 0, 128, 128, disc, 5.0f, on);
    // A triangle with rounded corners, its centre of area on the disc's centre.
    auto arrow = [](float x, float y) {
        const float ax = 44, ay = 30, bx = 44, by = 98, tx = 92, ty = 64;
        auto edge = [&](float x0, float y0, float x1, float y1) {
            float nx = y1 - y0, ny = x0 - x1, len = hypotf(nx, ny);
            return ((x - x0) * nx + (y - y0) * ny) / len;
        };
        float d = std::max({ edge(ax, ay, tx, ty), edge(tx, ty, bx, by), edge(bx, by, ax, ay) });
        return d + 4.0f;
    };
    Colour fillTop = on ? Colour{ 1, 1, 1, 1 } : ACCENT;
    Colour fillBottom = on ? ACCENT : ACCENT_DEEP;
    c.Paint(0, 0, 128, 128,
            { arrow, [&](float, float y) { return Mix(fillTop, fillBottom, (y - 30) / 68.0f); } });
    return c.Write(outDir + (on ? "/TEX/TEX_ARROWON.png" : "/TEX/TEX_ARROWOFF.png"));
}

// TEX_CHECKBOX: 128 x 128; the empty box in the upper left quarter, the ticked box in the lower
// left quarter; the right half is unused and clear.
bool CheckBox(const std::string& outDir)
{
    Canvas c(128, 128);
    auto box = [](float x, float y) { return RoundRect(x, y, 32, 32, 28, 28, 8); };
    for (int half = 0; half < 2; half++)
        Glass(c, 0, half * 64, 64, half * 64 + 64, box, 3.5f, false);
    auto tick = [](float x, float y) {
        auto segment = [&](float x0, float y0, float x1, float y1) {
            float dx = x1 - x0, dy = y1 - y0;
            float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return hypotf(x - x0 - t * dx, y - y0 - t * dy);
        };
        return std::min(segment(17, 33, 27, 44), segment(27, 44, 47, 19)) - 5.0f;
    };
    c.Paint(0, 64, 64, 128, { tick, [](float, float y) {
                                 return Mix(Colour{ 1, 1, 1, 1 }, ACCENT, y / 64.0f);
                             } });
    return c.Write(outDir + "/TEX/TEX_CHECKBOX.png");
}

} // namespace

CG_GENERATOR(textures_ui)
{
    return Button(outDir) && Bar(outDir) && Arrow(outDir, false) && Arrow(outDir, true) && CheckBox(outDir);
}
