// The window layer's messages: SDL events through the virtual-key table, the accelerator
// emulation (F1/F2 eaten once loaded, Alt+F4 the quit command), system keys, text as UTF-16,
// mouse buttons, the maximise, scripted input, and the window procedure's handling of them.
#include <gtest/gtest.h>

#include "app/app_main.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "platform/sys.h"
#include "platform/wnd.h"

#include <SDL.h>
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Feeds made-up SDL events, direct messages and script lines to the window layer and compares the
// messages that come out. The Push helpers queue events, Pump drains the queue, and Record, the
// procedure given to the window, notes what arrives. When s_forward is set, Record also passes
// messages on to the game's procedure, so that tests can check the game's state. One window serves
// the whole Window suite, so its set-up and tear-down must clear accelerators, script, flags and
// queued events. The line parser is tested without a window.
struct Message
{
    int message;
    uintptr_t wparam;
    intptr_t lparam;
    // EXPECT_EQ on vectors of messages needs this; all three values have to agree.
    bool operator==(const Message& o) const
    {
        return message == o.message && wparam == o.wparam && lparam == o.lparam;
    }
};

// At file scope because the window procedure is a plain function with no pointer to the test.
std::vector<Message> s_seen;
bool s_forward; // hand the messages on to the game's own procedure

intptr_t Record(WND_Handle window, int message, uintptr_t wparam, intptr_t lparam)
{
    // The window system can send these three at moments the tests don't control, so they are kept
    // out of the record, though still forwarded.
    if (message != WND_FOCUS && message != WND_MOVE && message != WND_SIZE)
        s_seen.push_back({ message, wparam, lparam });
    return s_forward ? APP_WindowProc(window, message, wparam, lparam) : 0;
}

// Drops what was noted before, handles events until none is left and returns only the messages of
// this call.
std::vector<Message> Pump()
{
    s_seen.clear();
    while (WND_PumpOne(false, nullptr))
    {
    }
    return s_seen;
}

// The modifiers travel inside the event, so a test can have Alt or Shift held without pressing
// that key first.
void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(WND_Get());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushText(const char* utf8)
{
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(WND_Get());
    // Cuts a text that is too long for SDL's fixed buffer and always ends it with a zero.
    snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
    SDL_PushEvent(&e);
}

void PushButton(Uint8 button, bool down, int x, int y)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(WND_Get());
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(WND_Get());
    e.window.event = event;
    SDL_PushEvent(&e);
}

// This and the next three build expected messages. The last value is 0, so a comparison also
// requires that the layer adds nothing there.
Message Key(int vk)
{
    return { WND_KEYDOWN, (uintptr_t)vk, 0 };
}
Message KeyUp(int vk)
{
    return { WND_KEYUP, (uintptr_t)vk, 0 };
}
Message Command(int id)
{
    return { WND_COMMAND, (uintptr_t)id, 0 };
}
Message Close()
{
    return { WND_CLOSE, 0, 0 };
}

} // namespace

class Window : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(WND_Create("Vortamble test", Record)) << WND_LastError(); }
    static void TearDownTestSuite() { WND_Destroy(); }
    void SetUp() override
    {
        // Stops each test early if the suite has no window to work with.
        ASSERT_NE(WND_Get(), nullptr);
        WND_UnloadAccelerators();
        s_forward = false;
        // Discards events left from the window's creation or an earlier test, so that the first
        // Pump of a test returns only its own messages.
        Pump();
    }
    void TearDown() override
    {
        WND_UnloadAccelerators();
        WND_LoadScript(nullptr);
        // Forwarding ends before the last Pump, so leftover events can't reach the game's
        // procedure and set APP_Quit again.
        s_forward = false;
        APP_Quit = 0;
        Pump();
    }
};

