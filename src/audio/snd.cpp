// The sound manager: start-up and shutdown, WAV samples by content id, the 50 voices and their
// handles, volume, type, pan and frequency of a voice, the volume law and the per-frame update.
#include "audio/snd.h"

#include <cmath>
#include <cstring>

#include "audio/mus.h"
#include "audio/ogg.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/log.h"
#include "graphics/dev.h"

SampleSlot SND_Samples[SND_MAX_SAMPLES];
Voice SND_Voices[SND_MAX_VOICES];
int SND_NextSerial = 1;
int SND_LastVoice = 0;
int SND_NextFrequency = SND_BASE_FREQUENCY;
float SND_EffectVolume = 0.8f;
float SND_MusicVolume = 0.6f;
float SND_FocusVolume = 1.0f;
uint8_t SND_EffectsOff = 0;
uint8_t SND_VolumesDirty = 0;
SoundManager* SND_Manager = nullptr;

// Samples that sound more (or fewer) times at once than the default four.
static const struct
{
    const char* id;
    int buffers;
} SND_Polyphony[] = {
    { "SND_BASSFLUTEC4", 10 }, { "SND_BASSPIZZC3", 10 },   { "SND_BLOCK", 10 },    { "SND_PIANOC6", 10 },
    { "SND_SOPSAXC5", 10 },    { "SND_V_GETREADY", 1 },    { "SND_V_GO", 1 },      { "SND_BOMB", 2 },
    { "SND_CLICK01", 2 },      { "SND_BLACKHOLESUCK", 3 }, { "SND_BLACKHOLE", 1 }, { "SND_MAGNETISED", 1 },
    { "SND_FORCEFIELD", 1 },   { "SND_GEMSHATTER", 2 },    { "SND_SD_LOOP3", 1 },  { "SND_SD_LOOP4", 1 },
    { "SND_SD_LOOP5", 1 },     { "SND_M_INTRO", 1 },       { "SND_M_LOOP3", 1 },   { "SND_M_LOOP4", 1 },
    { "SND_WM_INTRO", 1 },     { "SND_WM_LOOP2", 1 },      { "SND_WM_LOOP5", 1 },  { "SND_WM_LOOP6", 1 },
};

// The voice a handle names (0: the voice started last), or null for a stale or foreign handle.
static Voice* SND_VoiceOf(int handle)
{
    if (handle == 0)
        handle = SND_LastVoice;
    if (handle <= 0)
        return nullptr;
    int row = handle >> 24;
    if (row >= SND_MAX_VOICES || SND_Voices[row].handle != handle)
        return nullptr;
    return &SND_Voices[row];
}

// Frees a voice's row once its buffer has been stopped or has ended.
static void SND_FreeVoice(Voice* v)
{
    if (SND_LastVoice == v->handle)
        SND_LastVoice = 0;
    memset(v, 0, sizeof(*v));
}

// A float as an int, with NaN as 0 and values past the int range cut to it.
static int SND_Truncate(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return 2147483520;
    if (value <= -2147483520.0f)
        return -2147483520;
    return (int)value;
}

static uint32_t SND_Read32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

/*
=====================
SND_Create
=====================
*/
bool SND_Create()
{
    if (CFG_NoSound)
        return true;
    memset(SND_Voices, 0, sizeof(SND_Voices));
    SND_LastVoice = 0;
    LOG_Print("SND : Creating Sound Manager");
    SND_Manager = new SoundManager;
    LOG_Print("SND : Initalising Sound Manager");
    SDEV_Result result = SND_Manager->Initialise(2, SDEV_OUTPUT_RATE, 16);
    if (SDEV_Failed(result))
    {
        APP_Report("SND01", "SND01 : Failed to Initialise SoundManager : %s", APP_DXErrorName(result));
        delete SND_Manager;
        SND_Manager = nullptr;
        CFG_NoSound = 1;
        return false;
    }
    OGG_SetDevice(SND_Manager->m_device);
    MUS_Reset();
    return true;
}

