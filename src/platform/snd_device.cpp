// The sound device: the one output (SDL2 audio or the recording fake), the buffer table and every
// buffer operation. The game calls it from its main thread only; the output's callback thread
// mixes under the layer's lock, which every call here holds only for a few field updates.
#include "platform/snd_mix.h"
#include "platform/sys.h"

#include <SDL.h>
#include <cstring>
#include <mutex>
#include <new>

// Plays a table of PCM buffers through one audio output, which is either an SDL device or a test
// fake. Control calls look up a row under the lock and change its fields; the output callback
// takes the same lock and mixes the playing rows into the stream. Under the fixed clock, or with a
// fake, the same rendering code is driven by explicit calls instead. Once the output is gone,
// buffers are marked lost and refuse to play until a restore succeeds. A device must be open
// before buffers can be created, and the fake can be changed only while it is closed.
struct SDEV_Device
{
    uint8_t open;
};

static std::mutex s_lock; // guards the buffer table and the output format
static SDEV_Buffer s_buffers[SDEV_MAX_BUFFERS];
static SDEV_Device s_device;
static SDEV_Fake* s_fake;
static SDL_AudioDeviceID s_output; // 0 while closed (main thread only)
static SDEV_Format s_outFormat;    // what the output plays
static uint8_t s_outputGone;       // the output was removed: every buffer is lost
static uint64_t s_lastReopen;      // NowMs of the last attempt to reopen it
// Interleaved left and right sums for one chunk. The callback, the fixed clock and the fake share
// it, so it is touched only with the lock held.
static float s_accumulator[SDEV_MIX_CHUNK * 2];
static uint8_t s_fixedMix;                    // the fixed clock drives the mixer; the output plays silence
static uint64_t s_fixedCarry;                 // output frames owed, in millionths, below one frame
static uint8_t s_discard[SDEV_MIX_CHUNK * 4]; // what the fixed clock mixes (never played)

enum
{
    // Frames asked for per callback: at 44,100 Hz, 512 frames last about 11.6 ms.
    OUTPUT_FRAMES = 512,
    REOPEN_INTERVAL_MS = 1000
};

/*
=====================
SDEV_ResultName
=====================
*/
const char* SDEV_ResultName(SDEV_Result result)
{
    switch (result)
    {
    case SDEV_OK:
        return "SDEV_OK";
    case SDEV_ERR_NO_DEVICE:
        return "SDEV_ERR_NO_DEVICE";
    case SDEV_ERR_ALREADY_OPEN:
        return "SDEV_ERR_ALREADY_OPEN";
    case SDEV_ERR_NOT_INITIALISED:
        return "SDEV_ERR_NOT_INITIALISED";
    case SDEV_ERR_INVALID_ARG:
        return "SDEV_ERR_INVALID_ARG";
    case SDEV_ERR_INVALID_CALL:
        return "SDEV_ERR_INVALID_CALL";
    case SDEV_ERR_BAD_FORMAT:
        return "SDEV_ERR_BAD_FORMAT";
    case SDEV_ERR_OUT_OF_MEMORY:
        return "SDEV_ERR_OUT_OF_MEMORY";
    case SDEV_ERR_NO_CONTROL:
        return "SDEV_ERR_NO_CONTROL";
    case SDEV_ERR_BUFFER_LOST:
        return "SDEV_ERR_BUFFER_LOST";
    default:
        return nullptr;
    }
}

/*
=====================
SDEV_PCMFormat
=====================
*/
SDEV_Format SDEV_PCMFormat(int channels, int rate, int bits)
{
    SDEV_Format f;
    f.tag = SDEV_FORMAT_PCM;
    f.channels = (uint16_t)channels;
    f.rate = (uint32_t)rate;
    f.bits = (uint16_t)bits;
    // Sixteen-bit stereo at 44,100 Hz gives 2 x (16 / 8) = 4 bytes a frame and 176,400 bytes a
    // second. Nothing is range-checked here; FormatOK does that where a format comes from a
    // caller.
    f.blockAlign = (uint16_t)(channels * (bits / 8));
    f.bytesPerSecond = f.rate * f.blockAlign;
    return f;
}

