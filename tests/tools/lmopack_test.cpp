// The archive packer: pack, list and extract give back the inputs byte for byte, the same inputs
// give the same archive, and files that would make a bad archive are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/lmo_format.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Runs lmopack with the arguments; its standard output is captured.
RunResult Lmopack(const std::vector<std::string>& arguments, const fs::path& scratch)
{
    return RunProgram(VORTAMBLE_TOOLS_DIR "/lmopack", arguments, scratch);
}

// A missing file and an empty one both come back as an empty string, so a caller that must tell
// them apart needs a check of its own.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first and overwrites an existing file. The stream closes on return, so
// the bytes are in the file before a later lmopack run reads them.
void WriteAll(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class LmopackTest : public ::testing::Test
{
  protected:
    fs::path root;

    void SetUp() override
    {
        // mkdtemp writes the folder's unique name over the six X's in place, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/lmopack_test_XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(LmopackTest, PackListAndExtractGiveBackTheInputs)
{
    // The length is given because the bytes include zeros: without it the string would stop at the
    // first one, after 8 of the 16 bytes.
    std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    std::string longId = "TEX_" + std::string(27, 'L'); // 31 characters
    std::map<std::string, std::string> files = {
        { "content/TXT/TXT_GAMEID.txt", "#GAMEID VORT\n" },
        { "content/TEX/TEX_PICTURE.png", binary },
        { "content/TEX/sub/" + longId + ".png", "long id" },
        { "content/LEV/LEV_EMPTY.lev", "" },
        { "generated/SND/SND_UI_CLICK.wav", std::string(3000, '\x7f') },
    };
    for (const auto& [path, bytes] : files)
        WriteAll(root / path, bytes);
    fs::path archive = root / "game" / "Vortamble.lmo";
    // The inputs mix a folder, searched down into its subfolders, with a single file from outside
    // it. Nothing here makes the "game" folder, so pack has to create it.
    ASSERT_EQ(
        Lmopack({ "pack", archive, root / "content", root / "generated/SND/SND_UI_CLICK.wav" }, root).status,
        0);

    RunResult list = Lmopack({ "list", archive }, root);
    ASSERT_EQ(list.status, 0);
    std::istringstream lines(list.out);
    std::vector<std::string> ids;
    std::string id;
    long offset = 0, size = 0;
    // Each entry is read as three fields parted by white space, which works because an id can't
    // hold a blank. The loop ends when no further full triple can be read.
    while (lines >> id >> offset >> size)
    {
        ids.push_back(id);
        // The contents lie behind the header and the table of five entries, one for each input
        // file. An entry may end exactly at the end of the archive, hence the inclusive bound
        // below.
        EXPECT_GE(offset, LMO_HEADER_SIZE + LMO_ENTRY_BYTES * 5);
        EXPECT_LE(offset + size, (long)fs::file_size(archive));
    }
    // The order ignores folders and input order: the long id begins TEX_L and so precedes
    // TEX_PICTURE, though its file is in a subfolder.
    std::vector<std::string> expected = { "LEV_EMPTY", "SND_UI_CLICK", longId, "TEX_PICTURE", "TXT_GAMEID" };
    EXPECT_EQ(ids, expected); // in id order

    for (const auto& [path, bytes] : files)
    {
        // The id is the file name without folder or extension: content/TEX/TEX_PICTURE.png is
        // stored as TEX_PICTURE.
        std::string cid = fs::path(path).stem();
        SCOPED_TRACE(cid);
        fs::path out = root / "out" / cid;
        fs::create_directories(out.parent_path());
        ASSERT_EQ(Lmopack({ "extract", archive, cid, out }, root).status, 0);
        EXPECT_EQ(ReadAll(out), bytes);
        // Without an output path, extract writes the contents to standard output, with nothing
        // added before or after them.
        RunResult toStdout = Lmopack({ "extract", archive, cid }, root);
        EXPECT_EQ(toStdout.status, 0);
        EXPECT_EQ(toStdout.out, bytes);
    }
    EXPECT_NE(Lmopack({ "extract", archive, "TEX_MISSING" }, root).status, 0);
}

TEST_F(LmopackTest, TheSameInputsGiveTheSameBytes)
{
    WriteAll(root / "a/TXT/TXT_GAMEID.txt", "#GAMEID VORT");
    WriteAll(root / "a/TEX/TEX_B.png", "bbb");
    WriteAll(root / "a/TEX/TEX_A.png", "aa");
    WriteAll(root / "a/MTL/MTL_A.txt", "material");
    // The same files made in another order, in a folder listed differently.
    WriteAll(root / "b/MTL/MTL_A.txt", "material");
    WriteAll(root / "b/TEX/TEX_A.png", "aa");
    WriteAll(root / "b/TEX/TEX_B.png", "bbb");
    WriteAll(root / "b/TXT/TXT_GAMEID.txt", "#GAMEID VORT");

    ASSERT_EQ(Lmopack({ "pack", root / "one.lmo", root / "a" }, root).status, 0);
    // The inputs are also named differently, as two files and a folder in another order, so
    // neither the argument order nor the folder names may reach the archive.
    ASSERT_EQ(Lmopack({ "pack", root / "two.lmo", root / "b/TXT/TXT_GAMEID.txt", root / "b/TEX",
                        root / "b/MTL/MTL_A.txt" },
                      root)
                  .status,
              0);
    ASSERT_EQ(Lmopack({ "pack", root / "three.lmo", root / "a" }, root).status, 0);
    std::string one = ReadAll(root / "one.lmo");
    // Two archives that were never written would compare equal as empty strings, so the first is
    // checked to hold something.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, ReadAll(root / "two.lmo"));
    EXPECT_EQ(one, ReadAll(root / "three.lmo"));
}

TEST_F(LmopackTest, FilesThatWouldMakeABadArchiveAreRefused)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
    };
    // Each row breaks one rule. The 32-character id is 4 + 28, one more than the longest id packed
    // above, and the two TEX_SAME files clash because the extension is not part of the id.
    const std::vector<Case> cases = {
        { "lower-case type", { "tex_picture.png" } },
        { "no underscore", { "TEXPICTURE.png" } },
        { "two-letter type", { "TE_PICTURE.png" } },
        { "no name", { "TEX_.png" } },
        { "32 characters", { "TEX_" + std::string(28, 'X') + ".png" } },
        { "a blank", { "TEX_MY PICTURE.png" } },
        { "the material marker", { "-M-_X.txt" } },
        { "a character outside the id's set", { "TEX_CAF\xc3\xa9.png" } },
        { "one id from two files", { "TEX_SAME.png", "TEX_SAME.jpg" } },
        { "no game id", {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::path in = root / "in";
        // The folder is emptied for every case, so a bad file from one row can't cause the refusal
        // in the next.
        fs::remove_all(in);
        for (const std::string& name : c.files)
            WriteAll(in / name, "data");
        // Every other case gets a valid game id, leaving its own files as the only reason to
        // refuse. The choice hangs on the label's text, so renaming that row changes what it sets
        // up.
        if (std::string(c.what) != "no game id")
            WriteAll(in / "TXT_GAMEID.txt", "#GAMEID VORT");
        else
            WriteAll(in / "TEX_FINE.png", "data");
        fs::path out = root / "refused.lmo";
        EXPECT_NE(Lmopack({ "pack", out, in }, root).status, 0);
        // A refusal leaves neither the archive nor its temporary file behind. Both paths are
        // shared by all cases, so a leftover would also fail the cases that follow.
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(root / "refused.lmo.tmp"));
    }
}

TEST_F(LmopackTest, ListAndExtractRefuseABrokenArchive)
{
    WriteAll(root / "in/TXT_GAMEID.txt", "#GAMEID VORT");
    fs::path archive = root / "a.lmo";
    ASSERT_EQ(Lmopack({ "pack", archive, root / "in" }, root).status, 0);
    // Cutting a single byte is enough: list must refuse the archive too, although it prints no
    // contents.
    fs::resize_file(archive, fs::file_size(archive) - 1);
    EXPECT_NE(Lmopack({ "list", archive }, root).status, 0);
    EXPECT_NE(Lmopack({ "extract", archive, "TXT_GAMEID" }, root).status, 0);
    EXPECT_NE(Lmopack({ "list", root / "missing.lmo" }, root).status, 0);
    EXPECT_NE(Lmopack({}, root).status, 0);
}

} // namespace