/*
=====================
SND_Destroy
=====================
*/
void SND_Destroy()
{
    if (CFG_NoSound || !SND_Manager)
        return;
    OGG_StopAll();
    LOG_Print("SND : Destroy : StopAll");
    SND_StopAll();
    LOG_Print("SND : Destroy : Buffers");
    for (SampleSlot& s : SND_Samples)
    {
        delete s.sound;
        memset(&s, 0, sizeof(s));
    }
    SND_ClearChannels();
    OGG_ClearSpace();
    MUS_Reset();
    LOG_Print("SND : Destroy : Manager");
    SND_Manager->Release();
    delete SND_Manager;
    SND_Manager = nullptr;
    OGG_SetDevice(nullptr);
}

/*
=====================
SND_GetBufferCount
=====================
*/
int SND_GetBufferCount(const char* id)
{
    if (id)
        for (const auto& row : SND_Polyphony)
            if (strcmp(row.id, id) == 0)
                return row.buffers;
    return SND_DEFAULT_BUFFERS;
}

/*
=====================
SND_FindSample
=====================
*/
int SND_FindSample(const char* id)
{
    if (CFG_NoSound || !id || !id[0])
        return 0;
    for (int i = SND_FIRST_SAMPLE; i < SND_MAX_SAMPLES; i++)
        if (SND_Samples[i].sound && strcmp(SND_Samples[i].name, id) == 0)
            return i;
    return 0;
}