TEST_F(Window, KeycodesBecomeVirtualKeys)
{
    struct Row
    {
        SDL_Keycode key;
        int vk;
    };
    static const Row rows[] = {
        { SDLK_a, 'A' },
        { SDLK_z, 'Z' },
        { SDLK_0, '0' },
        { SDLK_9, '9' },
        { SDLK_LSHIFT, VK_SHIFT },
        { SDLK_RSHIFT, VK_SHIFT },
        { SDLK_LCTRL, VK_CONTROL },
        { SDLK_RCTRL, VK_CONTROL },
        { SDLK_RETURN, VK_RETURN },
        { SDLK_KP_ENTER, VK_RETURN },
        { SDLK_ESCAPE, VK_ESCAPE },
        { SDLK_BACKSPACE, VK_BACK },
        { SDLK_TAB, VK_TAB },
        { SDLK_SPACE, VK_SPACE },
        { SDLK_PAGEUP, VK_PRIOR },
        { SDLK_PAGEDOWN, VK_NEXT },
        { SDLK_END, VK_END },
        { SDLK_HOME, VK_HOME },
        { SDLK_LEFT, VK_LEFT },
        { SDLK_UP, VK_UP },
        { SDLK_RIGHT, VK_RIGHT },
        { SDLK_DOWN, VK_DOWN },
        { SDLK_INSERT, VK_INSERT },
        { SDLK_DELETE, VK_DELETE },
        { SDLK_F3, VK_F3 },
        { SDLK_F5, VK_F5 },
        { SDLK_F12, VK_F12 },
        { SDLK_EQUALS, VK_OEM_PLUS },
        { SDLK_PLUS, VK_OEM_PLUS },
        { SDLK_MINUS, VK_OEM_MINUS },
        { SDLK_KP_5, VK_NUMPAD0 + 5 },
    };
    for (const Row& row : rows)
    {
        PushKey(row.key, true);
        PushKey(row.key, false);
        // Exactly two messages are expected: a key press alone gives no character, because text
        // comes from separate SDL events.
        EXPECT_EQ(Pump(), (std::vector<Message>{ Key(row.vk), KeyUp(row.vk) })) << SDL_GetKeyName(row.key);
    }
    EXPECT_EQ(WND_VirtualKey(SDLK_UNKNOWN), 0);
    EXPECT_EQ(WND_VirtualKeyFromScancode(SDL_SCANCODE_Q), 'Q');
    // Scancodes outside SDL's range must give 0, the same answer as for an unknown key.
    EXPECT_EQ(WND_VirtualKeyFromScancode(-1), 0);
    EXPECT_EQ(WND_VirtualKeyFromScancode(100000), 0);
}

// A repeat looks just like a first press to the receiver: three downs and a single up.
TEST_F(Window, RepeatsGiveRepeatedDowns)
{
    PushKey(SDLK_LEFT, true);
    PushKey(SDLK_LEFT, true, KMOD_NONE, true);
    PushKey(SDLK_LEFT, true, KMOD_NONE, true);
    PushKey(SDLK_LEFT, false);
    EXPECT_EQ(Pump(), (std::vector<Message>{ Key(VK_LEFT), Key(VK_LEFT), Key(VK_LEFT), KeyUp(VK_LEFT) }));
}

