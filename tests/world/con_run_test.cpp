// The real game playing the pen level headless: a Metal ball resting on a wall beside a pen that
// asks for one stays out when left alone, and a held turn rolls it in, the same in every run.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The level starts after the loading screen and its get-ready; the turn comes once the ball has
// settled on the wall.
const char* const TURN_LEFT = "225 key LEFT\n"
                              "250 keyup LEFT\n";

// The world lines of one run; the run must end cleanly.
std::vector<std::string> WorldLines(const fs::path& root, const char* script)
{
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "input.txt") << script;
    RunResult run =
        RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR,
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "20" },
                                           { "VORTAMBLE_FRAMES", "355" },
                                           { "VORTAMBLE_INPUT", (root / "input.txt").string() },
                                           { "VORTAMBLE_LEVEL", VORTAMBLE_TEST_DATA "/world/pen.lev" } }));
    std::string log = GameLog(root);
    EXPECT_EQ(run.status, 0) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    return ::WorldLines(log);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(GameRunContainers, ATurnRollsTheBallIntoThePenTheSameEveryTime)
{
    fs::path root = fs::temp_directory_path() / ("vortamble_pen_run_" + std::to_string(getpid()));
    std::vector<std::string> alone = WorldLines(root / "a", "");
    std::vector<std::string> turned = WorldLines(root / "b", TURN_LEFT);
    std::vector<std::string> again = WorldLines(root / "c", TURN_LEFT);
    fs::remove_all(root);
    ASSERT_GE(alone.size(), 2u);
    ASSERT_GE(turned.size(), 2u);
    for (const std::string& line : alone)
        EXPECT_TRUE(EndsWith(line, " : inside 0")) << line;
    EXPECT_TRUE(EndsWith(turned.back(), " : inside 1")) << turned.back();
    EXPECT_EQ(turned, again);
}

} // namespace
