// Ogg stream voices: the OGG space, opening a stream over an entry's memory, the double-buffered
// decode with looping and the near-end report, fades, and the per-frame update.
#include "audio/ogg.h"

#include <cstring>
#include <strings.h>

#include "audio/snd.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/time.h"

OggData OGG_Space[OGG_MAX_DATA];
int OGG_SpaceCount = 0;
OggStream OGG_Streams[OGG_MAX_STREAMS];
SDEV_Device* OGG_Device = nullptr;

static const ov_callbacks OGG_Callbacks = { OGG_ReadCallback, OGG_SeekCallback, OGG_CloseCallback,
                                            OGG_TellCallback };

static OggStream* OGG_SlotOf(int slot)
{
    if (CFG_NoSound || slot < 1 || slot >= OGG_MAX_STREAMS)
        return nullptr;
    return &OGG_Streams[slot];
}

/*
=====================
OGG_IsPlayable

Checks the setup headers, then opens the bytes with the decoder and reads their stream info, as a
stream's Open will: one or two channels at a rate the device takes.
=====================
*/
static bool OGG_IsPlayable(const void* bytes, int length)
{
    if (!bytes || length <= 0 || !OGG_CheckSetup((const uint8_t*)bytes, length))
        return false;
    OggStream probe{};
    probe.data = (const uint8_t*)bytes;
    probe.dataLength = length;
    if (ov_open_callbacks(&probe, &probe.decoder, nullptr, 0, OGG_Callbacks) < 0)
        return false;
    vorbis_info* info = ov_info(&probe.decoder, -1);
    bool playable = info && (info->channels == 1 || info->channels == 2) &&
                    info->rate >= SDEV_FREQUENCY_MIN && info->rate <= SDEV_FREQUENCY_MAX;
    ov_clear(&probe.decoder);
    return playable;
}

/*
=====================
OGG_AddData

A stem that the decoder cannot open is logged and left out, as a missing one is.
=====================
*/
void OGG_AddData(const char* id, void* bytes, int length)
{
    if (CFG_NoSound || !id)
    {
        MEM_Free(bytes, "OGG_AddData");
        return;
    }
    if (OGG_SpaceCount >= OGG_MAX_DATA)
    {
        MEM_Free(bytes, "OGG_AddData");
        APP_FatalError("Ran Out Of OGG Space");
        return;
    }
    if (!OGG_IsPlayable(bytes, length))
    {
        LOG_Print("%s is malformed", id);
        MEM_Free(bytes, "OGG_AddData");
        return;
    }
    OggData& row = OGG_Space[OGG_SpaceCount++];
    strncpy(row.id, id, OGG_NAME_SIZE - 1);
    row.id[OGG_NAME_SIZE - 1] = 0;
    row.bytes = (const uint8_t*)bytes;
    row.length = length > 0 && bytes ? length : 0;
}

/*
=====================
OGG_ClearSpace
=====================
*/
void OGG_ClearSpace()
{
    for (int i = 0; i < OGG_SpaceCount; i++)
        MEM_Free((void*)OGG_Space[i].bytes, "OGG_AddData");
    memset(OGG_Space, 0, sizeof(OGG_Space));
    OGG_SpaceCount = 0;
}

void OGG_SetDevice(SDEV_Device* device)
{
    OGG_Device = device;
}

/*
=====================
OGG_FindData

Ids are compared after their type and underscore, so "SND_SD_LOOP3" finds "OGG_SD_LOOP3".
=====================
*/
const OggData* OGG_FindData(const char* id)
{
    if (!id || strlen(id) < 4)
        return nullptr;
    for (int i = 0; i < OGG_SpaceCount; i++)
        if (strlen(OGG_Space[i].id) >= 4 && strcasecmp(OGG_Space[i].id + 4, id + 4) == 0)
            return &OGG_Space[i];
    return nullptr;
}

// --- The decoder's callbacks: buffered-file reading over the stream's memory -----------------

size_t OGG_ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    OggStream* s = (OggStream*)source;
    if (!buffer || size == 0 || s->readPosition >= s->dataLength)
        return 0;
    size_t left = (size_t)(s->dataLength - s->readPosition);
    size_t items = count < left / size ? count : left / size;
    memcpy(buffer, s->data + s->readPosition, items * size);
    s->readPosition += (int64_t)(items * size);
    return items;
}

int OGG_SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    OggStream* s = (OggStream*)source;
    int64_t base;
    switch (whence)
    {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = s->readPosition;
        break;
    case SEEK_END:
        base = s->dataLength;
        break;
    default:
        return 0;
    }
    int64_t position = offset < -base ? 0 : base + offset;
    s->readPosition = position > s->dataLength ? s->dataLength : position;
    return 0;
}

// The bytes belong to the OGG space.
int OGG_CloseCallback(void*)
{
    return 1;
}

long OGG_TellCallback(void* source)
{
    return (long)((OggStream*)source)->readPosition;
}

// --- Streams -------------------------------------------------------------------------------------

