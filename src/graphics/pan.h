// Animation images ("PAN" entries): checked on load and registered by content id in the
// animation table. No puppet is ever bound to an animation, so nothing reads the table after.
#pragma once
#include <cstdint>

enum
{
    PAN_MAX_ROWS = 500, // rows 1..499 are used
    PAN_NAME_SIZE = 32,
    PAN_HEADER_SIZE = 12,
    PAN_KEY_SIZE = 24,
    PAN_AT_KEYS = 4,
    PAN_AT_KEY_COUNT = 8,
};

// The native view of a checked image: its key records, each of whose offsets lies inside it.
struct PanImage
{
    const uint8_t* keys;
    int keyCount;
};

struct PanRow
{
    char name[PAN_NAME_SIZE];
    uint8_t* image;
    int size;
    PanImage view;
};

extern PanRow PAN_Table[PAN_MAX_ROWS];

// False with a short reason when an offset or count does not fit the image.
bool PAN_ParseImage(const uint8_t* image, int size, PanImage* out, const char** reason);
// The "PAN" loader (load once): it takes over the image, a tracked block, and frees one it does
// not keep. Returns the row, 0 when the image was refused.
int PAN_Register(const char* id, void* image, int size);
// Empties the table, freeing the images it holds (PUP_Reset).
void PAN_Clear();
