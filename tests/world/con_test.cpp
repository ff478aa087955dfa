// Containers: the frame, the inside test, the goal count and parsing, the rim, the turning, and
// the sign and sounds of the per-frame pass.
#include <cmath>

#include "con_fixture.h"

namespace {

const float PI = 3.14159265f;

struct ContainerTest : WorldKindsTest
{
    // A pen asking for three Red balls, its goal parsed, at (10, 20) with radius 5 and length 10.
    Container* Pen(const char* goal = "RED3", float rot = 0.0f, float length = 10.0f)
    {
        // The sixth argument is the turning rate, 0 here, so the pen keeps its angle however often
        // it is drawn.
        Container* c = CON_Add(10.0f, 20.0f, 5.0f, length, rot, 0.0f, goal);
        // Goal texts take effect here, so a test that adds more pens afterwards has to call this
        // again.
        CON_ResetGoals();
        return c;
    }
};

TEST_F(ContainerTest, TheFrameCentresThePenOnItsPlacementPoint)
{
    Pen("RED3", PI / 2);
    // Fills the shared CON_Frame that CON_LocalToWorld works from, so it must run before any
    // conversion.
    CON_SetFrame(&CON_Containers[0]);
    // Turned a quarter, forward is +x and side is -z.
    Vector p = CON_LocalToWorld(10.0f + 1.0f, 20.0f + 2.0f);
    // The point is 1 to the side and 2 forward of the placement point. After the quarter turn that
    // gives x = 10 + 2 and z = 20 - 1.
    EXPECT_NEAR(p.x, 12.0f, 1e-5f);
    EXPECT_NEAR(p.z, 19.0f, 1e-5f);
    // The back's outer end and the mouth lie half the pen's extent either side of the point.
    Vector back = CON_LocalToWorld(10.0f, 20.0f + CON_Frame.o + 5.0f);
    // From the back's outer end to the mouth is radius plus length, 5 + 10 = 15, so each end lies
    // 7.5 from the placement point. CON_Frame.o is then 2.5, the back centre's offset along
    // forward.
    Vector mouth = CON_LocalToWorld(10.0f, 20.0f + CON_Frame.o - 10.0f);
    EXPECT_NEAR(back.x - 10.0f, 7.5f, 1e-5f);
    EXPECT_NEAR(mouth.x - 10.0f, -7.5f, 1e-5f);
}

TEST_F(ContainerTest, InsideTestCoversTheDiscsAndTheCorridorUpToTheWholeLength)
{
    // Points are taken 0.1 either side of an edge where possible. With the back centre at z 22.5
    // and radius 5, z 27.4 is 4.9 away and inside, while 27.6 is 5.1 away and outside. At length
    // 10.7, z 13.35 lies 9.5 along the corridor and counts, but 12.35 lies 10.5 along and does
    // not.
    struct Case
    {
        float rot, length, x, z;
        bool inside;
        const char* what;
    };
    // At rot 0 forward is +z: the back centre is at z 22.5 and the mouth at z 12.5.
    const Case cases[] = {
        { 0, 10, 14.9f, 20.0f, true, "placement disc" },
        { 0, 10, 10.0f, 27.4f, true, "back disc" },
        { 0, 10, 10.0f, 27.6f, false, "beyond the back" },
        { 0, 10, 14.9f, 14.0f, true, "corridor" },
        { 0, 10, 15.1f, 14.0f, false, "beside the corridor" },
        { 0, 10, 10.0f, 12.4f, false, "past the mouth" },
        // Length 10.7: the back centre at 22.85, the corridor cut to 10.
        { 0, 10.7f, 10.0f, 13.35f, true, "length 10.7 within 10" },
        { 0, 10.7f, 10.0f, 12.35f, false, "length 10.7 past 10" },
        // Length 0: the back centre at 17.5, no corridor.
        { 0, 0, 10.0f, 24.9f, true, "length 0, placement disc" },
        { 0, 0, 10.0f, 12.6f, true, "length 0, back disc" },
        { 0, 0, 10.0f, 25.1f, false, "length 0, outside" },
        // Turned a quarter the corridor runs toward -x.
        { PI / 2, 10, 4.0f, 24.9f, true, "turned corridor" },
        { PI / 2, 10, 14.9f, 14.0f, false, "turned, where the corridor was" },
    };
    for (const Case& c : cases)
    {
        // Emptying the table puts each case's pen in slot 0 and stops pens from piling up to the
        // capacity.
        CON_ContainerCount = 0;
        Container* pen = Pen("RED3", c.rot, c.length);
        // The frame is shared by all pens, so it is set for this one before the inside test is
        // asked.
        CON_SetFrame(pen);
        EXPECT_EQ(CON_Contains(pen, c.x, c.z), c.inside) << c.what;
    }
}

TEST_F(ContainerTest, GoalTextsGiveAGoalOnlyForAnAllowedType)
{
    struct Case
    {
        const char* text;
        int kind, count, type;
    };
    // Having no goal shows as -1 in all three fields. The match is case sensitive, as "red3" fails
    // where "RED3" passes, and a word with a number after it is still refused when its type is not
    // allowed.
    const Case cases[] = {
        { "RED3", GOAL_COUNT, 3, BALL_TYPE_RED },
        { "METAL1", GOAL_COUNT, 1, BALL_TYPE_METAL },
        { "red3", -1, -1, -1 },
        { "SHAPE2", -1, -1, -1 },
        { "HOLE1", -1, -1, -1 },
        { "MAG", -1, -1, -1 },
        { "", -1, -1, -1 },
    };
    for (const Case& c : cases)
    {
        CON_ContainerCount = 0;
        const Container* pen = Pen(c.text);
        EXPECT_EQ(pen->goal.kind, c.kind) << c.text;
        EXPECT_EQ(pen->goal.count, c.count) << c.text;
        EXPECT_EQ(pen->goal.ballType, c.type) << c.text;
    }
}

TEST_F(ContainerTest, CountSkipsSwallowedBallsAndTheEditorViewAndNeedsEveryGoal)
{
    Pen("RED2");
    CON_Add(-20.0f, 0.0f, 5.0f, 10.0f, 0.0f, 0.0f, "BLUE1");
    CON_Add(30.0f, 0.0f, 5.0f, 10.0f, 0.0f, 0.0f, nullptr); // no goal: never blocks
    CON_ResetGoals();
    PutBall(BALL_TYPE_RED, 10.0f, 20.0f, 1.0f);
    // An absorb above 0 means the ball is falling into a hole, so although it lies in the pen it
    // is not counted.
    PutBall(BALL_TYPE_RED, 11.0f, 21.0f, 1.0f)->absorb = 0.3f;
    PutBall(BALL_TYPE_BLUE, 10.0f, 19.0f, 1.0f); // in the red pen: counts for nothing
    // Neither goal is met yet: the red pen has one of its two, and the blue ball lies in the wrong
    // pen.
    EXPECT_FALSE(CON_Count());
    EXPECT_EQ(CON_Containers[0].countInside, 1);
    EXPECT_EQ(CON_Containers[1].countInside, 0);

    // Ending the fall gives the red pen its second ball, and the move gives the blue pen its one.
    // CON_Count becomes true only with both met.
    BALL_Balls[1].absorb = 0.0f;
    BALL_Balls[2].position = Vector{ -20.0f, 0.0f, 0.0f };
    EXPECT_TRUE(CON_Count());
    EXPECT_EQ(CON_Containers[0].countInside, 2);

    ED_Active = 1;
    // With no balls left a fresh count would give 0, so the 2 that remains proves that the editor
    // view skips counting instead of finding the same result.
    BALL_Count = 0;
    EXPECT_FALSE(CON_Count());
    EXPECT_EQ(CON_Containers[0].countInside, 2) << "the editor view counts nothing";

    ED_Active = 0;
    CON_ContainerCount = 0;
    EXPECT_TRUE(CON_Count()) << "a level without goals is complete";
}

TEST_F(ContainerTest, SoundsFollowTheCountAgainstTheGoal)
{
    struct Case
    {
        int previous, now;
        std::vector<std::string> sounds;
    };
    // A previous count of -1 means not yet known and stays silent. The completion sound needs the
    // rise to land exactly on the goal: 2 to 3 plays it, 2 to 4 does not. Likewise a drop sounds
    // as uncompleted only when it starts from the goal itself, so 4 to 3 plays just the ball
    // leaving.
    const Case cases[] = {
        { -1, 3, {} },
        { 2, 3, { "SND_CONONEIN", "SND_CONCOMPLETE" } },
        { 2, 4, { "SND_CONONEIN" } },
        { 3, 2, { "SND_CONONEOUT", "SND_CONUNCOMPLETE" } },
        { 4, 3, { "SND_CONONEOUT" } },
        { 3, 3, {} },
    };
    Container* pen = Pen("RED3");
    for (const Case& c : cases)
    {
        pen->previousCount = c.previous;
        pen->countInside = c.now;
        // Empties the list of started sounds, so that the next call returns only what this draw
        // starts.
        Played();
        CON_Draw();
        EXPECT_EQ(Played(), c.sounds) << c.previous << " to " << c.now;
        // The draw stores the count it has just compared, so a change is heard once and not again
        // on the next frame.
        EXPECT_EQ(pen->previousCount, c.now);
    }
}

// A test play starts from the editor's level, whose pens may already hold goal balls while the
// count copied with the snapshot is stale.
TEST_F(ContainerTest, BallsAlreadyInsideAtLevelStartMakeNoSound)
{
    Container* pen = CON_Add(10.0f, 20.0f, 5.0f, 10.0f, 0.0f, 0.0f, "RED3");
    // Stands for the stale count. The first draw below runs before any counting, and if it took
    // this 0 as known, the two balls found afterwards would sound as arrivals.
    pen->countInside = 0;
    PutBall(BALL_TYPE_RED, 10.0f, 20.0f, 1.0f);
    PutBall(BALL_TYPE_RED, 10.0f, 16.0f, 1.0f);
    CON_ResetGoals();
    CON_Draw();
    CON_Count();
    CON_Draw();
    EXPECT_TRUE(Played().empty());

    // The silence covers only the start: once 2 is the known count, losing a ball is heard. There
    // is no uncompleted sound, because the goal of 3 was never met.
    BALL_Balls[1].position = Vector{ 40.0f, 0.0f, 40.0f };
    CON_Count();
    CON_Draw();
    EXPECT_EQ(Played(), std::vector<std::string>{ "SND_CONONEOUT" });
}

TEST_F(ContainerTest, SignShowsTheIconAndTheNumberStillNeeded)
{
    struct Case
    {
        int inside;
        std::vector<int> cells; // tens first
        float half;             // of a digit, in units of a = 0.75
    };
    // The sign shows the goal minus the balls inside, 12 - 2 = 10 for example. A met goal drops
    // the digits but keeps the sign and its icon.
    const Case cases[] = {
        { 0, { 1, 2 }, 2.0f }, // 12 needed
        { 2, { 1, 0 }, 2.0f }, // 10
        { 7, { 5 }, 2.6f },    // 5: one larger digit
        { 12, {}, 0.0f },      // met
    };
    Container* pen = Pen("RED12");
    for (const Case& c : cases)
    {
        pen->countInside = c.inside;
        // Equal counts keep the draw from treating the case as a ball arriving or leaving.
        pen->previousCount = c.inside;
        pen->signSlide = 1.0f;
        // A frame of no length keeps the sign's slide at the 1 set above, so the sizes are
        // measured on a sign that is not moving.
        TIME_FrameSeconds = 0.0f;
        ClearQuads();
        CON_Draw();
        ASSERT_EQ(sign->quads.size(), 1u);
        ASSERT_EQ(balls->quads.size(), 1u) << "the icon";
        EXPECT_NEAR(balls->quads[0][0].u, 0.002f, 1e-6f) << "the Red icon's cell, inset";
        // The cell is a quarter of the texture high, drawn 0.002 short of its edge: 0.25 - 0.002 =
        // 0.248.
        EXPECT_NEAR(balls->quads[0][3].v, 0.248f, 1e-6f);
        ASSERT_EQ(digits->quads.size(), c.cells.size()) << c.inside;
        for (size_t k = 0; k < c.cells.size(); k++)
        {
            const Quad& q = digits->quads[k];
            // The digits lie in a texture 16 cells wide, so u times 16 gives the cell, and
            // rounding takes out any small inset.
            EXPECT_EQ((int)lroundf(q[0].u * 16.0f), c.cells[k]) << c.inside;
            EXPECT_NEAR(fabsf(q[0].x - q[1].x) / 2.0f, c.half * 0.75f, 1e-4f) << c.inside;
        }
    }
}

TEST_F(ContainerTest, PensTurnAndSignInPlayOnly)
{
    struct Case
    {
        uint8_t editor;
        int state;
        float gameSeconds;
        bool turns, signs;
    };
    // With a rate of 2 and half a second of game time the angle goes from 1 to 1 + 2 * 0.5 = 2. A
    // pause stops the turning but not the sign or the sounds; the editor and level select stop all
    // three.
    const Case cases[] = {
        { 0, 2, 0.5f, true, true },
        { 0, 2, 0.0f, false, true }, // paused
        { 1, 2, 0.5f, false, false },
        { 0, 6, 0.5f, false, false }, // level select
    };
    for (const Case& c : cases)
    {
        CON_ContainerCount = 0;
        Container* pen = CON_Add(10.0f, 20.0f, 5.0f, 10.0f, 1.0f, 2.0f, "RED3");
        CON_ResetGoals();
        // Going from 0 to 1 leaves one arrival sound waiting, so silence after the draw means that
        // it was held back and not that there was nothing to play.
        pen->previousCount = 0;
        pen->countInside = 1;
        ED_Active = c.editor;
        AppState = c.state;
        TIME_GameSeconds = c.gameSeconds;
        ClearQuads();
        Played();
        CON_Draw();
        EXPECT_NEAR(pen->rot, c.turns ? 2.0f : 1.0f, 1e-6f) << c.editor << c.state;
        EXPECT_EQ(!sign->quads.empty(), c.signs) << c.editor << c.state;
        EXPECT_EQ(!Played().empty(), c.signs) << c.editor << c.state;
        EXPECT_FALSE(env[ENV_CONTAINER]->quads.empty()) << "the floor always shows";
    }
}

TEST_F(ContainerTest, FloorIsTheBackSquareAndStripesEndingInTheMouthStripe)
{
    struct Case
    {
        float radius, length;
        size_t stripes;
    };
    // Stripes of about half a radius; a radius of 0 still gives a finite floor.
    for (Case c : { Case{ 5, 10, 4 }, Case{ 5, 2, 1 }, Case{ 5, 0, 0 }, Case{ 0, 10, 1 } })
    {
        CON_ContainerCount = 0;
        CON_Add(0.0f, 0.0f, c.radius, c.length, 0.0f, 0.0f, nullptr);
        ClearQuads();
        CON_Draw();
        const std::vector<Quad>& q = env[ENV_CONTAINER]->quads;
        ASSERT_EQ(q.size(), 1 + c.stripes) << c.radius << " " << c.length;
        // The back square is drawn first and the mouth stripe last, so the two are told apart by
        // their place in the list and their texture row.
        EXPECT_NEAR(q[0][0].v, 0.5f, 1e-6f);
        if (c.stripes)
        {
            EXPECT_NEAR(q.back()[0].v, 0.0f, 1e-6f) << "the mouth stripe";
        }
        for (const Quad& quad : q)
            EXPECT_TRUE(Finite(quad));
    }
}

TEST_F(ContainerTest, RimPushesBallsOutAndSetsItsFlag)
{
    Pen("RED3");
    // Against the outside of the +x side wall (rim at x 14.75, half-thickness 0.5).
    Ball ball{};
    ball.radius = 1.0f;
    ball.position = ball.previous = Vector{ 16.0f, 0.0f, 17.0f };
    ball.velocity = Vector{ -3.0f, 0.0f, 1.0f };
    EXPECT_TRUE(CON_Collide(&ball));
    // The ball touches the wall at 14.75 + 0.5 + 1 = 16.25, so starting at 16 it is 0.25 too deep
    // and is moved out by that much.
    EXPECT_NEAR(ball.position.x, 14.75f + 0.5f + 1.0f, 1e-3f);
    EXPECT_EQ(CollisionFlags & HIT_CONTAINER, HIT_CONTAINER);
    // CON_Collide corrects the position and raises the flag but leaves the velocity as it was.
    EXPECT_EQ(ball.velocity.x, -3.0f);
    EXPECT_EQ(ball.velocity.z, 1.0f);

    // The flags are a shared global that the earlier hit has set, so they must be cleared before
    // checking that a miss sets none.
    CollisionFlags = 0;
    ball.position = ball.previous = Vector{ 10.0f, 0.0f, 14.0f }; // in the corridor
    EXPECT_FALSE(CON_Collide(&ball));
    EXPECT_EQ(CollisionFlags, 0);

    CON_ContainerCount = 0;
    Pen("RED3", 0.0f, 0.0f); // length 0: the side walls have no length
    // This is the back centre for length 0, 20 - 2.5, where the ball's offset from the centre is
    // zero and gives no direction to push in.
    ball.position = ball.previous = Vector{ 10.0f, 0.0f, 17.5f };
    CON_Collide(&ball);
    EXPECT_TRUE(std::isfinite(ball.position.x) && std::isfinite(ball.position.z));
}

TEST_F(ContainerTest, TableKeepsEightAndDeletesInOrder)
{
    for (int i = 0; i < CON_CAPACITY; i++)
        ASSERT_NE(CON_Add((float)i, 0.0f, 5.0f, 10.0f, 0.0f, 0.0f, nullptr), nullptr);
    EXPECT_EQ(CON_Add(9.0f, 0.0f, 5.0f, 10.0f, 0.0f, 0.0f, nullptr), nullptr);
    // A refused add also clears CON_Last. The colour that follows then has no target, and the
    // eighth pen keeps its default 0.5.
    EXPECT_EQ(CON_Last, nullptr);
    CON_SetColour(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(CON_Containers[CON_CAPACITY - 1].colour[0], 0.5f);
    CON_Delete(-1);
    EXPECT_EQ(CON_ContainerCount, CON_CAPACITY);
    CON_Delete(2);
    EXPECT_EQ(CON_ContainerCount, CON_CAPACITY - 1);
    // Each pen's x is the index it was added at, so finding 3 in slot 2 shows that the later pens
    // moved down one in order.
    EXPECT_EQ(CON_Containers[2].x, 3.0f);
}

// Values a level file may hold: zero and huge radii, lengths and widths, coincident points.
TEST_F(WorldKindsTest, DegenerateValuesKeepBallsAndQuadsFinite)
{
    const float huge = 1e6f;
    CON_Add(0, 0, 0, 0, 0, 0, "RED3");
    CON_Add(0, 0, 5, 10.7f, 1, 2, "METAL9");
    CON_Add(huge, -huge, huge, huge, huge, huge, "BLUE2");
    CON_Add(10, 10, 1e-5f, 1e5f, 0, 0, "RED1");
    WALL_Add();
    WALL_AddPoint(0, 0, 0);
    WALL_AddPoint(0, 0, 0);
    WALL_AddPoint(5, 5, huge);
    CWA_Add(0, 0, 0, 0, 0, 0, 0);
    CWA_Add(0, 0, 10, 0, 1, 100, -3);
    CWA_Add(5, 5, huge, huge, -huge, huge, huge);
    CWA_Add(0, 0, 3, 1, 7, 0, 1);
    DOR_Add(DOR_NORMAL, Vector{ 1, 0, 1 }, Vector{ 1, 0, 1 }, 2, 0, 0, true);
    DOR_Add(DOR_FORCEFIELD, Vector{ 0, 0, 0 }, Vector{ 0, 0, 0 }, 0, 1, 0, true);
    DOR_Add(DOR_NORMAL, Vector{ -huge, 0, 0 }, Vector{ huge, 0, 0 }, huge, 0, 0, true);
    DOR_Add(DOR_FORCEFIELD, Vector{ -10, 0, 0 }, Vector{ 10, 0, 0 }, 0, 0, 0, true);
    CON_ResetGoals();
    // The balls sit where the shapes collapse: one exactly on the zero-sized pen and walls at the
    // origin, one with no radius, and one at the centre of the pen with the tiny radius.
    Ball* balls[] = { PutBall(BALL_TYPE_RED, 0, 0, 2), PutBall(BALL_TYPE_METAL, 1, 1, 0),
                      PutBall(BALL_TYPE_RED, 10, 10, 1) };
    TIME_GameSeconds = 0.02f;
    // Several frames are run because a pushed position is the next frame's starting point, so a
    // bad value may appear only later.
    for (int frame = 0; frame < 5; frame++)
    {
        for (Ball* b : balls)
        {
            b->previous = b->position;
            CON_Collide(b);
            DOR_Collide(b);
            WALL_Collide(b);
            CWA_Collide(b);
            EXPECT_TRUE(std::isfinite(b->position.x) && std::isfinite(b->position.z)) << frame;
        }
        ClearQuads();
        WALL_Draw();
        CWA_Draw();
        CON_Draw();
        DOR_Draw();
        CON_Count();
        for (Recorder* r :
             { env[ENV_CONTAINER], env[ENV_WALL], env[ENV_DOOR], env[ENV_DOORRAILS], sign, digits })
            for (const Quad& q : r->quads)
                for (const PNCT_Vect& v : q)
                    ASSERT_FALSE(std::isnan(v.x) || std::isnan(v.z) || std::isnan(v.u)) << r->name;
    }
}

} // namespace