OggStream::~OggStream()
{
    Stop();
}

/*
=====================
OggStream::Fill

Decodes 16-bit signed little-endian PCM until the half is full. At the data's end a looping
stream seeks back to its first sample and goes on; one that does not loop gets silence for the
rest. A decoder that keeps failing, data that ends before it gave any sound (from the start or
after a seek back), or a loop that cannot seek back marks the data corrupt and the rest of the
half silent.
=====================
*/
void OggStream::Fill(uint8_t* out, int size, int* endAt, bool* corrupt)
{
    int written = 0, faults = 0;
    bool dataSinceSeek = true;
    *endAt = -1;
    *corrupt = false;
    while (written < size)
    {
        int bitstream = 0;
        long n = ov_read(&decoder, (char*)out + written, size - written, 0, 2, 1, &bitstream);
        if (n > 0)
        {
            written += (int)n;
            faults = 0;
            dataSinceSeek = true;
            decoded = 1;
        }
        else if (n == 0)
        {
            if (*endAt < 0)
                *endAt = written;
            if (!decoded || (looping && !dataSinceSeek))
            {
                *corrupt = true;
                break;
            }
            if (!looping)
                break;
            if (ov_pcm_seek(&decoder, 0) != 0)
            {
                *corrupt = true;
                break;
            }
            dataSinceSeek = false;
        }
        else if (++faults > OGG_MAX_FAULTS)
        {
            *corrupt = true;
            break;
        }
    }
    if (written < size)
        memset(out + written, 0, (size_t)(size - written));
}

/*
=====================
OggStream::Open
=====================
*/
bool OggStream::Open(const char* id, bool loop)
{
    const OggData* entry = OGG_FindData(id);
    if (!entry || !OGG_Device)
        return false;
    data = entry->bytes;
    dataLength = entry->length;
    readPosition = 0;
    looping = loop;
    decoded = 0;
    if (ov_open_callbacks(this, &decoder, nullptr, 0, OGG_Callbacks) < 0)
    {
        memset(&decoder, 0, sizeof(decoder));
        return false;
    }
    vorbis_info* info = ov_info(&decoder, -1);
    SDEV_Format format = SDEV_PCMFormat(info ? info->channels : 0, info ? (int)info->rate : 0, 16);
    SDEV_BufferDesc desc = { SDEV_BUF_CTRL_VOLUME, OGG_BUFFER_BYTES, &format };
    if (!info || SDEV_Failed(SDEV_CreateBuffer(OGG_Device, &desc, &buffer)))
    {
        buffer = nullptr;
        ov_clear(&decoder);
        return false;
    }
    currentHalf = 0;
    filledHalf = 1;
    void* half = nullptr;
    uint32_t bytes = 0;
    if (SDEV_Failed(SDEV_Lock(buffer, 0, OGG_HALF_BYTES, &half, &bytes, nullptr, nullptr)))
    {
        Stop();
        return false;
    }
    int endAt;
    bool corrupt;
    Fill((uint8_t*)half, (int)bytes, &endAt, &corrupt);
    SDEV_Unlock(buffer, half, bytes, nullptr, 0);
    if (corrupt)
    {
        LOG_Print("OGG : %s is corrupt, not played", id);
        Stop();
        return false;
    }
    nearEnd = 0;
    wrapPoint = 0;
    wrapHalf = 0;
    if (!loop && endAt >= 0)
        wrapPoint = endAt + 1;
    return true;
}

/*
=====================
OggStream::Start

The buffer always plays as a ring; the stream's own looping is done by the decoder.
=====================
*/
bool OggStream::Start(bool loop)
{
    looping = loop;
    stopping = 0;
    dataEnded = 0;
    return !SDEV_Failed(SDEV_Play(buffer, SDEV_PLAY_LOOPING));
}

/*
=====================
OggStream::Stop
=====================
*/
void OggStream::Stop()
{
    if (!buffer)
        return;
    SDEV_Stop(buffer);
    SDEV_ReleaseBuffer(buffer);
    buffer = nullptr;
    ov_clear(&decoder);
}

/*
=====================
OggStream::Refill

The half that the play position has just left is refilled with the data that follows the half
now playing. A stream that does not loop stops at the second change of half after the fill in
which its data ended.
=====================
*/
void OggStream::Refill()
{
    uint32_t position = 0;
    SDEV_GetPosition(buffer, &position);
    currentHalf = position >= OGG_HALF_BYTES ? 1 : 0;
    if (currentHalf == filledHalf)
        return;
    if (!looping)
    {
        if (stopping)
        {
            Stop();
            return;
        }
        if (dataEnded)
            stopping = 1;
    }
    void* half = nullptr;
    uint32_t bytes = 0;
    if (!SDEV_Failed(SDEV_Lock(buffer, (uint32_t)filledHalf * OGG_HALF_BYTES, OGG_HALF_BYTES, &half, &bytes,
                               nullptr, nullptr)))
    {
        int endAt;
        bool corrupt;
        Fill((uint8_t*)half, (int)bytes, &endAt, &corrupt);
        if (endAt >= 0)
        {
            if (wrapPoint == 0)
            {
                wrapHalf = filledHalf;
                wrapPoint = filledHalf * OGG_HALF_BYTES + endAt + 1;
            }
            if (!looping)
                dataEnded = 1;
        }
        SDEV_Unlock(buffer, half, bytes, nullptr, 0);
        if (corrupt)
        {
            LOG_Print("OGG : %s is corrupt, stopped", name);
            Stop();
            return;
        }
    }
    filledHalf = currentHalf;
}