// A format the mixer plays: PCM, 1 or 2 channels, 8 or 16 bits, a rate in range, consistent sizes.
static bool FormatOK(const SDEV_Format* f)
{
    // A format that passes has a blockAlign of at least 1, which the divisions by it elsewhere
    // rely on. The derived fields must agree with the basic ones, so a hand-filled format with a
    // stale bytesPerSecond is refused.
    return f && f->tag == SDEV_FORMAT_PCM && (f->channels == 1 || f->channels == 2) &&
           (f->bits == 8 || f->bits == 16) && f->rate >= SDEV_FREQUENCY_MIN &&
           f->rate <= SDEV_FREQUENCY_MAX && f->blockAlign == f->channels * (f->bits / 8) &&
           f->bytesPerSecond == f->rate * f->blockAlign;
}

// The buffer's row when it is one of ours and in use (the caller holds the lock).
static SDEV_Buffer* Row(const SDEV_Buffer* b)
{
    uintptr_t p = (uintptr_t)b, first = (uintptr_t)s_buffers,
              last = (uintptr_t)(s_buffers + SDEV_MAX_BUFFERS);
    // The address is checked as a number before anything is read through it, so null, a pointer
    // outside the table or one into the middle of a row gives null without a dereference.
    if (p < first || p >= last || (p - first) % sizeof(SDEV_Buffer) != 0)
        return nullptr;
    SDEV_Buffer* row = s_buffers + (p - first) / sizeof(SDEV_Buffer);
    return row->used ? row : nullptr;
}

static bool DeviceOK(const SDEV_Device* device)
{
    return device == &s_device && s_device.open;
}

// Returns the first unused row, or null when the table is full. The caller holds the lock and must
// set used before letting go of it, or the same row could be handed out twice.
static SDEV_Buffer* FreeRow()
{
    for (SDEV_Buffer& b : s_buffers)
        if (!b.used)
            return &b;
    return nullptr;
}

// --- Rendering -------------------------------------------------------------------------------

// Mixes every playing buffer into frames of output in the given format (the caller holds the lock).
static void RenderLocked(uint8_t* out, int frames, const SDEV_Format& format)
{
    while (frames > 0)
    {
        // The accumulator holds SDEV_MIX_CHUNK stereo frames, so longer requests are rendered in
        // pieces. Buffer positions carry over from one piece to the next.
        int n = frames < SDEV_MIX_CHUNK ? frames : SDEV_MIX_CHUNK;
        memset(s_accumulator, 0, sizeof(float) * 2 * n);
        for (SDEV_Buffer& b : s_buffers)
            if (b.used && b.playing)
                SDEV_MixBuffer(&b, s_accumulator, n, format.rate);
        for (int i = 0; i < n; i++)
        {
            float l = s_accumulator[2 * i], r = s_accumulator[2 * i + 1];
            // The mix is stereo whatever the output is; a mono output gets the average of both
            // sides, which cannot exceed the louder one.
            if (format.channels == 1)
                l = r = (l + r) * 0.5f;
            for (int c = 0; c < format.channels; c++)
            {
                float v = (c == 0 ? l : r) * 32768.0f;
                // The clamp comes before the conversion because turning an out-of-range float into
                // an int is undefined. A sample of 1.0 scales to 32768 and is held at 32767, while
                // -1.0 fits exactly as -32768.
                int s = v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : (int)v;
                // Keeps the high byte and shifts it to unsigned: -32768 becomes 0, 0 becomes 128
                // and 32767 becomes 255. Sixteen-bit samples are written low byte first, matching
                // AUDIO_S16LSB on any host.
                if (format.bits == 8)
                    *out++ = (uint8_t)((s >> 8) + 128);
                else
                {
                    *out++ = (uint8_t)(s & 0xFF);
                    *out++ = (uint8_t)((s >> 8) & 0xFF);
                }
            }
        }
        frames -= n;
    }
}

static void SDLCALL OutputCallback(void*, Uint8* stream, int length)
{
    std::lock_guard<std::mutex> guard(s_lock);
    // Zero frames under the fixed clock, so the device's own pace does not move the play
    // positions. Whatever is not rendered is filled with silence below, because SDL expects the
    // callback to fill the whole stream.
    int frames = s_outFormat.blockAlign && !s_fixedMix ? length / s_outFormat.blockAlign : 0;
    RenderLocked(stream, frames, s_outFormat);
    int written = frames * s_outFormat.blockAlign;
    if (written < length)
        memset(stream + written, s_outFormat.bits == 8 ? 128 : 0, (size_t)(length - written));
}

// --- The output --------------------------------------------------------------------------------

