// The world step: sub-step counts and schedule, the ratchet, the iris freeze, impact sounds, drags,
// the turn stopping when input closes, and Home.
#include <cmath>

#include "frame_fixture.h"
#include "platform/wnd.h"

TEST(FrameSubSteps, CountsAndSlowKindSchedule)
{
    ED_Active = 0;
    struct
    {
        float seconds;
        int steps;
    } counts[] = { { 0.03125f, 6 }, { 0.004f, 1 }, { 0.0f, 1 }, { 0.05f, 10 }, { 0.5f, 20 } };
    for (const auto& c : counts)
        EXPECT_EQ(LVL_SubStepCount(c.seconds), c.steps) << c.seconds;
    ED_Active = 1;
    EXPECT_EQ(LVL_SubStepCount(0.05f), 1);
    ED_Active = 0;

    struct
    {
        int count;
        std::vector<int> slow;
    } schedules[] = { { 6, { 2, 5 } }, { 4, { 2, 3 } }, { 1, { 0 } }, { 10, { 2, 5, 8, 9 } } };
    for (const auto& s : schedules)
    {
        std::vector<int> slow;
        for (int j = 0; j < s.count; j++)
            if (LVL_SlowKindsInSubStep(j, s.count))
                slow.push_back(j);
        EXPECT_EQ(slow, s.slow) << s.count;
    }
}

TEST_F(WorldTest, FrameCapsGameSecondsForTheRestOfTheFrame)
{
    TIME_FrameSeconds = TIME_GameSeconds = 0.2f;
    LVL_Frame();
    EXPECT_EQ(TIME_GameSeconds, 0.05f);
    EXPECT_EQ(LVL_SubStepCount(TIME_GameSeconds), 10);
}

// Turning 4.1 rad from heading 0 clicks five times whichever way the arena turns, though the
// heading jumps between 0 and 2 pi at the start; pausing stops the turn at once.
TEST_F(WorldTest, RatchetClicksFiveTimesOverFourRadiansEitherWay)
{
    for (int key : { (int)VK_LEFT, (int)VK_RIGHT })
    {
        SCOPED_TRACE(key);
        sounds.clear();
        LVL_CurrentGravity = Vector{ 0.0f, 0.0f, 1.0f };
        LVL_ClickPhase = 0.0f;
        LVL_TurnRate = 0.0f;
        PLAY_Paused = 0;
        KEY_Held[key] = 1;
        float turned = 0.0f;
        while (turned < 4.1f)
        {
            Step(0.05f);
            turned += LVL_TurnAmount / 100.0f;
        }
        ASSERT_LT(turned, 4.7f);
        PLAY_Paused = 1;
        Vector held = LVL_CurrentGravity;
        Step(0.05f);
        Step(0.05f);
        EXPECT_EQ(LVL_TurnRate, 0.0f);
        EXPECT_EQ(LVL_CurrentGravity.x, held.x);
        EXPECT_EQ(LVL_CurrentGravity.z, held.z);
        EXPECT_EQ(Count("SND_CLICK01"), 5);
        KEY_Held[key] = 0;
    }
}

TEST_F(WorldTest, ClosedIrisFreezesAndDrawsNothing)
{
    Ball* b = Add(BALL_TYPE_METAL, 0.0f, 0.0f);
    PLAY_IrisClosure = 0.995f;
    for (int i = 0; i < 5; i++)
        Step();
    EXPECT_EQ(b->position.z, 0.0f);
    EXPECT_TRUE(balls.quads.empty());

    PLAY_IrisClosure = 0.98f;
    Step();
    EXPECT_LT(b->position.z, 0.0f);
    EXPECT_EQ(balls.quads.size(), 1u);
}

// A ball that falls onto the arena's edge and comes to rest there sounds one bump; a new ball
// resting against the edge from the start never sounds, since it has not yet flown free.
TEST_F(WorldTest, ImpactSoundsOncePerNewContact)
{
    Ball* falling = Add(BALL_TYPE_METAL, 20.0f, 0.0f);
    Ball* resting = Add(BALL_TYPE_METAL, -20.0f, -sqrtf(55.0f * 55.0f - 400.0f));
    for (int i = 0; i < 120; i++)
        Step();
    EXPECT_EQ(Count("SND_BUMP01") + Count("SND_BUMP02"), 1);
    EXPECT_EQ(falling->lastHits, (int)HIT_EDGE);
    EXPECT_EQ(resting->lastHits, (int)BALL_NEW_LAST_HITS);
    EXPECT_NEAR(VEC_Length(&falling->position), 55.0f, 0.01f);
}

