// Keyboard tables, modifiers and typed characters; mouse fractions, presses between frames and
// the double click; the cursor chooser.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "platform/gpu.h"
#include "ui/txt.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/cursor.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "ui/win.h"
#include "platform/wnd.h"

namespace {

// Feeds key and mouse events straight into the input code and checks the global state it
// publishes. KEY_Set changes the key tables at once, while the modifiers wait for
// KEY_UpdateModifiers and presses last until KEY_EndFrame. Mouse buttons are collected by
// MOUSE_Button and become visible at the next MOUSE_Update. Since this state is shared by the
// whole process, ClearKeys releases each key, ends the frame and recomputes the modifiers, in that
// order, and the mouse fixture resets before each test. The last tests cover the cursor choice and
// the letterbox mapping.
void ClearKeys()
{
    for (int key = 0; key < 256; key++)
        KEY_Set(key, false);
    KEY_EndFrame();
    KEY_UpdateModifiers();
}

} // namespace

TEST(Keys, DownAndUpFillTheTables)
{
    struct Row
    {
        int key;
        // Shift, Control and Return fill the held and pressed tables like other keys but leave
        // KEY_LastKey at 0.
        bool lastKey; // becomes the last key
    };
    static const Row rows[] = {
        { 'A', true },       { VK_F5, true },       { VK_ESCAPE, true },  { VK_SPACE, true },
        { VK_SHIFT, false }, { VK_CONTROL, false }, { VK_RETURN, false },
    };
    for (const Row& row : rows)
    {
        ClearKeys();
        KEY_Set(row.key, true);
        EXPECT_EQ(KEY_Held[row.key], 1) << row.key;
        EXPECT_EQ(KEY_Pressed[row.key], 1) << row.key;
        EXPECT_EQ(KEY_LastKey, row.lastKey ? row.key : 0) << row.key;
        KEY_Set(row.key, false);
        EXPECT_EQ(KEY_Held[row.key], 0) << row.key;
        EXPECT_EQ(KEY_Pressed[row.key], 1) << "a press lasts until the frame ends: " << row.key;
        KEY_EndFrame();
        EXPECT_EQ(KEY_Pressed[row.key], 0);
        EXPECT_EQ(KEY_LastKey, 0);
    }
}

TEST(Keys, RepeatedDownsPressAgainAndBadKeysAreIgnored)
{
    ClearKeys();
    const int key = 'W';
    KEY_Set(key, true);
    // Clears the pressed flag while the key stays held, so the press seen below can come only from
    // the second down event.
    KEY_EndFrame();
    KEY_Set(key, true); // the system's auto-repeat
    EXPECT_EQ(KEY_Pressed[key], 1);
    EXPECT_EQ(KEY_LastKey, key);

    ClearKeys();
    // The tables are indexed by keys 0 to 255, so -1 and 256 lie just outside either end.
    for (int key : { -1, 256, 100000, -100000 })
    {
        KEY_Set(key, true);
        KEY_Set(key, false);
    }
    EXPECT_EQ(KEY_LastKey, 0);
}

TEST(Keys, Modifiers)
{
    struct Row
    {
        int keys[3];
        // A sum of bits: Shift 1, Control 2 and Return 4, so Shift with Control gives 3 and the
        // three together 7. Letters and Alt add nothing.
        int modifiers;
    };
    static const Row rows[] = {
        { { 0 }, 0 },
        { { VK_SHIFT }, 1 },
        { { VK_CONTROL }, 2 },
        { { VK_RETURN }, 4 },
        { { VK_SHIFT, VK_CONTROL }, 3 },
        { { VK_SHIFT, VK_CONTROL, VK_RETURN }, 7 },
        { { 'A', VK_MENU }, 0 },
    };
    for (const Row& row : rows)
    {
        ClearKeys();
        // Rows with fewer than three keys are filled up with zeros, which are skipped here.
        for (int key : row.keys)
            if (key)
                KEY_Set(key, true);
        EXPECT_EQ(KEY_Modifiers, 0) << "modifiers change only at the frame's update";
        KEY_UpdateModifiers();
        EXPECT_EQ(KEY_Modifiers, row.modifiers);
    }
    ClearKeys();
    KEY_Set(VK_SHIFT, true);
    KEY_UpdateModifiers();
    EXPECT_EQ(KEY_LastKey, 0) << "Shift alone is no last key";
    EXPECT_EQ(KEY_Modifiers & 1, 1);
}

