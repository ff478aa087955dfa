// The check of an Ogg Vorbis entry's codebooks before the decoder sees them: the decoder divides
// by a codebook's dimension when it decodes residues, and a codebook it could not build is left
// with dimension 0, so such a setup header would stop the program. It is refused when stored.
#include "audio/ogg.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>

enum
{
    OGG_CHECK_MAX_STREAMS = 8, // logical streams followed at once (chained links come one by one)
    OGG_CODEBOOK_SYNC = 0x564342
};

// ilog of the Vorbis format: the number of bits of v (0 for 0).
static int OGG_ILog(unsigned v)
{
    int bits = 0;
    while (v)
    {
        bits++;
        v >>= 1;
    }
    return bits;
}

// r ^ dimensions, or more than limit when it passes the limit.
static long OGG_PowerUpTo(long r, long dimensions, long limit)
{
    long power = 1;
    for (long d = 0; d < dimensions && power <= limit; d++)
        power *= r;
    return power;
}

// The largest r with r ^ dimensions <= entries.
static long OGG_Lookup1Values(long entries, long dimensions)
{
    long r = (long)pow((double)entries, 1.0 / (double)dimensions);
    while (r > 0 && OGG_PowerUpTo(r, dimensions, entries) > entries)
        r--;
    while (OGG_PowerUpTo(r + 1, dimensions, entries) <= entries)
        r++;
    return r;
}

/*
=====================
OGG_CheckCodebook

Reads one codebook of a setup header; false when it is cut short, of dimension 0, or when its
code lengths do not make a whole Huffman tree (more than one used entry and lengths whose
2^-length do not add up to exactly 1). The decoder keeps a codebook it could not build as an
empty one, of dimension 0, and divides by that dimension later.
=====================
*/
static bool OGG_CheckCodebook(oggpack_buffer* bits)
{
    if (oggpack_read(bits, 24) != OGG_CODEBOOK_SYNC)
        return false;
    long dimensions = oggpack_read(bits, 16);
    long entries = oggpack_read(bits, 24);
    if (dimensions <= 0 || entries <= 0)
        return false;
    long ordered = oggpack_read(bits, 1);
    if (ordered < 0)
        return false;
    // The tree's fill in units of 2^-32 and the number of used entries.
    uint64_t fill = 0;
    long used = 0;
    auto take = [&](long length, long count) {
        if (length < 1 || length > 32)
            return false;
        fill += (uint64_t)count << (32 - length);
        used += count;
        return fill <= (1ull << 32);
    };
    if (!ordered)
    {
        long sparse = oggpack_read(bits, 1);
        if (sparse < 0)
            return false;
        for (long i = 0; i < entries; i++)
        {
            if (sparse)
            {
                long flag = oggpack_read(bits, 1);
                if (flag < 0)
                    return false;
                if (!flag)
                    continue;
            }
            long length = oggpack_read(bits, 5);
            if (length < 0 || !take(length + 1, 1))
                return false;
        }
    }
    else
    {
        long length = oggpack_read(bits, 5);
        if (length < 0)
            return false;
        length++;
        for (long entry = 0; entry < entries; length++)
        {
            long number = oggpack_read(bits, OGG_ILog((unsigned)(entries - entry)));
            if (number < 0 || number > entries - entry || (number > 0 && !take(length, number)))
                return false;
            entry += number;
        }
    }
    if (used > 1 && fill != (1ull << 32))
        return false;
    long lookup = oggpack_read(bits, 4);
    if (lookup == 0)
        return true;
    if (lookup != 1 && lookup != 2)
        return false;
    oggpack_read(bits, 32);
    oggpack_read(bits, 32);
    long valueBits = oggpack_read(bits, 4);
    if (valueBits < 0 || oggpack_read(bits, 1) < 0)
        return false;
    valueBits++;
    long values = lookup == 1 ? OGG_Lookup1Values(entries, dimensions) : entries * dimensions;
    for (long i = 0; i < values; i++)
        if (oggpack_read(bits, (int)valueBits) < 0)
            return false;
    return true;
}

// A setup header's codebooks; packets of other kinds pass.
static bool OGG_CheckPacket(const ogg_packet& packet)
{
    if (packet.bytes < 7 || packet.packet[0] != 5 || memcmp(packet.packet + 1, "vorbis", 6) != 0)
        return true;
    oggpack_buffer bits;
    oggpack_readinit(&bits, packet.packet + 7, (int)(packet.bytes - 7));
    long books = oggpack_read(&bits, 8);
    if (books < 0)
        return false;
    for (long b = 0; b <= books; b++)
        if (!OGG_CheckCodebook(&bits))
            return false;
    return true;
}

/*
=====================
OGG_CheckSetup

Follows every logical stream of the data (a page that begins one starts following it, the last
page of one ends it) and checks each setup header met on the way.
=====================
*/
bool OGG_CheckSetup(const uint8_t* bytes, int length)
{
    if (!bytes || length <= 0)
        return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, length);
    if (!buffer)
    {
        ogg_sync_clear(&sync);
        return false;
    }
    memcpy(buffer, bytes, (size_t)length);
    ogg_sync_wrote(&sync, length);

    ogg_stream_state streams[OGG_CHECK_MAX_STREAMS];
    bool used[OGG_CHECK_MAX_STREAMS] = {};
    bool ok = true;
    ogg_page page;
    int got;
    while (ok && (got = ogg_sync_pageout(&sync, &page)) != 0)
    {
        if (got < 0) // bytes skipped on the way to the next page
            continue;
        int serial = ogg_page_serialno(&page);
        int s = -1;
        for (int i = 0; i < OGG_CHECK_MAX_STREAMS && s < 0; i++)
            if (used[i] && streams[i].serialno == serial)
                s = i;
        if (s < 0)
        {
            if (!ogg_page_bos(&page))
                continue;
            for (int i = 0; i < OGG_CHECK_MAX_STREAMS && s < 0; i++)
                if (!used[i])
                    s = i;
            if (s < 0 || ogg_stream_init(&streams[s], serial) != 0)
            {
                ok = false;
                break;
            }
            used[s] = true;
        }
        ogg_stream_pagein(&streams[s], &page);
        ogg_packet packet;
        while (ok && (got = ogg_stream_packetout(&streams[s], &packet)) != 0)
            if (got > 0)
                ok = OGG_CheckPacket(packet);
        if (ogg_page_eos(&page))
        {
            ogg_stream_clear(&streams[s]);
            used[s] = false;
        }
    }
    for (int i = 0; i < OGG_CHECK_MAX_STREAMS; i++)
        if (used[i])
            ogg_stream_clear(&streams[i]);
    ogg_sync_clear(&sync);
    return ok;
}
