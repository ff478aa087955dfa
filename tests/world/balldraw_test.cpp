// Ball drawing (the fall into a black hole, the glow by state, a missing material) and the ball
// processes (models, a ball that went before its process ran, the Hover's voice).
#include <cmath>
#include <numbers>

#include "frame_fixture.h"
#include "graphics/spr.h"

namespace {

const float PI = std::numbers::pi_v<float>;

uint32_t Colour(float r, float g, float b)
{
    return SPR_PackColour(r, g, b, 1.0f);
}

} // namespace

// Past 1 the ball is swallowed in that frame; at exactly 1 it is drawn with radius 0 and stays.
TEST_F(WorldTest, FallIntoAHoleEndsPastOne)
{
    struct
    {
        float absorb, seconds;
        bool swallowed;
        float radius;
    } cases[] = { { 0.9975f, 0.001f, true, 2.0f },
                  { 0.625f, 0.125f, false, 0.0f },
                  { 0.25f, 0.05f, false, 1.2f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.absorb);
        BALL_Count = 0;
        balls.quads.clear();
        Ball* b = Add(BALL_TYPE_METAL, 0.0f, 0.0f);
        b->absorb = c.absorb;
        b->absorbTarget = Vector{ 10.0f, 0.0f, 0.0f };
        TIME_GameSeconds = c.seconds;
        EXPECT_EQ(BALL_Draw(b, &BALL_Types[BALL_TYPE_METAL], 0), c.swallowed);
        EXPECT_NEAR(b->radius, c.radius, 1e-5f);
        EXPECT_EQ(balls.quads.size(), 1u);
        if (!c.swallowed)
        {
            EXPECT_NEAR(b->position.x, 10.0f * c.seconds / 0.2f, 1e-5f);
        }
    }
}

// The first glow case that applies: a lit fuse; a counting cluster, which flashes doubled in the
// upper half of its phase (a pod's waiting ball pulses normally); a behaviour that is on; the
// plain pulse of a type without a behaviour. A behaviour that is off has no glow.
TEST_F(WorldTest, GlowFollowsTheBallsState)
{
    struct
    {
        const char* name;
        int type;
        float fuse;
        uint8_t stopped;
        float cluster;
        uint8_t queue;
        float phase;
        int quads;
        float r, g, b;
        float phaseAfter;
    } cases[] = {
        { "lit fuse", BALL_TYPE_BOMB, 0.25f, 0, 0.0f, 0, 1.0f, 1, 0.75f, 0.0f, 0.0f, 1.0f },
        { "cluster, upper half", BALL_TYPE_RED, 0.0f, 0, 0.5f, 0, 3.0f, 2, 1.0f, 0.0f, 0.0f, 3.5f },
        { "cluster, lower half", BALL_TYPE_RED, 0.0f, 0, 0.5f, 0, 1.0f, 0, 0.0f, 0.0f, 0.0f, 1.5f },
        { "cluster, in a pod queue", BALL_TYPE_RED, 0.0f, 0, 0.5f, 1, 1.0f, 1,
          (1.4f + 0.6f * cosf(1.07f)) * 0.5f, 0.0f, 0.0f, 1.07f },
        { "stop off", BALL_TYPE_STOP, 0.0f, 0, 0.0f, 0, 1.0f, 0, 0.0f, 0.0f, 0.0f, 1.0f },
        { "stop on", BALL_TYPE_STOP, 0.0f, 1, 0.0f, 0, 1.0f, 1, (1.0f + 0.2f * cosf(1.11f)) * 0.8f, 0.0f,
          0.0f, 1.11f },
    };
    TIME_GameSeconds = TIME_FrameSeconds = 0.02f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BALL_Count = 0;
        glow.quads.clear();
        Ball* b = Add(c.type, 0.0f, 0.0f);
        b->spriteHidden = 0;
        b->fuse = c.fuse;
        b->stopped = c.stopped;
        b->glowPhase = c.phase;
        BALL_Types[c.type].clusterTimer = c.cluster;
        BALL_ClusterTick = 0;
        BALL_Draw(b, &BALL_Types[c.type], c.queue);
        BALL_Types[c.type].clusterTimer = 0.0f;
        ASSERT_EQ((int)glow.quads.size(), c.quads);
        EXPECT_NEAR(b->glowPhase, c.phaseAfter, 1e-5f);
        EXPECT_EQ(BALL_ClusterTick, c.cluster > 0.1f && !c.queue);
        for (const auto& q : glow.quads)
            EXPECT_EQ(q[0].colour, Colour(c.r, c.g, c.b));
    }
}

