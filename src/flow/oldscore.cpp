// Score files of the older version: letters in pairs for the nibbles of each byte, scrambled by a
// table of its own, with a checksum and the game's id in front of one score entry.
#include "flow/oldscore.h"
#include "core/app.h"
#include "core/file.h"
#include "core/mem.h"
#include <cstdio>
#include <cstring>

char OLDSCORE_GameId[5] = "XXXX";
OldScoreRecord OLDSCORE_Record;

// The older version's scramble; its files carry bytes XORed with it.
static const uint8_t s_scramble[100] = {
    0xD7, 0x01, 0x45, 0x06, 0xA8, 0xDE, 0x1A, 0xFE, 0x91, 0x82, 0x76, 0x41, 0x30, 0xF6, 0x74, 0x89, 0xD1,
    0x0D, 0x00, 0xE6, 0x9D, 0xB1, 0x22, 0xCB, 0xE2, 0x59, 0xBF, 0xD6, 0xB2, 0x8D, 0xEA, 0xCB, 0x45, 0x5C,
    0x41, 0xF7, 0x74, 0x8D, 0xD5, 0x25, 0x31, 0xCC, 0xE8, 0xF7, 0x8E, 0x3B, 0x83, 0x44, 0x04, 0xE4, 0xD4,
    0x35, 0x9B, 0x40, 0xA9, 0xDE, 0x98, 0xD0, 0x6F, 0x20, 0x7E, 0xDD, 0xBB, 0xB2, 0x0D, 0x6B, 0x13, 0x5D,
    0x95, 0x27, 0x9E, 0x18, 0x2D, 0xBB, 0x30, 0xBD, 0x09, 0x1A, 0x68, 0x5B, 0xEC, 0xB8, 0x58, 0x54, 0x9E,
    0xC1, 0xC7, 0xC1, 0x68, 0x75, 0x8F, 0x1D, 0x36, 0x2E, 0xF4, 0xAD, 0xF8, 0x7A, 0xB9, 0x43,
};

void OLDSCORE_SetGameId(const char* id)
{
    memset(OLDSCORE_GameId, 0, sizeof OLDSCORE_GameId);
    if (id)
        strncpy(OLDSCORE_GameId, id, 4);
}

static int32_t ReadInt(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

/*
=====================
OLDSCORE_Decode

A letter is half a byte: its distance from "A", so only "A" to "P" fit; a letter past "P" makes
the file bad. Any other character is skipped, and "<" ends the data. A 157th byte fails at once.
=====================
*/
bool OLDSCORE_Decode(const uint8_t* data, size_t size, OldScoreRecord* out)
{
    if (!out || (!data && size))
        return false;
    uint8_t bytes[OLDSCORE_RECORD_SIZE];
    int count = 0;
    int low = -1;
    for (size_t i = 0; i < size; i++)
    {
        uint8_t c = data[i];
        if (c == '<')
            break;
        if (c < 'A' || c > 'Z')
            continue;
        int nibble = c - 'A';
        if (nibble > 15)
            return false;
        if (low < 0)
        {
            low = nibble;
            continue;
        }
        if (count == OLDSCORE_RECORD_SIZE)
            return false;
        bytes[count] = (uint8_t)((low | nibble << 4) ^ s_scramble[count % 100]);
        count++;
        low = -1;
    }
    if (count != OLDSCORE_RECORD_SIZE)
        return false;

    uint32_t sum = 0;
    for (int i = 4; i < OLDSCORE_RECORD_SIZE; i++)
        sum += bytes[i];
    if ((uint32_t)ReadInt(bytes) != (sum & 0xFFFFFF))
        return false;
    if (memcmp(bytes + 4, OLDSCORE_GameId, 4) != 0)
        return false;

    OldScoreRecord r = {};
    r.checksum = ReadInt(bytes);
    memcpy(r.gameId, bytes + 4, 4);
    memcpy(r.other, bytes + 8, sizeof r.other);
    const uint8_t* entry = bytes + OLDSCORE_ENTRY_OFFSET;
    r.entry.seconds = ReadInt(entry);
    memcpy(r.entry.name, entry + 4, OLDSCORE_NAME_SIZE - 1);
    // The stars text is whatever of its 32 bytes comes before a NUL.
    memcpy(r.entry.stars, entry + 68, OLDSCORE_STARS_SIZE - 1);
    *out = r;
    return true;
}

/*
=====================
OLDSCORE_Read
=====================
*/
bool OLDSCORE_Read(const char16_t* path)
{
    if (!path || !path[0])
        return false;
    int size = 0;
    void* data = FILE_Load(path, nullptr, &size);
    if (!data)
        return false;
    bool ok = OLDSCORE_Decode((const uint8_t*)data, (size_t)size, &OLDSCORE_Record);
    MEM_Free(data, "OLDSCORE_Read");
    return ok;
}

/*
=====================
OLDSCORE_Load

A level's display name becomes a file name only when it is one: a name with a separator, or of
dots alone, would name a file elsewhere.
=====================
*/
static bool IsFileName(const char16_t* name)
{
    if (!name || !name[0])
        return false;
    bool dotsOnly = true;
    int length = 0;
    for (const char16_t* c = name; *c; c++)
    {
        if (++length > APP_PATH_MAX / 2)
            return false;
        if (*c == u'/' || *c == u'\\')
            return false;
        if (*c != u'.')
            dotsOnly = false;
    }
    return !dotsOnly;
}

void OLDSCORE_Load(const char16_t* levelName)
{
    if (IsFileName(levelName))
    {
        char16_t name[APP_PATH_MAX];
        APP_WFormat(name, APP_PATH_MAX, u"Scores/%s.sco", levelName);
        if (OLDSCORE_Read(FILE_Path(APP_DataDir, name)))
            return;
    }
    OldScoreRecord r = {};
    memcpy(r.gameId, OLDSCORE_GameId, 4);
    r.entry.seconds = 99999;
    strncpy(r.entry.name, APP_PRODUCT, OLDSCORE_NAME_SIZE - 1);
    OLDSCORE_Record = r;
}

const OldScoreEntry* OLDSCORE_Entry(int index)
{
    return index == 0 ? &OLDSCORE_Record.entry : nullptr;
}

void OLDSCORE_Encode(const uint8_t bytes[OLDSCORE_RECORD_SIZE], char out[2 * OLDSCORE_RECORD_SIZE + 1])
{
    for (int i = 0; i < OLDSCORE_RECORD_SIZE; i++)
    {
        uint8_t b = bytes[i] ^ s_scramble[i % 100];
        out[2 * i] = (char)('A' + (b & 15));
        out[2 * i + 1] = (char)('A' + (b >> 4));
    }
    out[2 * OLDSCORE_RECORD_SIZE] = 0;
}
