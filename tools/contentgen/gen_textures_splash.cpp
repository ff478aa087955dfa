// Splash textures: the product's picture, the maker's mark in pieces for its animated page with the
// page's backdrop, and the maker's picture with the mark whole. Words are set in the font
// generator's face (DejaVu Sans Bold) through FreeType.
//
// The mark is drawn in its own units, fractions of the screen height about the centre of its
// ring (y down). The maker's page places each piece where these units put it (its pictures'
// rectangles match the regions below), so the animation settles on the picture of the mark.
#include "cg_title_paint.h"
#include "contentgen.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace paint;

namespace {

const float RING_OUTER = 0.24f, RING_INNER = 0.205f;
const float RING_GAP = 3.0f * PI / 180.0f;         // the half gap at each end of a ring segment
const float SEGMENT = PI / 3.0f;                   // six segments
const float INSIDE = 0.2f;                         // mountains and lake stay within this radius
const float WATER_LINE = 0.02f;                    // the lake's far shore
const float FLAME_TIP = -0.18f, FLAME_BASE = 0.0f; // the flame stands on the water

// A piece's region of the atlas: its rectangle in pixels and the point of the mark at its centre.
struct Region
{
    int x, y, w, h;
    float cx, cy;
};
const int ATLAS = 512;
const float ATLAS_SCALE = 768.0f; // atlas pixels per screen height
const Region RING_REGION = { 0, 0, 192, 64, 0.0f, -0.205f };
const Region MOUNTAIN_REGION = { 0, 64, 320, 128, 0.0f, -0.05f };
const Region LAKE_REGION = { 0, 192, 320, 144, 0.0f, 0.11f };
const Region FLAME_REGION = { 320, 64, 80, 176, 0.0f, -0.085f };

struct Paint
{
    RGB c;
    float a;
};

float Cover(float distance, float scale)
{
    return std::clamp(distance * scale + 0.5f, 0.0f, 1.0f);
}

// The ring, every segment (segment < 0) or only the one at the top (segment 0); scale is pixels
// per unit, for the smoothing of the edges.
Paint Ring(float x, float y, float scale, bool topOnly)
{
    float r = sqrtf(x * x + y * y);
    float band = std::min(r - RING_INNER, RING_OUTER - r);
    float angle = atan2f(x, -y); // clockwise from straight up
    float nearest = roundf(angle / SEGMENT) * SEGMENT;
    if (topOnly)
        nearest = 0;
    float end = (SEGMENT * 0.5f - RING_GAP - fabsf(angle - nearest)) * r;
    float cover = Cover(std::min(band, end), scale);
    if (cover <= 0)
        return { { 0, 0, 0 }, 0 };
    // Shaded in the segment's own frame, as the page turns one picture of the top segment into
    // each place: a rounded bevel lit from the upper left, gold running darker towards the ends.
    float c0 = cosf(-nearest), s0 = sinf(-nearest);
    float lx = x * c0 - y * s0, ly = x * s0 + y * c0;
    float t = (r - RING_INNER) / (RING_OUTER - RING_INNER);
    float bevel = 0.7f + 0.45f * sinf(t * PI);
    float light = 0.85f + 0.25f * (-lx * 0.6f - ly * 0.8f) / std::max(r, 1e-4f);
    RGB gold = Mix(GOLD_TOP, GOLD_BOTTOM, std::clamp(fabsf(lx) / 0.11f, 0.0f, 1.0f));
    float k = bevel * light;
    float rim = 1.0f - Cover(std::min(band, end) - 0.004f, scale) * 0.85f;
    RGB c = { gold.r * k, gold.g * k, gold.b * k };
    c = Mix(c, { 0.12f, 0.07f, 0.03f }, rim);
    return { c, cover };
}

// The height of the mountains' ridge at x: two peaks with the flame's valley between them.
float Ridge(float x)
{
    const float pts[][2] = { { -0.25f, 0.02f }, { -0.11f, -0.1f }, { -0.07f, -0.065f }, { -0.02f, -0.01f },
                             { 0.03f, -0.03f }, { 0.1f, -0.125f }, { 0.15f, -0.08f },   { 0.25f, 0.0f } };
    for (int i = 0; i < 7; i++)
        if (x <= pts[i + 1][0])
        {
            float t = (x - pts[i][0]) / (pts[i + 1][0] - pts[i][0]);
            return pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t;
        }
    return 0.0f;
}

Paint Mountains(float x, float y, float scale)
{
    float ridge = Ridge(x);
    float cover = Cover(std::min(y - ridge, INSIDE - sqrtf(x * x + y * y)), scale);
    if (cover <= 0 || y > WATER_LINE + 0.01f)
        return { { 0, 0, 0 }, 0 };
    // Lit from the left: the slope rising to the right is bright, the one falling is in shade.
    float slope = (Ridge(x + 0.002f) - Ridge(x - 0.002f)) / 0.004f;
    float lit = slope < 0 ? 1.0f : 0.55f;
    float depth = std::clamp((y - ridge) / 0.12f, 0.0f, 1.0f);
    RGB rock = Mix({ 0.42f * lit, 0.5f * lit, 0.78f * lit }, { 0.1f, 0.13f, 0.3f }, depth);
    float snow = (1.0f - Smooth(0.0f, 0.022f, y - ridge)) * Smooth(-0.06f, -0.095f, ridge);
    return { Mix(rock, { 0.92f * lit + 0.08f, 0.95f * lit + 0.05f, 1.0f }, snow), cover };
}

// The warm glow the flame casts, 0..1.
float FlameGlow(float x, float y)
{
    float dy = (y - (FLAME_TIP + FLAME_BASE) * 0.5f) / 0.11f, dx = x / 0.032f;
    return expf(-(dx * dx + dy * dy));
}

Paint Lake(float x, float y, float scale)
{
    float cover = Cover(std::min(y - WATER_LINE, INSIDE - sqrtf(x * x + y * y)), scale);
    if (cover <= 0)
        return { { 0, 0, 0 }, 0 };
    float depth = std::clamp((y - WATER_LINE) / 0.17f, 0.0f, 1.0f);
    RGB c = Mix({ 0.3f, 0.5f, 0.85f }, { 0.06f, 0.14f, 0.4f }, depth);
    // Ripples: bright lines closer together towards the far shore.
    float ripple = powf(0.5f + 0.5f * sinf(sqrtf(y - WATER_LINE + 0.002f) * 90.0f + x * 6.0f), 12.0f);
    c = Mix(c, { 0.65f, 0.8f, 1.0f }, ripple * 0.35f * (1.0f - depth * 0.7f));
    // The flame's reflection: a warm streak broken by the ripples.
    float streak = expf(-x * x / (0.018f * 0.018f)) * (1.0f - Smooth(0.02f, 0.16f, y - WATER_LINE));
    c = Mix(c, { 1.0f, 0.75f, 0.35f }, std::clamp(streak * (0.35f + 0.65f * ripple), 0.0f, 1.0f) * 0.8f);
    return { c, cover };
}

Paint Flame(float x, float y, float scale)
{
    float t = (y - FLAME_TIP) / (FLAME_BASE - FLAME_TIP); // 0 at the tip, 1 at the base
    // The glow fades out before the edges of the flame's region of the atlas.
    float window = (1.0f - Smooth(0.025f, 0.05f, fabsf(x))) * Smooth(-0.2f, -0.17f, y) *
                   (1.0f - Smooth(0.0f, 0.027f, y));
    float glow = FlameGlow(x, y) * 0.45f * window;
    Paint p = { { 1.0f, 0.7f, 0.3f }, glow };
    if (t > 0 && t < 1)
    {
        float half = 0.042f * powf(sinf(PI * powf(t, 0.75f) * 0.5f), 0.8f) * (1.0f - powf(t, 6.0f) * 0.6f);
        float cover = Cover(half - fabsf(x), scale) * Cover(FLAME_BASE - y, scale);
        float core = std::clamp(1.0f - fabsf(x) / std::max(half, 1e-4f), 0.0f, 1.0f) * Smooth(0.2f, 0.8f, t);
        RGB fire = Mix({ 1.0f, 0.45f, 0.08f }, { 1.0f, 0.97f, 0.8f }, core);
        float a = cover + p.a * (1 - cover);
        p.c = Mix(p.c, fire, a > 0 ? cover / a : 0);
        p.a = a;
    }
    return p;
}

// Paints one piece into its region of the atlas.
template <typename F> void PaintRegion(Image& atlas, const Region& r, F piece)
{
    for (int y = 0; y < r.h; y++)
        for (int x = 0; x < r.w; x++)
        {
            float mx = r.cx + (x + 0.5f - r.w * 0.5f) / ATLAS_SCALE,
                  my = r.cy + (y + 0.5f - r.h * 0.5f) / ATLAS_SCALE;
            Paint p = piece(mx, my, ATLAS_SCALE);
            atlas.Over(r.x + x, r.y + y, p.c, p.a);
        }
}

// The whole mark on a picture, its ring's centre at (cx, cy) in pixels, size pixels per unit.
void PaintMark(Image& img, float cx, float cy, float size)
{
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++)
        {
            float mx = (x + 0.5f - cx) / size, my = (y + 0.5f - cy) / size;
            if (mx * mx + my * my > 0.3f * 0.3f)
                continue;
            for (Paint p : { Mountains(mx, my, size), Lake(mx, my, size), Flame(mx, my, size),
                             Ring(mx, my, size, false) })
                img.Over(x, y, p.c, p.a);
        }
}