TEST_F(WorldTest, BounceBallIsKickedAwayFromWhatItHits)
{
    Ball* die = Add(BALL_TYPE_BOUNCE, 0.0f, -50.0f);
    int boings = 0;
    float highest = -100.0f;
    for (int i = 0; i < 60; i++)
    {
        Step();
        if (i > 20)
            highest = std::max(highest, die->position.z);
    }
    boings = Count("SND_BOING");
    EXPECT_GT(boings, 0);
    EXPECT_GT(highest, -54.0f); // it leaves the edge again after landing
}

// A drag starts only inside the play disc, away from the screen's centre, and ends at once under
// a tip page; none of these turns the gravity.
TEST_F(WorldTest, DragStartsOnlyWhereItHasADirection)
{
    struct
    {
        const char* name;
        uint8_t inDisc;
        const char* tip;
        float x, y;
    } cases[] = {
        { "outside the disc", 0, "", 0.9f, 0.5f },
        { "under a tip page", 1, "PAG_TIP01", 0.9f, 0.5f },
        { "at the centre", 1, "", 0.5f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LVL_CurrentGravity = Vector{ 0.0f, 0.0f, 1.0f };
        LVL_DragFlag = LVL_DragUsed = 0;
        WIN_InDisc = c.inDisc;
        snprintf(FE_TipPage, sizeof FE_TipPage, "%s", c.tip);
        MOUSE_X = c.x;
        MOUSE_Y = c.y;
        MOUSE_LeftPressed = MOUSE_LeftHeld = 1;
        Step();
        EXPECT_EQ(LVL_DragFlag, 0);
        MOUSE_LeftPressed = 0;
        MOUSE_X = 0.5f;
        MOUSE_Y = 0.2f;
        for (int i = 0; i < 10; i++)
            Step();
        EXPECT_EQ(LVL_DragUsed, 0);
        EXPECT_EQ(LVL_CurrentGravity.x, 0.0f);
        EXPECT_EQ(LVL_CurrentGravity.z, 1.0f);
        MOUSE_LeftHeld = 0;
    }
}

// Dragging from right of the centre to above it turns the gravity a quarter turn the same way;
// after the release the gravity stays where the drag left it.
TEST_F(WorldTest, DragTurnsGravityWithThePointer)
{
    MOUSE_X = 0.75f;
    MOUSE_Y = 0.5f;
    MOUSE_LeftPressed = MOUSE_LeftHeld = 1;
    Step();
    MOUSE_LeftPressed = 0;
    MOUSE_X = 0.5f;
    MOUSE_Y = 0.25f;
    for (int i = 0; i < 40; i++)
        Step();
    EXPECT_NEAR(LVL_CurrentGravity.x, 1.0f, 0.01f);
    EXPECT_NEAR(LVL_CurrentGravity.z, 0.0f, 0.01f);
    MOUSE_LeftHeld = 0;
    for (int i = 0; i < 10; i++)
        Step();
    EXPECT_NEAR(LVL_CurrentGravity.x, 1.0f, 0.01f);
    EXPECT_NEAR(VEC_Length(&LVL_CurrentGravity), 1.0f, 1e-4f);
}

// Home opens the editor view on the level as it is while playing, and does nothing in the level
// select.
TEST_F(WorldTest, HomeKeepsThePlayedStateOnlyInPlay)
{
    AppState = 6;
    KEY_LastKey = VK_HOME;
    Step();
    EXPECT_EQ(ED_Active, 0);

    AppState = 2;
    Ball* b = Add(BALL_TYPE_METAL, 10.0f, 0.0f);
    KEY_LastKey = 0;
    Step();
    LVL_CurrentGravity = Vector{ 1.0f, 0.0f, 0.0f };
    KEY_LastKey = VK_HOME;
    Step();
    Vector played = b->position;
    EXPECT_EQ(ED_Active, 1);
    EXPECT_EQ(LVL_Gravity.x, 1.0f);
    BALL_Balls[0].position = Vector{ -30.0f, 0.0f, 5.0f };
    LVL_Restore();
    ASSERT_EQ(BALL_Count, 1);
    EXPECT_NEAR(BALL_Balls[0].position.x, played.x, 1e-4f);
    EXPECT_NEAR(BALL_Balls[0].position.z, played.z, 1e-4f);
}
