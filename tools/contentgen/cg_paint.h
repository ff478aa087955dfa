// Painting helpers of the environment texture generators: texels, smooth steps, value noise
// with an optional wrap, and the supersampled image writer.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "contentgen.h"

constexpr float CG_PI = 3.14159265f;

struct CG_Texel
{
    float r, g, b, a;
};

typedef std::function<CG_Texel(float u, float v)> CG_Shader;

inline float CG_Clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// 0 below e0, 1 above e1, smooth between (e0 may exceed e1 for a falling edge).
inline float CG_Smooth(float e0, float e1, float x)
{
    float t = CG_Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

inline float CG_Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

inline uint32_t CG_Hash(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A value in 0..1 fixed for each lattice point and seed.
inline float CG_Lattice(int x, int y, uint32_t seed)
{
    return (float)(CG_Hash(x, y, seed) & 0xffff) / 65535.0f;
}

// Smooth value noise in 0..1 with a period of `wrap` cells in x (0: no wrap).
inline float CG_Noise(float x, float y, uint32_t seed, int wrap = 0)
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
    float a = CG_Lattice(x0, y0, seed), b = CG_Lattice(x1, y0, seed);
    float c = CG_Lattice(x0, y0 + 1, seed), d = CG_Lattice(x1, y0 + 1, seed);
    return CG_Mix(CG_Mix(a, b, fx), CG_Mix(c, d, fx), fy);
}

// Four octaves of CG_Noise, each twice as fine and half as strong, in 0..1.
inline float CG_Fractal(float x, float y, uint32_t seed, int wrap = 0)
{
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int octave = 0; octave < 4; octave++)
    {
        sum += amplitude * CG_Noise(x, y, seed + (uint32_t)octave, wrap);
        total += amplitude;
        x *= 2;
        y *= 2;
        wrap *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// Each pixel is the mean of 2 x 2 samples; colour is weighted by coverage so edges do not darken.
inline bool CG_WriteImage(const std::string& outDir, const char* id, int width, int height, bool alpha,
                          const CG_Shader& shade)
{
    std::vector<uint8_t> rgba((size_t)width * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            CG_Texel sum = { 0, 0, 0, 0 };
            for (int sy = 0; sy < 2; sy++)
                for (int sx = 0; sx < 2; sx++)
                {
                    float u = ((float)x + (sx + 0.5f) / 2.0f) / (float)width;
                    float v = ((float)y + (sy + 0.5f) / 2.0f) / (float)height;
                    CG_Texel t = shade(u, v);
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
                p[k] = (uint8_t)lroundf(CG_Clamp01(c[k]) * 255.0f);
        }
    return CG_WritePNG(outDir + "/TEX/" + id + ".png", width, height, rgba.data(), alpha);
}
