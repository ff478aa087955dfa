// Textures of the pods, tilt meters, blast marks and floor details: the launcher body with its
// open queue channel, the glass over the queue and the turret rails; the meter's face, dial,
// limit needle and warning lamp; a scorch; the floor details (an error pattern, the editor's
// arrow, a star, a grate, hazard stripes and an animated beacon). Every image is drawn here from
// shapes and noise. In image coordinates x runs right and y down, both -1..1 over the image.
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

typedef std::function<Texel(float x, float y)> Shader;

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

Texel MixTexel(const Texel& a, const Texel& b, float t)
{
    return Texel{ Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t) };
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

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by)
{
    float ex = bx - ax, ey = by - ay;
    float t = Clamp01(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey));
    float dx = x - ax - t * ex, dy = y - ay - t * ey;
    return sqrtf(dx * dx + dy * dy);
}

// An image of width x height pixels, each the mean of 3 x 3 samples; colour is averaged weighted
// by coverage so that soft edges keep their colour. Without alpha the colour is written alone.
bool WriteImage(const std::string& outDir, const char* id, int width, int height, bool alpha,
                const Shader& shade)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int py = 0; py < height; py++)
        for (int px = 0; px < width; px++)
        {
            Texel sum = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 3; sy++)
                for (int sx = 0; sx < 3; sx++)
                {
                    float x = ((float)px + (sx + 0.5f) / 3.0f) / (float)width * 2.0f - 1.0f;
                    float y = ((float)py + (sy + 0.5f) / 3.0f) / (float)height * 2.0f - 1.0f;
                    Texel t = shade(x, y);
                    float w = alpha ? t.a : 1.0f;
                    sum.r += t.r * w / 9.0f;
                    sum.g += t.g * w / 9.0f;
                    sum.b += t.b * w / 9.0f;
                    sum.a += w / 9.0f;
                }
            float inv = sum.a > 0.0001f ? 1.0f / sum.a : 0.0f;
            const float c[4] = { sum.r * inv, sum.g * inv, sum.b * inv, alpha ? sum.a : 1.0f };
            uint8_t* p = &rgba[((size_t)py * width + px) * 4];
            for (int k = 0; k < 4; k++)
                p[k] = (uint8_t)lroundf(Clamp01(c[k]) * 255.0f);
        }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), alpha);
}

// Brushed steel lit from the top left: the base shade, a little grain and a bevel term.
Texel Steel(float x, float y, float shade, int seed)
{
    float grain = Fbm(x * 3.0f, y * 24.0f, seed) - 0.5f;
    float light = Clamp01(shade + grain * 0.08f);
    return Texel{ light * 0.92f, light * 0.96f, light, 1.0f };
}

// ---- Pods -------------------------------------------------------------------------------

// The queue channel of the body: the balls wait along the image's vertical centre line and
// leave through the top edge (the turret side), so the channel runs out through it.
const float POD_CHANNEL_HALF = 0.40f;
const float POD_CHANNEL_END = 0.34f; // centre of the channel's rounded lower end

float ChannelDistance(float x, float y)
{
    return SegmentDistance(x, y, 0.0f, -1.5f, 0.0f, POD_CHANNEL_END);
}

