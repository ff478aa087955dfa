// The mixing kernel of the sound device: gains from volume and pan, linear resampling of 8/16-bit
// mono/stereo PCM into the output's stereo float accumulator.
#include "platform/snd_mix.h"

#include <cmath>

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

// One channel of frame i, as -1..1.
template <int BITS, int CHANNELS>
static inline float Sample(const uint8_t* data, uint32_t frame, int channel)
{
    uint32_t index = frame * CHANNELS + channel;
    if constexpr (BITS == 8)
        return (float)((int)data[index] - 128) * (1.0f / 128.0f);
    else
    {
        int16_t v = (int16_t)(uint16_t)(data[index * 2] | (data[index * 2 + 1] << 8));
        return (float)v * (1.0f / 32768.0f);
    }
}

// Adds one output frame interpolated between source frames i and j.
template <int BITS, int CHANNELS>
static inline void AddFrame(const uint8_t* data, uint32_t i, uint32_t j, float t, float* out, float gl, float gr)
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
only the last source frame looks at the wrap (the first frame when looping, else itself).
=====================
*/
template <int BITS, int CHANNELS>
static void Mix(SDEV_Buffer* b, float* out, int frames, uint32_t outRate, float gl, float gr, float dl, float dr)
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
                uint32_t i = (uint32_t)(pos >> 32);
                AddFrame<BITS, CHANNELS>(data, i, i + 1, (float)(uint32_t)pos * fraction, o, gl, gr);
                o += 2;
                gl += dl;
                gr += dr;
                pos += step;
            }
            k += n;
        }
        else
        {
            uint32_t i = (uint32_t)(pos >> 32);
            AddFrame<BITS, CHANNELS>(data, i, b->looping ? 0 : i, (float)(uint32_t)pos * fraction, out + 2 * k, gl, gr);
            gl += dl;
            gr += dr;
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

/*
=====================
SDEV_MixBuffer
=====================
*/
void SDEV_MixBuffer(SDEV_Buffer* b, float* accumulator, int frames, uint32_t outRate)
{
    if (!b->playing || b->lost || !b->storage || b->frames == 0 || frames <= 0 || outRate == 0)
        return;
    float targetLeft, targetRight;
    SDEV_Gains(b->volume, b->pan, &targetLeft, &targetRight);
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
    if (b->format.bits == 8)
    {
        if (b->format.channels == 1)
            Mix<8, 1>(b, accumulator, frames, outRate, gl, gr, dl, dr);
        else
            Mix<8, 2>(b, accumulator, frames, outRate, gl, gr, dl, dr);
    }
    else
    {
        if (b->format.channels == 1)
            Mix<16, 1>(b, accumulator, frames, outRate, gl, gr, dl, dr);
        else
            Mix<16, 2>(b, accumulator, frames, outRate, gl, gr, dl, dr);
    }
    b->gainLeft = targetLeft;
    b->gainRight = targetRight;
}
