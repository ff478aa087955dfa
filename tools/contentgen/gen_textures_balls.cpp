// Ball textures: the 4 x 4 sphere atlas (shaded spheres, the icons containers show, a neutral
// white sphere that signs tint), the soft glow, the crackling electric ring, the black hole's
// spiral and the bright trail behind a bouncing die. Every image is drawn here from shapes and
// noise; the additive ones fade their colour to black at the edge.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contentgen.h"

namespace {

const float PI = 3.14159265f;

struct Texel
{
    float r, g, b, a;
};

typedef std::function<Texel(float u, float v, int cell)> CellShader;

// An image of columns x rows cells of cellSize pixels, each pixel the mean of 3 x 3 samples; row 0
// is the top of the image (v 0).
bool WriteAtlas(const std::string& outDir, const char* id, int cellSize, int columns, int rows,
                const CellShader& shade)
{
    int width = cellSize * columns, height = cellSize * rows;
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            int cell = (y / cellSize) * columns + x / cellSize;
            Texel sum = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 3; sy++)
                for (int sx = 0; sx < 3; sx++)
                {
                    float u = ((float)(x % cellSize) + (sx + 0.5f) / 3.0f) / (float)cellSize;
                    float v = ((float)(y % cellSize) + (sy + 0.5f) / 3.0f) / (float)cellSize;
                    Texel t = shade(u, v, cell);
                    // Colour is averaged weighted by coverage, so edges do not darken.
                    sum.r += t.r * t.a / 9.0f;
                    sum.g += t.g * t.a / 9.0f;
                    sum.b += t.b * t.a / 9.0f;
                    sum.a += t.a / 9.0f;
                }
            float inv = sum.a > 0.0001f ? 1.0f / sum.a : 0.0f;
            const float c[4] = { sum.r * inv, sum.g * inv, sum.b * inv, sum.a };
            uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            for (int k = 0; k < 4; k++)
            {
                float v = c[k] < 0.0f ? 0.0f : (c[k] > 1.0f ? 1.0f : c[k]);
                p[k] = (uint8_t)lroundf(v * 255.0f);
            }
        }
    }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), true);
}