static bool OpenOutput(const SDEV_Format& format)
{
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = (int)format.rate;
    want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = (Uint8)format.channels;
    want.samples = OUTPUT_FRAMES;
    want.callback = OutputCallback;
    // The last 0 allows no changes to the requested format: SDL converts if the hardware differs.
    // The callback therefore gets exactly the layout stored in s_outFormat, and have needs no
    // checking.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0)
        return false;
    {
        // The device opens paused, so the format is in place before the first callback can use it.
        // It is stored only after a successful open; a failed attempt leaves the previous format
        // for a later retry.
        std::lock_guard<std::mutex> guard(s_lock);
        s_outFormat = format;
    }
    s_output = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

// Milliseconds for the pause between attempts to reopen the output: on the fixed clock too, so
// that a restore depends on the passes alone.
static uint64_t NowMs()
{
    if (!s_fixedMix)
        return SDL_GetTicks64();
    return SYS_Counter() / (SYS_CounterFrequency() / 1000);
}

// Closing waits for the callback to end, so it never runs under the layer's lock.
static void CloseOutput()
{
    if (s_output)
        SDL_CloseAudioDevice(s_output);
    s_output = 0;
}

// Marks the output gone: every buffer is lost and stops (the caller holds the lock).
static void LoseAllLocked()
{
    // Positions, volumes and data stay as they are. After a restore a buffer is still stopped, and
    // SDEV_Play continues it from where the loss caught it.
    s_outputGone = 1;
    for (SDEV_Buffer& b : s_buffers)
        if (b.used)
        {
            b.lost = 1;
            b.playing = 0;
        }
}

// A removed audio device stops its callback for good; then the buffers count as lost until the
// output reopens (otherwise sounds would never end and the voices would fill up).
static void CheckOutput()
{
    // SDL reports a removed device only through its status, so SDEV_Play, SDEV_GetStatus and
    // SDEV_Restore poll it here. With a fake, or with the output already closed, there is nothing
    // to poll.
    if (s_fake || !s_output || SDL_GetAudioDeviceStatus(s_output) != SDL_AUDIO_STOPPED)
        return;
    CloseOutput();
    std::lock_guard<std::mutex> guard(s_lock);
    LoseAllLocked();
}

/*
=====================
SDEV_CreateDevice
=====================
*/
SDEV_Result SDEV_CreateDevice(SDEV_Device** out)
{
    if (!out)
        return SDEV_ERR_INVALID_ARG;
    *out = nullptr;
    // An open device is not handed out a second time: the caller gets the error and a null
    // pointer.
    if (s_device.open)
        return SDEV_ERR_ALREADY_OPEN;
    SDEV_Format format = SDEV_PCMFormat(2, SDEV_OUTPUT_RATE, 16);
    {
        std::lock_guard<std::mutex> guard(s_lock);
        // Decided once per device. A fake takes precedence over the fixed clock, since it is mixed
        // only through SDEV_FakeRender.
        s_fixedMix = !s_fake && SYS_FixedClock() ? 1 : 0;
        s_fixedCarry = 0;
    }
    if (s_fake)
    {
        if (s_fake->createDevice)
            return s_fake->createDevice;
        s_fake->devicesCreated++;
        std::lock_guard<std::mutex> guard(s_lock);
        s_outFormat = format;
    }
    else
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return SDEV_ERR_NO_DEVICE;
        if (!OpenOutput(format))
        {
            // SDL counts subsystem starts, so the successful start above needs its matching quit
            // when no output opens.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return SDEV_ERR_NO_DEVICE;
        }
    }
    s_outputGone = 0;
    s_device.open = 1;
    *out = &s_device;
    return SDEV_OK;
}

// Frees a buffer's row and, with its last buffer, the data (the caller holds the lock; the
// blocks to free are handed back so that they are freed after it).
static void ReleaseLocked(SDEV_Buffer* b, uint8_t** freeStaging, SDEV_Storage** freeStorage)
{
    *freeStaging = b->staging;
    *freeStorage = nullptr;
    // Duplicates share the storage. With an original and one duplicate refs is 2: the first
    // release brings it to 1 and frees no data, the second to 0 and hands the block back. A
    // primary buffer has no storage.
    if (b->storage && --b->storage->refs == 0)
        *freeStorage = b->storage;
    // Zeroing also clears used, which returns the row to the table. The pointers must have been
    // copied out before this.
    memset(b, 0, sizeof(*b));
}

