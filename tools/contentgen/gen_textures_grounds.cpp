// Environment grounds: the disc under the arena of every environment, one floor painter each,
// and the iris pictures of the environments from 2 on, painted from their floors in colour.
// Ground pictures are mid grey so that the level's colour tints them (drawn at twice the texture
// colour, 0.5 leaves them as they are), and calm enough that no sphere or sign is lost on them.
#include <cmath>
#include <cstdio>

#include "cg_paint.h"

namespace {

// A point of the disc: x, y in -1..1 (the disc's radius is 1), r its radius, a its angle, grain a
// soft fractal in 0..1 that the rim shares.
struct DiscPoint
{
    float x, y, r, a, grain;
};

// Stone in rings: concentric courses with faint joints and a slate grain.
float StoneRings(const DiscPoint& p)
{
    float course = p.r * 14.0f;
    float joint = 1.0f - CG_Smooth(0.0f, 0.08f, fabsf(course - roundf(course)));
    float slabs = floorf(course);
    float cells = 10.0f + 6.0f * slabs;
    float across = p.a / (2 * CG_PI) * cells + CG_Lattice((int)slabs, 0, 5) * 3.0f;
    float seam = 1.0f - CG_Smooth(0.0f, 0.05f * (1 + slabs * 0.2f), fabsf(across - roundf(across)));
    float tone = CG_Lattice((int)slabs, (int)floorf(across) + 1000, 7) * 0.06f;
    return 0.46f + tone + (p.grain - 0.5f) * 0.12f - 0.08f * fmaxf(joint, seam * (p.r > 0.08f ? 1.0f : 0.0f));
}

// Hexagonal tiles of worn metal.
float MetalHexes(const DiscPoint& p)
{
    float s = 11.0f;
    float qx = (p.x * 0.57735f * 2.0f) * s, qy = (p.y - p.x * 0.57735f) * s;
    float fx = qx - floorf(qx), fy = qy - floorf(qy);
    float e = fminf(fminf(fx, 1 - fx), fminf(fy, 1 - fy));
    float fz = fx + fy;
    e = fminf(e, fabsf(fz - 1.0f) * 0.7f);
    float edge = 1.0f - CG_Smooth(0.0f, 0.06f, e);
    float tone = CG_Lattice((int)floorf(qx), (int)floorf(qy) * 2 + (fz > 1 ? 1 : 0), 9) * 0.07f;
    return 0.45f + tone + (p.grain - 0.5f) * 0.10f - 0.10f * edge;
}

// Polished stone tiles, nine across, the centre on a tile's middle: thin grout, softly rounded
// edges, a faint checker of two stones and pale veins that differ from tile to tile, since each
// was cut from another part of the block.
float PolishedTiles(const DiscPoint& p)
{
    const float perUnit = 4.5f;
    float tx = p.x * perUnit + 0.5f, ty = p.y * perUnit + 0.5f;
    int ix = (int)floorf(tx), iy = (int)floorf(ty);
    float fx = tx - (float)ix, fy = ty - (float)iy;
    float edge = fminf(fminf(fx, 1 - fx), fminf(fy, 1 - fy));
    float grout = 1.0f - CG_Smooth(0.012f, 0.03f, edge);
    float rounded = CG_Smooth(0.03f, 0.09f, edge);
    float checker = ((ix + iy) & 1) ? 0.025f : -0.02f;
    float tone = (CG_Lattice(ix, iy, 13) - 0.5f) * 0.04f;
    // Veins: long wavering lines, each tile's running its own way.
    float turn = CG_Lattice(ix, iy, 17) * CG_PI, ox = CG_Lattice(ix, iy, 19) * 40.0f;
    float run = fx * cosf(turn) + fy * sinf(turn);
    float wave = 0.7f * CG_Noise(fx * 1.5f + ox, fy * 1.5f, 41) + 0.3f * CG_Noise(fx * 3 + ox, fy * 3, 42);
    float vein = 1.0f - CG_Smooth(0.0f, 0.09f, fabsf(sinf((run * 1.3f + wave * 2.2f) * CG_PI)));
    float cloud = CG_Fractal(fx * 2.0f + ox, fy * 2.0f, 43) - 0.5f;
    float stone = 0.47f + checker + tone + cloud * 0.05f + vein * 0.03f - 0.03f * (1.0f - rounded);
    return CG_Mix(stone, 0.33f, grout);
}

// Sand in wind ripples: long crests bent by a slow warp, a gentle windward slope and a steep lee,
// fading in and out across the disc; broad swells and a fine grain.
float RippledSand(const DiscPoint& p)
{
    float warp = CG_Fractal(p.x * 1.3f + 3, p.y * 1.3f + 7, 51) - 0.5f;
    float turn = 0.5f * warp;
    float along = p.y * cosf(turn) + p.x * sinf(turn);
    float phase = along * 9.5f + 1.2f * warp + 0.15f * sinf(p.x * 4.0f);
    float t = phase - floorf(phase);
    float crest = CG_Smooth(0.0f, 0.78f, t) * (1.0f - CG_Smooth(0.78f, 1.0f, t));
    float strength = 0.03f + 0.05f * CG_Smooth(0.3f, 0.7f, CG_Noise(p.x * 3 + 11, p.y * 3 + 5, 53));
    float swell = (CG_Fractal(p.x * 1.5f + 9, p.y * 1.5f + 1, 55) - 0.5f) * 0.09f;
    float speck = (CG_Lattice((int)floorf((p.x + 1) * 256), (int)floorf((p.y + 1) * 256), 57) - 0.5f) * 0.04f;
    return 0.45f + swell + speck + (p.grain - 0.5f) * 0.04f + strength * (crest - 0.5f) * 2.0f;
}

// Dark metal plates in courses, each course shifted by half a plate: dark seams with a lit and a
// shaded edge, rivets along the long edges and at the corners, a brushed grain along each plate.
float RivetedPlates(const DiscPoint& p)
{
    const float width = 0.5f, height = 0.25f; // 128 x 64 pixels
    float ty = p.y / height + 0.5f;
    int row = (int)floorf(ty);
    float tx = p.x / width + ((row & 1) ? 0.5f : 0.0f);
    int col = (int)floorf(tx);
    float fx = tx - (float)col, fy = ty - (float)row;
    // Distances to the plate's four edges in disc units.
    float left = fx * width, right = (1 - fx) * width, top = fy * height, bottom = (1 - fy) * height;
    float e = fminf(fminf(left, right), fminf(top, bottom));
    float seam = 1.0f - CG_Smooth(0.003f, 0.008f, e);
    float bevel = 1.0f - CG_Smooth(0.008f, 0.014f, e);
    float lit = fminf(left, top) < fminf(right, bottom) ? 0.05f : -0.05f;
    float tone = (CG_Lattice(col, row, 71) - 0.5f) * 0.05f;
    float brushed = (CG_Noise(p.x * 5 + (float)col * 13, p.y * 150, 73) - 0.5f) * 0.05f;
    float scuff = (CG_Fractal(p.x * 3 + 2, p.y * 3 + 8, 75) - 0.5f) * 0.06f;
    float plate = 0.36f + tone + brushed + scuff + (p.grain - 0.5f) * 0.03f + lit * bevel;
    // Rivets: eight along each long edge, inset from it.
    const float inset = 0.022f, radius = 0.0075f;
    float along = fx * 8.0f;
    float rx = (along - floorf(along) - 0.5f) * width / 8.0f;
    float ry = fminf(top, bottom) - inset;
    float d = sqrtf(rx * rx + ry * ry) / radius;
    float head = 1.0f - CG_Smooth(0.8f, 1.0f, d);
    float side = top < bottom ? 1.0f : -1.0f;
    float shine = 0.06f + 0.06f * CG_Clamp01(-(rx + ry * side) / radius);
    float ring = 1.0f - CG_Smooth(0.0f, 0.35f, fabsf(d - 1.1f));
    plate = plate + head * shine - 0.06f * ring * (1 - head);
    return CG_Mix(plate, 0.2f, seam);
}

// Moss with beds of pebbles: soft cushions of moss with fine fibres; where a slow mask allows,
// flat pebbles of uneven outline lie in a jittered grid, each its own stone, some paler and some
// darker than the moss, sunk into it with a dark gap round them.
float MossAndPebbles(const DiscPoint& p)
{
    float mottle = CG_Fractal(p.x * 4 + 4, p.y * 4 + 6, 61) - 0.5f;
    // Cushions from two noises on turned grids, so that no lattice shows.
    float qx = p.x * 0.8f + p.y * 0.6f, qy = p.y * 0.8f - p.x * 0.6f;
    float cushion = 0.5f * CG_Noise(p.x * 22, p.y * 22, 62) + 0.5f * CG_Noise(qx * 31, qy * 31, 59);
    float fibre = CG_Noise(qx * 90, qy * 90, 60) - 0.5f;
    float moss = 0.42f + mottle * 0.09f + (cushion - 0.5f) * 0.08f + fibre * 0.04f;
    const float cell = 0.1f;
    float gx = p.x / cell, gy = p.y / cell;
    int cx = (int)floorf(gx), cy = (int)floorf(gy);
    float best = 1e9f, bestTone = 0.0f, bestLight = 0.0f;
    int bi = 0, bj = 0;
    for (int j = cy - 1; j <= cy + 1; j++)
        for (int i = cx - 1; i <= cx + 1; i++)
        {
            float mx = ((float)i + 0.5f) * cell, my = ((float)j + 0.5f) * cell;
            float bed = CG_Smooth(0.5f, 0.64f, CG_Fractal(mx * 1.4f + 5, my * 1.4f + 9, 63));
            if (CG_Lattice(i, j, 64) > bed * 0.8f)
                continue;
            float px = ((float)i + 0.25f + 0.5f * CG_Lattice(i, j, 65)) * cell;
            float py = ((float)j + 0.25f + 0.5f * CG_Lattice(i, j, 66)) * cell;
            float size = cell * (0.2f + 0.2f * CG_Lattice(i, j, 67));
            float squash = 0.55f + 0.35f * CG_Lattice(i, j, 68);
            float turn = CG_Lattice(i, j, 69) * CG_PI;
            float dx = p.x - px, dy = p.y - py;
            float ux = (dx * cosf(turn) + dy * sinf(turn)) / size;
            float uy = (-dx * sinf(turn) + dy * cosf(turn)) / (size * squash);
            // An uneven outline: the distance bent by noise round the pebble.
            float around = atan2f(uy, ux);
            float lump = CG_Noise(cosf(around) * 2.0f + (float)i * 7, sinf(around) * 2.0f + (float)j * 7, 72);
            float d = sqrtf(ux * ux + uy * uy) * (0.8f + 0.4f * lump);
            if (d < best)
            {
                best = d;
                bi = i;
                bj = j;
                bestTone = 0.38f + 0.14f * CG_Lattice(i, j, 70);
                float nx = dx / size, ny = dy / size;
                bestLight = CG_Clamp01(0.5f - 0.35f * (nx + ny)) * sqrtf(CG_Clamp01(1 - d * d));
            }
        }
    if (best >= 1.25f)
        return moss;
    // The gap where moss meets stone, then the stone with its own fine speckle.
    float gap = 1.0f - CG_Smooth(0.0f, 0.25f, fabsf(best - 1.05f));
    float ground = moss - 0.05f * gap;
    if (best >= 1.0f)
        return ground;
    float cover = 1.0f - CG_Smooth(0.9f, 1.0f, best);
    float speck = (CG_Noise(p.x * 120 + (float)bi, p.y * 120 + (float)bj, 74) - 0.5f) * 0.05f;
    float stone = bestTone + 0.05f * (bestLight - 0.3f) + speck;
    return CG_Mix(ground, stone, cover);
}

struct Palette
{
    float r, g, b;
};

// A floor: its painter, the tint of the grey ground (kept near grey so the level's colour rules)
// and the colour of its iris picture.
struct Floor
{
    float (*paint)(const DiscPoint& p);
    Palette tint, picture;
};

const Floor FLOORS[] = {
    { StoneRings, { 1.0f, 1.0f, 1.02f }, { 0, 0, 0 } },
    { MetalHexes, { 1.0f, 1.0f, 0.98f }, { 0, 0, 0 } },
    { PolishedTiles, { 1.0f, 1.0f, 1.01f }, { 0.78f, 0.86f, 1.0f } },
    { RippledSand, { 1.03f, 1.0f, 0.94f }, { 1.0f, 0.78f, 0.5f } },
    { RivetedPlates, { 1.0f, 1.0f, 1.02f }, { 0.7f, 0.85f, 1.0f } },
    { MossAndPebbles, { 0.98f, 1.02f, 0.96f }, { 0.55f, 0.82f, 0.42f } },
};
const int FLOOR_COUNT = (int)(sizeof FLOORS / sizeof FLOORS[0]);
const int FIRST_PICTURE = 2; // environments 0 and 1 have theirs drawn with the HUD

DiscPoint PointOf(float x, float y, int environment)
{
    return DiscPoint{ x, y, sqrtf(x * x + y * y), atan2f(y, x),
                      CG_Fractal(x * 9 + 20, y * 9 + 20, 11 + (uint32_t)environment) };
}

// The disc inscribed in the square. The arena's rim (radius 57 on the floor, seen on the ground
// 90 units below) lies at 0.94 of the disc's radius; the pattern turns with the disc, so no
// direction reads as up.
CG_Texel GroundTexel(float u, float v, int environment)
{
    DiscPoint p = PointOf(u * 2 - 1, v * 2 - 1, environment);
    float grey = FLOORS[environment].paint(p);
    // Darker beyond the rim, with a bright lip on it.
    float outside = CG_Smooth(0.935f, 0.95f, p.r);
    float lip = 1.0f - CG_Smooth(0.0f, 0.012f, fabsf(p.r - 0.94f));
    float shade = CG_Mix(grey, 0.22f + (p.grain - 0.5f) * 0.08f, outside);
    shade += 0.22f * lip;
    // The centre carries a small round boss, the same from every side.
    shade += 0.05f * (1.0f - CG_Smooth(0.03f, 0.05f, p.r)) -
             0.06f * (1.0f - CG_Smooth(0.0f, 0.008f, fabsf(p.r - 0.05f)));
    float edgeFade = 1.0f - CG_Smooth(0.99f, 1.0f, p.r);
    shade *= 0.6f + 0.4f * edgeFade;
    const Palette& tint = FLOORS[environment].tint;
    return CG_Texel{ shade * tint.r, shade * tint.g, shade * tint.b, 1.0f };
}

// The iris picture: a closer look at the floor in the environment's colour, lit in the middle.
CG_Texel PictureTexel(float u, float v, int environment)
{
    DiscPoint p = PointOf((u * 2 - 1) * 0.7f, (v * 2 - 1) * 0.7f, environment);
    float grey = FLOORS[environment].paint(p) / 0.45f;
    float lit = 0.5f + 0.5f * (1.0f - CG_Smooth(0.0f, 1.2f, p.r / 0.7f));
    float shade = 0.8f * grey * lit;
    const Palette& c = FLOORS[environment].picture;
    return CG_Texel{ shade * c.r, shade * c.g, shade * c.b, 1.0f };
}

} // namespace

CG_GENERATOR(textures_grounds)
{
    bool ok = true;
    for (int e = 0; e < FLOOR_COUNT; e++)
    {
        char id[32];
        snprintf(id, sizeof id, "TEX_E%02d_GROUND", e);
        ok &= CG_WriteImage(outDir, id, 512, 512, false,
                            [e](float u, float v) { return GroundTexel(u, v, e); });
        if (e < FIRST_PICTURE)
            continue;
        snprintf(id, sizeof id, "TEX_E%02d_PIC", e);
        ok &= CG_WriteImage(outDir, id, 256, 256, false,
                            [e](float u, float v) { return PictureTexel(u, v, e); });
    }
    return ok;
}
