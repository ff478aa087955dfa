// Stand-ins for the sound manager: no sound is made until the audio subsystem is built.
#include "core/pending_audio.h"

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
