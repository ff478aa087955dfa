// The world step over a full level on the recording device (nothing is rasterised): 100 balls,
// the members of 5 shapes among them and the rest of mixed types lying in touching heaps, with
// full tables of every other kind; one whole frame at the game-time cap (10 sub-steps, the floor
// details drawn first as the frame does), and the sub-step pass alone at its limit of 20.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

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
#include "world/blast.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/lvl_frame.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

namespace {

Ball Heaps[BALL_CAPACITY];
int HeapCount;
BlastMark Marks[BLAST_MAX_MARKS];

// The floor kinds: 5 shapes (41 member balls), 50 details, 5 pods (holding their fire, as the
// table is full), 5 meters that never burst and 20 blast marks.
int AddFloorKinds()
{
    const int shapes[] = { SHA_TYPE_CROSS, SHA_TYPE_LSHAPE, SHA_TYPE_LINE, SHA_TYPE_TSHAPE, SHA_TYPE_CROSS };
    for (int i = 0; i < SHA_MAX_SHAPES; i++)
        SHA_Add(shapes[i], -36.0f + 18.0f * (float)i, 10.0f, 2.0f, 0.3f * (float)i, i == 4 ? 1.0f : 0.0f);
    for (int i = 0; i < DTL_MAX_DETAILS; i++)
        DTL_Add("TEX_D_ARROW01", -45.0f + 9.0f * (float)(i % 10), -45.0f + 18.0f * (float)(i / 10), 4.0f,
                4.0f, 0.0f, 0.5f);
    for (int i = 0; i < POD_MAX_PODS; i++)
        POD_Add(i, -40.0f + 20.0f * (float)i, 25.0f, 4.0f, 0.0f, 1.0f, 1.0f, 0);
    for (int i = 0; i < MET_MAX_METERS; i++)
        MET_Add(-40.0f + 20.0f * (float)i, 32.0f, 3.0f, 3.2f);
    for (int i = 0; i < BLAST_MAX_MARKS; i++)
        BLAST_Add(Vector{ -45.0f + 4.5f * (float)i, 0.0f, 0.0f }, 15.0f);
    return BALL_Count;
}

// Full tables of the fixed and moving obstacles above the heaps: 8 containers, 30 walls of 30
// points, 20 curved walls and 20 doors, half of them force fields.
void AddObstacles()
{
    for (int i = 0; i < CON_CAPACITY; i++)
        CON_Add(-42.0f + 12.0f * (float)i, 40.0f, 4.0f, 8.0f, 3.14159265f, 0.2f * (float)(i % 2), "RED3");
    for (int w = 0; w < WALL_CAPACITY; w++)
    {
        WALL_Add();
        for (int p = 0; p < WALL_MAX_POINTS; p++)
            WALL_AddPoint(-40.0f + 2.75f * (float)p, -14.0f + 1.6f * (float)w + 0.4f * (float)(p % 2),
                          0.4f + 0.1f * (float)(p % 3));
    }
    for (int i = 0; i < CWA_CAPACITY; i++)
        CWA_Add(-38.0f + 8.0f * (float)(i % 10), 48.0f - 8.0f * (float)(i / 10) - 14.0f, 3.0f, 0.5f, 1.0f,
                0.3f * (float)i, 0.5f);
    for (int i = 0; i < DOR_CAPACITY; i++)
    {
        float x = -40.0f + 4.0f * (float)i;
        DOR_Add(i % 2 ? DOR_FORCEFIELD : DOR_NORMAL, Vector{ x, 0.0f, -20.0f },
                Vector{ x + 3.0f, 0.0f, -20.0f }, 0.5f, 1.0f, 1.0f, i % 4 < 2);
    }
}

// The device, the ball materials and 100 balls in four heaps against the arena's lower edge.
void SetUpWorld(std::unique_ptr<GPU_FakeRecord>& record)
{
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
    const char* const ids[] = { "MTL_BALLS",   "MTL_BALLGLOW",   "MTL_BALLELEC", "MTL_BLACKHOLE", "MTL_SIGN",
                                "MTL_SIGNNOS", "MTL_FORCEARROW", "MTL_SHADOW",   "MTL_EDMARK" };
    for (const char* id : ids)
        MTL_Load_MEM(id, MEM_StrDup("#MRM(QUAD_PNCT) #ORDER(BALLS) #BLEND(BLEND_ALPHA)"));
    for (const char* name : ENV_MaterialNames)
    {
        std::string id = std::string("MTL_E00_") + name;
        MTL_Load_MEM(id.c_str(), MEM_StrDup("#MRM(QUAD_PNCT) #ORDER(WALL) #BLEND(BLEND_ALPHA)"));
    }
    MTL_ParseAll();
    for (int i = 0; i < ENV_MATERIALS; i++)
        ENV_Materials[i] = ENV_QuadMaterial((std::string("MTL_E00_") + ENV_MaterialNames[i]).c_str());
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
                          BALL_TYPE_HOVER,  BALL_TYPE_STOP,   BALL_TYPE_METAL, BALL_TYPE_BOUNCE };
    BALL_Count = 0;
    SHA_BuildLinks();
    POD_CountTypes();
    const int members = AddFloorKinds();
    for (int i = 0; i < BALL_CAPACITY - members; i++)
    {
        int heap = i / 25, k = i % 25;
        float x = -30.0f + 20.0f * (float)heap + 3.9f * (float)(k % 5);
        float z = -45.0f + 3.9f * (float)(k / 5);
        BALL_Add(types[i % 12], x, z, 2.0f, i % 6 == 5);
    }
    AddObstacles();
    CON_ResetGoals();
    // Settle the heaps, then keep them as every iteration's start.
    for (int f = 0; f < 60; f++)
    {
        MEM_F_Reset();
        TIME_FrameSeconds = TIME_GameSeconds = 0.02f;
        LVL_Frame();
        MTL_DiscardAll();
    }
    memcpy(Heaps, BALL_Balls, sizeof Heaps);
    HeapCount = BALL_Count;
    memcpy(Marks, BLAST_Marks, sizeof Marks);
}

void TearDownWorld()
{
    PROC_DestroyAll();
    BALL_Count = 0;
    SHA_Count = 0;
    DTL_Count = 0;
    POD_Count = 0;
    MET_Count = 0;
    MTL_DiscardAll();
    DEV_Device->EndScene();
    DEV_Device = nullptr;
    GPU_UseFake(nullptr);
}

void BM_WorldFrameAtCap(benchmark::State& state)
{
    std::unique_ptr<GPU_FakeRecord> record;
    SetUpWorld(record);
    for (auto _ : state)
    {
        memcpy(BALL_Balls, Heaps, sizeof Heaps);
        BALL_Count = HeapCount;
        memcpy(BLAST_Marks, Marks, sizeof Marks);
        MEM_F_Reset();
        TIME_FrameSeconds = TIME_GameSeconds = 0.05f;
        DTL_Draw();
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
        LVL_SubSteps(LVL_MAX_SUBSTEPS);
    }
    TearDownWorld();
}
BENCHMARK(BM_SubStepsAtLimit)->Unit(benchmark::kMicrosecond);

} // namespace