// An additive image: the colour carries the brightness, alpha is full.
bool WriteAdditive(const std::string& outDir, const char* id, int width, int height,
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
                    sum.r += t.r / 9.0f;
                    sum.g += t.g / 9.0f;
                    sum.b += t.b / 9.0f;
                }
            const float c[4] = { sum.r, sum.g, sum.b, 1.0f };
            uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            for (int k = 0; k < 4; k++)
            {
                float v = c[k] < 0.0f ? 0.0f : (c[k] > 1.0f ? 1.0f : c[k]);
                p[k] = (uint8_t)lroundf(v * 255.0f);
            }
        }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), true);
}

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float Smooth(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Lattice(int x, int y, int seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float)(h & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, int seed)
{
    int ix = (int)floorf(x), iy = (int)floorf(y);
    float fx = x - (float)ix, fy = y - (float)iy;
    float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(float x, float y, int seed)
{
    float sum = 0.0f, amplitude = 0.5f;
    for (int octave = 0; octave < 4; octave++)
    {
        sum += amplitude * Noise(x, y, seed + octave * 17);
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / 0.9375f;
}

// A point of a sphere cell: x right, y up, both -1..1 over the cell; inside when d < 1.
struct SpherePoint
{
    float x, y, d;
    float nx, ny, nz; // the surface normal, z toward the viewer
    float diffuse, specular, rim;
    float cover; // alpha of the disc edge
};

const float SPHERE_RADIUS = 0.92f;

SpherePoint Sphere(float u, float v)
{
    SpherePoint s;
    s.x = (u * 2.0f - 1.0f) / SPHERE_RADIUS;
    s.y = (1.0f - v * 2.0f) / SPHERE_RADIUS;
    s.d = sqrtf(s.x * s.x + s.y * s.y);
    float inside = s.d < 1.0f ? s.d : 1.0f;
    s.nx = s.x;
    s.ny = s.y;
    s.nz = sqrtf(1.0f - inside * inside);
    // Light from the upper left, in front.
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f;
    float nl = s.nx * lx + s.ny * ly + s.nz * lz;
    s.diffuse = nl > 0.0f ? nl : 0.0f;
    float hz = s.nz * 2.0f * nl - lz; // reflected light toward the viewer
    s.specular = powf(Clamp01(hz), 28.0f);
    s.rim = powf(1.0f - s.nz, 3.0f);
    s.cover = Smooth(1.0f, 0.97f, s.d);
    return s;
}

// A shaded sphere of a base colour, with a gentle pattern band so that its turning shows.
Texel ShadedSphere(float u, float v, float r, float g, float b, float shine)
{
    SpherePoint s = Sphere(u, v);
    float band = 0.92f + 0.08f * Smooth(0.25f, 0.0f, fabsf(s.x * 0.7f + s.y * 0.7f));
    float light = (0.28f + 0.85f * s.diffuse) * band;
    float highlight = s.specular * shine;
    return Texel{ r * light + highlight - s.rim * 0.15f, g * light + highlight - s.rim * 0.15f,
                  b * light + highlight - s.rim * 0.15f, s.cover };
}

Texel Over(Texel under, Texel over)
{
    return Texel{ Mix(under.r, over.r, over.a), Mix(under.g, over.g, over.a), Mix(under.b, over.b, over.a),
                  under.a + over.a * (1.0f - under.a) };
}

// Distance from point (x, y) to the segment a..b.
float Segment(float x, float y, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    float ex = x - ax - t * dx, ey = y - ay - t * dy;
    return sqrtf(ex * ex + ey * ey);
}

// Chrome: the sky and floor reflected in bands, cold highlights.
Texel Metal(float u, float v)
{
    SpherePoint s = Sphere(u, v);
    float horizon = s.ny * 0.8f + s.nx * 0.25f;
    float sky = Smooth(-0.05f, 0.35f, horizon);
    float grey = Mix(0.32f, 0.82f, sky) * (0.55f + 0.45f * s.diffuse);
    grey += s.specular * 0.9f + 0.12f * Smooth(0.0f, -0.1f, horizon) * (1.0f - s.nz);
    return Texel{ grey * 0.95f, grey * 0.98f, grey * 1.05f, s.cover };
}

// A cut gem seen from above: an octagonal crown of facets in cyan.
Texel Crystal(float u, float v)
{
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float a = atan2f(y, x);
    float d = sqrtf(x * x + y * y);
    float sector = floorf((a + PI) / (PI / 4.0f));
    float centreA = (sector + 0.5f) * (PI / 4.0f) - PI;
    float edge = 0.86f / cosf(a - centreA); // the octagon's outline
    float cover = Smooth(edge, edge - 0.03f, d);
    float table = 0.42f / cosf(a - centreA);
    float facet = d < table ? 0.95f : 0.45f + 0.45f * (0.5f + 0.5f * cosf(centreA * 3.0f + 0.6f));
    float sparkle = powf(Clamp01(1.0f - Segment(x, y, -0.5f, 0.1f, -0.1f, 0.5f) * 8.0f), 2.0f);
    return Texel{ 0.45f * facet + sparkle, 0.85f * facet + sparkle, 1.0f * facet + sparkle, cover };
}

// A flying saucer: a grey disc with a glass dome and lights round the rim.
Texel Hover(float u, float v)
{
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float disc = sqrtf(x * x + (y * 2.4f) * (y * 2.4f));
    Texel t = { 0, 0, 0, 0 };
    if (disc < 0.92f)
    {
        float shade = 0.45f + 0.45f * Clamp01(0.6f - y * 2.0f);
        t = Texel{ shade * 0.8f, shade * 0.85f, shade * 0.9f, Smooth(0.92f, 0.88f, disc) };
        for (int k = 0; k < 5; k++)
        {
            float lx = -0.6f + 0.3f * (float)k, ly = -0.08f;
            float l = sqrtf((x - lx) * (x - lx) + (y - ly) * (y - ly));
            float glow = Smooth(0.09f, 0.03f, l);
            t.r = Mix(t.r, 1.0f, glow);
            t.g = Mix(t.g, 0.9f, glow);
            t.b = Mix(t.b, 0.3f, glow);
        }
    }
    float dome = sqrtf(x * x + (y - 0.18f) * (y - 0.18f) * 1.6f);
    if (dome < 0.42f && y > 0.0f)
    {
        float hl = Smooth(0.2f, 0.0f, sqrtf((x + 0.12f) * (x + 0.12f) + (y - 0.35f) * (y - 0.35f)));
        t = Over(t, Texel{ 0.45f + hl, 0.75f + hl, 0.95f, Smooth(0.42f, 0.39f, dome) });
    }
    return t;
}

// A black bomb with a short fuse and a spark at its end.
Texel Bomb(float u, float v)
{
    Texel t = ShadedSphere(u * 1.12f - 0.06f, v * 1.12f - 0.0f, 0.16f, 0.16f, 0.19f, 0.9f);
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float neck = Segment(x, y, 0.35f, 0.45f, 0.52f, 0.64f);
    if (neck < 0.09f)
        t = Over(t, Texel{ 0.55f, 0.5f, 0.42f, Smooth(0.09f, 0.07f, neck) });
    float fuse = Segment(x, y, 0.52f, 0.64f, 0.72f, 0.86f);
    if (fuse < 0.035f)
        t = Over(t, Texel{ 0.8f, 0.7f, 0.5f, 1.0f });
    float spark = sqrtf((x - 0.75f) * (x - 0.75f) + (y - 0.89f) * (y - 0.89f));
    t = Over(t, Texel{ 1.0f, 0.85f, 0.3f, Smooth(0.12f, 0.02f, spark) });
    return t;
}

// A green sphere with four arrow heads: it moves where it is led.
Texel Move(float u, float v)
{
    Texel t = ShadedSphere(u, v, 0.2f, 0.75f, 0.25f, 0.7f);
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float ax = fabsf(x), ay = fabsf(y);
    float bar = (ax < 0.08f && ay < 0.55f) || (ay < 0.08f && ax < 0.55f) ? 1.0f : 0.0f;
    float m = ax > ay ? ax : ay, n = ax > ay ? ay : ax;
    float head = (m > 0.4f && m < 0.68f && n < (0.68f - m) * 0.9f) ? 1.0f : 0.0f;
    float mark = bar > head ? bar : head;
    return Over(t, Texel{ 0.92f, 1.0f, 0.9f, mark * t.a });
}

// A white die face showing five pips.
Texel Die(float u, float v)
{
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float ax = fabsf(x) - 0.62f, ay = fabsf(y) - 0.62f;
    float outside = sqrtf((ax > 0 ? ax * ax : 0) + (ay > 0 ? ay * ay : 0));
    float cover = Smooth(0.24f, 0.21f, outside);
    float shade = 0.82f + 0.15f * (0.5f - 0.5f * (x - y) * 0.5f);
    Texel t = { shade, shade, shade * 0.97f, cover };
    const float pips[5][2] = {
        { 0, 0 }, { -0.45f, 0.45f }, { 0.45f, -0.45f }, { -0.45f, -0.45f }, { 0.45f, 0.45f }
    };
    for (const auto& p : pips)
    {
        float d = sqrtf((x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]));
        t = Over(t, Texel{ 0.1f, 0.1f, 0.12f, Smooth(0.17f, 0.14f, d) * cover });
    }
    return t;
}

// A red sphere with a white bar: the ball that can be held in place.
Texel Stop(float u, float v)
{
    Texel t = ShadedSphere(u, v, 0.85f, 0.12f, 0.1f, 0.6f);
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float bar = (fabsf(x) < 0.5f && fabsf(y) < 0.13f) ? 1.0f : 0.0f;
    return Over(t, Texel{ 1.0f, 1.0f, 1.0f, bar * t.a });
}

// Pale frosted blue with cracks.
Texel Ice(float u, float v)
{
    Texel t = ShadedSphere(u, v, 0.7f, 0.88f, 1.0f, 1.0f);
    float crack = fabsf(Fbm(u * 6.0f, v * 6.0f, 5) - 0.5f);
    float line = Smooth(0.035f, 0.0f, crack);
    float frost = Fbm(u * 14.0f, v * 14.0f, 9) * 0.18f;
    return Texel{ t.r * (1.0f - 0.3f * line) + frost, t.g * (1.0f - 0.2f * line) + frost, t.b + frost, t.a };
}

// Glowing orange with flickering flame across it.
Texel Fire(float u, float v)
{
    SpherePoint s = Sphere(u, v);
    float flame = Fbm(u * 5.0f, v * 5.0f + 3.0f, 21);
    float heat = Clamp01(0.35f + 0.65f * s.nz) * (0.6f + 0.6f * flame);
    return Texel{ Clamp01(0.5f + heat * 0.8f), Clamp01(heat * 0.8f - 0.05f),
                  Clamp01(heat * heat * 0.35f - 0.1f), s.cover };
}

// A soap bubble: clear in the middle, rainbow rim, a bright window.
Texel Bubble(float u, float v)
{
    SpherePoint s = Sphere(u, v);
    float rim = Smooth(0.55f, 1.0f, s.d);
    float hue = s.d * 6.0f + atan2f(s.y, s.x);
    Texel t = { 0.7f + 0.3f * sinf(hue), 0.7f + 0.3f * sinf(hue + 2.1f), 0.8f + 0.2f * sinf(hue + 4.2f),
                s.cover * (0.18f + 0.7f * rim) };
    float window = Smooth(0.16f, 0.08f, sqrtf((s.x + 0.38f) * (s.x + 0.38f) + (s.y - 0.4f) * (s.y - 0.4f)));
    return Over(t, Texel{ 1.0f, 1.0f, 1.0f, window * s.cover });
}

// A steel-blue sphere with a red horseshoe magnet on it.
Texel Magnet(float u, float v)
{
    Texel t = ShadedSphere(u, v, 0.35f, 0.45f, 0.62f, 0.8f);
    float x = u * 2.0f - 1.0f, y = 1.0f - v * 2.0f;
    float ring = fabsf(sqrtf(x * x + (y - 0.05f) * (y - 0.05f)) - 0.36f);
    float arch = (ring < 0.12f && y > 0.05f) ? 1.0f : 0.0f;
    float legs = ((fabsf(fabsf(x) - 0.36f) < 0.12f) && y <= 0.05f && y > -0.45f) ? 1.0f : 0.0f;
    float tips = ((fabsf(fabsf(x) - 0.36f) < 0.12f) && y <= -0.3f && y > -0.45f) ? 1.0f : 0.0f;
    Texel mark =
        tips > 0 ? Texel{ 0.92f, 0.92f, 0.95f, t.a } : Texel{ 0.9f, 0.15f, 0.12f, (arch + legs) * t.a };
    return Over(t, mark);
}

Texel BallCell(float u, float v, int cell)
{
    switch (cell)
    {
    case 0:
        return ShadedSphere(u, v, 0.9f, 0.9f, 0.9f, 0.6f); // neutral: tinted by signs
    case 1:
        return Crystal(u, v);
    case 2:
        return Metal(u, v);
    case 3:
        return Hover(u, v);
    case 4:
        return Bomb(u, v);
    case 5:
        return Move(u, v);
    case 6:
        return Die(u, v);
    case 7:
        return Stop(u, v);
    case 8:
        return Ice(u, v);
    case 9:
        return Fire(u, v);
    case 10:
        return Bubble(u, v);
    case 11:
        return Magnet(u, v);
    case 12:
        return ShadedSphere(u, v, 0.92f, 0.12f, 0.1f, 0.7f);
    case 13:
        return ShadedSphere(u, v, 0.15f, 0.8f, 0.18f, 0.7f);
    case 14:
        return ShadedSphere(u, v, 0.15f, 0.35f, 0.95f, 0.7f);
    default:
        return ShadedSphere(u, v, 0.98f, 0.85f, 0.12f, 0.7f);
    }
}

// The glow: a soft white falloff, black at the edge (drawn additively).
Texel GlowTexel(float u, float v)
{
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float d = sqrtf(x * x + y * y);
    float g = powf(Clamp01(1.0f - d), 1.8f) * 0.85f + expf(-d * d * 9.0f) * 0.25f;
    return Texel{ g, g, g, 1.0f };
}

// The electric ring: jagged bright strokes circling just outside a ball's edge.
Texel ElecTexel(float u, float v)
{
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float d = sqrtf(x * x + y * y);
    float a = atan2f(y, x);
    float c = 0.0f;
    for (int k = 0; k < 3; k++)
    {
        float wobble = (Noise(a * 4.0f + 10.0f * (float)k, 0.0f, 31 + k) - 0.5f) * 0.14f;
        float line = fabsf(d - (0.78f + wobble));
        float gap = Smooth(0.35f, 0.55f, Noise(a * 2.5f + (float)k * 7.0f, 3.0f, 41 + k));
        c += expf(-line * line * 3000.0f) * gap + expf(-line * line * 250.0f) * 0.25f * gap;
    }
    c *= Smooth(1.0f, 0.9f, d);
    return Texel{ c * 0.75f, c * 0.9f, c, 1.0f };
}

// The black hole: a dark spiral of three arms, clear outside and at its rim.
Texel HoleTexel(float u, float v, int)
{
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float d = sqrtf(x * x + y * y);
    float a = atan2f(y, x);
    float arm = 0.5f + 0.5f * cosf(3.0f * a + 9.0f * sqrtf(d));
    float body = Smooth(1.0f, 0.35f, d);
    float alpha = body * (0.35f + 0.65f * arm) + Smooth(0.3f, 0.0f, d);
    float tint = 0.05f + 0.35f * arm * d;
    return Texel{ tint * 0.5f, tint * 0.4f, tint, Clamp01(alpha) };
}

// The die's trail: white-blue, brightest along the middle, fading across its width.
Texel TrailTexel(float u, float v)
{
    float across = fabsf(u * 2.0f - 1.0f);
    float c = powf(Clamp01(1.0f - across), 1.5f) * (0.35f + 0.65f * (1.0f - v));
    return Texel{ c * 0.75f, c * 0.9f, c, 1.0f };
}

} // namespace

CG_GENERATOR(textures_balls)
{
    bool ok = WriteAtlas(outDir, "TEX_BALLS", 128, 4, 4, BallCell);
    ok &= WriteAdditive(outDir, "TEX_BALLGLOW", 128, 128, GlowTexel);
    ok &= WriteAdditive(outDir, "TEX_BALLELEC", 128, 128, ElecTexel);
    ok &= WriteAtlas(outDir, "TEX_BLACKHOLE", 256, 1, 1, HoleTexel);
    ok &= WriteAdditive(outDir, "TEX_GEMTRAIL", 32, 64, TrailTexel);
    return ok;
}
