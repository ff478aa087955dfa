// Floor details the editor's texture dialog offers beside the world's: a target ring.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "contentgen.h"

namespace {

float Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// Coverage of a band of half-width w around radius r0, softened over a pixel or so.
float Band(float r, float r0, float w)
{
    return Clamp01((w - fabsf(r - r0)) * 32.0f);
}

// Two white rings round a red middle, the rest clear: a target to roll spheres at.
bool RingImage(const std::string& outDir)
{
    const int size = 64;
    std::vector<uint8_t> rgba((size_t)size * size * 4);
    for (int py = 0; py < size; py++)
        for (int px = 0; px < size; px++)
        {
            float x = ((float)px + 0.5f) / (float)size * 2.0f - 1.0f;
            float y = ((float)py + 0.5f) / (float)size * 2.0f - 1.0f;
            float r = sqrtf(x * x + y * y);
            float white = fmaxf(Band(r, 0.85f, 0.08f), Band(r, 0.55f, 0.07f));
            float red = Clamp01((0.28f - r) * 32.0f);
            float alpha = fmaxf(white, red);
            float c[4] = { 1.0f, white > red ? 0.95f : 0.15f, white > red ? 0.9f : 0.12f, alpha };
            uint8_t* p = &rgba[((size_t)py * size + px) * 4];
            for (int k = 0; k < 4; k++)
                p[k] = (uint8_t)lroundf(Clamp01(c[k]) * 255.0f);
        }
    return CG_WritePNG(outDir + "/TEX/TEX_D_RING01.png", size, size, rgba.data(), true);
}

} // namespace

CG_GENERATOR(textures_editor)
{
    return RingImage(outDir);
}
