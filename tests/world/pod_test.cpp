// Pods: picking the queue, the launch timeline, a limited amount, a blocked mouth bursting, the
// ball limit, the body letting its own ball out, and pods standing still in the editor view.
#include "pod_fixture.h"

#include <set>

struct PodTest : KindsTest
{
    // Runs frames of the given length; after each, balls the pods launched are taken away again
    // when clear is set (so the mouth stays open). Returns the launch times.
    std::vector<float> Run(float seconds, float frame = 0.01f, bool clear = true)
    {
        std::vector<float> launches;
        SetSeconds(frame);
        int frames = (int)lroundf(seconds / frame);
        for (int n = 1; n <= frames; n++)
        {
            int before = BALL_Count;
            TIME_GameTime += frame;
            POD_Draw();
            EndFrame();
            if (BALL_Count > before)
                launches.push_back((float)n * frame);
            if (clear)
                while (BALL_Count > before)
                    BALL_Delete(BALL_Count - 1);
        }
        return launches;
    }

    // The mouth of the first pod: where its front queued ball waits.
    static Vector Mouth(const Pod& p)
    {
        float a = p.rot;
        return Vector{ p.x - 0.35f * p.radius * sinf(a), 0.0f, p.z - 0.35f * p.radius * cosf(a) };
    }
};