TEST_F(Window, AcceleratorTable)
{
    struct Row
    {
        bool loaded;
        SDL_Keycode key;
        Uint16 mod;
        std::vector<Message> down; // what the key-down gives
    };
    // A command needs its exact modifiers: Shift+F1 stays a plain key, and Alt+Ctrl+F4 misses the
    // quit command and closes the window, as Alt+F4 does when nothing is loaded. An empty list
    // means that the press gives no message, as with Alt alone or Alt+A.
    const Row rows[] = {
        { false, SDLK_F1, KMOD_NONE, { Key(VK_F1) } },
        { false, SDLK_F2, KMOD_NONE, { Key(VK_F2) } },
        { true, SDLK_F1, KMOD_NONE, { Command(WND_CMD_F1) } },
        { true, SDLK_F2, KMOD_NONE, { Command(WND_CMD_F2) } },
        { true, SDLK_F1, KMOD_LSHIFT, { Key(VK_F1) } },
        { true, SDLK_F2, KMOD_RCTRL, { Key(VK_F2) } },
        { true, SDLK_F1, KMOD_LALT, {} },
        { true, SDLK_F4, KMOD_LALT, { Command(WND_CMD_QUIT) } },
        { true, SDLK_F4, KMOD_RALT, { Command(WND_CMD_QUIT) } },
        { true, SDLK_F4, KMOD_NONE, { Key(VK_F4) } },
        { false, SDLK_F4, KMOD_LALT, { Close() } },
        { true, SDLK_F4, KMOD_LALT | KMOD_LCTRL, { Close() } },
        { true, SDLK_a, KMOD_LALT, {} },
        { true, SDLK_LALT, KMOD_NONE, {} },
        { true, SDLK_F5, KMOD_LSHIFT | KMOD_LCTRL, { Key(VK_F5) } },
    };
    for (const Row& row : rows)
    {
        if (row.loaded)
            WND_LoadAccelerators();
        else
            WND_UnloadAccelerators();
        PushKey(row.key, true, row.mod);
        EXPECT_EQ(Pump(), row.down) << SDL_GetKeyName(row.key) << " mod " << row.mod << " loaded "
                                    << row.loaded;
        // The release of a key whose press became a command or was dropped still arrives; only
        // Alt's own release gives nothing.
        PushKey(row.key, false, row.mod);
        std::vector<Message> up = Pump();
        if (row.key == SDLK_LALT)
            EXPECT_TRUE(up.empty());
        else
            EXPECT_EQ(up, (std::vector<Message>{ KeyUp(WND_VirtualKey(row.key)) }))
                << "key-ups always arrive";
    }
}

TEST_F(Window, TextArrivesAsUtf16Units)
{
    PushText("a");
    PushText("\xC3\xA9");         // e acute
    PushText("\xE2\x80\xA6");     // the ellipsis
    PushText("\xF0\x9F\x98\x80"); // beyond the first plane: two units
    std::vector<Message> seen = Pump();
    // The last text is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D give 0xD83D
    // and whose lower ten bits 0x200 give 0xDE00.
    std::vector<Message> expected = { { WND_CHAR, u'a', 0 },
                                      { WND_CHAR, 0xE9, 0 },
                                      { WND_CHAR, 0x2026, 0 },
                                      { WND_CHAR, 0xD83D, 0 },
                                      { WND_CHAR, 0xDE00, 0 } };
    EXPECT_EQ(seen, expected);

    // Text events carry no modifiers, so the key events around them decide: "x" is dropped after a
    // press with Alt, and "y" passes after a release without it.
    PushKey(SDLK_x, true, KMOD_LALT);
    PushText("x");
    PushKey(SDLK_x, false, KMOD_NONE);
    PushText("y");
    EXPECT_EQ(Pump(), (std::vector<Message>{ KeyUp('X'), { WND_CHAR, u'y', 0 } }))
        << "no characters with Alt held";
}

TEST_F(Window, MouseButtonsCarryClientPositions)
{
    PushButton(SDL_BUTTON_LEFT, true, 12, 34);
    PushButton(SDL_BUTTON_LEFT, false, 13, 35);
    PushButton(SDL_BUTTON_RIGHT, true, 799, 0);
    PushButton(SDL_BUTTON_RIGHT, false, 799, 0);
    PushButton(SDL_BUTTON_MIDDLE, true, 0, 599);
    PushButton(SDL_BUTTON_MIDDLE, false, 0, 599);
    // The extra button has no message, so the expected list ends with the middle button.
    PushButton(SDL_BUTTON_X1, true, 5, 5);
    std::vector<Message> expected = {
        { WND_LBUTTONDOWN, 0, WND_MakePoint(12, 34) }, { WND_LBUTTONUP, 0, WND_MakePoint(13, 35) },
        { WND_RBUTTONDOWN, 0, WND_MakePoint(799, 0) }, { WND_RBUTTONUP, 0, WND_MakePoint(799, 0) },
        { WND_MBUTTONDOWN, 0, WND_MakePoint(0, 599) }, { WND_MBUTTONUP, 0, WND_MakePoint(0, 599) },
    };
    EXPECT_EQ(Pump(), expected);

    // The two halves have opposite signs, such as 12345 with -12346, so a sign that spilled from
    // one half into the other would show. The values reach both ends of the 16-bit range.
    for (int v : { 0, 1, -1, 32767, -32768, 12345, -4321 })
    {
        EXPECT_EQ(WND_PointX(WND_MakePoint(v, -v - 1)), v);
        EXPECT_EQ(WND_PointY(WND_MakePoint(v, -v - 1)), (int16_t)(-v - 1));
    }
}

