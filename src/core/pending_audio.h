// Stand-ins for the sound manager and its ambience channels until the audio subsystem lands;
// each is replaced by the function of the same name in src/audio/.
#pragma once

// The sound manager's per-frame update (it also silences every voice while the application is
// inactive).
void SND_Update();
bool SND_Create();
void SND_Destroy();
int SND_AddChannel(const char* sample, float fadeIn, float fadeOut, float maxVolume, bool pulse, bool stopWhenSilent);
void SND_SetChannelType(int channel, int type);
// Samples for the widget sounds: no sample exists until the sound manager is built.
int SND_FindSample(const char* id);
int SND_Play(int sample, bool loop, float frequency, float volume, float pan);
void SND_SetType(int type, int voice);
