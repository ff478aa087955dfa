// Audio encoders of the content generators: WAV entries in the 44-byte layout the game reads and
// Ogg Vorbis entries encoded from float samples (also used by the audio tests for fixtures).
#pragma once
#include <cstdint>
#include <vector>

// A WAV of 16-bit PCM from interleaved samples -1..1 (clipped). The game does not play the last
// 8 bytes of a WAV's data, so 8 bytes of padding follow the samples and a looping sample loops
// over exactly the samples given.
std::vector<uint8_t> CG_WavBytes(const std::vector<float>& samples, int channels, int rate);

// Ogg Vorbis (variable bit rate, quality -0.1..1) from interleaved samples -1..1; the same samples
// always give the same bytes. A loop is coded so that its end leads into its start without a
// seam. Empty on failure.
enum
{
    CG_LOOP_LEAD = 8192
}; // frames of a loop's start coded after its end
std::vector<uint8_t> CG_OggBytes(const std::vector<float>& samples, int channels, int rate, float quality,
                                 bool loop = false);