TEST_F(Window, CloseAndMaximise)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Pump(), (std::vector<Message>{ Close() }));
    PushWindowEvent(SDL_WINDOWEVENT_MAXIMIZED);
    std::vector<Message> seen = Pump();
    EXPECT_EQ(seen, (std::vector<Message>{ { WND_SYSCOMMAND, WND_SC_MAXIMIZE, 0 } }));
}

TEST_F(Window, TheProcedureNeverSeesF1OrF2PressedOnceLoaded)
{
    s_forward = true;
    WND_LoadAccelerators();
    // Begins a new key frame, so that earlier presses don't count in the checks below.
    KEY_EndFrame();
    PushKey(SDLK_F1, true);
    PushKey(SDLK_F2, true);
    Pump();
    EXPECT_EQ(KEY_Pressed[VK_F1], 0);
    EXPECT_EQ(KEY_Pressed[VK_F2], 0);
    EXPECT_EQ(APP_Quit, 0) << "F1 and F2 have no action";
    // A release without a recorded press must not leave the key held.
    PushKey(SDLK_F1, false);
    PushKey(SDLK_F2, false);
    Pump();
    EXPECT_EQ(KEY_Held[VK_F1], 0);

    PushKey(SDLK_F4, true, KMOD_LALT);
    Pump();
    EXPECT_EQ(APP_Quit, 1) << "Alt+F4 quits";
    EXPECT_EQ(KEY_Pressed[VK_F4], 0) << "and reaches the window only as the command";
}

TEST_F(Window, TheProcedureHandlesSizeMoveAndMaximise)
{
    s_forward = true;
    // Set first, so that the minimise has something to change.
    APP_Active = 1;
    WND_Send(WND_SIZE, WND_SIZE_MINIMISED, 0);
    EXPECT_EQ(APP_Active, 0);
    EXPECT_EQ(APP_HasFocus, 0);
    WND_Send(WND_SIZE, WND_SIZE_RESTORED, 0);
    EXPECT_EQ(APP_Active, 1);
    // A negative position checks that the coordinates are unpacked with their sign.
    WND_Send(WND_MOVE, 0, WND_MakePoint(-120, 45));
    EXPECT_EQ(APP_WindowX, -120);
    EXPECT_EQ(APP_WindowY, 45);

    char folder[] = "/tmp/vortamble-max-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char16_t savedDataDir[APP_PATH_MAX];
    // The settings are saved in the data folder, so it is redirected to a temporary one here and
    // put back at the end of the test.
    std::copy(std::begin(APP_DataDir), std::end(APP_DataDir), savedDataDir);
    SYS_Utf8ToUtf16(folder, APP_DataDir, APP_PATH_MAX);
    std::string settings = std::string(folder) + "/Settings.txt";

    CFG_Windowed = 1;
    EXPECT_EQ(WND_Send(WND_SYSCOMMAND, WND_SC_MAXIMIZE, 0), 1) << "never maximised as such";
    EXPECT_EQ(CFG_Windowed, 0) << "a window goes full screen";
    FILE* saved = fopen(settings.c_str(), "rb");
    ASSERT_NE(saved, nullptr) << "and the settings are saved";
    // Zero-filled and read one byte short, so the text is always terminated; the setting has to
    // appear within the first 127 bytes.
    char text[128] = {};
    fread(text, 1, sizeof(text) - 1, saved);
    fclose(saved);
    EXPECT_NE(std::string(text).find("#WINDOWED(0)"), std::string::npos);
    // Deleted so that the second maximise can be shown to write no new file.
    unlink(settings.c_str());

    EXPECT_EQ(WND_Send(WND_SYSCOMMAND, WND_SC_MAXIMIZE, 0), 1);
    EXPECT_EQ(CFG_Windowed, 0) << "in full screen nothing changes";
    EXPECT_EQ(fopen(settings.c_str(), "rb"), nullptr) << "and nothing is saved";
    rmdir(folder);
    std::copy(std::begin(savedDataDir), std::end(savedDataDir), APP_DataDir);
}

