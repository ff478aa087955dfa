// Environment textures: the ground disc under the arena and the pictures of the containers, shape
// plates, walls, curved-wall caps and doors, for environment 0 (the fallback of every other) and
// environment 1 (its own ground, wall and container). Every image is drawn here from shapes and
// noise. Ground pictures are mid grey so that the level's colour tints them (drawn at twice the
// texture colour, 0.5 leaves them as they are).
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

typedef std::function<Texel(float u, float v)> Shader;

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// 0 below e0, 1 above e1, smooth between (e0 may exceed e1 for a falling edge).
float Smooth(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, uint32_t seed)
{
    return (float)(Hash(x, y, seed) & 0xffff) / 65535.0f;
}

// Smooth value noise in 0..1 with a period of `wrap` cells in x (0: no wrap).
float Noise(float x, float y, uint32_t seed, int wrap = 0)
{
    int x0 = (int)floorf(x), y0 = (int)floorf(y);
    float fx = x - (float)x0, fy = y - (float)y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    int x1 = x0 + 1;
    if (wrap > 0)
    {
        x0 = ((x0 % wrap) + wrap) % wrap;
        x1 = ((x1 % wrap) + wrap) % wrap;
    }
    float a = Lattice(x0, y0, seed), b = Lattice(x1, y0, seed);
    float c = Lattice(x0, y0 + 1, seed), d = Lattice(x1, y0 + 1, seed);
    return Mix(Mix(a, b, fx), Mix(c, d, fx), fy);
}

float Fractal(float x, float y, uint32_t seed, int wrap = 0)
{
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int octave = 0; octave < 4; octave++)
    {
        sum += amplitude * Noise(x, y, seed + (uint32_t)octave, wrap);
        total += amplitude;
        x *= 2;
        y *= 2;
        wrap *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// Each pixel is the mean of 2 x 2 samples; colour is weighted by coverage so edges do not darken.
bool WriteImage(const std::string& outDir, const char* id, int width, int height, bool alpha,
                const Shader& shade)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            Texel sum = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 2; sy++)
                for (int sx = 0; sx < 2; sx++)
                {
                    float u = ((float)x + (sx + 0.5f) / 2.0f) / (float)width;
                    float v = ((float)y + (sy + 0.5f) / 2.0f) / (float)height;
                    Texel t = shade(u, v);
                    float w = alpha ? t.a : 1.0f;
                    sum.r += t.r * w / 4.0f;
                    sum.g += t.g * w / 4.0f;
                    sum.b += t.b * w / 4.0f;
                    sum.a += w / 4.0f;
                }
            float inv = sum.a > 0.0001f ? 1.0f / sum.a : 0.0f;
            const float c[4] = { sum.r * inv, sum.g * inv, sum.b * inv, alpha ? sum.a : 1.0f };
            uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            for (int k = 0; k < 4; k++)
                p[k] = (uint8_t)lroundf(Clamp01(c[k]) * 255.0f);
        }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), alpha);
}

// ---- Ground ----

