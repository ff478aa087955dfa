// Environment textures: the pictures of the containers, shape plates, walls, curved-wall caps
// and doors of environment 0 (the fallback of every other), and the container and wall of each
// environment that has its own. Every image is drawn here from shapes and noise; the ground discs
// are painted in gen_textures_grounds.cpp.
#include <cmath>
#include <cstdio>

#include "cg_paint.h"

namespace {

// ---- Containers ----

struct Palette
{
    float r, g, b;
};

// The floor of a pen, in three parts along v: the mouth stripe (0..0.25), the corridor stripe that
// repeats along the side walls (0.25..0.5) and the square holding the half-round back
// (0.5..0.99). u runs across the pen. The rim is painted at the edges; the floor between is clear,
// since the container draws after the balls that lie in it.
CG_Texel ContainerTexel(float u, float v, Palette rim)
{
    float across = fabsf(u * 2 - 1); // 0 in the middle, 1 at the side walls
    float band;                      // 0 inside .. 1 on the rim's centre line
    if (v < 0.5f)
    {
        band = CG_Smooth(0.80f, 0.92f, across) * (1.0f - CG_Smooth(1.0f, 1.06f, across));
        if (v < 0.25f)
        {
            // The mouth: the rim ends in rounded knobs at the opening.
            float t = v / 0.25f; // 0 at the opening
            float knob = 1.0f - CG_Smooth(0.10f, 0.13f,
                                          sqrtf((1 - across - 0.06f) * (1 - across - 0.06f) +
                                                (t - 0.12f) * (t - 0.12f) * 0.25f));
            band = fmaxf(band * CG_Smooth(0.05f, 0.15f, t), knob);
        }
    }
    else
    {
        float x = u * 2 - 1, y = (v - 0.5f) / 0.49f;
        float r = sqrtf(x * x + y * y);
        band = CG_Smooth(0.80f, 0.92f, r) * (1.0f - CG_Smooth(1.0f, 1.06f, r));
    }
    float rimShade = 0.55f + 0.45f * (1.0f - fabsf(band * 2 - 1));
    CG_Texel t;
    if (band > 0.02f)
    {
        float hi = band > 0.7f ? 1.15f : 1.0f;
        t = CG_Texel{ rim.r * rimShade * hi, rim.g * rimShade * hi, rim.b * rimShade * hi,
                      CG_Clamp01(band * 1.6f) };
    }
    else
        t = CG_Texel{ rim.r * 0.5f, rim.g * 0.5f, rim.b * 0.5f, 0.0f };
    return t;
}

// ---- Shape plates ----

// Plates picture their shape's cells (5 x 5 grid units, cell column = 2 - gx, row = 2 + gz of the
// plate's centre) on a clear ground: linked round studs on a bevelled plate.
CG_Texel PlateTexel(float u, float v, const char* cells, int columns, int rows)
{
    float cx = u * (float)columns, cy = v * (float)rows;
    int col = (int)floorf(cx), row = (int)floorf(cy);
    auto on = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < columns && r < rows && cells[r * columns + c] == '#';
    };
    float fx = cx - (float)col - 0.5f, fy = cy - (float)row - 0.5f;
    if (!on(col, row))
        return CG_Texel{ 0.4f, 0.4f, 0.45f, 0.0f };
    // Distance to the plate's outline: the cell's own square, extended toward linked neighbours.
    float ex = 0.42f, ey = 0.42f;
    float dxl = on(col - 1, row) ? 1.0f : ex, dxr = on(col + 1, row) ? 1.0f : ex;
    float dyt = on(col, row - 1) ? 1.0f : ey, dyb = on(col, row + 1) ? 1.0f : ey;
    float inX = fx < 0 ? dxl + fx : dxr - fx;
    float inY = fy < 0 ? dyt + fy : dyb - fy;
    float inside = fminf(inX, inY);
    float alpha = CG_Smooth(0.0f, 0.03f, inside);
    float bevel = CG_Smooth(0.0f, 0.09f, inside);
    // A round stud where the member ball sits.
    float d = sqrtf(fx * fx + fy * fy);
    float stud = 1.0f - CG_Smooth(0.30f, 0.33f, d);
    float light = 0.5f + 0.5f * (-fx - fy) / (d + 0.001f) * (d > 0.22f ? 1.0f : 0.0f);
    float base = 0.42f + 0.18f * bevel;
    float grey = CG_Mix(base * 0.8f, base, bevel);
    grey = CG_Mix(grey,
                  0.45f + 0.25f * light * CG_Smooth(0.18f, 0.30f, d) + 0.2f * (1 - CG_Smooth(0.0f, 0.15f, d)),
                  stud);
    float ring = 1.0f - CG_Smooth(0.0f, 0.025f, fabsf(d - 0.31f));
    grey -= 0.12f * ring;
    return CG_Texel{ grey * 1.0f, grey * 1.02f, grey * 1.08f, alpha };
}