TEST_F(PodTest, TypesAreCountedAndFoundByNameWithoutCase)
{
    EXPECT_EQ(POD_TypeCount, 12);
    EXPECT_EQ(POD_Types[5].count, 4);  // Colors
    EXPECT_EQ(POD_Types[10].count, 3); // RGB
    EXPECT_EQ(POD_Types[0].count, 1);
    const struct
    {
        const char* name;
        int type;
    } cases[] = { { "colors", 5 }, { "FIREICE", 9 }, { "RedBlue", 11 }, { "xyz", 0 }, { "", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(POD_TypeByName(c.name), c.type) << c.name;
}

TEST_F(PodTest, ContentUsesUpTheListInRandomOrderBeforeRepeating)
{
    POD_Add(POD_TypeByName("Colors"), 0, 0, 4, 0, 0, 1, 0);
    Pod& p = POD_Pods[0];
    // The queue took the first three of a round; the fourth pick completes it.
    std::vector<int> picks(p.queue, p.queue + 3);
    for (int i = 0; i < 37; i++)
        picks.push_back(POD_PickContent(&p));
    std::vector<std::vector<int>> orders;
    for (size_t round = 0; round < picks.size(); round += 4)
    {
        std::vector<int> four(picks.begin() + (long)round, picks.begin() + (long)round + 4);
        std::set<int> distinct(four.begin(), four.end());
        EXPECT_EQ(distinct,
                  (std::set<int>{ BALL_TYPE_RED, BALL_TYPE_GREEN, BALL_TYPE_BLUE, BALL_TYPE_YELLOW }))
            << "round " << round / 4;
        orders.push_back(four);
    }
    EXPECT_NE(std::set<std::vector<int>>(orders.begin(), orders.end()).size(), 1u)
        << "the order is drawn anew";

    POD_Add(POD_TypeByName("Bubble"), 20, 0, 4, 0, 0, 1, 0);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(POD_PickContent(&POD_Pods[1]), BALL_TYPE_BUBBLE);
}

TEST_F(PodTest, PauseOneLaunchesEverySecondAndStandsStillAroundLaunches)
{
    POD_Add(0, 0, 0, 4, 1.0f, 1.0f, 1.0f, 0);
    Pod& p = POD_Pods[0];
    std::vector<float> launches;
    int mechanism = 0;
    SetSeconds(0.01f);
    for (int n = 1; n <= 310; n++)
    {
        float s = p.launchTimer;
        float rotBefore = p.rot;
        int before = BALL_Count;
        POD_Draw();
        EndFrame();
        mechanism += Plays("SND_PODMECH");
        SND_StopAll();
        const bool launched = BALL_Count > before;
        if (launched)
        {
            launches.push_back((float)n * 0.01f);
            const Ball& b = BALL_Balls[BALL_Count - 1];
            // Toward the turret at 150, grown to 1.6 times its size.
            EXPECT_NEAR(b.velocity.x, -150.0f * sinf(rotBefore), 0.01f);
            EXPECT_NEAR(b.velocity.z, -150.0f * cosf(rotBefore), 0.01f);
            EXPECT_FLOAT_EQ(b.baseRadius, 1.6f * b.radius);
            EXPECT_FLOAT_EQ(b.radius, 0.35f * 4.0f);
            BALL_Delete(BALL_Count - 1);
            EXPECT_EQ(p.justLaunched, -1);
        }
        // The queue moves only in the last 0.2 s before a launch; the pod turns only between
        // launches, easing in after one and out before the next.
        const Ball& middle = p.queueBalls[1];
        float offset =
            (middle.position.x - p.x) * sinf(rotBefore) + (middle.position.z - p.z) * cosf(rotBefore);
        bool turned = fabsf(p.rot - rotBefore) > 1e-6f;
        if (s <= 0.2f - 1e-4f)
        {
            EXPECT_FALSE(turned) << "at " << s;
        }
        if (s > 0.3f && s < 0.9f)
        {
            EXPECT_TRUE(turned) << "at " << s;
        }
        if (s < 0.8f - 1e-4f)
        {
            EXPECT_NEAR(offset, 0.5f * 0.7f * 4.0f, 5e-3f) << "at " << s;
        }
        if (s > 0.9f && !launched)
        {
            EXPECT_LT(offset, 0.5f * 0.7f * 4.0f - 0.5f) << "at " << s;
        }
    }
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_NEAR(launches[0], 1.0f, 0.015f);
    EXPECT_NEAR(launches[1], 2.0f, 0.025f);
    EXPECT_NEAR(launches[2], 3.0f, 0.035f);
    EXPECT_EQ(mechanism, 3);
    EXPECT_EQ(POD_Count, 1);
    EXPECT_EQ(p.pressure, 0.0f);
}

TEST_F(PodTest, AmountThreeShowsOneFewerQueuedBallAfterEachLaunchThenStops)
{
    Material* balls = Quads("MTL_BALLS", "BALLS");
    LVL_MtlBalls = balls;
    POD_Add(POD_TypeByName("Metal"), 10, 10, 4, 0.5f, 2.0f, 0.5f, 3);
    Pod& p = POD_Pods[0];
    std::vector<int> shown;
    bool launchedLastFrame = true;
    SetSeconds(0.01f);
    for (int n = 0; n < 250; n++)
    {
        int before = BALL_Count;
        POD_Draw();
        int queued = QuadCount(balls);
        EndFrame();
        if (launchedLastFrame)
            shown.push_back(queued);
        launchedLastFrame = BALL_Count > before;
        while (BALL_Count > before)
            BALL_Delete(BALL_Count - 1);
    }
    EXPECT_EQ(p.launched, 3);
    EXPECT_EQ(shown, (std::vector<int>{ 3, 2, 1, 0 }));
    float rot = p.rot;
    Run(1.0f);
    EXPECT_EQ(p.launched, 3);
    EXPECT_EQ(p.rot, rot) << "a spent pod stops turning";
    EXPECT_EQ(p.pressure, 0.0f);
    POD_Draw();
    EXPECT_EQ(QuadCount(balls), 0) << "and shows an empty queue";
}

TEST_F(PodTest, ABlockedMouthShakesAlarmsRisingAndBurstsJustPastThreeSeconds)
{
    Material* body = Quads("MTL_POD", "POD");
    POD_Add(0, 0, 0, 4, 0, 0, 1.0f, 0);
    POD_Add(0, 30, 0, 4, 0, 1.0f, 100.0f, 0);
    // Where the front ball stands once the queue has moved up.
    const Vector mouth = { 0.0f, 0.0f, -1.5f * 0.7f * 4.0f };
    Ball* plug = BALL_Add(BALL_TYPE_STOP, mouth.x, mouth.z, 1.4f, true);
    ASSERT_NE(plug, nullptr);
    Ball* near = BALL_Add(BALL_TYPE_METAL, 5, 5, 1, false);
    ASSERT_NE(near, nullptr);
    const float due = 1.0f;
    float burstAt = -1.0f, lastPressure = 0.0f;
    std::vector<uint32_t> pitches;
    bool shook = false;
    SetSeconds(0.01f);
    for (int n = 1; n <= 500 && burstAt < 0.0f; n++)
    {
        if (POD_Count == 2)
        {
            plug->position = mouth;
            plug->previous = mouth;
        }
        float pressure = POD_Pods[0].pressure;
        float otherTimer = POD_Pods[1].launchTimer;
        POD_Draw();
        std::vector<PNCT_Vect> c = Corners(body);
        // The first pod's body is drawn first; shaking changes its size.
        if (pressure > 0.0f && !c.empty() && fabsf(hypotf(c[0].x - c[1].x, c[0].z - c[1].z) - 8.0f) > 1e-3f)
            shook = true;
        EndFrame();
        for (const Voice* v : Voices("SND_PODALARM"))
            pitches.push_back(Frequency(v));
        SND_StopAll();
        if (POD_Count == 1)
        {
            burstAt = (float)n * 0.01f;
            // The pod that moved into the burst one's place ran in the same pass.
            EXPECT_GT(POD_Pods[0].launchTimer, otherTimer);
            EXPECT_EQ(POD_Pods[0].x, 30.0f);
        }
        else
        {
            EXPECT_GE(POD_Pods[0].pressure, lastPressure);
            lastPressure = POD_Pods[0].pressure;
        }
    }
    EXPECT_TRUE(shook);
    ASSERT_GT(burstAt, 0.0f) << "the pod burst";
    EXPECT_GE(burstAt - due, 2.995f);
    EXPECT_LT(burstAt - due, 3.05f);
    ASSERT_GE(pitches.size(), 10u);
    EXPECT_GE(pitches.front(), 40000u);
    EXPECT_LT(pitches.front(), 42000u);
    for (size_t i = 1; i < pitches.size(); i++)
        EXPECT_GE(pitches[i], pitches[i - 1]);
    EXPECT_GT(pitches.back(), 95000u);
    // The blast popped both balls within its radius and left a mark.
    EXPECT_EQ(BALL_Count, 0);
    int marks = 0;
    for (const BlastMark& m : BLAST_Marks)
        marks += m.age > 0.0f;
    EXPECT_EQ(marks, 1);
}

TEST_F(PodTest, NinetyFiveBallsHoldTheFireWithoutPressure)
{
    for (int i = 0; i < 95; i++)
        ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 40.0f, 0.0f, 1.0f, false), nullptr);
    POD_Add(0, 0, 0, 4, 0, 0, 0.5f, 0);
    Run(2.0f, 0.01f, false);
    EXPECT_EQ(BALL_Count, 95);
    EXPECT_EQ(POD_Pods[0].pressure, 0.0f);
    EXPECT_EQ(POD_Count, 1);
}

