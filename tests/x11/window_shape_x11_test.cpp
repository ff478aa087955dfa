// The shaped window on a real X server (run under xvfb-run): the game, started windowed at
// 800 x 600, cuts its window to the disc and the five panels, follows a drag from outside the
// disc, and closes normally when asked.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <vector>

#include "support/splash_script.h"

extern char** environ;

namespace {

// Waits are for the game's own steps; this bound only ends a hung run (below the test's limit).
const int HANG_MS = 1500000;

void Pause(int ms)
{
    struct timespec t = { ms / 1000, (long)(ms % 1000) * 1000000L };
    nanosleep(&t, nullptr);
}

// Windows come and go while the game starts (the video driver makes short-lived ones of its own):
// a request about one that has just gone is not an error of this test.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

Window FindByName(Display* display, Window from, const char* name)
{
    char* title = nullptr;
    if (XFetchName(display, from, &title) && title)
    {
        bool match = strcmp(title, name) == 0;
        XFree(title);
        if (match)
            return from;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, from, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; i++)
        found = FindByName(display, children[i], name);
    if (children)
        XFree(children);
    return found;
}

struct Shape
{
    std::vector<XRectangle> rects;
    bool Contains(int x, int y) const
    {
        for (const XRectangle& r : rects)
            if (x >= r.x && y >= r.y && x < r.x + (int)r.width && y < r.y + (int)r.height)
                return true;
        return false;
    }
};

Shape ReadShape(Display* display, Window window)
{
    Shape shape;
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    if (rects)
    {
        shape.rects.assign(rects, rects + count);
        XFree(rects);
    }
    return shape;
}

void AskToClose(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace

TEST(GameRunWindowShapeX11, TheWindowIsTheDiscAndItsPanels)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "run under xvfb-run";
    XSetErrorHandler(IgnoreErrors);
    int eventBase, errorBase;
    ASSERT_TRUE(XShapeQueryExtension(display, &eventBase, &errorBase));

    char pattern[] = "/tmp/vortamble-x11-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string home = pattern;
    std::filesystem::create_directories(home + "/data/Tarnwick/Vortamble");
    std::ofstream(home + "/data/Tarnwick/Vortamble/Settings.txt")
        << "#WINDOWED(1)\n#WIDTH(800)\n#HEIGHT(600)\n";
    // Once the title runs (after the splash, clicked through): a right press outside the disc, the
    // cursor 40 across and 5 down, release.
    std::ofstream(home + "/input.txt") << AfterSplash("455 move 20 20\n457 down right 20 20\n458 move 60 25\n"
                                                      "459 up right 60 25\n",
                                                      10, true);

    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
        if (strncmp(*e, "VORTAMBLE_", 10) != 0 && strncmp(*e, "XDG_", 4) != 0 &&
            strncmp(*e, "SDL_", 4) != 0 && strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.push_back(*e);
    for (const char* v : { "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                           "VORTAMBLE_FIXED_MS=10" })
        env.push_back(v);
    env.push_back("VORTAMBLE_INPUT=" + home + "/input.txt");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = VORTAMBLE_GAME_DIR "/vortamble";
    char* argv[] = { program.data(), nullptr };
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // The window is invisible (an empty shape) until its first frames are shown; then it takes
    // the disc's shape.
    Window window = 0;
    Shape shape;
    int status = 0;
    bool exited = false;
    for (int waited = 0; waited < HANG_MS && !exited; waited += 20)
    {
        if (!window)
            window = FindByName(display, DefaultRootWindow(display), "Vortamble");
        if (window)
        {
            XWindowAttributes a;
            shape = ReadShape(display, window);
            if (XGetWindowAttributes(display, window, &a) && a.width == 800 && shape.Contains(400, 300) &&
                !shape.Contains(3, 3))
                break;
        }
        exited = waitpid(pid, &status, WNOHANG) == pid;
        Pause(20);
    }
    ASSERT_FALSE(exited) << "the game ended before its window took its shape";
    ASSERT_NE(window, 0u) << "no window named Vortamble";

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);
    // Centred on the 1280 x 1024 screen, where the shape left it.
    int screenX = 0, screenY = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &screenX, &screenY, &child);
    EXPECT_EQ(screenX, 1280 / 2 - 800 / 2);
    EXPECT_EQ(screenY, 1024 / 2 - 600 / 2);

    struct Point
    {
        int x, y;
        bool in;
        const char* what;
    };
    const Point points[] = {
        { 400, 300, true, "centre" },
        { 128, 480, true, "clock panel" },
        { 720, 312, true, "menu panel" },
        { 160, 120, true, "objectives panel" },
        { 552, 42, true, "window panel" },
        { 612, 525, true, "speed panel" },
        { 3, 3, false, "top-left corner" },
        { 796, 3, false, "top-right corner" },
        { 3, 596, false, "bottom-left corner" },
        { 796, 596, false, "bottom-right corner" },
    };
    for (const Point& p : points)
        EXPECT_EQ(shape.Contains(p.x, p.y), p.in) << p.what;

    // The drag moves the window with the cursor, by whole pixels.
    int x = screenX, y = screenY;
    for (int waited = 0; waited < HANG_MS && !exited && x == screenX && y == screenY; waited += 20)
    {
        Pause(20);
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        exited = waitpid(pid, &status, WNOHANG) == pid;
    }
    Pause(200);
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, screenX + 40);
    EXPECT_EQ(y, screenY + 5);

    AskToClose(display, window);
    if (!exited)
    {
        for (int waited = 0; waited < HANG_MS && !exited; waited += 20)
        {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited)
                Pause(20);
        }
    }
    if (!exited)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(exited) << "the game closes when its window is asked to";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(home);
}
