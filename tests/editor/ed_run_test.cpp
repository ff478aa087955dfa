// The real game headless through the editor: from the title to the custom levels and the editor,
// its help closed, objects placed with the tools and Insert, a selected sphere dragged, the goals
// typed into their dialogs, the time limit set; SAVE, CLEAR, LOAD, SAVE under another name, a test
// play and back, SAVE again, and the three files alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "flow/flow_fixture.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

class GameRunEditor : public UiTest
{
};

// The pointer moves to a point of the 640 x 480 picture a frame before the press.
std::string Click(int frame, int x, int y)
{
    std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame - 1) + " move" + at + std::to_string(frame) + " down left" + at +
           std::to_string(frame + 1) + " up left" + at;
}

std::string Key(int frame, const std::string& key)
{
    return std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 1) + " keyup " + key + "\n";
}

// A name typed into a dialog after its preset is rubbed out.
std::string Type(int frame, const std::string& text)
{
    std::string script;
    for (int i = 0; i < 12; i++)
        script += Key(frame + 2 * i, "BACK");
    frame += 26;
    for (char c : text)
    {
        std::string key(1, c);
        script += std::to_string(frame) + " key " + key + "\n" + std::to_string(frame) + " char " + key +
                  "\n" + std::to_string(frame + 1) + " keyup " + key + "\n";
        frame += 2;
    }
    return script + Key(frame + 2, "RETURN");
}

TEST_F(GameRunEditor, BuildSaveLoadTestPlayAndSaveAgain)
{
    const fs::path root = dir / "run";
    const fs::path data = root / "data" / "Tarnwick" / "Vortamble";
    fs::path game = root / "game";
    fs::create_directories(game);
    fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
    fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");

    // After the loading screen, a new player on the welcome page.
    std::string script;
    for (int i = 0; i < 32; i++)
        script += std::to_string(287 + i / 2) + (i % 2 ? " keyup BACK\n" : " key BACK\n");
    script += "305 key A\n305 char A\n306 keyup A\n307 key N\n307 char n\n308 keyup N\n";
    script += "309 key N\n309 char n\n310 keyup N\n313 key RETURN\n314 keyup RETURN\n";
    script += Click(447, 320, 226); // the title's CUSTOM LEVELS
    script += Click(507, 320, 288); // MAKE A NEW LEVEL
    script += Click(607, 320, 418); // the help page's CLOSE
    script += Click(627, 64, 87);   // CONTAINERS
    script += "637 move 320 150\n" + Key(639, "INSERT");
    script += Click(647, 64, 24);  // SPHERES
    script += Click(653, 595, 24); // the sphere type: Red
    script += "657 move 280 300\n" + Key(659, "INSERT");
    script += "663 move 360 300\n" + Key(665, "INSERT");
    script += Click(669, 64, 56); // WALLS
    script += "673 move 320 400\n" + Key(675, "INSERT");
    // Select the first sphere, then press on it again and drag it outwards.
    script += Click(687, 280, 300);
    script += "696 move 280 300\n697 down left 280 300\n";
    for (int i = 1; i <= 10; i++)
        script += std::to_string(697 + i) + " move " + std::to_string(280 - 4 * i) + " 300\n";
    script += "708 up left 240 300\n";
    script += Click(712, 320, 150); // the container
    script += Click(719, 550, 24);  // its goal
    script += Type(727, "RED2");
    script += Click(777, 70, 424); // the level's goal
    script += Type(785, "RED2");
    // The time limit from 5 to 60: five steps of 10 with Ctrl, five of 1.
    script += "826 key CTRL\n";
    for (int i = 0; i < 5; i++)
        script += Click(829 + 4 * i, 115, 408);
    script += "848 keyup CTRL\n";
    for (int i = 0; i < 5; i++)
        script += Click(853 + 4 * i, 115, 408);
    script += Click(877, 582, 344); // SAVE
    script += Type(885, "EDTEST");
    script += Click(937, 582, 312); // CLEAR
    script += Click(947, 384, 264); // its action button
    script += Click(957, 582, 328); // LOAD
    script += Type(965, "EDTEST");
    script += Click(1017, 582, 344); // SAVE
    script += Type(1025, "EDTEST2");
    script += Key(1087, "SPACE");
    script += Key(1187, "SPACE");
    script += Click(1207, 582, 344); // SAVE
    script += Type(1215, "EDTEST3");
    script += "1277 key ALT\n1278 key F4\n";
    WriteFile(root / "input.txt", script);
    RunResult run =
        RunProgram((game / "vortamble").string(), {}, root, game.string(),
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                           { "VORTAMBLE_INPUT", (root / "input.txt").string() },
                                           { "VORTAMBLE_SCREENSHOT", (root / "editor.png").string() },
                                           { "VORTAMBLE_SCREENSHOT_FRAME", "712" },
                                           { "VORTAMBLE_FRAMES", "1407" } }));
    const std::string log = GameLog(root);
    ASSERT_EQ(run.status, 0) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
    EXPECT_NE(log.find("Loading Page : PAG_EDITOR"), std::string::npos) << log;

    const std::string first = ReadFile(data / "Custom" / "EDTEST.lev");
    ASSERT_FALSE(first.empty()) << log;
    EXPECT_EQ(first, ReadFile(data / "Custom" / "EDTEST2.lev")) << "the level read back is the level saved";
    EXPECT_EQ(first, ReadFile(data / "Custom" / "EDTEST3.lev")) << "test play puts the level back as it was";
    EXPECT_NE(first.find("TIME 60"), std::string::npos) << first;
    size_t goal = first.find("RED2");
    ASSERT_NE(goal, std::string::npos) << first;
    EXPECT_NE(first.find("RED2", goal + 1), std::string::npos) << "the container's goal and the level's\n"
                                                               << first;
    EXPECT_NE(first.find("CON "), std::string::npos) << first;
    EXPECT_NE(first.find("WAL"), std::string::npos) << first;
    size_t red = first.find("Red");
    ASSERT_NE(red, std::string::npos) << first;
    EXPECT_NE(first.find("Red", red + 1), std::string::npos) << first;
    // The first sphere was dragged outwards by 40 pixels, the second stayed where it was put.
    float x0, z0, x1, z1;
    ASSERT_EQ(sscanf(first.c_str() + first.find("BAL "), "BAL %f %f", &x0, &z0), 2);
    size_t second = first.find("BAL ", first.find("BAL ") + 1);
    ASSERT_NE(second, std::string::npos);
    ASSERT_EQ(sscanf(first.c_str() + second, "BAL %f %f", &x1, &z1), 2);
    EXPECT_GT(std::hypot(x0, z0), std::hypot(x1, z1) + 5) << first;
    const std::string registry = ReadFile(root / "config" / "Tarnwick" / "Vortamble" / "Registry.txt");
    EXPECT_NE(registry.find("EdName 7%2069%2068%2084%2069%2083%2084%2051%00"), std::string::npos) << registry;
}

} // namespace