TEST_F(WorldTest, MissingMaterialLeavesOnlyItsPiece)
{
    LVL_MtlBallGlow = nullptr;
    Ball* b = Add(BALL_TYPE_RED, 0.0f, 0.0f);
    BALL_Draw(b, &BALL_Types[BALL_TYPE_RED], 0);
    EXPECT_EQ(balls.quads.size(), 1u);
    LVL_MtlBalls = nullptr;
    b->magnetOn = 1;
    BALL_Draw(b, &BALL_Types[BALL_TYPE_RED], 0);
    EXPECT_EQ(balls.quads.size(), 1u);
    EXPECT_EQ(elec.quads.size(), 1u);
}

// A model ball's process hides the sprite and draws the mesh; one whose ball was deleted, or
// whose processes were ended, before its first turn ends without touching the table.
TEST_F(WorldTest, ProcessFollowsItsBallOrEnds)
{
    Add(BALL_TYPE_MOVE, 0.0f, 0.0f);
    Add(BALL_TYPE_CRYSTAL, 10.0f, 0.0f);
    Add(BALL_TYPE_METAL, 20.0f, 0.0f);
    BALL_Delete(0);
    PROC_RunAll();
    std::vector<Process*> processes;
    Process* p = nullptr;
    while (PROC_FindNext(&PROC_List, &p, BALL_Process))
        processes.push_back(p);
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0]->state, PROC_STATE_DYING);
    EXPECT_EQ(processes[1]->state, PROC_STATE_RUNNING);
    EXPECT_EQ(processes[1]->drawHandler, PROC_DRAW_MESH);
    EXPECT_EQ(BALL_Balls[0].spriteHidden, 1);
    EXPECT_EQ(processes[1]->placement.position.x, 10.0f);

    BALL_EndProcesses();
    Add(BALL_TYPE_HOVER, 0.0f, 0.0f);
    BALL_EndProcesses();
    PROC_RunAll();
    p = nullptr;
    while (PROC_FindNext(&PROC_List, &p, BALL_Process))
        EXPECT_EQ(p->state, PROC_STATE_DYING);
}

// A Hover ball at 4 units/s or slower never speaks; faster, it speaks at once when its voice
// timer ran down while slow, and never more than once in a frame.
TEST_F(WorldTest, HoverSpeaksOnlyWhenFast)
{
    Ball* ufo = Add(BALL_TYPE_HOVER, 0.0f, 0.0f);
    (void)ufo;
    auto voices = [&]() { return Count("SND_UFOV1") + Count("SND_UFOV2"); };
    for (int f = 0; f < 200; f++)
    {
        BALL_Balls[0].velocity = Vector{ 4.0f, 0.0f, 0.0f };
        PROC_RunAll();
        CollectSounds();
    }
    EXPECT_EQ(voices(), 0);
    int last = 0;
    for (int f = 0; f < 200; f++)
    {
        BALL_Balls[0].velocity = Vector{ 10.0f, 0.0f, 0.0f };
        PROC_RunAll();
        CollectSounds();
        int now = voices();
        EXPECT_LE(now - last, 1);
        if (f == 0)
        {
            EXPECT_EQ(now, 1);
        }
        last = now;
    }
}

TEST_F(WorldTest, BubbleSpriteWobblesAndRollersTurnWithTheirSpeed)
{
    Ball* bubble = Add(BALL_TYPE_BUBBLE, 0.0f, 0.0f);
    bubble->angle = PI / 4.0f - BALL_Types[BALL_TYPE_BUBBLE].spin * TIME_GameSeconds;
    LVL_Heading = 0.0f;
    BALL_Draw(bubble, &BALL_Types[BALL_TYPE_BUBBLE], 0);
    ASSERT_EQ(balls.quads.size(), 1u);
    // At angle pi/4: hx = radius, hz = 1.05 radius.
    EXPECT_NEAR(balls.quads[0][1].x - balls.quads[0][0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(balls.quads[0][0].z - balls.quads[0][2].z, 4.2f, 1e-4f);

    // Rolling across the gravity: the spin moves toward v.x / radius by at most 20 per frame.
    Ball* roller = Add(BALL_TYPE_METAL, 20.0f, 0.0f);
    roller->velocity = Vector{ 100.0f, 0.0f, 0.0f };
    Vector down = { 0.0f, -1.0f, 0.0f };
    MTX_BasisUpForwardT(&LVL_GravityFrame, &LVL_CurrentGravity, &down);
    roller->spin = 0.0f;
    BALL_Draw(roller, &BALL_Types[BALL_TYPE_METAL], 0);
    EXPECT_FLOAT_EQ(fabsf(roller->spin), 20.0f);
    for (int f = 0; f < 5; f++)
        BALL_Draw(roller, &BALL_Types[BALL_TYPE_METAL], 0);
    EXPECT_FLOAT_EQ(fabsf(roller->spin), 50.0f);
}
