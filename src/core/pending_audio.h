// Stand-ins for the sound manager and its ambience channels, which start-up, the window
// procedure and shutdown call until the audio subsystem is built.
#pragma once

void SND_Update();
bool SND_Create();
void SND_Destroy();
int SND_AddChannel(const char* sample, float fadeIn, float fadeOut, float maxVolume, bool pulse, bool stopWhenSilent);
void SND_SetChannelType(int channel, int type);