TEST(Keys, TypedCharacterStrictAndPermissive)
{
    // Set before the first character arrives, so the name filter is in place for each row.
    KEY_SetNameCharFilter(TXT_IsNameChar);
    struct Row
    {
        int code;
        // The two expected slots of KEY_TypedChar. A slash passes only the permissive one, '#'
        // neither. Control codes, negative values and 0x110000, the first value past the Unicode
        // range, give 0 in both.
        char16_t strict, permissive;
    };
    static const Row rows[] = {
        { 'A', u'A', u'A' }, { 'z', u'z', u'z' }, { '7', u'7', u'7' }, { ' ', u' ', u' ' }, { '/', 0, u'/' },
        { ':', 0, u':' },    { '"', 0, u'"' },    { '\\', 0, u'\\' },  { '#', 0, 0 },       { '*', 0, 0 },
        { 0x1B, 0, 0 },      { 0x0D, 0, 0 },      { -5, 0, 0 },        { 0x110000, 0, 0 },
    };
    for (const Row& row : rows)
    {
        // Each call replaces both slots. The '#' row follows the backslash row, so a refused
        // character must also clear what the previous one left there.
        KEY_Char(row.code);
        EXPECT_EQ(KEY_TypedChar[0], row.strict) << row.code;
        EXPECT_EQ(KEY_TypedChar[1], row.permissive) << row.code;
    }
    KEY_EndFrame();
    EXPECT_EQ(KEY_TypedChar[0], 0);
    EXPECT_EQ(KEY_TypedChar[1], 0);
}

// Fixture that puts the mouse code in a known state: an 800 x 600 client area, a fixed frame time
// and no earlier clicks. Tests then alternate button events with Update, one call standing for one
// frame.
class Mouse : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CFG_Width = 800;
        CFG_Height = 600;
        CFG_Windowed = 1;
        // At 0.02 seconds a frame, the double-click gaps below can be counted in whole frames.
        TIME_FrameSeconds = 0.02f;
        MOUSE_Reset();
        Update();
    }
    // A frame's update (no window: the position comes from the presses).
    void Update() { MOUSE_Update(); }
    // Both events arrive with no update between them, as when a quick click falls entirely within
    // one frame.
    void Click(int x, int y)
    {
        MOUSE_Button(WND_LBUTTONDOWN, WND_MakePoint(x, y), true);
        MOUSE_Button(WND_LBUTTONUP, WND_MakePoint(x, y), true);
    }
};

TEST_F(Mouse, PositionsAreFractionsOfTheClientArea)
{
    // Fractions are the pixel divided by the client size and are not clamped: 880 / 800 = 1.1 and
    // -8 / 800 = -0.01. The far edge itself, 800 and 600, still counts as inside. The last row
    // uses the ends of the signed 16-bit range, whose signs must survive the packed point.
    struct Row
    {
        int x, y;
        float fx, fy;
        bool outside;
    };
    static const Row rows[] = {
        { 0, 0, 0.0f, 0.0f, false },
        { 400, 300, 0.5f, 0.5f, false },
        { 800, 600, 1.0f, 1.0f, false },
        { -8, 300, -0.01f, 0.5f, true },
        { 880, 0, 1.1f, 0.0f, true },
        { 200, 660, 0.25f, 1.1f, true },
        { -32768, 32767, -40.96f, 54.6117f, true },
    };
    for (const Row& row : rows)
    {
        MOUSE_Button(WND_RBUTTONDOWN, WND_MakePoint(row.x, row.y), true);
        Update();
        EXPECT_NEAR(MOUSE_X, row.fx, 1e-4f) << row.x;
        EXPECT_NEAR(MOUSE_Y, row.fy, 1e-4f) << row.y;
        EXPECT_EQ(MOUSE_Outside, row.outside ? 1 : 0) << row.x << "," << row.y;
        // Released before the next row, so that each row starts with a new press.
        MOUSE_Button(WND_RBUTTONUP, 0, false);
        Update();
    }
}

TEST_F(Mouse, DeltasFollowThePosition)
{
    MOUSE_Button(WND_MBUTTONDOWN, WND_MakePoint(400, 300), true);
    Update();
    MOUSE_Button(WND_MBUTTONDOWN, WND_MakePoint(480, 240), true);
    Update();
    // From 400 to 480 is 80 / 800 = 0.1 across, and from 300 to 240 is -60 / 600 = -0.1 down. An
    // update without a new event brings both back to 0.
    EXPECT_NEAR(MOUSE_DX, 0.1f, 1e-5f);
    EXPECT_NEAR(MOUSE_DY, -0.1f, 1e-5f);
    Update();
    EXPECT_EQ(MOUSE_DX, 0.0f);
    EXPECT_EQ(MOUSE_DY, 0.0f);
}

