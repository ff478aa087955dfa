// A frame of a few hundred quads in ten materials through the recording device: time per frame
// and device calls per frame (state changes, redundant ones among them, draws).
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>

#include "core/cfg.h"
#include "core/mem.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/gpu.h"

namespace {

// Counts the state calls that send a value the device already holds.
struct Redundancy
{
    // Holds the value last sent for each piece of device state. Only the two counters are reset
    // between frames, so a frame's first calls are judged against what the frame before left set.
    std::map<uint64_t, uint32_t> last;
    int redundant = 0;
    int stateCalls = 0;

    void See(const GPU_FakeCall& call)
    {
        // The call's kind goes in from bit 40 up and its operands below, so that one map can keep
        // all four kinds apart. A stage state with a = 1 and b = 5 gets (2 << 40) | (1 << 20) | 5,
        // which is 0x20000100005.
        uint64_t key;
        uint32_t value;
        switch (call.call)
        {
        case GPU_CALL_SET_RENDER_STATE:
            key = (1ull << 40) | call.a;
            value = call.b;
            break;
        case GPU_CALL_SET_STAGE_STATE:
            key = (2ull << 40) | ((uint64_t)call.a << 20) | call.b;
            value = call.c;
            break;
        case GPU_CALL_SET_TEXTURE:
            key = (3ull << 40) | call.a;
            value = (uint32_t)(uintptr_t)call.object;
            break;
        case GPU_CALL_SET_VERTEX_FORMAT:
            key = 4ull << 40;
            value = call.a;
            break;
        default:
            // Draws and other calls leave here, before the count, so stateCalls covers just the
            // four kinds above.
            return;
        }
        stateCalls++;
        // A key met for the first time has nothing to compare with and counts as a change, not as
        // redundant.
        auto it = last.find(key);
        if (it != last.end() && it->second == value)
            redundant++;
        last[key] = value;
    }
};

// Eight materials take PNCT quads, one PCT and one PRCT. They differ in order, texture and
// blending, so going from one to the next makes the renderer change state.
const char* const kMaterials[10] = {
    "#MRM(QUAD_PNCT) #ORDER(GROUND) #TEX0(TEX_FX_WHITE)",
    "#MRM(QUAD_PNCT) #ORDER(OPAQUE) #TEX0(TEX_FX_GLARE)",
    "#MRM(QUAD_PNCT) #ORDER(SHADOW) #BLEND(BLEND_SUB) #NOZBUFFER",
    "#MRM(QUAD_PNCT) #ORDER(WALL) #TEX0(TEX_FX_LENS) #CLAMP(3)",
    "#MRM(QUAD_PNCT) #ORDER(SIGN) #TEX0(TEX_FX_RED) #BLEND(BLEND_ALPHA) #NOCULL",
    "#MRM(QUAD_PNCT) #ORDER(BALLS) #TEX0(TEX_FX_BLUE) #BLEND(BLEND_ALPHA)",
    "#MRM(QUAD_PNCT) #ORDER(FX) #TEX0(TEX_FX_FIRE) #BLEND(BLEND_ADD) #UNLIT",
    "#MRM(QUAD_PCT) #ORDER(DECAL) #TEX0(TEX_FX_SMOKE) #BLEND(BLEND_FADE)",
    "#MRM(QUAD_PNCT) #ORDER(ALPHA) #TEX0(TEX_FX_NOISE) #BLEND(BLEND_ALPHA) #CLAMP(1)",
    "#MRM(QUAD_PRCT) #ORDER(SCREEN) #TEX0(TEX_FX_GLARE) #BLEND(BLEND_ADD) #NOZBUFFER",
};

// A 1 x 1 24-bit BMP, for the textures the materials name.
void LoadTexture(const char* id, uint8_t grey)
{
    // The 58 bytes are a 14-byte file header, a 40-byte info header and one row: three colour
    // bytes and one of padding to reach a multiple of four. The fields are little-endian and their
    // values small, so setting the low byte of each is enough.
    uint8_t f[58] = { 'B', 'M', 58 };
    f[10] = 54;
    f[14] = 40;
    f[18] = f[22] = f[26] = 1;
    f[28] = 24;
    f[54] = f[55] = f[56] = grey;
    TEX_Load_MEM(id, f, sizeof f);
}

void BM_MaterialFrame(benchmark::State& state)
{
    const int quads = (int)state.range(0);
    auto record = std::make_unique<GPU_FakeRecord>();
    Redundancy redundancy;
    // The lambda captures nothing and reaches the counter through user. It is hooked up before the
    // device exists, so state set during set-up is already known when the first frame is judged.
    record->onCall = [](const GPU_FakeCall& call, void* user) { ((Redundancy*)user)->See(call); };
    record->user = &redundancy;
    GPU_UseFake(record.get());
    CFG_Width = 800;
    CFG_Height = 600;
    GPU_PresentParams params = {};
    params.backBufferWidth = 800;
    params.backBufferHeight = 600;
    params.windowed = true;
    params.depthBits = 24;
    GPU_CreateAdapter(nullptr)->CreateDevice(params, &DEV_Device);
    DEV_Device->BeginScene();
    MTX_InitIdentity();
    SPR_Init();
    TEX_Init();
    RS_Reset();
    MTL_Init();
    const char* const textures[] = { "TEX_FX_WHITE", "TEX_FX_GLARE", "TEX_FX_LENS",  "TEX_FX_RED",
                                     "TEX_FX_BLUE",  "TEX_FX_FIRE",  "TEX_FX_SMOKE", "TEX_FX_NOISE" };
    for (const char* t : textures)
        LoadTexture(t, 200);
    char id[32];
    for (int i = 0; i < 10; i++)
    {
        snprintf(id, sizeof id, "MTL_BENCH%d", i);
        MTL_Load_MEM(id, MEM_StrDup(kMaterials[i]));
    }
    MTL_ParseAll();
    int materials[10];
    for (int i = 0; i < 10; i++)
    {
        snprintf(id, sizeof id, "MTL_BENCH%d", i);
        materials[i] = MTL_Find(id);
    }
    // The positions stay zero: the device records calls and rasterises nothing, so the shape of a
    // quad does not matter here.
    PNCT_Vect world[4] = {};
    PCT_Vect flat[4] = {};
    for (int i = 0; i < 4; i++)
        world[i].colour = flat[i].colour = ScreenQuad[i].colour = 0xFF808080;

    long frames = 0, calls = 0, draws = 0, states = 0, redundant = 0;
    for (auto _ : state)
    {
        MEM_F_Reset();
        RS_SetDefaults();
        // Cleared after RS_SetDefaults, so the calls that makes are left out of the frame's
        // totals.
        GPU_FakeClearCalls(record.get());
        redundancy.stateCalls = redundancy.redundant = 0;
        for (int q = 0; q < quads; q++)
        {
            // Neighbouring quads never share a material, so it is the batching that has to gather
            // them, not the order they arrive in.
            Material* m = MTL_Get(materials[q % 10]);
            m->AddQuadArray(world);
            m->AddQuadArray(flat);
            m->AddQuadArray(ScreenQuad);
        }
        MTL_RenderAll();
        frames++;
        calls += record->callCount;
        // With 300 quads each material gets 30: 8 blocks for each of the eight PNCT materials, 5
        // for the flat one and 6 for the screen one, 75 draws in all.
        draws += GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP);
        states += redundancy.stateCalls;
        redundant += redundancy.redundant;
    }
    // One draw per block: a material's quads go 4 (world), 6 (flat) or 5 (screen) to a block.
    state.counters["device_calls_per_frame"] = (double)calls / frames;
    state.counters["state_calls_per_frame"] = (double)states / frames;
    state.counters["redundant_state_calls_per_frame"] = (double)redundant / frames;
    state.counters["draws_per_frame"] = (double)draws / frames;
    // One item per q, although three AddQuadArray calls are made for it.
    state.SetItemsProcessed(state.iterations() * quads);

    MTL_Init();
    DEV_Device->EndScene();
    DEV_Device = nullptr;
    // The record is local to this function, so the fake must be withdrawn before it returns.
    GPU_UseFake(nullptr);
}

} // namespace

BENCHMARK(BM_MaterialFrame)->Arg(300)->Arg(600);
