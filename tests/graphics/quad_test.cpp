// Screen and world quads: colour packing, the setters' geometry, clipping, the mouse tests and
// the immediate draws.
#include "gfx_fixture.h"

#include <cmath>
#include <numbers>

#include "core/mouse.h"
#include "graphics/quad.h"

namespace {

const float PI = std::numbers::pi_v<float>;

void ExpectCorner(int i, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(ScreenQuad[i].x, x, tolerance) << "corner " << i;
    EXPECT_NEAR(ScreenQuad[i].y, y, tolerance) << "corner " << i;
}

void ExpectUV(int i, float u, float v)
{
    EXPECT_NEAR(ScreenQuad[i].u, u, 1e-6f) << "corner " << i;
    EXPECT_NEAR(ScreenQuad[i].v, v, 1e-6f) << "corner " << i;
}

using QuadTest = GfxTest;

TEST_F(QuadTest, ColourPacking)
{
    struct Case { float r, g, b, a; uint32_t word; };
    const Case cases[] = {
        { 1, 1, 1, 1, 0xFFFFFFFF },
        { 0.5f, 0.5f, 0.5f, 1, 0xFF7F7F7F },
        { 1, 0, 0, 0.5f, 0x7FFF0000 },
        { 0, 0, 1, 0, 0x000000FF },
        { 1.1f, -0.1f, 0.5f, 2.0f, 0xFFFF007F },   // clamped, not wrapped
        { NAN, 0, 0, 1, 0xFF000000 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SPR_PackColour(c.r, c.g, c.b, c.a), c.word) << c.r << " " << c.g << " " << c.b << " " << c.a;
        SPR_SetColour(c.r, c.g, c.b, c.a);
        QUAD_SetColour(c.r, c.g, c.b, c.a);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(ScreenQuad[i].colour, c.word);
            EXPECT_EQ(WorldQuad[i].colour, c.word);
        }
    }
}

TEST_F(QuadTest, RectUVAndDepthInPixels)
{
    SPR_Init();
    SPR_SetRect(0.25f, 0.5f, 0.75f, 1.0f);
    SPR_SetUV(0.1f, 0.2f, 0.3f, 0.4f);
    SPR_SetZ(0.25f);
    ExpectCorner(0, 200, 300);
    ExpectCorner(1, 600, 300);
    ExpectCorner(2, 200, 600);
    ExpectCorner(3, 600, 600);
    ExpectUV(0, 0.1f, 0.2f);
    ExpectUV(1, 0.3f, 0.2f);
    ExpectUV(2, 0.1f, 0.4f);
    ExpectUV(3, 0.3f, 0.4f);
    for (const PRCT_Vect& c : ScreenQuad) {
        EXPECT_EQ(c.rhw, 0.5f);
        EXPECT_EQ(c.z, 0.25f);
    }
    SPR_Move(0.1f, -0.5f);
    ExpectCorner(0, 280, 0);
    SPR_SetCorners(0, 0, 1, 0, 0, 0.5f, 1, 1);
    ExpectCorner(2, 0, 300);
    ExpectCorner(3, 800, 600);
    SPR_SetCornerPoints({ 0.5f, 0.5f, 0 }, { 1, 0.5f, 0 }, { 0.5f, 1, 0 }, { 1, 1, 0 });
    ExpectCorner(0, 400, 300);
    SPR_SetCornerUV(1, 2, 3, 4, 5, 6, 7, 8);
    ExpectUV(3, 7, 8);
}

TEST_F(QuadTest, ScaleAndRotate)
{
    SPR_SetRect(0.25f, 0.25f, 0.75f, 0.75f);   // 200..600 x 150..450, mean (400, 300)
    SPR_Scale(0.5f, -1, -1);
    ExpectCorner(0, 300, 225);
    ExpectCorner(3, 500, 375);
    SPR_Scale(2.0f, 0, 0);                     // about the top-left of the screen
    ExpectCorner(0, 600, 450);

    // With y growing downwards a positive quarter turn is clockwise: left-top goes to right-top.
    SPR_SetCorners(0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f);
    const PRCT_Vect before[4] = { ScreenQuad[0], ScreenQuad[1], ScreenQuad[2], ScreenQuad[3] };
    SPR_Rotate(PI / 2);
    const float cx = 300, cy = 225;
    for (int i = 0; i < 4; i++) {
        float dx = before[i].x - cx, dy = before[i].y - cy;
        ExpectCorner(i, cx - dy, cy + dx);
    }
    EXPECT_NEAR(ScreenQuad[0].x, before[1].x, 1e-3f);
    EXPECT_NEAR(ScreenQuad[0].y, before[0].y, 1e-3f);

    // The mouse turned back about the same centre lands on the unturned point.
    SPR_SetRect(0.1f, 0.1f, 0.2f, 0.2f);
    SPR_RotateAbout(0.6f, 0.5f, 0.5f);
    MOUSE_X = ScreenQuad[3].x / 800.0f;
    MOUSE_Y = ScreenQuad[3].y / 600.0f;
    float ux, uy;
    SPR_UnrotateMouse(0.6f, 0.5f, 0.5f, &ux, &uy);
    // Unturning works in fractions, so an unequal aspect only matches a turn made in fractions.
    const float c = cosf(-0.6f), s = sinf(-0.6f), dx = MOUSE_X - 0.5f, dy = MOUSE_Y - 0.5f;
    EXPECT_NEAR(ux, 0.5f + dx * c - dy * s, 1e-6f);
    EXPECT_NEAR(uy, 0.5f + dx * s + dy * c, 1e-6f);
    CFG_Width = CFG_Height = 600;
    SPR_SetRect(0.1f, 0.1f, 0.2f, 0.2f);
    SPR_RotateAbout(0.6f, 0.5f, 0.5f);
    MOUSE_X = ScreenQuad[3].x / 600.0f;
    MOUSE_Y = ScreenQuad[3].y / 600.0f;
    SPR_UnrotateMouse(0.6f, 0.5f, 0.5f, &ux, &uy);
    EXPECT_NEAR(ux, 0.2f, 1e-5f);
    EXPECT_NEAR(uy, 0.2f, 1e-5f);
}

