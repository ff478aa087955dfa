// The real game's splash sequence with the built archive, shown rather than clicked through: the
// product's picture, the maker's page, the maker's picture, each for its five seconds until a
// click ends it, and the content loading after them. Frames of 90 ms keep the runs short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const double STEP_MS = 90;
// The first frame of the picture before; each phase lasts 5 s, 56 frames of 90 ms.
const int FIRST = SplashPressFrame(STEP_MS, false);
const int PHASE = 56;

struct SplashRun
{
    std::string log;
    int status = -1;
    // Pixels of the screenshot in a box (fractions of the picture) that pass a test.
    int gold = 0, orange = 0, tagline = 0;
};

// Gold: the product's name and the maker's line. Orange: the maker's flame.
bool Gold(const uint8_t* p)
{
    return p[0] > 180 && p[1] > 90 && p[2] + 80 < p[0];
}
bool Orange(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 60 && p[1] < 200 && p[2] < 120;
}

int Count(const IMG_Image& image, float x0, float y0, float x1, float y1, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (int y = (int)(y0 * image.height); y < (int)(y1 * image.height); y++)
        for (int x = (int)(x0 * image.width); x < (int)(x1 * image.width); x++)
            n += test(&image.rgba[((size_t)y * image.width + x) * 4]);
    return n;
}

// A run of the game clicking at the given frames (none for none), with a screenshot of one frame;
// started without waiting, as the runs of a test go side by side.
struct SplashStart
{
    fs::path root;
    pid_t pid;
};

SplashStart StartSplash(const fs::path& root, const std::vector<int>& clicks, int shot, int frames)
{
    fs::remove_all(root);
    fs::create_directories(root);
    std::string script;
    for (int frame : clicks) // seen in the frame after
        script += std::to_string(frame - 1) + " down left 320 240\n" + std::to_string(frame - 1) +
                  " up left 320 240\n";
    std::ofstream(root / "input.txt") << script;
    pid_t pid = StartProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR,
                             GameEnvironment(root,
                                             { { "VORTAMBLE_FIXED_MS", std::to_string((int)STEP_MS) },
                                               { "VORTAMBLE_INPUT", (root / "input.txt").string() },
                                               { "VORTAMBLE_SCREENSHOT", (root / "shot.png").string() },
                                               { "VORTAMBLE_SCREENSHOT_FRAME", std::to_string(shot) },
                                               { "VORTAMBLE_FRAMES", std::to_string(frames) } },
                                             GameSplash::Shown));
    return { root, pid };
}

SplashRun FinishSplash(const SplashStart& start)
{
    SplashRun out;
    out.status = FinishProgram(start.pid, start.root).status;
    out.log = GameLog(start.root);
    std::ifstream in(start.root / "shot.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    IMG_Image image = {};
    if (!data.empty() && IMG_Decode(data.data(), (int)data.size(), &image))
    {
        out.gold = Count(image, 0.37f, 0.44f, 0.63f, 0.51f, Gold);     // the product's name
        out.orange = Count(image, 0.46f, 0.25f, 0.54f, 0.42f, Orange); // the flame in the ring
        out.tagline = Count(image, 0.33f, 0.79f, 0.67f, 0.83f, Gold);  // the maker's line
        IMG_Free(&image);
    }
    return out;
}

bool Loaded(const SplashRun& run)
{
    return run.log.find("Loading Temporary Texture : TEX_LOADINGBACK") != std::string::npos;
}

TEST(GameRunSplash, EachPhaseShowsUntilItsTimeIsUpOrAClickEndsIt)
{
    const fs::path root = fs::temp_directory_path() / ("vortamble_splash_run_" + std::to_string(getpid()));

    // Without clicks: halfway through the picture before, and halfway through the maker's page,
    // running on until the timers have ended the three phases. With a click in the picture before
    // and one in the maker's page, a screenshot long before the timers would bring the maker's
    // picture, and a close soon after.
    SplashStart starts[] = {
        StartSplash(root / "before", {}, FIRST + PHASE / 2, FIRST + PHASE / 2 + 1),
        StartSplash(root / "maker", {}, FIRST + PHASE + PHASE / 2, FIRST + 3 * PHASE + 8),
        StartSplash(root / "clicked", { FIRST + 5, FIRST + 12 }, FIRST + 30, FIRST + 40),
    };
    SplashRun before = FinishSplash(starts[0]), maker = FinishSplash(starts[1]),
              clicked = FinishSplash(starts[2]);

    // Halfway through the picture before, the product's name.
    EXPECT_EQ(before.status, 0) << before.log;
    EXPECT_GT(before.gold, 500);
    EXPECT_EQ(before.orange, 0);
    EXPECT_FALSE(Loaded(before)) << before.log;

    // Halfway through the maker's page its mark is in place, without the maker's line; the timers
    // end the three phases and the content loads.
    EXPECT_EQ(maker.status, 0) << maker.log;
    EXPECT_EQ(maker.gold, 0);
    EXPECT_GT(maker.orange, 300);
    EXPECT_EQ(maker.tagline, 0);
    EXPECT_NE(maker.log.find("Loading Page : PAG_TARNWICKSPLASH"), std::string::npos) << maker.log;
    EXPECT_TRUE(Loaded(maker)) << maker.log;

    // The clicks bring the maker's picture, which stays until its own time is up.
    EXPECT_EQ(clicked.status, 0) << clicked.log;
    EXPECT_GT(clicked.orange, 300);
    EXPECT_GT(clicked.tagline, 200);
    EXPECT_FALSE(Loaded(clicked)) << clicked.log;
    fs::remove_all(root);
}

// The clicks every other game run starts with end the splash in exactly the frames the helper
// gives, in full screen and in a window: a run closed a frame earlier never loads the content,
// one closed then does.
TEST(GameRunSplash, ClickedThroughItEndsInItsLastFrame)
{
    const fs::path root = fs::temp_directory_path() / ("vortamble_splash_clicks_" + std::to_string(getpid()));
    for (bool windowed : { false, true })
        for (int less : { 1, 0 })
        {
            SCOPED_TRACE(std::string(windowed ? "windowed" : "full screen") +
                         (less ? ", a frame earlier" : ""));
            const fs::path run = root / std::to_string(less);
            fs::remove_all(run);
            fs::create_directories(run / "data/Tarnwick/Vortamble");
            if (windowed)
                std::ofstream(run / "data/Tarnwick/Vortamble/Settings.txt")
                    << "#WINDOWED(1)\n#WIDTH(800)\n#HEIGHT(600)\n";
            std::ofstream(run / "input.txt") << SplashClicks(STEP_MS, windowed);
            RunResult result =
                RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, run, VORTAMBLE_GAME_DIR,
                           GameEnvironment(run,
                                           { { "VORTAMBLE_FIXED_MS", std::to_string((int)STEP_MS) },
                                             { "VORTAMBLE_INPUT", (run / "input.txt").string() },
                                             { "VORTAMBLE_FRAMES",
                                               std::to_string(SplashFrames(STEP_MS, windowed) - less) } },
                                           GameSplash::Shown));
            const std::string log = GameLog(run);
            EXPECT_EQ(result.status, 0) << log;
            EXPECT_NE(log.find("Loading Page : PAG_TARNWICKSPLASH"), std::string::npos) << log;
            EXPECT_EQ(log.find("TEX_LOADINGBACK") != std::string::npos, less == 0) << log;
        }
    fs::remove_all(root);
}

} // namespace
