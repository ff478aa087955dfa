// The sound device: one audio output on SDL2 and buffers of PCM that our own software mixer plays
// into it (volume, pan, frequency, looping, play cursor, lock/unlock, duplicates sharing data),
// and a recording fake with the same interface for tests.
#pragma once
#include <cstdint>

// --- Results ---------------------------------------------------------------------------------
// 0 is success; every failure is negative, so SDEV_Failed works on any result.
typedef int32_t SDEV_Result;
enum SDEV_ResultCode : int32_t
{
    SDEV_OK = 0,
    SDEV_ERR_NO_DEVICE = -3001, // no audio output can be opened
    SDEV_ERR_ALREADY_OPEN,      // the one device exists already
    SDEV_ERR_NOT_INITIALISED,   // no device
    SDEV_ERR_INVALID_ARG,       // an argument out of its range, or null
    SDEV_ERR_INVALID_CALL,      // a released buffer, a call the buffer does not take
    SDEV_ERR_BAD_FORMAT,        // a PCM format the mixer does not play
    SDEV_ERR_OUT_OF_MEMORY,
    SDEV_ERR_NO_CONTROL,  // the buffer was made without that control
    SDEV_ERR_BUFFER_LOST, // the output went away; restore the buffer
};
inline bool SDEV_Failed(SDEV_Result result)
{
    return result < 0;
}
// The name of a result ("SDEV_OK", "SDEV_ERR_BUFFER_LOST", ...); null for a value not ours.
const char* SDEV_ResultName(SDEV_Result result);

// --- Formats and limits ------------------------------------------------------------------------
enum
{
    SDEV_FORMAT_PCM = 1
};
struct SDEV_Format
{
    uint16_t tag;            // SDEV_FORMAT_PCM
    uint16_t channels;       // 1 or 2
    uint32_t rate;           // frames per second
    uint32_t bytesPerSecond; // rate x blockAlign
    uint16_t blockAlign;     // channels x bits / 8
    uint16_t bits;           // 8 (unsigned) or 16 (signed, little-endian)
};
// Fills a PCM format with its derived fields.
SDEV_Format SDEV_PCMFormat(int channels, int rate, int bits);

enum
{
    SDEV_OUTPUT_RATE = 44100,    // the device opens at 44,100 Hz, stereo, 16-bit
    SDEV_VOLUME_SILENT = -10000, // volumes are hundredths of a decibel, -10000..0
    SDEV_VOLUME_FULL = 0,
    SDEV_PAN_LEFT = -10000,   // pan > 0 attenuates the left channel by pan hundredths
    SDEV_PAN_RIGHT = 10000,   //   of a decibel, pan < 0 the right one
    SDEV_FREQUENCY_MIN = 100, // frequencies are clamped to this range (Hz)
    SDEV_FREQUENCY_MAX = 200000,
    SDEV_MAX_BUFFERS = 1200, // buffers and duplicates alive at once
    SDEV_MAX_BUFFER_BYTES = 0x0FFFFFFF,
};

// --- Device ------------------------------------------------------------------------------------
struct SDEV_Device;
struct SDEV_Buffer;

// Opens the default audio output at 44,100 Hz, stereo, 16-bit and starts mixing; with no audio
// device (or none that opens) SDEV_ERR_NO_DEVICE. There is one device at a time.
SDEV_Result SDEV_CreateDevice(SDEV_Device** out);
// Closes the output and releases every buffer still held. Null does nothing.
void SDEV_ReleaseDevice(SDEV_Device* device);

// --- Buffers -----------------------------------------------------------------------------------
enum
{
    SDEV_BUF_PRIMARY = 1, // the device's own format (no data; SDEV_SetFormat only)
    SDEV_BUF_CTRL_VOLUME = 2,
    SDEV_BUF_CTRL_PAN = 4,
    SDEV_BUF_CTRL_FREQUENCY = 8,
};
struct SDEV_BufferDesc
{
    uint32_t flags;
    uint32_t bytes;            // data size; 0 for the primary buffer
    const SDEV_Format* format; // null for the primary buffer
};
// A buffer starts stopped at position 0, full volume, centred, at its format's rate, its data
// silent (128 for 8-bit, 0 for 16-bit).
SDEV_Result SDEV_CreateBuffer(SDEV_Device* device, const SDEV_BufferDesc* desc, SDEV_Buffer** out);
// A second buffer over the same data, with its own position, state, volume, pan and frequency.
SDEV_Result SDEV_DuplicateBuffer(SDEV_Device* device, SDEV_Buffer* original, SDEV_Buffer** out);
// Stops and frees the buffer; the data goes with its last buffer. Null does nothing.
void SDEV_ReleaseBuffer(SDEV_Buffer* buffer);

