// The real game playing a heap of Bounce balls headless under fixed frame times: they boing more
// often than the sample has copies, so the sound manager picks copies at random from the game's
// generator, and two runs log the same world checksums however fast their outputs take sound.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The world lines of one run (frame, balls and checksum) with the given sound output; the run must
// end cleanly.
std::vector<std::string> WorldLines(const fs::path& root,
                                    const std::vector<std::pair<std::string, std::string>>& output)
{
    fs::remove_all(root);
    fs::create_directories(root);
    std::vector<std::pair<std::string, std::string>> extra = {
        { "VORTAMBLE_FIXED_MS", "16" },
        { "VORTAMBLE_FRAMES", "260" },
        { "VORTAMBLE_LEVEL", VORTAMBLE_TEST_DATA "/audio/bounce_heap.lev" },
    };
    extra.insert(extra.end(), output.begin(), output.end());
    RunResult run = RunProgram(VORTAMBLE_GAME_DIR "/vortamble", {}, root, VORTAMBLE_GAME_DIR,
                               GameEnvironment(root, extra));
    std::string log = GameLog(root);
    EXPECT_EQ(run.status, 0) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    return ::WorldLines(log);
}

TEST(GameRunSound, SaturatedSampleRunsRepeatExactly)
{
    fs::path root = fs::temp_directory_path() / ("vortamble_sound_run_" + std::to_string(getpid()));
    // The dummy output takes sound in real time; the disk output into nothing takes a buffer
    // every millisecond, many times faster. Sounds must end on the same passes all the same.
    std::vector<std::string> realTime = WorldLines(root / "a", {});
    std::vector<std::string> fast = WorldLines(root / "b", { { "SDL_AUDIODRIVER", "disk" },
                                                             { "SDL_DISKAUDIOFILE", "/dev/null" },
                                                             { "SDL_DISKAUDIODELAY", "1" } });
    // With no output there is no sound, nobody picks a copy, and the generator (and the checksum
    // with it) differs: the runs above did draw for the sound.
    std::vector<std::string> silent = WorldLines(root / "c", { { "SDL_AUDIODRIVER", "none" } });
    fs::remove_all(root);
    ASSERT_FALSE(realTime.empty());
    EXPECT_EQ(realTime, fast);
    ASSERT_EQ(silent.size(), realTime.size());
    EXPECT_NE(realTime.back(), silent.back());
}

} // namespace
