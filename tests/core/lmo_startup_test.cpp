// The game started headless from an install folder with a given main archive: a good archive
// runs, a bad one stops start-up with exit status 1 and its message in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/lmo_format.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Archive(const std::string& gameId)
{
    std::vector<LMO_Input> inputs = { { "TXT_GAMEID", std::vector<uint8_t>(gameId.begin(), gameId.end()) } };
    std::vector<uint8_t> image;
    LMO_WriteImage(inputs, image);
    return image;
}

TEST(LmoStartup, TheMainArchiveDecidesWhetherStartUpGoesOn)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> archive;
        int status;
        const char* logged;
    };
    std::vector<uint8_t> badMagic = Archive("#GAMEID VORT");
    badMagic[0] ^= 0xFF;
    std::ifstream built(VORTAMBLE_GAME_DIR "/Vortamble.lmo", std::ios::binary);
    std::vector<uint8_t> builtArchive((std::istreambuf_iterator<char>(built)),
                                      std::istreambuf_iterator<char>());
    const Case cases[] = {
        { "the built archive", builtArchive, 0, "Closing Log" },
        { "a wrong magic", badMagic, 1, "LMO file does not match EXE" },
        { "a wrong game id", Archive("#GAMEID XXXX"), 1,
          "Get Latest Version : Invalid LMO Files Found : LM89" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        char pattern[] = "/tmp/lmo_startup_XXXXXX";
        fs::path root = mkdtemp(pattern);
        fs::path game = root / "game";
        fs::create_directories(game);
        fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
        std::ofstream((game / "Vortamble.lmo").string(), std::ios::binary)
            .write((const char*)c.archive.data(), (std::streamsize)c.archive.size());

        // The archives' memory is checked in this process's tests; the run does not check leaks.
        RunResult run = RunProgram((game / "vortamble").string(), {}, root, game.string(),
                                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                                           // the loading screen, then the main loop
                                                           { "VORTAMBLE_FRAMES", "107" } }));
        EXPECT_EQ(run.status, c.status);
        std::ifstream log(root / "data/Tarnwick/Vortamble/Log.txt", std::ios::binary);
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find(c.logged), std::string::npos) << text.str();
        if (c.status == 0)
        {
            EXPECT_NE(text.str().find("Install Dir = \"" + game.string() + "\""), std::string::npos)
                << text.str();
        }
        fs::remove_all(root);
    }
}

} // namespace
