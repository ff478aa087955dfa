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
