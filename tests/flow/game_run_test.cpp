// The real game headless: a prepared plain profile is the current player and is stored scrambled
// at exit, reading back the same; a cheat word typed by the input script is kept in the registry
// file, and its banner shows text in the band across the middle of the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/reg.h"
#include "flow/cheat.h"
#include "flow/plr.h"
#include "flow_fixture.h"
#include "platform/image.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Starts the real game: the suite name gives it processors of its own and a hang-only limit.
class GameRunFlow : public UiTest
{
};

TEST_F(GameRunFlow, ProfileAndCheatWord)
{
    const fs::path root = dir / "run";
    const fs::path data = root / "data" / "Tarnwick" / "Vortamble";
    const std::string profile =
        " VER 1 PUB 1 NAM \"\"65 110 110 \" HTIPS t VOLS 0.5 0.7 MUTE f"
        " STARS 3 1 2 3 LNAMES 2 \"First roll\" \"Two of a kind\" PLV 1 CLV 0 DIF 0.75";
    WriteFile(data / "Players" / "Ann.Plr", profile);
    // "CurrentPlayer" names her in the run's registry file.
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    ASSERT_TRUE(REG_WriteWString("CurrentPlayer", u"Ann"));
    SYS_RegClose();

    // The editor word, a key every second frame once the loading screen has given way.
    std::string script;
    int frame = 227;
    for (int i = 0; CHEAT_Key(&CHEAT_Codes[1], i); i++, frame += 2)
    {
        std::string key(1, (char)CHEAT_Key(&CHEAT_Codes[1], i));
        script +=
            std::to_string(frame) + " key " + key + "\n" + std::to_string(frame + 1) + " keyup " + key + "\n";
    }
    WriteFile(root / "input.txt", script);
    const int shot = frame + 40; // 0.4 s after the word: the banner at full strength
    fs::path game = root / "game";
    fs::create_directories(game);
    fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
    fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");
    RunResult run =
        RunProgram((game / "vortamble").string(), {}, root, game.string(),
                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                           { "VORTAMBLE_INPUT", (root / "input.txt").string() },
                                           { "VORTAMBLE_SCREENSHOT", (root / "shot.png").string() },
                                           { "VORTAMBLE_SCREENSHOT_FRAME", std::to_string(shot) },
                                           { "VORTAMBLE_FRAMES", std::to_string(shot + 2) } }));
    const std::string log = GameLog(root);
    ASSERT_EQ(run.status, 0) << log;

    // The profile, saved at exit, is scrambled and reads back the same.
    const std::string bytes = ReadFile(data / "Players" / "Ann.Plr");
    ASSERT_FALSE(bytes.empty());
    EXPECT_GE((unsigned char)bytes[0], 0x80);
    PLR_Player before{}, after{};
    WriteFile(dir / "plain.Plr", profile);
    ASSERT_TRUE(PLR_Read(W16((dir / "plain.Plr").string()).c_str(), &before));
    ASSERT_TRUE(PLR_Read(W16((data / "Players" / "Ann.Plr").string()).c_str(), &after));
    EXPECT_EQ(U8(after.name), "Ann");
    EXPECT_EQ(after.tipsOff, 1);
    EXPECT_EQ(after.musicVolume, 0.5f);
    EXPECT_EQ(after.effectVolume, 0.7f);
    EXPECT_EQ(after.gameSpeed, 0.75f);
    EXPECT_EQ(after.PLV, 1);
    EXPECT_EQ(memcmp(before.stars, after.stars, sizeof before.stars), 0);
    EXPECT_EQ(memcmp(before.levelNames, after.levelNames, sizeof before.levelNames), 0);

    // The switch of the editor word is in the registry file.
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    uint8_t editor = 0;
    EXPECT_TRUE(REG_ReadBool("C01", &editor))
        << ReadFile(root / "config" / "Tarnwick" / "Vortamble" / "Registry.txt");
    EXPECT_EQ(editor, 1);
    SYS_RegClose();

    // The banner: the picture darkened, bright text only in its band. Looked at inside the
    // arena's disc, the part of the picture the shaped window shows.
    const std::string png = ReadFile(root / "shot.png");
    IMG_Image image{};
    ASSERT_TRUE(IMG_Decode(png.data(), (int)png.size(), &image)) << log;
    int inBand = 0, outside = 0;
    for (int y = image.height / 4; y < image.height * 3 / 4; y++)
        for (int x = image.width * 3 / 10; x < image.width * 7 / 10; x++)
        {
            const uint8_t* p = &image.rgba[((size_t)y * image.width + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200)
            {
                float v = (y + 0.5f) / image.height;
                (v >= 0.45f && v <= 0.55f ? inBand : outside)++;
            }
        }
    IMG_Free(&image);
    EXPECT_GT(inBand, 50);
    EXPECT_EQ(outside, 0);
}

} // namespace