// The disc inscribed in the square. The arena's rim (radius 57 on the floor, seen on the ground
// 90 units below) lies at 0.94 of the disc's radius; the pattern turns with the disc, so no
// direction reads as up.
Texel GroundTexel(float u, float v, int environment)
{
    float x = u * 2 - 1, y = v * 2 - 1;
    float r = sqrtf(x * x + y * y);
    float a = atan2f(y, x);
    float grain = Fractal(x * 9 + 20, y * 9 + 20, 11 + (uint32_t)environment);
    float grey;
    if (environment == 0)
    {
        // Stone in rings: concentric courses with faint joints and a slate grain.
        float course = r * 14.0f;
        float joint = 1.0f - Smooth(0.0f, 0.08f, fabsf(course - roundf(course)));
        float slabs = floorf(course);
        float cells = 10.0f + 6.0f * slabs;
        float across = a / (2 * PI) * cells + Lattice((int)slabs, 0, 5) * 3.0f;
        float seam = 1.0f - Smooth(0.0f, 0.05f * (1 + slabs * 0.2f), fabsf(across - roundf(across)));
        float tone = Lattice((int)slabs, (int)floorf(across) + 1000, 7) * 0.06f;
        grey = 0.46f + tone + (grain - 0.5f) * 0.12f - 0.08f * fmaxf(joint, seam * (r > 0.08f ? 1.0f : 0.0f));
    }
    else
    {
        // Hexagonal tiles of worn metal.
        float s = 11.0f;
        float qx = (x * 0.57735f * 2.0f) * s, qy = (y - x * 0.57735f) * s;
        float fx = qx - floorf(qx), fy = qy - floorf(qy);
        float e = fminf(fminf(fx, 1 - fx), fminf(fy, 1 - fy));
        float fz = fx + fy;
        e = fminf(e, fabsf(fz - 1.0f) * 0.7f);
        float edge = 1.0f - Smooth(0.0f, 0.06f, e);
        float tone = Lattice((int)floorf(qx), (int)floorf(qy) * 2 + (fz > 1 ? 1 : 0), 9) * 0.07f;
        grey = 0.45f + tone + (grain - 0.5f) * 0.10f - 0.10f * edge;
    }
    // Darker beyond the rim, with a bright lip on it.
    float outside = Smooth(0.935f, 0.95f, r);
    float lip = 1.0f - Smooth(0.0f, 0.012f, fabsf(r - 0.94f));
    float shade = Mix(grey, 0.22f + (grain - 0.5f) * 0.08f, outside);
    shade += 0.22f * lip;
    // The centre carries a small round boss, the same from every side.
    shade +=
        0.05f * (1.0f - Smooth(0.03f, 0.05f, r)) - 0.06f * (1.0f - Smooth(0.0f, 0.008f, fabsf(r - 0.05f)));
    float edgeFade = 1.0f - Smooth(0.99f, 1.0f, r);
    shade *= 0.6f + 0.4f * edgeFade;
    return Texel{ shade, shade, shade * (environment == 0 ? 1.02f : 0.98f), 1.0f };
}

// ---- Containers ----

struct Palette
{
    float r, g, b;
};

// The floor of a pen, in three parts along v: the mouth stripe (0..0.25), the corridor stripe that
// repeats along the side walls (0.25..0.5) and the square holding the half-round back
// (0.5..0.99). u runs across the pen. The rim is painted at the edges; the floor between is clear
// but for a faint tint, since the container draws after the balls that lie in it.
Texel ContainerTexel(float u, float v, Palette rim)
{
    float across = fabsf(u * 2 - 1); // 0 in the middle, 1 at the side walls
    float band;                      // 0 inside .. 1 on the rim's centre line
    float inside;                    // 1 on the floor of the pen
    if (v < 0.5f)
    {
        band = Smooth(0.80f, 0.92f, across) * (1.0f - Smooth(1.0f, 1.06f, across));
        inside = 1.0f - Smooth(0.80f, 0.86f, across);
        if (v < 0.25f)
        {
            // The mouth: the rim ends in rounded knobs at the opening.
            float t = v / 0.25f; // 0 at the opening
            float knob = 1.0f - Smooth(0.10f, 0.13f,
                                       sqrtf((1 - across - 0.06f) * (1 - across - 0.06f) +
                                             (t - 0.12f) * (t - 0.12f) * 0.25f));
            band = fmaxf(band * Smooth(0.05f, 0.15f, t), knob);
            inside *= Smooth(0.0f, 0.3f, t);
        }
    }
    else
    {
        float x = u * 2 - 1, y = (v - 0.5f) / 0.49f;
        float r = sqrtf(x * x + y * y);
        band = Smooth(0.80f, 0.92f, r) * (1.0f - Smooth(1.0f, 1.06f, r));
        inside = 1.0f - Smooth(0.80f, 0.86f, r);
    }
    float rimShade = 0.55f + 0.45f * (1.0f - fabsf(band * 2 - 1));
    Texel t;
    if (band > 0.02f)
    {
        float hi = band > 0.7f ? 1.15f : 1.0f;
        t = Texel{ rim.r * rimShade * hi, rim.g * rimShade * hi, rim.b * rimShade * hi,
                   Clamp01(band * 1.6f) };
    }
    else
        t = Texel{ rim.r * 0.5f, rim.g * 0.5f, rim.b * 0.5f, 0.0f };
    // A faint wash on the floor shows the pen without hiding what lies in it.
    float wash = inside * 0.18f;
    if (t.a < wash)
        t = Texel{ rim.r * 0.6f, rim.g * 0.6f, rim.b * 0.6f, wash };
    return t;
}