Texel PodBody(float x, float y)
{
    float r = sqrtf(x * x + y * y);
    float channel = ChannelDistance(x, y);
    if (r > 0.97f || channel < POD_CHANNEL_HALF)
        return Texel{ 0, 0, 0, 0 };
    // Bevelled outer rim, a groove, then the deck.
    float nx = x / (r + 1e-6f), ny = y / (r + 1e-6f);
    float facing = -(nx + ny) * 0.7071f; // toward the top-left light
    float shade = 0.46f;
    if (r > 0.86f)
        shade = 0.5f + 0.28f * facing * Smooth(0.86f, 0.97f, r);
    else if (r > 0.80f)
        shade = 0.22f;
    else
        shade = 0.42f + 0.06f * facing;
    Texel t = Steel(x, y, shade, 5);
    // Radial panel seams on the deck.
    float angle = atan2f(y, x);
    float seam = fabsf(sinf(angle * 3.0f));
    if (r < 0.80f && r > 0.2f && seam < 0.04f)
        t = MixTexel(t, Texel{ 0.15f, 0.16f, 0.18f, 1.0f }, 0.8f);
    // Eight bolts on the rim, none in the channel's mouth.
    for (int k = 0; k < 8; k++)
    {
        float a = (float)k * PI / 4.0f + PI / 8.0f;
        float bx = 0.91f * cosf(a), by = 0.91f * sinf(a);
        float d = sqrtf((x - bx) * (x - bx) + (y - by) * (y - by));
        if (d < 0.045f)
        {
            float lit = 0.55f + 0.35f * (-(x - bx) - (y - by)) / 0.045f;
            t = Texel{ lit * 0.9f, lit * 0.9f, lit * 0.85f, 1.0f };
        }
    }
    // The channel's lip: a dark recess, with warning stripes where the balls leave.
    if (channel < POD_CHANNEL_HALF + 0.08f)
    {
        bool mouth = y < -0.45f;
        float stripe = fmodf((x + y) * 6.0f + 20.0f, 2.0f);
        if (mouth)
            t = stripe < 1.0f ? Texel{ 0.85f, 0.68f, 0.1f, 1.0f } : Texel{ 0.12f, 0.12f, 0.12f, 1.0f };
        else
            t = Texel{ 0.12f, 0.13f, 0.15f, 1.0f };
    }
    // A soft outer edge.
    t.a = Smooth(0.97f, 0.95f, r);
    return t;
}

// Glass over the channel: a faint blue tint with a diagonal gleam and bright edges.
Texel PodMask(float x, float y)
{
    // The mask covers 0.7 of the body's size, so the channel is wider here.
    float bx = x * 0.7f, by = y * 0.7f;
    float channel = ChannelDistance(bx, by);
    if (channel >= POD_CHANNEL_HALF)
        return Texel{ 0, 0, 0, 0 };
    float edge = Smooth(POD_CHANNEL_HALF - 0.05f, POD_CHANNEL_HALF, channel);
    float gleam = Smooth(0.12f, 0.0f, fabsf(x * 0.8f + y * 0.6f + 0.25f));
    float gleam2 = Smooth(0.05f, 0.0f, fabsf(x * 0.8f + y * 0.6f - 0.05f));
    float a = 0.22f + 0.35f * gleam + 0.25f * gleam2 + 0.45f * edge;
    float white = Clamp01(gleam + gleam2 + edge);
    return Texel{ Mix(0.45f, 1.0f, white), Mix(0.7f, 1.0f, white), Mix(0.85f, 1.0f, white), Clamp01(a) };
}

// The turret: two rails either side of an open bore, flared at the muzzle (the top edge).
Texel PodTurret(float x, float y)
{
    float ax = fabsf(x);
    float inner = y < -0.55f ? 0.48f : 0.56f;
    if (ax < inner || ax > 0.98f)
        return Texel{ 0, 0, 0, 0 };
    float across = (ax - inner) / (0.98f - inner); // 0 at the bore, 1 outside
    float shade = 0.35f + 0.4f * sinf(across * PI) - (x > 0.0f ? 0.08f : 0.0f);
    Texel t = Steel(x, y, shade, 9);
    if (y < -0.55f)
    {
        // The muzzle ring, a little brighter and banded.
        t = Steel(x, y, shade + 0.12f, 9);
        if (fabsf(y + 0.75f) < 0.04f)
            t = Texel{ 0.18f, 0.18f, 0.2f, 1.0f };
    }
    t.a = Smooth(0.98f, 0.94f, ax) * Smooth(inner, inner + 0.04f, ax);
    return t;
}

// ---- Tilt meters ------------------------------------------------------------------------

