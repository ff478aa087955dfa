// Shared by the content tests: the built archive, opened once with the game's own archive
// functions, and the check of a table of content ids. Each subsystem keeps its own table in
// tests/content/<subsystem>_ids.cpp:
//   static const char* const IDS[] = {"TEX_...", ...};
//   TEST(ContentIds, Subsystem) { CONTENT_ExpectIds(IDS); }
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

#include "core/app.h"
#include "core/lmo.h"

// A temporary folder for the data and settings folders of this test process, gone at its end.
struct CONTENT_Scratch
{
    std::string folder;
    CONTENT_Scratch()
    {
        char pattern[] = "/tmp/content_test_XXXXXX";
        if (mkdtemp(pattern))
            folder = pattern;
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    }
    ~CONTENT_Scratch()
    {
        std::error_code error;
        if (!folder.empty())
            std::filesystem::remove_all(folder, error);
    }
};

/*
==================
CONTENT_OpenArchive

Opens the archives of the build's install folder once for this test process; true when its main
archive opened.
==================
*/
inline bool CONTENT_OpenArchive()
{
    static CONTENT_Scratch scratch;
    static int opened = -1;
    if (opened < 0)
    {
        std::error_code error;
        std::filesystem::current_path(VORTAMBLE_GAME_DIR, error);
        opened = !error && LMO_FindArchives() && LMO_ArchiveCount > 0 && LMO_Archives[0].main;
    }
    return opened == 1;
}

// Every id of the table is in the archive, with data.
inline void CONTENT_ExpectIds(std::span<const char* const> ids)
{
    ASSERT_TRUE(CONTENT_OpenArchive()) << "cannot open " VORTAMBLE_GAME_DIR "/" APP_PRODUCT ".lmo";
    for (const char* id : ids)
    {
        EXPECT_TRUE(LMO_HasCID(id)) << id << " is not in the archive";
    }
}

// An entry's bytes, for tests that look inside it; empty when it is missing.
inline std::string CONTENT_Load(const char* id)
{
    if (!CONTENT_OpenArchive() || !LMO_LoadCID(id, false))
        return std::string();
    return std::string(LMO_CurrentBuffer, (size_t)LMO_CurrentSize);
}
