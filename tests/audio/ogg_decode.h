// Decodes a whole Ogg Vorbis entry in memory, as a stream voice does (16-bit signed
// little-endian), for tests that compare what was played or stored with the data itself.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

struct OggMemory
{
    const uint8_t* bytes;
    size_t size;
    size_t position;
    int channels;
    long rate;
};

inline size_t OggMemoryRead(void* out, size_t size, size_t count, void* source)
{
    OggMemory* m = (OggMemory*)source;
    size_t n = std::min(size * count, m->size - m->position);
    memcpy(out, m->bytes + m->position, n);
    m->position += n;
    return n / size;
}

inline int OggMemorySeek(void* source, ogg_int64_t offset, int whence)
{
    OggMemory* m = (OggMemory*)source;
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (int64_t)m->position : (int64_t)m->size;
    m->position = (size_t)std::clamp<int64_t>(base + offset, 0, (int64_t)m->size);
    return 0;
}

inline long OggMemoryTell(void* source)
{
    return (long)((OggMemory*)source)->position;
}

// The PCM bytes of the whole entry (empty when it does not open); channels and rate go to info.
inline std::vector<uint8_t> OggDecode(const void* bytes, size_t size, OggMemory* info = nullptr)
{
    OggMemory m{ (const uint8_t*)bytes, size, 0, 0, 0 };
    OggVorbis_File vf;
    ov_callbacks callbacks = { OggMemoryRead, OggMemorySeek, nullptr, OggMemoryTell };
    std::vector<uint8_t> pcm;
    if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) < 0)
        return pcm;
    if (vorbis_info* vi = ov_info(&vf, -1))
    {
        m.channels = vi->channels;
        m.rate = vi->rate;
    }
    char chunk[8192];
    int bitstream;
    long n;
    while ((n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &bitstream)) != 0)
        if (n > 0)
            pcm.insert(pcm.end(), chunk, chunk + n);
    ov_clear(&vf);
    if (info)
        *info = m;
    return pcm;
}
