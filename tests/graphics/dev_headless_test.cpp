// The game started headless on the OpenGL device: the device's log lines, the screenshot of a
// presented frame, and the back-buffer size of the windowed and full-screen settings.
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

struct HeadlessRun
{
    fs::path root;
    int status = -1;

    HeadlessRun()
    {
        char pattern[] = "/tmp/dev_headless_XXXXXX";
        root = mkdtemp(pattern);
    }

    std::string ShotPath() const { return (root / "shot.png").string(); }

    // Runs the game with a settings file (none when empty) and extra variables.
    void Run(const std::string& settings, const std::vector<std::pair<std::string, std::string>>& extra)
    {
        fs::path data = root / "data/Tarnwick/Vortamble";
        fs::create_directories(data);
        if (!settings.empty())
            std::ofstream((data / "Settings.txt").string()) << settings;
        std::vector<std::pair<std::string, std::string>> variables = { { "VORTAMBLE_SCREENSHOT_FRAME", "" },
                                                                       { "VORTAMBLE_FIXED_MS", "10" } };
        variables.insert(variables.end(), extra.begin(), extra.end());
        std::vector<std::pair<std::string, std::string>> env = GameEnvironment(root, variables);
        status = RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR, env).status;
    }
    ~HeadlessRun()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string Log() const { return GameLog(root); }

    // The screenshot's size, or 0 x 0 when there is none or it does not decode.
    std::pair<int, int> Shot() const
    {
        std::ifstream in(root / "shot.png", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        IMG_Image image = {};
        if (bytes.empty() || !IMG_Decode(bytes.data(), (int)bytes.size(), &image))
            return { 0, 0 };
        std::pair<int, int> size = { image.width, image.height };
        IMG_Free(&image);
        return size;
    }
};

TEST(DevHeadless, PresentsThroughTheDeviceAndLogsIt)
{
    HeadlessRun run;
    // The splash sequence, clicked through, and the loading screen come before the main loop.
    run.Run("", { { "VORTAMBLE_FRAMES", "107" } });
    EXPECT_EQ(run.status, 0);
    std::string log = run.Log();
    for (const char* line : { "Desktop : ", "Testing Device : '", "Driver : '",
                              "Logging Device Capabilities :", "  - MaxTextureWidth (",
                              "  - MaxPixelShaderValue (", "Closing Log" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // Neither a fatal log entry nor the fatal path's report.
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Vortamble Report : "), std::string::npos) << log;
}

// The screenshot is a chosen presented frame, or the last one; its size is the back buffer's:
// a window follows the size rule on the 1024 x 768 offscreen desktop, full screen keeps the
// configured size.
TEST(DevHeadless, ScreenshotHasTheBackBufferSizeOfTheConfiguredMode)
{
    const struct
    {
        const char* name;
        const char* settings;
        const char* frame;
        int w, h;
    } cases[] = {
        { "windowed, frame 3", "#WINDOWED(1)\n#WIDTH(640)\n#HEIGHT(480)\n", "3", 800, 600 },
        { "windowed, last frame", "#WINDOWED(1)\n#WIDTH(800)\n#HEIGHT(600)\n", "", 800, 600 },
        { "full screen", "#WINDOWED(0)\n#WIDTH(640)\n#HEIGHT(480)\n", "2", 640, 480 },
        { "full screen beyond the desktop", "#WINDOWED(0)\n#WIDTH(1280)\n#HEIGHT(1024)\n", "", 1280, 1024 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        run.Run(c.settings, { { "VORTAMBLE_FRAMES", "107" },
                              { "VORTAMBLE_SCREENSHOT", run.ShotPath() },
                              { "VORTAMBLE_SCREENSHOT_FRAME", c.frame } });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.Shot(), std::make_pair(c.w, c.h));
    }
}

TEST(DevHeadless, ScreenshotOfAFrameNeverPresentedIsNotWritten)
{
    HeadlessRun run;
    run.Run("", { { "VORTAMBLE_FRAMES", "107" },
                  { "VORTAMBLE_SCREENSHOT", run.ShotPath() },
                  { "VORTAMBLE_SCREENSHOT_FRAME", "5000" } });
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(fs::exists(run.ShotPath()));
}

} // namespace
