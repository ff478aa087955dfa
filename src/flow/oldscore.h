// Score files of the older version of the game: their reader, the one record it fills, and the
// game id they must carry.
#pragma once
#include <cstddef>
#include <cstdint>

enum
{
    OLDSCORE_RECORD_SIZE = 156,
    OLDSCORE_ENTRY_OFFSET = 56,
    OLDSCORE_NAME_SIZE = 64,
    OLDSCORE_STARS_SIZE = 32
};

// One score entry (the 100 bytes from byte 56 of the record).
struct OldScoreEntry
{
    int32_t seconds; // best time in whole seconds
    char name[OLDSCORE_NAME_SIZE];
    char stars[OLDSCORE_STARS_SIZE]; // the stars as decimal text, always NUL-terminated here
};

// The record as read from a file (156 bytes, little-endian); bytes 8 to 55 belong to the older
// version and are kept unread.
struct OldScoreRecord
{
    int32_t checksum;
    char gameId[5]; // four characters and a NUL
    uint8_t other[48];
    OldScoreEntry entry;
};

extern char OLDSCORE_GameId[5];
extern OldScoreRecord OLDSCORE_Record;

void OLDSCORE_SetGameId(const char* id);
// Reads "<data folder>/Scores/<name>.sco" into the record; a name that is not a file name, or a
// file that cannot be read, leaves the record at its defaults (an empty stars text).
void OLDSCORE_Load(const char16_t* levelName);
// Reads one score file into the record; false (and the record untouched) when it is missing,
// short, long, corrupt or of another game.
bool OLDSCORE_Read(const char16_t* path);
// The same for the file's bytes.
bool OLDSCORE_Decode(const uint8_t* data, size_t size, OldScoreRecord* out);
// The record's score entry (index 0; null for any other).
const OldScoreEntry* OLDSCORE_Entry(int index);

// The letters a file holds for 156 record bytes (312 letters and a NUL in out), as the older
// version wrote them; for tests and the fuzzer's seeds.
void OLDSCORE_Encode(const uint8_t bytes[OLDSCORE_RECORD_SIZE], char out[2 * OLDSCORE_RECORD_SIZE + 1]);
