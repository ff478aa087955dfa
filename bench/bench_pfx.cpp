// 49 effects live at once with the particle list full (2000 particles): the cost of one frame's
// update and of filling the material batches with their quads, per particle (goal: under
// 100 ns per particle per frame for both together).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tools/contentgen/pfx_writer.h"
#include "core/mem.h"
#include "graphics/cam.h"
#include "graphics/mtl.h"
#include "process/pfx.h"
#include "process/proc.h"

namespace {

const float FRAME = 1.0f / 60.0f;

// A spray of the kind the game's effects are made of: curves of several keys for size and
// colour, spin, drag, gravity and frames by age; each effect keeps about 2000 / 49 particles.
PfxEffect Spray()
{
    PfxEffect e;
    PfxParticle p;
    p.texture = "TEX_BENCH_SPARK";
    p.size = PfxKeys({ { 0.0f, 0.2f }, { 0.3f, 1.0f }, { 1.0f, 0.4f } });
    p.spin = PfxFlat(1.0f);
    p.dragTime = 0.8f;
    p.gravity = -3.0f;
    p.colour1 = PfxColours({ { 0.0f, 1, 1, 1, 1 }, { 0.5f, 0.8f, 0.6f, 0.4f, 1 }, { 1.0f, 0, 0, 0, 0 } });
    p.colour2 = PfxColours({ { 0.0f, 0.6f, 0.6f, 0.6f, 1 }, { 1.0f, 0, 0, 0, 0 } });
    p.cellWidth = 0.25f;
    p.cellHeight = 0.25f;
    p.lastFrame = 15;
    p.frameMode = 1;
    e.particles = { p };
    PfxSpawner s;
    s.life = 1000.0f;
    s.rate = PfxFlat(40.0f);
    s.particles = { 0 };
    s.radial = true;
    s.offsetSize = PfxFlatVector(1.0f, 0.1f, 1.0f);
    s.speed = PfxRange(5.0f, 15.0f);
    s.particleLife = PfxRange(1.5f, 2.5f);
    s.size = PfxRange(1.0f, 1.5f);
    s.spin = PfxRange(-3.0f, 3.0f);
    s.blend = PfxRange(0.0f, 1.0f);
    e.spawners = { s };
    e.emitters = { PfxEmitter{} };
    return e;
}

// 49 effects started and run until the particle list is full.
void Fill()
{
    static bool ready = false;
    if (!ready)
    {
        MEM_F_Init();
        PROC_InitLists();
        ready = true;
    }
    MTL_Init();
    PFX_Reset();
    MTL_Create("MTL_BENCH_SPARK", MTL_BATCH_PNCT, MTL_ORDER_ALPHA);
    Camera.forward = Vector{ 0.0f, -1.0f, 0.0f };
    Camera.up = Vector{ 0.0f, 0.0f, 1.0f };
    std::vector<uint8_t> bytes = Spray().Write();
    for (int i = 1; i < PFX_MAX_SLOTS; i++)
    {
        char name[32];
        snprintf(name, sizeof(name), "PFX_BENCH%d", i);
        void* data = MEM_Alloc(bytes.size(), "bench");
        memcpy(data, bytes.data(), bytes.size());
        int slot = PFX_Register(name, data, (int)bytes.size());
        PFX_StartIndex(slot, Vector{ (float)(i % 7) * 12.0f - 36.0f, 0.0f, (float)(i / 7) * 12.0f - 36.0f },
                       Vector{ 0.0f, 1.0f, 0.0f }, Vector{ 0.0f, 0.0f, 1.0f });
    }
    for (int frame = 0; frame < 240 && PFX_ParticleCount < PFX_MAX_PARTICLES; frame++)
        PFX_Update(FRAME);
}

void BM_ParticleUpdate(benchmark::State& state)
{
    Fill();
    int64_t particles = 0;
    for (auto _ : state)
    {
        PFX_Update(FRAME);
        particles += PFX_ParticleCount;
    }
    state.counters["particles"] = (double)PFX_ParticleCount;
    state.counters["ns_per_particle"] = benchmark::Counter(
        (double)particles * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleUpdate);

void BM_ParticleDrawFill(benchmark::State& state)
{
    Fill();
    int64_t particles = 0;
    for (auto _ : state)
    {
        MEM_F_Reset();
        PFX_Draw();
        MTL_DiscardAll();
        particles += PFX_ParticleCount;
    }
    state.counters["particles"] = (double)PFX_ParticleCount;
    state.counters["ns_per_particle"] = benchmark::Counter(
        (double)particles * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleDrawFill);

} // namespace