static void FreeBlocks(uint8_t* staging, SDEV_Storage* storage)
{
    delete[] staging;
    if (storage)
    {
        delete[] storage->bytes;
        delete storage;
    }
}

/*
=====================
SDEV_ReleaseDevice
=====================
*/
void SDEV_ReleaseDevice(SDEV_Device* device)
{
    if (!DeviceOK(device))
        return;
    if (s_fake)
        s_fake->devicesReleased++;
    else
        CloseOutput();
    for (SDEV_Buffer& b : s_buffers)
    {
        uint8_t* staging = nullptr;
        SDEV_Storage* storage = nullptr;
        {
            std::lock_guard<std::mutex> guard(s_lock);
            // The lock is taken anew for each row and dropped before the memory is freed. Leaving
            // by continue releases it too.
            if (!b.used)
                continue;
            ReleaseLocked(&b, &staging, &storage);
        }
        FreeBlocks(staging, storage);
    }
    if (!s_fake)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_device.open = 0;
    s_outputGone = 0;
}

/*
=====================
SDEV_CreateBuffer
=====================
*/
SDEV_Result SDEV_CreateBuffer(SDEV_Device* device, const SDEV_BufferDesc* desc, SDEV_Buffer** out)
{
    if (!out || !desc)
        return SDEV_ERR_INVALID_ARG;
    *out = nullptr;
    if (!DeviceOK(device))
        return SDEV_ERR_NOT_INITIALISED;
    if (s_fake && s_fake->createBuffer)
        return s_fake->createBuffer;
    bool primary = (desc->flags & SDEV_BUF_PRIMARY) != 0;
    SDEV_Storage* storage = nullptr;
    if (primary)
    {
        // A primary buffer carries no data, so a size or a format in its description is refused,
        // not ignored.
        if (desc->bytes != 0 || desc->format)
            return SDEV_ERR_INVALID_ARG;
    }
    else
    {
        if (!FormatOK(desc->format))
            return SDEV_ERR_BAD_FORMAT;
        if (desc->bytes < desc->format->blockAlign || desc->bytes > SDEV_MAX_BUFFER_BYTES)
            return SDEV_ERR_INVALID_ARG;
        storage = new (std::nothrow) SDEV_Storage;
        uint8_t* bytes = new (std::nothrow) uint8_t[desc->bytes];
        // If only one allocation succeeded it is freed here; deleting the null one does nothing.
        if (!storage || !bytes)
        {
            delete storage;
            delete[] bytes;
            return SDEV_ERR_OUT_OF_MEMORY;
        }
        // Allocating and clearing happen before the lock is taken, so a large buffer does not hold
        // up the callback. Unsigned 8-bit silence is 128, the middle of its range.
        memset(bytes, desc->format->bits == 8 ? 128 : 0, desc->bytes);
        storage->bytes = bytes;
        storage->size = desc->bytes;
        storage->refs = 1;
    }
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = FreeRow();
    if (!b)
    {
        FreeBlocks(nullptr, storage);
        return SDEV_ERR_OUT_OF_MEMORY;
    }
    memset(b, 0, sizeof(*b));
    b->used = 1;
    b->flags = desc->flags;
    b->storage = storage;
    if (!primary)
    {
        b->format = *desc->format;
        // Rounds down to whole frames: 10 bytes of 4-byte frames give 2 frames. The size check
        // above ensures at least one.
        b->frames = desc->bytes / desc->format->blockAlign;
        b->frequency = desc->format->rate;
    }
    b->volume = SDEV_VOLUME_FULL;
    b->targetLeft = b->targetRight = 1.0f;
    // A buffer made while the output is gone starts out lost, so SDEV_Play reports that until a
    // restore succeeds.
    b->lost = s_outputGone;
    if (s_fake)
        s_fake->buffersCreated++;
    *out = b;
    return SDEV_OK;
}