// ---- Walls ----

// A stack of 32-pixel strips; each strip is one look of the bar's cross-section (v across it),
// repeating along u. The wall is opaque.
CG_Texel WallTexel(float u, float v, int strips, Palette tone, uint32_t seed)
{
    float sv = v * (float)strips;
    int strip = (int)floorf(sv);
    float across = sv - (float)strip; // 0..1 across the bar
    float c = fabsf(across * 2 - 1);  // 0 on the ridge, 1 at the foot
    float ridge = 0.55f + 0.45f * sqrtf(CG_Clamp01(1 - c * c));
    float foot = CG_Smooth(0.82f, 0.98f, c);
    float grain = CG_Fractal(u * 8, across * 2 + (float)strip * 7, seed, 8);
    float seamAt = (float)((strip * 3) % 4 + 2);
    float seam = 1.0f - CG_Smooth(0.0f, 0.02f, fabsf(u * seamAt - roundf(u * seamAt)) / seamAt * 8);
    float shade = ridge * (0.85f + 0.3f * (grain - 0.5f)) * (1 - 0.45f * foot) * (1 - 0.25f * seam);
    shade *= 0.9f + 0.1f * (float)(strip % 2);
    return CG_Texel{ tone.r * shade, tone.g * shade, tone.b * shade, 1.0f };
}

// How an environment dresses the plain bar: a polished line along the ridge, layered bands that
// run along the bar, rivets on the ridge, moss in the hollows by the foot (each 0 for none).
struct WallFinish
{
    float polish, bands, rivets, moss;
};

CG_Texel DressedWallTexel(float u, float v, int strips, Palette tone, uint32_t seed, WallFinish finish)
{
    CG_Texel t = WallTexel(u, v, strips, tone, seed);
    float sv = v * (float)strips;
    int strip = (int)floorf(sv);
    float across = sv - (float)strip;
    float c = fabsf(across * 2 - 1);
    float lift = 0.0f;
    // A sharp highlight on the ridge, broken where the polish is worn.
    lift +=
        finish.polish * (1.0f - CG_Smooth(0.0f, 0.22f, c)) * (0.7f + 0.3f * CG_Noise(u * 16, 3, seed, 16));
    // Layers of the stone, bending a little as they run along the bar.
    float layer = across * 7.0f + 0.6f * CG_Noise(u * 6, (float)strip * 5, seed + 1, 6);
    lift -= finish.bands * (0.5f - 0.5f * cosf(layer * 2 * CG_PI)) * (1 - c * 0.5f);
    // Round rivet heads on the ridge, three to a repeat of eight bar radii, lit from the upper left.
    float ru = (u * 3.0f - floorf(u * 3.0f) - 0.5f) * 8.0f / 3.0f, rv = (across - 0.5f) * 2.0f;
    float rd = sqrtf(ru * ru + rv * rv) / 0.32f;
    float head = 1.0f - CG_Smooth(0.8f, 1.0f, rd);
    lift += finish.rivets * head * (0.2f + 0.35f * CG_Clamp01(0.5f - (ru + rv) / 0.32f * 0.5f));
    lift -= finish.rivets * 0.35f * (1.0f - CG_Smooth(0.0f, 0.15f, fabsf(rd - 1.05f)));
    float shade = 1.0f + lift;
    // Moss: a soft green in patches toward the foot, over the bar's own colour.
    float patch = CG_Smooth(0.5f, 0.7f, CG_Fractal(u * 6, across * 1.5f + (float)strip * 3, seed + 2, 6));
    float moss = finish.moss * patch * CG_Smooth(0.25f, 0.75f, c) *
                 (0.75f + 0.25f * CG_Noise(u * 40, across * 9, seed + 3, 40));
    float r = CG_Mix(t.r * shade, 0.30f * shade, moss);
    float g = CG_Mix(t.g * shade, 0.46f * shade, moss);
    float b = CG_Mix(t.b * shade, 0.20f * shade, moss);
    return CG_Texel{ r, g, b, 1.0f };
}

