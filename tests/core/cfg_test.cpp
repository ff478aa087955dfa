// Config.txt and Settings.txt: keys, precedence, defaults kept for what cannot be read, the
// screen-size fallback, and the settings file's exact form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/app.h"
#include "core/cfg.h"
#include "temp_folder.h"

namespace {

// Writes small config files into two temporary folders, loads them through the CFG functions and
// checks the globals that result. SetUp points the program at those folders and puts the globals
// back to fixed defaults; Load then writes the files and reads Config.txt before Settings.txt. The
// folders last for one whole test and the settings are process-wide, so a test that loads a second
// time calls SetUp again by hand.
struct CfgTest : ::testing::Test
{
    TempFolder install, data;

    void SetUp() override
    {
        SetWidePath(APP_InstallDir, install.Wide());
        SetWidePath(APP_DataDir, data.Wide());
        CFG_Width = 800;
        CFG_Height = 600;
        CFG_Windowed = CFG_TestForHoles = CFG_Mute = CFG_NoSound = CFG_LogMem = 0;
        CFG_XOffset = CFG_YOffset = CFG_Slow = 0;
    }
    // A null argument leaves that file unwritten, and CFG_LoadSettings must then return false. A
    // Settings.txt full of unreadable bytes still counts as loaded.
    void Load(const char* config, const char* settings)
    {
        if (config)
            install.Write("Config.txt", config);
        if (settings)
            data.Write("Settings.txt", settings);
        CFG_LoadConfig();
        EXPECT_EQ(CFG_LoadSettings(), settings != nullptr);
    }
};

} // namespace

TEST_F(CfgTest, PrecedenceAndDefaults)
{
    // With three bytes directly in front of #WIDTH(1024) the key is not seen and the width stays
    // 800, yet #HEIGHT(768 counts without its closing bracket. A refused size in Settings.txt
    // keeps what Config.txt set, 640 x 480 in the seventh row, not the built-in 800 x 600.
    struct Case
    {
        const char* config;
        const char* settings;
        int windowed, width, height;
    } cases[] = {
        { nullptr, nullptr, 0, 800, 600 },
        { "#WINDOWED(0)", nullptr, 1, 800, 600 },     // the key alone asks for a window
        { "#WINDOWED", "#WINDOWED(0)", 0, 800, 600 }, // Settings.txt is read last and wins
        { nullptr, "#windowed(7)", 1, 800, 600 },
        { "#WIDTH(1024) #HEIGHT(700)", nullptr, 0, 1024, 700 },
        { "#WIDTH(640)#HEIGHT(480)", "#WIDTH(1024)\n#HEIGHT(768)\n", 0, 1024, 768 },
        { "#WIDTH(640) #HEIGHT(480)", "#WIDTH(0) #HEIGHT(-5)", 0, 640, 480 },
        { "#WIDTH(0) #HEIGHT(-5)", nullptr, 0, 800, 600 }, // sizes of 0 or below keep the defaults
        { "#WIDTH(99999999999) #HEIGHT(100000)", nullptr, 0, 800, 600 },
        { "#WIDTH(abc) #HEIGHT", nullptr, 0, 800, 600 },
        { "\xEF\xBB\xBF#WIDTH(1024) #HEIGHT(768", nullptr, 0, 800, 768 },
        { "((((\xFF\xFE\x01 \"#WIDTH(5\"", "\x80\x81\x82", 0, 800, 600 },
        { "#WIDTH(1280) #WIDTH(640) #HEIGHT(1024)", nullptr, 0, 1280, 1024 }, // the first key counts
    };
    for (const Case& c : cases)
    {
        SetUp();
        // Load does not delete anything, so a row with a null file would otherwise read the file
        // of the row before.
        std::remove(install.Join("Config.txt").c_str());
        std::remove(data.Join("Settings.txt").c_str());
        Load(c.config, c.settings);
        EXPECT_EQ(CFG_Windowed, c.windowed)
            << (c.config ? c.config : "-") << " / " << (c.settings ? c.settings : "-");
        EXPECT_EQ(CFG_Width, c.width) << (c.config ? c.config : "-");
        EXPECT_EQ(CFG_Height, c.height) << (c.config ? c.config : "-");
    }
}

TEST_F(CfgTest, SwitchesAndOffsets)
{
    Load("#mute #NoSound #TESTFORHOLES #LOGMEM #XOFFSET(-20) #YOFFSET(30) #SLOW(3)", nullptr);
    EXPECT_EQ(CFG_Mute, 1);
    EXPECT_EQ(CFG_NoSound, 1);
    EXPECT_EQ(CFG_TestForHoles, 1);
    EXPECT_EQ(CFG_LogMem, 1);
    EXPECT_EQ(CFG_XOffset, -20);
    EXPECT_EQ(CFG_YOffset, 30);
    EXPECT_EQ(CFG_Slow, 3);
    EXPECT_EQ(CFG_Windowed, 0);

    // Puts the offsets back from -20 and 30 to 0, so the zeros below show that neither
    // out-of-range number was stored.
    SetUp();
    Load("#XOFFSET(-2147483648) #YOFFSET(999999999)", nullptr);
    EXPECT_EQ(CFG_XOffset, 0);
    EXPECT_EQ(CFG_YOffset, 0);
}

TEST_F(CfgTest, LargeSizeOnASmallScreen)
{
    // One screen side that is too small is enough to turn 1024 x 768 into 800 x 600: height 600 in
    // the first row, width 1000 in the third. 1024 x 700 stays as it is even on a screen 600 high.
    struct Case
    {
        int width, height, screenWidth, screenHeight, expectedWidth, expectedHeight;
    } cases[] = {
        { 1024, 768, 1024, 600, 800, 600 },
        { 1024, 700, 1024, 600, 1024, 700 },
        { 1024, 768, 1000, 800, 800, 600 },
        { 1024, 768, 1920, 1080, 1024, 768 },
    };
    for (const Case& c : cases)
    {
        CFG_Width = c.width;
        CFG_Height = c.height;
        CFG_FitToScreen(c.screenWidth, c.screenHeight);
        EXPECT_EQ(CFG_Width, c.expectedWidth);
        EXPECT_EQ(CFG_Height, c.expectedHeight);
    }
}

TEST_F(CfgTest, SavedSettingsReadBack)
{
    CFG_Windowed = 1;
    CFG_Width = 1024;
    CFG_Height = 768;
    CFG_SaveSettings();
    EXPECT_EQ(data.Read("Settings.txt"), "#WINDOWED(1)\n#WIDTH(1024)\n#HEIGHT(768)\n");

    // Back to full screen at 800 x 600, so the values checked next can only come from the saved
    // file, which SetUp leaves in place.
    SetUp();
    EXPECT_TRUE(CFG_LoadSettings());
    EXPECT_EQ(CFG_Windowed, 1);
    EXPECT_EQ(CFG_Width, 1024);
    EXPECT_EQ(CFG_Height, 768);
}
