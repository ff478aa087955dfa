// A fixture for the world step and the ball interactions: an empty level in the playing state,
// the sound manager on the recording fake device with short samples for every sound the step
// plays (each play is logged by name), capturing ball materials, and a camera looking down at
// 800 x 600.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "platform/snd_device.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/ball_update.h"
#include "world/lvl.h"
#include "world/lvl_frame.h"

// A material that keeps a copy of every world quad handed to it.
class CaptureMaterial : public Material
{
  public:
    std::vector<std::vector<PNCT_Vect>> quads;

    CaptureMaterial() { batchType = MTL_BATCH_PNCT; }
    void Reset() override { quads.clear(); }
    void Parse(const char*) override {}
    void Render() override {}
    void Discard() override {}
    void AddChunk(const MTL_ChunkGeometry&, const Matrix&) override {}
    void AddQuadArray(const PNCT_Vect* corners) override { quads.emplace_back(corners, corners + 4); }
};

// A mono 16-bit WAV of a short tone, as the archive hands it over.
inline std::vector<uint8_t> TestWav(int frames = 2205)
{
    std::vector<uint8_t> w(44 + (size_t)frames * 2);
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&w[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { memcpy(&w[at], &v, 2); };
    memcpy(&w[0], "RIFF", 4);
    put32(4, (uint32_t)w.size() - 8);
    memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    put32(28, 44100);
    put16(32, 2);
    put16(34, 16);
    memcpy(&w[36], "data", 4);
    put32(40, (uint32_t)frames * 2);
    for (int i = 0; i < frames; i++)
        put16(44 + (size_t)i * 2, (uint16_t)(int16_t)((i % 50) * 400 - 10000));
    return w;
}

struct WorldTest : ::testing::Test
{
    SDEV_Fake fake{};
    CaptureMaterial balls, glow, elec, hole;
    std::vector<std::string> sounds; // every sample started, by name, in order
    int lastSerial = 0;

    void SetUp() override
    {
        PROC_DestroyAll();
        PROC_InitLists();
        BALL_Count = 0;
        BALL_ClearPairRetests();
        for (BallType& t : BALL_Types)
        {
            t.count = 0;
            t.clusterTimer = 0.0f;
        }
        for (float& timer : BALL_ClusterTimers)
            timer = 0.0f;
        BALL_MetalConnected = 0;

        AppState = 2;
        GameMode = 0;
        ED_Active = 0;
        ED_InEditor = 0;
        ED_BlinkHidden = 0;
        ED_Selection = EditorSelection{ -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
        PLAY_Paused = 0;
        PLAY_TiltTimer = 0.0f;
        PLAY_RestartTimer = 0.0f;
        PLAY_Complete = 0;
        PLAY_IrisClosure = 0.0f;
        HUD_PauseFade = 0.0f;
        FE_TipPage[0] = 0;
        WIN_InDisc = 1;

        memset(KEY_Held, 0, sizeof KEY_Held);
        KEY_LastKey = 0;
        KEY_Modifiers = 0;
        MOUSE_X = MOUSE_Y = 0.5f;
        MOUSE_LeftHeld = MOUSE_LeftPressed = MOUSE_RightHeld = MOUSE_RightPressed = 0;

        TIME_FrameSeconds = TIME_GameSeconds = 0.02f;
        TIME_Scale = 1.0f;
        TIME_GameTime = 0.0f;
        CFG_Width = 800;
        CFG_Height = 600;
        DEV_Viewport = GPU_Viewport{ 0, 0, 800, 600, 0.0f, 1.0f };

        LVL_Gravity = LVL_CurrentGravity = Vector{ 0.0f, 0.0f, 1.0f };
        LVL_DragFlag = LVL_DragUsed = 0;
        LVL_DragStart = LVL_DragCurrent = LVL_DragGravity = LVL_DragPointer = Vector{ 0.0f, 0.0f, 0.0f };
        LVL_TurnRate = LVL_TurnTarget = 0.0f;
        LVL_ClickPhase = 0.0f;
        LVL_BumpCooldown = LVL_BumpCount = 0.0f;
        LVL_BumpQuiet = 0;
        LVL_UsesMag = 0;
        LVL_UpdateGravity();
        CAM_Update();

        LVL_MtlBalls = &balls;
        LVL_MtlBallGlow = &glow;
        LVL_MtlBallElec = &elec;
        LVL_MtlBlackHole = &hole;
        MATH_SetRandState(1);

        SDEV_UseFake(&fake);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        APP_Active = APP_Ready = APP_HasFocus = 1;
        SND_EffectVolume = 1.0f;
        SND_FocusVolume = 1.0f;
        SND_EffectsOff = 0;
        ASSERT_TRUE(SND_Create());
        static const char* const ids[] = {
            "SND_CLICK01",       "SND_BOING",       "SND_GEMSHATTER",  "SND_BUMP01",   "SND_BUMP02",
            "SND_BLACKHOLESUCK", "SND_FIREICEFIZZ", "SND_BUBBLEPOP",   "SND_ACTIVATE", "SND_BOMB",
            "SND_EXPLO",         "SND_SCORE01",     "SND_CONCOMPLETE", "SND_UFOV1",    "SND_UFOV2",
        };
        std::vector<uint8_t> wav = TestWav();
        for (const char* id : ids)
            ASSERT_GT(SND_LoadSample(id, wav.data(), (int)wav.size()), 0) << id;
        for (int& channel : LVL_LoopChannels)
            channel = -1;
    }

    void TearDown() override
    {
        PROC_DestroyAll();
        BALL_Count = 0;
        LVL_MtlBalls = LVL_MtlBallGlow = LVL_MtlBallElec = LVL_MtlBlackHole = nullptr;
        SND_Destroy();
        SDEV_UseFake(nullptr);
    }

    // Logs the samples started since the last call (in the order they started), then stops every
    // voice so that each play finds a free buffer.
    void CollectSounds()
    {
        std::vector<std::pair<int, std::string>> fresh;
        for (const Voice& v : SND_Voices)
        {
            int serial = v.handle & 0xFFFFFF;
            if (v.handle && serial > lastSerial && v.sample)
                fresh.push_back({ serial, v.sample->name });
        }
        std::sort(fresh.begin(), fresh.end());
        for (const auto& [serial, name] : fresh)
        {
            sounds.push_back(name);
            lastSerial = serial;
        }
        for (int i = 0; i < SND_MAX_VOICES; i++)
            if (SND_Voices[i].handle)
                SND_Stop(SND_Voices[i].handle);
    }
    int Count(const char* id) const
    {
        int n = 0;
        for (const std::string& s : sounds)
            n += s == id;
        return n;
    }

    // One world step with the frame's real and game seconds, its sounds logged.
    void Step(float seconds = 0.02f)
    {
        TIME_FrameSeconds = TIME_GameSeconds = seconds;
        LVL_Frame();
        TIME_GameTime += TIME_GameSeconds;
        CollectSounds();
    }

    static Ball* Add(int type, float x, float z, float radius = 2.0f, bool on = false)
    {
        Ball* b = BALL_Add(type, x, z, radius, on);
        EXPECT_NE(b, nullptr);
        return b;
    }
};
