// Effect textures: the coloured glows of the cluster bursts (also the strands that ribbons draw
// in three bands), a white glow and ring, an animated fire atlas, smoke puffs, crystal shards
// and the glare atlas. Every image is drawn here from shapes and noise, with alpha; the
// additive ones fade their colour to black at the edge as well.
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

// A shader gives the texel at (u, v) in 0..1 of one atlas cell; cell is its number.
typedef std::function<Texel(float u, float v, int cell)> CellShader;

// An image of columns x rows cells of cellSize pixels, each pixel the mean of 3 x 3 samples.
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
                    sum.r += t.r / 9.0f;
                    sum.g += t.g / 9.0f;
                    sum.b += t.b / 9.0f;
                    sum.a += t.a / 9.0f;
                }
            const float c[4] = { sum.r, sum.g, sum.b, sum.a };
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

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float Smooth(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Distance from the cell's centre, 1 at the middle of an edge.
float Radius(float u, float v)
{
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    return sqrtf(x * x + y * y);
}

// Value noise on a lattice, smoothly interpolated, and a sum of octaves of it.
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

// A glow: a wide soft falloff with a hot core, in the given hue.
Texel Glow(float u, float v, float r, float g, float b)
{
    float d = Radius(u, v);
    float halo = powf(Clamp01(1.0f - d), 2.2f);
    float core = expf(-d * d * 28.0f);
    float white = core * 0.85f;
    return Texel{ r * halo + white * (1.0f - r * halo), g * halo + white * (1.0f - g * halo),
                  b * halo + white * (1.0f - b * halo), Clamp01(halo + core) };
}

// The fire atlas: 16 frames, from a small white-hot flash through an orange ball to a dark red
// ragged cloud.
Texel Fire(float u, float v, int frame)
{
    float t = (float)frame / 15.0f;
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float d = sqrtf(x * x + y * y);
    float turbulence = Fbm(u * 5.0f + t * 3.0f, v * 5.0f - t * 2.0f, 11);
    float reach = (0.45f + 0.45f * t) * (0.7f + 0.6f * turbulence);
    float density = Smooth(reach, reach * 0.35f, d);
    density *= 1.0f - 0.55f * t;
    float heat = Clamp01(density * (1.3f - t));
    // white-yellow when hot, orange, then deep red
    float r = Clamp01(0.55f + heat * 1.2f);
    float g = Clamp01(heat * heat * 1.6f + 0.08f);
    float b = Clamp01(heat * heat * heat * 1.4f);
    return Texel{ r * density, g * density, b * density, density };
}

// Smoke puffs: four soft lumpy clouds, lit from the top left.
Texel Smoke(float u, float v, int cell)
{
    float d = Radius(u, v);
    float lumps = Fbm(u * 4.0f + (float)cell * 7.1f, v * 4.0f + (float)cell * 3.3f, 23 + cell);
    float density = Smooth(0.95f, 0.25f, d + (0.5f - lumps) * 0.55f);
    float light = 0.78f + 0.22f * Clamp01(1.0f - (u + v) * 0.6f) + 0.1f * (lumps - 0.5f);
    return Texel{ light, light, light, density * 0.9f };
}

// Crystal shards: four polygons, each shaded facet by facet about its centre, with bright rims.
struct Shard
{
    std::vector<float> points; // x, y pairs in -1..1
};

const Shard SHARDS[4] = {
    { { -0.15f, -0.9f, 0.55f, 0.35f, -0.35f, 0.8f } },
    { { 0.0f, -0.95f, 0.4f, -0.1f, 0.05f, 0.9f, -0.45f, 0.05f } },
    { { -0.7f, -0.6f, -0.35f, -0.8f, 0.75f, 0.65f, 0.5f, 0.8f } },
    { { -0.2f, -0.85f, 0.55f, -0.5f, 0.7f, 0.3f, 0.0f, 0.85f, -0.65f, 0.15f } },
};

Texel ShardTexel(float u, float v, int cell)
{
    const std::vector<float>& p = SHARDS[cell].points;
    int n = (int)p.size() / 2;
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float cx = 0.0f, cy = 0.0f;
    for (int i = 0; i < n; i++)
    {
        cx += p[2 * i] / (float)n;
        cy += p[2 * i + 1] / (float)n;
    }
    // Inside a convex polygon: on the same side of every edge; the nearest edge gives the rim and
    // the facet (the triangle from the centre to that edge).
    float nearest = 1e9f;
    int facet = 0;
    bool inside = true;
    for (int i = 0; i < n; i++)
    {
        float ax = p[2 * i], ay = p[2 * i + 1];
        float bx = p[(2 * i + 2) % (2 * n)], by = p[(2 * i + 3) % (2 * n)];
        float ex = bx - ax, ey = by - ay;
        float length = sqrtf(ex * ex + ey * ey);
        float side = (ex * (y - ay) - ey * (x - ax)) / length;
        float centreSide = ex * (cy - ay) - ey * (cx - ax);
        if ((side > 0.0f) != (centreSide > 0.0f))
            inside = false;
        float distance = fabsf(side);
        if (distance < nearest)
        {
            nearest = distance;
            facet = i;
        }
    }
    if (!inside)
        return Texel{ 0, 0, 0, 0 };
    float shade = 0.55f + 0.45f * (float)((facet * 5 + cell) % 4) / 3.0f;
    float rim = Smooth(0.09f, 0.0f, nearest);
    float r = Clamp01(0.62f * shade + rim * 0.5f);
    float g = Clamp01(0.72f * shade + rim * 0.5f);
    float b = Clamp01(0.95f * shade + rim * 0.4f);
    return Texel{ r, g, b, Clamp01(0.72f + 0.28f * rim) };
}

// A thin bright ring with soft edges.
Texel Ring(float u, float v)
{
    float d = Radius(u, v);
    float ring = expf(-powf((d - 0.72f) / 0.1f, 2.0f)) + 0.25f * expf(-powf((d - 0.6f) / 0.2f, 2.0f));
    ring = Clamp01(ring) * Smooth(1.0f, 0.9f, d);
    return Texel{ ring, ring, ring, ring };
}

// The glare atlas: 0 a round glow, 1 a wide halo with a faint outer ring, 2 a four-point star,
// 3 a six-point flare.
Texel Glare(float u, float v, int cell)
{
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float d = sqrtf(x * x + y * y);
    float edge = Smooth(1.0f, 0.85f, d);
    float value = 0.0f;
    switch (cell)
    {
    case 0:
        value = powf(Clamp01(1.0f - d), 2.0f) + expf(-d * d * 30.0f) * 0.5f;
        break;
    case 1:
        value = powf(Clamp01(1.0f - d), 1.5f) * 0.75f + expf(-powf((d - 0.8f) / 0.06f, 2.0f)) * 0.25f +
                expf(-d * d * 40.0f) * 0.5f;
        break;
    case 2:
    {
        float spikes = expf(-fabsf(x) * 22.0f) * Clamp01(1.0f - fabsf(y)) +
                       expf(-fabsf(y) * 22.0f) * Clamp01(1.0f - fabsf(x));
        float diagonal = expf(-fabsf(x - y) * 30.0f) + expf(-fabsf(x + y) * 30.0f);
        value = spikes + diagonal * 0.3f * Clamp01(1.0f - d * 1.4f) + expf(-d * d * 18.0f);
        break;
    }
    default:
    {
        float angle = atan2f(y, x);
        float rays = powf(fabsf(cosf(angle * 3.0f)), 24.0f) * Clamp01(1.0f - d);
        value = rays * 0.9f + powf(Clamp01(1.0f - d), 3.0f) * 0.6f + expf(-d * d * 25.0f) * 0.6f;
        break;
    }
    }
    value = Clamp01(value) * edge;
    return Texel{ value, value, value, value };
}

} // namespace

