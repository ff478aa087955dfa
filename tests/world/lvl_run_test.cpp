// The real game started on a level file through the test seam: the ground disc shows in the
// level's colour and the log holds no fatal entry.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/image.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(GameRunLevel, GroundDiscShowsInTheLevelsColour)
{
    fs::path root = fs::temp_directory_path() / ("vortamble_ground_run_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::string shot = (root / "shot.png").string();
    // With 50 ms frames the loading and the get-ready are over by frame 119; at frame 134 the
    // level plays under its GO sign, and this level without goals is not yet complete.
    RunResult run =
        RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR,
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "50" },
                                           { "VORTAMBLE_FRAMES", "139" },
                                           { "VORTAMBLE_SCREENSHOT", shot },
                                           { "VORTAMBLE_SCREENSHOT_FRAME", "134" },
                                           { "VORTAMBLE_LEVEL", VORTAMBLE_TEST_DATA "/world/ground.lev" } }));
    std::string log = GameLog(root);
    EXPECT_EQ(run.status, 0) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Level file not found"), std::string::npos) << log;

    std::ifstream in(shot, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IMG_Image image = {};
    ASSERT_TRUE(!bytes.empty() && IMG_Decode(bytes.data(), (int)bytes.size(), &image)) << shot;
    // The mean colour of a square of the disc below the GO sign: the mid-grey ground tinted by the
    // level's colour (0.3, 0.45, 0.7) at twice the texture colour.
    double sum[3] = { 0, 0, 0 };
    int n = 0;
    const int cy = image.height * 83 / 100;
    for (int y = cy - 20; y < cy + 20; y++)
        for (int x = image.width / 2 - 20; x < image.width / 2 + 20; x++, n++)
            for (int c = 0; c < 3; c++)
                sum[c] += image.rgba[((size_t)y * image.width + x) * 4 + c] / 255.0;
    IMG_Free(&image);
    double r = sum[0] / n, g = sum[1] / n, b = sum[2] / n;
    EXPECT_NEAR(r / b, 0.3 / 0.7, 0.08) << r << " " << g << " " << b;
    EXPECT_NEAR(g / b, 0.45 / 0.7, 0.08) << r << " " << g << " " << b;
    EXPECT_GT(b, 0.45);
    EXPECT_LT(b, 0.8);
    fs::remove_all(root);
}

} // namespace
