// The fixture of the container, wall and door tests: recording materials under the ids the
// world looks up, the environment's slots pointed at recorders, the sound manager on the fake
// device with the world's samples and loop channels, and the world's globals in a known state.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/snd_device.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/wall.h"

// The four corners in the order the drawing code passed them. An array, unlike a bare pointer, can
// be stored by value in a vector.
typedef std::array<PNCT_Vect, 4> Quad;

// A world-quad batch that keeps every quad handed to it.
struct Recorder : Material
{
    // Quads pile up over successive draws until Reset, Render or Discard empties the list, so a
    // test that counts them clears first.
    std::vector<Quad> quads;

    // No definition text is parsed for a recorder, so the constructor fills in the base fields by
    // hand.
    explicit Recorder(const char* id)
    {
        // Zeroing the whole name and then copying at most MTL_NAME_SIZE - 1 characters keeps it
        // terminated even for an id that is too long.
        memset(name, 0, sizeof name);
        strncpy(name, id, MTL_NAME_SIZE - 1);
        definition = nullptr;
        batchType = MTL_BATCH_PNCT;
        order = MTL_ORDER_OPAQUE;
        texture = 0;
        blend = 0;
        next = nullptr;
        clamp = 0;
        unlit = noFog = noCull = noZBuffer = 0;
    }
    void Reset() override { quads.clear(); }
    void Parse(const char*) override {}
    void Render() override { quads.clear(); }
    void Discard() override { quads.clear(); }
    void AddChunk(const MTL_ChunkGeometry&, const Matrix&) override {}
    using Material::AddQuadArray;
    // The corners are copied because the array belongs to the caller. The using line above keeps
    // the base class's other overloads visible, which this override would otherwise hide.
    void AddQuadArray(const PNCT_Vect* c) override { quads.push_back(Quad{ c[0], c[1], c[2], c[3] }); }
};

inline Vector At(const PNCT_Vect& v)
{
    return Vector{ v.x, v.y, v.z };
}

// The texture coordinates are checked along with the position, since a division by a zero length
// can spoil either. Colour is left out.
inline bool Finite(const Quad& q)
{
    for (const PNCT_Vect& v : q)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.u) ||
            !std::isfinite(v.v))
            return false;
    return true;
}

struct WorldKindsTest : ::testing::Test
{
    // The sound device is given this object's address, so it must outlive the sound manager;
    // TearDown destroys the manager before detaching it.
    SDEV_Fake fake{};
    Recorder *sign, *digits, *shadow, *arrow, *glow, *balls, *mark;
    Recorder* env[ENV_MATERIALS];

    static Recorder* Register(const char* id)
    {
        Recorder* r = new Recorder(id);
        MTL_Register(r);
        return r;
    }

    void SetUp() override
    {
        // Clears the material table first, so that the ids below find this test's recorders and
        // not those of an earlier test.
        MTL_Init();
        sign = Register("MTL_SIGN");
        digits = Register("MTL_SIGNNOS");
        shadow = Register("MTL_SHADOW");
        arrow = Register("MTL_FORCEARROW");
        glow = Register("MTL_BALLGLOW");
        balls = Register("MTL_BALLS");
        mark = Register("MTL_EDMARK");
        // Each environment recorder can be reached both by its id and through its ENV_Materials
        // slot, so a draw is recorded whichever way it finds the material.
        for (int i = 0; i < ENV_MATERIALS; i++)
        {
            env[i] = Register((std::string("MTL_E00_") + ENV_MaterialNames[i]).c_str());
            ENV_Materials[i] = env[i];
        }
        LVL_MtlBalls = balls;
        LVL_MtlEdMark = mark;
        ENV_WallFrames = 1;
        ENV_WallJointFrames = 1;

        // The fake has to be in place before SND_Create, so that the manager is built on it.
        SDEV_UseFake(&fake);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        APP_Active = 1;
        APP_Ready = 1;
        APP_HasFocus = 1;
        SND_EffectVolume = 1.0f;
        SND_FocusVolume = 1.0f;
        SND_EffectsOff = 0;
        SND_NextFrequency = SND_BASE_FREQUENCY;
        ASSERT_TRUE(SND_Create());
        // Samples are loaded before the loop channels are added, because the channels name two of
        // them.
        for (const char* id :
             { "SND_CONONEIN", "SND_CONCOMPLETE", "SND_CONONEOUT", "SND_CONUNCOMPLETE", "SND_FORCEON",
               "SND_FORCEOFF", "SND_ACTIVATE", "SND_FORCEFIELD", "SND_DOORSLIDE" })
            LoadSample(id);
        SND_ClearChannels();
        LVL_LoopChannels[LVL_LOOP_FORCEFIELD] =
            SND_AddChannel("SND_FORCEFIELD", 0.3f, 0.6f, 1.0f, true, false);
        LVL_LoopChannels[LVL_LOOP_DOORSLIDE] = SND_AddChannel("SND_DOORSLIDE", 0.3f, 0.6f, 1.0f, true, false);

        // Zeroing the counts empties the tables but does not wipe the entries, so old values may
        // remain in unused slots.
        CON_ContainerCount = 0;
        CON_Last = nullptr;
        WALL_Count = 0;
        CWA_Count = 0;
        CWA_Last = nullptr;
        DOR_Count = 0;
        BALL_Count = 0;
        CollisionFlags = 0;
        // The container tests use 2 as the state in play and 6 as level select.
        AppState = 2;
        ED_Active = 0;
        ED_BlinkHidden = 0;
        ED_ClearSelection();
        HUD_PauseFade = 0.0f;
        GUI_MouseOverWidget = 0;
        MOUSE_LeftPressed = 0;
        KEY_LastKey = 0;
        // Puts the pointer well away from the pens that the tests place near the origin.
        PointerFloorPoint[0] = PointerFloorPoint[1] = 1000.0f;
        // Both clocks advance 0.02 seconds a frame. A test gets a pause by setting only
        // TIME_GameSeconds to 0.
        TIME_FrameSeconds = 0.02f;
        TIME_GameSeconds = 0.02f;
        TIME_Scale = 1.0f;
        TIME_GameTime = 0.0f;
        TIME_RealTime = 0.0f;
        // A fixed seed makes random choices repeat, whichever tests ran before.
        MATH_SetRandState(1);
    }

