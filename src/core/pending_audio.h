// Stand-ins for the sound manager until the audio subsystem lands; each is replaced by the
// function of the same name in src/audio/.
#pragma once

// The sound manager's per-frame update (it also silences every voice while the application is
// inactive).
void SND_Update();
