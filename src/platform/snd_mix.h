// The sound device's own records, shared by its source files: buffers, their shared data, and the
// mixing kernel that plays one buffer into the output's accumulator.
#pragma once
#include "platform/snd_device.h"

// PCM data shared by a buffer and its duplicates.
struct SDEV_Storage
{
    uint8_t* bytes;
    uint32_t size;
    int refs;
};

struct SDEV_Buffer
{
    uint8_t used;
    uint32_t flags;
    SDEV_Storage* storage; // null for the primary buffer
    SDEV_Format format;
    uint32_t frames; // whole frames in the data
    int32_t volume;
    int32_t pan;
    uint32_t frequency;
    uint8_t playing;
    uint8_t looping;
    uint8_t lost;
    uint64_t position;             // in frames, 32.32 fixed point
    float targetLeft, targetRight; // the gains of the volume and pan (set with them)
    float gainLeft, gainRight;     // the gains the last mix ended on; the next one ramps from them
    uint8_t gainsSet;              // cleared when the buffer starts, so a start does not ramp in
    uint8_t* staging;              // the locked region's copy while locked
    uint32_t lockOffset, lockBytes;
};

// Stereo float frames mixed per step of the output.
enum
{
    SDEV_MIX_CHUNK = 1024
};

// The linear gains of a volume and pan (hundredths of a decibel): the channel away from the pan
// is attenuated by its amount; -10000 or less in total is silence.
void SDEV_Gains(int32_t volume, int32_t pan, float* left, float* right);

// Adds frames of the playing buffer, resampled linearly to outRate, into the interleaved stereo
// accumulator, advances its position and stops a buffer that does not loop at its end.
void SDEV_MixBuffer(SDEV_Buffer* buffer, float* accumulator, int frames, uint32_t outRate);
