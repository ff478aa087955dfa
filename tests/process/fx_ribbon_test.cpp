// Ribbons, arcs, glare and trails: the quads they hand the recording device, their texture
// coordinates, the arc's ends and taper, the glare's cell and square, and the trail's points
// and end.
#include <cmath>

#include "core/time.h"
#include "graphics/dev.h"
#include "graphics/quad.h"
#include "pfx_fixture.h"
#include "process/fx.h"

namespace {

const Vector X0 = { 0.0f, 0.0f, 0.0f };

Vector At(float x)
{
    return Vector{ x, 0.0f, 0.0f };
}

Vector Corner(const PNCT_Vect& v)
{
    return Vector{ v.x, v.y, v.z };
}

float Distance(const Vector& a, const Vector& b)
{
    Vector d = VEC_Sub(a, b);
    return VEC_Length(&d);
}

struct FxTest : PfxTest
{
    void SetUp() override
    {
        PfxTest::SetUp();
        FX_RibbonMaterial(material, FX_RIBBON_UV_QUAD);
        FX_RibbonWidth(0.5f);
        FX_RibbonPointCount(0);
        FX_ArcDefaults();
        FX_ArcWave(0.0f, 0.0f, 0.0f, nullptr);
        FX_ArcWobble(0.0f, false);
    }

    // The quads drawn for the batches filled so far.
    std::vector<PNCT_Vect> Draw()
    {
        GPU_FakeClearCalls(record.get());
        MTL_RenderAll();
        return DrawnQuads();
    }

