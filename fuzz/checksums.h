// Checksums rewritten after mutation, so that a decoder reads past them into the format's inner
// paths: each PNG chunk's CRC and each Ogg page's CRC.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

// The PNG (zlib) CRC-32: reflected, polynomial 0xEDB88320.
inline uint32_t PngCrc(const uint8_t* data, size_t size)
{
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t n = 0; n < 256; n++)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Walks the chunks after the signature; each whole chunk gets the CRC of its type and data.
inline void FixPngCrcs(std::vector<uint8_t>& png)
{
    static const uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (png.size() < 8 || memcmp(png.data(), signature, 8) != 0)
        return;
    size_t at = 8;
    while (png.size() - at >= 12)
    {
        uint32_t length = (uint32_t)png[at] << 24 | (uint32_t)png[at + 1] << 16 | (uint32_t)png[at + 2] << 8 |
                          (uint32_t)png[at + 3];
        if (length > png.size() - at - 12)
            return;
        uint32_t crc = PngCrc(&png[at + 4], 4 + (size_t)length);
        uint8_t* out = &png[at + 8 + length];
        out[0] = (uint8_t)(crc >> 24);
        out[1] = (uint8_t)(crc >> 16);
        out[2] = (uint8_t)(crc >> 8);
        out[3] = (uint8_t)crc;
        at += 12 + (size_t)length;
    }
}

// The Ogg page CRC-32: not reflected, polynomial 0x04C11DB7, start 0, over the page with its CRC
// field zeroed.
inline uint32_t OggCrc(const uint8_t* data, size_t size)
{
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t n = 0; n < 256; n++)
        {
            uint32_t c = n << 24;
            for (int k = 0; k < 8; k++)
                c = c & 0x80000000u ? (c << 1) ^ 0x04C11DB7u : c << 1;
            table[n] = c;
        }
    uint32_t c = 0;
    for (size_t i = 0; i < size; i++)
        c = (c << 8) ^ table[((c >> 24) ^ data[i]) & 0xFF];
    return c;
}

// Every whole page that starts with "OggS" gets its CRC; the search goes on after each page (or
// after a capture pattern whose page does not fit).
inline void FixOggCrcs(std::vector<uint8_t>& ogg)
{
    size_t at = 0;
    while (ogg.size() >= 27 && at <= ogg.size() - 27)
    {
        if (memcmp(&ogg[at], "OggS", 4) != 0)
        {
            at++;
            continue;
        }
        size_t segments = ogg[at + 26];
        size_t header = 27 + segments;
        if (header > ogg.size() - at)
            return;
        size_t body = 0;
        for (size_t s = 0; s < segments; s++)
            body += ogg[at + 27 + s];
        if (body > ogg.size() - at - header)
        {
            at += 4;
            continue;
        }
        memset(&ogg[at + 22], 0, 4);
        uint32_t crc = OggCrc(&ogg[at], header + body);
        ogg[at + 22] = (uint8_t)crc;
        ogg[at + 23] = (uint8_t)(crc >> 8);
        ogg[at + 24] = (uint8_t)(crc >> 16);
        ogg[at + 25] = (uint8_t)(crc >> 24);
        at += header + body;
    }
}

} // namespace fuzz