TEST_F(QuadTest, LineBand)
{
    SPR_SetLine(0.25f, 0.5f, 0.75f, 0.5f, 0.01f);   // horizontal: half-width 0.01 of the width
    ExpectCorner(0, 200, 308);
    ExpectCorner(1, 200, 292);
    ExpectCorner(2, 600, 308);
    ExpectCorner(3, 600, 292);
    SPR_SetLine(0.5f, 0.25f, 0.5f, 0.75f, 0.01f);   // vertical: half-width 0.01 of the height
    ExpectCorner(0, 394, 150);
    ExpectCorner(1, 406, 150);
    ExpectCorner(3, 406, 450);
    // Two equal points give a quad shrunk to the point, never NaN.
    SPR_SetLine(0.5f, 0.5f, 0.5f, 0.5f, 0.01f);
    for (int i = 0; i < 4; i++)
        ExpectCorner(i, 400, 300, 0);
}

TEST_F(QuadTest, ClipKeepsTheTextureInProportion)
{
    struct Case {
        const char* name;
        float box[4];
        bool outside;
        float x[2], y[2];   // left and right x, top and bottom y afterwards
        float u[2], v[2];
    };
    // The quad spans 100..300 x 100..300 pixels with u and v 0..1.
    const Case cases[] = {
        { "exactly on the box", { 100, 100, 300, 300 }, false, { 100, 300 }, { 100, 300 }, { 0, 1 }, { 0, 1 } },
        { "wholly right of the box", { 310, 0, 400, 400 }, true, { 100, 300 }, { 100, 300 }, { 0, 1 }, { 0, 1 } },
        { "wholly below", { 0, 301, 400, 400 }, true, { 100, 300 }, { 100, 300 }, { 0, 1 }, { 0, 1 } },
        { "left quarter", { 150, 0, 400, 400 }, false, { 150, 300 }, { 100, 300 }, { 0.25f, 1 }, { 0, 1 } },
        { "bottom half", { 0, 0, 400, 200 }, false, { 100, 300 }, { 100, 200 }, { 0, 1 }, { 0, 0.5f } },
        { "all four edges", { 150, 150, 250, 250 }, false, { 150, 250 }, { 150, 250 }, { 0.25f, 0.75f },
          { 0.25f, 0.75f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SPR_SetCorners(100 / 800.0f, 100 / 600.0f, 300 / 800.0f, 100 / 600.0f, 100 / 800.0f, 300 / 600.0f,
                       300 / 800.0f, 300 / 600.0f);
        SPR_SetUV(0, 0, 1, 1);
        EXPECT_EQ(SPR_Clip(c.box[0], c.box[1], c.box[2], c.box[3]), c.outside);
        ExpectCorner(0, c.x[0], c.y[0]);
        ExpectCorner(3, c.x[1], c.y[1]);
        ExpectCorner(1, c.x[1], c.y[0]);
        ExpectCorner(2, c.x[0], c.y[1]);
        ExpectUV(0, c.u[0], c.v[0]);
        ExpectUV(3, c.u[1], c.v[1]);
    }
}

TEST_F(QuadTest, PointAtAndMouseHit)
{
    SPR_SetRect(0.25f, 0.25f, 0.75f, 0.75f);
    SPR_SetZ(0.5f);
    Vector p;
    SPR_PointAt(&p, 0.5f, 0.25f);
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.y, 0.375f, 1e-6f);
    EXPECT_EQ(p.z, 0.5f);

    struct Case { float x, y; bool hit; };
    const Case cases[] = {
        { 0.5f, 0.5f, true }, { 0.25f, 0.5f, false }, { 0.75f, 0.5f, false }, { 0.5f, 0.25f, false },
        { 0.5f, 0.75f, false }, { 0.26f, 0.74f, true }, { 0.1f, 0.5f, false },
    };
    for (const Case& c : cases) {
        MOUSE_X = c.x;
        MOUSE_Y = c.y;
        EXPECT_EQ(SPR_HitMouse(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(QuadTest, DrawsAreStripsFromUserMemory)
{
    SPR_Draw();
    QUAD_Draw();
    auto draws = Calls(GPU_CALL_DRAW_UP);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->a, (uint32_t)GPU_PT_TRIANGLE_STRIP);
    EXPECT_EQ(draws[0]->b, 2u);
    EXPECT_EQ(draws[0]->c, 28u);
    EXPECT_EQ(draws[0]->object, (const void*)ScreenQuad);
    EXPECT_EQ(draws[1]->c, 36u);
    EXPECT_EQ(draws[1]->object, (const void*)WorldQuad);
    EXPECT_EQ(record->primitivesDrawn, 4);
    EXPECT_EQ(record->vertexFormat, (uint32_t)PNCT_FORMAT);
}

TEST_F(QuadTest, FullScreenPicture)
{
    int picture = TEX_FreeSlot();
    TEX_SetSlotName(picture, "TEX_PICTURE");
    TEX_Slots[picture].width = 1024;
    TEX_Slots[picture].height = 768;
    struct Case { int w, h; uint32_t filterDuringDraw; };
    const Case cases[] = { { 1024, 768, GPU_FILTER_POINT }, { 800, 600, GPU_FILTER_LINEAR } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        CFG_Width = c.w;
        CFG_Height = c.h;
        RS_SetFiltering(true);
        RS_SetClamp(1);
        uint32_t filter = 0, addressU = 0, addressV = 0;
        onCall = [&](const GPU_FakeCall& call) {
            if (call.call == GPU_CALL_DRAW_UP) {
                filter = record->stageState[GPU_TSS_MIN_FILTER];
                addressU = record->stageState[GPU_TSS_ADDRESS_U];
                addressV = record->stageState[GPU_TSS_ADDRESS_V];
            }
        };
        SPR_DrawFullScreen(picture, true, true, false, false);
        EXPECT_EQ(filter, c.filterDuringDraw);
        EXPECT_EQ(addressU, (uint32_t)GPU_ADDRESS_WRAP);
        EXPECT_EQ(addressV, (uint32_t)GPU_ADDRESS_CLAMP);
        EXPECT_TRUE(RS_IsFiltering());
        EXPECT_EQ(RS_GetClamp(), 1);
        EXPECT_EQ(ScreenQuad[0].colour, 0xFF7F7F7Fu);
        ExpectCorner(0, 0, -0.001f * c.h);
        ExpectCorner(3, (float)c.w, c.h * 0.999f);
        ExpectUV(0, 0, 0);
        ExpectUV(3, 1, 1);
    }
    onCall = nullptr;
    // Mirrored both ways: u and v run backwards and the nudge goes down.
    SPR_DrawFullScreen(picture, false, true, true, true);
    ExpectUV(0, 1, 1);
    ExpectUV(3, 0, 0);
    ExpectCorner(0, 0, 0.001f * CFG_Height);
}

TEST_F(QuadTest, WorldQuadSetters)
{
    QUAD_SetRect(-1, 1, 1, -1, 2);
    EXPECT_EQ(WorldQuad[1].x, 1);
    EXPECT_EQ(WorldQuad[1].y, 1);
    EXPECT_EQ(WorldQuad[2].y, -1);
    EXPECT_EQ(WorldQuad[3].z, 2);
    QUAD_SetNormal({ 0, 0, -1 });
    EXPECT_EQ(WorldQuad[2].nz, -1);
    QUAD_SetUV(0, 0, 1, 1);
    EXPECT_EQ(WorldQuad[3].u, 1);
    EXPECT_EQ(WorldQuad[1].v, 0);

    // A quarter turn about y around the mean: x := cx + dz, z := cz - dx.
    QUAD_SetCorners({ 1, 0, 0 }, { 2, 0, 0 }, { 1, 0, 1 }, { 2, 0, 1 });
    QUAD_RotateY(PI / 2, -1, -1);   // mean (1.5, 0.5)
    EXPECT_NEAR(WorldQuad[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].z, 0.0f, 1e-5f);
    QUAD_RotateZ(PI / 2, 0, 0);     // about the origin: x := -y, y := x
    EXPECT_NEAR(WorldQuad[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].y, 1.0f, 1e-5f);
    QUAD_MoveBy({ 1, 2, 3 });
    QUAD_Move(1, 1);
    EXPECT_NEAR(WorldQuad[1].x, 2.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].y, 4.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].z, 3.0f, 1e-5f);
    QUAD_SetCornerUV(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(WorldQuad[2].u, 5);
    EXPECT_EQ(WorldQuad[2].v, 6);
}

}  // namespace
