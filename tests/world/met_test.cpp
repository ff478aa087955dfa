// Tilt meters: the tilt from the two gravity headings, the warning light and its alarm, bursting
// past the limit (with and without a running attempt, two at once, never in the editor view), and
// the post.
#include "pod_fixture.h"

// Runs single passes of MET_Draw and judges them by what they leave behind: quads in the light's
// batch, entries in the meter table, held voices and the shared play state. The tilt comes from
// LVL_CurrentGravity against LVL_Gravity, so a test sets those directions and the game time before
// it calls Frame. Frame reads the light before it empties the batches, which keeps one pass from
// showing up in the next. The base SetUp must come first, as it clears the tables and sets both
// gravities to heading 0.
struct MeterTest : KindsTest
{
    Material* light = nullptr;
    Material* dial = nullptr;

    void SetUp() override
    {
        KindsTest::SetUp();
        light = Quads("MTL_BALLGLOWTOP", "SIGNNOS");
        dial = Quads("MTL_METERD", "SIGN");
        Quads("MTL_METERF", "JOINTS");
        Quads("MTL_METERN", "JOINTS2");
    }

    // One meter pass; the light's colour of the first meter drawn, 0 when none was drawn.
    uint32_t Frame()
    {
        MET_Draw();
        std::vector<PNCT_Vect> c = Corners(light);
        uint32_t colour = c.empty() ? 0 : c[0].colour;
        EndFrame();
        return colour;
    }
};

TEST_F(MeterTest, TiltLightAndBurstFollowTheWrappedHeadingDifference)
{
    // The warning zone begins 0.2 radians below the limit. Up to there the red part is tilt /
    // (limit - 0.2): a tilt of 0.25 with limit 0.7 gives 0.25 / 0.5 = 0.5. Headings 6.2 and 0.05
    // differ by 6.15, which wraps to about 0.133, and over 0.3 that is a shade of about 0.44.
    enum Expect
    {
        SAFE,
        FLASH,
        BURST
    };
    const struct
    {
        const char* name;
        float current, level, limit;
        Expect expect;
        float shade; // the safe light's red part
    } cases[] = {
        { "no tilt", 1.0f, 1.0f, 0.7f, SAFE, 0.0f },
        { "nearly a whole turn is a small tilt", 6.2f, 0.05f, 0.5f, SAFE,
          (6.2831855f - 6.2f + 0.05f) / 0.3f },
        { "half way to the warning zone", 0.25f, 0.0f, 0.7f, SAFE, 0.5f },
        { "in the warning zone", 0.45f, 0.0f, 0.6f, FLASH, 0.0f },
        { "a limit below the zone always flashes", 0.0f, 0.0f, 0.1f, FLASH, 0.0f },
        { "limit 0.2 at no tilt is green", 2.0f, 2.0f, 0.2f, SAFE, 0.0f },
        { "past the limit", 0.0f, 0.8f, 0.5f, BURST, 0.0f },
        { "past the limit the other way", 0.8f, 0.0f, 0.5f, BURST, 0.0f },
    };
    for (const auto& c : cases)
    {
        // A meter that survived the last case would be drawn first, and Frame would return its
        // light instead.
        MET_Count = 0;
        LVL_CurrentGravity = Floor(c.current);
        LVL_Gravity = Floor(c.level);
        MET_Add(0, 0, 5, c.limit);
        TIME_GameTime = 0.15f; // a red half of the flashing
        uint32_t colour = Frame();
        EXPECT_EQ(MET_Count, c.expect == BURST ? 0 : 1) << c.name;
        if (c.expect == SAFE)
        {
            EXPECT_NEAR(Red(colour), c.shade * 255.0f, 1.5f) << c.name;
            EXPECT_NEAR(Green(colour), (1.0f - c.shade) * 255.0f, 1.5f) << c.name;
        }
        if (c.expect == FLASH)
        {
            EXPECT_EQ(colour, 0xFFFF0000u) << c.name;
            TIME_GameTime = 0.25f;
            EXPECT_EQ(Frame(), 0xFF000000u) << c.name << ", black half";
        }
    }
}

