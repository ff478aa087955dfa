// The sound manager: sample buffers on the sound device (SoundManager, CSound, WaveSource),
// samples by content id, 50 voices with handles, the volume types and the volume law, and the
// looped ambience channels that game objects keep alive by requesting them.
#pragma once
#include <cstdint>
#include "platform/snd_device.h"

enum
{
    SND_MAX_SAMPLES = 100, // rows of the sample table; handles 3..99, 0 none
    SND_FIRST_SAMPLE = 3,
    SND_MAX_VOICES = 50,
    SND_MAX_CHANNELS = 16,
    SND_NAME_SIZE = 32,
    SND_DEFAULT_BUFFERS = 4, // buffers of a sample the polyphony table does not list
    SND_WAV_HEADER_SIZE = 44,
    SND_SERIAL_LAST = 16777214, // voice serials run 1..this, then start again at 1
    SND_BASE_FREQUENCY = 22050, // the frequency value that plays a sample at its own rate
    SND_RESTORE_ROUNDS = 2,     // attempts to restore a lost buffer before a play gives up
};

// Volume types: what scales a voice's volume. Any other value is not scaled.
enum
{
    SND_TYPE_EFFECT = 0,
    SND_TYPE_INTERFACE = 1,
    SND_TYPE_MUSIC = 2
};

// --- The device layer ------------------------------------------------------------------------

// A sample's PCM bytes and format, from which its buffer is filled and refilled after a loss.
// It keeps its own copy of both.
class WaveSource
{
  public:
    WaveSource(const uint8_t* data, uint32_t size, const SDEV_Format& format);
    ~WaveSource();
    WaveSource(const WaveSource&) = delete;
    WaveSource& operator=(const WaveSource&) = delete;
    bool Valid() const { return m_data != nullptr; }
    void Reset() { m_position = 0; }
    // Copies up to count bytes from the read position, clipped at the end of the data; the
    // position does not advance. Returns the bytes copied.
    uint32_t Read(uint8_t* out, uint32_t count) const;

    SDEV_Format m_format;
    uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_position;
};

// One loaded sample: buffer 0 holds its data, buffers 1..count-1 are duplicates sharing it, so
// that the sample can sound several times at once.
class CSound
{
  public:
    CSound(SDEV_Buffer** buffers, int count, uint32_t size, WaveSource* source);
    virtual ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    SDEV_Result PrePlay(SDEV_Buffer** out);
    SDEV_Result PlayBuffer(uint32_t flags, SDEV_Buffer* buffer);
    SDEV_Buffer* GetFreeBuffer();
    SDEV_Result RestoreBuffer(SDEV_Buffer* buffer, bool* wasRestored);
    SDEV_Result FillBufferWithSound(SDEV_Buffer* buffer);
    void Rewind();

    SDEV_Buffer** m_buffers;
    uint32_t m_size;
    WaveSource* m_source;
    int m_count;
};

// Owns the one sound device and makes sample buffers.
class SoundManager
{
  public:
    SDEV_Result Initialise(int channels, int rate, int bits);
    SDEV_Result SetPrimaryFormat(int channels, int rate, int bits);
    SDEV_Result CreateFromMemory(CSound** out, const uint8_t* data, uint32_t bytes, const SDEV_Format* format,
                                 uint32_t flags, int count);
    void Release();

    SDEV_Device* m_device = nullptr;
};

// --- Samples and voices ------------------------------------------------------------------------

struct SampleSlot
{
    char name[SND_NAME_SIZE]; // the content id
    CSound* sound;            // null: the row is free
    int rate;                 // Hz
    int length;               // PCM bytes
};

struct Voice
{
    int handle; // 0 while the row is free
    int type;   // volume type
    SampleSlot* sample;
    SDEV_Buffer* buffer; // one of the sample's buffers
    float volume;        // 0..1
    float applied;       // the attenuation sent last; -1 forces the next one
};

extern SampleSlot SND_Samples[SND_MAX_SAMPLES];
extern Voice SND_Voices[SND_MAX_VOICES];
extern int SND_NextSerial;
extern int SND_LastVoice; // handle of the voice the last SND_Play started, 0 none
extern int SND_NextFrequency;
extern float SND_EffectVolume;
extern float SND_MusicVolume;
extern float SND_FocusVolume;
extern uint8_t SND_EffectsOff; // set by the game flow: game effects fall silent
extern uint8_t SND_VolumesDirty;
extern SoundManager* SND_Manager;

bool SND_Create();
void SND_Destroy();
// The loader of "SND" entries: a WAV with the 44-byte header. Returns the sample handle or 0.
int SND_LoadSample(const char* id, const void* bytes, int length);
int SND_FindSample(const char* id);
int SND_GetBufferCount(const char* id);
// frequency -1: SND_NextFrequency. Returns the voice handle, 0 when nothing plays.
int SND_Play(int sample, bool loop, float frequency, float volume, float pan);
void SND_SetNextFrequency(float x); // 44100 plays the next sound at its own rate
void SND_Stop(int voice);           // voice handle 0: the voice started last
void SND_StopAll();
void SND_SetVolume(float volume, int voice);
void SND_SetType(int type, int voice);
void SND_SetPan(float pan, int voice);
void SND_SetFrequency(float frequency, int voice); // 22050 plays the sample at its own rate
bool SND_IsVoice(int voice);                       // the handle still names a voice in use
void SND_SetEffectVolume(float volume);
void SND_SetMusicVolume(float volume);
void SND_SetMute(uint8_t mute);
void SND_SetFocusVolume(float volume);
void SND_Update();

// The volume law: a volume of a type, scaled by the user's volumes and the focus, as the
// attenuation 0 (full) .. 0.5, or 1 for silence. SND_SendVolume sends it to a buffer in
// hundredths of a decibel when it differs from the one sent last.
float SND_Attenuation(float volume, int type);
void SND_SendVolume(float volume, int type, float* applied, SDEV_Buffer* buffer);
void SND_ApplyVolume(Voice* voice);

// --- Ambience channels -------------------------------------------------------------------------

struct SoundChannel
{
    char name[SND_NAME_SIZE]; // the sample's content id
    int voice;                // 0 while no voice plays
    float fadeIn, fadeOut;    // seconds
    float requested;          // the largest volume asked for since the last update, -1 none
    float current;            // the fade position: the voice's volume
    float maximum;            // the level, moved smoothly toward the requests
    float frequency;          // frequency value for the voice, 0 for the sample's own
    uint8_t active;
    uint8_t pulse; // active is cleared after each update
    uint8_t stopWhenSilent;
    int type; // volume type
};

extern SoundChannel SND_Channels[SND_MAX_CHANNELS];
extern int SND_ChannelCount;

// Returns the channel index, -1 when all 16 exist.
int SND_AddChannel(const char* sample, float fadeIn, float fadeOut, float maxVolume, bool pulse,
                   bool stopWhenSilent);
void SND_RequestChannel(int channel, uint8_t active, float volume); // volume -1: only switch
void SND_SetChannelVolume(int channel, float volume);
void SND_SetChannelType(int channel, int type);
void SND_SetChannelFrequency(int channel, float frequency);
void SND_UpdateChannels();
void SND_ClearChannels(); // forgets every channel (when the manager goes)
