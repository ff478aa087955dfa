// The bulk load's walk over the built archive, every entry read and handed to a loader that does
// nothing, against one plain read of the same file; both from the page cache. The walk is the
// bulk load type by type without its loading-screen hooks, which belong to the start-up code.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "core/lmo.h"

static const char ARCHIVE[] = VORTAMBLE_GAME_DIR "/Vortamble.lmo";

static bool OpenBuiltArchive()
{
    static int opened = -1;
    if (opened < 0)
        opened = chdir(VORTAMBLE_GAME_DIR) == 0 && LMO_FindArchives() && LMO_ArchiveCount > 0;
    return opened == 1;
}

static size_t PlainRead()
{
    static std::vector<char> buffer;
    FILE* f = fopen(ARCHIVE, "rb");
    if (!f)
        return 0;
    fseek(f, 0, SEEK_END);
    buffer.resize((size_t)ftell(f));
    fseek(f, 0, SEEK_SET);
    size_t got = fread(buffer.data(), 1, buffer.size(), f);
    fclose(f);
    return got;
}

static void EmptyLoader(const char*, void* data, int)
{
    benchmark::DoNotOptimize(data);
}

// Every row of the content-type table with the empty loader and without load-once, so every
// entry of a listed type is read each time; the bar is never redrawn.
static void BulkLoad()
{
    LMO_StepsDone = 0;
    LMO_LastFraction = 2.0f;
    for (int row = 0; row < LMO_MAX_FILE_TYPES && LMO_FileTypes[row].prefix; row++)
        if (strcmp(LMO_FileTypes[row].prefix, "-M-") != 0)
            LMO_LoadType(LMO_FileTypes[row].prefix, EmptyLoader, false);
    LMO_FreeCurrent();
}

static void BM_PlainRead(benchmark::State& state)
{
    PlainRead();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead());
}
BENCHMARK(BM_PlainRead);

static void BM_BulkLoadEmptyLoaders(benchmark::State& state)
{
    if (!OpenBuiltArchive())
    {
        state.SkipWithError("cannot open the built archive");
        return;
    }
    PlainRead();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> bulk{}, plain{};
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        BulkLoad();
        Clock::time_point t1 = Clock::now();
        state.PauseTiming();
        Clock::time_point t2 = Clock::now();
        benchmark::DoNotOptimize(PlainRead());
        Clock::time_point t3 = Clock::now();
        state.ResumeTiming();
        bulk += t1 - t0;
        plain += t3 - t2;
    }
    state.counters["entries"] = LMO_StepsDone;
    state.counters["vs_plain_read"] = plain.count() > 0 ? bulk.count() / plain.count() : 0.0;
}
BENCHMARK(BM_BulkLoadEmptyLoaders);