// ---- Shape plates ----

// Plates picture their shape's cells (5 x 5 grid units, cell column = 2 - gx, row = 2 + gz of the
// plate's centre) on a clear ground: linked round studs on a bevelled plate.
Texel PlateTexel(float u, float v, const char* cells, int columns, int rows)
{
    float cx = u * (float)columns, cy = v * (float)rows;
    int col = (int)floorf(cx), row = (int)floorf(cy);
    auto on = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < columns && r < rows && cells[r * columns + c] == '#';
    };
    float fx = cx - (float)col - 0.5f, fy = cy - (float)row - 0.5f;
    if (!on(col, row))
        return Texel{ 0.4f, 0.4f, 0.45f, 0.0f };
    // Distance to the plate's outline: the cell's own square, extended toward linked neighbours.
    float ex = 0.42f, ey = 0.42f;
    float dxl = on(col - 1, row) ? 1.0f : ex, dxr = on(col + 1, row) ? 1.0f : ex;
    float dyt = on(col, row - 1) ? 1.0f : ey, dyb = on(col, row + 1) ? 1.0f : ey;
    float inX = fx < 0 ? dxl + fx : dxr - fx;
    float inY = fy < 0 ? dyt + fy : dyb - fy;
    float inside = fminf(inX, inY);
    float alpha = Smooth(0.0f, 0.03f, inside);
    float bevel = Smooth(0.0f, 0.09f, inside);
    // A round stud where the member ball sits.
    float d = sqrtf(fx * fx + fy * fy);
    float stud = 1.0f - Smooth(0.30f, 0.33f, d);
    float light = 0.5f + 0.5f * (-fx - fy) / (d + 0.001f) * (d > 0.22f ? 1.0f : 0.0f);
    float base = 0.42f + 0.18f * bevel;
    float grey = Mix(base * 0.8f, base, bevel);
    grey = Mix(grey, 0.45f + 0.25f * light * Smooth(0.18f, 0.30f, d) + 0.2f * (1 - Smooth(0.0f, 0.15f, d)),
               stud);
    float ring = 1.0f - Smooth(0.0f, 0.025f, fabsf(d - 0.31f));
    grey -= 0.12f * ring;
    return Texel{ grey * 1.0f, grey * 1.02f, grey * 1.08f, alpha };
}

// ---- Walls ----

// A stack of 32-pixel strips; each strip is one look of the bar's cross-section (v across it),
// repeating along u. The wall is opaque.
Texel WallTexel(float u, float v, int strips, Palette tone, uint32_t seed)
{
    float sv = v * (float)strips;
    int strip = (int)floorf(sv);
    float across = sv - (float)strip; // 0..1 across the bar
    float c = fabsf(across * 2 - 1);  // 0 on the ridge, 1 at the foot
    float ridge = 0.55f + 0.45f * sqrtf(Clamp01(1 - c * c));
    float foot = Smooth(0.82f, 0.98f, c);
    float grain = Fractal(u * 8, across * 2 + (float)strip * 7, seed, 8);
    float seamAt = (float)((strip * 3) % 4 + 2);
    float seam = 1.0f - Smooth(0.0f, 0.02f, fabsf(u * seamAt - roundf(u * seamAt)) / seamAt * 8);
    float shade = ridge * (0.85f + 0.3f * (grain - 0.5f)) * (1 - 0.45f * foot) * (1 - 0.25f * seam);
    shade *= 0.9f + 0.1f * (float)(strip % 2);
    return Texel{ tone.r * shade, tone.g * shade, tone.b * shade, 1.0f };
}

// The post at a wall's point: one square picture, a round knob.
Texel JointTexel(float u, float v, Palette tone)
{
    float x = u * 2 - 1, y = v * 2 - 1;
    float d = sqrtf(x * x + y * y);
    float alpha = 1.0f - Smooth(0.92f, 1.0f, d);
    float light = Clamp01(0.6f + 0.5f * (-x - y) * 0.7f);
    float dome = sqrtf(Clamp01(1 - d * d));
    float shade = (0.45f + 0.55f * dome * light) * (1 - 0.3f * (1.0f - Smooth(0.0f, 0.06f, fabsf(d - 0.7f))));
    return Texel{ tone.r * shade, tone.g * shade, tone.b * shade, alpha };
}