    static int Quads(const std::vector<PNCT_Vect>& v) { return (int)v.size() / 6; }
};

TEST_F(FxTest, ARibbonDrawsTheQuadBehindItsNewestPointAndTheLastOneAtItsEnd)
{
    struct Case
    {
        int points, beforeEnd, afterEnd;
    };
    for (Case c : { Case{ 1, 0, 0 }, Case{ 2, 0, 1 }, Case{ 3, 1, 2 }, Case{ 6, 4, 5 } })
    {
        FX_RibbonReset();
        for (int i = 0; i < c.points; i++)
            FX_RibbonAddPoint(At((float)i), -1.0f, false);
        EXPECT_EQ(Quads(Draw()), c.beforeEnd) << c.points;
        FX_RibbonEnd();
        EXPECT_EQ(Quads(Draw()), c.afterEnd - c.beforeEnd) << c.points;
    }
}

// Along x under a camera looking down with up +z, the sides point along -z: corners P0 + S,
// P0 - S, P1 + M, P1 - M.
TEST_F(FxTest, ARibbonsCornersLieAcrossItAtItsWidthFacingTheCamera)
{
    FX_RibbonColour(1.0f, 0.5f, 0.0f);
    FX_RibbonReset();
    FX_RibbonAddPoint(At(0), -1.0f, false);
    FX_RibbonAddPoint(At(1), -1.0f, false);
    FX_RibbonAddPoint(At(2), 0.25f, false);
    std::vector<PNCT_Vect> v = Draw();
    ASSERT_EQ(Quads(v), 1);
    const Vector expected[4] = { { 0, 0, -0.5f }, { 0, 0, 0.5f }, { 1, 0, -0.5f }, { 1, 0, 0.5f } };
    for (int k = 0; k < 4; k++)
    {
        EXPECT_NEAR(Distance(Corner(QuadCorner(v, 0, k)), expected[k]), 0.0f, 1e-6f) << k;
        EXPECT_EQ(QuadCorner(v, 0, k).colour, 0xFFFF7F00u);
    }
    // The end's quad runs from the second point to the third, at the third point's width.
    FX_RibbonEnd();
    v = Draw();
    ASSERT_EQ(Quads(v), 1);
    EXPECT_NEAR(QuadCorner(v, 0, 2).x, 2.0f, 1e-6f);
    EXPECT_NEAR(QuadCorner(v, 0, 2).z, -0.25f, 1e-6f);
}

// At a corner the side is the mean of the two segments' sides, at the point's width.
TEST_F(FxTest, ARibbonMitresItsCorners)
{
    FX_RibbonReset();
    FX_RibbonAddPoint(At(0), -1.0f, false);
    FX_RibbonAddPoint(At(1), -1.0f, false);
    FX_RibbonAddPoint(Vector{ 1.0f, 0.0f, 1.0f }, -1.0f, false); // a right angle at (1, 0, 0)
    std::vector<PNCT_Vect> v = Draw();
    ASSERT_EQ(Quads(v), 1);
    // Between the first segment's side (0, 0, -1) and the side across the corner, (1, 0, -1).
    Vector m = VEC_Sub(Corner(QuadCorner(v, 0, 2)), At(1));
    EXPECT_NEAR(VEC_Length(&m), 0.5f, 1e-6f);
    EXPECT_GT(m.x, 0.0f);
    EXPECT_LT(m.z, -m.x);
}

struct UV
{
    float left, top, right, bottom;
};

void RibbonUVs(int mode, int planned, int points)
{
    FX_RibbonMaterial(MTL_Find("MTL_PFX_TEST"), mode);
    FX_RibbonPointCount(planned);
    FX_RibbonReset();
    for (int i = 0; i < points; i++)
        FX_RibbonAddPoint(At((float)i), -1.0f, false);
    FX_RibbonEnd();
}

TEST_F(FxTest, TextureCoordinatesOfTheThreeModes)
{
    auto along = [](int c, int n) {
        return UV{ 0.0f, (float)(c - 3) / (float)n * 0.99f + 0.005f, 1.0f,
                   (float)(c - 2) / (float)n * 0.99f + 0.005f };
    };
    struct Case
    {
        int mode, planned;
        std::vector<UV> quads; // for five points and the end
    };
    const Case cases[] = {
        { FX_RIBBON_UV_QUAD, 5, { { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } } },
        { FX_RIBBON_UV_ALONG, 5, { along(3, 5), along(4, 5), along(5, 5), along(6, 5) } },
        { FX_RIBBON_UV_ALONG, 0, { { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } } },
        { FX_RIBBON_UV_BANDS,
          0,
          { { 0, 0, 1, 0.33f }, { 0, 0.66f, 1, 0.33f }, { 0, 0.33f, 1, 0.66f }, { 0, 0.66f, 1, 1 } } },
    };
    for (const Case& c : cases)
    {
        RibbonUVs(c.mode, c.planned, 5);
        std::vector<PNCT_Vect> v = Draw();
        ASSERT_EQ(Quads(v), 4);
        for (int q = 0; q < 4; q++)
        {
            const UV& e = c.quads[q];
            EXPECT_EQ(QuadCorner(v, q, 0).u, e.left) << c.mode << " quad " << q;
            EXPECT_EQ(QuadCorner(v, q, 0).v, e.top) << c.mode << " quad " << q;
            EXPECT_EQ(QuadCorner(v, q, 3).u, e.right) << c.mode << " quad " << q;
            EXPECT_EQ(QuadCorner(v, q, 3).v, e.bottom) << c.mode << " quad " << q;
        }
    }
    // The end of a ribbon along its planned count forgets the count.
    RibbonUVs(FX_RIBBON_UV_ALONG, 5, 5);
    Draw();
    FX_RibbonReset();
    for (int i = 0; i < 3; i++)
        FX_RibbonAddPoint(At((float)i), -1.0f, false);
    std::vector<PNCT_Vect> v = Draw();
    ASSERT_EQ(Quads(v), 1);
    EXPECT_EQ(QuadCorner(v, 0, 3).v, 1.0f);
}

TEST_F(FxTest, ARibbonWithoutAWorldQuadMaterialAddsNothing)
{
    int screen = Load("MTL_SCREEN", "#MRM(QUAD_PRCT)");
    for (int m : { screen, 0, 999 })
    {
        FX_RibbonMaterial(m, FX_RIBBON_UV_QUAD);
        FX_RibbonReset();
        for (int i = 0; i < 4; i++)
            FX_RibbonAddPoint(At((float)i), -1.0f, false);
        FX_RibbonEnd();
        GPU_FakeClearCalls(record.get());
        MTL_RenderAll();
        EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0) << m;
    }
}

// --- Arcs ------------------------------------------------------------------------------------

TEST_F(FxTest, AShortArcHasFivePointsAndEndsAtItsEndsWhateverItsWaveAndWobble)
{
    const Vector from = { 3.0f, 0.0f, 1.0f }, to = { 3.5f, 0.0f, 1.2f };
    const Vector axis = { 0.0f, 1.0f, 0.0f };
    FX_ArcWave(2.0f, 3.0f, 0.4f, &axis);
    FX_ArcWobble(1.5f, false);
    TIME_GameTime = 12.5f;
    FX_DrawArc(from, to, false);
    std::vector<PNCT_Vect> v = Draw();
    ASSERT_EQ(Quads(v), 4); // five points: three quads while built, one at the end
    Vector first = VEC_Scale(VEC_Add(Corner(QuadCorner(v, 0, 0)), Corner(QuadCorner(v, 0, 1))), 0.5f);
    Vector last = VEC_Scale(VEC_Add(Corner(QuadCorner(v, 3, 2)), Corner(QuadCorner(v, 3, 3))), 0.5f);
    EXPECT_LT(Distance(first, from), 1e-6f);
    EXPECT_LT(Distance(last, to), 1e-5f);
    // In between, the wave and wobble move it off the straight line.
    Vector mid = VEC_Scale(VEC_Add(Corner(QuadCorner(v, 2, 0)), Corner(QuadCorner(v, 2, 1))), 0.5f);
    EXPECT_GT(fabsf(mid.y), 0.1f);
}

