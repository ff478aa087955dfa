// Synthesis helpers shared by the sound and music generators: a deterministic noise source,
// band-limited oscillators, filters and periodic (loopable) filtering.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

constexpr float CG_TAU = 6.2831853071795864f;

// Noise in -1..1 from a fixed seed, so every build makes the same content.
struct CG_Rand
{
    uint32_t state;
    explicit CG_Rand(uint32_t seed) : state(seed) {}
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / 8388608.0f - 1.0f;
    }
    float Range(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }
};

// The correction of a naive sawtooth or square at its jumps (phase 0..1, step per sample).
inline float CG_PolyBlep(float phase, float step)
{
    if (phase < step)
    {
        float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step)
    {
        float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A band-limited sawtooth: call Next with the frequency of each sample.
struct CG_Saw
{
    float phase = 0.0f;
    float Next(float hz, float rate)
    {
        float step = hz / rate;
        float value = 2.0f * phase - 1.0f - CG_PolyBlep(phase, step);
        phase += step;
        phase -= floorf(phase);
        return value;
    }
};

// A band-limited square.
struct CG_Square
{
    float phase = 0.0f;
    float Next(float hz, float rate)
    {
        float step = hz / rate;
        float value = (phase < 0.5f ? 1.0f : -1.0f) + CG_PolyBlep(phase, step);
        float half = phase + 0.5f;
        half -= floorf(half);
        value -= CG_PolyBlep(half, step);
        phase += step;
        phase -= floorf(phase);
        return value;
    }
};

// Second-order filter; the Set functions keep the state, so a filter can sweep.
struct CG_Biquad
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Set(float nb0, float nb1, float nb2, float a0, float na1, float na2)
    {
        b0 = nb0 / a0;
        b1 = nb1 / a0;
        b2 = nb2 / a0;
        a1 = na1 / a0;
        a2 = na2 / a0;
    }
    void LowPass(float hz, float q, float rate)
    {
        float w = CG_TAU * fminf(hz, rate * 0.45f) / rate, alpha = sinf(w) / (2.0f * q), c = cosf(w);
        Set((1 - c) * 0.5f, 1 - c, (1 - c) * 0.5f, 1 + alpha, -2 * c, 1 - alpha);
    }
    void HighPass(float hz, float q, float rate)
    {
        float w = CG_TAU * fminf(hz, rate * 0.45f) / rate, alpha = sinf(w) / (2.0f * q), c = cosf(w);
        Set((1 + c) * 0.5f, -(1 + c), (1 + c) * 0.5f, 1 + alpha, -2 * c, 1 - alpha);
    }
    // Peak gain 1 at the centre.
    void BandPass(float hz, float q, float rate)
    {
        float w = CG_TAU * fminf(hz, rate * 0.45f) / rate, alpha = sinf(w) / (2.0f * q), c = cosf(w);
        Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    }
    float Run(float x)
    {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Runs a filter over a periodic signal twice and keeps the second pass, so the filter's state
// at the end meets its state at the start and the result loops without a seam.
template <typename Filter> void CG_FilterLoop(std::vector<float>& signal, Filter& filter)
{
    size_t n = signal.size();
    for (size_t i = 0; i < n; i++)
        filter.Run(signal[i]);
    for (size_t i = 0; i < n; i++)
        signal[i] = filter.Run(signal[i]);
}

inline float CG_MidiHz(float note)
{
    return 440.0f * powf(2.0f, (note - 69.0f) / 12.0f);
}

// Scales a signal so its largest magnitude is peak.
inline void CG_Normalise(std::vector<float>& signal, float peak)
{
    float largest = 0.0f;
    for (float s : signal)
        largest = fmaxf(largest, fabsf(s));
    if (largest > 0.0f)
        for (float& s : signal)
            s *= peak / largest;
}