// The end piece of a curved wall with an opening, in the wall's strips: u 0 is the free end
// (rounded off), u 1 meets the wall.
Texel CapTexel(float u, float v, int strips, Palette tone)
{
    Texel wall = WallTexel(u * 0.25f, v, strips, tone, 31);
    float sv = v * (float)strips;
    float across = sv - floorf(sv);
    float c = fabsf(across * 2 - 1);
    // Half a disc across the bar's width, centred half a width in from the free end.
    float along = (u - 0.5f) * 2.0f; // -1 at the free end
    float d = along < 0 ? sqrtf(along * along + c * c) : c;
    float alpha = 1.0f - Smooth(0.9f, 1.0f, d);
    float shade = 0.8f + 0.2f * sqrtf(Clamp01(1 - d * d));
    return Texel{ wall.r * shade, wall.g * shade, wall.b * shade, alpha };
}

// ---- Doors ----

// The door's leaf: a metal bar with warning chevrons, u along it, v across.
Texel DoorTexel(float u, float v)
{
    float c = fabsf(v * 2 - 1);
    float body = 1.0f - Smooth(0.86f, 0.98f, c);
    float stripe = fmodf(u * 4 + v * 1.2f, 1.0f) < 0.5f ? 1.0f : 0.0f;
    float inner = 1.0f - Smooth(0.55f, 0.62f, c);
    float ridge = 0.65f + 0.35f * sqrtf(Clamp01(1 - c * c));
    Palette yellow = { 0.85f, 0.7f, 0.15f }, dark = { 0.18f, 0.18f, 0.2f }, steel = { 0.55f, 0.57f, 0.62f };
    Palette p = inner > 0.5f ? (stripe > 0.5f ? yellow : dark) : steel;
    return Texel{ p.r * ridge, p.g * ridge, p.b * ridge, body };
}

// The head of a leaf, v 0 at the tip where the leaves meet: a rounded end with a light that
// glows when the door is on.
Texel DoorEndTexel(float u, float v, bool on)
{
    float x = u * 2 - 1;
    float along = v; // 0 at the tip
    float c = fabsf(x);
    float d = along < 0.5f ? sqrtf(c * c + (0.5f - along) * (0.5f - along) * 4) : c;
    float alpha = 1.0f - Smooth(0.86f, 0.98f, d);
    float ridge = 0.6f + 0.4f * sqrtf(Clamp01(1 - d * d));
    float lamp = 1.0f - Smooth(0.22f, 0.3f, sqrtf(x * x + (along - 0.45f) * (along - 0.45f) * 4));
    Palette steel = { 0.55f, 0.57f, 0.62f };
    Palette light = on ? Palette{ 0.35f, 1.0f, 0.45f } : Palette{ 0.45f, 0.12f, 0.1f };
    return Texel{ Mix(steel.r * ridge, light.r, lamp), Mix(steel.g * ridge, light.g, lamp),
                  Mix(steel.b * ridge, light.b, lamp), alpha };
}

// The rails the leaves slide on: one column, the rails' cross-section across v.
Texel RailTexel(float u, float v)
{
    (void)u;
    float c = fabsf(v * 2 - 1);
    float groove = 1.0f - Smooth(0.0f, 0.08f, fabsf(c - 0.55f));
    float body = 1.0f - Smooth(0.9f, 1.0f, c);
    float shade = 0.3f + 0.15f * (1 - c) - 0.15f * groove;
    return Texel{ shade, shade, shade * 1.1f, body * 0.9f };
}

// The post a door's leaves start from: a round switch plate with a button.
Texel SwitchTexel(float u, float v)
{
    float x = u * 2 - 1, y = v * 2 - 1;
    float d = sqrtf(x * x + y * y);
    float alpha = 1.0f - Smooth(0.9f, 0.98f, d);
    float dome = sqrtf(Clamp01(1 - d * d));
    float light = Clamp01(0.55f + 0.45f * (-x - y) * 0.7f);
    float button = 1.0f - Smooth(0.4f, 0.45f, d);
    float ring = 1.0f - Smooth(0.0f, 0.04f, fabsf(d - 0.62f));
    float shade = (0.35f + 0.5f * dome * light) * (1 - 0.35f * ring);
    Palette p = button > 0.5f ? Palette{ 0.75f, 0.72f, 0.65f } : Palette{ 0.55f, 0.57f, 0.62f };
    return Texel{ p.r * shade * 1.3f, p.g * shade * 1.3f, p.b * shade * 1.3f, alpha };
}