TEST_F(Mouse, AClickBetweenFramesCountsOnceAtItsPlace)
{
    Click(200, 150);
    Update();
    // The button is already up again, yet the click must show as held and pressed for one frame,
    // or the game would miss it. The release takes effect at the following update.
    EXPECT_EQ(MOUSE_LeftHeld, 1);
    EXPECT_EQ(MOUSE_LeftPressed, 1);
    EXPECT_NEAR(MOUSE_X, 0.25f, 1e-6f);
    EXPECT_NEAR(MOUSE_Y, 0.25f, 1e-6f);
    Update();
    EXPECT_EQ(MOUSE_LeftHeld, 0);
    EXPECT_EQ(MOUSE_LeftPressed, 0);
}

TEST_F(Mouse, HeldAcrossFramesIsPressedOnlyInTheFirst)
{
    struct Button
    {
        // The events that press and release one button, with pointers to the globals they drive,
        // so one sequence of steps serves the three buttons.
        int down, up;
        const uint8_t* held;
        const uint8_t* pressed;
    };
    const Button buttons[] = {
        { WND_LBUTTONDOWN, WND_LBUTTONUP, &MOUSE_LeftHeld, &MOUSE_LeftPressed },
        { WND_MBUTTONDOWN, WND_MBUTTONUP, &MOUSE_MiddleHeld, &MOUSE_MiddlePressed },
        { WND_RBUTTONDOWN, WND_RBUTTONUP, &MOUSE_RightHeld, &MOUSE_RightPressed },
    };
    for (const Button& b : buttons)
    {
        MOUSE_Button(b.down, WND_MakePoint(10, 10), true);
        Update();
        EXPECT_EQ(*b.held, 1);
        EXPECT_EQ(*b.pressed, 1);
        Update();
        EXPECT_EQ(*b.held, 1);
        EXPECT_EQ(*b.pressed, 0);
        MOUSE_Button(b.up, 0, false);
        Update();
        EXPECT_EQ(*b.held, 0);
        EXPECT_EQ(*b.pressed, 0);
    }
}

TEST_F(Mouse, AnUnbelievablePositionStillEndsThePress)
{
    Click(400, 300);
    Update();
    ASSERT_EQ(MOUSE_LeftPressed, 1);
    // A width of 0 leaves nothing to divide by. The update must still take the button's release
    // into account, not skip its whole work for the frame.
    CFG_Width = 0; // no position can be made: the press must still end
    Update();
    EXPECT_EQ(MOUSE_LeftPressed, 0);
    EXPECT_EQ(MOUSE_LeftHeld, 0);
    // The size is a global that other code in the process shares.
    CFG_Width = 800;
}

TEST_F(Mouse, DoubleClickIsTwoLeftPressesWithinAThirdOfASecond)
{
    struct Row
    {
        float gapSeconds;
        bool doubleClick;
    };
    static const Row rows[] = {
        { 0.04f, true }, { 0.2f, true }, { 0.26f, true }, { 0.4f, false }, { 1.0f, false }
    };
    for (const Row& row : rows)
    {
        // Forgets the clicks of the previous row, which could otherwise pair with this row's first
        // one.
        MOUSE_Reset();
        Click(100, 100);
        Update();
        EXPECT_EQ(MOUSE_DoubleClick, 0);
        // The half rounds to the nearest frame: 0.26 / 0.02 + 0.5 = 13.5 gives 13, even if the
        // float quotient falls just under 13. The loop runs 12 updates and the one after the
        // second click is the 13th.
        int frames = (int)(row.gapSeconds / TIME_FrameSeconds + 0.5f);
        bool seen = false;
        for (int i = 1; i < frames; i++)
        {
            Update();
            // Remembers a flag raised in any of the frames between the clicks, where no second
            // press has happened yet.
            seen |= MOUSE_DoubleClick != 0;
        }
        Click(100, 100);
        Update();
        EXPECT_FALSE(seen);
        EXPECT_EQ(MOUSE_DoubleClick, row.doubleClick ? 1 : 0) << row.gapSeconds;
        Update();
        EXPECT_EQ(MOUSE_DoubleClick, 0) << "the flag lasts one frame";
    }
}

TEST_F(Mouse, AThirdQuickClickStartsAfresh)
{
    Click(100, 100);
    Update();
    Update();
    Click(100, 100);
    Update();
    ASSERT_EQ(MOUSE_DoubleClick, 1);
    Update();
    Click(100, 100);
    Update();
    // The third click comes two frames, 0.04 seconds, after the second, well within the time
    // limit. It must not pair with it, because the second click was used up by the first pair.
    EXPECT_EQ(MOUSE_DoubleClick, 0);
}