/*
=====================
SDEV_DuplicateBuffer
=====================
*/
SDEV_Result SDEV_DuplicateBuffer(SDEV_Device* device, SDEV_Buffer* original, SDEV_Buffer** out)
{
    if (!out)
        return SDEV_ERR_INVALID_ARG;
    *out = nullptr;
    if (!DeviceOK(device))
        return SDEV_ERR_NOT_INITIALISED;
    if (s_fake && s_fake->duplicate)
        return s_fake->duplicate;
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* source = Row(original);
    // A primary buffer has no storage to share, so it cannot be duplicated.
    if (!source || !source->storage)
        return SDEV_ERR_INVALID_CALL;
    SDEV_Buffer* b = FreeRow();
    if (!b)
        return SDEV_ERR_OUT_OF_MEMORY;
    *b = *source;
    // The row copy brought format, flags, volume, pan, frequency and the storage pointer. The
    // count must rise with that new pointer, or releasing one buffer would free data the other
    // still uses.
    b->storage->refs++;
    b->playing = 0;
    b->looping = 0;
    b->position = 0;
    b->gainsSet = 0;
    // A lock held on the original stays with the original. Keeping the copied pointer would make
    // two rows own one block and free it twice.
    b->staging = nullptr;
    b->lockOffset = b->lockBytes = 0;
    b->lost = s_outputGone;
    if (s_fake)
        s_fake->buffersDuplicated++;
    *out = b;
    return SDEV_OK;
}

/*
=====================
SDEV_ReleaseBuffer
=====================
*/
void SDEV_ReleaseBuffer(SDEV_Buffer* buffer)
{
    uint8_t* staging = nullptr;
    SDEV_Storage* storage = nullptr;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        SDEV_Buffer* b = Row(buffer);
        if (!b)
            return;
        // A region still locked is dropped unwritten, and the pointers SDEV_Lock gave out end with
        // it.
        ReleaseLocked(b, &staging, &storage);
        if (s_fake)
            s_fake->buffersReleased++;
    }
    FreeBlocks(staging, storage);
}

/*
=====================
SDEV_SetFormat
=====================
*/
SDEV_Result SDEV_SetFormat(SDEV_Buffer* primary, const SDEV_Format* format)
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        SDEV_Buffer* b = Row(primary);
        if (!b || !(b->flags & SDEV_BUF_PRIMARY))
            return SDEV_ERR_INVALID_CALL;
    }
    if (!FormatOK(format))
        return SDEV_ERR_BAD_FORMAT;
    if (s_fake)
    {
        if (s_fake->setFormat)
            return s_fake->setFormat;
        s_fake->formatsSet++;
        s_fake->lastFormat = *format;
        return SDEV_OK;
    }
    SDEV_Format old;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        old = s_outFormat;
    }
    // The fields of SDEV_Format fill its 16 bytes without padding, so comparing raw memory
    // compares the values. An unchanged format keeps the output running without a gap.
    if (s_outputGone || memcmp(&old, format, sizeof(old)) == 0)
        return s_outputGone ? SDEV_ERR_BUFFER_LOST : SDEV_OK;
    CloseOutput();
    if (OpenOutput(*format))
        return SDEV_OK;
    // The new format did not open, so the old one is tried again. If that fails too, every buffer
    // is lost, and s_outFormat still holds the old format for SDEV_Restore. The call reports a bad
    // format in both cases.
    if (!OpenOutput(old))
    {
        std::lock_guard<std::mutex> guard(s_lock);
        LoseAllLocked();
    }
    return SDEV_ERR_BAD_FORMAT;
}

/*
=====================
SDEV_SetVolume
=====================
*/
SDEV_Result SDEV_SetVolume(SDEV_Buffer* buffer, int32_t hundredths)
{
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    if (!(b->flags & SDEV_BUF_CTRL_VOLUME))
        return SDEV_ERR_NO_CONTROL;
    if (hundredths < SDEV_VOLUME_SILENT || hundredths > SDEV_VOLUME_FULL)
        return SDEV_ERR_INVALID_ARG;
    b->volume = hundredths;
    // Both targets depend on volume and pan together, so a change to either one recomputes the
    // pair.
    SDEV_Gains(b->volume, b->pan, &b->targetLeft, &b->targetRight);
    if (s_fake)
        s_fake->volumeCalls++;
    return SDEV_OK;
}

/*
=====================
SDEV_SetPan
=====================
*/
SDEV_Result SDEV_SetPan(SDEV_Buffer* buffer, int32_t pan)
{
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    // Control flags are fixed at creation and copied to duplicates. A missing one is reported
    // before the value is looked at.
    if (!(b->flags & SDEV_BUF_CTRL_PAN))
        return SDEV_ERR_NO_CONTROL;
    if (pan < SDEV_PAN_LEFT || pan > SDEV_PAN_RIGHT)
        return SDEV_ERR_INVALID_ARG;
    b->pan = pan;
    SDEV_Gains(b->volume, b->pan, &b->targetLeft, &b->targetRight);
    if (s_fake)
        s_fake->panCalls++;
    return SDEV_OK;
}

