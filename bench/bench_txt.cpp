// Text every frame: language look-ups, measuring and drawing a paragraph with the built fonts
// over the recording device; the counters report tracked blocks made while drawing (none).
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

#include "core/cfg.h"
#include "core/lmo.h"
#include "core/mem.h"
#include "graphics/dev.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/gpu.h"
#include "ui/txt.h"

static bool Ready()
{
    // -1 means not tried yet, 0 failed and 1 ready. The benchmarks share one set-up, and a failure
    // is remembered instead of being tried again.
    static int ready = -1;
    if (ready >= 0)
        return ready == 1;
    // Static because the device made here goes on being used after the function returns.
    static GPU_FakeRecord record;
    GPU_UseFake(&record);
    GPU_PresentParams p = {};
    p.backBufferWidth = CFG_Width = 800;
    p.backBufferHeight = CFG_Height = 600;
    p.backBufferFormat = GPU_FORMAT_XRGB8;
    p.backBufferCount = 1;
    p.swapEffect = GPU_SWAP_COPY_VSYNC;
    p.windowed = true;
    p.depthBits = 24;
    GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
    // The chain stops at the first failure, so the archives are looked for only with a device made
    // and the game's folder as the working directory.
    ready = adapter && adapter->CreateDevice(p, &DEV_Device) == GPU_OK && chdir(VORTAMBLE_GAME_DIR) == 0 &&
            LMO_FindArchives();
    if (ready)
    {
        SPR_Init();
        TEX_Init();
        for (const char* id : { "TEX_FONT_GAME", "TEX_FONT_ARIAL" })
            LMO_LoadTexture(id);
        TXT_Init();
        // Finding the archive is not enough: without a current font after TXT_Init the benchmarks
        // are skipped too.
        ready = TXT_CurrentFont != nullptr;
    }
    return ready == 1;
}

static void TextLookUp(benchmark::State& state)
{
    if (!Ready())
        return state.SkipWithError("no built archive");
    TXT_SetParamInt(1, 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(TXT_Get(u"T_CB03"));
}
BENCHMARK(TextLookUp);

static void TextDrawParagraph(benchmark::State& state)
{
    if (!Ready())
        return state.SkipWithError("no built archive");
    // Read after Ready, so that blocks made by the set-up are not counted against the drawing.
    int blocks = MEM_LiveBlocks();
    for (auto _ : state)
    {
        // Choosing the font and box is timed with the drawing here; the measuring benchmark does
        // both once, before its loop.
        TXT_SetFont(2);
        TXT_SetBox(0.1f, 0.2f, 0.9f, 0.8f);
        TXT_Draw(u"T_INS03", 1.0f, 0.4f, 0.5f, 'J');
    }
    state.counters["blocks made"] = MEM_LiveBlocks() - blocks;
}
BENCHMARK(TextDrawParagraph);

static void TextMeasureParagraph(benchmark::State& state)
{
    if (!Ready())
        return state.SkipWithError("no built archive");
    // The 512 passed to TXT_Measure must match the size of positions.
    float width, height, positions[512];
    int lines;
    TXT_SetFont(2);
    TXT_SetBox(0.1f, 0.2f, 0.9f, 0.8f);
    for (auto _ : state)
    {
        TXT_Measure(u"T_INS03", 0.4f, 0.5f, &width, &height, positions, &lines, 512);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(TextMeasureParagraph);
