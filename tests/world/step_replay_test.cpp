// A busy level stepped for a few hundred frames under a turning gravity gives one fixed digest of
// every ball's position and velocity: any change to the order or the arithmetic of the world
// step's collisions shows up here.
#include <cstdint>
#include <cstring>

#include "core/rand.h"
#include "frame_fixture.h"
#include "platform/wnd.h"
#include "world/blast.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

namespace {

uint32_t Fnv1a(uint32_t h, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// Shapes, walls, curved walls, containers, doors, pods and meters around heaps of balls of every
// type, some of them switched on.
void BuildBusyLevel()
{
    LVL_New();
    SHA_Add(SHA_TYPE_CROSS, -30.0f, 12.0f, 2.0f, 0.0f, 0.0f);
    SHA_Add(SHA_TYPE_LSHAPE, 0.0f, 14.0f, 2.0f, 0.7f, 1.0f);
    SHA_Add(SHA_TYPE_LINE, 28.0f, 10.0f, 2.0f, 1.3f, 0.0f);
    for (int w = 0; w < 6; w++)
    {
        WALL_Add();
        for (int p = 0; p < 12; p++)
            WALL_AddPoint(-33.0f + 6.0f * (float)p, -10.0f + 4.0f * (float)w + 0.8f * (float)(p % 2),
                          0.4f + 0.1f * (float)(p % 3));
    }
    for (int i = 0; i < 4; i++)
        CWA_Add(-30.0f + 20.0f * (float)i, 30.0f, 3.0f, 0.5f, 1.0f, 0.3f * (float)i, 0.5f);
    for (int i = 0; i < 4; i++)
        CON_Add(-30.0f + 20.0f * (float)i, 42.0f, 4.0f, 8.0f, 3.14159265f, 0.2f * (float)(i % 2), "RED3");
    for (int i = 0; i < 6; i++)
    {
        float x = -24.0f + 9.0f * (float)i;
        DOR_Add(i % 2 ? DOR_FORCEFIELD : DOR_NORMAL, Vector{ x, 0.0f, -22.0f },
                Vector{ x + 4.0f, 0.0f, -22.0f }, 0.5f, 0.3f, 0.4f, i % 4 < 2);
    }
    POD_Add(0, -40.0f, 22.0f, 4.0f, 0.0f, 1.0f, 0.5f, 6);
    POD_Add(1, 40.0f, 22.0f, 4.0f, 1.0f, 1.0f, 0.7f, 6);
    MET_Add(-12.0f, 24.0f, 3.0f, 3.2f);
    MET_Add(12.0f, 24.0f, 3.0f, 3.2f);
    BLAST_Add(Vector{ 0.0f, 0.0f, 0.0f }, 10.0f);

    const int types[] = { BALL_TYPE_METAL,   BALL_TYPE_RED,    BALL_TYPE_MAGNET, BALL_TYPE_GREEN,
                          BALL_TYPE_ICE,     BALL_TYPE_BLUE,   BALL_TYPE_METAL,  BALL_TYPE_YELLOW,
                          BALL_TYPE_BOUNCE,  BALL_TYPE_FIRE,   BALL_TYPE_STOP,   BALL_TYPE_METAL,
                          BALL_TYPE_CRYSTAL, BALL_TYPE_HOVER,  BALL_TYPE_BUBBLE, BALL_TYPE_MOVE,
                          BALL_TYPE_BOMB,    BALL_TYPE_BOUNCE, BALL_TYPE_METAL,  BALL_TYPE_RED };
    for (int i = 0; i < 64; i++)
    {
        int heap = i / 16, k = i % 16;
        float x = -34.0f + 18.0f * (float)heap + 3.7f * (float)(k % 4);
        float z = -46.0f + 3.7f * (float)(k / 4);
        int type = i == 40 ? BALL_TYPE_HOLE : types[i % 20];
        BALL_Add(type, x, z, type == BALL_TYPE_HOLE ? 1.5f : 1.6f + 0.1f * (float)(i % 5), i % 3 == 0);
    }
    CON_ResetGoals();
}

// The digest of every frame's balls, with the frame's game seconds varying from one sub-step to
// the cap, the gravity turning both ways by keys for a while, and the random generator's state.
uint32_t RunBusyLevel(int frames)
{
    uint32_t h = 2166136261u;
    for (int f = 0; f < frames; f++)
    {
        KEY_Held[VK_LEFT] = f >= 60 && f < 130;
        KEY_Held[VK_RIGHT] = f >= 200 && f < 260;
        TIME_FrameSeconds = TIME_GameSeconds = f % 7 == 3 ? 0.005f : (f % 5 == 1 ? 0.08f : 0.02f);
        LVL_Frame();
        TIME_GameTime += TIME_GameSeconds;
        h = Fnv1a(h, &BALL_Count, sizeof BALL_Count);
        for (int i = 0; i < BALL_Count; i++)
        {
            const Ball& b = BALL_Balls[i];
            const float values[] = { b.position.x, b.position.z, b.velocity.x, b.velocity.z };
            h = Fnv1a(h, values, sizeof values);
        }
    }
    uint32_t random = MATH_RandState();
    return Fnv1a(h, &random, sizeof random);
}

TEST_F(WorldTest, BusyLevelStepsToTheSameDigest)
{
    BuildBusyLevel();
    ASSERT_GT(BALL_Count, 70);
    const uint32_t digest = RunBusyLevel(400);
    KEY_Held[VK_LEFT] = KEY_Held[VK_RIGHT] = 0;
    LVL_New();
    EXPECT_EQ(digest, 0xf1485750u) << std::hex << digest;
}

} // namespace