/*
=====================
SDEV_SetFrequency
=====================
*/
SDEV_Result SDEV_SetFrequency(SDEV_Buffer* buffer, uint32_t hz)
{
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    if (!(b->flags & SDEV_BUF_CTRL_FREQUENCY))
        return SDEV_ERR_NO_CONTROL;
    // Out-of-range rates are adjusted, not refused as volume and pan are: 50 becomes 100 and
    // 250,000 becomes 200,000.
    b->frequency = hz < (uint32_t)SDEV_FREQUENCY_MIN   ? (uint32_t)SDEV_FREQUENCY_MIN
                   : hz > (uint32_t)SDEV_FREQUENCY_MAX ? (uint32_t)SDEV_FREQUENCY_MAX
                                                       : hz;
    if (s_fake)
        s_fake->frequencyCalls++;
    return SDEV_OK;
}

/*
=====================
SDEV_Play
=====================
*/
SDEV_Result SDEV_Play(SDEV_Buffer* buffer, uint32_t flags)
{
    CheckOutput();
    if (s_fake && s_fake->play)
        return s_fake->play;
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    if (b->lost)
        return SDEV_ERR_BUFFER_LOST;
    // gainsSet is reset only on a start from stopped. Playing an already playing buffer neither
    // resets it nor rewinds the position; it just takes on the new looping flag.
    if (!b->playing)
        b->gainsSet = 0;
    b->playing = 1;
    b->looping = (flags & SDEV_PLAY_LOOPING) ? 1 : 0;
    if (s_fake)
        s_fake->plays++;
    return SDEV_OK;
}

/*
=====================
SDEV_Stop
=====================
*/
SDEV_Result SDEV_Stop(SDEV_Buffer* buffer)
{
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    // A lost buffer can be stopped as well, and the call still succeeds.
    b->playing = 0;
    if (s_fake)
        s_fake->stops++;
    return SDEV_OK;
}

/*
=====================
SDEV_GetStatus
=====================
*/
SDEV_Result SDEV_GetStatus(SDEV_Buffer* buffer, uint32_t* status)
{
    if (!status)
        return SDEV_ERR_INVALID_ARG;
    *status = 0;
    CheckOutput();
    if (s_fake && s_fake->getStatus)
        return s_fake->getStatus;
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    // Lost hides the other states. Looping is reported only together with playing, although the
    // looping field keeps its value after a stop.
    if (b->lost)
        *status = SDEV_STATUS_LOST;
    else if (b->playing)
        *status = SDEV_STATUS_PLAYING | (b->looping ? SDEV_STATUS_LOOPING : 0);
    return SDEV_OK;
}

/*
=====================
SDEV_GetPosition
=====================
*/
SDEV_Result SDEV_GetPosition(SDEV_Buffer* buffer, uint32_t* play)
{
    if (!play)
        return SDEV_ERR_INVALID_ARG;
    *play = 0;
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    *play = (uint32_t)(b->position >> 32) * b->format.blockAlign;
    return SDEV_OK;
}

/*
=====================
SDEV_SetPosition
=====================
*/
SDEV_Result SDEV_SetPosition(SDEV_Buffer* buffer, uint32_t play)
{
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b || !b->storage)
        return SDEV_ERR_INVALID_CALL;
    if (play >= b->storage->size)
        return SDEV_ERR_INVALID_ARG;
    // Rounds down to a frame start and clears the fraction: with 4-byte frames, byte 4002 becomes
    // frame 1000.
    b->position = (uint64_t)(play / b->format.blockAlign) << 32;
    return SDEV_OK;
}

