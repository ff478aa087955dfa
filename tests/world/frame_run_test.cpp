// The real game playing a level headless under fixed frame times and scripted input: two runs with
// the same script log the same world checksums, another script logs others.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The level starts after the loading screen and its get-ready; the turn and the drag come once
// the iris has opened.
const char* const TURN_AND_DRAG = "228 key LEFT\n"
                                  "253 keyup LEFT\n"
                                  "255 move 500 240\n"
                                  "257 down left 500 240\n"
                                  "265 move 450 140\n"
                                  "273 move 320 100\n"
                                  "283 up left 320 100\n";
const char* const DRAG_ONLY = "255 move 500 240\n"
                              "257 down left 500 240\n"
                              "265 move 450 140\n"
                              "273 move 320 100\n"
                              "283 up left 320 100\n";

// The world lines of one run (frame, balls and checksum); the run must end cleanly.
std::vector<std::string> WorldLines(const fs::path& root, const char* script)
{
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "input.txt") << script;
    RunResult run =
        RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR,
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "16" },
                                           { "VORTAMBLE_FRAMES", "348" },
                                           { "VORTAMBLE_INPUT", (root / "input.txt").string() },
                                           { "VORTAMBLE_LEVEL", VORTAMBLE_TEST_DATA "/world/roll.lev" } }));
    std::string log = GameLog(root);
    EXPECT_EQ(run.status, 0) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    return ::WorldLines(log);
}

TEST(GameRunWorld, ScriptedRunsRepeatExactly)
{
    fs::path root = fs::temp_directory_path() / ("vortamble_world_run_" + std::to_string(getpid()));
    std::vector<std::string> first = WorldLines(root / "a", TURN_AND_DRAG);
    std::vector<std::string> second = WorldLines(root / "b", TURN_AND_DRAG);
    std::vector<std::string> other = WorldLines(root / "c", DRAG_ONLY);
    fs::remove_all(root);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, second);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_NE(first[1], other[1]);
}

} // namespace