// The face, turned with the level's gravity: a rimmed plate with ticks every 15 degrees, a green
// band and a marker at the top (the gravity's own direction). Symmetric left to right, as the
// face is drawn mirrored.
Texel MeterFace(float x, float y)
{
    float r = sqrtf(x * x + y * y);
    if (r > 0.98f)
        return Texel{ 0, 0, 0, 0 };
    float angle = atan2f(x, -y); // 0 at the top, either way round
    Texel t;
    if (r > 0.86f)
    {
        float facing = -(x + y) / (r + 1e-6f) * 0.7071f;
        t = Steel(x, y, 0.42f + 0.25f * facing, 3);
    }
    else
    {
        float n = Fbm(x * 4.0f, y * 4.0f, 8) * 0.05f;
        t = Texel{ 0.86f + n, 0.84f + n, 0.76f + n, 1.0f };
        float step = PI / 12.0f;
        float nearest = fabsf(angle - roundf(angle / step) * step) * r;
        bool major = fabsf(fmodf(fabsf(angle) + step * 0.5f, step * 3.0f) - step * 0.5f) < step * 0.5f;
        if (r > (major ? 0.64f : 0.72f) && r < 0.83f && nearest < (major ? 0.022f : 0.012f))
            t = Texel{ 0.15f, 0.15f, 0.17f, 1.0f };
        if (fabsf(angle) < 0.3f && r > 0.5f && r < 0.62f)
            t = Texel{ 0.2f, 0.7f, 0.25f, 1.0f };
        // The gravity marker: a dark triangle pointing out at the top.
        if (y < -0.6f && y > -0.84f && fabsf(x) < (y + 0.84f) * 0.35f)
            t = Texel{ 0.1f, 0.35f, 0.15f, 1.0f };
    }
    t.a = Smooth(0.98f, 0.95f, r);
    return t;
}

// The dial, turned with the current gravity: a pointer from the hub to the top edge.
Texel MeterDial(float x, float y)
{
    float hub = sqrtf(x * x + y * y);
    if (hub < 0.13f)
    {
        float lit = 0.5f + 0.4f * Clamp01(-(x + y) / 0.13f);
        return Texel{ lit * 0.3f, lit * 0.35f, lit * 0.45f, Smooth(0.13f, 0.11f, hub) };
    }
    if (y > 0.0f || y < -0.8f)
        return Texel{ 0, 0, 0, 0 };
    float half = 0.09f * (y + 0.8f) / 0.8f + 0.01f; // tapering to the tip
    float ax = fabsf(x);
    if (ax > half)
        return Texel{ 0, 0, 0, 0 };
    float edge = Smooth(half * 0.55f, half, ax);
    Texel body = { 0.12f, 0.2f, 0.45f, 1.0f };
    if (y < -0.55f)
        body = Texel{ 0.9f, 0.3f, 0.1f, 1.0f }; // the coloured tip
    Texel t = MixTexel(body, Texel{ 0.95f, 0.95f, 0.95f, 1.0f }, edge * 0.6f);
    t.a = Smooth(half, half * 0.8f, ax);
    return t;
}

// A limit needle: a red bar with a bright core, the same both ways up.
Texel MeterNeedle(float x, float y)
{
    float ax = fabsf(x), ay = fabsf(y);
    float half = 0.55f - 0.25f * ay;
    if (ay > 0.96f || ax > half)
        return Texel{ 0, 0, 0, 0 };
    float core = Smooth(half, 0.0f, ax);
    Texel t = { 0.6f + 0.4f * core, 0.08f + 0.3f * core * core, 0.05f, 1.0f };
    t.a = Smooth(half, half * 0.7f, ax) * Smooth(0.96f, 0.9f, ay);
    return t;
}