CG_GENERATOR(textures_pfx)
{
    struct Hue
    {
        const char* id;
        float r, g, b;
    };
    static const Hue hues[] = {
        { "TEX_PFX_RED", 1.0f, 0.22f, 0.12f },
        { "TEX_PFX_GREEN", 0.3f, 1.0f, 0.22f },
        { "TEX_PFX_BLUE", 0.25f, 0.5f, 1.0f },
        { "TEX_PFX_YELLOW", 1.0f, 0.85f, 0.18f },
    };
    bool ok = true;
    for (const Hue& h : hues)
        ok &= WriteAtlas(outDir, h.id, 64, 1, 1,
                         [&](float u, float v, int) { return Glow(u, v, h.r, h.g, h.b); });
    ok &= WriteAtlas(outDir, "TEX_PFX_GLOW", 64, 1, 1,
                     [](float u, float v, int) { return Glow(u, v, 1.0f, 1.0f, 1.0f); });
    ok &= WriteAtlas(outDir, "TEX_PFX_RING", 64, 1, 1, [](float u, float v, int) { return Ring(u, v); });
    ok &= WriteAtlas(outDir, "TEX_PFX_FIRE", 64, 4, 4, Fire);
    ok &= WriteAtlas(outDir, "TEX_PFX_SMOKE", 64, 2, 2, Smoke);
    ok &= WriteAtlas(outDir, "TEX_PFX_SHARD", 64, 2, 2, ShardTexel);
    ok &= WriteAtlas(outDir, "TEX_FX_GLARE", 64, 2, 2, Glare);
    return ok;
}
