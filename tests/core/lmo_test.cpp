// Content archives: opening and checking, overrides between archives, the load-once rule, the
// current entry's buffer, bounded streams, the content-type table and the bulk load.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/lmo.h"
#include "graphics/tex.h"
#include "core/log.h"
#include "core/mem.h"
#include "platform/sys.h"

namespace fs = std::filesystem;

namespace {

// What the test loaders saw: one record per call.
struct LoaderCall
{
    std::string cid;
    // A copy of the bytes, because the buffer of an entry that is not load-once is freed when the
    // next entry is read.
    std::string data;
    char* buffer;
    float lastFraction; // the bar as last redrawn before this entry
};
// Shared by the tests; SetUp empties it, and so do tests that count the calls of one bulk load.
std::vector<LoaderCall> g_calls;
// TearDown frees what is listed here.
std::vector<char*> g_ownedBuffers; // load-once buffers handed to the test loaders
// The count starts at 1 when it is compared, so -1 means no quit.
int g_quitAfter = -1;              // the loader sets quit at this call

// Common part of both test loaders. The data is taken by its size, not up to a zero, and the quit
// flag is raised inside the chosen call, as if the player had quit during loading.
void RecordCall(const char* cid, void* data, int size)
{
    g_calls.push_back({ cid, std::string((const char*)data, (size_t)size), (char*)data, LMO_LastFraction });
    if ((int)g_calls.size() == g_quitAfter)
        APP_Quit = 1;
}

// Leaves the buffer alone: for a type that is not load-once it still belongs to the archive code,
// and freeing it here would free it twice.
void LoadEach(const char* cid, void* data, int size)
{
    RecordCall(cid, data, size);
}

// For a load-once type the loader owns the buffer, so it is noted for freeing at the end of the
// test.
void LoadOnce(const char* cid, void* data, int size)
{
    g_ownedBuffers.push_back((char*)data);
    RecordCall(cid, data, size);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// An archive image with a valid game id first, then the given entries.
std::vector<uint8_t> Image(const Entries& entries, bool gameId = true)
{
    std::vector<LMO_Input> inputs;
    if (gameId)
        inputs.push_back({ "TXT_GAMEID", std::vector<uint8_t>{ '#', 'G', 'A', 'M', 'E', 'I', 'D', ' ', 'V',
                                                               'O', 'R', 'T' } });
    for (const auto& [cid, data] : entries)
        inputs.push_back({ cid, std::vector<uint8_t>(data.begin(), data.end()) });
    std::vector<uint8_t> image;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(LMO_WriteImage(inputs, image));
    return image;
}

// Replaces a file of the same name. The stream closes on return, so the archive is complete on
// disk before it is opened.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// Fixture giving each test its own game folder, made the current one so that LMO_FindArchives
// searches it, and a data folder for the log. Tests write archives, search again and read the
// results from the archive globals, the recorded loader calls and the log.
class LmoTest : public ::testing::Test
{
  protected:
    // The recorder is pointed at this record in SetUp and detached in TearDown.
    static SYS_Record s_record;
    fs::path root, game, data, savedDir;

    void SetUp() override
    {
        char pattern[] = "/tmp/lmo_test_XXXXXX";
        // mkdtemp puts the name it chose into the array, which therefore must be writable.
        root = mkdtemp(pattern);
        game = root / "game";
        data = root / "data";
        fs::create_directories(game);
        fs::create_directories(data);
        setenv("XDG_DATA_HOME", (root / "xdg_data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "xdg_config").c_str(), 1);
        // Has to come before ResetFatal, which opens the log: the tests look for it in this
        // folder.
        SYS_Utf8ToUtf16(data.c_str(), APP_DataDir, APP_PATH_MAX);
        savedDir = fs::current_path();
        fs::current_path(game);
        memset(&s_record, 0, sizeof(s_record));
        SYS_UseRecorder(&s_record);
        ResetFatal();
        // SetUp runs before each test, but the type table lasts for the whole process. Adding the
        // rows each time would fill it up.
        static bool rowsAdded = false;
        if (!rowsAdded)
        {
            // The last argument is the load-once mark: QQA entries can be read again and again,
            // while a QQB entry hands its buffer over once.
            LMO_AddFileType("QQA", LoadEach, false);
            LMO_AddFileType("QQB", LoadOnce, true);
            rowsAdded = true;
        }
        g_calls.clear();
        g_quitAfter = -1;
        // The folder is still empty, so this brings the archive count to 0 before the test writes
        // its own files.
        EXPECT_TRUE(LMO_FindArchives());
    }

    // The order matters. The game folder is emptied and searched again so that no archives stay
    // listed, the log is closed and the old current folder restored, and only then is the whole
    // tree removed. The quit and fatal flags are cleared last, as they are shared with the other
    // tests.
    void TearDown() override
    {
        for (char* buffer : g_ownedBuffers)
            MEM_Free(buffer, "test");
        g_ownedBuffers.clear();
        fs::remove_all(game);
        fs::create_directories(game);
        LMO_FindArchives();
        LOG_Close(false);
        fs::current_path(savedDir);
        SYS_UseRecorder(nullptr);
        fs::remove_all(root);
        APP_Quit = 0;
        APP_FatalReported = 0;
    }

    // A fresh log and a fatal path that may run again.
    void ResetFatal()
    {
        // Closing first makes the next log a new one, so a message found later comes from the
        // current case and not from an earlier one.
        LOG_Close(false);
        LOG_Open();
        APP_Quit = 0;
        APP_FatalReported = 0;
    }

    // Reads the file while the log is still open, so a message must have reached the disk by the
    // time it is looked for.
    std::string Log()
    {
        std::ifstream in(data / "Log.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteFile((game / name).string(), bytes);
    }
};
SYS_Record LmoTest::s_record;

TEST_F(LmoTest, ArchivesOpenInNameOrderAndOnlyTheProductNameIsMain)
{
    Write("b.lmo", Image({}));
    Write("VORTAMBLE.LMO", Image({ { "QQA_X", "main" } }));
    Write("A.lmo", Image({}));
    std::vector<uint8_t> broken = { 'n', 'o', 't' };
    Write("x.lmo.bak", broken); // would be refused, were it opened
    // A folder with the right ending must not be taken for an archive.
    fs::create_directories(game / "folder.lmo");

    ASSERT_TRUE(LMO_FindArchives());
    ASSERT_EQ(LMO_ArchiveCount, 3);
    // Letter case is ignored: compared by character code, 'V' would come before 'b'. The same
    // holds for the ending and for the main archive's name.
    EXPECT_STREQ(LMO_Archives[0].name, "A.lmo");
    EXPECT_STREQ(LMO_Archives[1].name, "b.lmo");
    EXPECT_STREQ(LMO_Archives[2].name, "VORTAMBLE.LMO");
    EXPECT_FALSE(LMO_Archives[0].main);
    EXPECT_FALSE(LMO_Archives[1].main);
    EXPECT_TRUE(LMO_Archives[2].main);
    // The game id and QQA_X. The ids in A.lmo and b.lmo are not counted.
    EXPECT_EQ(LMO_TotalSteps, 2); // the main archive's entries only
    EXPECT_EQ(APP_Quit, 0);
}

TEST_F(LmoTest, NoArchivesIsNoError)
{
    // The folder is empty, so this tests an install with nothing to open. Later lookups must give
    // their "not found" results without raising an error.
    EXPECT_TRUE(LMO_FindArchives());
    EXPECT_EQ(LMO_ArchiveCount, 0);
    EXPECT_FALSE(LMO_HasCID("TXT_GAMEID"));
    EXPECT_EQ(LMO_LoadCID("TXT_GAMEID", false), nullptr);
    EXPECT_EQ(LMO_LoadTexture("TEX_ANY"), 0);
    EXPECT_FALSE(LMO_LoadTempTexture(57, "TEX_ANY"));
}

TEST_F(LmoTest, TheArchiveOpenedFirstSuppliesAnIdAlsoInTheBulkLoad)
{
    Write(
        "a.lmo",
        Image({ { "QQA_SHARED", "from a" }, { "QQA_EXTRA", "only in a" }, { "QQB_SHARED", "once from a" } }));
    Write("Vortamble.lmo", Image({ { "QQA_SHARED", "from main" },
                                   { "QQA_MAIN", "main only" },
                                   { "QQB_SHARED", "once from main" } }));
    ASSERT_TRUE(LMO_FindArchives());

    // The name a.lmo sorts before Vortamble.lmo, so it is opened first and its copy hides the one
    // in the main archive.
    EXPECT_STREQ(LMO_LoadCID("QQA_SHARED", false), "from a");
    EXPECT_STREQ(LMO_LoadCID("QQA_EXTRA", false), "only in a"); // found in any archive on demand

    // Keeps the record to the calls made by the bulk load.
    g_calls.clear();
    ASSERT_TRUE(LMO_LoadAll());
    std::vector<std::pair<std::string, std::string>> seen;
    // Keeps just the id and the bytes, as addresses differ between runs. The game id entry does
    // not show up because its type has no test loader.
    for (const LoaderCall& call : g_calls)
        seen.emplace_back(call.cid, call.data);
    // The main archive's entries in directory order, each read from the first holder; an id only
    // the other archive has is not bulk-loaded.
    std::vector<std::pair<std::string, std::string>> expected = { { "QQA_SHARED", "from a" },
                                                                  { "QQA_MAIN", "main only" },
                                                                  { "QQB_SHARED", "once from a" } };
    EXPECT_EQ(seen, expected);
}

TEST_F(LmoTest, LoadOnceGivesTheBufferOnceUntilClearedAndTheFirstCopyStays)
{
    Write("Vortamble.lmo", Image({ { "QQB_PFX", "effect image" } }));
    ASSERT_TRUE(LMO_FindArchives());

    char* first = LMO_LoadCID("QQB_PFX", true);
    ASSERT_NE(first, nullptr);
    // The first buffer now belongs to the caller. Handing out the entry again without
    // LMO_ClearLoaded would make a second owner or a second copy.
    EXPECT_EQ(LMO_LoadCID("QQB_PFX", true), nullptr);
    EXPECT_EQ(LMO_LoadCID("QQB_PFX", false), nullptr); // taken, whatever the caller asks

    LMO_ClearLoaded("QQB_PFX");
    char* second = LMO_LoadCID("QQB_PFX", true);
    ASSERT_NE(second, nullptr);
    // The first buffer is still allocated, so the second read must have got memory of its own.
    EXPECT_NE(second, first);
    // Reading another entry replaces the current one, which must touch neither of the two buffers
    // already handed out.
    LMO_LoadCID("TXT_GAMEID", false);
    EXPECT_STREQ(first, "effect image");
    EXPECT_STREQ(second, "effect image");
    MEM_Free(first, "test");
    MEM_Free(second, "test");
}

TEST_F(LmoTest, ReadingAnEntryFreesThePreviousUnlessItWasReadOnce)
{
    Write("Vortamble.lmo", Image({ { "QQA_ONE", "1" }, { "QQA_TWO", "22" }, { "QQB_KEPT", "333" } }));
    ASSERT_TRUE(LMO_FindArchives());
    LMO_FreeCurrent(); // the game id text read while opening
    // Later counts are relative to this. The current entry accounts for one block, and each buffer
    // handed over for one more.
    int base = MEM_LiveBlocks();

    ASSERT_NE(LMO_LoadCID("QQA_ONE", false), nullptr);
    EXPECT_EQ(MEM_LiveBlocks(), base + 1);
    ASSERT_NE(LMO_LoadCID("QQA_TWO", false), nullptr);
    // Still one block: the second read freed the buffer of the first.
    EXPECT_EQ(MEM_LiveBlocks(), base + 1);
    EXPECT_STREQ(LMO_CurrentCID, "QQA_TWO");
    EXPECT_EQ(LMO_CurrentSize, 2);

    char* kept = LMO_LoadCID("QQB_KEPT", true);
    ASSERT_NE(kept, nullptr);
    // QQA_TWO was freed and QQB_KEPT took its place, so the count has not moved.
    EXPECT_EQ(MEM_LiveBlocks(), base + 1);
    ASSERT_NE(LMO_LoadCID("QQA_ONE", false), nullptr);
    // The kept buffer is no longer the archive code's to free, so this read adds a block.
    EXPECT_EQ(MEM_LiveBlocks(), base + 2);
    EXPECT_STREQ(kept, "333");

    LMO_FreeCurrent();
    // QQA_ONE is gone and the kept block is left for the caller.
    EXPECT_EQ(MEM_LiveBlocks(), base + 1);
    EXPECT_STREQ(LMO_CurrentCID, "CID_NULL");
    EXPECT_EQ(LMO_CurrentBuffer, nullptr);
    MEM_Free(kept, "test");
}

TEST_F(LmoTest, TheLoadingBarIsRedrawnOnlyInStepsOfMoreThanAHundredth)
{
    struct Case
    {
        // Without the game id, which adds one more step to the load.
        int entries;
        // Limits on the redraws. With 51 steps one step is about 0.0196, already over the
        // hundredth. With 201 it is about 0.00498, so two steps reach 0.00995 and a third is
        // needed: about 201 / 3 = 67 redraws.
        int minRedraws, maxRedraws;
    };
    // With 51 steps each step is a redraw; with 201 about every third one is.
    for (Case c : { Case{ 50, 51, 51 }, Case{ 200, 60, 70 } })
    {
        Entries entries;
        for (int i = 0; i < c.entries; i++)
            entries.push_back({ "QQA_E" + std::to_string(1000 + i), "x" });
        Write("Vortamble.lmo", Image(entries));
        ASSERT_TRUE(LMO_FindArchives());
        g_calls.clear();
        ASSERT_TRUE(LMO_LoadAll());
        // The loader still gets each entry; just the drawing of the bar is thinned out.
        ASSERT_EQ((int)g_calls.size(), c.entries);

        // The distinct bar values, in order. Each call sees the value left by the last redraw, so
        // a repeated value means nothing was drawn in between.
        std::vector<float> shown;
        for (const LoaderCall& call : g_calls)
            if (shown.empty() || call.lastFraction != shown.back())
                shown.push_back(call.lastFraction);
        // A redraw after the last entry is seen by no loader call and has to be added by hand.
        if (LMO_LastFraction != shown.back())
            shown.push_back(LMO_LastFraction);
        float step = 1.0f / (float)(c.entries + 1);
        for (size_t i = 1; i < shown.size(); i++)
        {
            float grown = shown[i] - shown[i - 1];
            EXPECT_GT(grown, 0.01f) << c.entries << " entries, redraw " << i;
            // A redraw comes at the first step past the hundredth, so it can overshoot by at most
            // one step. The factor allows for float rounding.
            EXPECT_LE(grown, 0.01f + step * 1.001f) << c.entries << " entries, redraw " << i;
        }
        // A first value of 0 is the bar before any redraw, so it is not counted as one.
        int redraws = (int)shown.size() - (shown[0] == 0.0f ? 1 : 0);
        EXPECT_GE(redraws, c.minRedraws) << c.entries << " entries";
        EXPECT_LE(redraws, c.maxRedraws) << c.entries << " entries";
        EXPECT_EQ(LMO_StepsDone, c.entries + 1);
    }
}

TEST_F(LmoTest, QuitDuringTheBulkLoadStopsAtTheNextEntry)
{
    Write("Vortamble.lmo", Image({ { "QQA_1", "a" }, { "QQA_2", "b" }, { "QQA_3", "c" }, { "QQB_4", "d" } }));
    ASSERT_TRUE(LMO_FindArchives());
    // The second loader call raises the quit flag. The load finishes that call, finds the flag
    // before the third entry and reports failure.
    g_quitAfter = 2;
    EXPECT_FALSE(LMO_LoadAll());
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(LmoTest, GameIdTexts)
{
    struct Case
    {
        const char* text; // null: no game id entry at all
        bool accepted;
    };
    // The keyword is matched without regard to case, may follow other lines and may be set off by
    // a space, a comma or a bracket. The '#' is required, and the id has to match as a whole:
    // VORTX is refused although it begins with VORT.
    const Case cases[] = {
        { "#GAMEID VORT", true }, { "#gameid vort", true },          { "#GAMEID(VORT)", true },
        { "#GAMEID,VORT", true }, { "#A 1\n#GameId  Vort\n", true }, { "#GAMEID VORTX", false },
        { "#GAMEID", false },     { "GAMEID VORT", false },          { "", false },
        { nullptr, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(no entry)");
        // A refused case leaves the quit flag raised and its message in the log, which would spoil
        // the checks of the next one.
        ResetFatal();
        Entries entries;
        if (c.text)
            entries.push_back({ "TXT_GAMEID", c.text });
        entries.push_back({ "QQA_X", "x" });
        // The false leaves out the standard game id, so the archive holds the case's own text or
        // none.
        Write("Vortamble.lmo", Image(entries, false));
        EXPECT_EQ(LMO_FindArchives(), c.accepted);
        EXPECT_EQ(LMO_ArchiveCount, c.accepted ? 1 : 0);
        EXPECT_EQ(APP_Quit, c.accepted ? 0 : 1);
        bool logged = Log().find("Get Latest Version : Invalid LMO Files Found : LM89") != std::string::npos;
        EXPECT_EQ(logged, !c.accepted);
    }
}

// Byte surgery on a valid two-entry image.
struct Surgery
{
    const char* what;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*apply)(std::vector<uint8_t>& image);
};

// The header is stored scrambled, so it is restored, changed and scrambled again. This relies on
// LMO_Scramble undoing itself when applied twice, and on an image at least as long as the header.
void SetHeader(std::vector<uint8_t>& image, int field, int32_t value)
{
    LMO_Scramble(image.data());
    LMO_PutInt(&image[(size_t)field], value);
    LMO_Scramble(image.data());
}

// The directory follows the header and is not scrambled, so the value goes straight in. Entry 0 is
// the game id and entry 1 the case's own data.
void SetEntry(std::vector<uint8_t>& image, int index, int field, int32_t value)
{
    LMO_PutInt(&image[(size_t)(LMO_HEADER_SIZE + LMO_ENTRY_BYTES * index + field)], value);
}

TEST_F(LmoTest, BadArchivesAreRefusedAsNotMatching)
{
    // Each case breaks one rule. Two entries need 20 + 296 * 2 = 612 bytes of header and
    // directory, so 611 is one short, and a count of 3 asks for an entry beyond the directory.
    const Surgery cases[] = {
        { "wrong magic", [](std::vector<uint8_t>& im) { im[1] ^= 0x20; } },
        { "empty file", [](std::vector<uint8_t>& im) { im.clear(); } },
        { "shorter than its header", [](std::vector<uint8_t>& im) { im.resize(12); } },
        { "negative count", [](std::vector<uint8_t>& im) { SetHeader(im, LMO_HEADER_COUNT, -1); } },
        { "huge count", [](std::vector<uint8_t>& im) { SetHeader(im, LMO_HEADER_COUNT, INT32_MAX); } },
        { "count past the directory", [](std::vector<uint8_t>& im) { SetHeader(im, LMO_HEADER_COUNT, 3); } },
        { "directory too small",
          [](std::vector<uint8_t>& im) { SetHeader(im, LMO_HEADER_DIRSIZE, 20 + 296 * 2 - 1); } },
        { "directory past the end",
          [](std::vector<uint8_t>& im) { SetHeader(im, LMO_HEADER_DIRSIZE, (int32_t)im.size() + 1); } },
        { "directory cut short", [](std::vector<uint8_t>& im) { im.resize(20 + 296 + 100); } },
        { "negative offset", [](std::vector<uint8_t>& im) { SetEntry(im, 1, LMO_ENTRY_OFFSET, -4); } },
        { "negative size", [](std::vector<uint8_t>& im) { SetEntry(im, 1, LMO_ENTRY_SIZE, -1); } },
        { "data past the end", [](std::vector<uint8_t>& im) { SetEntry(im, 1, LMO_ENTRY_SIZE, 1000); } },
        { "offset past the end",
          [](std::vector<uint8_t>& im) { SetEntry(im, 1, LMO_ENTRY_OFFSET, INT32_MAX); } },
        { "offset and size overflowing",
          [](std::vector<uint8_t>& im) {
              // The two values add up to 4294967290, which wraps to -6 in 32 bits. A check on the
              // wrapped sum would take the data for lying within the file.
              SetEntry(im, 1, LMO_ENTRY_OFFSET, INT32_MAX - 2);
              SetEntry(im, 1, LMO_ENTRY_SIZE, INT32_MAX - 2);
          } },
        { "id without an end",
          [](std::vector<uint8_t>& im) {
              // Fills the whole id field and leaves no room for the zero, so reading it as a
              // string would run on into the next bytes.
              memset(&im[LMO_HEADER_SIZE + LMO_ENTRY_BYTES + LMO_ENTRY_CID], 'A', LMO_CID_SIZE);
          } },
    };
    int base = MEM_LiveBlocks();
    for (const Surgery& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetFatal();
        // Built anew each time, so that the damage of one case does not carry over into the next.
        std::vector<uint8_t> image = Image({ { "QQA_DATA", "some data" } });
        c.apply(image);
        Write("Vortamble.lmo", image);
        EXPECT_FALSE(LMO_FindArchives());
        EXPECT_EQ(LMO_ArchiveCount, 0);
        EXPECT_EQ(APP_Quit, 1);
        EXPECT_NE(Log().find("LMO file does not match EXE"), std::string::npos);
        // A refused archive must release whatever was allocated while it was being read.
        EXPECT_EQ(MEM_LiveBlocks(), base);
    }
}

TEST_F(LmoTest, AnEleventhArchiveIsFatal)
{
    for (int i = 0; i < 11; i++)
        Write("a" + std::to_string(10 + i) + ".lmo", Image({}));
    EXPECT_FALSE(LMO_FindArchives());
    // The archives opened before the limit was reached stay listed, unlike a damaged archive,
    // which leaves the count at 0.
    EXPECT_EQ(LMO_ArchiveCount, LMO_MAX_ARCHIVES);
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_NE(Log().find("LMO : Too many LMO files found !"), std::string::npos);
}

TEST_F(LmoTest, ANameLongerThanTheNameFieldIsSkippedWithALogLine)
{
    std::string fits = std::string(59, 'f') + ".lmo";    // 63 characters
    std::string tooLong = std::string(60, 'l') + ".lmo"; // 64 characters
    Write(fits, Image({}));
    Write(tooLong, Image({}));
    // A name that is too long costs just that one file: the search still succeeds and the other
    // archive opens.
    EXPECT_TRUE(LMO_FindArchives());
    ASSERT_EQ(LMO_ArchiveCount, 1);
    EXPECT_EQ(fits, LMO_Archives[0].name);
    EXPECT_NE(Log().find("LMO : Skipping " + tooLong), std::string::npos);
}

TEST_F(LmoTest, AnArchiveCutShortAfterOpeningGivesNoPartialBuffer)
{
    Write("Vortamble.lmo", Image({ { "QQA_FIRST", "first" }, { "QQA_LAST", "the last entry" } }));
    ASSERT_TRUE(LMO_FindArchives());
    // The directory was read while the file was whole, so the entry still looks valid. The missing
    // 3 bytes belong to the last entry's data, and the shortage shows only when it is read.
    fs::resize_file(game / "Vortamble.lmo", fs::file_size(game / "Vortamble.lmo") - 3);
    LMO_FreeCurrent();
    int base = MEM_LiveBlocks();
    EXPECT_EQ(LMO_LoadCID("QQA_LAST", false), nullptr);
    // The buffer made for the failed read must be freed again.
    EXPECT_EQ(MEM_LiveBlocks(), base);
    EXPECT_STREQ(LMO_LoadCID("QQA_FIRST", false), "first");
}

TEST_F(LmoTest, AStreamEndsWithItsEntry)
{
    Write("Vortamble.lmo",
          Image({ { "QQA_PAGE", "line one\nline two\n" }, { "QQA_NEXT", "NOT PART OF THE PAGE" } }));
    ASSERT_TRUE(LMO_FindArchives());

    FILE* stream = LMO_OpenCID("rb", "QQA_PAGE");
    ASSERT_NE(stream, nullptr);
    // Two lines of nine characters each, counting the line ends.
    EXPECT_EQ(LMO_CurrentSize, 18);
    std::string text;
    // The result is kept as an int so that the end of the stream differs from a data byte of value
    // 255.
    for (int c; (c = fgetc(stream)) != EOF;)
        text += (char)c;
    EXPECT_EQ(text, "line one\nline two\n");
    EXPECT_TRUE(feof(stream));

    // Positions count from the entry's first byte.
    ASSERT_EQ(fseek(stream, 0, SEEK_END), 0);
    // The end is that of the entry, not of the archive file, which goes on with QQA_NEXT.
    EXPECT_EQ(ftell(stream), 18);
    ASSERT_EQ(fseek(stream, 5, SEEK_SET), 0);
    // One byte more than is read and filled with zeros, so the three letters form a string.
    char word[4] = {};
    EXPECT_EQ(fread(word, 1, 3, stream), 3u);
    EXPECT_STREQ(word, "one");
    char line[64];
    int lines = 0;
    // Goes back to the first byte and clears the end-of-stream state, so that both lines are
    // counted.
    rewind(stream);
    while (fgets(line, sizeof line, stream))
        lines++;
    EXPECT_EQ(lines, 2);
    fclose(stream);

    // An empty entry gives an empty stream.
    Write("Vortamble.lmo", Image({ { "QQA_EMPTY", "" }, { "QQA_NEXT", "next" } }));
    ASSERT_TRUE(LMO_FindArchives());
    stream = LMO_OpenCID("r", "QQA_EMPTY");
    ASSERT_NE(stream, nullptr);
    // The next entry's data must not show through when this one has no bytes.
    EXPECT_EQ(fgetc(stream), EOF);
    fclose(stream);
}

TEST_F(LmoTest, StreamsAreReadOnly)
{
    Write("Vortamble.lmo", Image({ { "QQA_PAGE", "page" } }));
    ASSERT_TRUE(LMO_FindArchives());
    struct Case
    {
        const char* mode;
        bool allowed;
    };
    // Capital letters are accepted like small ones. A '+', a 'w' or an 'a' asks for writing and is
    // refused, as is a mode that is empty or null.
    const Case cases[] = { { "r", true },      { "rb", true },  { "RB", true },  { "rt", true },
                           { "w", false },     { "wb", false }, { "WB", false }, { "", false },
                           { nullptr, false }, { "a", false },  { "r+", false }, { "rb+", false },
                           { "ab", false },    { "w+", false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode ? c.mode : "(none)");
        ResetFatal();
        FILE* stream = LMO_OpenCID(c.mode, "QQA_PAGE");
        EXPECT_EQ(stream != nullptr, c.allowed);
        if (stream)
        {
            // The stream itself also turns down a write, besides the check of the mode.
            EXPECT_EQ(fputc('x', stream), EOF);
            fclose(stream);
        }
        bool refused =
            Log().find("LMO_OpenCID used with illegal permissions : QQA_PAGE") != std::string::npos;
        EXPECT_EQ(refused, !c.allowed);
        EXPECT_EQ(APP_Quit, c.allowed ? 0 : 1);
    }
    // The last refused mode raised the quit flag, while a missing id is expected to be logged
    // without raising it.
    ResetFatal();
    EXPECT_EQ(LMO_OpenCID("rb", "QQA_MISSING"), nullptr);
    EXPECT_NE(Log().find("LMO_OpenCID : Could Not Find The CID (QQA_MISSING)"), std::string::npos);
    EXPECT_EQ(APP_Quit, 0);
}

TEST_F(LmoTest, TheContentTypeTableRefusesItsFortiethRow)
{
    LMO_FileType saved[LMO_MAX_FILE_TYPES];
    // The table is shared by the whole process, so it is put back at the end.
    memcpy(saved, LMO_FileTypes, sizeof(saved));
    int rows = 0;
    // The table has no count; the first row without a prefix marks its end.
    while (LMO_FileTypes[rows].prefix)
        rows++;
    // Fills each free row but the last, which must keep its null prefix as the end mark. Without
    // it, loops like the one above would run past the table.
    for (int r = rows; r < LMO_MAX_FILE_TYPES - 1; r++)
        LMO_AddFileType("QQZ", LoadEach, false);
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_STREQ(LMO_FileTypes[LMO_MAX_FILE_TYPES - 2].prefix, "QQZ");
    EXPECT_EQ(LMO_FileTypes[LMO_MAX_FILE_TYPES - 1].prefix, nullptr);

    LMO_AddFileType("QQY", LoadEach, false);
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_NE(Log().find("LMO : Added too many file types."), std::string::npos);
    EXPECT_EQ(LMO_FileTypes[LMO_MAX_FILE_TYPES - 1].prefix, nullptr);

    // The added rows hold their own allocated prefixes. They are freed before the saved table is
    // copied back, as their pointers are lost after that.
    for (int r = rows; r < LMO_MAX_FILE_TYPES - 1; r++)
        MEM_Free((void*)LMO_FileTypes[r].prefix, "test");
    memcpy(LMO_FileTypes, saved, sizeof(saved));
}

TEST_F(LmoTest, TemporaryTexturesReadTheirEntry)
{
    Write("Vortamble.lmo", Image({ { "TEX_LOADINGBACK", "image bytes" } }));
    ASSERT_TRUE(LMO_FindArchives());
    EXPECT_TRUE(LMO_LoadTempTexture(57, "TEX_LOADINGBACK"));
    // The texture is read like other entries, through the current-entry buffer, so it replaces
    // whatever entry was current before.
    EXPECT_STREQ(LMO_CurrentCID, "TEX_LOADINGBACK");
    EXPECT_NE(Log().find("Loading Temporary Texture : TEX_LOADINGBACK"), std::string::npos);
    // An id that no archive holds gives false.
    EXPECT_FALSE(LMO_LoadTempTexture(58, "TEX_LOADINGBAR"));
}

} // namespace