// The warning lamp: a white lens (the vertex colour lights it) in a dark bezel, with a faint
// halo.
Texel Lamp(float x, float y)
{
    float r = sqrtf(x * x + y * y);
    if (r < 0.34f)
    {
        float spot = Smooth(0.18f, 0.0f, sqrtf((x + 0.1f) * (x + 0.1f) + (y + 0.1f) * (y + 0.1f)));
        float v = 0.42f + 0.1f * (1.0f - r / 0.34f) + 0.45f * spot;
        return Texel{ v, v, v, 1.0f };
    }
    if (r < 0.42f)
        return Texel{ 0.12f, 0.12f, 0.13f, Smooth(0.42f, 0.4f, r) };
    float halo = 0.3f * powf(Clamp01((1.0f - r) / 0.58f), 2.0f);
    return Texel{ 0.5f, 0.5f, 0.5f, halo };
}

// ---- Blast marks ------------------------------------------------------------------------

// A scorch: white where burnt, on black. The material subtracts it from the floor.
Texel Scorch(float x, float y)
{
    float r = sqrtf(x * x + y * y);
    float angle = atan2f(y, x);
    float rays = Fbm(cosf(angle) * 2.5f + 7.0f, sinf(angle) * 2.5f + 3.0f, 31);
    float reach = 0.45f + 0.5f * rays;
    float burn = powf(Clamp01(1.0f - r / reach), 0.7f);
    float mottle = 0.75f + 0.25f * Fbm(x * 6.0f, y * 6.0f, 37);
    float speck = Lattice((int)((x + 1.0f) * 40.0f), (int)((y + 1.0f) * 40.0f), 41);
    if (speck > 0.985f && r < 0.9f)
        burn = fmaxf(burn, 0.6f);
    float v = Clamp01(burn * mottle) * Smooth(1.0f, 0.85f, r);
    return Texel{ v, v, v, 1.0f };
}

// ---- Floor details ----------------------------------------------------------------------

// The error pattern: magenta and black squares behind a white cross, where a detail's texture
// is missing.
Texel ErrorPattern(float x, float y)
{
    int cx = (int)floorf((x + 1.0f) * 4.0f), cy = (int)floorf((y + 1.0f) * 4.0f);
    Texel t = ((cx + cy) & 1) ? Texel{ 1.0f, 0.0f, 1.0f, 1.0f } : Texel{ 0.0f, 0.0f, 0.0f, 1.0f };
    if (fabsf(x - y) < 0.12f || fabsf(x + y) < 0.12f)
        t = Texel{ 1.0f, 1.0f, 1.0f, 1.0f };
    return t;
}

// The editor's default detail: a yellow arrow pointing to the image's top, outlined in black.
Texel Arrow(float x, float y)
{
    float ax = fabsf(x);
    bool head = y > -0.85f && y < -0.05f && ax < (y + 0.85f) * 0.85f;
    bool shaft = y >= -0.05f && y < 0.85f && ax < 0.25f;
    bool outline = (y > -0.95f && y < 0.05f && ax < (y + 0.95f) * 0.85f) ||
                   (y >= 0.05f - 0.1f && y < 0.95f && ax < 0.35f);
    if (head || shaft)
        return Texel{ 1.0f, 0.82f, 0.15f, 1.0f };
    if (outline)
        return Texel{ 0.05f, 0.05f, 0.05f, 1.0f };
    return Texel{ 0, 0, 0, 0 };
}

// A five-pointed gold star.
Texel Star(float x, float y)
{
    float r = sqrtf(x * x + y * y);
    float angle = atan2f(x, -y);
    float sector = fmodf(angle + PI * 2.0f + PI / 5.0f, 2.0f * PI / 5.0f) - PI / 5.0f;
    float edge = 0.38f + 0.55f * powf(Clamp01(1.0f - fabsf(sector) / (PI / 5.0f)), 2.2f);
    if (r > edge)
        return Texel{ 0, 0, 0, 0 };
    float lit = 0.75f + 0.25f * (sector > 0.0f ? 1.0f : -0.4f) * Clamp01(r / edge);
    Texel t = { 0.95f * lit, 0.72f * lit, 0.2f * lit, 1.0f };
    t.a = Smooth(edge, edge - 0.04f, r);
    return t;
}