/*
=====================
OGG_Play
=====================
*/
int OGG_Play(const char* id, bool loop, float volume)
{
    if (CFG_NoSound || !id)
        return 0;
    int slot = 0;
    for (int i = 1; i < OGG_MAX_STREAMS && !slot; i++)
        if (!OGG_Streams[i].IsActive())
            slot = i;
    if (!slot)
        return 0;
    OggStream& s = OGG_Streams[slot];
    if (!s.Open(id, loop))
        return 0;
    strncpy(s.name, id, OGG_NAME_SIZE - 1);
    s.name[OGG_NAME_SIZE - 1] = 0;
    s.fadeTarget = 0.0f;
    s.fadeTime = 0.0f;
    s.type = SND_TYPE_EFFECT;
    s.fadeFactor = 1.0f;
    s.volume = 1.0f;
    s.applied = -1.0f;
    OGG_SetVolume(volume, slot);
    if (!s.Start(loop))
    {
        s.Stop();
        return 0;
    }
    return slot;
}

void OGG_Stop(int slot)
{
    if (OggStream* s = OGG_SlotOf(slot))
        s->Stop();
}

void OGG_StopAll()
{
    for (int i = 1; i < OGG_MAX_STREAMS; i++)
        OGG_Stop(i);
}

void OGG_SetVolume(float volume, int slot)
{
    OggStream* s = OGG_SlotOf(slot);
    if (!s || !s->IsActive())
        return;
    s->volume = volume;
    OGG_ApplyVolume(s);
}

void OGG_SetType(int type, int slot)
{
    OggStream* s = OGG_SlotOf(slot);
    if (!s || !s->IsActive() || s->type == type)
        return;
    s->type = type;
    OGG_ApplyVolume(s);
}

void OGG_FadeTo(float target, float time, int slot)
{
    OggStream* s = OGG_SlotOf(slot);
    if (!s || !s->IsActive())
        return;
    s->fadeTarget = target;
    s->fadeTime = time > 0.001f ? time : 0.001f;
}

void OGG_SetCurrentVolume(float factor, int slot)
{
    if (OggStream* s = OGG_SlotOf(slot))
        s->fadeFactor = factor;
}

/*
=====================
OGG_ApplyVolume

The sample voices' volume law with the fade factor times the volume.
=====================
*/
void OGG_ApplyVolume(OggStream* s)
{
    SND_SendVolume(s->fadeFactor * s->volume, s->type, &s->applied, s->buffer);
}

/*
=====================
OGG_Update
=====================
*/
void OGG_Update()
{
    if (CFG_NoSound)
        return;
    for (int i = 1; i < OGG_MAX_STREAMS; i++)
    {
        OggStream& s = OGG_Streams[i];
        if (!s.IsActive())
            continue;
        // A stream buffer only stops by itself when the audio output goes away; the slot is
        // then freed, or it would stay taken by a stream that never plays again.
        uint32_t status = 0;
        if (SDEV_Failed(SDEV_GetStatus(s.buffer, &status)) || !(status & SDEV_STATUS_PLAYING))
        {
            OGG_Stop(i);
            continue;
        }
        s.Refill();
        if (s.IsActive() && s.wrapPoint)
        {
            uint32_t position = 0;
            SDEV_GetPosition(s.buffer, &position);
            if ((int)(position / OGG_HALF_BYTES) == s.wrapHalf &&
                (int)position > s.wrapPoint - OGG_NEAR_END_BYTES)
            {
                s.nearEnd = 1;
                if (!s.looping)
                    OGG_Stop(i);
            }
        }
        if (!s.IsActive())
            continue;
        if (s.fadeTime != 0.0f)
        {
            float step = TIME_FrameSeconds / s.fadeTime;
            if (s.fadeFactor < s.fadeTarget)
            {
                s.fadeFactor += step;
                if (s.fadeFactor >= s.fadeTarget)
                {
                    s.fadeFactor = s.fadeTarget;
                    s.fadeTime = 0.0f;
                }
            }
            else
            {
                s.fadeFactor -= step;
                if (s.fadeFactor <= s.fadeTarget)
                {
                    s.fadeFactor = s.fadeTarget;
                    s.fadeTime = 0.0f;
                }
            }
            if (s.fadeFactor <= 0.0f)
                OGG_Stop(i);
            else
                OGG_ApplyVolume(&s);
        }
        else if (SND_VolumesDirty)
            OGG_ApplyVolume(&s);
    }
}
