// The real game headless through its screens: past the splash, a new player on the welcome page,
// the title's Play, the level select's "play", the intro's Play and the tip, then a level of a
// second archive that completes by itself, its results and Continue back to the level select.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flow/plr.h"
#include "flow_fixture.h"
#include "platform/image.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The first level of the list in place of the archive's: the sphere lies above the mouth of its
// container, so that it rolls in by itself.
const char* const FIRST_LEVEL = "PUZZLE1.000000\n\nGRV 0 0 1\nTIME 60\nBEST 0\nENV 1\nGRID 0 4 4\n"
                                "BAL 0 6 Red 2\nCON 0 -6 6 6 3.141593 0\nSCR \"RED1\"\nEND\n";

// A click at a point of the 640 x 480 picture.
std::string Click(int frame, int x, int y)
{
    return std::to_string(frame) + " down left " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The colour of the picture at a point, as 0..255 per channel.
struct Pixel
{
    int r, g, b;
};

Pixel PixelAt(const fs::path& png, float x, float y)
{
    std::string bytes = ReadFile(png);
    IMG_Image image = {};
    if (bytes.empty() || !IMG_Decode(bytes.data(), (int)bytes.size(), &image))
        return { -1, -1, -1 };
    const uint8_t* p =
        image.rgba + ((size_t)(y * image.height) * image.width + (size_t)(x * image.width)) * 4;
    Pixel out = { p[0], p[1], p[2] };
    IMG_Free(&image);
    return out;
}

// Starts the real game: the suite name gives it processors of its own and a hang-only limit.
class GameRunScreens : public UiTest
{
};

TEST_F(GameRunScreens, FromTheTitleToTheResults)
{
    const fs::path root = dir / "run";
    const fs::path data = root / "data" / "Tarnwick" / "Vortamble";
    fs::path game = root / "game";
    fs::create_directories(game);
    fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
    fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");
    WriteFile(root / "pack" / "TXT" / "TXT_GAMEID.txt", "#GAMEID VORT\n");
    WriteFile(root / "pack" / "LEV" / "LEV_L000TIP01.lev", FIRST_LEVEL);
    std::string pack = std::string(VORTAMBLE_TOOLS_DIR) + "/lmopack pack " + (game / "Test.lmo").string() +
                       " " + (root / "pack").string() + " > /dev/null";
    ASSERT_EQ(system(pack.c_str()), 0);

    // After the splash and the loading screen, the welcome page's name is replaced; a typed
    // character comes with its key, as a keyboard gives them.
    std::string script;
    for (int i = 0; i < 32; i++)
        script += std::to_string(107 + i / 2) + (i % 2 ? " keyup BACK\n" : " key BACK\n");
    script += "125 key A\n125 char A\n126 keyup A\n127 key N\n127 char n\n128 keyup N\n";
    script += "129 key N\n129 char n\n130 keyup N\n133 key RETURN\n134 keyup RETURN\n";
    script += Click(147, 320, 192); // the title's Play
    script += Click(167, 320, 406); // the level select's "play"
    script += Click(297, 320, 262); // the intro's Play
    script += Click(367, 262, 336); // the tip page's "GOT IT"
    script += Click(607, 320, 305); // the results' Continue
    WriteFile(root / "input.txt", script);
    RunResult run =
        RunProgram((game / "vortamble").string(), {}, root, game.string(),
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                           { "VORTAMBLE_INPUT", (root / "input.txt").string() },
                                           { "VORTAMBLE_SCREENSHOT", (root / "results.png").string() },
                                           { "VORTAMBLE_SCREENSHOT_FRAME", "597" },
                                           { "VORTAMBLE_FRAMES", "807" } }));
    const std::string log = GameLog(root);
    ASSERT_EQ(run.status, 0) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    size_t title = log.find("Loading Page : PAG_TITLE");
    size_t select = log.find("Loading Page : PAG_GETREADY");
    size_t tip = log.find("Loading Page : PAG_TIP01");
    ASSERT_NE(title, std::string::npos) << log;
    ASSERT_NE(select, std::string::npos) << log;
    ASSERT_NE(tip, std::string::npos) << log;
    EXPECT_LT(title, select);
    EXPECT_NE(log.find("Loading Page : PAG_GETREADY", tip), std::string::npos) << "back to the level select";

    // The results panel lies across the middle of the picture, lighter than the arena around it.
    Pixel panel = PixelAt(root / "results.png", 0.2f, 0.45f);
    Pixel outside = PixelAt(root / "results.png", 0.5f, 0.2f);
    EXPECT_GT(panel.r + panel.g + panel.b, outside.r + outside.g + outside.b);

    PLR_Player player{};
    ASSERT_TRUE(PLR_Read(W16((data / "Players" / "Ann.Plr").string()).c_str(), &player)) << log;
    EXPECT_EQ(std::string(player.levelNames[0]), "T_LN0") << "records are keyed by the name id";
    EXPECT_EQ(player.stars[0], 5);
    EXPECT_GT(player.times[0], 100) << "the completion's second is in the time";
    EXPECT_LT(player.times[0], 1000);
    EXPECT_EQ(player.scores[0], 5000 - player.times[0] / 3);
    EXPECT_EQ(player.PLV, 1);
}

} // namespace
