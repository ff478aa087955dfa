// Sound effects: every "SND_" sample the game plays, synthesised (22,050 Hz mono 16-bit), and the
// seven ambience loops, each a whole number of cycles of every part so that it loops seamlessly.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cg_audio.h"
#include "cg_synth.h"
#include "contentgen.h"

namespace {

typedef std::vector<float> Wave;

const float RATE = 22050.0f;

Wave Blank(float seconds)
{
    return Wave((size_t)(seconds * RATE), 0.0f);
}

// Fills a wave from a function of the time in seconds.
Wave Render(float seconds, const std::function<float(float)>& f)
{
    Wave w = Blank(seconds);
    for (size_t i = 0; i < w.size(); i++)
        w[i] = f((float)i / RATE);
    return w;
}

void AddInto(Wave& into, const Wave& w, float at, float gain)
{
    size_t start = (size_t)(at * RATE);
    for (size_t i = 0; i < w.size() && start + i < into.size(); i++)
        into[start + i] += w[i] * gain;
}

float Decay(float t, float tau)
{
    return t < 0.0f ? 0.0f : expf(-t / tau);
}

// Attack then exponential decay.
float Pluck(float t, float attack, float tau)
{
    if (t < 0.0f)
        return 0.0f;
    return t < attack ? t / attack : expf(-(t - attack) / tau);
}

// A one-shot ends and starts at zero: short fades at both ends, then the level.
void Finish(Wave& w, float peak)
{
    CG_Normalise(w, peak);
    size_t fadeIn = (size_t)(0.0005f * RATE), fadeOut = (size_t)(0.003f * RATE);
    for (size_t i = 0; i < fadeIn && i < w.size(); i++)
        w[i] *= (float)i / (float)fadeIn;
    for (size_t i = 0; i < fadeOut && i < w.size(); i++)
        w[w.size() - 1 - i] *= (float)i / (float)fadeOut;
}

// A sine whose frequency follows hz(t); the phase is integrated so sweeps stay smooth.
Wave Sweep(float seconds, const std::function<float(float)>& hz, const std::function<float(float)>& gain)
{
    Wave w = Blank(seconds);
    float phase = 0.0f;
    for (size_t i = 0; i < w.size(); i++)
    {
        float t = (float)i / RATE;
        w[i] = sinf(phase) * gain(t);
        phase += CG_TAU * hz(t) / RATE;
        if (phase > CG_TAU)
            phase -= CG_TAU;
    }
    return w;
}

// Noise through a filter that the caller sets per sample, times a gain.
Wave FilteredNoise(float seconds, uint32_t seed, const std::function<void(CG_Biquad&, float)>& tune,
                   const std::function<float(float)>& gain)
{
    Wave w = Blank(seconds);
    CG_Rand rand(seed);
    CG_Biquad filter;
    for (size_t i = 0; i < w.size(); i++)
    {
        float t = (float)i / RATE;
        if (i % 16 == 0)
            tune(filter, t);
        w[i] = filter.Run(rand.Next()) * gain(t);
    }
    return w;
}

// A bell or chime note: a sine carrier with a decaying sine modulator.
Wave Bell(float seconds, float hz, float ratio, float index, float tau)
{
    return Render(seconds, [=](float t) {
        float env = Pluck(t, 0.002f, tau);
        float mod = index * Decay(t, tau * 0.5f) * sinf(CG_TAU * hz * ratio * t);
        return env * sinf(CG_TAU * hz * t + mod);
    });
}

// A soft square-ish beep (odd harmonics, band-limited by hand).
Wave Beep(float seconds, float hz, float vibrato)
{
    return Render(seconds, [=](float t) {
        float f = hz * (1.0f + vibrato * sinf(CG_TAU * 18.0f * t));
        float p = CG_TAU * f * t;
        float s = sinf(p) + sinf(3 * p) / 3 + sinf(5 * p) / 5 + sinf(7 * p) / 7;
        float env = fminf(1.0f, t / 0.004f) * fminf(1.0f, (seconds - t) / 0.01f);
        return s * env;
    });
}

// --- Interface ---------------------------------------------------------------------------------

Wave UiClick()
{
    Wave tone = Render(0.03f, [](float t) { return sinf(CG_TAU * 2100.0f * t) * Decay(t, 0.004f); });
    Wave tick = FilteredNoise(
        0.03f, 11, [](CG_Biquad& f, float) { f.HighPass(3000, 0.7f, RATE); },
        [](float t) { return Decay(t, 0.0015f); });
    AddInto(tone, tick, 0, 0.8f);
    return tone;
}

Wave UiSelect()
{
    return Sweep(
        0.08f, [](float t) { return 1100.0f + 3000.0f * t; },
        [](float t) { return Pluck(t, 0.003f, 0.02f); });
}

// --- Small mechanical sounds -------------------------------------------------------------------

Wave Ratchet()
{
    Wave w = FilteredNoise(
        0.03f, 21, [](CG_Biquad& f, float) { f.BandPass(3200, 3.0f, RATE); },
        [](float t) { return Decay(t, 0.004f); });
    AddInto(w, Render(0.03f, [](float t) { return sinf(CG_TAU * 1500.0f * t) * Decay(t, 0.003f); }), 0, 0.5f);
    return w;
}

Wave Tick()
{
    Wave w = Render(0.05f, [](float t) {
        return (sinf(CG_TAU * 1800.0f * t) + 0.6f * sinf(CG_TAU * 3400.0f * t)) * Decay(t, 0.006f);
    });
    AddInto(w,
            FilteredNoise(
                0.01f, 31, [](CG_Biquad& f, float) { f.HighPass(4000, 0.7f, RATE); },
                [](float t) { return Decay(t, 0.001f); }),
            0, 0.6f);
    return w;
}

// A ball knocking against something: a low thud with a short knock.
Wave Bump(float hz, float body, uint32_t seed)
{
    Wave w = Sweep(
        0.25f, [=](float t) { return hz * (0.65f + 0.35f * Decay(t, 0.03f)); },
        [](float t) { return Pluck(t, 0.002f, 0.05f); });
    AddInto(w, Render(0.25f, [=](float t) { return sinf(CG_TAU * body * t) * Decay(t, 0.02f); }), 0, 0.35f);
    AddInto(w,
            FilteredNoise(
                0.03f, seed, [](CG_Biquad& f, float) { f.LowPass(1800, 0.7f, RATE); },
                [](float t) { return Decay(t, 0.004f); }),
            0, 0.5f);
    return w;
}

Wave Boing()
{
    return Sweep(
        0.7f,
        [](float t) {
            return 190.0f * (1.0f + 0.35f * sinf(CG_TAU * 11.0f * t) * Decay(t, 0.25f)) * (1.0f - 0.15f * t);
        },
        [](float t) { return Pluck(t, 0.004f, 0.25f); });
}

Wave BubblePop()
{
    return Sweep(
        0.07f, [](float t) { return 450.0f + 1400.0f * (t / 0.07f); },
        [](float t) { return Pluck(t, 0.004f, 0.015f); });
}

// A switch: a click, then two rising blips.
Wave Activate()
{
    Wave w = Blank(0.22f);
    AddInto(w, Ratchet(), 0, 0.6f);
    Wave a = Beep(0.06f, 660.0f, 0), b = Beep(0.09f, 990.0f, 0);
    for (size_t i = 0; i < b.size(); i++)
        b[i] *= Decay((float)i / RATE, 0.04f);
    AddInto(w, a, 0.02f, 0.5f);
    AddInto(w, b, 0.09f, 0.5f);
    return w;
}

// A field of energy powering up (rising) or down (falling).
Wave Force(bool up)
{
    const float length = 0.6f;
    Wave w = Blank(length);
    CG_Saw saw, saw2;
    CG_Biquad filter;
    for (size_t i = 0; i < w.size(); i++)
    {
        float t = (float)i / RATE, x = up ? t / length : 1.0f - t / length;
        float hz = 70.0f + 170.0f * x * x;
        if (i % 16 == 0)
            filter.LowPass(200.0f + 3000.0f * x, 2.5f, RATE);
        float env = up ? fminf(1.0f, t / 0.4f) * fminf(1.0f, (length - t) / 0.08f)
                       : fminf(1.0f, t / 0.01f) * (1.0f - t / length);
        w[i] = filter.Run(saw.Next(hz, RATE) + saw2.Next(hz * 1.503f, RATE) * 0.5f) * env;
    }
    return w;
}

// --- Bigger sounds ------------------------------------------------------------------------------

// Something drawn into a black hole: a falling whoosh around a falling tone.
Wave Suck()
{
    const float length = 0.9f;
    Wave w = FilteredNoise(
        length, 41, [=](CG_Biquad& f, float t) { f.BandPass(3000.0f * powf(0.07f, t / length), 2.0f, RATE); },
        [=](float t) { return (t / length) * (t / length) * fminf(1.0f, (length - t) / 0.05f); });
    AddInto(w,
            Sweep(
                length, [=](float t) { return 500.0f * powf(0.12f, t / length); },
                [=](float t) { return 0.6f * (t / length) * fminf(1.0f, (length - t) / 0.05f); }),
            0, 1.0f);
    return w;
}

// A fuse catching light: a scrape, then a crackling hiss that dies away.
Wave FuseLit()
{
    const float length = 0.9f;
    Wave w = FilteredNoise(
        length, 51, [](CG_Biquad& f, float) { f.HighPass(2500, 0.7f, RATE); },
        [](float t) { return 0.5f * Pluck(t, 0.02f, 0.35f); });
    AddInto(w,
            FilteredNoise(
                0.06f, 52, [](CG_Biquad& f, float) { f.BandPass(1200, 1.0f, RATE); },
                [](float t) { return Pluck(t, 0.005f, 0.02f); }),
            0, 1.0f);
    CG_Rand rand(53);
    for (int k = 0; k < 40; k++)
    {
        float at = rand.Range(0.05f, length * 0.8f);
        AddInto(w, Render(0.004f, [&](float t) { return Decay(t, 0.0007f); }), at, rand.Range(0.3f, 0.8f));
    }
    return w;
}

Wave Explosion()
{
    const float length = 1.6f;
    Wave w = FilteredNoise(
        length, 61, [](CG_Biquad& f, float t) { f.LowPass(150.0f + 2500.0f * Decay(t, 0.15f), 0.8f, RATE); },
        [](float t) { return Pluck(t, 0.004f, 0.45f); });
    AddInto(w,
            Sweep(
                length, [](float t) { return 30.0f + 40.0f * Decay(t, 0.1f); },
                [](float t) { return 0.9f * Pluck(t, 0.003f, 0.3f); }),
            0, 1.0f);
    CG_Rand rand(62);
    for (int k = 0; k < 30; k++)
    {
        float at = rand.Range(0.02f, 0.9f);
        AddInto(w,
                FilteredNoise(
                    0.02f, 63 + (uint32_t)k, [](CG_Biquad& f, float) { f.BandPass(1500, 1.5f, RATE); },
                    [](float t) { return Decay(t, 0.004f); }),
                at, rand.Range(0.1f, 0.4f) * Decay(at, 0.4f));
    }
    return w;
}

// Fire meeting ice: a fluttering steam hiss.
Wave Fizz()
{
    CG_Rand flutter(71);
    float level = 1.0f;
    return FilteredNoise(
        0.5f, 72, [](CG_Biquad& f, float) { f.HighPass(1800, 0.9f, RATE); },
        [&](float t) {
            if (((int)(t * RATE)) % 200 == 0)
                level = flutter.Range(0.5f, 1.0f);
            return level * Pluck(t, 0.01f, 0.18f);
        });
}

// Glass breaking: a burst and many small high partials, each with its own onset and decay.
Wave Shatter()
{
    const float length = 0.7f;
    Wave w = FilteredNoise(
        length, 81, [](CG_Biquad& f, float) { f.HighPass(3000, 0.7f, RATE); },
        [](float t) { return Pluck(t, 0.001f, 0.03f); });
    CG_Rand rand(82);
    for (int k = 0; k < 24; k++)
    {
        float at = rand.Range(0.0f, 0.15f), hz = rand.Range(2200.0f, 7500.0f), tau = rand.Range(0.04f, 0.25f);
        AddInto(w,
                Render(length - at, [=](float t) { return sinf(CG_TAU * hz * t) * Pluck(t, 0.001f, tau); }),
                at, rand.Range(0.15f, 0.4f));
    }
    return w;
}

// --- Alarms ------------------------------------------------------------------------------------

Wave MeterAlarm()
{
    Wave w = Blank(0.36f);
    AddInto(w, Beep(0.12f, 880.0f, 0.01f), 0.0f, 1.0f);
    AddInto(w, Beep(0.12f, 880.0f, 0.01f), 0.2f, 1.0f);
    return w;
}

Wave PodAlarm()
{
    return Beep(0.1f, 700.0f, 0.02f);
}

// The pod's mechanism winding up: a click, a short whirr with a rattle, a clunk.
Wave PodMech()
{
    const float length = 0.5f;
    Wave w = Blank(length);
    AddInto(w, Ratchet(), 0.0f, 0.8f);
    CG_Saw saw;
    CG_Biquad filter;
    filter.LowPass(900, 1.5f, RATE);
    for (size_t i = (size_t)(0.05f * RATE); i < (size_t)(0.38f * RATE); i++)
    {
        float t = (float)i / RATE - 0.05f;
        float rattle = 0.6f + 0.4f * sinf(CG_TAU * 31.0f * t);
        float env = fminf(1.0f, t / 0.03f) * fminf(1.0f, (0.33f - t) / 0.03f);
        w[i] += filter.Run(saw.Next(70.0f + 90.0f * t / 0.33f, RATE)) * rattle * env * 0.6f;
    }
    AddInto(w, Bump(120.0f, 400.0f, 91), 0.38f, 0.9f);
    return w;
}

// A pod launching a sphere: a thump and a hollow pop.
Wave PodPop()
{
    Wave w = Bump(140.0f, 320.0f, 101);
    AddInto(w,
            Sweep(
                0.12f, [](float t) { return 500.0f + 900.0f * t / 0.12f; },
                [](float t) { return Pluck(t, 0.002f, 0.03f); }),
            0.0f, 0.8f);
    AddInto(w,
            FilteredNoise(
                0.05f, 102, [](CG_Biquad& f, float) { f.BandPass(900, 1.0f, RATE); },
                [](float t) { return Decay(t, 0.01f); }),
            0.0f, 0.7f);
    return w;
}

// --- Chimes for goals and score ---------------------------------------------------------------

Wave Notes(const std::vector<float>& midi, float spacing, float tail, float ratio, float index, float tau)
{
    Wave w = Blank(spacing * (float)(midi.size() - 1) + tail);
    for (size_t k = 0; k < midi.size(); k++)
        AddInto(w, Bell(tail, CG_MidiHz(midi[k]), ratio, index, tau), spacing * (float)k, 1.0f);
    return w;
}

Wave Score()
{
    Wave w = Bell(0.9f, 1320.0f, 3.5f, 1.6f, 0.25f);
    AddInto(w, Bell(0.8f, 1980.0f, 2.0f, 0.8f, 0.2f), 0.04f, 0.5f);
    return w;
}

// --- The hover ball's voice ----------------------------------------------------------------------

Wave UfoVoice(float from, float to, float length, float wobble)
{
    return Sweep(
        length,
        [=](float t) {
            return (from + (to - from) * t / length) * (1.0f + 0.08f * sinf(CG_TAU * wobble * t));
        },
        [=](float t) { return fminf(1.0f, t / 0.02f) * fminf(1.0f, (length - t) / 0.08f); });
}

// --- Spoken cues: a voiced source through moving formant resonators -----------------------------

// One stretch of speech: its length, the formants at its start and end, voicing and noise.
// The formant resonators are in series, as in a vocal tract.
struct Phone
{
    float seconds;
    float f1a, f2a, f3a, f1b, f2b, f3b;
    float voice;   // level of the voiced source
    float noise;   // level of the noise source
    float noiseHz; // centre of the noise
};

Wave Speak(const std::vector<Phone>& phones, float pitchFrom, float pitchTo)
{
    float total = 0;
    for (const Phone& p : phones)
        total += p.seconds;
    Wave w = Blank(total);
    CG_Saw glottis;
    CG_Biquad f1, f2, f3, hiss;
    CG_Rand rand(111);
    size_t i = 0;
    float start = 0;
    float voice = 0, noise = 0, tilt = 0;
    for (const Phone& p : phones)
    {
        size_t n = (size_t)(p.seconds * RATE);
        for (size_t k = 0; k < n && i < w.size(); k++, i++)
        {
            float x = (float)k / (float)n, t = start + (float)k / RATE;
            if (k % 8 == 0)
            {
                f1.LowPass(p.f1a + (p.f1b - p.f1a) * x, 5.0f, RATE);
                f2.LowPass(p.f2a + (p.f2b - p.f2a) * x, 7.0f, RATE);
                f3.LowPass(p.f3a + (p.f3b - p.f3a) * x, 8.0f, RATE);
                hiss.BandPass(p.noiseHz, 1.5f, RATE);
            }
            // The sources glide between phones instead of jumping.
            voice += (p.voice - voice) * 0.004f;
            noise += (p.noise - noise) * 0.02f;
            float pitch = pitchFrom + (pitchTo - pitchFrom) * t / total;
            // A sawtooth softened once more falls off like a voice's source; the resonators are
            // in series, each passing what lies below it and lifting its own formant.
            tilt += (glottis.Next(pitch * (1.0f + 0.01f * sinf(CG_TAU * 5.0f * t)), RATE) - tilt) * 0.12f;
            float s = f3.Run(f2.Run(f1.Run(tilt * voice)));
            w[i] = s + hiss.Run(rand.Next()) * noise * 0.12f;
        }
        start += p.seconds;
    }
    return w;
}

Wave SayGetReady()
{
    return Speak(
        {
            { 0.03f, 300, 1900, 2500, 300, 1900, 2500, 0.0f, 0.6f, 2000 }, // g burst
            { 0.13f, 450, 1900, 2500, 580, 1800, 2500, 1.0f, 0.0f, 2000 }, // e
            { 0.05f, 580, 1800, 2500, 580, 1800, 2500, 0.0f, 0.0f, 2000 }, // t closure
            { 0.03f, 580, 1800, 2500, 580, 1800, 2500, 0.0f, 0.8f, 4500 }, // t release
            { 0.07f, 400, 1100, 1500, 450, 1200, 1700, 0.8f, 0.0f, 2000 }, // r
            { 0.11f, 450, 1200, 1700, 580, 1800, 2500, 1.0f, 0.0f, 2000 }, // e
            { 0.03f, 400, 1700, 2500, 350, 1700, 2500, 0.3f, 0.2f, 3000 }, // d
            { 0.18f, 350, 2000, 2800, 280, 2300, 3000, 1.0f, 0.0f, 2000 }, // y
            { 0.06f, 280, 2300, 3000, 280, 2300, 3000, 0.0f, 0.0f, 2000 }, // fade
        },
        150.0f, 110.0f);
}

Wave SayGo()
{
    return Speak(
        {
            { 0.035f, 300, 1500, 2400, 300, 1500, 2400, 0.0f, 0.7f, 1700 }, // g burst
            { 0.12f, 450, 1000, 2400, 550, 950, 2400, 1.0f, 0.0f, 1700 },   // o
            { 0.22f, 550, 950, 2400, 380, 750, 2300, 1.0f, 0.0f, 1700 },    // ...towards u
            { 0.08f, 380, 750, 2300, 350, 700, 2300, 0.0f, 0.0f, 1700 },    // fade
        },
        190.0f, 140.0f);
}

// --- Ambience loops -------------------------------------------------------------------------------
// Every frequency used is a whole number of cycles over the loop's length, and noise is made
// periodic and filtered around the loop, so the last sample leads into the first.

Wave Periodic(float seconds, const std::function<float(float)>& f)
{
    return Render(seconds, f);
}

Wave LoopNoise(float seconds, uint32_t seed, CG_Biquad filter)
{
    Wave w = Blank(seconds);
    CG_Rand rand(seed);
    for (float& s : w)
        s = rand.Next();
    CG_FilterLoop(w, filter);
    return w;
}

void Mix(Wave& into, const Wave& w, float gain)
{
    for (size_t i = 0; i < into.size() && i < w.size(); i++)
        into[i] += w[i] * gain;
}

// The Move ball following the pointer: a low, slowly breathing drone.
Wave MoveDrone()
{
    const float L = 2.0f;
    Wave w = Periodic(L, [](float t) {
        float breathe = 0.8f + 0.2f * sinf(CG_TAU * 0.5f * t);
        return breathe * (sinf(CG_TAU * 55.0f * t) + 0.6f * sinf(CG_TAU * 110.5f * t) +
                          0.3f * sinf(CG_TAU * 165.0f * t) + 0.15f * sinf(CG_TAU * 220.5f * t));
    });
    CG_Biquad lp;
    lp.LowPass(400, 0.7f, RATE);
    Mix(w, LoopNoise(L, 121, lp), 0.4f);
    return w;
}

// A magnet switched on: a mains-like hum with a fast warble and a faint whistle.
Wave Magnetised()
{
    return Periodic(1.0f, [](float t) {
        float warble = 0.75f + 0.25f * sinf(CG_TAU * 8.0f * t);
        return warble * (sinf(CG_TAU * 120.0f * t) + 0.5f * sinf(CG_TAU * 240.0f * t) +
                         0.25f * sinf(CG_TAU * 360.0f * t)) +
               0.08f * sinf(CG_TAU * 2000.0f * t + 3.0f * sinf(CG_TAU * 4.0f * t));
    });
}

// A force field: an electric buzz with crackles.
Wave ForceField()
{
    const float L = 1.0f;
    Wave w = Periodic(L, [](float t) {
        float s = 0;
        for (int h = 1; h <= 40; h++)
            s += sinf(CG_TAU * 100.0f * (float)h * t) / (float)h; // a sawtooth of 100 Hz, band-limited
        return s * (0.85f + 0.15f * sinf(CG_TAU * 3.0f * t));
    });
    Wave crackle = Blank(L);
    CG_Rand rand(131);
    for (int k = 0; k < 25; k++)
        crackle[(size_t)(rand.Range(0.0f, 0.999f) * (float)crackle.size())] = rand.Range(-1.0f, 1.0f) * 6.0f;
    CG_Biquad bp;
    bp.BandPass(3000, 2.0f, RATE);
    CG_FilterLoop(crackle, bp);
    Mix(w, crackle, 0.5f);
    return w;
}

// A door sliding: a rolling mechanical rumble with a rattle.
Wave DoorSlide()
{
    const float L = 1.0f;
    CG_Biquad lp;
    lp.LowPass(700, 0.9f, RATE);
    Wave w = LoopNoise(L, 141, lp);
    for (size_t i = 0; i < w.size(); i++)
    {
        float t = (float)i / RATE;
        w[i] *= 0.7f + 0.3f * sinf(CG_TAU * 25.0f * t);
        w[i] += 0.25f * sinf(CG_TAU * 70.0f * t) + 0.1f * sinf(CG_TAU * 140.0f * t);
    }
    return w;
}

// A black hole: a deep rumble with a slowly swirling resonance.
Wave BlackHole()
{
    const float L = 4.0f;
    Wave noise = Blank(L);
    CG_Rand rand(151);
    for (float& s : noise)
        s = rand.Next();
    // The resonance sweeps with a period that divides the loop; run around it twice.
    Wave w = Blank(L);
    CG_Biquad bp;
    for (int pass = 0; pass < 2; pass++)
        for (size_t i = 0; i < noise.size(); i++)
        {
            float t = (float)i / RATE;
            if (i % 16 == 0)
                bp.BandPass(300.0f + 200.0f * sinf(CG_TAU * 0.5f * t), 4.0f, RATE);
            w[i] = bp.Run(noise[i]);
        }
    for (size_t i = 0; i < w.size(); i++)
    {
        float t = (float)i / RATE;
        w[i] = 0.5f * w[i] + sinf(CG_TAU * 40.0f * t + 0.5f * sinf(CG_TAU * 0.25f * t)) +
               0.4f * sinf(CG_TAU * 60.25f * t);
    }
    return w;
}

// The hover ball: a warbling saucer hum with a slow beat.
Wave UfoHum()
{
    return Periodic(1.0f, [](float t) {
        float vibrato = 1.2f * sinf(CG_TAU * 6.0f * t);
        return sinf(CG_TAU * 200.0f * t + vibrato) + 0.7f * sinf(CG_TAU * 201.0f * t + vibrato) +
               0.3f * sinf(CG_TAU * 400.0f * t + 2.0f * vibrato);
    });
}

// The interface's eye turning: a small servo motor's whine with gear ripple.
Wave EyeMotor()
{
    return Periodic(0.5f, [](float t) {
        float ripple = 0.7f + 0.3f * sinf(CG_TAU * 20.0f * t);
        return ripple * (sinf(CG_TAU * 420.0f * t) + 0.5f * sinf(CG_TAU * 840.0f * t) +
                         0.2f * sinf(CG_TAU * 1260.0f * t));
    });
}

struct Effect
{
    const char* id;
    Wave (*make)();
    float peak;
    bool loop;
};

const Effect EFFECTS[] = {
    { "SND_UI_CLICK", UiClick, 0.6f, false },
    { "SND_UI_SELECT", UiSelect, 0.4f, false },
    { "SND_CLICK01", Ratchet, 0.5f, false },
    { "SND_TICK", Tick, 0.6f, false },
    { "SND_BUMP01", [] { return Bump(110.0f, 330.0f, 1); }, 0.8f, false },
    { "SND_BUMP02", [] { return Bump(90.0f, 250.0f, 2); }, 0.8f, false },
    { "SND_BOING", Boing, 0.7f, false },
    { "SND_BUBBLEPOP", BubblePop, 0.6f, false },
    { "SND_ACTIVATE", Activate, 0.6f, false },
    { "SND_FORCEON", [] { return Force(true); }, 0.6f, false },
    { "SND_FORCEOFF", [] { return Force(false); }, 0.6f, false },
    { "SND_BLACKHOLESUCK", Suck, 0.8f, false },
    { "SND_BOMB", FuseLit, 0.6f, false },
    { "SND_EXPLO", Explosion, 0.95f, false },
    { "SND_FIREICEFIZZ", Fizz, 0.6f, false },
    { "SND_GEMSHATTER", Shatter, 0.8f, false },
    { "SND_METERALARM", MeterAlarm, 0.5f, false },
    { "SND_PODALARM", PodAlarm, 0.5f, false },
    { "SND_PODMECH", PodMech, 0.7f, false },
    { "SND_PODPOP", PodPop, 0.8f, false },
    { "SND_SCORE01", Score, 0.7f, false },
    { "SND_CONONEIN",
      [] {
          return Notes({ 76, 81 }, 0.08f, 0.35f, 2.0f, 1.2f, 0.12f);
      },
      0.6f, false },
    { "SND_CONCOMPLETE",
      [] {
          return Notes({ 72, 76, 79, 84 }, 0.09f, 0.7f, 2.0f, 1.5f, 0.2f);
      },
      0.7f, false },
    { "SND_CONONEOUT",
      [] {
          return Notes({ 81, 76 }, 0.08f, 0.35f, 2.0f, 1.2f, 0.12f);
      },
      0.6f, false },
    { "SND_CONUNCOMPLETE",
      [] {
          return Notes({ 79, 75, 72, 67 }, 0.1f, 0.5f, 2.0f, 1.0f, 0.15f);
      },
      0.6f, false },
    { "SND_UFOV1", [] { return UfoVoice(500.0f, 900.0f, 0.35f, 23.0f); }, 0.5f, false },
    { "SND_UFOV2", [] { return UfoVoice(850.0f, 420.0f, 0.4f, 17.0f); }, 0.5f, false },
    { "SND_V_GETREADY", SayGetReady, 0.8f, false },
    { "SND_V_GO", SayGo, 0.8f, false },
    { "SND_MOVEDRONE", MoveDrone, 0.5f, true },
    { "SND_MAGNETISED", Magnetised, 0.5f, true },
    { "SND_FORCEFIELD", ForceField, 0.4f, true },
    { "SND_DOORSLIDE", DoorSlide, 0.5f, true },
    { "SND_BLACKHOLE", BlackHole, 0.6f, true },
    { "SND_UFOHUM", UfoHum, 0.4f, true },
    { "SND_EYEMOTOR", EyeMotor, 0.3f, true },
};

} // namespace

CG_GENERATOR(sounds)
{
    for (const Effect& e : EFFECTS)
    {
        Wave w = e.make();
        if (e.loop)
            CG_Normalise(w, e.peak);
        else
            Finish(w, e.peak);
        std::vector<uint8_t> bytes = CG_WavBytes(w, 1, (int)RATE);
        if (!CG_WriteFile(outDir + "/SND/" + e.id + ".wav", bytes.data(), bytes.size()))
            return false;
    }
    return true;
}
