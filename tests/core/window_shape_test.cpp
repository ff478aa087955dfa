// The shaped window: the region rasteriser, the lobes of the five panels, the disc and panel
// mask, the mouse-in-disc test, when the shape is applied, removed or empty, and the drag rules.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/cfg.h"
#include "core/mouse.h"
#include "platform/rgn.h"
#include "platform/wnd.h"
#include "ui/above.h"
#include "ui/win.h"
#include "ui/win_lobes.h"

namespace {

// The mask has one byte per pixel, nonzero when inside, so this is the region's area in pixels. It
// reads the mask directly and so does not depend on RGN_Contains.
int Count(const RGN_Region& r)
{
    int n = 0;
    for (uint8_t b : r.mask)
        n += b != 0;
    return n;
}

} // namespace

TEST(Region, EllipsePolygonAndUnion)
{
    RGN_Region r;
    RGN_Init(&r, 40, 30);
    EXPECT_EQ(Count(r), 0);
    // The ellipse inscribed in 10,10 - 20,20: its centre in, the rectangle's corners out; the
    // right and bottom edges are outside.
    RGN_AddEllipse(&r, 10, 10, 20, 20);
    EXPECT_TRUE(RGN_Contains(r, 15, 15));
    EXPECT_TRUE(RGN_Contains(r, 10, 15));
    EXPECT_FALSE(RGN_Contains(r, 20, 15));
    EXPECT_FALSE(RGN_Contains(r, 10, 10));
    EXPECT_FALSE(RGN_Contains(r, 19, 19));
    // The area of a circle of radius 5 is about 78.5; the margin of 8 allows for whole pixels
    // along the rim.
    EXPECT_NEAR(Count(r), 3.14159 * 25, 8);

    // A five-pointed star drawn in one stroke: even-odd leaves its middle pentagon out.
    RGN_Region star;
    RGN_Init(&star, 40, 30);
    // Pairs of x and y, so the count passed below is 5 points, not 10 numbers. Each point is
    // joined to one across the star, not to its neighbour, which makes the edges cross.
    const int points[] = { 20, 2, 27, 26, 8, 11, 32, 11, 13, 26 };
    RGN_AddPolygon(&star, points, 5);
    EXPECT_FALSE(RGN_Contains(star, 20, 15)) << "the overlap is outside";
    EXPECT_TRUE(RGN_Contains(star, 20, 5)) << "a tip is inside";
    EXPECT_TRUE(RGN_Contains(star, 12, 12));

    // The result goes into the first region, which has the same size as the star's.
    RGN_Union(&r, star);
    EXPECT_TRUE(RGN_Contains(r, 20, 5));
    EXPECT_TRUE(RGN_Contains(r, 15, 15)) << "the union keeps the ellipse";

    // Shapes reaching past the edges are cut, never written outside the mask.
    RGN_Region edge;
    RGN_Init(&edge, 8, 8);
    const int outside[] = { -50, -50, 60, -40, 5, 70 };
    RGN_AddPolygon(&edge, outside, 3);
    // Centred on 0,0 with a radius of 100, this covers the whole 8 x 8 mask by itself, hence the
    // count of 64.
    RGN_AddEllipse(&edge, -100, -100, 100, 100);
    EXPECT_EQ(Count(edge), 64);
    // Stored row by row, x = 8 in row 0 would be the first pixel of row 1, which is set; the
    // answer has to come from a range check, not from the mask.
    EXPECT_FALSE(RGN_Contains(edge, 8, 0));
    EXPECT_FALSE(RGN_Contains(edge, -1, 3));
}

class WindowShape : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // These settings are globals shared with the other tests of the program, so each case sets
        // them itself instead of relying on what ran before.
        CFG_Width = 800;
        CFG_Height = 600;
        CFG_Windowed = 1;
        ED_Active = 0;
        HUD_ControlHot = 0;
        APP_FirstFrameDrawn = 1;
        WIN_CentreOffset[0] = 1;
        WIN_CentreOffset[1] = 1;
        MOUSE_Reset();
    }
    void TearDown() override
    {
        // Puts back the two flags that SetUp turns on; a test that changes another global for good
        // has to restore it itself.
        APP_FirstFrameDrawn = 0;
        CFG_Windowed = 0;
    }
};

