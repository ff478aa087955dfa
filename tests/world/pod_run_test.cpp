// The real game playing the level with every kind of object headless: a pod blocked at its mouth
// bursts and a meter bursts once the script turns the arena past its limit, the same way in two
// runs; a screenshot shows every kind.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// At 40 ms a frame the level is under way by frame 128 (after the loading screen and its
// get-ready) and logs its first world line 60 frames later; holding the key for about half a
// second then turns gravity well past the meter's limit of 0.5 radians. The blocked pod bursts 3
// game seconds after its first launch fell due (0.3 s), game seconds running at the game speed.
const char* const TURN = "198 key LEFT\n"
                         "210 keyup LEFT\n";

struct WorldRun
{
    std::vector<std::string> lines; // the world lines, from "World frame" on
    std::string log;
};

WorldRun PlayAll(const fs::path& root, const char* script, const std::string& screenshot = std::string())
{
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "input.txt") << script;
    std::vector<std::pair<std::string, std::string>> extra = {
        { "VORTAMBLE_FIXED_MS", "40" },
        { "VORTAMBLE_FRAMES", "338" },
        { "VORTAMBLE_INPUT", (root / "input.txt").string() },
        { "VORTAMBLE_LEVEL", VORTAMBLE_TEST_DATA "/world/all.lev" },
    };
    if (!screenshot.empty())
    {
        extra.push_back({ "VORTAMBLE_SCREENSHOT", screenshot });
        extra.push_back({ "VORTAMBLE_SCREENSHOT_FRAME", "148" });
    }
    RunResult run = RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR,
                               GameEnvironment(root, extra));
    WorldRun out;
    out.log = GameLog(root);
    EXPECT_EQ(run.status, 0) << out.log;
    out.lines = WorldLines(out.log);
    return out;
}

// The number after "name " in a world line, -1 when the line has none.
int Field(const std::string& line, const std::string& name)
{
    size_t at = line.find(" : " + name + " ");
    return at == std::string::npos ? -1 : atoi(line.c_str() + at + name.size() + 4);
}

TEST(GameRunWorld, EveryKindPlaysTheSameTwiceAndPodAndMeterBurst)
{
    fs::path root = fs::temp_directory_path() / ("vortamble_all_run_" + std::to_string(getpid()));
    fs::path shot = root / "all.png";
    WorldRun first = PlayAll(root / "a", TURN, shot.string());
    WorldRun second = PlayAll(root / "b", TURN);
    // Left alone the arena stays within the meter's limit and the blocked pod bursts.
    WorldRun alone = PlayAll(root / "c", "");
    EXPECT_EQ(first.log.find("FATAL"), std::string::npos) << first.log;
    ASSERT_GE(first.lines.size(), 2u) << first.log;
    ASSERT_GE(alone.lines.size(), 2u) << alone.log;
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(Field(first.lines.front(), "pods"), 3) << first.lines.front();
    EXPECT_EQ(Field(first.lines.front(), "meters"), 1) << first.lines.front();
    // The turn bursts the meter (the attempt then restarts the level after its tilt delay).
    EXPECT_EQ(Field(first.lines[1], "meters"), 0) << first.lines[1];
    EXPECT_EQ(Field(alone.lines[1], "pods"), 2) << alone.lines[1];
    EXPECT_EQ(Field(alone.lines[1], "meters"), 1) << alone.lines[1];
    // The level holds 5 free balls and 14 shape members; the rest came from the pods.
    EXPECT_GT(Field(first.lines.front(), "balls"), 19) << "the pods launched";
    EXPECT_GT(fs::file_size(shot), 1000u);
    fs::remove_all(root);
}

} // namespace
