// The mixing kernel of the sound device: gains from volume and pan, linear resampling of 8/16-bit
// mono/stereo PCM into the output's stereo float accumulator.
#include "platform/snd_mix.h"

#include <cmath>
#include <cstring>

/*
=====================
SDEV_Gains
=====================
*/
void SDEV_Gains(int32_t volume, int32_t pan, float* left, float* right)
{
    int32_t leftHundredths = volume - (pan > 0 ? pan : 0);
    int32_t rightHundredths = volume + (pan < 0 ? pan : 0);
    *left = leftHundredths <= SDEV_VOLUME_SILENT ? 0.0f : powf(10.0f, (float)leftHundredths / 2000.0f);
    *right = rightHundredths <= SDEV_VOLUME_SILENT ? 0.0f : powf(10.0f, (float)rightHundredths / 2000.0f);
}

// One channel of frame i in the data's own units (the gains scale them to -1..1).
template <int BITS, int CHANNELS> static inline float Sample(const uint8_t* data, uint32_t frame, int channel)
{
    uint32_t index = frame * CHANNELS + channel;
    if constexpr (BITS == 8)
        return (float)((int)data[index] - 128);
    else
    {
        // The data is little-endian, as the machines we run on.
        int16_t v;
        memcpy(&v, data + index * 2, sizeof v);
        return (float)v;
    }
}

// Adds one output frame interpolated between source frames i and j.
template <int BITS, int CHANNELS>
static inline void AddFrame(const uint8_t* data, uint32_t i, uint32_t j, float t, float* out, float gl,
                            float gr)
{
    float l0 = Sample<BITS, CHANNELS>(data, i, 0);
    float l1 = Sample<BITS, CHANNELS>(data, j, 0);
    float l = l0 + (l1 - l0) * t;
    if constexpr (CHANNELS == 1)
    {
        out[0] += l * gl;
        out[1] += l * gr;
    }
    else
    {
        float r0 = Sample<BITS, CHANNELS>(data, i, 1);
        float r1 = Sample<BITS, CHANNELS>(data, j, 1);
        out[0] += l * gl;
        out[1] += (r0 + (r1 - r0) * t) * gr;
    }
}

/*
=====================
Mix

The run of output frames whose next source frame lies inside the data is mixed without checks;
only the last source frame looks at the wrap (the first frame when looping, else itself). A
gain that changes is ramped from the frame's index, so no sum is carried from frame to frame.
=====================
*/
template <int BITS, int CHANNELS, bool RAMP>
static void Mix(SDEV_Buffer* b, float* out, int frames, uint32_t outRate, float gl, float gr, float dl,
                float dr)
{
    const uint8_t* data = b->storage->bytes;
    const uint64_t step = ((uint64_t)b->frequency << 32) / outRate;
    const uint64_t end = (uint64_t)b->frames << 32;
    const uint64_t safeEnd = (uint64_t)(b->frames - 1) << 32;
    const float fraction = 1.0f / 4294967296.0f;
    uint64_t pos = b->position;
    int k = 0;
    while (k < frames)
    {
        if (pos < safeEnd)
        {
            uint64_t run = (safeEnd - pos + step - 1) / step;
            int n = run < (uint64_t)(frames - k) ? (int)run : frames - k;
            float* o = out + 2 * k;
            for (int m = 0; m < n; m++)
            {
                uint64_t p = pos + (uint64_t)m * step;
                uint32_t i = (uint32_t)(p >> 32);
                float l = gl, r = gr;
                if constexpr (RAMP)
                {
                    l += dl * (float)(k + m);
                    r += dr * (float)(k + m);
                }
                AddFrame<BITS, CHANNELS>(data, i, i + 1, (float)(uint32_t)p * fraction, o + 2 * m, l, r);
            }
            pos += (uint64_t)n * step;
            k += n;
        }
        else
        {
            uint32_t i = (uint32_t)(pos >> 32);
            float l = RAMP ? gl + dl * (float)k : gl, r = RAMP ? gr + dr * (float)k : gr;
            AddFrame<BITS, CHANNELS>(data, i, b->looping ? 0 : i, (float)(uint32_t)pos * fraction,
                                     out + 2 * k, l, r);
            pos += step;
            k++;
        }
        if (pos >= end)
        {
            if (b->looping)
                pos %= end;
            else
            {
                b->playing = 0;
                pos = 0;
                break;
            }
        }
    }
    b->position = pos;
}

template <int BITS, int CHANNELS>
static void MixGains(SDEV_Buffer* b, float* out, int frames, uint32_t outRate, float gl, float gr, float dl,
                     float dr)
{
    if (dl == 0.0f && dr == 0.0f)
        Mix<BITS, CHANNELS, false>(b, out, frames, outRate, gl, gr, 0.0f, 0.0f);
    else
        Mix<BITS, CHANNELS, true>(b, out, frames, outRate, gl, gr, dl, dr);
}

/*
=====================
SDEV_MixBuffer
=====================
*/
void SDEV_MixBuffer(SDEV_Buffer* b, float* accumulator, int frames, uint32_t outRate)
{
    if (!b->playing || b->lost || !b->storage || b->frames == 0 || frames <= 0 || outRate == 0)
        return;
    float targetLeft = b->targetLeft, targetRight = b->targetRight;
    if (!b->gainsSet)
    {
        b->gainLeft = targetLeft;
        b->gainRight = targetRight;
        b->gainsSet = 1;
    }
    // Gain changes are ramped over the step, so that volume steps do not click.
    float dl = (targetLeft - b->gainLeft) / (float)frames;
    float dr = (targetRight - b->gainRight) / (float)frames;
    float gl = b->gainLeft, gr = b->gainRight;
    // Samples are read in their own units; the gains take them to -1..1.
    float unit = b->format.bits == 8 ? 1.0f / 128.0f : 1.0f / 32768.0f;
    gl *= unit;
    gr *= unit;
    dl *= unit;
    dr *= unit;
    if (b->format.bits == 8)
    {
        if (b->format.channels == 1)
            MixGains<8, 1>(b, accumulator, frames, outRate, gl, gr, dl, dr);
        else
            MixGains<8, 2>(b, accumulator, frames, outRate, gl, gr, dl, dr);
    }
    else
    {
        if (b->format.channels == 1)
            MixGains<16, 1>(b, accumulator, frames, outRate, gl, gr, dl, dr);
        else
            MixGains<16, 2>(b, accumulator, frames, outRate, gl, gr, dl, dr);
    }
    b->gainLeft = targetLeft;
    b->gainRight = targetRight;
}