// The post at a wall's point: one square picture, a round knob.
CG_Texel JointTexel(float u, float v, Palette tone)
{
    float x = u * 2 - 1, y = v * 2 - 1;
    float d = sqrtf(x * x + y * y);
    float alpha = 1.0f - CG_Smooth(0.92f, 1.0f, d);
    float light = CG_Clamp01(0.6f + 0.5f * (-x - y) * 0.7f);
    float dome = sqrtf(CG_Clamp01(1 - d * d));
    float shade =
        (0.45f + 0.55f * dome * light) * (1 - 0.3f * (1.0f - CG_Smooth(0.0f, 0.06f, fabsf(d - 0.7f))));
    return CG_Texel{ tone.r * shade, tone.g * shade, tone.b * shade, alpha };
}

// The end piece of a curved wall with an opening, in the wall's strips: u 0 is the free end
// (rounded off), u 1 meets the wall.
CG_Texel CapTexel(float u, float v, int strips, Palette tone)
{
    CG_Texel wall = WallTexel(u * 0.25f, v, strips, tone, 31);
    float sv = v * (float)strips;
    float across = sv - floorf(sv);
    float c = fabsf(across * 2 - 1);
    // Half a disc across the bar's width, centred half a width in from the free end.
    float along = (u - 0.5f) * 2.0f; // -1 at the free end
    float d = along < 0 ? sqrtf(along * along + c * c) : c;
    float alpha = 1.0f - CG_Smooth(0.9f, 1.0f, d);
    float shade = 0.8f + 0.2f * sqrtf(CG_Clamp01(1 - d * d));
    return CG_Texel{ wall.r * shade, wall.g * shade, wall.b * shade, alpha };
}

// ---- Doors ----

// The door's leaf: a metal bar with warning chevrons, u along it, v across.
CG_Texel DoorTexel(float u, float v)
{
    float c = fabsf(v * 2 - 1);
    float body = 1.0f - CG_Smooth(0.86f, 0.98f, c);
    float stripe = fmodf(u * 4 + v * 1.2f, 1.0f) < 0.5f ? 1.0f : 0.0f;
    float inner = 1.0f - CG_Smooth(0.55f, 0.62f, c);
    float ridge = 0.65f + 0.35f * sqrtf(CG_Clamp01(1 - c * c));
    Palette yellow = { 0.85f, 0.7f, 0.15f }, dark = { 0.18f, 0.18f, 0.2f }, steel = { 0.55f, 0.57f, 0.62f };
    Palette p = inner > 0.5f ? (stripe > 0.5f ? yellow : dark) : steel;
    return CG_Texel{ p.r * ridge, p.g * ridge, p.b * ridge, body };
}

