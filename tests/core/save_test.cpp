// Whole-file saves: a save that fails keeps the old file, a kill during a save leaves the old or
// the new file, and the temporary files of killed saves are removed at the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/cfg.h"
#include "core/file.h"
#include "core/tok.h"
#include "platform/sys.h"
#include "support/run_program.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char SETTINGS_WINDOW[] = "#WINDOWED(1)\n#WIDTH(640)\n#HEIGHT(480)\n";
const char SETTINGS_FULL[] = "#WINDOWED(0)\n#WIDTH(1024)\n#HEIGHT(768)\n";

std::vector<std::string> Names(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended (reaped, so nothing runs under it now).
long EndedProcessId()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return (long)child;
}

} // namespace

TEST(AtomicSave, FailedSavesKeepTheOldFile)
{
    TempFolder folder;
    std::u16string dir = folder.Wide();
    folder.Write("blocked.txt", "old");
    folder.Write("full.txt", "old");
    std::filesystem::create_directory(folder.Join("folder.txt"));
    // A folder where the temporary file goes: it cannot be made.
    std::filesystem::create_directory(folder.Join("blocked.txt.tmp" + std::to_string(getpid())));

    EXPECT_FALSE(FILE_Save(dir.c_str(), u"blocked.txt", "new", 3));
    EXPECT_EQ(folder.Read("blocked.txt"), "old");

    EXPECT_FALSE(FILE_Save(dir.c_str(), u"folder.txt", "new", 3)); // no file replaces a folder
    EXPECT_TRUE(std::filesystem::is_directory(folder.Join("folder.txt")));

    EXPECT_FALSE(FILE_Save(dir.c_str(), u"missing/x.txt", "new", 3));

    // A disk that fills up during the write: the file size limit cuts the write short.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 16;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string big(4096, 'x');
    bool saved = FILE_Save(dir.c_str(), u"full.txt", big.data(), (int)big.size());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.Read("full.txt"), "old");

    // Nothing is left beside the files but the blocking folder.
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{ "blocked.txt", "blocked.txt.tmp" + std::to_string(getpid()),
                                         "folder.txt", "full.txt" }));

    // The token writer saves through the same path.
    std::u16string path = folder.Wide("tok.txt");
    TOK_BeginWrite(path.c_str(), 64);
    TOK_WriteWord("#A");
    TOK_WriteInt(5);
    EXPECT_TRUE(TOK_End());
    EXPECT_NE(folder.Read("tok.txt").find("#A"), std::string::npos);
    path = folder.Wide("blocked.txt");
    TOK_BeginWrite(path.c_str(), 64);
    TOK_WriteWord("#B");
    EXPECT_FALSE(TOK_End());
    EXPECT_EQ(folder.Read("blocked.txt"), "old");
}

TEST(AtomicSave, StaleTemporaryFilesAreRemoved)
{
    TempFolder folder;
    std::string ended = std::to_string(EndedProcessId());
    std::string own = std::to_string(getpid());
    std::string parent = std::to_string(getppid());
    const char* kept[] = { "Settings.txt", "notes.tmp", "a.tmp12x", ".tmp5", "Registry.txt.tmp" };
    for (const char* name : kept)
        folder.Write(name, "k");
    folder.Write("Registry.txt.tmp" + own, "k");    // a save of this very process
    folder.Write("Registry.txt.tmp" + parent, "k"); // a save of a process that runs
    folder.Write("Settings.txt.tmp" + ended, "stale");
    folder.Write("Joe.Plr.tmp" + ended, "stale");
    std::filesystem::create_directory(folder.Join("sub.tmp" + ended)); // folders are not files

    EXPECT_EQ(FILE_RemoveStaleTemps(folder.Wide().c_str()), 2);
    std::vector<std::string> expected = { "Registry.txt.tmp" + own, "Registry.txt.tmp" + parent,
                                          "sub.tmp" + ended };
    for (const char* name : kept)
        expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder), expected);
    EXPECT_EQ(FILE_RemoveStaleTemps(u"/no/such/folder"), 0);
}

// A child saves Settings.txt over and over, alternating two settings, and is killed at random
// moments; the file is always one of the two whole texts, and the next start of the game removes
// what the killed saves left (and a registry save's leftover), keeping the settings.
TEST(AtomicSave, KilledSettingsSavesLeaveAWholeFile)
{
    TempFolder root;
    std::filesystem::path data = std::filesystem::path(root.path) / "data/Tarnwick/Vortamble";
    std::filesystem::path config = std::filesystem::path(root.path) / "config/Tarnwick/Vortamble";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(config);
    SetWidePath(APP_DataDir, root.Wide("data/Tarnwick/Vortamble"));
    root.Write("data/Tarnwick/Vortamble/Settings.txt", SETTINGS_WINDOW);
    std::mt19937 random(12345);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int kills = 0;
    while (kills < 200 && std::chrono::steady_clock::now() < end)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (int i = 0;; i++)
            {
                CFG_Windowed = i & 1 ? 0 : 1;
                CFG_Width = i & 1 ? 1024 : 640;
                CFG_Height = i & 1 ? 768 : 480;
                CFG_SaveSettings();
            }
        }
        usleep(random() % 3000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        kills++;
        std::string text = root.Read("data/Tarnwick/Vortamble/Settings.txt");
        ASSERT_TRUE(text == SETTINGS_WINDOW || text == SETTINGS_FULL)
            << "after kill " << kills << ": \"" << text << "\"";
    }
    std::string settings = root.Read("data/Tarnwick/Vortamble/Settings.txt");
    root.Write("config/Tarnwick/Vortamble/Registry.txt.tmp" + std::to_string(EndedProcessId()), "half");

    fs::path game = fs::path(root.path) / "game";
    fs::create_directories(game);
    fs::copy_file(VORTAMBLE_GAME_DIR "/vortamble", game / "vortamble");
    fs::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", game / "Vortamble.lmo");
    RunProgram((game / "vortamble").string(), {}, root.path, game.string(),
               GameEnvironment(root.path, { { "VORTAMBLE_FRAMES", "1" } }));
    for (const fs::path& folder : { data, config })
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(root.Read("data/Tarnwick/Vortamble/Settings.txt"), settings);
    EXPECT_NE(GameLog(root.path).find("Removed stale temporary file"), std::string::npos)
        << GameLog(root.path);
}
