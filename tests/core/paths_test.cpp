// The install folder (the program's own folder when it holds the main archive) and the data
// folder with its Settings.txt shortcut and the install-folder fallback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/app.h"
#include "temp_folder.h"

namespace {

std::u16string Wide(const std::string& path)
{
    char16_t wide[2048];
    SYS_Utf8ToUtf16(path.c_str(), wide, 2048);
    return wide;
}

struct PathsTest : ::testing::Test
{
    TempFolder home, install;
    std::string savedCurrent;

    void SetUp() override
    {
        savedCurrent = std::filesystem::current_path().string();
        setenv("XDG_DATA_HOME", home.Join("share").c_str(), 1);
        SetWidePath(APP_InstallDir, install.Wide());
    }
    void TearDown() override { std::filesystem::current_path(savedCurrent); }
};

} // namespace

TEST_F(PathsTest, InstallFolderIsTheProgramsFolderWithTheArchive)
{
    char own[4096];
    ASSERT_TRUE(SYS_ExecutableDir(own, sizeof own));
    std::string archive = std::string(own) + "/Vortamble.lmo";
    ASSERT_FALSE(std::filesystem::exists(archive));

    // Without the archive beside the program: the current folder.
    std::filesystem::current_path(install.path);
    APP_FindInstallDir();
    EXPECT_EQ(std::u16string(APP_InstallDir), Wide(std::filesystem::current_path().string()));

    // With it: the program's folder, which becomes current.
    {
        std::ofstream made(archive);
    }
    APP_FindInstallDir();
    std::filesystem::remove(archive);
    EXPECT_EQ(std::u16string(APP_InstallDir), Wide(own));
    EXPECT_EQ(std::filesystem::current_path().string(), std::string(own));
}

TEST_F(PathsTest, DataFolderIsMadeUnderTheDataHome)
{
    APP_FindDataDir();
    std::string expected = home.Join("share/Tarnwick/Vortamble");
    EXPECT_EQ(std::u16string(APP_DataDir), Wide(expected));
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_FALSE(std::filesystem::exists(expected + "/Vortamble")); // the write test leaves nothing
}

TEST_F(PathsTest, DataFolderFallsBackToTheInstallFolder)
{
    // A data home that cannot be made.
    home.Write("share", "a file, not a folder");
    APP_FindDataDir();
    EXPECT_EQ(std::u16string(APP_DataDir), std::u16string(APP_InstallDir));

    // A folder where the write test fails (its probe name is taken by a folder) ...
    setenv("XDG_DATA_HOME", home.Join("other").c_str(), 1);
    std::filesystem::create_directories(home.Join("other/Tarnwick/Vortamble/Vortamble"));
    APP_FindDataDir();
    EXPECT_EQ(std::u16string(APP_DataDir), std::u16string(APP_InstallDir));

    // ... unless it already holds Settings.txt, which is taken without the test.
    home.Write("other/Tarnwick/Vortamble/Settings.txt", "#WINDOWED(1)");
    APP_FindDataDir();
    EXPECT_EQ(std::u16string(APP_DataDir), Wide(home.Join("other/Tarnwick/Vortamble")));
}
