// The camera over the arena: its matrices on the device, handedness of the picture, and the
// conversions between world and screen points.
#include "gfx_fixture.h"

#include "graphics/cam.h"

namespace {

struct CamTest : GfxTest
{
    void SetUp() override
    {
        GfxTest::SetUp();
        DEV_Viewport = GPU_Viewport{ 0, 0, 800, 600, 0.0f, 1.0f };
        Camera.target = { 0, 150, 0 };
        CAM_ViewDir = { 0, -1, 0 };
        CAM_ViewUp = { 0, 0, 1 };
        CAM_Update();
    }
};

TEST_F(CamTest, MatricesGoToTheDevice)
{
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_TRANSFORM), 3);
    EXPECT_EQ(memcmp(record->transforms[GPU_TS_PROJECTION], &CAM_ProjectionMatrix, 64), 0);
    EXPECT_EQ(memcmp(record->transforms[GPU_TS_VIEW], &CAM_ViewMatrix, 64), 0);
    EXPECT_EQ(memcmp(record->transforms[GPU_TS_WORLD], &MTX_Identity, 64), 0);
    // The eye sits on the target looking straight down; up is made perpendicular to the view.
    EXPECT_EQ(Camera.eye.y, 150);
    CAM_ViewUp = { 0, 0.5f, 2 };
    CAM_Update();
    EXPECT_NEAR(Camera.up.y, 0, 1e-6f);
    EXPECT_NEAR(Camera.up.z, 1, 1e-6f);
    EXPECT_NEAR(CAM_ProjectionMatrix.m[1][1], 1.0f / tanf(CAM_FieldOfView / 2), 1e-5f);
    EXPECT_NEAR(CAM_ProjectionMatrix.m[0][0], CAM_ProjectionMatrix.m[1][1] * 600 / 800, 1e-5f);
}

// Looking down with up along +z: +x is to the right of the centre, +z above it.
TEST_F(CamTest, PictureHandedness)
{
    struct Case
    {
        Vector world;
        int dx, dy;
    }; // sign of the screen offset from the centre
    const Case cases[] = { { { 0, 0, 0 }, 0, 0 },
                           { { 10, 0, 0 }, 1, 0 },
                           { { -10, 0, 0 }, -1, 0 },
                           { { 0, 0, 10 }, 0, -1 },
                           { { 0, 0, -10 }, 0, 1 } };
    for (const Case& c : cases)
    {
        Vector s;
        CAM_Project(&c.world, &s);
        float dx = s.x - 400, dy = s.y - 300;
        EXPECT_EQ((dx > 0.5f) - (dx < -0.5f), c.dx) << c.world.x << "," << c.world.z;
        EXPECT_EQ((dy > 0.5f) - (dy < -0.5f), c.dy) << c.world.x << "," << c.world.z;
        EXPECT_GT(s.z, 0.0f);
        EXPECT_LT(s.z, 1.0f);
    }
    // The picture turns with the up vector: up along +x puts +x at the top.
    CAM_ViewUp = { 1, 0, 0 };
    CAM_Update();
    Vector w = { 10, 0, 0 }, s;
    CAM_Project(&w, &s);
    EXPECT_NEAR(s.x, 400, 1e-3f);
    EXPECT_LT(s.y, 300);
}

// Depth near the far plane has little single-precision resolution, so heights come back
// within a few hundredths; picking uses only x and z.
TEST_F(CamTest, ProjectUnprojectRoundTrip)
{
    const Vector points[] = { { 0, 0, 0 }, { 30, 0, -20 }, { -45, 5, 12 }, { 1, 100, 1 }, { 60, -2, 40 } };
    for (const Vector& p : points)
    {
        Vector s, back;
        CAM_Project(&p, &s);
        CAM_Unproject(&s, &back);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
        EXPECT_NEAR(back.z, p.z, 1e-2f);
    }
    Vector n, o = { 0, 0, 0 };
    CAM_ProjectNormalised(&n, &o);
    EXPECT_NEAR(n.x, 0.5f, 1e-6f);
    EXPECT_NEAR(n.y, 0.5f, 1e-6f);
    EXPECT_EQ(n.z, 0.0f);
    // The floor point under a screen point, at the depth of the origin.
    Vector floor;
    CAM_UnprojectNormalised(&floor, 0.5f, 0.5f);
    EXPECT_NEAR(floor.x, 0, 1e-3f);
    EXPECT_NEAR(floor.y, 0, 0.05f);
    EXPECT_NEAR(floor.z, 0, 1e-3f);
    Vector edge, check;
    CAM_UnprojectNormalised(&edge, 1.0f, 0.5f);
    EXPECT_GT(edge.x, 0);
    EXPECT_NEAR(edge.y, 0, 0.05f);
    CAM_ProjectNormalised(&check, &edge);
    EXPECT_NEAR(check.x, 1.0f, 1e-4f);
    // A viewport of no size has nothing to unproject through.
    DEV_Viewport.width = 0;
    CAM_Unproject(&n, &check);
    EXPECT_EQ(check.x, 0);
}

} // namespace