// The far end is met exactly even where from + (to - from) rounds away from it (here in x).
TEST_F(FxTest, ATaperedArcEndsExactlyAtItsFarEnd)
{
    const Vector from = { -2.9f, 0.0f, 1.0f }, to = { 7.3f, 0.0f, 1.0f };
    const Vector axis = { 0.0f, 1.0f, 0.0f };
    FX_ArcWave(0.5f, 2.0f, 0.3f, &axis);
    FX_ArcWobble(0.2f, true);
    FX_RibbonWidth(1.0f);
    FX_DrawArc(from, to, true);
    std::vector<PNCT_Vect> v = Draw();
    ASSERT_GT(Quads(v), 0);
    int last = Quads(v) - 1;
    for (int corner : { 2, 3 })
    {
        const PNCT_Vect& c = QuadCorner(v, last, corner);
        EXPECT_EQ(c.x, to.x);
        EXPECT_EQ(c.y, to.y);
        EXPECT_EQ(c.z, to.z);
    }
}

TEST_F(FxTest, ATaperedArcIsWidestInTheMiddleAndAPointAtBothEnds)
{
    FX_RibbonWidth(2.0f);
    FX_DrawArc(At(0), At(2.0f), true); // ten segments
    std::vector<PNCT_Vect> v = Draw();
    ASSERT_EQ(Quads(v), 10);
    float widths[11];
    for (int q = 0; q < 10; q++)
        widths[q] = Distance(Corner(QuadCorner(v, q, 0)), Corner(QuadCorner(v, q, 1)));
    widths[10] = Distance(Corner(QuadCorner(v, 9, 2)), Corner(QuadCorner(v, 9, 3)));
    EXPECT_EQ(widths[0], 0.0f);
    EXPECT_EQ(widths[10], 0.0f);         // the extrapolated end point
    EXPECT_NEAR(widths[5], 4.0f, 1e-5f); // sides of the ribbon's width either way
    for (int q = 1; q <= 5; q++)
        EXPECT_GT(widths[q], widths[q - 1]) << q;
    for (int q = 6; q < 10; q++)
        EXPECT_LT(widths[q], widths[q - 1]) << q;
    // The ribbon keeps its width after a tapered arc.
    FX_RibbonReset();
    FX_RibbonAddPoint(At(0), -1.0f, false);
    FX_RibbonAddPoint(At(1), -1.0f, false);
    FX_RibbonEnd();
    v = Draw();
    ASSERT_EQ(Quads(v), 1);
    EXPECT_NEAR(Distance(Corner(QuadCorner(v, 0, 0)), Corner(QuadCorner(v, 0, 1))), 4.0f, 1e-5f);
}

TEST_F(FxTest, AnArcsSegmentsFollowItsSegmentLengthWithinBounds)
{
    struct Case
    {
        float length, segment;
        int quads; // segments
    };
    for (Case c : { Case{ 10.0f, 2.0f, 5 }, Case{ 10.0f, 0.2f, 50 }, Case{ 0.0f, 0.2f, 4 },
                    Case{ 1.0f, 0.0f, FX_ARC_MAX_SEGMENTS }, Case{ 1.0f, -1.0f, 4 } })
    {
        FX_ArcSegmentLength(c.segment);
        FX_DrawArc(X0, At(c.length), false);
        int quads = 0;
        const MRM_Quad_PNCT* batch = static_cast<const MRM_Quad_PNCT*>(MTL_Get(material));
        for (const QuadBuffer_PNCT* b = batch->head; b; b = b->next)
            quads += b->used / 6;
        EXPECT_EQ(quads, c.quads) << c.length << " / " << c.segment;
        MTL_DiscardAll();
    }
}

// --- Glare -------------------------------------------------------------------------------------