TEST(Cursor, TheChooserPicksTheImage)
{
    // The rules in order: outside the area gives the arrow; in a window, so does a place off the
    // disc; otherwise a held button gives image 130 and none held gives 129. In full screen the
    // disc does not matter.
    struct Row
    {
        bool outside, windowed, inDisc, held;
        WND_Cursor cursor;
    };
    static const Row rows[] = {
        { true, false, true, false, WND_CURSOR_ARROW },  { true, true, true, true, WND_CURSOR_ARROW },
        { false, true, false, false, WND_CURSOR_ARROW }, { false, true, false, true, WND_CURSOR_ARROW },
        { false, false, false, false, WND_CURSOR_129 },  { false, true, true, false, WND_CURSOR_129 },
        { false, false, false, true, WND_CURSOR_130 },   { false, true, true, true, WND_CURSOR_130 },
    };
    // Sets the function that CURSOR_Update asks for the image, so it has to come before the first
    // update.
    CURSOR_Init(APP_CursorCallback);
    for (const Row& row : rows)
    {
        // The inputs are set directly, without MOUSE_Update, which would compute its own values
        // for them.
        MOUSE_Outside = row.outside;
        CFG_Windowed = row.windowed;
        WIN_InDisc = row.inDisc;
        MOUSE_LeftHeld = row.held;
        CURSOR_Update();
        EXPECT_EQ(WND_CurrentCursor(), row.cursor) << row.outside << row.windowed << row.inDisc << row.held;
    }
    MOUSE_LeftHeld = 0;
    MOUSE_RightHeld = 1;
    CURSOR_Update();
    // The last row left the mouse inside the window and on the disc, so the held right button
    // alone decides here.
    EXPECT_EQ(WND_CurrentCursor(), WND_CURSOR_130) << "any button held";
    MOUSE_RightHeld = 0;

    CURSOR_Show(false);
    // Hiding takes effect at once, without an update in between.
    EXPECT_EQ(WND_CurrentCursor(), WND_CURSOR_NONE) << "hidden inside the window";
    MOUSE_Outside = 1;
    CURSOR_Update();
    EXPECT_EQ(WND_CurrentCursor(), WND_CURSOR_ARROW) << "the arrow outside it";
    CURSOR_Show(true);
    MOUSE_Outside = 0;
    CURSOR_Update();
    EXPECT_EQ(WND_CurrentCursor(), WND_CURSOR_129);
}

// In a scaled full screen the mouse is mapped from the window into the back buffer through the
// letterbox; the confinement rectangle, given in back-buffer pixels, goes the other way. Its far
// corner must map to the far corner of the picture, or the lower right of every screen is out of
// reach (800 x 600 on a 1280 x 1024 desktop: the picture is 1280 x 960 from y 32).
TEST(Letterbox, ClipCornersMapThroughThePicture)
{
    struct Row
    {
        const char* name;
        // Sizes of the window, of its drawable and of the back buffer. The first two differ on
        // high-density screens.
        int ww, wh, dw, dh, bw, bh;
        int bx, by; // a back-buffer point
        // The picture takes the smaller of the two scales and is centred. For 640 x 480 on 1920 x
        // 1080 that is 2.25, a picture 1440 wide with 240 on either side, so the far corner lies
        // at 640 * 2.25 + 240 = 1680. With a drawable twice the window, the result is halved:
        // 1280, 992 becomes 640, 496.
        int wx, wy; // the window point over it
    };
    const Row rows[] = {
        { "800x600 on 1280x1024, far corner", 1280, 1024, 1280, 1024, 800, 600, 800, 600, 1280, 992 },
        { "800x600 on 1280x1024, clip margin", 1280, 1024, 1280, 1024, 800, 600, 795, 595, 1272, 984 },
        { "800x600 on 1280x1024, origin", 1280, 1024, 1280, 1024, 800, 600, 0, 0, 0, 32 },
        { "640x480 on 1920x1080, pillars", 1920, 1080, 1920, 1080, 640, 480, 0, 0, 240, 0 },
        { "640x480 on 1920x1080, far corner", 1920, 1080, 1920, 1080, 640, 480, 640, 480, 1680, 1080 },
        { "same size: unchanged", 800, 600, 800, 600, 800, 600, 795, 595, 795, 595 },
        { "hi-dpi drawable twice the window", 640, 512, 1280, 1024, 800, 600, 800, 600, 640, 496 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        int x = row.bx, y = row.by;
        // The point is converted in place, so x and y now hold window coordinates, which the
        // second call takes as its input.
        GPU_LetterboxBackToWindow(row.ww, row.wh, row.dw, row.dh, row.bw, row.bh, &x, &y);
        EXPECT_EQ(x, row.wx);
        EXPECT_EQ(y, row.wy);
        GPU_LetterboxWindowToBack(row.ww, row.wh, row.dw, row.dh, row.bw, row.bh, &x, &y);
        EXPECT_EQ(x, row.bx) << "back again";
        EXPECT_EQ(y, row.by) << "back again";
    }
}
