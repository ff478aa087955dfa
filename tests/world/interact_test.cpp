// Ball against ball: ice and fire, crystals, bubbles, black holes, the push and the placement
// probe; explosions, clicks on behaviour balls, colour clusters.
#include <cmath>

#include "frame_fixture.h"
#include "ui/gui.h"

namespace {

// A ball's process, if one runs for that index.
bool HasProcessFor(int index)
{
    Process* p = nullptr;
    while (PROC_FindNext(&PROC_List, &p, BALL_Process))
        if (p->params[0].i == index)
            return true;
    return false;
}

std::vector<int> Types()
{
    std::vector<int> types;
    for (int i = 0; i < BALL_Count; i++)
        types.push_back(BALL_Balls[i].type);
    return types;
}

} // namespace

// The smaller ball melts unless the other is less than 1.5 times its size; then both do.
TEST_F(WorldTest, IceAndFireMeltBySize)
{
    struct
    {
        float ice, fire;
        bool iceDies, fireDies;
    } cases[] = { { 2, 4, true, false }, { 4, 2, false, true }, { 3, 4, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.ice << " on " << c.fire);
        PROC_DestroyAll();
        PROC_InitLists();
        BALL_Count = 0;
        sounds.clear();
        Ball* ice = Add(BALL_TYPE_ICE, 0.0f, 0.0f, c.ice);
        Add(BALL_TYPE_FIRE, c.ice + c.fire - 0.1f, 0.0f, c.fire);
        BALL_Collide(ice, 1.0f, false);
        CollectSounds();
        EXPECT_EQ(BALL_Balls[0].dying != 0.0f, c.iceDies);
        EXPECT_EQ(BALL_Balls[1].dying != 0.0f, c.fireDies);
        EXPECT_EQ(HasProcessFor(0), c.iceDies);
        EXPECT_EQ(HasProcessFor(1), c.fireDies);
        EXPECT_EQ(Count("SND_FIREICEFIZZ"), 1);
    }
}

TEST_F(WorldTest, CrystalBreaksAboveSeventyAndBubbleBurstsOnIce)
{
    for (float speed : { 69.0f, 71.0f })
    {
        BALL_EndProcesses();
        BALL_Count = 0;
        Ball* gem = Add(BALL_TYPE_CRYSTAL, 0.0f, 0.0f);
        Add(BALL_TYPE_RED, 3.9f, 0.0f);
        gem->velocity = Vector{ speed, 0.0f, 0.0f };
        BALL_Collide(gem, 1.0f, false);
        EXPECT_EQ(gem->dying != 0.0f, speed > 70.0f) << speed;
    }

    BALL_EndProcesses();
    BALL_Count = 0;
    sounds.clear();
    Ball* bubble = Add(BALL_TYPE_BUBBLE, 0.0f, 0.0f);
    Add(BALL_TYPE_ICE, 3.9f, 0.0f);
    BALL_Collide(&BALL_Balls[1], 1.0f, false);
    CollectSounds();
    EXPECT_EQ(bubble->dying, 1.0f);
    EXPECT_EQ(BALL_Balls[1].dying, 0.0f);
    EXPECT_EQ(Count("SND_BUBBLEPOP"), 1);
    BALL_UpdateAll();
    EXPECT_EQ(Types(), (std::vector<int>{ BALL_TYPE_ICE }));
}