// A floor grate: dark slots in a steel frame.
Texel Grate(float x, float y)
{
    float ax = fabsf(x), ay = fabsf(y);
    if (ax > 0.88f || ay > 0.88f)
        return Steel(x, y, 0.5f + 0.2f * (ax > ay ? (x < 0 ? 1.0f : -1.0f) : (y < 0 ? 1.0f : -1.0f)), 13);
    float slot = fmodf((x + 1.0f) * 5.0f, 1.0f);
    if (slot > 0.2f && slot < 0.8f && ay < 0.8f)
        return Texel{ 0.05f, 0.05f, 0.06f, 1.0f };
    return Steel(x, y, 0.4f, 13);
}

// Yellow and black warning stripes.
Texel Hazard(float x, float y)
{
    float stripe = fmodf((x + y) * 2.0f + 8.0f, 1.0f);
    float wear = Fbm(x * 5.0f, y * 5.0f, 17);
    Texel t = stripe < 0.5f ? Texel{ 0.9f, 0.72f, 0.08f, 1.0f } : Texel{ 0.1f, 0.1f, 0.1f, 1.0f };
    return MixTexel(t, Texel{ 0.45f, 0.42f, 0.38f, 1.0f }, Smooth(0.62f, 0.8f, wear) * 0.6f);
}

// The animated beacon: four square frames stacked top to bottom, a lamp whose light ring
// swells and fades. Round, so it looks the same however the frame lies on the floor.
Texel Beacon(float x, float y)
{
    int frame = (int)floorf((y + 1.0f) * 2.0f);
    if (frame > 3)
        frame = 3;
    float fy = (y + 1.0f) * 4.0f - (float)frame * 2.0f - 1.0f; // -1..1 within the frame
    float r = sqrtf(x * x + fy * fy);
    float level = 0.25f + 0.25f * (float)(frame < 3 ? frame : 1);
    if (r < 0.3f)
        return Texel{ 1.0f, 0.35f + 0.5f * level, 0.1f, 1.0f };
    if (r < 0.36f)
        return Texel{ 0.15f, 0.15f, 0.15f, 1.0f };
    float ringAt = 0.4f + 0.18f * (float)frame;
    float ring = Smooth(0.12f, 0.0f, fabsf(r - ringAt)) * (1.0f - 0.2f * (float)frame);
    return Texel{ 1.0f, 0.6f, 0.15f, Clamp01(ring * 0.9f) * Smooth(1.0f, 0.9f, r) };
}

} // namespace

CG_GENERATOR(textures_pods)
{
    return WriteImage(outDir, "TEX_POD", 256, 256, true, PodBody) &&
           WriteImage(outDir, "TEX_PODMASK", 128, 128, true, PodMask) &&
           WriteImage(outDir, "TEX_PODTURRET", 64, 64, true, PodTurret) &&
           WriteImage(outDir, "TEX_METERF", 128, 128, true, MeterFace) &&
           WriteImage(outDir, "TEX_METERD", 128, 128, true, MeterDial) &&
           WriteImage(outDir, "TEX_METERN", 32, 64, true, MeterNeedle) &&
           WriteImage(outDir, "TEX_BALLGLOWTOP", 64, 64, true, Lamp) &&
           WriteImage(outDir, "TEX_BLASTMARK", 128, 128, false, Scorch) &&
           WriteImage(outDir, "TEX_D_ERROR", 64, 64, false, ErrorPattern) &&
           WriteImage(outDir, "TEX_D_ARROW01", 64, 64, true, Arrow) &&
           WriteImage(outDir, "TEX_D_STAR01", 64, 64, true, Star) &&
           WriteImage(outDir, "TEX_D_GRATE01", 64, 64, false, Grate) &&
           WriteImage(outDir, "TEX_D_HAZARD01", 64, 64, false, Hazard) &&
           WriteImage(outDir, "TEX_D_BEACON01", 64, 256, true, Beacon);
}