const Palette E00_RIM = { 0.95f, 0.75f, 0.2f };
const Palette E01_RIM = { 0.3f, 0.9f, 0.5f };
const Palette E00_WALL = { 0.62f, 0.66f, 0.75f };
const Palette E01_WALL = { 0.78f, 0.55f, 0.36f };

// Cells of the plates: '#' where a member sits (row 0 at v 0).
const char CROSS_CELLS[] = "..#.."
                           "..#.."
                           "#####"
                           "..#.."
                           "..#..";
const char LSHAPE_CELLS[] = "#...."
                            "#...."
                            "#...."
                            "#...."
                            "#####";
const char TSHAPE_CELLS[] = "..#.."
                            "..#.."
                            "..#.."
                            "..#.."
                            "#####";
const char LINE_CELLS[] = "#####";

} // namespace

CG_GENERATOR(textures_world)
{
    const int strips = 4; // 128-pixel wall textures: four 32-pixel strips
    bool ok = true;
    ok &= WriteImage(outDir, "TEX_E00_GROUND", 512, 512, false,
                     [](float u, float v) { return GroundTexel(u, v, 0); });
    ok &= WriteImage(outDir, "TEX_E01_GROUND", 512, 512, false,
                     [](float u, float v) { return GroundTexel(u, v, 1); });
    ok &= WriteImage(outDir, "TEX_E00_CONTAINER", 256, 256, true,
                     [](float u, float v) { return ContainerTexel(u, v, E00_RIM); });
    ok &= WriteImage(outDir, "TEX_E01_CONTAINER", 256, 256, true,
                     [](float u, float v) { return ContainerTexel(u, v, E01_RIM); });
    ok &= WriteImage(outDir, "TEX_E00_CROSS3BY3", 256, 256, true,
                     [](float u, float v) { return PlateTexel(u, v, CROSS_CELLS, 5, 5); });
    ok &= WriteImage(outDir, "TEX_E00_LSHAPE5", 256, 256, true,
                     [](float u, float v) { return PlateTexel(u, v, LSHAPE_CELLS, 5, 5); });
    ok &= WriteImage(outDir, "TEX_E00_TSHAPE5", 256, 256, true,
                     [](float u, float v) { return PlateTexel(u, v, TSHAPE_CELLS, 5, 5); });
    ok &= WriteImage(outDir, "TEX_E00_LINE5", 64, 256, true,
                     [](float u, float v) { return PlateTexel(u, v, LINE_CELLS, 1, 5); });
    ok &= WriteImage(outDir, "TEX_E00_WALL", 128, 128, false,
                     [=](float u, float v) { return WallTexel(u, v, strips, E00_WALL, 21); });
    ok &= WriteImage(outDir, "TEX_E01_WALL", 128, 128, false,
                     [=](float u, float v) { return WallTexel(u, v, strips, E01_WALL, 22); });
    ok &= WriteImage(outDir, "TEX_E00_WALLJOINT", 32, 32, true,
                     [](float u, float v) { return JointTexel(u, v, E00_WALL); });
    ok &= WriteImage(outDir, "TEX_E00_WALLCAP", 128, 128, true,
                     [=](float u, float v) { return CapTexel(u, v, strips, E00_WALL); });
    ok &= WriteImage(outDir, "TEX_E00_SWITCH", 64, 64, true, SwitchTexel);
    ok &= WriteImage(outDir, "TEX_E00_DOOR", 64, 64, true, DoorTexel);
    ok &= WriteImage(outDir, "TEX_E00_DOOREND", 64, 64, true,
                     [](float u, float v) { return DoorEndTexel(u, v, false); });
    ok &= WriteImage(outDir, "TEX_E00_DOORENDON", 64, 64, true,
                     [](float u, float v) { return DoorEndTexel(u, v, true); });
    ok &= WriteImage(outDir, "TEX_E00_DOORRAILS", 4, 64, true, RailTexel);
    return ok;
}
