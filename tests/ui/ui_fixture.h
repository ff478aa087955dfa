// Shared set-up of the user-interface tests: a temporary install and data folder, the log in it,
// recorded message boxes, and archives packed from files written by the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/lmo.h"
#include "core/log.h"
#include "platform/sys.h"

class UiTest : public ::testing::Test
{
protected:
    std::filesystem::path dir;
    std::filesystem::path oldCwd;
    SYS_Record record{};

    void SetUp() override
    {
        char pattern[] = "/tmp/vortamble-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        SYS_Utf8ToUtf16(dir.c_str(), APP_InstallDir, APP_PATH_MAX);
        SYS_Utf8ToUtf16(dir.c_str(), APP_DataDir, APP_PATH_MAX);
        record.answer = SYS_ANSWER_CANCEL;
        SYS_UseRecorder(&record);
        APP_Quit = 0;
        APP_FatalReported = 0;
        LOG_Open();
        oldCwd = std::filesystem::current_path();
        OpenArchives({});
    }

    void TearDown() override
    {
        std::filesystem::current_path(dir);
        std::filesystem::remove_all(dir / "archives");
        std::filesystem::create_directories(dir / "archives");
        std::filesystem::current_path(dir / "archives");
        LMO_FindArchives();
        std::filesystem::current_path(oldCwd);
        LOG_Close(false);
        SYS_UseRecorder(nullptr);
        APP_Quit = 0;
        APP_FatalReported = 0;
        std::filesystem::remove_all(dir);
    }

    void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Packs the given (content id file name, bytes) pairs and the game id into the folder's
    // only archive and opens it.
    void OpenArchives(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::filesystem::path in = dir / "pack";
        std::filesystem::remove_all(in);
        WriteFile(in / "TXT" / "TXT_GAMEID.txt", "#GAMEID VORT\n");
        for (const auto& f : files)
            WriteFile(in / f.first.substr(0, 3) / f.first, f.second);
        std::filesystem::path archives = dir / "archives";
        std::filesystem::remove_all(archives);
        std::filesystem::create_directories(archives);
        std::string command = std::string(VORTAMBLE_TOOLS_DIR) + "/lmopack pack " + (archives / "Vortamble.lmo").string() +
                              " " + in.string() + " > /dev/null";
        ASSERT_EQ(system(command.c_str()), 0);
        std::filesystem::current_path(archives);
        ASSERT_TRUE(LMO_FindArchives());
        std::filesystem::current_path(oldCwd);
    }

    std::string LogText()
    {
        std::ifstream in(dir / "Log.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The UTF-8 byte-order mark that a language file begins with.
inline const std::string BOM = "\xEF\xBB\xBF";