TEST_F(FxTest, AGlareIsASquareOfItsAtlasCellAtTheProjectedPoint)
{
    int glare = Load("MTL_FX_GLARE", "#MRM(QUAD_PRCT)");
    ASSERT_NE(glare, 0);
    DEV_SetViewport(800, 600);
    CAM_Apply();
    FX_DrawGlare(Vector{ 0.0f, 0.0f, 0.0f }, 3, 1.0f, 1.0f, 1.0f, 0.5f);
    GPU_FakeClearCalls(record.get());
    MTL_RenderAll();
    std::vector<const GPU_FakeCall*> draws = Calls(GPU_CALL_DRAW_UP);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0]->c, sizeof(PRCT_Vect));
    const PRCT_Vect* v = (const PRCT_Vect*)draws[0]->object;
    const PRCT_Vect& lt = v[0];
    const PRCT_Vect& rb = v[5];
    EXPECT_EQ(lt.u, 0.5f);
    EXPECT_EQ(lt.v, 0.5f);
    EXPECT_EQ(rb.u, 1.0f);
    EXPECT_EQ(rb.v, 1.0f);
    // h = 0.5 x 0.1 x 800 = 40 pixels each side of the middle of the screen.
    EXPECT_NEAR(rb.x - lt.x, 80.0f, 1e-3f);
    EXPECT_NEAR(rb.y - lt.y, 80.0f, 1e-3f);
    EXPECT_NEAR((lt.x + rb.x) / 2.0f, 400.0f, 0.51f);
    EXPECT_NEAR((lt.y + rb.y) / 2.0f, 300.0f, 0.51f);
}

TEST_F(FxTest, AGlareNeedsAScreenQuadMaterial)
{
    Load("MTL_FX_GLARE", "#MRM(QUAD_PNCT)");
    FX_DrawGlare(X0, 1, 1.0f, 1.0f, 1.0f, 0.5f);
    GPU_FakeClearCalls(record.get());
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
}

// --- Trails ------------------------------------------------------------------------------------

ProcTask Wanderer()
{
    Process* self = PROC_Self;
    for (;;)
    {
        self->placement.position.x += 1.0f;
        co_await PROC_Wait(1);
    }
}

struct TrailTest : FxTest
{
    // One frame: the scheduler's pass, then the batches drawn; the quads of that frame.
    std::vector<PNCT_Vect> Frame()
    {
        MEM_F_Reset();
        TIME_FrameSeconds = 0.02f;
        PROC_RunAll();
        return Draw();
    }
};

TEST_F(TrailTest, ATrailKeepsAtMost29PointsAndTapersFromItsObject)
{
    Process* object = PROC_Create(Wanderer);
    FX_StartTrail(object, material, 1.5f, 40, 0.01f);
    Process* trail = PROC_LastCreated;
    ASSERT_NE(trail, object);
    int quads = 0;
    for (int frame = 0; frame < 60; frame++)
        quads = Quads(Frame());
    EXPECT_EQ(quads, FX_TRAIL_MAX_POINTS - 1); // 29 points: 27 quads while built, one at the end
    std::vector<PNCT_Vect> v = Frame();
    ASSERT_EQ(Quads(v), 28);
    // Its head is the object's place this frame, at the full width; then narrower.
    Vector head = VEC_Scale(VEC_Add(Corner(QuadCorner(v, 0, 0)), Corner(QuadCorner(v, 0, 1))), 0.5f);
    EXPECT_NEAR(head.x, object->placement.position.x, 1e-4f);
    EXPECT_NEAR(Distance(Corner(QuadCorner(v, 0, 0)), Corner(QuadCorner(v, 0, 1))), 3.0f, 1e-4f);
    EXPECT_LT(Distance(Corner(QuadCorner(v, 27, 0)), Corner(QuadCorner(v, 27, 1))), 0.3f);
    EXPECT_EQ(QuadCorner(v, 0, 0).colour, 0xFF808080u); // its tint, 128 each
}

TEST_F(TrailTest, ATrailEndsInItsFirstTurnAfterItsObjectStartsDying)
{
    Process* object = PROC_Create(Wanderer);
    FX_StartTrail(object, material, 1.0f, 10, 0.0f);
    Process* trail = PROC_LastCreated;
    for (int frame = 0; frame < 10; frame++)
        Frame();
    ASSERT_EQ(trail->state, PROC_STATE_RUNNING);
    PROC_Kill(object);
    EXPECT_EQ(Quads(Frame()), 0);
    EXPECT_EQ(trail->state, PROC_STATE_DYING);
    for (int frame = 0; frame < 6; frame++)
        Frame();
    EXPECT_EQ(PROC_List.next, &PROC_List);
}

TEST_F(TrailTest, ATrailWithoutAMaterialIsNotStarted)
{
    Process* object = PROC_Create(Wanderer);
    FX_StartTrail(object, 0, 1.0f, 10, 0.04f);
    EXPECT_EQ(PROC_LastCreated, object);
    EXPECT_EQ(object->next, &PROC_List);
}

} // namespace