const RGB SILVER_TOP = { 0.95f, 0.97f, 1.0f };
const RGB SILVER_BOTTOM = { 0.55f, 0.66f, 0.88f };
const float MARK_Y = 0.42f, WORD_Y = 0.74f; // where the page puts the ring's centre and the name

// A shaded sphere lit from the upper left, as the arena's spheres look.
void Sphere(Image& img, float cx, float cy, float radius, RGB colour)
{
    for (int y = (int)(cy - radius - 2); y <= (int)(cy + radius + 2); y++)
        for (int x = (int)(cx - radius - 2); x <= (int)(cx + radius + 2); x++)
        {
            float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
            float d2 = dx * dx + dy * dy;
            float cover = std::clamp((1.0f - sqrtf(d2)) * radius + 0.5f, 0.0f, 1.0f);
            if (cover <= 0)
                continue;
            float nz = sqrtf(std::max(0.0f, 1.0f - d2));
            float diffuse = std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.62f * nz);
            float hx = -0.25f, hy = -0.3f, hz = 0.92f;
            float highlight = powf(std::max(0.0f, dx * hx + dy * hy + nz * hz), 60.0f);
            float k = 0.18f + 0.9f * diffuse;
            RGB c = { colour.r * k + highlight, colour.g * k + highlight, colour.b * k + highlight };
            img.Over(x, y, c, cover);
        }
}

