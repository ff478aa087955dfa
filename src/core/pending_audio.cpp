// Stand-ins for the sound manager until the audio subsystem lands.
#include "core/pending_audio.h"

/*
=====================
SND_Update

Waiting for the sound manager (src/audio/), which replaces this. No voice can play before it
exists, so there is nothing to drive or to silence.
=====================
*/
void SND_Update()
{
}

// Waits for the sound manager: creates the sound device and the voices.
bool SND_Create()
{
    return true;
}

// Waits for the sound manager: releases the voices and the device.
void SND_Destroy() {}

// Waits for the ambience channels: adds a looped channel; the stand-in's channels are numbered
// in the order they are added.
int SND_AddChannel(const char* sample, float fadeIn, float fadeOut, float maxVolume, bool pulse, bool stopWhenSilent)
{
    static int s_channels;
    (void)sample, (void)fadeIn, (void)fadeOut, (void)maxVolume, (void)pulse, (void)stopWhenSilent;
    return s_channels++;
}

// Waits for the ambience channels: sets a channel's volume type.
void SND_SetChannelType(int channel, int type)
{
    (void)channel, (void)type;
}

// Waits for the sound manager: the handle of a loaded sample (0, none, until samples exist).
int SND_FindSample(const char* id)
{
    (void)id;
    return 0;
}

// Waits for the sound manager: plays a sample (0, no voice).
int SND_Play(int sample, bool loop, float frequency, float volume, float pan)
{
    (void)sample, (void)loop, (void)frequency, (void)volume, (void)pan;
    return 0;
}

// Waits for the sound manager: the volume type of a voice.
void SND_SetType(int type, int voice)
{
    (void)type, (void)voice;
}