/*
=====================
SDEV_Lock

Only the main thread writes a buffer's data (in SDEV_Unlock) or its lock fields, so the region
is copied out without the layer's lock.
=====================
*/
SDEV_Result SDEV_Lock(SDEV_Buffer* buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                      void** part2, uint32_t* bytes2)
{
    if (!part1 || !bytes1)
        return SDEV_ERR_INVALID_ARG;
    *part1 = nullptr;
    *bytes1 = 0;
    if (part2)
        *part2 = nullptr;
    if (bytes2)
        *bytes2 = 0;
    if (s_fake && s_fake->lock)
        return s_fake->lock;
    SDEV_Buffer* b;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        b = Row(buffer);
    }
    // A buffer takes one lock at a time. Duplicates have their own locks over the shared data, so
    // where two regions overlap the later unlock wins.
    if (!b || !b->storage || b->staging)
        return SDEV_ERR_INVALID_CALL;
    if (b->lost)
        return SDEV_ERR_BUFFER_LOST;
    uint32_t size = b->storage->size;
    if (bytes == 0)
    {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes > size)
        return SDEV_ERR_INVALID_ARG;
    // Splits the region at the end of the data. With a size of 1000, offset 900 and 300 bytes, the
    // first part is 100 bytes at 900 and the second 200 bytes at 0.
    uint32_t first = bytes < size - offset ? bytes : size - offset;
    uint32_t second = bytes - first;
    // A wrapping region needs somewhere to report its second part. This is refused before
    // allocating, so the buffer stays unlocked.
    if (second && (!part2 || !bytes2))
        return SDEV_ERR_INVALID_ARG;
    uint8_t* staging = new (std::nothrow) uint8_t[bytes];
    if (!staging)
        return SDEV_ERR_OUT_OF_MEMORY;
    // Both parts lie one after the other in a single block, so one pointer is enough to own and
    // free them.
    memcpy(staging, b->storage->bytes + offset, first);
    memcpy(staging + first, b->storage->bytes, second);
    b->staging = staging;
    b->lockOffset = offset;
    b->lockBytes = bytes;
    *part1 = staging;
    *bytes1 = first;
    if (second)
    {
        *part2 = staging + first;
        *bytes2 = second;
    }
    if (s_fake)
        s_fake->locks++;
    return SDEV_OK;
}

/*
=====================
SDEV_Unlock
=====================
*/
SDEV_Result SDEV_Unlock(SDEV_Buffer* buffer, void* part1, uint32_t bytes1, void* part2, uint32_t bytes2)
{
    uint8_t* staging;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        SDEV_Buffer* b = Row(buffer);
        // The first pointer must be the one SDEV_Lock returned, which ties the call to the lock
        // now held.
        if (!b || !b->staging || part1 != b->staging)
            return SDEV_ERR_INVALID_CALL;
        uint32_t size = b->storage->size;
        uint32_t first = b->lockBytes < size - b->lockOffset ? b->lockBytes : size - b->lockOffset;
        uint32_t second = b->lockBytes - first;
        // Fewer bytes than were locked may be written back, even none, but not more. On a refusal
        // the lock stays held, so the caller can try again with correct sizes.
        if (bytes1 > first || bytes2 > second || (bytes2 && part2 != b->staging + first))
            return SDEV_ERR_INVALID_ARG;
        memcpy(b->storage->bytes + b->lockOffset, b->staging, bytes1);
        if (bytes2)
            memcpy(b->storage->bytes, b->staging + first, bytes2);
        // The block is detached under the lock and freed after it, which keeps the deallocation
        // out of the callback's way.
        staging = b->staging;
        b->staging = nullptr;
        b->lockOffset = b->lockBytes = 0;
        if (s_fake)
            s_fake->unlocks++;
    }
    delete[] staging;
    return SDEV_OK;
}

/*
=====================
SDEV_Restore
=====================
*/
SDEV_Result SDEV_Restore(SDEV_Buffer* buffer)
{
    CheckOutput();
    {
        std::lock_guard<std::mutex> guard(s_lock);
        SDEV_Buffer* b = Row(buffer);
        if (!b || !b->storage)
            return SDEV_ERR_INVALID_CALL;
        if (s_fake)
            s_fake->restores++;
        // A buffer that is not lost needs no reopening and succeeds at once.
        if (!b->lost)
            return SDEV_OK;
    }
    if (s_fake)
    {
        if (s_fake->restore)
            return s_fake->restore;
    }
    else
    {
        uint64_t now = NowMs();
        // Limits real attempts to one a second, as many lost buffers may ask in turn. After an
        // attempt at 5000 ms, a call at 5400 fails without trying and one at 6000 tries again.
        // Zero means no attempt has been made yet.
        if (s_lastReopen && now - s_lastReopen < REOPEN_INTERVAL_MS)
            return SDEV_ERR_NO_DEVICE;
        s_lastReopen = now;
        SDEV_Format format;
        {
            std::lock_guard<std::mutex> guard(s_lock);
            // Copied so that the lock is free again when OpenOutput takes it; std::mutex cannot be
            // locked twice by one thread.
            format = s_outFormat;
        }
        if (!OpenOutput(format))
            return SDEV_ERR_NO_DEVICE;
    }
    std::lock_guard<std::mutex> guard(s_lock);
    s_outputGone = 0;
    // All buffers depend on the same output, so one success clears every row and later restores
    // return early. Nothing starts playing by itself.
    for (SDEV_Buffer& b : s_buffers)
        b.lost = 0;
    return SDEV_OK;
}