bool ProductPicture(FT_Face face, const std::string& dir)
{
    Image img(1024, 768);
    Backdrop(img, 1.0f);
    // Spheres rolling in along a spiral towards the middle, smaller as they go.
    const RGB colours[] = {
        { 0.9f, 0.15f, 0.12f }, { 0.2f, 0.75f, 0.25f }, { 0.2f, 0.4f, 0.95f }, { 0.95f, 0.8f, 0.15f }
    };
    for (int i = 0; i < 14; i++)
    {
        float angle = 2.4f + i * 0.62f, radius = 270.0f - i * 10.0f;
        float x = 512 + cosf(angle) * radius, y = 384 + sinf(angle) * radius;
        if (y > 300 && y < 470) // clear of the name and its line
            continue;
        Sphere(img, x, y, 30.0f - i * 1.2f, colours[i % 4]);
    }
    Words name, line;
    if (!SetWords(face, "VORTAMBLE", 60, &name) ||
        !SetWords(face, "TURN THE WORLD, ROLL THEM HOME", 17, &line))
        return false;
    DrawWords(img, name, 512, 365, GOLD_TOP, GOLD_BOTTOM, 5);
    DrawWords(img, line, 512, 435, SILVER_TOP, SILVER_BOTTOM, 2);
    return img.Write(dir + "TEX_PRESPLASH.png", false);
}

// The maker's page backdrop: the menus' night blue, darker, warmed where the flame will stand.
void MakerBackdrop(Image& img)
{
    Backdrop(img, 0.6f);
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++)
        {
            float u = (x + 0.5f - img.w * 0.5f) / img.h, v = (y + 0.5f) / img.h - MARK_Y;
            float glow = expf(-(u * u + v * v) / (0.22f * 0.22f));
            img.Over(x, y, { 0.45f, 0.3f, 0.35f }, glow * 0.25f);
        }
}

bool MakerPictures(FT_Face face, const std::string& dir)
{
    Image back(1024, 768);
    MakerBackdrop(back);
    if (!back.Write(dir + "TEX_TARNWICKSPLASH03.png", false))
        return false;

    Image atlas(ATLAS, ATLAS);
    PaintRegion(atlas, RING_REGION, [](float x, float y, float s) { return Ring(x, y, s, true); });
    PaintRegion(atlas, MOUNTAIN_REGION, Mountains);
    PaintRegion(atlas, LAKE_REGION, Lake);
    PaintRegion(atlas, FLAME_REGION, Flame);
    if (!atlas.Write(dir + "TEX_TARNWICKSPLASH01.png", true))
        return false;

    // The name: 1024 x 160 pixels standing for two thirds of the screen height across.
    Words name;
    if (!SetWords(face, "TARNWICK", 100, &name))
        return false;
    Image word(1024, 160);
    DrawWords(word, name, 512, 80, SILVER_TOP, SILVER_BOTTOM, 6);
    if (!word.Write(dir + "TEX_TARNWICKSPLASH02.png", true))
        return false;

    // The maker's picture: the mark whole where the page settles, its name, and a line below.
    Image picture(1024, 768);
    MakerBackdrop(picture);
    PaintMark(picture, 512, MARK_Y * 768, 768);
    Words small, line;
    if (!SetWords(face, "TARNWICK", 50, &small) || !SetWords(face, "PUZZLES FOR PATIENT MINDS", 18, &line))
        return false;
    DrawWords(picture, small, 512, (int)(WORD_Y * 768), SILVER_TOP, SILVER_BOTTOM, 3);
    DrawWords(picture, line, 512, (int)(WORD_Y * 768) + 52, GOLD_TOP, GOLD_BOTTOM, 2);
    return picture.Write(dir + "TEX_POSTSPLASH.png", false);
}

} // namespace

CG_GENERATOR(textures_splash)
{
    std::string dir = outDir + "/TEX/";
    return PaintWithTitleFace("gen_textures_splash", [&](FT_Face face) {
        return ProductPicture(face, dir) && MakerPictures(face, dir);
    });
}
