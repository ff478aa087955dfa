// The real game headless in play: its picture shows the metal ring round the arena and the five
// panels in their corners.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow_fixture.h"
#include "platform/image.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

TEST_F(UiTest, GameRunHudShowsTheRingAndPanels)
{
    const fs::path root = dir / "run";
    fs::path game = root / "game";
    fs::create_directories(game);
    fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
    fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");
    // A level file is played as a custom level: no intro, play starts by itself.
    const std::string level = std::string(VORTAMBLE_SOURCE_DIR) + "/content/LEV/LEV_PZ003.txt";
    const int shot = 307; // play has begun: the iris opens on the level
    RunResult run =
        RunProgram((game / "vortamble").string(), {}, root, game.string(),
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                           { "VORTAMBLE_LEVEL", level },
                                           { "VORTAMBLE_SCREENSHOT", (root / "shot.png").string() },
                                           { "VORTAMBLE_SCREENSHOT_FRAME", std::to_string(shot) },
                                           { "VORTAMBLE_FRAMES", std::to_string(shot + 1) } }));
    const std::string log = GameLog(root);
    ASSERT_EQ(run.status, 0) << log;

    const std::string png = ReadFile(root / "shot.png");
    IMG_Image image{};
    ASSERT_TRUE(IMG_Decode(png.data(), (int)png.size(), &image)) << log;
    auto at = [&](float x, float y) {
        int px = (int)(x * image.width), py = (int)(y * image.height);
        return &image.rgba[((size_t)py * image.width + px) * 4];
    };
    // The ring's steel: light grey, hardly coloured, at the top, bottom and left.
    for (auto [x, y] : { std::pair{ 0.5f, 0.03f }, { 0.5f, 0.97f }, { 0.5f - 0.475f * 0.75f, 0.5f } })
    {
        const uint8_t* p = at(x, y);
        EXPECT_GT(p[0] + p[1] + p[2], 300) << x << "," << y;
        EXPECT_LT(std::abs(p[0] - p[2]), 40) << x << "," << y;
    }
    // Each panel's blue steel plate, outside the ring, against the dark backdrop.
    struct Spot
    {
        float x, y;
        const char* what;
    };
    const Spot plates[] = {
        { 0.12f, 0.74f, "clock" },  { 0.96f, 0.5f, "menu" },  { 0.1f, 0.4f, "objectives" },
        { 0.74f, 0.05f, "window" }, { 0.82f, 0.8f, "speed" },
    };
    for (const Spot& s : plates)
    {
        const uint8_t* p = at(s.x, s.y);
        EXPECT_GT(p[0] + p[1] + p[2], 150) << s.what << ": brighter than the backdrop";
        EXPECT_GT(p[2], p[0] + 10) << s.what << ": blue steel";
    }
    IMG_Free(&image);
}

} // namespace
