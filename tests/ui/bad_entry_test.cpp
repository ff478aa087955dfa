// The game started with one entry of its archive replaced by garbage or a cut copy (an archive
// opened before the main one overrides it): each refusal's log line names the entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/lmo_format.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(BadEntry, EachRefusalNamesTheEntry)
{
    // A PNG whose header chunk is cut off after its length and type.
    const std::string cutPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18);
    struct Case
    {
        const char* id;
        std::string bytes;
        int status;
        const char* logged;
    } cases[] = {
        { "TEX_BUTTON", cutPng, 1, "TEX_BUTTON : bad image : Corrupt image" },
        { "TEX_BAR", "not an image at all", 1, "CreateFromFileInMemory : " },
        { "MTL_PFX_SMOKE", "#ORDER(SMOKE) garbage", 0, "MTL_PFX_SMOKE is malformed" },
        { "TXT_FONT_ARIAL", "no glyphs here", 0, "Glyph text TXT_FONT_ARIAL is malformed" },
        { "OGG_M_LOOP3", std::string("OggS\0\x02\0\0\0\0", 10), 0, "OGG_M_LOOP3 is malformed" },
        { "PAG_TARNWICKSPLASH", "\x7f\x45garbage \"\nPIC \"x\" 0.5\n", 0,
          "Page PAG_TARNWICKSPLASH is malformed" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        char pattern[] = "/tmp/vortamble-probe-XXXXXX";
        fs::path root = mkdtemp(pattern);
        fs::path game = root / "game";
        fs::create_directories(game);
        fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
        fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");
        std::vector<uint8_t> image;
        ASSERT_TRUE(
            LMO_WriteImage({ { "TXT_GAMEID", Bytes("#GAMEID VORT\n") }, { c.id, Bytes(c.bytes) } }, image));
        // Opened before Vortamble.lmo, so its entry is the one read.
        std::ofstream((game / "Probe.lmo").string(), std::ios::binary)
            .write((const char*)image.data(), (std::streamsize)image.size());

        RunResult run = RunProgram((game / "vortamble").string(), {}, root, game.string(),
                                   GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" },
                                                           // past the splash sequence's start delay
                                                           { "VORTAMBLE_FRAMES", "300" } }));
        std::string log = GameLog(root);
        EXPECT_EQ(run.status, c.status) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        if (strncmp(c.id, "TEX_", 4) == 0) // the fatal message names it too
        {
            EXPECT_NE(log.find(std::string(" : ") + c.id + "\n"), std::string::npos) << log;
        }
        fs::remove_all(root);
    }
}

} // namespace