TEST_F(Window, ClosingWhileMinimisedEndsTheWait)
{
    s_forward = true;
    WND_Send(WND_SIZE, WND_SIZE_MINIMISED, 0);
    // Must be queued before APP_PumpMessages, which waits while the window is minimised and would
    // otherwise have nothing to end the wait.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    APP_PumpMessages(); // waits, handles the close, returns without a restore
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_EQ(APP_Active, 0);
    APP_PumpMessages(); // returns at once now that the program quits
    // Makes the program active again for the tests that follow.
    WND_Send(WND_SIZE, WND_SIZE_RESTORED, 0);
}

TEST(Script, LinesAreReadOrRefused)
{
    struct Row
    {
        const char* line;
        WND_ScriptKind kind;
        int frame, key, x, y;
        const char* text;
    };
    // A line is a frame number, a verb and its arguments. A key may be a name, a decimal or a
    // hexadecimal number, so 0x74 is F5. For mouse buttons the key field holds the button: 0 for
    // left, 2 for middle. After "char" one space separates and the rest is text, so two spaces
    // give " ".
    static const Row rows[] = {
        { "3 key F5", WND_SCRIPT_KEY, 3, VK_F5, 0, 0, "" },
        { "0 key ESCAPE\n", WND_SCRIPT_KEY, 0, VK_ESCAPE, 0, 0, "" },
        { "  12   keyup   a  ", WND_SCRIPT_KEYUP, 12, 'A', 0, 0, "" },
        { "7 key 65", WND_SCRIPT_KEY, 7, 65, 0, 0, "" },
        { "7 key 0x74", WND_SCRIPT_KEY, 7, VK_F5, 0, 0, "" },
        { "1 key ALT", WND_SCRIPT_KEY, 1, VK_MENU, 0, 0, "" },
        { "2 char x", WND_SCRIPT_CHAR, 2, 0, 0, 0, "x" },
        { "2 char  ", WND_SCRIPT_CHAR, 2, 0, 0, 0, " " },
        { "2 char \xC3\xA9", WND_SCRIPT_CHAR, 2, 0, 0, 0, "\xC3\xA9" },
        { "4 move 400 -30", WND_SCRIPT_MOVE, 4, 0, 400, -30, "" },
        { "5 down left 10 20", WND_SCRIPT_DOWN, 5, 0, 10, 20, "" },
        { "5 up middle 10 20\r\n", WND_SCRIPT_UP, 5, 2, 10, 20, "" },
    };
    for (const Row& row : rows)
    {
        WND_ScriptEvent e = {};
        // A marker no accepted line can produce, since negative frames are refused.
        e.frame = -7;
        ASSERT_TRUE(WND_ParseScriptLine(row.line, &e)) << "'" << row.line << "'";
        EXPECT_EQ(e.kind, row.kind) << row.line;
        EXPECT_EQ(e.frame, row.frame) << row.line;
        EXPECT_EQ(e.key, row.key) << row.line;
        EXPECT_EQ(e.x, row.x) << row.line;
        EXPECT_EQ(e.y, row.y) << row.line;
        EXPECT_STREQ(e.text, row.text) << row.line;
    }

    // Several lines sit just past a limit: key 256, F25, a coordinate beyond 16 bits and a frame
    // beyond 32 bits. "\xC3" is a lead byte without its continuation, and "\x80" a continuation
    // without a lead.
    static const char* const refused[] = {
        "",
        "   ",
        "# a comment",
        "key F5",
        "-1 key F5",
        "3 key",
        "3 key NOSUCHKEY",
        "3 key 256",
        "3 key F25",
        "3 press F5",
        "3 move 1",
        "3 move 1 2 3",
        "3 move 99999 0",
        "3 down side 1 2",
        "3 down left 1",
        "3 char",
        "3 char \xC3",
        "3 char \x80",
        "99999999999 key A",
        "3x key A",
    };
    for (const char* line : refused)
    {
        WND_ScriptEvent e = {};
        e.frame = -7;
        EXPECT_FALSE(WND_ParseScriptLine(line, &e)) << "'" << line << "'";
        EXPECT_EQ(e.frame, -7) << "a refused line leaves the event";
    }
    EXPECT_FALSE(WND_ParseScriptLine(nullptr, nullptr));
}

