// The settings overlay over a page fixture on the recording device: the live state shown, each
// change applied in its frame with the device reset's reason, mode before size, and the store
// when the overlay closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "flow_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const SETTINGS_PAGE = "TXT \"\" 0.2 0.2 0.05 0.05 0 0.5 0.5 0.5 0 1 1 99 -3 0\nVAL 1\n"
                                  "TXT \"A\" 0.2 0.4 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 0 0\nVAL 2\n"
                                  "TXT \"B\" 0.5 0.4 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 1 0\nVAL 2\n"
                                  "TXT \"C\" 0.8 0.4 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 2 0\nVAL 2\n"
                                  "TXT \"AB\" 0.5 0.58 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 -1 0\nVAL 3\n"
                                  "TXT \"AB\" 0.5 0.76 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 -1 0\nVAL 4\n"
                                  "TXT \"\" 0.15 0.92 0.05 0.05 0 0.5 0.5 0.5 0 0.5 0.5 99 -3 0\nVAL 5\n"
                                  "TXT \"OK\" 0.8 0.92 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 1 0\nEND\n";

class SettingsTest : public UiDrawTest
{
  protected:
    PLR_Player player{};

    void SetUp() override
    {
        UiDrawTest::SetUp();
        OpenArchives({ { "PAG_SETTINGS.txt", SETTINGS_PAGE } });
        CFG_NoSound = 0;
        SND_EffectVolume = 0.8f;
        SND_MusicVolume = 0.6f;
        player = PLR_Player{};
        player.effectVolume = 0.8f;
        player.musicVolume = 0.6f;
        PLR_Current = &player;
        // Resets fail here, so that each one logs its reason; the overlay goes on all the same.
        record->resetResult = GPU_ERR_DRIVER;
        APP_Quit = 1;
        SET_Clear();
    }

    void TearDown() override
    {
        APP_Quit = 0;
        PLR_Current = nullptr;
        SET_Clear();
        UiDrawTest::TearDown();
    }

    // One overlay frame with the mouse at (x, y): whether it closed itself.
    bool Pass(float x = 0.99f, float y = 0.01f, bool press = false)
    {
        Frame(x, y, press, press);
        return SET_Frame();
    }

    bool Click(float x, float y)
    {
        bool a = Pass(x, y, true);
        bool b = Pass(x, y, false);
        return a || b;
    }

    // The reasons of the device resets logged so far, in order.
    std::vector<std::string> Resets()
    {
        std::vector<std::string> reasons;
        std::string log = LogText();
        for (size_t at = log.find("DEV_Reset (from "); at != std::string::npos;
             at = log.find("DEV_Reset (from ", at + 1))
        {
            size_t start = at + 16;
            reasons.push_back(log.substr(start, log.find(')', start) - start));
        }
        return reasons;
    }

    bool SettingsWritten() const { return fs::exists(dir / "Settings.txt"); }
};

TEST_F(SettingsTest, ChangesApplyInTheirFrameModeBeforeSize)
{
    CFG_Windowed = 1;
    CFG_Width = 1280;
    CFG_Height = 1024;
    SET_Request(true);
    EXPECT_TRUE(SET_IsOpen());
    // The first frame shows a size it does not know as 640 x 480 and switches to it; ticking full
    // screen in the same frame resets for the mode first.
    EXPECT_FALSE(Pass(0.2f, 0.2f, true));
    EXPECT_EQ(Resets(), (std::vector<std::string>{ "Options:FullScreen", "Options:640" }));
    EXPECT_EQ(CFG_Windowed, 0);
    EXPECT_EQ(CFG_Width, 640);
    EXPECT_EQ(CFG_Height, 480);
    Pass();
    EXPECT_EQ(Resets().size(), 2u); // the page shows the live state: nothing changes by itself

    Click(0.8f, 0.4f);
    EXPECT_EQ(CFG_Width, 1024);
    EXPECT_EQ(CFG_Height, 768);
    Click(0.8f, 0.4f);
    Click(0.2f, 0.2f);
    EXPECT_EQ(CFG_Windowed, 1);
    EXPECT_EQ(Resets(), (std::vector<std::string>{ "Options:FullScreen", "Options:640", "Options:1024",
                                                   "Options:Windowed" }));
    EXPECT_FALSE(SettingsWritten()) << "the file is written when the overlay closes";
}

TEST_F(SettingsTest, VolumesAndTipsAtOnceStoredOnClose)
{
    CFG_Windowed = 1;
    CFG_Width = 800;
    CFG_Height = 600;
    SET_Request(true);
    Pass(0.6f, 0.58f, true);
    EXPECT_NEAR(SND_EffectVolume, 0.76f, 1e-4f);
    Pass(0.6f, 0.58f, false);
    Click(0.4f, 0.76f);
    EXPECT_NEAR(SND_MusicVolume, 0.26f, 1e-4f);
    EXPECT_EQ(player.effectVolume, 0.8f); // the player's copy waits for the close
    Click(0.15f, 0.92f);
    EXPECT_EQ(player.tipsOff, 1); // tips are the player's at once
    EXPECT_TRUE(Resets().empty());
    EXPECT_FALSE(SettingsWritten());

    EXPECT_TRUE(Click(0.8f, 0.92f));
    EXPECT_FALSE(SET_IsOpen());
    EXPECT_EQ(ReadFile(dir / "Settings.txt"), "#WINDOWED(1)\n#WIDTH(800)\n#HEIGHT(600)\n");
    EXPECT_NEAR(player.effectVolume, 0.76f, 1e-4f);
    EXPECT_NEAR(player.musicVolume, 0.26f, 1e-4f);
    // Closed, the overlay draws nothing and changes nothing.
    quads.clear();
    EXPECT_FALSE(Pass(0.2f, 0.2f, true));
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(CFG_Windowed, 1);
}

TEST_F(SettingsTest, RequestCloseStoresAndNoPlayerShowsTipsOn)
{
    CFG_Windowed = 0;
    CFG_Width = 640;
    CFG_Height = 480;
    PLR_Current = nullptr;
    SET_Request(true);
    Pass();
    Click(0.15f, 0.92f); // tips: with no player there is nothing to change
    Pass();
    // The check boxes (texture 17) show full screen and tips ticked: the lower half of the image.
    std::vector<float> ticks;
    for (const DrawnQuad& q : quads)
        if (q.texture == 17)
            ticks.push_back(q.v[0].v);
    EXPECT_EQ(ticks, (std::vector<float>{ 0.5f, 0.5f }));
    Pass(0.69f, 0.58f, true);
    SET_Request(false);
    EXPECT_EQ(ReadFile(dir / "Settings.txt"), "#WINDOWED(0)\n#WIDTH(640)\n#HEIGHT(480)\n");
    EXPECT_FALSE(SET_IsOpen());
    EXPECT_NEAR(SND_EffectVolume, 0.985f, 1e-4f);
}

} // namespace
