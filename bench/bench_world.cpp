// The world step over 100 balls of mixed types lying in touching heaps, on the recording device
// (nothing is rasterised): one whole frame at the game-time cap (10 sub-steps), and the sub-step
// pass alone at its limit of 20.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/cfg.h"
#include "core/mem.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/gpu.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/lvl_frame.h"

namespace {

// The settled balls, copied back at the start of each iteration so that all of them time the same
// heaps, not ones that have moved on.
Ball Heaps[BALL_CAPACITY];
int HeapCount;

// The device, the ball materials and 100 balls in four heaps against the arena's lower edge.
void SetUpWorld(std::unique_ptr<GPU_FakeRecord>& record)
{
    // The caller owns the record, because the fake device needs it until TearDownWorld has run.
    record = std::make_unique<GPU_FakeRecord>();
    GPU_UseFake(record.get());
    CFG_Width = 800;
    CFG_Height = 600;
    CFG_NoSound = 1;
    GPU_PresentParams params = {};
    params.backBufferWidth = 800;
    params.backBufferHeight = 600;
    params.windowed = true;
    params.depthBits = 24;
    GPU_CreateAdapter(nullptr)->CreateDevice(params, &DEV_Device);
    DEV_Device->BeginScene();
    DEV_Viewport = GPU_Viewport{ 0, 0, 800, 600, 0.0f, 1.0f };
    MTX_InitIdentity();
    SPR_Init();
    TEX_Init();
    RS_Reset();
    MTL_Init();
    PROC_InitLists();
    const char* const ids[] = { "MTL_BALLS", "MTL_BALLGLOW", "MTL_BALLELEC", "MTL_BLACKHOLE" };
    // The four materials share one text: nothing is rasterised, so their looks do not matter, but
    // the level code needs each of them to exist.
    for (const char* id : ids)
        MTL_Load_MEM(id, MEM_StrDup("#MRM(QUAD_PNCT) #ORDER(BALLS) #BLEND(BLEND_ALPHA)"));
    MTL_ParseAll();
    LVL_MtlBalls = ENV_QuadMaterial("MTL_BALLS");
    LVL_MtlBallGlow = ENV_QuadMaterial("MTL_BALLGLOW");
    LVL_MtlBallElec = ENV_QuadMaterial("MTL_BALLELEC");
    LVL_MtlBlackHole = ENV_QuadMaterial("MTL_BLACKHOLE");

    AppState = 2;
    GameMode = 0;
    ED_Active = 0;
    PLAY_IrisClosure = 0.0f;
    LVL_CurrentGravity = LVL_Gravity = Vector{ 0.0f, 0.0f, 1.0f };
    LVL_UpdateGravity();
    CAM_Update();

    const int types[] = { BALL_TYPE_METAL,  BALL_TYPE_RED,    BALL_TYPE_GREEN, BALL_TYPE_BLUE,
                          BALL_TYPE_YELLOW, BALL_TYPE_MAGNET, BALL_TYPE_METAL, BALL_TYPE_BUBBLE,
                          BALL_TYPE_HOVER,  BALL_TYPE_STOP,   BALL_TYPE_METAL, BALL_TYPE_CRYSTAL };
    BALL_Count = 0;
    for (int i = 0; i < BALL_CAPACITY; i++)
    {
        // Each heap is a 5 by 5 grid. Ball 37 is in heap 1 with k = 12, so x = -30 + 20 + 2 * 3.9
        // = -2.2 and z = -45 + 2 * 3.9 = -37.2. A grid is 15.6 wide and the heaps start 20 apart,
        // which leaves 4.4 between neighbouring grids.
        int heap = i / 25, k = i % 25;
        float x = -30.0f + 20.0f * (float)heap + 3.9f * (float)(k % 5);
        float z = -45.0f + 3.9f * (float)(k / 5);
        // Since 12 is a multiple of 6, the last argument is true for the same two types each time
        // round: the magnet (i % 12 = 5) and the crystal (11).
        BALL_Add(types[i % 12], x, z, 2.0f, i % 6 == 5);
    }
    // Settle the heaps, then keep them as every iteration's start.
    for (int f = 0; f < 60; f++)
    {
        MEM_F_Reset();
        // 60 frames of 0.02 s give the heaps 1.2 s of game time to settle.
        TIME_FrameSeconds = TIME_GameSeconds = 0.02f;
        LVL_Frame();
        // The frame's quads are never rendered, so they are dropped before the next frame adds its
        // own.
        MTL_DiscardAll();
    }
    memcpy(Heaps, BALL_Balls, sizeof Heaps);
    // Taken after settling, so it matches the balls just copied. The two must be restored
    // together.
    HeapCount = BALL_Count;
}

void TearDownWorld()
{
    PROC_DestroyAll();
    BALL_Count = 0;
    MTL_DiscardAll();
    DEV_Device->EndScene();
    DEV_Device = nullptr;
    // Withdrawn last, since EndScene still goes to the fake device, and before the caller's record
    // is freed.
    GPU_UseFake(nullptr);
}

void BM_WorldFrameAtCap(benchmark::State& state)
{
    std::unique_ptr<GPU_FakeRecord> record;
    SetUpWorld(record);
    for (auto _ : state)
    {
        // Restoring the balls falls inside the timed loop, so the result includes this copy.
        memcpy(BALL_Balls, Heaps, sizeof Heaps);
        BALL_Count = HeapCount;
        MEM_F_Reset();
        TIME_FrameSeconds = TIME_GameSeconds = 0.05f;
        LVL_Frame();
        MTL_DiscardAll();
    }
    state.counters["balls"] = (double)HeapCount;
    TearDownWorld();
}
BENCHMARK(BM_WorldFrameAtCap)->Unit(benchmark::kMicrosecond);

void BM_SubStepsAtLimit(benchmark::State& state)
{
    std::unique_ptr<GPU_FakeRecord> record;
    SetUpWorld(record);
    for (auto _ : state)
    {
        memcpy(BALL_Balls, Heaps, sizeof Heaps);
        BALL_Count = HeapCount;
        TIME_FrameSeconds = TIME_GameSeconds = 0.05f;
        BALL_Integrate();
        // The limit is passed directly instead of being derived from the frame time, so 20
        // sub-steps are asked for, twice what the whole-frame benchmark runs.
        LVL_SubSteps(LVL_MAX_SUBSTEPS);
    }
    TearDownWorld();
}
BENCHMARK(BM_SubStepsAtLimit)->Unit(benchmark::kMicrosecond);

} // namespace
