// The game started with one entry of its archive replaced by garbage or a cut copy (an archive
// opened before the main one overrides it): each refusal's log line names the entry.
#include <gtest/gtest.h>

#include <filesystem>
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

// Each run replaces some entries; a bad texture stops start-up, so it has a run of its own, while
// the entries the game refuses and goes on without share one.
TEST(GameRunBadEntry, EachRefusalNamesTheEntry)
{
    // A PNG whose header chunk is cut off after its length and type.
    const std::string cutPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18);
    struct Entry
    {
        const char* id;
        std::string bytes;
        const char* logged;
    };
    struct Run
    {
        std::vector<Entry> entries;
        int status;
    };
    const Run runs[] = {
        { { { "TEX_BUTTON", cutPng, "TEX_BUTTON : bad image : Corrupt image" } }, 1 },
        { { { "MTL_PFX_SMOKE", "#ORDER(SMOKE) garbage", "MTL_PFX_SMOKE is malformed" },
            { "TXT_FONT_ARIAL", "no glyphs here", "Glyph text TXT_FONT_ARIAL is malformed" },
            { "OGG_M_LOOP3", std::string("OggS\0\x02\0\0\0\0", 10), "OGG_M_LOOP3 is malformed" } },
          0 },
        // The maker splash, when its page is there, runs before the content loads.
        { { { "PAG_TARNWICKSPLASH", "\x7f\x45garbage \"\nPIC \"x\" 0.5\n",
              "Page PAG_TARNWICKSPLASH is malformed" } },
          0 },
    };
    for (const Run& r : runs)
    {
        SCOPED_TRACE(r.entries[0].id);
        char pattern[] = "/tmp/vortamble-probe-XXXXXX";
        fs::path root = mkdtemp(pattern);
        fs::path game = root / "game";
        fs::create_directories(game);
        fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
        fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");
        std::vector<LMO_Input> inputs = { { "TXT_GAMEID", Bytes("#GAMEID VORT\n") } };
        for (const Entry& e : r.entries)
            inputs.push_back({ e.id, Bytes(e.bytes) });
        std::vector<uint8_t> image;
        ASSERT_TRUE(LMO_WriteImage(inputs, image));
        // Opened before Vortamble.lmo, so its entries are the ones read.
        std::ofstream((game / "Probe.lmo").string(), std::ios::binary)
            .write((const char*)image.data(), (std::streamsize)image.size());

        // The maker splash runs before the content loads; after it the content loads, with the
        // frames of its loading screen.
        RunResult run = RunProgram(
            (game / "vortamble").string(), {}, root, game.string(),
            GameEnvironment(root, { { "VORTAMBLE_FIXED_MS", "10" }, { "VORTAMBLE_FRAMES", "107" } }));
        std::string log = GameLog(root);
        EXPECT_EQ(run.status, r.status) << log;
        for (const Entry& e : r.entries)
        {
            EXPECT_NE(log.find(e.logged), std::string::npos) << log;
            if (r.status == 1) // the fatal message names it too
            {
                EXPECT_NE(log.find(std::string("CreateFromFileInMemory : ")), std::string::npos) << log;
                EXPECT_NE(log.find(std::string(" : ") + e.id + "\n"), std::string::npos) << log;
            }
        }
        fs::remove_all(root);
    }
}

} // namespace