    void TearDown() override
    {
        SND_ClearChannels();
        SND_Destroy();
        SDEV_UseFake(nullptr);
        // These globals outlive the test, so they must not go on pointing at its recorders.
        for (Material*& m : ENV_Materials)
            m = nullptr;
        LVL_MtlBalls = nullptr;
        LVL_MtlEdMark = nullptr;
        MTL_Init();
    }

    // A short silent WAV under the id.
    static void LoadSample(const char* id)
    {
        // 44 header bytes and 400 data bytes; in 16-bit samples zeros are silence.
        std::vector<uint8_t> wav(44 + 400, 0);
        // WAV numbers are stored low byte first: 22050, or 0x5622, becomes 22 56 00 00.
        auto put32 = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; i++)
                wav[at + i] = (uint8_t)(v >> (8 * i));
        };
        auto put16 = [&](int at, uint32_t v) {
            wav[at] = (uint8_t)v;
            wav[at + 1] = (uint8_t)(v >> 8);
        };
        memcpy(&wav[0], "RIFF", 4);
        // The RIFF size leaves out the first 8 bytes: 444 - 8 = 436.
        put32(4, 36 + 400);
        memcpy(&wav[8], "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, 1);
        put32(24, 22050);
        // Bytes per second: 22050 mono samples of 2 bytes each. It has to change together with the
        // rate, channel and bit fields.
        put32(28, 44100);
        put16(32, 2);
        put16(34, 16);
        memcpy(&wav[36], "data", 4);
        put32(40, 400);
        ASSERT_NE(SND_LoadSample(id, wav.data(), (int)wav.size()), 0) << id;
    }

    // The ids of the sounds started since the last call, in the order they started.
    std::vector<std::string> Played()
    {
        // Voices sit in slot order, not in starting order. Sorting pairs compares handles first,
        // which gives the starting order as long as later sounds get larger handles.
        std::vector<std::pair<int, std::string>> started;
        for (const Voice& v : SND_Voices)
            if (v.handle && v.sample)
                started.push_back({ v.handle, v.sample->name });
        std::sort(started.begin(), started.end());
        std::vector<std::string> ids;
        for (auto& s : started)
            ids.push_back(s.second);
        // Stopping everything keeps these sounds out of the next call's list. The names have been
        // copied by then, so nothing is lost.
        SND_StopAll();
        return ids;
    }

    static void ClearQuads()
    {
        for (int i = 1; i < MTL_MAX_MATERIALS; i++)
            if (Material* m = MTL_Get(i))
                m->Discard();
    }

    // A ball in the table at rest at (x, z).
    static Ball* PutBall(int type, float x, float z, float radius)
    {
        Ball* b = &BALL_Balls[BALL_Count++];
        // The slot may still hold a ball from an earlier test. Zeroing it also sets absorb to 0,
        // so the ball counts as not being swallowed.
        memset(b, 0, sizeof *b);
        b->type = type;
        b->shape = -1;
        b->radius = b->baseRadius = radius;
        b->position = b->previous = Vector{ x, 0.0f, z };
        return b;
    }
};