/*
=====================
SDEV_Inspect
=====================
*/
bool SDEV_Inspect(const SDEV_Buffer* buffer, SDEV_BufferInfo* out)
{
    if (!out)
        return false;
    // Cleared before the lookup, so a failed call leaves zeros in the result.
    memset(out, 0, sizeof(*out));
    std::lock_guard<std::mutex> guard(s_lock);
    SDEV_Buffer* b = Row(buffer);
    if (!b)
        return false;
    out->flags = b->flags;
    out->bytes = b->storage ? b->storage->size : 0;
    out->format = b->format;
    out->volume = b->volume;
    out->pan = b->pan;
    out->frequency = b->frequency;
    out->position = (uint32_t)(b->position >> 32) * b->format.blockAlign;
    out->playing = b->playing;
    out->looping = b->looping;
    out->lost = b->lost;
    out->locked = b->staging != nullptr;
    // A primary buffer shares nothing and counts only itself.
    out->sharing = b->storage ? b->storage->refs : 1;
    return true;
}

/*
=====================
SDEV_AdvanceFixed

Mixes into a scratch block that nobody plays: the same work as the output's, so positions, the
ends of one-shots and the loops' wraps come out exactly as they would on the real output.
=====================
*/
void SDEV_AdvanceFixed(uint64_t microseconds)
{
    if (!s_device.open || s_fake)
        return;
    std::lock_guard<std::mutex> guard(s_lock);
    if (!s_fixedMix || !s_outFormat.blockAlign)
        return;
    // At 44,100 Hz a step of 16,000 microseconds adds 705,600,000, which is 705 frames with
    // 600,000 carried. The next equal step reaches 706,200,000 and mixes 706 frames, so the
    // rounding never builds up into drift.
    s_fixedCarry += microseconds * s_outFormat.rate;
    uint64_t frames = s_fixedCarry / 1000000;
    s_fixedCarry %= 1000000;
    while (frames > 0)
    {
        // The scratch block allows 4 bytes a frame, the widest format FormatOK accepts, so a full
        // chunk fits in any output format.
        int n = frames < SDEV_MIX_CHUNK ? (int)frames : SDEV_MIX_CHUNK;
        RenderLocked(s_discard, n, s_outFormat);
        frames -= (uint64_t)n;
    }
}

// --- The fake ----------------------------------------------------------------------------------

/*
=====================
SDEV_UseFake
=====================
*/
void SDEV_UseFake(SDEV_Fake* fake)
{
    // Ignored while a device is open, because its output and counters belong to the side that
    // opened it. The pointer is kept, so the fake must outlive its use.
    if (s_device.open)
        return;
    s_fake = fake;
}

/*
=====================
SDEV_FakeRender
=====================
*/
void SDEV_FakeRender(int16_t* out, int frames)
{
    if (!s_fake || !out || frames <= 0)
        return;
    static uint8_t bytes[SDEV_MIX_CHUNK * 4];
    // Always stereo 16-bit at the standard rate: with a fake, SDEV_SetFormat only records the
    // request and does not change what is rendered here.
    SDEV_Format format = SDEV_PCMFormat(2, SDEV_OUTPUT_RATE, 16);
    std::lock_guard<std::mutex> guard(s_lock);
    while (frames > 0)
    {
        int n = frames < SDEV_MIX_CHUNK ? frames : SDEV_MIX_CHUNK;
        RenderLocked(bytes, n, format);
        for (int i = 0; i < n * 2; i++)
            out[i] = (int16_t)(uint16_t)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        out += n * 2;
        frames -= n;
    }
}

/*
=====================
SDEV_FakeLoseAll
=====================
*/
void SDEV_FakeLoseAll()
{
    if (!s_fake)
        return;
    std::lock_guard<std::mutex> guard(s_lock);
    // Buffers created from now on start lost too, until SDEV_Restore succeeds; with a fake that
    // happens without a waiting time.
    LoseAllLocked();
}
