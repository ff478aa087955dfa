// The game run headless: with the built archive it reaches its language and fonts and its main
// loop; without a language file start-up stops.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_program.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;

struct GameRun
{
    int status;
    std::string log;
};

GameRun Start(const fs::path& root, const fs::path& archive)
{
    fs::path game = root / "game";
    fs::create_directories(game);
    fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
    fs::copy_file(archive, game / "Vortamble.lmo");
    RunResult run = RunProgram((game / "vortamble").string(), {}, root, game.string(),
                               GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                                       // the loading screen, then the main loop
                                                       { "VORTAMBLE_FRAMES", "107" } }));
    return { run.status, GameLog(root) };
}

TEST_F(UiTest, HeadlessRunReadsTheLanguageAndFonts)
{
    GameRun run = Start(dir / "built", VORTAMBLE_GAME_DIR "/Vortamble.lmo");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("language"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Report :"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Closing Log"), std::string::npos) << run.log;
}

TEST_F(UiTest, HeadlessRunWithoutALanguageFileStops)
{
    OpenArchives({}); // the game id alone
    GameRun run = Start(dir / "bare", dir / "archives" / "Vortamble.lmo");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.log.find("Could not find main language file."), std::string::npos) << run.log;
}

} // namespace
