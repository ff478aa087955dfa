// Ogg stream voices: the archive's Ogg Vorbis entries kept compressed in memory (the OGG space)
// and up to nine of them decoded while they play, each into a device buffer of two halves that
// are refilled in turn; looping, the near-end report, fades and the shared volume law.
#pragma once
#include <cstdint>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/snd_device.h"

enum
{
    OGG_MAX_DATA = 100,   // rows of the OGG space
    OGG_MAX_STREAMS = 10, // slots 1..9 are used, 0 means none
    OGG_NAME_SIZE = 32,
    OGG_BUFFER_BYTES = 0xA0000, // the stream buffer, played as a ring
    OGG_HALF_BYTES = 0x50000,
    OGG_NEAR_END_BYTES = 15000, // the near end is reported this close to the data's end
    OGG_MAX_FAULTS = 64,        // decoder faults in a row before the data counts as corrupt
};

struct OggData
{
    char id[OGG_NAME_SIZE];
    const uint8_t* bytes; // the entry's bytes, owned by the OGG space
    int length;
};

struct OggStream
{
    char name[OGG_NAME_SIZE];               // the content id it plays
    float fadeTarget, fadeTime, fadeFactor; // a fade time of 0: no fade runs
    float volume;
    float applied; // the attenuation sent last; -1 forces the next one
    int type;      // volume type
    int wrapPoint; // buffer offset just past the data's end, plus 1; 0 none
    int wrapHalf;
    uint8_t nearEnd;
    // The memory the decoder reads through the callbacks.
    const uint8_t* data;
    int64_t dataLength;
    int64_t readPosition;
    int filledHalf, currentHalf;
    uint8_t dataEnded; // a stream that does not loop has reached its end
    uint8_t stopping;  // the next change of half stops it
    uint8_t looping;
    uint8_t decoded; // the decoder has given sound since the stream opened
    OggVorbis_File decoder;
    SDEV_Buffer* buffer; // null while the slot is free

    ~OggStream();
    bool Open(const char* id, bool loop);
    bool Start(bool loop);
    void Stop();
    bool IsActive() const { return buffer != nullptr; }
    void Refill();

  private:
    // Decodes into one half; reports the bytes written before the data's first end in it (-1
    // when it met none) and whether the data turned out corrupt.
    void Fill(uint8_t* out, int size, int* endAt, bool* corrupt);
};

extern OggData OGG_Space[OGG_MAX_DATA];
extern int OGG_SpaceCount;
extern OggStream OGG_Streams[OGG_MAX_STREAMS];
extern SDEV_Device* OGG_Device;

// The loader of "OGG" entries (loaded once: the space keeps the bytes for the run).
void OGG_AddData(const char* id, void* bytes, int length);
// False for data whose setup header the decoder must not be given (a codebook cut short or of
// dimension 0, which the decoder would divide by).
bool OGG_CheckSetup(const uint8_t* bytes, int length);
void OGG_SetDevice(SDEV_Device* device);
// The entry whose id equals the asked one from the fifth character on, without case; null none.
const OggData* OGG_FindData(const char* id);
// Returns the slot 1..9, or 0 when none is free or the data is missing or not Ogg Vorbis.
int OGG_Play(const char* id, bool loop, float volume);
void OGG_Stop(int slot);
void OGG_StopAll();
void OGG_SetVolume(float volume, int slot);
void OGG_SetType(int type, int slot);
void OGG_FadeTo(float target, float time, int slot);
void OGG_SetCurrentVolume(float factor, int slot);
void OGG_ApplyVolume(OggStream* stream);
void OGG_Update();
// Frees the kept entries and empties the space (when the manager goes).
void OGG_ClearSpace();

// The decoder's callbacks over a stream's memory.
size_t OGG_ReadCallback(void* buffer, size_t size, size_t count, void* source);
int OGG_SeekCallback(void* source, ogg_int64_t offset, int whence);
int OGG_CloseCallback(void* source);
long OGG_TellCallback(void* source);
