// Walls and curved walls: the tables, the collision of posts, thick segments and bands, the
// opening, turning, the editor's hit test, the drawn band and strips, shadows and Insert.
#include <cmath>

#include "con_fixture.h"

namespace {

const float TWO_PI = 6.2831855f;

struct WallTest : WorldKindsTest
{
    static Ball Resting(float x, float z, float radius = 1.0f)
    {
        Ball b{};
        b.radius = radius;
        b.position = b.previous = Vector{ x, 0.0f, z };
        return b;
    }
    static void Line(std::initializer_list<WallPoint> points)
    {
        WALL_Add();
        for (const WallPoint& p : points)
            WALL_AddPoint(p.x, p.z, p.radius);
    }
    static float Distance(const Ball& b, float x, float z)
    {
        return hypotf(b.position.x - x, b.position.z - z);
    }
};

TEST_F(WallTest, TablesRefuseWhenFullAndPointsGoToTheLastWall)
{
    WALL_AddPoint(1.0f, 1.0f, 1.0f); // before any wall: nothing
    for (int i = 0; i < WALL_CAPACITY; i++)
        ASSERT_NE(WALL_Add(), nullptr);
    EXPECT_EQ(WALL_Add(), nullptr);
    EXPECT_EQ(WALL_Count, WALL_CAPACITY);
    for (int i = 0; i < WALL_MAX_POINTS + 5; i++)
        WALL_AddPoint((float)i, 0.0f, 1.0f);
    EXPECT_EQ(WALL_Lines[WALL_CAPACITY - 1].pointCount, WALL_MAX_POINTS);
    EXPECT_EQ(WALL_Lines[0].pointCount, 0);
    WALL_Remove(-1);
    EXPECT_EQ(WALL_Count, WALL_CAPACITY);
    WALL_Remove(0);
    EXPECT_EQ(WALL_Count, WALL_CAPACITY - 1);
    EXPECT_EQ(WALL_Lines[WALL_CAPACITY - 2].pointCount, WALL_MAX_POINTS);

    for (int i = 0; i < CWA_CAPACITY; i++)
        ASSERT_NE(CWA_Add(0, 0, 10, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(CWA_Add(0, 0, 10, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(CWA_Last, nullptr);
    CWA_Delete(-1);
    EXPECT_EQ(CWA_Count, CWA_CAPACITY);
    // The add call takes the gap before rot; the record keeps both.
    CWA_Count = 0;
    CurvedWall* w = CWA_Add(1, 2, 10, 1, 0.5f, 2.0f, 0.25f);
    EXPECT_EQ(w->gap, 0.5f);
    EXPECT_EQ(w->rot, 2.0f);
}

TEST_F(WallTest, WallsArePostsAndTaperedSegmentsWithoutSeams)
{
    struct Case
    {
        const char* what;
        std::vector<WallPoint> points;
        Ball ball;
        float x, z; // where the ball ends
    };
    Ball fast = Resting(5.0f, -0.5f);
    fast.previous = Vector{ 5.0f, 0.0f, 3.0f }; // came from +z, went past the axis
    const Case cases[] = {
        { "one-point post", { { 0, 0, 2 } }, Resting(2.0f, 0.0f), 3.0f, 0.0f },
        // Half-thickness 1 at x 0 and 3 at x 10: 2 at the middle.
        { "tapered segment", { { 0, 0, 1 }, { 10, 0, 3 } }, Resting(5.0f, 1.0f), 5.0f, 3.0f },
        { "side from the previous position", { { 0, 0, 1 }, { 10, 0, 1 } }, fast, 5.0f, 2.0f },
        { "over a joint", { { 0, 0, 1 }, { 10, 0, 1 }, { 20, 0, 1 } }, Resting(10.0f, 1.5f), 10.0f, 2.0f },
    };
    for (const Case& c : cases)
    {
        WALL_Count = 0;
        CollisionFlags = 0;
        WALL_Add();
        for (const WallPoint& p : c.points)
            WALL_AddPoint(p.x, p.z, p.radius);
        Ball b = c.ball;
        b.velocity = Vector{ 1.0f, 0.0f, 2.0f };
        EXPECT_TRUE(WALL_Collide(&b)) << c.what;
        EXPECT_NEAR(b.position.x, c.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.position.z, c.z, 1e-3f) << c.what;
        EXPECT_EQ(CollisionFlags, HIT_WALL) << c.what;
        EXPECT_EQ(b.velocity.x, 1.0f) << c.what;
        EXPECT_EQ(b.velocity.z, 2.0f) << c.what;
    }
    Ball clear = Resting(5.0f, 5.0f);
    EXPECT_FALSE(WALL_Collide(&clear));
}

TEST_F(WallTest, CurvedWallHoldsABallOnTheSideItCameFrom)
{
    struct Case
    {
        const char* what;
        float gap;
        Vector previous, position;
        bool hit;
        float distance; // from the centre afterwards, -1 unchanged position
    };
    // Centre (0, 0), radius 10, half-width 1, rot 0; ball radius 1: inner 8, outer 12.
    const Case cases[] = {
        { "closed ring, from inside", 0, { 0, 0, 7 }, { 0, 0, 9.5f }, true, 8.0f },
        { "closed ring, from outside", 0, { 0, 0, 13 }, { 0, 0, 10.5f }, true, 12.0f },
        { "inside, clear of the band", 0, { 0, 0, 2 }, { 0, 0, 3 }, false, -1 },
        { "far away, rejected at once", 0, { 40, 0, 40 }, { 40, 0, 40 }, false, -1 },
        // An opening of a quarter turn from angle 0 (+z) toward +x: the ball at angle pi/4 is in
        // it and passes; once past, it is held on its new side.
        { "through the opening", TWO_PI / 4, { 6.7f, 0, 6.7f }, { 7.4f, 0, 7.4f }, false, -1 },
        { "held outside after passing", TWO_PI / 4, { -9.0f, 0, 9.0f }, { -7.5f, 0, 7.5f }, true, 12.0f },
    };
    for (const Case& c : cases)
    {
        CWA_Count = 0;
        CollisionFlags = 0;
        CWA_Add(0, 0, 10, 1, c.gap, 0, 0);
        Ball b{};
        b.radius = 1.0f;
        b.previous = c.previous;
        b.position = c.position;
        EXPECT_EQ(CWA_Collide(&b), c.hit) << c.what;
        EXPECT_EQ(CollisionFlags, c.hit ? HIT_WALL : 0) << c.what;
        if (c.distance < 0)
        {
            EXPECT_EQ(b.position.x, c.position.x) << c.what;
            EXPECT_EQ(b.position.z, c.position.z) << c.what;
        }
        else
            EXPECT_NEAR(hypotf(b.position.x, b.position.z), c.distance, 1e-3f) << c.what;
    }
}

TEST_F(WallTest, CurvedWallOpeningEndsStopABallAndTheCentreStaysFinite)
{
    // A ball over the opening right against the end at angle 0 is pushed off the end's face.
    CWA_Add(0, 0, 10, 1, TWO_PI / 4, 0, 0);
    Ball b = Resting(0.5f, 10.0f);
    EXPECT_TRUE(CWA_Collide(&b));
    EXPECT_NEAR(b.position.x, 1.0f, 1e-3f);

    // A ball exactly at the centre of a ring it came into from outside goes out along +x.
    CWA_Count = 0;
    CWA_Add(0, 0, 1, 0.5f, 0, 0, 0);
    b = Resting(0.0f, 0.0f);
    b.previous = Vector{ 5.0f, 0.0f, 0.0f };
    EXPECT_TRUE(CWA_Collide(&b));
    EXPECT_NEAR(b.position.x, 2.5f, 1e-4f);
    EXPECT_EQ(b.position.z, 0.0f);
}

TEST_F(WallTest, CurvedWallsTurnInPlayAndWrap)
{
    struct Case
    {
        uint8_t editor;
        int state;
        float speed, gameSeconds, rot;
    };
    const Case cases[] = {
        { 0, 2, 1.0f, 0.5f, 1.5f },          { 0, 2, 1.0f, 0.0f, 1.0f }, // paused
        { 1, 2, 1.0f, 0.5f, 1.0f },          { 0, 6, 1.0f, 0.5f, 1.0f },
        { 0, 2, 2.0f, 3.0f, 7.0f - TWO_PI }, { 0, 2, -1.0f, 2.0f, -1.0f + TWO_PI },
    };
    for (const Case& c : cases)
    {
        CWA_Count = 0;
        CurvedWall* w = CWA_Add(0, 0, 10, 1, 0, 1.0f, c.speed);
        ED_Active = c.editor;
        AppState = c.state;
        TIME_GameSeconds = c.gameSeconds;
        CWA_Draw();
        EXPECT_NEAR(w->rot, c.rot, 1e-5f) << c.editor << " " << c.state << " " << c.gameSeconds;
    }
}

TEST_F(WallTest, HitTestFindsTheBandButNotTheOpening)
{
    CurvedWall* w = CWA_Add(0, 0, 10, 1, TWO_PI / 4, 0, 0);
    EXPECT_TRUE(CWA_HitTest(w, -10.0f, 0.0f));
    EXPECT_TRUE(CWA_HitTest(w, 0.0f, -10.9f));
    EXPECT_FALSE(CWA_HitTest(w, 7.0f, 7.0f)) << "over the opening";
    EXPECT_FALSE(CWA_HitTest(w, -8.5f, 0.0f)) << "inside the band";
    EXPECT_FALSE(CWA_HitTest(w, -11.5f, 0.0f)) << "outside the band";
}

TEST_F(WallTest, BandStepsCapAnOpeningAndRunTheTextureOn)
{
    struct Case
    {
        float gap;
        size_t walls, caps;
    };
    // Steps n = whole part of (2 pi - gap) / 0.15; step 0 draws nothing.
    const Case cases[] = {
        { 0.0f, 40, 0 },          // closed ring: n 41, all WALL
        { TWO_PI - 0.35f, 0, 1 }, // n 2: the first end piece only
        { TWO_PI - 0.5f, 0, 2 },  // n 3: both end pieces
        { TWO_PI - 0.2f, 0, 0 },  // n 1: nothing
        { 1.0f, 32, 2 },          // n 35
    };
    for (const Case& c : cases)
    {
        CWA_Count = 0;
        CWA_Add(0, 0, 10, 1, c.gap, 0, 0);
        ClearQuads();
        CWA_Draw();
        const std::vector<Quad>& walls = env[ENV_WALL]->quads;
        const std::vector<Quad>& caps = env[ENV_WALLCAP]->quads;
        ASSERT_EQ(walls.size(), c.walls) << c.gap;
        ASSERT_EQ(caps.size(), c.caps) << c.gap;
        EXPECT_EQ(shadow->quads.size(), c.walls + c.caps) << c.gap;
        if (c.caps == 2)
        {
            EXPECT_EQ(caps[0][2].u, 1.0f);
            EXPECT_EQ(caps[1][2].u, -1.0f) << "the last end piece is mirrored";
        }
        if (c.walls >= 2)
        {
            const int n = (int)((TWO_PI - c.gap) / 0.15f);
            const float du = 10.0f * (TWO_PI - c.gap) / 8.0f / (float)n;
            EXPECT_EQ(walls[0][0].u, 0.0f);
            EXPECT_NEAR(walls[0][2].u, du, 1e-5f);
            EXPECT_NEAR(walls[1][0].u, du, 1e-5f);
            EXPECT_NEAR(walls[1][2].u, 2 * du, 1e-5f);
            EXPECT_NEAR(walls[0][0].v, 0.0f, 1e-6f) << "v 0 on the inner side";
            EXPECT_NEAR(hypotf(walls[0][0].x, walls[0][0].z), 9.0f, 1e-4f);
        }
    }
}

TEST_F(WallTest, SegmentsTakeTheirStripAndRepeatEveryEightMeanRadii)
{
    ENV_WallFrames = 4;
    Line({ { 0, 0, 1 } });
    Line({ { 0, 0, 1 }, { 16, 0, 1 }, { 16, 8, 1 }, { 16, 16, 3 }, { 16, 32, 1 } });
    WALL_Draw();
    const std::vector<Quad>& q = env[ENV_WALL]->quads;
    ASSERT_EQ(q.size(), 4u);
    const float vlo[] = { 0.25f, 0.5f, 0.75f, 0.0f }; // strip (wall 1 + segment k) mod 4
    const float u[] = { 2.0f, 1.0f, 0.5f, 1.0f };
    for (int k = 0; k < 4; k++)
    {
        EXPECT_NEAR(q[k][0].v, vlo[k], 1e-6f) << k;
        EXPECT_NEAR(q[k][1].v, vlo[k] + 0.25f, 1e-6f) << k;
        EXPECT_NEAR(q[k][2].u, u[k], 1e-5f) << k;
    }
    // Corners P0 + s0, P0 - s0, P1 + s1, P1 - s1 with s = (dz, -dx) r / L.
    EXPECT_NEAR(q[2][2].x, 16.0f + 3.0f, 1e-5f);
    EXPECT_NEAR(q[2][3].x, 16.0f - 3.0f, 1e-5f);
    EXPECT_EQ(env[ENV_WALLJOINT]->quads.size(), 6u);
    EXPECT_EQ(env[ENV_WALLJOINT]->quads[0][3].u, 1.0f);

    // Radii of 0 from a file give finite texture coordinates.
    WALL_Count = 0;
    Line({ { 0, 0, 0 }, { 5, 0, 0 } });
    ClearQuads();
    WALL_Draw();
    ASSERT_EQ(env[ENV_WALL]->quads.size(), 1u);
    EXPECT_TRUE(Finite(env[ENV_WALL]->quads[0]));
}

TEST_F(WallTest, ShadowsOnlyUnderAnOpaqueWallTexture)
{
    Line({ { 0, 0, 1 }, { 10, 0, 1 } });
    CWA_Add(30, 0, 10, 1, 0, 0, 0);
    const int slot = 5;
    env[ENV_WALL]->texture = slot;
    TextureSlot saved = TEX_Slots[slot];
    for (uint8_t alpha : { 0, 1 })
    {
        TEX_Slots[slot].hasAlpha = alpha;
        ClearQuads();
        WALL_Draw();
        CWA_Draw();
        EXPECT_EQ(shadow->quads.empty(), alpha == 1) << (int)alpha;
    }
    TEX_Slots[slot] = saved;

    // Without a WALL material nothing casts a shadow and nothing fails.
    ENV_Materials[ENV_WALL] = nullptr;
    ClearQuads();
    WALL_Draw();
    CWA_Draw();
    EXPECT_TRUE(shadow->quads.empty());
    EXPECT_FALSE(env[ENV_WALLJOINT]->quads.empty());
}

TEST_F(WallTest, ABlinkHiddenWallKeepsItsMarkersAndInsertAddsTheMidpoint)
{
    Line({ { 0, 0, 1 }, { 10, 4, 3 }, { 20, 0, 1 } });
    ED_Active = 1;
    ED_Selection.wall = 0;
    ED_Selection.wallPoint = 0;
    ED_BlinkHidden = 1;
    WALL_Draw();
    EXPECT_TRUE(shadow->quads.empty());
    EXPECT_TRUE(env[ENV_WALL]->quads.empty());
    EXPECT_TRUE(env[ENV_WALLJOINT]->quads.empty());
    ASSERT_EQ(mark->quads.size(), 2u) << "the point's ring and the insertion marker";
    EXPECT_EQ(mark->quads[1][0].colour, SPR_PackColour(0.5f, 0.0f, 0.0f, 1.0f)) << "dark red";

    ED_BlinkHidden = 0;
    KEY_LastKey = WALL_KEY_INSERT;
    WALL_Draw();
    const WallLine& w = WALL_Lines[0];
    ASSERT_EQ(w.pointCount, 4);
    EXPECT_EQ(w.points[1].x, 5.0f);
    EXPECT_EQ(w.points[1].z, 2.0f);
    EXPECT_EQ(w.points[1].radius, 2.0f);
    EXPECT_EQ(w.points[2].x, 10.0f);
    EXPECT_EQ(KEY_LastKey, 0);
    EXPECT_EQ(ED_Selection.wall, -1);

    // The last point, or a full wall, offers no insertion.
    struct Case
    {
        int points, selected;
    };
    for (Case c : { Case{ 3, 2 }, Case{ WALL_MAX_POINTS, 5 } })
    {
        WALL_Count = 0;
        WALL_Add();
        for (int i = 0; i < c.points; i++)
            WALL_AddPoint((float)i, 0.0f, 1.0f);
        ED_Selection.wall = 0;
        ED_Selection.wallPoint = c.selected;
        KEY_LastKey = WALL_KEY_INSERT;
        ClearQuads();
        WALL_Draw();
        EXPECT_EQ(WALL_Lines[0].pointCount, c.points);
        EXPECT_EQ(mark->quads.size(), 1u);
        EXPECT_EQ(KEY_LastKey, WALL_KEY_INSERT);
    }
}

} // namespace