TEST_F(WindowShape, LobeRectanglesAreWholePixelsOfTheBackBuffer)
{
    struct Row
    {
        int width, height, lobe, left, top;
        float w, h;
    };
    // Sizes scale with the back buffer and may be fractional: lobe 3 is 0.4 of the width, 320 of
    // 800 and 409.6 of 1024. Corners are whole pixels and can lie above the buffer, as the
    // negative tops of lobes 3 and 4 show.
    const Row rows[] = {
        { 800, 600, 1, 64, 392, 144.0f, 150.0f },  { 800, 600, 3, 7, -12, 320.0f, 330.0f },
        { 800, 600, 5, 529, 450, 144.0f, 132.0f }, { 1024, 768, 2, 830, 308, 194.56f, 184.32f },
        { 1024, 768, 3, 9, -16, 409.6f, 422.4f },  { 1024, 768, 4, 646, -16, 153.6f, 153.6f },
    };
    for (const Row& row : rows)
    {
        int left, top;
        float w, h;
        WIN_LobeRect(row.lobe, row.width, row.height, &left, &top, &w, &h);
        EXPECT_EQ(left, row.left) << row.width << " lobe " << row.lobe;
        EXPECT_EQ(top, row.top) << row.width << " lobe " << row.lobe;
        // The sizes are float products, so they are compared with a small margin, while the
        // corners must match exactly.
        EXPECT_NEAR(w, row.w, 0.01) << row.width << " lobe " << row.lobe;
        EXPECT_NEAR(h, row.h, 0.01) << row.width << " lobe " << row.lobe;
    }
}

TEST_F(WindowShape, LobesStayInTheirRectanglesAndCoverTheirButtons)
{
    const int sizes[][2] = { { 800, 600 }, { 1024, 768 } };
    for (const auto& size : sizes)
    {
        for (int lobe = 1; lobe <= WIN_LOBE_COUNT; lobe++)
        {
            int left, top;
            float w, h;
            WIN_LobeRect(lobe, size[0], size[1], &left, &top, &w, &h);
            RGN_Region r;
            // The region spans the whole back buffer, not just the lobe, so a pixel drawn outside
            // the lobe's rectangle is seen, and parts beyond the buffer are cut off.
            RGN_Init(&r, size[0], size[1]);
            WIN_LobeRegion(lobe, &r, w, h, left, top);
            // An empty region would pass the loop below without testing anything, so it is ruled
            // out first.
            ASSERT_GT(Count(r), 0) << "lobe " << lobe;
            for (int y = 0; y < r.height; y++)
            {
                for (int x = 0; x < r.width; x++)
                {
                    if (RGN_Contains(r, x, y))
                    {
                        ASSERT_TRUE(x >= left && x <= left + w && y >= top && y <= top + h)
                            << "lobe " << lobe << " at " << x << "," << y;
                    }
                }
            }
            // A lobe's ellipse (its button or face) lies inside the lobe.
            const WIN_Lobe& t = WIN_Lobes[lobe - 1];
            if (t.hasEllipse)
            {
                // The ellipse is stored as left, top, right and bottom in fractions of the lobe.
                // Averaging opposite edges gives its centre, which is then scaled by the lobe's
                // size and moved to its corner.
                EXPECT_TRUE(RGN_Contains(r, left + (int)((t.ellipse[0] + t.ellipse[2]) * 0.5f * w),
                                         top + (int)((t.ellipse[1] + t.ellipse[3]) * 0.5f * h)))
                    << "lobe " << lobe;
            }
        }
    }
}

TEST_F(WindowShape, MaskHoldsTheDiscAndPanelsAndNotTheCornersOrGaps)
{
    struct Point
    {
        float x, y; // screen fractions
        bool in;
        const char* what;
    };
    // Fractions let the same points serve both sizes: 0.9, 0.52 is pixel 720, 312 at 800 x 600.
    // Even 0.995 stays within the buffer, at 796, 597, so the far corners are answered by the mask
    // and not by the range check.
    const Point points[] = {
        { 0.5f, 0.5f, true, "centre" },
        { 0.5f, 0.02f, true, "top of the disc" },
        { 0.16f, 0.8f, true, "clock face" },
        { 0.9f, 0.52f, true, "menu button" },
        { 0.2f, 0.2f, true, "objectives band" },
        { 0.69f, 0.07f, true, "window button" },
        { 0.765f, 0.875f, true, "speed slider" },
        { 0.005f, 0.005f, false, "top-left corner" },
        { 0.995f, 0.005f, false, "top-right corner" },
        { 0.005f, 0.995f, false, "bottom-left corner" },
        { 0.995f, 0.995f, false, "bottom-right corner" },
        { 0.9f, 0.2f, false, "gap between the window and menu panels" },
        { 0.05f, 0.6f, false, "gap between the objectives and clock panels" },
        { 0.95f, 0.8f, false, "gap between the menu and speed panels" },
    };
    const int sizes[][2] = { { 800, 600 }, { 1024, 768 } };
    for (const auto& size : sizes)
    {
        RGN_Region r;
        // The region is passed without RGN_Init, so building the shape also has to size and clear
        // it.
        WIN_BuildShape(&r, size[0], size[1]);
        for (const Point& p : points)
            EXPECT_EQ(RGN_Contains(r, (int)(p.x * size[0]), (int)(p.y * size[1])), p.in)
                << p.what << " at " << size[0] << " x " << size[1];
    }
}