// The primary buffer: sets the output's format (the output reopens when it differs).
SDEV_Result SDEV_SetFormat(SDEV_Buffer* primary, const SDEV_Format* format);

SDEV_Result SDEV_SetVolume(SDEV_Buffer* buffer, int32_t hundredths); // -10000..0, else refused
SDEV_Result SDEV_SetPan(SDEV_Buffer* buffer, int32_t pan);           // -10000..10000, else refused
SDEV_Result SDEV_SetFrequency(SDEV_Buffer* buffer, uint32_t hz);     // clamped to 100..200,000

enum
{
    SDEV_PLAY_LOOPING = 1
};
// Plays from the current position; a buffer that does not loop stops by itself at its end.
SDEV_Result SDEV_Play(SDEV_Buffer* buffer, uint32_t flags);
SDEV_Result SDEV_Stop(SDEV_Buffer* buffer); // keeps the position

enum
{
    SDEV_STATUS_PLAYING = 1,
    SDEV_STATUS_LOST = 2,
    SDEV_STATUS_LOOPING = 4
};
SDEV_Result SDEV_GetStatus(SDEV_Buffer* buffer, uint32_t* status);
// The play cursor in bytes of the buffer's data (whole frames).
SDEV_Result SDEV_GetPosition(SDEV_Buffer* buffer, uint32_t* play);
SDEV_Result SDEV_SetPosition(SDEV_Buffer* buffer, uint32_t play);

// Lock hands out a copy of the region [offset, offset + bytes) (bytes 0: the whole buffer), in two
// parts when it wraps past the end; Unlock writes the parts back in one step, so the mixer never
// sees a half-written region and the caller may take its time between the two.
SDEV_Result SDEV_Lock(SDEV_Buffer* buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                      void** part2, uint32_t* bytes2);
SDEV_Result SDEV_Unlock(SDEV_Buffer* buffer, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);

// A buffer is lost while the output is gone (the audio device was removed); it does not play.
// Restore tries to reopen the output: SDEV_OK once the buffer is usable again (its data is kept),
// SDEV_ERR_BUFFER_LOST while the output is still settling, SDEV_ERR_NO_DEVICE while none opens.
SDEV_Result SDEV_Restore(SDEV_Buffer* buffer);

// What a buffer holds, for tests and the log; false for a null or released buffer.
struct SDEV_BufferInfo
{
    uint32_t flags;
    uint32_t bytes;
    SDEV_Format format;
    int32_t volume;
    int32_t pan;
    uint32_t frequency;
    uint32_t position; // bytes
    uint8_t playing, looping, lost, locked;
    int sharing; // buffers over the same data, this one included
};
bool SDEV_Inspect(const SDEV_Buffer* buffer, SDEV_BufferInfo* out);

// --- The fixed test clock ----------------------------------------------------------------------
// Under the fixed clock (VORTAMBLE_FIXED_MS) the output plays silence and the mixer moves only
// when the clock does: each step mixes exactly the step's length of output (at the output's rate,
// the fractions of a frame carried), so every play cursor and the end of every sound follow the
// passes of the main loop, never the wall clock. SYS_AdvanceFixedClock calls this; the fake and a
// run on the real clock ignore it.
void SDEV_AdvanceFixed(uint64_t microseconds);

// --- The recording fake -----------------------------------------------------------------------
// While a fake is in use the device opens no output: nothing advances by itself, SDEV_FakeRender
// mixes on request exactly as the output would, and every call is counted. Each result field
// that is not 0 makes that call fail with it.
struct SDEV_Fake
{
    SDEV_Result createDevice, setFormat, createBuffer, duplicate, lock, getStatus, play, restore;
    int devicesCreated, devicesReleased;
    int buffersCreated, buffersDuplicated, buffersReleased;
    int formatsSet;
    SDEV_Format lastFormat;
    int plays, stops, locks, unlocks, restores;
    int volumeCalls, panCalls, frequencyCalls;
};
void SDEV_UseFake(SDEV_Fake* fake); // null: back to the real output (only with no device)
// Mixes frames of stereo 16-bit output at 44,100 Hz (the output's work, positions advance).
void SDEV_FakeRender(int16_t* out, int frames);
// The output goes away: every buffer is lost and stops (as when the device is removed).
void SDEV_FakeLoseAll();
