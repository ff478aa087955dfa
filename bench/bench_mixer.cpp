// The mixer's speed: 50 voices of the game's own samples (mixed rates, pans and volumes, half of
// them looping) and two Ogg stems streaming, mixed as the output would; the counter "realtime"
// says how many times faster than real time one core mixes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/ogg.h"
#include "audio/snd.h"
#include "core/cfg.h"
#include "core/mem.h"
#include "core/time.h"
#include "platform/snd_device.h"

static std::vector<uint8_t> ReadContent(const char* type, const char* id, const char* extension)
{
    std::string path = std::string(VORTAMBLE_GAME_DIR) + "/../content/" + type + "/" + id + extension;
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    return bytes;
}

static void BM_Mixer(benchmark::State& state)
{
    static SDEV_Fake fake;
    SDEV_UseFake(&fake);
    CFG_NoSound = 0;
    if (!SND_Create())
    {
        state.SkipWithError("no sound manager");
        return;
    }
    const char* samples[] = { "SND_BLACKHOLE",  "SND_MOVEDRONE",  "SND_EXPLO",  "SND_SCORE01",
                              "SND_BOING",      "SND_FORCEFIELD", "SND_UFOHUM", "SND_CONCOMPLETE",
                              "SND_GEMSHATTER", "SND_DOORSLIDE" };
    int handles[10];
    for (int i = 0; i < 10; i++)
    {
        std::vector<uint8_t> wav = ReadContent("SND", samples[i], ".wav");
        handles[i] = SND_LoadSample(samples[i], wav.data(), (int)wav.size());
        if (!handles[i])
        {
            state.SkipWithError("build the content first (the sounds are missing)");
            SND_Destroy();
            return;
        }
    }
    const char* stems[] = { "OGG_SD_LOOP3", "OGG_M_LOOP4" };
    for (const char* id : stems)
    {
        std::vector<uint8_t> ogg = ReadContent("OGG", id, ".ogg");
        void* block = MEM_Alloc(ogg.size() + 1, id);
        memcpy(block, ogg.data(), ogg.size());
        OGG_AddData(id, block, (int)ogg.size());
    }
    // 50 voices: each sample five times, at rates from 0.5x to 2.3x, panned across, half looping
    // (the one-shots are started again when they end, so 50 always sound).
    int voice[SND_MAX_VOICES];
    auto start = [&](int v) {
        voice[v] = SND_Play(handles[v % 10], v % 2 == 0, 11025.0f + 1000.0f * (float)v,
                            0.5f + 0.01f * (float)v, -1.0f + 0.04f * (float)v);
    };
    int voices = 0;
    for (int v = 0; v < SND_MAX_VOICES; v++)
    {
        start(v);
        voices += voice[v] != 0;
    }
    int streams = (OGG_Play("SND_SD_LOOP3", true, 1.0f) != 0) + (OGG_Play("SND_M_LOOP4", true, 1.0f) != 0);
    if (voices != SND_MAX_VOICES || streams != 2)
    {
        state.SkipWithError("not every voice or stream started");
        SND_Destroy();
        return;
    }
    // One step of the main loop: 10 ms of output, then the update that refills the streams.
    const int frames = SDEV_OUTPUT_RATE / 100;
    std::vector<int16_t> out((size_t)frames * 2);
    TIME_FrameSeconds = 0.01f;
    for (auto _ : state)
    {
        SDEV_FakeRender(out.data(), frames);
        SND_Update();
        for (int v = 1; v < SND_MAX_VOICES; v += 2)
            if (!SND_IsVoice(voice[v]))
                start(v);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime"] = benchmark::Counter((double)frames / (double)SDEV_OUTPUT_RATE,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    SND_Destroy();
    SDEV_UseFake(nullptr);
}
BENCHMARK(BM_Mixer)->Unit(benchmark::kMicrosecond);
