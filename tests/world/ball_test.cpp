// The ball table and ball physics: capacity, type names, integration by type, the thick-segment
// and post primitives, deletion with its renumbering, and magnet links.
#include <cmath>
#include <vector>

#include "lvl_fixture.h"
#include "world/sha.h"

namespace {

TEST_F(LevelTest, TableHoldsAHundredBalls)
{
    for (int i = 0; i < BALL_CAPACITY; i++)
        ASSERT_NE(BALL_Add(BALL_TYPE_METAL, (float)i, 0, 1, false), nullptr);
    EXPECT_EQ(BALL_Add(BALL_TYPE_METAL, 0, 0, 1, false), nullptr);
    EXPECT_EQ(BALL_Count, BALL_CAPACITY);
}

TEST_F(LevelTest, TypeByNameIgnoresCaseAndTheEndRows)
{
    const struct
    {
        const char* name;
        int type;
    } cases[] = { { "max", 0 },     { "MAX", 0 },   { "Null", 0 },   { "metal", 2 }, { "HOVER", 17 },
                  { "bounce", 16 }, { "Shape", 1 }, { "Metals", 0 }, { "", 0 },      { nullptr, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(BALL_TypeByName(c.name), c.type) << (c.name ? c.name : "(null)");
}

TEST_F(LevelTest, AddedBallStartsAtRestWithItsBehaviour)
{
    Ball* hole = BALL_Add(BALL_TYPE_HOLE, 1, 2, 3, false);
    Ball* bomb = BALL_Add(BALL_TYPE_BOMB, 5, 0, 2, true);
    Ball* magnet = BALL_Add(BALL_TYPE_MAGNET, 10, 0, 2, true);
    EXPECT_EQ(hole->stopped, 1);
    EXPECT_EQ(hole->isHole, 1);
    EXPECT_EQ(hole->shape, -1);
    EXPECT_EQ(hole->lastHits, BALL_NEW_LAST_HITS);
    EXPECT_FLOAT_EQ(hole->previous.x, 1);
    EXPECT_EQ(bomb->fuse, 1);
    EXPECT_EQ(magnet->magnetOn, 1);
    // Model types get their process with their index.
    EXPECT_EQ(ProcessIndices(), (std::vector<int>{ 1, 2 }));
}

// One frame of integration for a ball of a type, from rest; the velocity it ends with.
static Vector IntegrateOnce(int type, bool on, Vector velocity = VEC_Make(0, 0, 0))
{
    BALL_Count = 0;
    Ball* ball = BALL_Add(type, 0, 0, 2, on);
    ball->velocity = velocity;
    BALL_Integrate();
    return ball->velocity;
}

TEST_F(LevelTest, IntegrationByType)
{
    TIME_GameSeconds = 0.1f;
    CAM_ViewUp = VEC_Make(1, 0, 0); // gravity toward +x: balls fall toward -x
    const float g = BALL_GRAVITY * 0.1f;
    EXPECT_NEAR(IntegrateOnce(BALL_TYPE_METAL, false).x, -g, 1e-4f);
    EXPECT_NEAR(IntegrateOnce(BALL_TYPE_STOP, false).x, -g, 1e-4f) << "a Stop ball that is off falls";
    EXPECT_NEAR(IntegrateOnce(BALL_TYPE_BUBBLE, false).x, 0.5f * g, 1e-4f) << "a bubble rises at half";
    // Sideways motion decays with a 0.2 s time constant; a Hover ball also along gravity.
    Vector hover = IntegrateOnce(BALL_TYPE_HOVER, false, VEC_Make(10, 0, 10));
    EXPECT_NEAR(hover.x, 5.0f, 1e-4f);
    EXPECT_NEAR(hover.z, 5.0f, 1e-4f);
    Vector metal = IntegrateOnce(BALL_TYPE_METAL, false, VEC_Make(0, 0, 10));
    EXPECT_NEAR(metal.z, 5.0f, 1e-4f);
    Vector follower = IntegrateOnce(BALL_TYPE_MOVE, true, VEC_Make(10, 0, 0));
    EXPECT_NEAR(follower.x, 5.0f, 1e-4f) << "a ball that follows the pointer does not fall";

    // A Stop ball that is on keeps its place; in the editor view nothing moves.
    BALL_Count = 0;
    Ball* stop = BALL_Add(BALL_TYPE_STOP, 3, 4, 2, true);
    stop->position = VEC_Make(9, 0, 9);
    BALL_Integrate();
    EXPECT_FLOAT_EQ(stop->position.x, 3);
    ED_Active = 1;
    Ball* metalBall = BALL_Add(BALL_TYPE_METAL, 0, 0, 2, false);
    metalBall->velocity = VEC_Make(5, 0, 5);
    BALL_Integrate();
    EXPECT_EQ(metalBall->velocity.x, 0);
    EXPECT_EQ(metalBall->position.x, 0);
}

// A ball of radius 1 at a point, having come from another.
static Ball At(float x, float z, float px, float pz)
{
    Ball b = {};
    b.radius = 1;
    b.position = VEC_Make(x, 0, z);
    b.previous = VEC_Make(px, 0, pz);
    return b;
}

TEST_F(LevelTest, CapsuleKeepsTheSideTheBallCameFrom)
{
    // The segment from (0, 0) to (0, 10) with half-thickness 1: x is across it.
    const struct
    {
        const char* name;
        Ball ball;
        bool hit;
        float x; // afterwards
    } cases[] = {
        { "from the +x side, overlapping", At(1.5f, 5, 3, 5), true, 2.0f },
        { "passed through from +x within a step", At(-1.5f, 5, 3, 5), true, 2.0f },
        { "from the -x side", At(-1.5f, 5, -3, 5), true, -2.0f },
        { "previous on the axis goes to the negative side", At(0.5f, 5, 0, 5), true, -2.0f },
        { "clear of it", At(2.5f, 5, 3, 5), false, 2.5f },
        { "beyond the start", At(0.5f, -0.5f, 3, -0.5f), false, 0.5f },
        { "beyond the end", At(0.5f, 10.5f, 3, 10.5f), false, 0.5f },
    };
    for (const auto& c : cases)
    {
        Ball b = c.ball;
        EXPECT_EQ(BALL_HitCapsule(&b, 0, 0, 1, 0, 10, 1), c.hit) << c.name;
        EXPECT_FLOAT_EQ(b.position.x, c.x) << c.name;
    }
    // The half-thickness runs from r0 to r1 along the segment.
    Ball b = At(1, 10, 5, 10);
    EXPECT_TRUE(BALL_HitCapsule(&b, 0, 0, 1, 0, 10, 3));
    EXPECT_FLOAT_EQ(b.position.x, 4);
}

TEST_F(LevelTest, CapsuleTestSpanLeavesOutHalfOfEachEndRadius)
{
    Ball nearStart = At(0.5f, 0.8f, 3, 0.8f), inside = At(0.5f, 1.2f, 3, 1.2f),
         nearEnd = At(0.5f, 9.2f, 3, 9.2f);
    EXPECT_FALSE(BALL_TestCapsule(&nearStart, 0, 0, 2, 0, 10, 2));
    EXPECT_TRUE(BALL_TestCapsule(&inside, 0, 0, 2, 0, 10, 2));
    EXPECT_FALSE(BALL_TestCapsule(&nearEnd, 0, 0, 2, 0, 10, 2));
    EXPECT_FLOAT_EQ(inside.position.x, 0.5f) << "the test moves nothing";
}

TEST_F(LevelTest, ZeroLengthCapsuleTouchesNothing)
{
    Ball b = At(0.2f, 0.1f, 0.3f, 0.1f);
    EXPECT_FALSE(BALL_HitCapsule(&b, 4, 4, 1, 4, 4, 1));
    Ball c = At(4, 4, 4, 4);
    EXPECT_FALSE(BALL_HitCapsule(&c, 4, 4, 1, 4, 4, 1));
    EXPECT_FALSE(BALL_TestCapsule(&c, 4, 4, 1, 4, 4, 1));
    EXPECT_EQ(c.position.x, 4);
    EXPECT_TRUE(std::isfinite(c.position.z));
}

TEST_F(LevelTest, PostPushesOutAlongTheLineOfCentres)
{
    Vector post = VEC_Make(0, 0, 0);
    Ball b = At(0, 1.5f, 0, 1.5f);
    EXPECT_TRUE(BALL_TestPost(&b, &post, 1));
    EXPECT_FLOAT_EQ(b.position.z, 1.5f);
    EXPECT_TRUE(BALL_HitPost(&b, &post, 1));
    EXPECT_FLOAT_EQ(b.position.z, 2);
    Ball clear = At(1.5f, 1.5f, 1.5f, 1.5f); // the cheap estimate passes, the distance does not
    EXPECT_FALSE(BALL_HitPost(&clear, &post, 1));
    // A ball centred on the post leaves along +x.
    Ball centred = At(0, 0, 0, 0);
    EXPECT_TRUE(BALL_HitPost(&centred, &post, 1));
    EXPECT_FLOAT_EQ(centred.position.x, 2);
    EXPECT_FLOAT_EQ(centred.position.z, 0);
}

TEST_F(LevelTest, SeparateMovesABallClearOfTheOthers)
{
    BALL_Add(BALL_TYPE_METAL, 0, 0, 2, false);
    Ball* other = BALL_Add(BALL_TYPE_METAL, 0, 0, 2, false);
    BALL_Separate(other);
    EXPECT_FLOAT_EQ(other->position.x, 4) << "coincident centres part along +x";
    Ball* third = BALL_Add(BALL_TYPE_METAL, 4, 1, 1, false);
    BALL_Separate(third);
    float dx = third->position.x - 4, dz = third->position.z;
    EXPECT_NEAR(sqrtf(dx * dx + dz * dz), 3, 1e-4f);
}

TEST_F(LevelTest, DeletingRenumbersProcessesShapesAndLinks)
{
    // Six balls: 1 and 4 have models (processes); a shape owns 4 and 5; 0..2 are linked.
    const int types[6] = { BALL_TYPE_METAL, BALL_TYPE_BOMB,   BALL_TYPE_METAL,
                           BALL_TYPE_METAL, BALL_TYPE_MAGNET, BALL_TYPE_RED };
    for (int i = 0; i < 6; i++)
        BALL_Add(types[i], (float)(i * 10), 0, 2, false);
    SHA_Count = 1;
    SHA_Shapes[0].memberCount = 2;
    SHA_Shapes[0].members[0] = 4;
    SHA_Shapes[0].members[1] = 5;
    ASSERT_EQ(ProcessIndices(), (std::vector<int>{ 1, 4 }));

    BALL_Delete(3);
    EXPECT_EQ(BALL_Count, 5);
    EXPECT_EQ(ProcessIndices(), (std::vector<int>{ 1, 3 }));
    EXPECT_EQ(SHA_Shapes[0].members[0], 3);
    EXPECT_EQ(SHA_Shapes[0].members[1], 4);
    EXPECT_EQ(BALL_Balls[3].type, BALL_TYPE_MAGNET);
    EXPECT_FLOAT_EQ(BALL_Balls[4].position.x, 50);

    BALL_Delete(1);
    EXPECT_EQ(ProcessIndices(), (std::vector<int>{ -1, 2 })) << "the deleted ball's process ends itself";
    for (int index : { -1, 4, 99 })
    {
        BALL_Delete(index);
        EXPECT_EQ(BALL_Count, 4) << index;
    }
    SHA_Count = 0;
}

TEST_F(LevelTest, LinksHoldFourPerBall)
{
    for (int i = 0; i < 10; i++)
        BALL_Add(BALL_TYPE_METAL, (float)(i * 10), 0, 1, false);
    Ball* b = BALL_Balls;
    // Ball 0 and ball 1 each store four links already.
    for (int i = 0; i < 4; i++)
    {
        b[0].links[i] = &b[2 + i];
        b[1].links[i] = &b[6 + i];
    }
    b[0].linkCount = b[1].linkCount = 4;
    EXPECT_FALSE(BALL_Link(&b[0], &b[1])) << "both already hold four";
    EXPECT_EQ(b[0].linkCount, 4);
    EXPECT_EQ(b[1].linkCount, 4);
    EXPECT_TRUE(BALL_Link(&b[2], &b[0])) << "already linked";
    EXPECT_TRUE(BALL_Link(&b[0], &b[2]));
    EXPECT_EQ(b[0].linkCount, 4);
    EXPECT_EQ(b[2].linkCount, 0);
    // The link goes to the ball with fewer links: here the one without.
    EXPECT_TRUE(BALL_Link(&b[0], &b[6]));
    EXPECT_EQ(b[6].linkCount, 1);
    EXPECT_EQ(b[6].links[0], &b[0]);

    // The group is the first magnet found.
    Ball* magnet = BALL_Add(BALL_TYPE_MAGNET, 200, 0, 1, false);
    Ball* lone = BALL_Add(BALL_TYPE_METAL, 210, 0, 1, false);
    EXPECT_TRUE(BALL_Link(lone, magnet));
    EXPECT_EQ(lone->group, magnet);
    EXPECT_EQ(magnet->group, magnet);
}

TEST_F(LevelTest, SolvedLinkHoldsTouchingDistance)
{
    Ball* p = BALL_Add(BALL_TYPE_METAL, 0, 0, 1, false);
    Ball* q = BALL_Add(BALL_TYPE_METAL, 4, 0, 1, false);
    ASSERT_TRUE(BALL_Link(p, q));
    BALL_SolveLinks();
    EXPECT_FLOAT_EQ(p->position.x, 1);
    EXPECT_FLOAT_EQ(q->position.x, 3);
}

} // namespace
