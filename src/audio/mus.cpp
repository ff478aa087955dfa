// Music cues: the cue table and the sequencer that steps through a cue's stems.
#include "audio/mus.h"

#include <cstring>

#include "audio/ogg.h"
#include "audio/snd.h"
#include "core/cfg.h"
#include "core/time.h"
#include "platform/snd_device.h"

const MusicCue MUS_Cues[] = {
    { "MUS_TITLE", 0.0f, 0.7f, 0.5f, { "SND_SD_LOOP3", "SND_SD_LOOP4", "SND_SD_LOOP5" }, { 0, 0, 2, -1 } },
    { "MUS_ENV01",
      0.0f,
      0.7f,
      0.5f,
      { "SND_M_INTRO", "SND_M_LOOP3", "SND_M_LOOP4" },
      { 0, 1, 1, 2, 0, 2, 2, 0, -1 } },
    { "MUS_ENV02",
      0.0f,
      0.7f,
      0.5f,
      { "SND_WM_INTRO", "SND_WM_LOOP2", "SND_WM_LOOP5", "SND_WM_LOOP6" },
      { 0, 0, 1, 1, 2, 2, 0, 3, 3, 3, -1 } },
    { "MUS_ENV03", 0.0f, 0.7f, 0.5f, { "SND_SD_LOOP4", "SND_SD_LOOP5" }, { 0, 0, 1, 0, 1, 1, -1 } },
    { nullptr, 0.0f, 0.0f, 0.0f, {}, {} },
};

const MusicCue* MUS_Cue = nullptr;
int MUS_Stream = 0;
int MUS_Step = 0;
float MUS_Delay = 0.0f;
uint8_t MUS_StartPending = 0;

// The stem the script names at the current step (null for an index that names none).
static const char* MUS_StemAtStep()
{
    int index = MUS_Cue->script[MUS_Step];
    return index >= 0 && index < MUS_MAX_STEMS ? MUS_Cue->stems[index] : nullptr;
}

void MUS_Reset()
{
    MUS_Cue = nullptr;
    MUS_Stream = 0;
    MUS_Step = 0;
    MUS_Delay = 0.0f;
    MUS_StartPending = 0;
}

/*
=====================
MUS_Play

With a crossfade the old stem fades over half a second and the new cue starts once it has;
without, the old stem stops at once and the new cue starts in the next update.
=====================
*/
void MUS_Play(const char* name, bool crossfade)
{
    if (CFG_NoSound)
        return;
    if (!name)
    {
        if (MUS_Stream)
            OGG_FadeTo(0.0f, 0.5f, MUS_Stream);
        MUS_Cue = nullptr;
        MUS_Stream = 0;
        return;
    }
    const MusicCue* cue = nullptr;
    for (const MusicCue* c = MUS_Cues; c->name && !cue; c++)
        if (strcmp(c->name, name) == 0)
            cue = c;
    if (!cue || cue == MUS_Cue)
        return;
    MUS_Delay = 0.0f;
    if (MUS_Stream)
    {
        if (crossfade)
        {
            OGG_FadeTo(0.0f, 0.5f, MUS_Stream);
            MUS_Delay = 0.5f;
        }
        else
            OGG_Stop(MUS_Stream);
    }
    MUS_Cue = cue;
    MUS_Step = 0;
    MUS_Stream = 0;
    MUS_StartPending = 1;
}

/*
=====================
MUS_NextStep
=====================
*/
void MUS_NextStep()
{
    MUS_Step++;
    if (MUS_Step >= MUS_SCRIPT_SIZE || (MUS_Cue && MUS_Cue->script[MUS_Step] == -1))
        MUS_Step = 0;
}

/*
=====================
MUS_Update

At a stem's near end: when the next step names the same stem it loops on (the update pauses for
twice the crossfade and the stream's end report is cleared); otherwise it fades out and the next
stem starts in the same frame.
=====================
*/
void MUS_Update()
{
    if (CFG_NoSound)
        return;
    if (MUS_Delay > 0.0f)
    {
        MUS_Delay -= TIME_FrameSeconds;
        return;
    }
    if (MUS_Stream)
    {
        OggStream& s = OGG_Streams[MUS_Stream];
        uint32_t status = 0;
        if (!s.IsActive() || SDEV_Failed(SDEV_GetStatus(s.buffer, &status)) ||
            !(status & SDEV_STATUS_PLAYING))
            MUS_Stream = 0;
        else if (s.nearEnd)
        {
            const char* next = MUS_Cue ? MUS_StemAtStep() : nullptr;
            if (!MUS_Cue)
            {
                OGG_Stop(MUS_Stream);
                MUS_Stream = 0;
            }
            else if (MUS_Cue->crossfade != 0.0f && next && strcmp(next, s.name) == 0)
            {
                MUS_Delay = 2.0f * MUS_Cue->crossfade;
                MUS_NextStep();
                s.nearEnd = 0;
                s.wrapPoint = 0;
                s.wrapHalf = 0;
            }
            else
            {
                if (MUS_Cue->crossfade != 0.0f)
                    OGG_FadeTo(0.0f, MUS_Cue->crossfade, MUS_Stream);
                else
                    OGG_Stop(MUS_Stream);
                MUS_Stream = 0;
            }
        }
    }
    if (!MUS_Cue || MUS_Stream)
        return;
    MUS_StartPending = 0;
    MUS_Stream = OGG_Play(MUS_StemAtStep(), MUS_Cue->crossfade != 0.0f, MUS_Cue->volume);
    OGG_SetType(SND_TYPE_MUSIC, MUS_Stream);
    MUS_NextStep();
}
