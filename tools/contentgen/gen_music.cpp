// Music stems: ten looping pieces of four bars (chords, bass, plucked and bell melodies, drums),
// rendered around the loop so that every tail wraps into the start, and encoded as Ogg Vorbis
// (44,100 Hz stereo).
#include <cmath>
#include <string>
#include <vector>

#include "cg_audio.h"
#include "cg_synth.h"
#include "contentgen.h"

namespace {

const float RATE = 44100.0f;

// The stereo loop being rendered; everything added past its end wraps to its start.
struct Loop
{
    std::vector<float> left, right;
    size_t frames;
    float beat; // seconds

    Loop(float bpm, int beats) : beat(60.0f / bpm)
    {
        frames = (size_t)lrintf(beat * (float)beats * RATE);
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
    }
    void Add(size_t at, float sample, float pan) // pan -1 left .. 1 right
    {
        size_t i = at % frames;
        left[i] += sample * (1.0f - fmaxf(pan, 0.0f));
        right[i] += sample * (1.0f + fminf(pan, 0.0f));
    }
    // The first beat comes a moment after the loop's start, so the seam lies in the tails of
    // the last bar rather than on the first bar's attacks (an attack right at the start of the
    // encoded stream is not reproduced cleanly).
    size_t At(float beats) const { return (size_t)lrintf((beats * beat + 0.02f) * RATE); }
};

// --- Instruments ------------------------------------------------------------------------------

// A soft chord pad: two slightly detuned saws per note through a low-pass, slow attack.
void Pad(Loop& loop, float startBeat, float beats, const std::vector<int>& notes, float level)
{
    size_t start = loop.At(startBeat);
    float hold = beats * loop.beat, release = 0.6f;
    size_t n = (size_t)((hold + release) * RATE);
    for (size_t k = 0; k < notes.size(); k++)
    {
        float hz = CG_MidiHz((float)notes[k]);
        CG_Saw a, b;
        b.phase = 0.37f;
        CG_Biquad lpA, lpB;
        lpA.LowPass(1400, 0.7f, RATE);
        lpB.LowPass(1400, 0.7f, RATE);
        float pan = (float)k / (float)(notes.size() > 1 ? notes.size() - 1 : 1) * 1.2f - 0.6f;
        for (size_t i = 0; i < n; i++)
        {
            float t = (float)i / RATE;
            float env = fminf(1.0f, t / 0.25f) * (t < hold ? 1.0f : expf(-(t - hold) / (release * 0.3f)));
            float l = lpA.Run(a.Next(hz * 1.003f, RATE)) * env * level;
            float r = lpB.Run(b.Next(hz * 0.997f, RATE)) * env * level;
            loop.Add(start + i, l, -0.5f + pan * 0.5f);
            loop.Add(start + i, r, 0.5f + pan * 0.5f);
        }
    }
}

// A bass note: a square through a closing low-pass.
void Bass(Loop& loop, float startBeat, float beats, int note, float level)
{
    size_t start = loop.At(startBeat);
    float length = beats * loop.beat;
    size_t n = (size_t)((length + 0.05f) * RATE);
    CG_Square osc;
    CG_Biquad lp;
    float hz = CG_MidiHz((float)note);
    for (size_t i = 0; i < n; i++)
    {
        float t = (float)i / RATE;
        if (i % 32 == 0)
            lp.LowPass(250.0f + 1200.0f * expf(-t / 0.08f), 1.2f, RATE);
        float env = fminf(1.0f, t / 0.004f) *
                    (t < length ? expf(-t / 0.6f) : expf(-length / 0.6f) * expf(-(t - length) / 0.01f));
        loop.Add(start + i, lp.Run(osc.Next(hz, RATE)) * env * level, 0.0f);
    }
}

// A plucked string (a delay line with a damped average).
void Pluck(Loop& loop, float startBeat, int note, float level, float pan, uint32_t seed)
{
    size_t start = loop.At(startBeat);
    float hz = CG_MidiHz((float)note);
    size_t period = (size_t)fmaxf(2.0f, RATE / hz);
    std::vector<float> line(period);
    CG_Rand rand(seed);
    for (float& s : line)
        s = rand.Next();
    size_t n = (size_t)(1.4f * RATE);
    float last = 0.0f;
    for (size_t i = 0; i < n; i++)
    {
        size_t j = i % period;
        float out = line[j];
        float next = line[(j + 1) % period];
        line[j] = 0.996f * 0.5f * (out + next);
        last = last + (out - last) * 0.6f; // a little softer than the raw string
        loop.Add(start + i, last * level * fminf(1.0f, (float)(n - i) / 2000.0f), pan);
    }
}

// A bell: a sine carrier with a decaying modulator at a bright ratio.
void Bell(Loop& loop, float startBeat, int note, float level, float pan)
{
    size_t start = loop.At(startBeat);
    float hz = CG_MidiHz((float)note);
    size_t n = (size_t)(1.8f * RATE);
    for (size_t i = 0; i < n; i++)
    {
        float t = (float)i / RATE;
        float env = fminf(1.0f, t / 0.003f) * expf(-t / 0.5f) * fminf(1.0f, (float)(n - i) / 2000.0f);
        float mod = 2.0f * expf(-t / 0.2f) * sinf(CG_TAU * hz * 3.5f * t);
        loop.Add(start + i, sinf(CG_TAU * hz * t + mod) * env * level, pan);
    }
}

void Kick(Loop& loop, float startBeat, float level)
{
    size_t start = loop.At(startBeat);
    size_t n = (size_t)(0.35f * RATE);
    float phase = 0.0f;
    for (size_t i = 0; i < n; i++)
    {
        float t = (float)i / RATE;
        float hz = 45.0f + 110.0f * expf(-t / 0.03f);
        phase += CG_TAU * hz / RATE;
        loop.Add(start + i, sinf(phase) * fminf(1.0f, t / 0.002f) * expf(-t / 0.12f) * level, 0.0f);
    }
}

void Snare(Loop& loop, float startBeat, float level, uint32_t seed)
{
    size_t start = loop.At(startBeat);
    size_t n = (size_t)(0.25f * RATE);
    CG_Rand rand(seed);
    CG_Biquad bp;
    bp.BandPass(2500, 0.8f, RATE);
    for (size_t i = 0; i < n; i++)
    {
        float t = (float)i / RATE;
        float s =
            bp.Run(rand.Next()) * expf(-t / 0.06f) + 0.4f * sinf(CG_TAU * 190.0f * t) * expf(-t / 0.04f);
        loop.Add(start + i, s * level, 0.1f);
    }
}

void Hat(Loop& loop, float startBeat, float level, float length, uint32_t seed)
{
    size_t start = loop.At(startBeat);
    size_t n = (size_t)(length * 4.0f * RATE);
    CG_Rand rand(seed);
    CG_Biquad hp;
    hp.HighPass(7000, 0.7f, RATE);
    for (size_t i = 0; i < n; i++)
    {
        float t = (float)i / RATE;
        loop.Add(start + i, hp.Run(rand.Next()) * expf(-t / length) * level, 0.35f);
    }
}

// --- The pieces ----------------------------------------------------------------------------------

// Four bars of four beats: a chord per bar, with what each part plays over it.
struct Piece
{
    const char* id;
    float bpm;
    int chords[4][3]; // the notes of each bar's chord (pad octave)
    int bass[4];      // each bar's bass root
    int drums;        // 0 none, 1 light (kick and hats), 2 full (with snare), 3 busy
    int arp;          // 0 none, 1 plucked eighths, 2 plucked sixteenths, 3 bells
    int melody[16];   // one note a beat on a bell, 0 rest; empty: none
    uint32_t seed;
};

const Piece PIECES[] = {
    // The title and third environment: A minor, 100 beats a minute.
    { "OGG_SD_LOOP3",
      100,
      { { 57, 60, 64 }, { 53, 57, 60 }, { 48, 52, 55 }, { 55, 59, 62 } },
      { 33, 29, 36, 31 },
      1,
      1,
      {},
      301 },
    { "OGG_SD_LOOP4",
      100,
      { { 57, 60, 64 }, { 50, 53, 57 }, { 52, 55, 59 }, { 57, 60, 64 } },
      { 33, 38, 40, 33 },
      2,
      2,
      {},
      302 },
    { "OGG_SD_LOOP5",
      100,
      { { 53, 57, 60 }, { 55, 59, 62 }, { 52, 55, 59 }, { 57, 60, 64 } },
      { 29, 31, 28, 33 },
      3,
      1,
      { 76, 0, 74, 72, 71, 0, 72, 74, 71, 0, 67, 0, 69, 0, 0, 0 },
      303 },
    // The first environment: D minor, 112 beats a minute.
    { "OGG_M_INTRO",
      112,
      { { 50, 53, 57 }, { 46, 50, 53 }, { 48, 52, 55 }, { 50, 53, 57 } },
      { 38, 34, 36, 38 },
      0,
      3,
      {},
      311 },
    { "OGG_M_LOOP3",
      112,
      { { 50, 53, 57 }, { 46, 50, 53 }, { 53, 57, 60 }, { 48, 52, 55 } },
      { 38, 34, 41, 36 },
      2,
      2,
      {},
      312 },
    { "OGG_M_LOOP4",
      112,
      { { 55, 58, 62 }, { 50, 53, 57 }, { 57, 61, 64 }, { 50, 53, 57 } },
      { 43, 38, 45, 38 },
      3,
      1,
      { 74, 0, 77, 0, 74, 72, 70, 0, 73, 0, 76, 0, 74, 0, 0, 0 },
      313 },
    // The second environment: E minor, 90 beats a minute.
    { "OGG_WM_INTRO",
      90,
      { { 52, 55, 59 }, { 48, 52, 55 }, { 55, 59, 62 }, { 50, 54, 57 } },
      { 40, 36, 43, 38 },
      0,
      3,
      {},
      321 },
    { "OGG_WM_LOOP2",
      90,
      { { 52, 55, 59 }, { 48, 52, 55 }, { 55, 59, 62 }, { 50, 54, 57 } },
      { 40, 36, 43, 38 },
      1,
      1,
      {},
      322 },
    { "OGG_WM_LOOP5",
      90,
      { { 48, 52, 55 }, { 50, 54, 57 }, { 47, 50, 54 }, { 52, 55, 59 } },
      { 36, 38, 35, 40 },
      2,
      2,
      { 79, 0, 78, 76, 74, 0, 76, 78, 74, 0, 71, 0, 76, 0, 0, 0 },
      323 },
    { "OGG_WM_LOOP6",
      90,
      { { 45, 48, 52 }, { 48, 52, 55 }, { 50, 54, 57 }, { 52, 55, 59 } },
      { 33, 36, 38, 40 },
      3,
      2,
      {},
      324 },
};

std::vector<float> Compose(const Piece& p)
{
    Loop loop(p.bpm, 16);
    uint32_t seed = p.seed * 1000u;
    for (int bar = 0; bar < 4; bar++)
    {
        float b0 = (float)(bar * 4);
        std::vector<int> chord(p.chords[bar], p.chords[bar] + 3);
        Pad(loop, b0, 4.0f, chord, 0.10f);
        if (p.drums || p.arp != 3)
            for (int beat = 0; beat < 4; beat++)
            {
                Bass(loop, b0 + (float)beat, 0.45f, p.bass[bar], 0.28f);
                if (p.drums >= 2)
                    Bass(loop, b0 + (float)beat + 0.5f, 0.4f, p.bass[bar] + (beat == 3 ? 7 : 12), 0.18f);
            }
        else
            Bass(loop, b0, 3.8f, p.bass[bar], 0.22f);
        // Arpeggios run up and down the chord an octave above the pad.
        static const int order[8] = { 0, 1, 2, 1, 0, 2, 1, 2 };
        if (p.arp == 1 || p.arp == 2)
        {
            int steps = p.arp == 1 ? 8 : 16;
            for (int s = 0; s < steps; s++)
            {
                int note = p.chords[bar][order[s % 8]] + 12 + (s >= 8 && p.arp == 2 ? 12 : 0);
                float pan = (s % 2) ? 0.4f : -0.4f;
                Pluck(loop, b0 + (float)s * 4.0f / (float)steps, note, 0.22f, pan, seed++);
            }
        }
        else if (p.arp == 3)
            for (int s = 0; s < 4; s++)
                Bell(loop, b0 + (float)s, p.chords[bar][order[s]] + 24, 0.09f, (s % 2) ? 0.5f : -0.5f);
        for (int beat = 0; beat < 4; beat++)
        {
            float at = b0 + (float)beat;
            if (p.drums >= 1 && (beat % 2 == 0 || p.drums == 3))
                Kick(loop, at, 0.55f);
            if (p.drums >= 2 && beat % 2 == 1)
                Snare(loop, at, 0.3f, seed++);
            if (p.drums >= 1)
            {
                Hat(loop, at + 0.5f, 0.08f, 0.03f, seed++);
                if (p.drums == 3)
                {
                    Hat(loop, at + 0.25f, 0.05f, 0.02f, seed++);
                    Hat(loop, at + 0.75f, 0.05f, 0.02f, seed++);
                }
            }
            int note = p.melody[bar * 4 + beat];
            if (note)
                Bell(loop, at, note, 0.16f, 0.1f);
        }
    }
    // A dotted-eighth echo around the loop (twice round, so its tail meets the start).
    size_t delay = (size_t)lrintf(0.75f * loop.beat * RATE);
    std::vector<float> echoL(loop.frames, 0.0f), echoR(loop.frames, 0.0f);
    for (int pass = 0; pass < 2; pass++)
        for (size_t i = 0; i < loop.frames; i++)
        {
            size_t j = (i + loop.frames - delay) % loop.frames;
            echoL[i] = 0.35f * (loop.right[j] + echoR[j]);
            echoR[i] = 0.35f * (loop.left[j] + echoL[j]);
        }
    std::vector<float> stereo(loop.frames * 2);
    for (size_t i = 0; i < loop.frames; i++)
    {
        stereo[2 * i] = loop.left[i] + 0.5f * echoL[i];
        stereo[2 * i + 1] = loop.right[i] + 0.5f * echoR[i];
    }
    CG_Normalise(stereo, 1.0f);
    for (float& s : stereo)
        s = 0.85f * tanhf(1.1f * s);
    return stereo;
}

} // namespace

CG_GENERATOR(music)
{
    for (const Piece& p : PIECES)
    {
        std::vector<uint8_t> bytes = CG_OggBytes(Compose(p), 2, (int)RATE, 0.35f, true);
        if (bytes.empty() || !CG_WriteFile(outDir + "/OGG/" + p.id + ".ogg", bytes.data(), bytes.size()))
            return false;
    }
    return true;
}
