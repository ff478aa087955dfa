// The looped ambience channels: a sample that fades in and plays while game objects request it
// every frame, and fades out and stops when the requests end.
#include "audio/snd.h"

#include <cstring>

#include "core/cfg.h"
#include "core/time.h"

SoundChannel SND_Channels[SND_MAX_CHANNELS];
int SND_ChannelCount = 0;

// The channel of an index, or null for -1 and any index that names no channel.
static SoundChannel* SND_ChannelOf(int channel)
{
    if (CFG_NoSound || channel < 0 || channel >= SND_ChannelCount)
        return nullptr;
    return &SND_Channels[channel];
}

/*
=====================
SND_AddChannel
=====================
*/
int SND_AddChannel(const char* sample, float fadeIn, float fadeOut, float maxVolume, bool pulse,
                   bool stopWhenSilent)
{
    if (CFG_NoSound || SND_ChannelCount >= SND_MAX_CHANNELS)
        return -1;
    SoundChannel& c = SND_Channels[SND_ChannelCount];
    memset(&c, 0, sizeof(c));
    if (sample)
    {
        strncpy(c.name, sample, SND_NAME_SIZE - 1);
        c.name[SND_NAME_SIZE - 1] = 0;
    }
    c.fadeIn = fadeIn;
    c.fadeOut = fadeOut;
    c.maximum = maxVolume;
    c.requested = -1.0f;
    c.pulse = pulse;
    c.stopWhenSilent = stopWhenSilent;
    c.type = SND_TYPE_EFFECT;
    return SND_ChannelCount++;
}

/*
=====================
SND_RequestChannel

The loudest request since the last update wins; a volume of -1 only switches the channel.
=====================
*/
void SND_RequestChannel(int channel, uint8_t active, float volume)
{
    SoundChannel* c = SND_ChannelOf(channel);
    if (!c)
        return;
    c->active = active;
    if (volume > -1.0f)
    {
        float v = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
        if (v > c->requested)
            c->requested = v;
    }
}

void SND_SetChannelVolume(int channel, float volume)
{
    if (SoundChannel* c = SND_ChannelOf(channel))
        c->maximum = volume;
}

void SND_SetChannelType(int channel, int type)
{
    if (SoundChannel* c = SND_ChannelOf(channel))
        c->type = type;
}

void SND_SetChannelFrequency(int channel, float frequency)
{
    SoundChannel* c = SND_ChannelOf(channel);
    if (!c)
        return;
    c->frequency = frequency;
    if (c->voice)
        SND_SetFrequency(frequency, c->voice);
}

/*
=====================
SND_UpdateChannels

Fades run on real frame time, the level's smoothing on game time (it stands still in a pause).
A voice that ended by itself (its buffer lost with the audio device) leaves a stale handle; the
channel then counts as having no voice, so it starts a new one while it is still requested.
=====================
*/
void SND_UpdateChannels()
{
    if (CFG_NoSound)
        return;
    for (int i = 0; i < SND_ChannelCount; i++)
    {
        SoundChannel& c = SND_Channels[i];
        if (c.voice && !SND_IsVoice(c.voice))
            c.voice = 0;
        bool sounding = c.active && (!SND_EffectsOff || c.type == SND_TYPE_INTERFACE);
        if (sounding)
        {
            if (c.fadeIn < 0.01f)
                c.current = c.maximum;
            else
                c.current += TIME_FrameSeconds / c.fadeIn;
            if (c.current > 0.0f && !c.voice)
            {
                c.voice = SND_Play(SND_FindSample(c.name), true, -1.0f, 0.0f, 0.0f);
                if (c.voice)
                {
                    SND_SetType(c.type, c.voice);
                    if (c.frequency != 0.0f)
                        SND_SetFrequency(c.frequency, c.voice);
                }
            }
        }
        else
        {
            if (c.fadeOut < 0.01f)
                c.current = 0.0f;
            else
                c.current -= TIME_FrameSeconds / c.fadeOut;
            if (c.current <= 0.0f && c.voice && c.stopWhenSilent)
            {
                SND_Stop(c.voice);
                c.voice = 0;
            }
        }
        if (c.requested > -1.0f)
        {
            c.maximum += (c.requested - c.maximum) * TIME_GameSeconds / 0.3f;
            c.requested = -1.0f;
        }
        if (c.current < 0.0f)
            c.current = 0.0f;
        if (c.current > c.maximum)
            c.current = c.maximum;
        if (c.voice)
            SND_SetVolume(c.current, c.voice);
        if (c.pulse)
            c.active = 0;
    }
}

/*
=====================
SND_ClearChannels
=====================
*/
void SND_ClearChannels()
{
    memset(SND_Channels, 0, sizeof(SND_Channels));
    SND_ChannelCount = 0;
}