// The limits are the tilt itself, the next float below it, and one that MET_Add raises to 0.01.
// The two that must burst are neighbours in the table, so a pass that skipped an entry after a
// deletion would leave one standing.
TEST_F(MeterTest, TheBurstNeedsATiltStrictlyAboveTheLimit)
{
    // Both directions are exactly of unit length, so the pass measures the same tilt as here.
    LVL_Gravity = Vector{ 0, 0, 1 };
    LVL_CurrentGravity = Vector{ 1, 0, 0 };
    float tilt = VEC_AngleXZ(&LVL_CurrentGravity);
    MET_Add(0, 0, 5, tilt);
    MET_Add(20, 0, 5, nextafterf(tilt, 0.0f));
    MET_Add(-20, 0, 5, 0.005f);
    EXPECT_EQ(MET_Meters[2].limit, 0.01f);
    Frame();
    ASSERT_EQ(MET_Count, 1) << "the meters past their limits burst in the same pass";
    EXPECT_EQ(MET_Meters[0].x, 0.0f);
}

TEST_F(MeterTest, ABurstStartsTheTiltFailureOnlyWhileTheAttemptRuns)
{
    const struct
    {
        uint8_t complete;
        float expected;
    } cases[] = { { 0, 1.0f }, { 1, 0.0f } };
    for (const auto& c : cases)
    {
        // The blast and the popped ball are expected in both cases; only the tilt timer depends on
        // PLAY_Complete. The marks are cleared so that mark 0 belongs to this case.
        MET_Count = 0;
        BALL_Count = 0;
        BLAST_Clear();
        PLAY_TiltTimer = 0.0f;
        PLAY_Complete = c.complete;
        ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 8, 0, 1, false), nullptr);
        ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 30, 0, 1, false), nullptr);
        LVL_CurrentGravity = Floor(1.0f);
        MET_Add(0, 0, 5, 0.3f);
        Frame();
        EXPECT_EQ(MET_Count, 0);
        EXPECT_EQ(PLAY_TiltTimer, c.expected);
        EXPECT_EQ(BALL_Count, 1) << "the ball within the blast popped";
        EXPECT_GT(BLAST_Marks[0].age, 0.0f);
    }
}

TEST_F(MeterTest, TheEditorViewNeverBurstsAMeter)
{
    ED_Active = 1;
    LVL_CurrentGravity = Floor(2.0f);
    MET_Add(0, 0, 5, 0.3f);
    Frame();
    EXPECT_EQ(MET_Count, 1);
    EXPECT_EQ(PLAY_TiltTimer, 0.0f);
}

TEST_F(MeterTest, MetersInTheWarningZoneSoundOneAlarmPerRedFlash)
{
    // A tilt of 0.05 is under the limit of 0.15 but inside the warning zone, so both meters flash
    // without bursting. Fifty steps of 0.02 s make one second, and a flash lasts 0.2 s, red and
    // black together, hence five alarms.
    LVL_CurrentGravity = Floor(0.05f);
    MET_Add(-10, 0, 5, 0.15f);
    MET_Add(10, 0, 5, 0.15f);
    SetSeconds(0.02f);
    int alarms = 0;
    for (int n = 0; n < 50; n++)
    {
        TIME_GameTime += 0.02f;
        Frame();
        int played = Plays("SND_METERALARM");
        EXPECT_LE(played, 1);
        alarms += played;
        // The fake output never finishes a voice, so without this the next pass would count the
        // same alarm again.
        SND_StopAll();
    }
    EXPECT_EQ(alarms, 5) << "one for each red flash of the second";
    EXPECT_EQ(MET_Count, 2);
}

TEST_F(MeterTest, ThePostPushesBallsOutAndCountsAsAWall)
{
    MET_Add(0, 0, 10, 0.5f);
    Ball* b = BALL_Add(BALL_TYPE_METAL, 0, 9, 1, false);
    ASSERT_NE(b, nullptr);
    CollisionFlags = 0;
    EXPECT_TRUE(MET_Collide(b));
    EXPECT_NEAR(b->position.z, 9.5f + 1.0f, 1e-4f);
    EXPECT_EQ(CollisionFlags, HIT_WALL);
    // The push leaves the ball just touching the post, at 10.5 from its centre, and touching is no
    // hit: a second call must change nothing.
    CollisionFlags = 0;
    EXPECT_FALSE(MET_Collide(b));
    EXPECT_EQ(CollisionFlags, 0);
}
