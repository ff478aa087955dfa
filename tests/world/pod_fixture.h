// Test help for the level objects on the floor (pods, shapes, meters, details, blast marks): the
// graphics fixture's recording device and material table, the sound manager on its recording
// fake with the samples these kinds play, empty level tables, the playing state outside the
// editor, the shared generator at a known state, and readers for what a frame put into a batch
// or started on a voice.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "core/cfg.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/gfx_fixture.h"
#include "graphics/math.h"
#include "graphics/quad.h"
#include "platform/snd_device.h"
#include "process/pfx.h"
#include "process/proc.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/ball_update.h"
#include "world/blast.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

// A mono 16-bit WAV entry with the 44-byte header, a short quiet tone.
inline std::vector<uint8_t> KindsWav(int rate = 22050)
{
    const int frames = rate / 20;
    std::vector<uint8_t> w(44 + (size_t)frames * 2);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            w[at + i] = (uint8_t)(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        w[at] = (uint8_t)v;
        w[at + 1] = (uint8_t)(v >> 8);
    };
    memcpy(&w[0], "RIFF", 4);
    put32(4, (uint32_t)(w.size() - 8));
    memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, (uint32_t)rate);
    put32(28, (uint32_t)rate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(&w[36], "data", 4);
    put32(40, (uint32_t)frames * 2);
    for (int i = 0; i < frames; i++)
        put16(44 + (size_t)i * 2, (uint16_t)(int16_t)(1000.0f * sinf((float)i * 0.2f)));
    return w;
}

struct KindsTest : GfxTest
{
    SDEV_Fake sound{};

    void SetUp() override
    {
        GfxTest::SetUp();
        SDEV_UseFake(&sound);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        SND_EffectsOff = 0;
        ASSERT_TRUE(SND_Create());
        for (const char* id : { "SND_PODALARM", "SND_PODMECH", "SND_PODPOP", "SND_METERALARM", "SND_EXPLO" })
        {
            std::vector<uint8_t> wav = KindsWav();
            ASSERT_GT(SND_LoadSample(id, wav.data(), (int)wav.size()), 0) << id;
        }
        PROC_InitLists();
        PFX_Reset();
        MATH_SetRandState(1);
        SetSeconds(0.02f);
        TIME_GameTime = 0.0f;
        AppState = 2;
        ED_Active = 0;
        ED_BlinkHidden = 0;
        ED_ClearSelection();
        HUD_PauseFade = 0.0f;
        MOUSE_LeftPressed = 0;
        GUI_MouseOverWidget = 0;
        PLAY_TiltTimer = 0.0f;
        PLAY_RestartTimer = 0.0f;
        PLAY_Complete = 0;
        LVL_SpeedValue = 0.0f;
        LVL_Gravity = Vector{ 0.0f, 0.0f, 1.0f };
        LVL_CurrentGravity = LVL_Gravity;
        LVL_MtlBalls = nullptr;
        LVL_MtlBallGlow = nullptr;
        LVL_MtlBallElec = nullptr;
        LVL_MtlBlackHole = nullptr;
        for (Material*& m : ENV_Materials)
            m = nullptr;
        BALL_Count = 0;
        SHA_Count = 0;
        SHA_Last = nullptr;
        POD_Count = 0;
        MET_Count = 0;
        DTL_Count = 0;
        DTL_LastAdded = nullptr;
        CON_ContainerCount = 0;
        WALL_Count = 0;
        CWA_Count = 0;
        DOR_Count = 0;
        BLAST_Clear();
        BALL_ClearPairRetests();
        SHA_BuildLinks();
        POD_CountTypes();
    }

    void TearDown() override
    {
        BALL_EndProcesses();
        PROC_DestroyAll();
        PFX_Reset();
        SND_Destroy();
        SDEV_UseFake(nullptr);
        BALL_Count = 0;
        SHA_Count = 0;
        POD_Count = 0;
        MET_Count = 0;
        DTL_Count = 0;
        AppState = 0;
        GfxTest::TearDown();
    }

    static void SetSeconds(float seconds)
    {
        TIME_GameSeconds = seconds;
        TIME_FrameSeconds = seconds;
    }

    // A world-quad material by content id, as content defines them.
    static Material* Quads(const char* id, const char* order = "FX")
    {
        std::string text = std::string("#MRM(QUAD_PNCT) #ORDER(") + order + ")";
        return MTL_Get(Load(id, text.c_str()));
    }

    // The corners of every quad a batch holds, in the order they were added (four per quad,
    // undoing the two-triangle storage).
    static std::vector<PNCT_Vect> Corners(Material* m)
    {
        std::vector<PNCT_Vect> out;
        MRM_Quad_PNCT* batch = (MRM_Quad_PNCT*)m;
        for (QuadBuffer_PNCT* b = batch ? batch->head : nullptr; b; b = b->next)
            for (int q = 0; q + 6 <= b->used; q += 6)
            {
                out.push_back(b->vertices[q]);
                out.push_back(b->vertices[q + 1]);
                out.push_back(b->vertices[q + 2]);
                out.push_back(b->vertices[q + 5]);
            }
        return out;
    }

    static int QuadCount(Material* m) { return (int)Corners(m).size() / 4; }

    // Empties every batch and the frame memory, as the end of a frame does.
    static void EndFrame()
    {
        MTL_DiscardAll();
        MEM_F_Reset();
    }

    // Voices started on the sample and still held (the fake output never finishes one).
    static std::vector<const Voice*> Voices(const char* id)
    {
        std::vector<const Voice*> out;
        for (const Voice& v : SND_Voices)
            if (v.handle && v.sample && strcmp(v.sample->name, id) == 0)
                out.push_back(&v);
        return out;
    }

    static int Plays(const char* id) { return (int)Voices(id).size(); }

    // The frequency the device plays a voice at (the samples run at 22,050 Hz, so this is the
    // frequency value the code set).
    static uint32_t Frequency(const Voice* v)
    {
        SDEV_BufferInfo info;
        return SDEV_Inspect(v->buffer, &info) ? info.frequency : 0;
    }

    static uint8_t Red(uint32_t c) { return (uint8_t)(c >> 16); }
    static uint8_t Green(uint32_t c) { return (uint8_t)(c >> 8); }
    static uint8_t Blue(uint32_t c) { return (uint8_t)c; }

    static Vector Floor(float heading) { return Vector{ sinf(heading), 0.0f, cosf(heading) }; }
};