TEST_F(WindowShape, MouseIsInTheDiscBelowPointEightyNineOfTheRadius)
{
    // The radius is half the back buffer's height, also where the window is larger (a
    // letterboxed full screen).
    CFG_Windowed = 0;
    // Sets the radius that the disc test compares against, so it comes before the first
    // WIN_MouseInDisc.
    WIN_UpdateRegion(0);
    ASSERT_EQ(WIN_Radius, 300);
    struct Row
    {
        float dx, dy; // pixels from the centre
        bool in;
    };
    // The limit is 0.89 * 300 = 267 pixels, so 266.5 is in and 267.5 is out on either axis. On the
    // diagonal, 188 each way is about 265.9 from the centre and 189.5 about 268, which shows that
    // the distance is round, not per axis.
    const Row rows[] = {
        { 0, 0, true },       { 266.5f, 0, true },      { 267.5f, 0, false },      { 0, -266.5f, true },
        { 0, 267.5f, false }, { 188.0f, 188.0f, true }, { 189.5f, 189.5f, false },
    };
    for (const Row& row : rows)
    {
        // The mouse position is a fraction of each side, so the pixel offsets are divided by 800
        // and 600 separately; equal fractions would not be equal distances.
        MOUSE_X = 0.5f + row.dx / 800.0f;
        MOUSE_Y = 0.5f + row.dy / 600.0f;
        WIN_MouseInDisc();
        EXPECT_EQ(WIN_InDisc != 0, row.in) << row.dx << "," << row.dy;
    }
}

TEST_F(WindowShape, ShapeIsAppliedRemovedOrEmptyAsTheStateAsks)
{
    struct Row
    {
        int force;
        uint8_t windowed, editor, firstFrame;
        enum
        {
            SHAPE,
            REMOVED,
            EMPTY
        } result;
        const char* what;
    };
    // The order of the rules shows in the last two rows: before the first frame the window gets an
    // empty shape even when removal is forced. After it, force, full screen or the editor view
    // each remove the shape.
    const Row rows[] = {
        { 0, 1, 0, 1, Row::SHAPE, "a window" },
        { 1, 1, 0, 1, Row::REMOVED, "forced" },
        { 0, 0, 0, 1, Row::REMOVED, "full screen" },
        { 0, 1, 1, 1, Row::REMOVED, "the editor view" },
        { 0, 1, 0, 0, Row::EMPTY, "before the first frame" },
        { 1, 1, 0, 0, Row::EMPTY, "forced before the first frame" },
    };
    // The rows share one window state, so each also shows that the result of the row before is
    // replaced.
    for (const Row& row : rows)
    {
        CFG_Windowed = row.windowed;
        ED_Active = row.editor;
        APP_FirstFrameDrawn = row.firstFrame;
        WIN_ResetRegion(row.force);
        bool removed = false;
        const RGN_Region* last = WND_LastShape(&removed);
        // A removal is reported through the flag and still returns a region, so null is a failure
        // in these rows.
        ASSERT_NE(last, nullptr) << row.what;
        EXPECT_EQ(removed, row.result == Row::REMOVED) << row.what;
        // The program keeps its own region only while the real shape is applied; after a removal
        // or an empty shape the pointer is null.
        EXPECT_EQ(WIN_Region != nullptr, row.result == Row::SHAPE) << row.what;
        if (row.result == Row::EMPTY)
        {
            // Empty still means a region of the full back buffer width, with no pixel set.
            EXPECT_EQ(last->width, 800) << row.what;
            EXPECT_EQ(Count(*last), 0) << row.what;
        }
        if (row.result == Row::SHAPE)
        {
            EXPECT_TRUE(RGN_Contains(*last, 400, 300)) << row.what;
            EXPECT_FALSE(RGN_Contains(*last, 2, 2)) << row.what;
        }
    }
    ED_Active = 0;
}

TEST_F(WindowShape, DragStartsOutsideTheDiscAndStopsWhenBothButtonsAreUp)
{
    struct Row
    {
        bool inDisc, left, right, hot, editor, windowed, starts;
        const char* what;
    };
    // A right press ignores panel controls and the editor view, as the second row sets both and
    // still starts. A left press is refused by either one. Being inside the disc or in full screen
    // refuses both buttons.
    const Row rows[] = {
        { false, false, true, false, false, true, true, "right press outside the disc" },
        { false, false, true, true, true, true, true, "right press over a panel control" },
        { false, true, false, false, false, true, true, "left press outside the disc" },
        { false, true, false, true, false, true, false, "left press on a panel control" },
        { false, true, false, false, true, true, false, "left press in the editor view" },
        { true, true, true, false, false, true, false, "press inside the disc" },
        { false, true, true, false, false, false, false, "full screen" },
        { false, false, false, false, false, true, false, "no press" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(WIN_DragStarts(row.inDisc, row.left, row.right, row.hot, row.editor, row.windowed),
                  row.starts)
            << row.what;

    // Without a window the cursor cannot be read: the press starts nothing.
    WIN_InDisc = 0;
    MOUSE_RightPressed = 1;
    MOUSE_RightHeld = 1;
    WIN_DragWindow();
    EXPECT_FALSE(WIN_Dragging());
    // With both buttons up, a further call must leave the drag off too.
    MOUSE_RightHeld = 0;
    WIN_DragWindow();
    EXPECT_FALSE(WIN_Dragging());
}