// The head of a leaf, v 0 at the tip where the leaves meet: a rounded end with a light that
// glows when the door is on.
CG_Texel DoorEndTexel(float u, float v, bool on)
{
    float x = u * 2 - 1;
    float along = v; // 0 at the tip
    float c = fabsf(x);
    float d = along < 0.5f ? sqrtf(c * c + (0.5f - along) * (0.5f - along) * 4) : c;
    float alpha = 1.0f - CG_Smooth(0.86f, 0.98f, d);
    float ridge = 0.6f + 0.4f * sqrtf(CG_Clamp01(1 - d * d));
    float lamp = 1.0f - CG_Smooth(0.22f, 0.3f, sqrtf(x * x + (along - 0.45f) * (along - 0.45f) * 4));
    Palette steel = { 0.55f, 0.57f, 0.62f };
    Palette light = on ? Palette{ 0.35f, 1.0f, 0.45f } : Palette{ 0.45f, 0.12f, 0.1f };
    return CG_Texel{ CG_Mix(steel.r * ridge, light.r, lamp), CG_Mix(steel.g * ridge, light.g, lamp),
                     CG_Mix(steel.b * ridge, light.b, lamp), alpha };
}

// The rails the leaves slide on: one column, the rails' cross-section across v.
CG_Texel RailTexel(float u, float v)
{
    (void)u;
    float c = fabsf(v * 2 - 1);
    float groove = 1.0f - CG_Smooth(0.0f, 0.08f, fabsf(c - 0.55f));
    float body = 1.0f - CG_Smooth(0.9f, 1.0f, c);
    float shade = 0.3f + 0.15f * (1 - c) - 0.15f * groove;
    return CG_Texel{ shade, shade, shade * 1.1f, body * 0.9f };
}

// The post a door's leaves start from: a round switch plate with a button.
CG_Texel SwitchTexel(float u, float v)
{
    float x = u * 2 - 1, y = v * 2 - 1;
    float d = sqrtf(x * x + y * y);
    float alpha = 1.0f - CG_Smooth(0.9f, 0.98f, d);
    float dome = sqrtf(CG_Clamp01(1 - d * d));
    float light = CG_Clamp01(0.55f + 0.45f * (-x - y) * 0.7f);
    float button = 1.0f - CG_Smooth(0.4f, 0.45f, d);
    float ring = 1.0f - CG_Smooth(0.0f, 0.04f, fabsf(d - 0.62f));
    float shade = (0.35f + 0.5f * dome * light) * (1 - 0.35f * ring);
    Palette p = button > 0.5f ? Palette{ 0.75f, 0.72f, 0.65f } : Palette{ 0.55f, 0.57f, 0.62f };
    return CG_Texel{ p.r * shade * 1.3f, p.g * shade * 1.3f, p.b * shade * 1.3f, alpha };
}

const Palette E00_RIM = { 0.95f, 0.75f, 0.2f };
const Palette E01_RIM = { 0.3f, 0.9f, 0.5f };
const Palette E00_WALL = { 0.62f, 0.66f, 0.75f };
const Palette E01_WALL = { 0.78f, 0.55f, 0.36f };

// The environments from 2 on: each its own container rim and dressed wall, in the colours of its
// ground (2 polished stone tiles, 3 rippled sand, 4 riveted metal plates, 5 moss and pebbles).
// The rims are pale tints, so that a level's container colour still shows as that colour.
struct EnvironmentLook
{
    Palette rim, wall;
    uint32_t seed;
    WallFinish finish;
};

