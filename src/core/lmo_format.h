// The archive file format, shared by the game's reader and the packer: the layout, the header
// scramble table, the checks that make a directory safe to use, and the writer of an image.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// An archive: a 20-byte scrambled header, then count directory entries of 296 bytes, then the
// entries' data wherever their offsets say. Integers are 32-bit little-endian.
enum
{
    LMO_HEADER_SIZE = 20,
    LMO_ENTRY_BYTES = 296,
    LMO_CID_SIZE = 32, // content id field: at most 31 characters and a NUL
    LMO_CID_MAX = LMO_CID_SIZE - 1,
    LMO_HEADER_COUNT = 4,   // header: entry count
    LMO_HEADER_DIRSIZE = 8, // header: directory size (header plus entries)
    LMO_ENTRY_LOADED = 252, // entry: the loaded mark (only meaningful in memory)
    LMO_ENTRY_CID = 256,    // entry: content id
    LMO_ENTRY_OFFSET = 288, // entry: data offset from the start of the file
    LMO_ENTRY_SIZE = 292,   // entry: data size
    // The most entries a directory can describe while its size still fits an int32.
    LMO_MAX_ENTRIES = (INT32_MAX - LMO_HEADER_SIZE) / LMO_ENTRY_BYTES,
};

// The header's scramble: byte i of the header is XORed with byte (i mod 8) of this table.
inline constexpr uint8_t LMO_SCRAMBLE_TABLE[8] = { 0x5A, 0xC3, 0x17, 0x8E, 0x29, 0xF4, 0x6B, 0xD0 };

// A directory entry as it lies in memory: the layout of the file on a little-endian machine.
struct LMO_Entry
{
    uint8_t notes[LMO_ENTRY_LOADED]; // not read by the game
    int32_t loaded;                  // set when a load-once read has taken the entry
    char cid[LMO_CID_SIZE];
    int32_t offset;
    int32_t size;
};
static_assert(std::endian::native == std::endian::little, "the directory is used in place");
static_assert(sizeof(LMO_Entry) == LMO_ENTRY_BYTES);
static_assert(offsetof(LMO_Entry, loaded) == LMO_ENTRY_LOADED);
static_assert(offsetof(LMO_Entry, cid) == LMO_ENTRY_CID);
static_assert(offsetof(LMO_Entry, offset) == LMO_ENTRY_OFFSET);
static_assert(offsetof(LMO_Entry, size) == LMO_ENTRY_SIZE);

/*
==================
LMO_Scramble

Scrambles or unscrambles (the same operation) the 20 header bytes in place.
==================
*/
inline void LMO_Scramble(uint8_t* header)
{
    for (int i = 0; i < LMO_HEADER_SIZE; i++)
        header[i] ^= LMO_SCRAMBLE_TABLE[i % 8];
}

inline int32_t LMO_GetInt(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

inline void LMO_PutInt(uint8_t* p, int32_t value)
{
    uint32_t v = (uint32_t)value;
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/*
==================
LMO_CheckHeader

Tests an unscrambled header against the size of its file: the magic, a count of 0 or more whose
entries fit the directory, and a directory that lies inside the file. Gives the count and the
directory size; false for anything else.
==================
*/
inline bool LMO_CheckHeader(const uint8_t* plain, int64_t fileSize, int32_t* count, int32_t* dirSize)
{
    if (!plain || memcmp(plain, "LMO", 3) != 0)
        return false;
    int32_t n = LMO_GetInt(plain + LMO_HEADER_COUNT);
    int32_t size = LMO_GetInt(plain + LMO_HEADER_DIRSIZE);
    if (n < 0 || n > LMO_MAX_ENTRIES)
        return false;
    if (size < LMO_HEADER_SIZE + LMO_ENTRY_BYTES * n || size > fileSize)
        return false;
    *count = n;
    *dirSize = size;
    return true;
}

/*
==================
LMO_CheckEntries

Tests count entries (at entries, inside a directory block already checked): every content id ends
within its field and every entry's data lies inside the file.
==================
*/
inline bool LMO_CheckEntries(const LMO_Entry* entries, int32_t count, int64_t fileSize)
{
    for (int32_t i = 0; i < count; i++)
    {
        const LMO_Entry& e = entries[i];
        if (!memchr(e.cid, 0, LMO_CID_SIZE))
            return false;
        if (e.offset < 0 || e.size < 0 || (int64_t)e.offset + e.size > fileSize)
            return false;
    }
    return true;
}

// One entry for LMO_WriteImage.
struct LMO_Input
{
    std::string cid;
    std::vector<uint8_t> data;
};

/*
==================
LMO_WriteImage

Lays out a whole archive in memory: header, directory in the given order, then the data in the
same order. Ids must already be valid. False when the archive would pass the format's 2 GB limit.
==================
*/
inline bool LMO_WriteImage(const std::vector<LMO_Input>& inputs, std::vector<uint8_t>& out)
{
    if (inputs.size() > (size_t)LMO_MAX_ENTRIES)
        return false;
    int32_t count = (int32_t)inputs.size();
    int64_t dirSize = LMO_HEADER_SIZE + (int64_t)LMO_ENTRY_BYTES * count;
    int64_t total = dirSize;
    for (const LMO_Input& in : inputs)
        total += (int64_t)in.data.size();
    if (total > INT32_MAX)
        return false;

    out.assign((size_t)total, 0);
    memcpy(out.data(), "LMO", 3);
    LMO_PutInt(&out[LMO_HEADER_COUNT], count);
    LMO_PutInt(&out[LMO_HEADER_DIRSIZE], (int32_t)dirSize);
    LMO_Scramble(out.data());

    int64_t offset = dirSize;
    for (int32_t i = 0; i < count; i++)
    {
        const LMO_Input& in = inputs[(size_t)i];
        uint8_t* entry = &out[(size_t)(LMO_HEADER_SIZE + (int64_t)LMO_ENTRY_BYTES * i)];
        size_t idLength = in.cid.size() < (size_t)LMO_CID_MAX ? in.cid.size() : (size_t)LMO_CID_MAX;
        memcpy(entry + LMO_ENTRY_CID, in.cid.data(), idLength);
        LMO_PutInt(entry + LMO_ENTRY_OFFSET, (int32_t)offset);
        LMO_PutInt(entry + LMO_ENTRY_SIZE, (int32_t)in.data.size());
        if (!in.data.empty())
            memcpy(&out[(size_t)offset], in.data.data(), in.data.size());
        offset += (int64_t)in.data.size();
    }
    return true;
}