TEST_F(Window, ScriptedInputArrivesBeforeItsFrame)
{
    // The frame counter isn't reset between tests, so the script's frames are counted from its
    // present value.
    int base = WND_FramesPresented();
    char path[] = "/tmp/vortamble-script-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string script = "# input for two frames\n";
    // The lines are deliberately out of frame order, and further down an unreadable line and one
    // of 600 characters stand between good ones; neither may stop the rest from loading.
    script += std::to_string(base + 2) + " keyup SHIFT\n";
    script += std::to_string(base + 1) + " key SHIFT\n";
    script += std::to_string(base + 1) + " key F2\n";
    script += std::to_string(base + 1) + " down right 400 150\n";
    script += "this line is not an event\n";
    script += std::string(600, 'x') + "\n";
    script += std::to_string(base + 2) + " char \xC3\xA9\n";
    script += std::to_string(base + 2) + " move 200 450\n";
    script += std::to_string(base + 3) + " key ALT\n";
    script += std::to_string(base + 3) + " key F4\n";
    ASSERT_EQ(write(fd, script.data(), script.size()), (ssize_t)script.size());
    close(fd);
    WND_LoadAccelerators();
    ASSERT_TRUE(WND_LoadScript(path));
    unlink(path);

    EXPECT_TRUE(Pump().empty()) << "nothing before its frame";
    WND_FramePresented();
    // Events of one frame keep their order in the file, and the scripted Shift counts as a
    // modifier, so F2 misses its command.
    EXPECT_EQ(Pump(), (std::vector<Message>{
                          Key(VK_SHIFT), Key(VK_F2), { WND_RBUTTONDOWN, 0, WND_MakePoint(400, 150) } }))
        << "F2 with Shift held is a plain key";
    int x = 0, y = 0;
    // A scripted button press also places the cursor.
    ASSERT_TRUE(WND_CursorPosition(&x, &y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 150);

    WND_FramePresented();
    // The move gives no message; it shows only in the cursor position read next.
    EXPECT_EQ(Pump(), (std::vector<Message>{ KeyUp(VK_SHIFT), { WND_CHAR, 0xE9, 0 } }));
    CFG_Width = 800;
    CFG_Height = 600;
    MOUSE_Update();
    // The cursor at 200, 450 in an 800 by 600 window gives 200 / 800 = 0.25 and 450 / 600 = 0.75.
    EXPECT_NEAR(MOUSE_X, 0.25f, 1e-6f);
    EXPECT_NEAR(MOUSE_Y, 0.75f, 1e-6f);

    WND_FramePresented();
    EXPECT_EQ(Pump(), (std::vector<Message>{ Command(WND_CMD_QUIT) })) << "Alt+F4 by script";
    EXPECT_FALSE(WND_LoadScript("/nonexistent/script.txt"));
}