TEST_F(PodTest, EditorViewAndOtherStatesNeitherTurnNorLaunch)
{
    const struct
    {
        int state;
        uint8_t editor;
    } cases[] = { { 2, 1 }, { 6, 0 } };
    for (const auto& c : cases)
    {
        POD_Count = 0;
        AppState = c.state;
        ED_Active = c.editor;
        POD_Add(0, 0, 0, 4, 1.0f, 3.0f, 0.5f, 0);
        Run(2.0f);
        EXPECT_EQ(BALL_Count, 0) << c.state;
        EXPECT_EQ(POD_Pods[0].rot, 1.0f) << c.state;
        EXPECT_EQ(POD_Pods[0].launchTimer, 0.0f) << c.state;
    }
}

TEST_F(PodTest, TheOwnBallPassesTheBodyEvenAfterALowerBallIsDeleted)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, -40, 0, 1, false), nullptr);
    POD_Add(0, 0, 0, 4, 0, 0, 0.5f, 0);
    Pod& p = POD_Pods[0];
    Run(0.6f, 0.01f, false);
    ASSERT_EQ(BALL_Count, 2);
    ASSERT_EQ(p.justLaunched, 1);
    BALL_Delete(0);
    ASSERT_EQ(p.justLaunched, 0) << "the index follows the table";
    Ball& own = BALL_Balls[0];
    Vector start = own.position;
    EXPECT_FALSE(POD_Collide(&own));
    EXPECT_EQ(own.position.z, start.z) << "not pushed while it leaves";
    // Clear of the body once: from then on it is pushed like any other ball.
    own.position = Vector{ 0, 0, -10 };
    POD_Collide(&own);
    EXPECT_EQ(p.justLaunched, -1);
    own.position = Vector{ 0, 0, -3 };
    CollisionFlags = 0;
    EXPECT_TRUE(POD_Collide(&own));
    EXPECT_NEAR(own.position.z, -(0.95f * 4.0f + own.radius), 1e-4f);
    EXPECT_EQ(CollisionFlags, HIT_POD);

    POD_Reset();
    EXPECT_EQ(p.justLaunched, -1);
    EXPECT_EQ(p.launched, 0);
}

TEST_F(PodTest, PlacementProbeFitsOnlyWhereNothingMovesItAndNudgesBalls)
{
    Ball* b = BALL_Add(BALL_TYPE_METAL, 0, 0, 2, false);
    ASSERT_NE(b, nullptr);
    Vector clear = { 10, 0, 0 };
    EXPECT_TRUE(BALL_CanPlace(&clear, 2, true));
    Vector touching = { 4.0f + 0.005f, 0, 0 };
    EXPECT_TRUE(BALL_CanPlace(&touching, 2, true)) << "moved by less than a hundredth of its radius";
    Vector overlapping = { 3, 0, 0 };
    EXPECT_FALSE(BALL_CanPlace(&overlapping, 2, true));
    EXPECT_NEAR(b->position.x, -0.1f, 1e-4f) << "the real ball gave way by a tenth of the overlap";

    // The pod's own body does not block its mouth when pods are skipped.
    POD_Add(0, 20, 0, 4, 0, 0, 1, 0);
    Vector mouth = Mouth(POD_Pods[0]);
    EXPECT_TRUE(BALL_CanPlace(&mouth, 1.5f * 1.4f, true));
    EXPECT_FALSE(BALL_CanPlace(&mouth, 1.5f * 1.4f, false));
}