/*
=====================
SND_LoadSample

The entry is a WAV with the 44-byte header; only its channels (byte 22), rate (16 bits at 24),
bits (byte 34) and data size (32 bits at 40) are read, and the last 8 bytes of the data are not
played. An entry too short for its header or its data, with no whole frame to play, or in a
format the device does not play is malformed: logged, and no sample is made.
=====================
*/
int SND_LoadSample(const char* id, const void* bytes, int length)
{
    if (CFG_NoSound || !SND_Manager || !id)
        return 0;
    int known = SND_FindSample(id);
    if (known)
        return known;
    int row = 0;
    for (int i = SND_FIRST_SAMPLE; i < SND_MAX_SAMPLES && !row; i++)
        if (!SND_Samples[i].sound)
            row = i;
    if (!row)
        return 0;
    const uint8_t* wav = (const uint8_t*)bytes;
    if (!wav || length < SND_WAV_HEADER_SIZE || strlen(id) >= SND_NAME_SIZE)
    {
        LOG_Print("%s is malformed", id);
        return 0;
    }
    int channels = wav[22];
    int rate = wav[24] | (wav[25] << 8);
    int bits = wav[34];
    int64_t pcm = (int64_t)SND_Read32(wav + 40) - 8;
    SDEV_Format format = SDEV_PCMFormat(channels, rate, bits);
    bool playable = (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
                    rate >= SDEV_FREQUENCY_MIN && rate <= SDEV_FREQUENCY_MAX;
    if (!playable || pcm < format.blockAlign || SND_WAV_HEADER_SIZE + pcm > length)
    {
        LOG_Print("%s is malformed", id);
        return 0;
    }
    CSound* sound = nullptr;
    SDEV_Result result = SND_Manager->CreateFromMemory(
        &sound, wav + SND_WAV_HEADER_SIZE, (uint32_t)pcm, &format,
        SDEV_BUF_CTRL_VOLUME | SDEV_BUF_CTRL_PAN | SDEV_BUF_CTRL_FREQUENCY, SND_GetBufferCount(id));
    if (SDEV_Failed(result))
    {
        APP_FatalError("Failed to CreateFromMemory : %s", APP_DXErrorName(result));
        return 0;
    }
    SampleSlot& s = SND_Samples[row];
    strcpy(s.name, id);
    s.sound = sound;
    s.rate = rate;
    s.length = (int)pcm;
    return row;
}

/*
=====================
SND_Play

The last voice is forgotten and the next frequency reset first, so a play that fails leaves
handle 0 naming no voice. A buffer taken over from another voice row (a finished sound not yet
freed, or a sounding copy cut off) ends that row, so its old handle cannot steer the new sound.
=====================
*/
int SND_Play(int sample, bool loop, float frequency, float volume, float pan)
{
    if (CFG_NoSound || !SND_Manager)
        return 0;
    if (frequency == -1.0f)
        frequency = (float)SND_NextFrequency;
    SND_LastVoice = 0;
    SND_NextFrequency = SND_BASE_FREQUENCY;
    if (sample <= 0 || sample >= SND_MAX_SAMPLES || !SND_Samples[sample].sound)
        return 0;
    int row = -1;
    for (int i = 0; i < SND_MAX_VOICES && row < 0; i++)
        if (SND_Voices[i].handle == 0)
            row = i;
    if (row < 0)
        return 0;
    Voice* v = &SND_Voices[row];
    v->type = SND_TYPE_EFFECT;
    v->sample = &SND_Samples[sample];
    v->volume = 1.0f;
    v->applied = -1.0f;
    v->handle = (row << 24) + SND_NextSerial;
    SND_NextSerial = SND_NextSerial >= SND_SERIAL_LAST ? 1 : SND_NextSerial + 1;
    SND_LastVoice = v->handle;

    SDEV_Buffer* buffer = nullptr;
    SDEV_Result result = v->sample->sound->PrePlay(&buffer);
    v->buffer = buffer;
    if (SDEV_Failed(result))
    {
        SND_FreeVoice(v);
        return 0;
    }
    for (Voice& other : SND_Voices)
        if (&other != v && other.handle && other.buffer == buffer)
            SND_FreeVoice(&other);
    SND_SetFrequency(frequency, 0);
    SND_SetVolume(volume, 0);
    SND_SetPan(pan, 0);
    result = v->sample->sound->PlayBuffer(loop ? SDEV_PLAY_LOOPING : 0, buffer);
    if (SDEV_Failed(result))
    {
        LOG_Print("SND : Failed to post-play sample %s (%s)", v->sample->name, APP_DXErrorName(result));
        SND_FreeVoice(v);
        return 0;
    }
    return v->handle;
}

/*
=====================
SND_SetNextFrequency
=====================
*/
void SND_SetNextFrequency(float x)
{
    if (CFG_NoSound)
        return;
    SND_NextFrequency = SND_Truncate(x * 0.5f);
}

/*
=====================
SND_Stop
=====================
*/
void SND_Stop(int voice)
{
    if (CFG_NoSound)
        return;
    Voice* v = SND_VoiceOf(voice);
    if (!v)
        return;
    SDEV_Stop(v->buffer);
    SND_FreeVoice(v);
}

void SND_StopAll()
{
    if (CFG_NoSound)
        return;
    for (Voice& v : SND_Voices)
        if (v.handle)
            SND_Stop(v.handle);
}

bool SND_IsVoice(int voice)
{
    return voice != 0 && SND_VoiceOf(voice) != nullptr;
}

/*
=====================
SND_SetVolume
=====================
*/
void SND_SetVolume(float volume, int voice)
{
    if (CFG_NoSound)
        return;
    Voice* v = SND_VoiceOf(voice);
    if (!v)
        return;
    v->volume = volume;
    SND_ApplyVolume(v);
}

/*
=====================
SND_SetType
=====================
*/
void SND_SetType(int type, int voice)
{
    if (CFG_NoSound)
        return;
    Voice* v = SND_VoiceOf(voice);
    if (!v || v->type == type)
        return;
    v->type = type;
    SND_ApplyVolume(v);
}

/*
=====================
SND_SetPan

-1 full left, 0 centre, 1 full right, each step in single precision.
=====================
*/
void SND_SetPan(float pan, int voice)
{
    if (CFG_NoSound)
        return;
    Voice* v = SND_VoiceOf(voice);
    if (!v)
        return;
    if (!(pan == pan))
        pan = 0.0f;
    pan = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
    float half = (pan + 1.0f) * 0.5f;
    float scaled = half * 20000.0f;
    SDEV_SetPan(v->buffer, (int32_t)(scaled - 10000.0f));
}

/*
=====================
SND_SetFrequency

The sample's rate x (f / 22050): 22050 plays it at its own rate, half of that an octave lower.
The device clamps the result to its range.
=====================
*/
void SND_SetFrequency(float frequency, int voice)
{
    if (CFG_NoSound)
        return;
    Voice* v = SND_VoiceOf(voice);
    if (!v)
        return;
    float ratio = frequency / (float)SND_BASE_FREQUENCY;
    int hz = SND_Truncate((float)v->sample->rate * ratio);
    SDEV_SetFrequency(v->buffer, hz < 0 ? 0u : (uint32_t)hz);
}

/*
=====================
SND_SetEffectVolume, SND_SetMusicVolume, SND_SetMute, SND_SetFocusVolume
=====================
*/
void SND_SetEffectVolume(float volume)
{
    if (CFG_NoSound)
        return;
    SND_EffectVolume = volume;
    SND_VolumesDirty = 1;
}

void SND_SetMusicVolume(float volume)
{
    if (CFG_NoSound)
        return;
    SND_MusicVolume = volume;
    SND_VolumesDirty = 1;
}

void SND_SetMute(uint8_t mute)
{
    if (CFG_NoSound || CFG_Mute == mute)
        return;
    CFG_Mute = mute;
    SND_VolumesDirty = 1;
}

void SND_SetFocusVolume(float volume)
{
    if (CFG_NoSound || SND_FocusVolume == volume)
        return;
    SND_FocusVolume = volume;
    SND_VolumesDirty = 1;
}

/*
=====================
SND_Attenuation

v scaled by its type and the focus, clamped to 0..1, gives (1 - sin(v pi / 2)) / 2, each step
held in single precision; 0.49 or more, or mute, is silence (1).
=====================
*/
float SND_Attenuation(float volume, int type)
{
    float v = volume;
    switch (type)
    {
    case SND_TYPE_EFFECT:
        v = SND_EffectsOff ? 0.0f : v * SND_EffectVolume;
        break;
    case SND_TYPE_INTERFACE:
        v = v * SND_EffectVolume;
        break;
    case SND_TYPE_MUSIC:
        v = v * SND_MusicVolume;
        break;
    default:
        break;
    }
    v = v * SND_FocusVolume;
    if (!(v >= 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    float angle = (float)(v * 1.5707963267948966);
    float sine = (float)sin((double)angle);
    float a = (float)((1.0f - sine) * 0.5);
    if ((double)a >= 0.49 || CFG_Mute)
        a = 1.0f;
    return a;
}

/*
=====================
SND_SendVolume

The attenuation of a volume and type goes to the buffer only when it differs from the one sent
last (applied, which it updates).
=====================
*/
void SND_SendVolume(float volume, int type, float* applied, SDEV_Buffer* buffer)
{
    float a = SND_Attenuation(volume, type);
    if (a == *applied)
        return;
    *applied = a;
    SDEV_SetVolume(buffer, (int32_t)(a * -10000.0f));
}

void SND_ApplyVolume(Voice* voice)
{
    SND_SendVolume(voice->volume, voice->type, &voice->applied, voice->buffer);
}

/*
=====================
SND_Update

Also called right after the application loses its activity, readiness or focus, so that the
sound falls silent at once; safe before SND_Create and never re-entered (a fatal error raised
inside it calls it again).
=====================
*/
void SND_Update()
{
    static bool running = false;
    if (CFG_NoSound || !SND_Manager || running)
        return;
    running = true;
    bool focused = APP_HasFocus && APP_Active && APP_Ready && !APP_Quit && !DEV_Lost;
    SND_SetFocusVolume(focused ? 1.0f : 0.0f);
    for (Voice& v : SND_Voices)
    {
        if (!v.handle)
            continue;
        if (SND_VolumesDirty)
            SND_ApplyVolume(&v);
        uint32_t status = 0;
        if (SDEV_Failed(SDEV_GetStatus(v.buffer, &status)) || !(status & SDEV_STATUS_PLAYING))
            SND_Stop(v.handle);
    }
    SND_UpdateChannels();
    OGG_Update();
    MUS_Update();
    SND_VolumesDirty = 0;
    running = false;
}
