// Music cues: a cue plays its stems (looped Ogg streams) one after another in the order of its
// step script, one stem at a time as music, looping a stem on or crossfading to the next one
// whenever the playing stem nears the end of its data.
#pragma once
#include <cstdint>

enum
{
    MUS_MAX_STEMS = 10,
    MUS_SCRIPT_SIZE = 50
};

struct MusicCue
{
    const char* name; // null ends the table
    float fadeIn;
    float volume;                     // the stem streams' volume
    float crossfade;                  // seconds; stems loop when it is not 0
    const char* stems[MUS_MAX_STEMS]; // Ogg content ids
    int script[MUS_SCRIPT_SIZE];      // a stem index, or -1: back to step 0
};

extern const MusicCue MUS_Cues[];
extern const MusicCue* MUS_Cue; // null: no cue
extern int MUS_Stream;          // the stream slot of the current stem, 0 none
extern int MUS_Step;            // the script index of the next stem
extern float MUS_Delay;         // seconds the update still waits
extern uint8_t MUS_StartPending;

void MUS_Reset();
// Starts the named cue (nothing for one already playing or not in the table); no name fades
// the music out.
void MUS_Play(const char* name, bool crossfade);
void MUS_NextStep();
void MUS_Update();
