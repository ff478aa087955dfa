// Title textures: the menu backdrop and the frame around the panels, the disc mask, the shine
// ray, the name, the loading screen and its bar and the GO sign. Words are set in the font
// generator's face (DejaVu Sans Bold) through FreeType.
#include "cg_title_paint.h"
#include "contentgen.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace paint;

namespace {

bool TitlePictures(FT_Face face, const std::string& dir)
{
    Image title(1024, 768);
    Backdrop(title, 1.0f);
    if (!title.Write(dir + "TEX_TITLE01.png", false))
        return false;

    // The frame around the panels in full screen: dark blue steel brushed across.
    Image frame(512, 384);
    Sequence seq;
    for (int y = 0; y < frame.h; y++)
    {
        float streak = 0.9f + 0.1f * seq.Next();
        for (int x = 0; x < frame.w; x++)
        {
            float u = (x + 0.5f) / frame.w - 0.5f, v = (y + 0.5f) / frame.h - 0.5f;
            float shade = 0.55f + 0.45f * (1 - Smooth(0.0f, 0.75f, sqrtf(u * u + v * v)));
            float grain = 0.94f + 0.06f * seq.Next();
            frame.Set(x, y,
                      { 0.1f * shade * streak * grain, 0.12f * shade * streak * grain,
                        0.2f * shade * streak * grain },
                      1);
        }
    }
    if (!frame.Write(dir + "TEX_TITLE02.png", false))
        return false;

    // The mask: opaque outside the arena's ellipse, clear inside; its edge is sharp because only
    // the alpha test decides.
    Image mask(512, 512);
    for (int y = 0; y < mask.h; y++)
        for (int x = 0; x < mask.w; x++)
        {
            float u = (x + 0.5f) / mask.w - 0.5f, v = (y + 0.5f) / mask.h - 0.5f;
            bool inside = u * u / (0.3375f * 0.3375f) + v * v / (0.45f * 0.45f) <= 1.0f;
            mask.Set(x, y, { 0, 0, 0 }, inside ? 0.0f : 1.0f);
        }
    if (!mask.Write(dir + "TEX_MASK.png", true))
        return false;

    // The ray: brightest along its middle, soft at its sides and both ends.
    Image shine(256, 64);
    for (int y = 0; y < shine.h; y++)
        for (int x = 0; x < shine.w; x++)
        {
            float u = (x + 0.5f) / shine.w, v = (y + 0.5f) / shine.h - 0.5f;
            float across = expf(-v * v * 28.0f) * (1 - Smooth(0.35f, 0.5f, fabsf(v)));
            float along = Smooth(0.0f, 0.15f, u) * (1 - Smooth(0.6f, 1.0f, u));
            float k = across * along;
            shine.Set(x, y, { k, k, k }, k);
        }
    if (!shine.Write(dir + "TEX_SHINE.png", true))
        return false;

    Words name;
    if (!SetWords(face, "VORTAMBLE", 62, &name))
        return false;
    Image logo(768, 224);
    DrawWords(logo, name, logo.w / 2, logo.h / 2, GOLD_TOP, GOLD_BOTTOM, 5);
    if (!logo.Write(dir + "TEX_LOGO01.png", true))
        return false;

    Words go;
    if (!SetWords(face, "GO!", 150, &go))
        return false;
    Image sign(512, 320);
    DrawWords(sign, go, sign.w / 2, sign.h / 2, { 0.75f, 1.0f, 0.5f }, { 0.2f, 0.7f, 0.2f }, 8);
    return sign.Write(dir + "TEX_GO.png", true);
}

bool LoadingPictures(FT_Face face, const std::string& dir)
{
    Image back(512, 384);
    Backdrop(back, 0.8f);
    Words loading;
    if (!SetWords(face, "LOADING", 30, &loading))
        return false;
    DrawWords(back, loading, back.w / 2, (int)(0.5f * back.h), GOLD_TOP, GOLD_BOTTOM, 2);
    if (!back.Write(dir + "TEX_LOADINGBACK.png", false))
        return false;

    // The bar: its empty look in the upper half, the full one in the lower half.
    Image bar(256, 128);
    for (int half = 0; half < 2; half++)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 256; x++)
            {
                float px = x + 0.5f, py = y + 0.5f;
                float dx = std::max(0.0f, fabsf(px - 128) - 104), dy = std::max(0.0f, fabsf(py - 32) - 4);
                float d = sqrtf(dx * dx + dy * dy) - 18;
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                float rim = std::clamp(1.5f - fabsf(d + 2), 0.0f, 1.0f);
                RGB inside = half == 0 ? RGB{ 0.05f, 0.06f, 0.14f }
                                       : Mix({ 0.45f, 0.9f, 1.0f }, { 0.1f, 0.4f, 0.85f }, py / 64.0f);
                RGB c = Mix(inside, { 0.9f, 0.8f, 0.5f }, rim);
                bar.Set(x, half * 64 + y, c, cover);
            }
    return bar.Write(dir + "TEX_LOADINGBAR.png", true);
}

} // namespace

CG_GENERATOR(textures_title)
{
    std::string dir = outDir + "/TEX/";
    return PaintWithTitleFace("gen_textures_title", [&](FT_Face face) {
        return TitlePictures(face, dir) && LoadingPictures(face, dir);
    });
}