// A free ball within 0.7 of the touching distance starts to fall in; the hole never pushes.
TEST_F(WorldTest, BlackHoleCapturesFreeBallsWellInside)
{
    struct
    {
        const char* name;
        float fraction;
        int shape;
        uint8_t editing;
        bool captured;
    } cases[] = {
        { "inside", 0.65f, -1, 0, true },
        { "outside 0.7", 0.75f, -1, 0, false },
        { "member", 0.65f, 0, 0, false },
        { "editor view", 0.65f, -1, 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BALL_Count = 0;
        sounds.clear();
        ED_Active = c.editing;
        Add(BALL_TYPE_HOLE, 0.0f, 0.0f);
        Ball* b = Add(BALL_TYPE_METAL, 4.0f * c.fraction, 0.0f);
        b->shape = c.shape;
        BALL_Collide(b, 1.0f, false);
        CollectSounds();
        EXPECT_EQ(b->absorb != 0.0f, c.captured);
        EXPECT_EQ(Count("SND_BLACKHOLESUCK"), c.captured ? 1 : 0);
        EXPECT_EQ(b->position.x, 4.0f * c.fraction);
        EXPECT_EQ(BALL_Balls[0].position.x, 0.0f);
    }
    ED_Active = 0;
}

// The push parts the pair by half the overlap each (a probe by a tenth, and without touching the
// crystal or the hole it meets); coincident centres part along x.
TEST_F(WorldTest, PushPartsPairsAndProbesOnlyPush)
{
    Ball* a = Add(BALL_TYPE_METAL, 0.0f, 0.0f);
    Ball* b = Add(BALL_TYPE_METAL, 3.0f, 0.0f);
    BALL_Collide(a, 1.0f, false);
    EXPECT_FLOAT_EQ(a->position.x, -0.5f);
    EXPECT_FLOAT_EQ(b->position.x, 3.5f);
    EXPECT_EQ(CollisionFlags & HIT_BALL, HIT_BALL);

    BALL_Count = 0;
    a = Add(BALL_TYPE_METAL, 5.0f, 5.0f);
    b = Add(BALL_TYPE_METAL, 5.0f, 5.0f);
    BALL_Collide(a, 1.0f, false);
    EXPECT_FLOAT_EQ(a->position.x, 7.0f);
    EXPECT_FLOAT_EQ(b->position.x, 3.0f);
    EXPECT_EQ(a->position.z, 5.0f);

    BALL_EndProcesses();
    BALL_Count = 0;
    sounds.clear();
    Ball* gem = Add(BALL_TYPE_CRYSTAL, 3.0f, 0.0f);
    gem->velocity = Vector{ 100.0f, 0.0f, 0.0f };
    Add(BALL_TYPE_HOLE, -1.0f, 0.0f);
    Ball probe = {};
    probe.type = BALL_TYPE_SHAPE;
    probe.shape = -1;
    probe.radius = probe.baseRadius = 2.0f;
    probe.position = probe.previous = Vector{ 0.0f, 0.0f, 0.0f };
    BALL_Collide(&probe, 1.0f, true);
    CollectSounds();
    EXPECT_EQ(gem->dying, 0.0f);
    EXPECT_EQ(probe.absorb, 0.0f);
    EXPECT_TRUE(sounds.empty());
    EXPECT_FLOAT_EQ(gem->position.x, 3.1f);
    EXPECT_EQ(BALL_Balls[1].position.x, -1.0f);
}

// Radius 15: bombs within 22.5 light with a short fuse, other free balls within 15 pop, shape
// members stay; the caller's index and loop position follow deletions before it.
TEST_F(WorldTest, ExplosionPopsLightsAndKeepsTheCallersPlace)
{
    Add(BALL_TYPE_METAL, 10.0f, 0.0f);             // pops
    Add(BALL_TYPE_METAL, 16.0f, 0.0f);             // stays
    Ball* near = Add(BALL_TYPE_BOMB, 0.0f, 20.0f); // lights
    Add(BALL_TYPE_BOMB, 0.0f, -23.0f);             // stays unlit
    Ball* member = Add(BALL_TYPE_METAL, 5.0f, 0.0f);
    member->shape = 0;
    Ball* lit = Add(BALL_TYPE_BOMB, -10.0f, 0.0f); // already lit: pops
    lit->fuse = 0.5f;
    (void)near;
    BALL_Explode(0.0f, 0.0f, 15.0f, nullptr, nullptr);
    ASSERT_EQ(BALL_Count, 4);
    EXPECT_EQ(BALL_Balls[0].position.x, 16.0f);
    EXPECT_EQ(BALL_Balls[1].fuse, 0.01f);
    EXPECT_EQ(BALL_Balls[2].fuse, 0.0f);
    EXPECT_EQ(BALL_Balls[3].shape, 0);

    // The exploding ball at index 2 of five; '+' pops, '.' stays.
    const char* layouts[] = { "+.B..", "..B++", "++B+.", "..B.." };
    for (const char* layout : layouts)
    {
        SCOPED_TRACE(layout);
        BALL_EndProcesses();
        BALL_Count = 0;
        for (int k = 0; k < 5; k++)
        {
            float x = layout[k] == '+' ? 3.0f * (float)(k + 1) : 40.0f;
            Add(layout[k] == 'B' ? BALL_TYPE_MOVE : BALL_TYPE_METAL, layout[k] == 'B' ? 0.0f : x, 0.0f);
        }
        int self = 2, loop = 2;
        BALL_Explode(0.0f, 0.0f, 15.0f, &self, &loop);
        int before = (layout[0] == '+') + (layout[1] == '+');
        EXPECT_EQ(self, 2 - before);
        EXPECT_EQ(loop, 2 - before);
        EXPECT_EQ(BALL_Balls[self].type, BALL_TYPE_MOVE);
    }
}

// A fuse that burns out inside the per-frame pass explodes there; the pass goes on over the
// balls that remain, whose type lists stay right.
TEST_F(WorldTest, BombInThePassRemovesItselfAndItsVictims)
{
    Add(BALL_TYPE_METAL, -40.0f, 0.0f);
    Add(BALL_TYPE_RED, -5.0f, 0.0f);
    Ball* bomb = Add(BALL_TYPE_BOMB, 0.0f, 0.0f);
    Add(BALL_TYPE_METAL, 40.0f, 0.0f);
    Add(BALL_TYPE_RED, 5.0f, 0.0f);
    bomb->fuse = 0.01f;
    BALL_UpdateAll();
    CollectSounds();
    EXPECT_EQ(Types(), (std::vector<int>{ BALL_TYPE_METAL, BALL_TYPE_METAL }));
    const BallType& metal = BALL_Types[BALL_TYPE_METAL];
    ASSERT_EQ(metal.count, 2);
    EXPECT_EQ(metal.balls[0], 0);
    EXPECT_EQ(metal.balls[1], 1);
    EXPECT_EQ(BALL_Types[BALL_TYPE_RED].count, 0);
    EXPECT_EQ(BALL_Types[BALL_TYPE_BOMB].count, 0);
    EXPECT_EQ(Count("SND_EXPLO"), 1);
}

TEST_F(WorldTest, BombClickedTwiceLightsOnce)
{
    Ball* bomb = Add(BALL_TYPE_BOMB, 10.0f, 10.0f);
    PointerFloorPoint[0] = 10.5f;
    PointerFloorPoint[1] = 10.0f;
    GUI_MouseOverWidget = 0;
    for (int click = 0; click < 2; click++)
    {
        MOUSE_LeftPressed = 1;
        BALL_UpdateAll();
        CollectSounds();
    }
    MOUSE_LeftPressed = 0;
    EXPECT_EQ(Count("SND_ACTIVATE"), 1);
    EXPECT_EQ(Count("SND_BOMB"), 1);
    EXPECT_FLOAT_EQ(bomb->fuse, 1.0f - 2.0f * TIME_FrameSeconds);
}

// Every ball of the colour touching as one group for more than a second of real time bursts; a
// group that parts earlier, or a lone ball, starts again.
TEST_F(WorldTest, ClusterBurstsAfterASecondTogether)
{
    struct
    {
        const char* name;
        int frames;     // of 0.25 s together
        bool partAfter; // then apart for one frame
        bool burst;
    } cases[] = {
        { "1.0 s", 4, false, false },
        { "1.25 s", 5, false, true },
        { "0.75 s then apart", 3, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BALL_Count = 0;
        BALL_ClusterTimers[0] = 0.0f;
        Add(BALL_TYPE_RED, 0.0f, 0.0f);
        Add(BALL_TYPE_RED, 4.2f, 0.0f);
        for (int f = 0; f < c.frames; f++)
        {
            TIME_FrameSeconds = 0.25f;
            BALL_UpdateAll();
            BALL_CheckCluster(BALL_TYPE_RED, &BALL_ClusterTimers[0]);
        }
        EXPECT_EQ(BALL_Count == 0, c.burst);
        if (c.partAfter)
        {
            BALL_Balls[1].position.x = 20.0f;
            BALL_UpdateAll();
            BALL_CheckCluster(BALL_TYPE_RED, &BALL_ClusterTimers[0]);
            EXPECT_EQ(BALL_ClusterTimers[0], 0.0f);
            EXPECT_EQ(BALL_Types[BALL_TYPE_RED].clusterTimer, 0.0f);
        }
    }

    BALL_Count = 0;
    Add(BALL_TYPE_RED, 0.0f, 0.0f);
    for (int f = 0; f < 10; f++)
    {
        BALL_UpdateAll();
        BALL_CheckCluster(BALL_TYPE_RED, &BALL_ClusterTimers[0]);
    }
    EXPECT_EQ(BALL_Count, 1);
    EXPECT_EQ(BALL_ClusterTimers[0], 0.0f);
}

// The burst deletes exactly the reds, wherever they lie among the other balls.
TEST_F(WorldTest, ClusterBurstDeletesExactlyItsColour)
{
    const int types[] = { BALL_TYPE_METAL, BALL_TYPE_RED, BALL_TYPE_METAL,
                          BALL_TYPE_RED,   BALL_TYPE_RED, BALL_TYPE_BLUE };
    const float x[] = { -40.0f, 0.0f, 30.0f, 4.0f, 8.0f, -30.0f };
    for (int k = 0; k < 6; k++)
        Add(types[k], x[k], 0.0f);
    BALL_UpdateAll();
    BALL_ClusterTimers[0] = 0.95f;
    TIME_FrameSeconds = 0.1f;
    BALL_CheckCluster(BALL_TYPE_RED, &BALL_ClusterTimers[0]);
    CollectSounds();
    EXPECT_EQ(Types(), (std::vector<int>{ BALL_TYPE_METAL, BALL_TYPE_METAL, BALL_TYPE_BLUE }));
    EXPECT_EQ(BALL_Balls[0].position.x, -40.0f);
    EXPECT_EQ(BALL_Balls[1].position.x, 30.0f);
    EXPECT_EQ(BALL_Types[BALL_TYPE_RED].count, 0);
    EXPECT_EQ(Count("SND_SCORE01"), 1);
}