const EnvironmentLook LOOKS[] = {
    { { 0.8f, 0.9f, 1.0f }, { 0.86f, 0.85f, 0.82f }, 23, { 0.25f, 0.0f, 0.0f, 0.0f } },
    { { 1.0f, 0.82f, 0.62f }, { 0.92f, 0.82f, 0.64f }, 24, { 0.0f, 0.12f, 0.0f, 0.0f } },
    { { 0.7f, 0.95f, 1.0f }, { 0.5f, 0.54f, 0.6f }, 25, { 0.1f, 0.0f, 1.0f, 0.0f } },
    { { 0.9f, 0.75f, 1.0f }, { 0.62f, 0.6f, 0.52f }, 26, { 0.0f, 0.05f, 0.0f, 0.8f } },
};
const int FIRST_LOOK = 2; // LOOKS[0] is environment 2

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
    ok &= CG_WriteImage(outDir, "TEX_E00_CONTAINER", 256, 256, true,
                        [](float u, float v) { return ContainerTexel(u, v, E00_RIM); });
    ok &= CG_WriteImage(outDir, "TEX_E01_CONTAINER", 256, 256, true,
                        [](float u, float v) { return ContainerTexel(u, v, E01_RIM); });
    ok &= CG_WriteImage(outDir, "TEX_E00_CROSS3BY3", 256, 256, true,
                        [](float u, float v) { return PlateTexel(u, v, CROSS_CELLS, 5, 5); });
    ok &= CG_WriteImage(outDir, "TEX_E00_LSHAPE5", 256, 256, true,
                        [](float u, float v) { return PlateTexel(u, v, LSHAPE_CELLS, 5, 5); });
    ok &= CG_WriteImage(outDir, "TEX_E00_TSHAPE5", 256, 256, true,
                        [](float u, float v) { return PlateTexel(u, v, TSHAPE_CELLS, 5, 5); });
    ok &= CG_WriteImage(outDir, "TEX_E00_LINE5", 64, 256, true,
                        [](float u, float v) { return PlateTexel(u, v, LINE_CELLS, 1, 5); });
    ok &= CG_WriteImage(outDir, "TEX_E00_WALL", 128, 128, false,
                        [=](float u, float v) { return WallTexel(u, v, strips, E00_WALL, 21); });
    ok &= CG_WriteImage(outDir, "TEX_E01_WALL", 128, 128, false,
                        [=](float u, float v) { return WallTexel(u, v, strips, E01_WALL, 22); });
    ok &= CG_WriteImage(outDir, "TEX_E00_WALLJOINT", 32, 32, true,
                        [](float u, float v) { return JointTexel(u, v, E00_WALL); });
    ok &= CG_WriteImage(outDir, "TEX_E00_WALLCAP", 128, 128, true,
                        [=](float u, float v) { return CapTexel(u, v, strips, E00_WALL); });
    ok &= CG_WriteImage(outDir, "TEX_E00_SWITCH", 64, 64, true, SwitchTexel);
    ok &= CG_WriteImage(outDir, "TEX_E00_DOOR", 64, 64, true, DoorTexel);
    ok &= CG_WriteImage(outDir, "TEX_E00_DOOREND", 64, 64, true,
                        [](float u, float v) { return DoorEndTexel(u, v, false); });
    ok &= CG_WriteImage(outDir, "TEX_E00_DOORENDON", 64, 64, true,
                        [](float u, float v) { return DoorEndTexel(u, v, true); });
    ok &= CG_WriteImage(outDir, "TEX_E00_DOORRAILS", 4, 64, true, RailTexel);
    for (int i = 0; i < (int)(sizeof LOOKS / sizeof LOOKS[0]); i++)
    {
        const EnvironmentLook look = LOOKS[i];
        char id[32];
        snprintf(id, sizeof id, "TEX_E%02d_CONTAINER", FIRST_LOOK + i);
        ok &= CG_WriteImage(outDir, id, 256, 256, true,
                            [=](float u, float v) { return ContainerTexel(u, v, look.rim); });
        snprintf(id, sizeof id, "TEX_E%02d_WALL", FIRST_LOOK + i);
        ok &= CG_WriteImage(outDir, id, 128, 128, false, [=](float u, float v) {
            return DressedWallTexel(u, v, strips, look.wall, look.seed, look.finish);
        });
    }
    return ok;
}
