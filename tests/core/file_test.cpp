// The file functions: joining paths, loading and saving whole files, folders, quoted strings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/file.h"
#include "core/mem.h"
#include "temp_folder.h"

// The tests check the file functions against real files in a temporary folder, since the functions
// take wide folder and name strings and join them into one path. Data is saved, loaded back and
// compared byte by byte, and the count of live memory blocks shows whether each loaded buffer was
// given back. File names are also checked through std::filesystem, which does not depend on the
// code under test. Quoted strings are read one after another from a single stream, so each read
// depends on where the last one stopped.
TEST(FilePath, JoinsWithOneSeparator)
{
    std::u16string longFolder(600, u'd');
    struct Case
    {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* path;
    } cases[] = {
        { u"/data", u"Log.txt", u"/data/Log.txt" },
        { u"/data/", u"Log.txt", u"/data/Log.txt" },
        { u"C:\\data\\", u"Log.txt", u"C:\\data\\Log.txt" },
        { u"/data", nullptr, u"/data" },
        { u"", u"Log.txt", u"Log.txt" },
        { nullptr, u"Log.txt", u"Log.txt" },
        { longFolder.c_str(), u"Log.txt", u"" }, // too long for a path: refused, not cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(FILE_Path(c.folder, c.name)), c.path);

    // An earlier result may be joined again.
    const char16_t* first = FILE_Path(u"/a", u"b");
    // The folder argument is the pointer returned by the earlier call, so building the new path
    // must not overwrite that text before it has been read.
    EXPECT_EQ(std::u16string(FILE_Path(first, u"c")), u"/a/b/c");
}

TEST(FileIO, LoadSaveExistsDelete)
{
    TempFolder folder;
    std::u16string dir = folder.Wide();
    // Taken before the first load and compared at the end, so a buffer that is not freed, or one
    // left behind by a failing call, shows up as a difference.
    int before = MEM_LiveBlocks();

    const char bytes[] = { 'a', 0, 'b', '\n' };
    ASSERT_TRUE(FILE_Save(dir.c_str(), u"data.bin", bytes, sizeof bytes));
    // Starts at a value no load can give, so the 4 checked below must have been written by the
    // call.
    int size = -1;
    char* loaded = (char*)FILE_Load(dir.c_str(), u"data.bin", &size);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(size, 4);
    // Five bytes are compared although the size is 4: the loader adds a zero after the data. The
    // explicit length is needed because the data holds a zero of its own.
    EXPECT_EQ(std::string(loaded, 5), std::string("a\0b\n\0", 5));
    MEM_Free(loaded, "test");

    ASSERT_TRUE(FILE_Save(dir.c_str(), u"empty.txt", nullptr, 0));
    loaded = (char*)FILE_Load(dir.c_str(), u"empty.txt", &size);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(loaded[0], 0);
    MEM_Free(loaded, "test");

    EXPECT_EQ(FILE_Load(dir.c_str(), u"missing.txt", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(FILE_MakeDir(dir.c_str(), u"sub"));
    EXPECT_TRUE(FILE_MakeDir(dir.c_str(), u"sub")); // an existing folder is fine
    EXPECT_FALSE(FILE_Exists(dir.c_str(), u"sub")); // a folder is no file
    EXPECT_EQ(FILE_Load(dir.c_str(), u"sub", nullptr), nullptr);
    EXPECT_EQ(FILE_Open("r", dir.c_str(), u"sub"), nullptr);

    EXPECT_TRUE(FILE_Exists(dir.c_str(), u"data.bin"));
    EXPECT_TRUE(FILE_Delete(dir.c_str(), u"data.bin"));
    EXPECT_FALSE(FILE_Exists(dir.c_str(), u"data.bin"));
    EXPECT_FALSE(FILE_Delete(dir.c_str(), u"data.bin"));
    EXPECT_EQ(MEM_LiveBlocks(), before);
}

TEST(FileIO, WideNamesBecomeUtf8)
{
    TempFolder folder;
    std::u16string dir = folder.Wide();
    ASSERT_TRUE(FILE_Save(dir.c_str(), u"caf\u00E9 \u20AC.txt", "x", 1));
    // U+00E9 becomes the bytes C3 A9 and U+20AC becomes E2 82 AC.
    EXPECT_TRUE(std::filesystem::exists(folder.Join("caf\xC3\xA9 \xE2\x82\xAC.txt")));
    FILE* stream = FILE_Open("rt", dir.c_str(), u"caf\u00E9 \u20AC.txt"); // a text-mode letter is accepted
    ASSERT_NE(stream, nullptr);
    FILE_Close(stream);
    EXPECT_EQ(FILE_Open("q", dir.c_str(), u"x"), nullptr);
}

TEST(FileIO, QuotedStringsAreBounded)
{
    TempFolder folder;
    folder.Write("q.txt", "skip \"0123456789\" \"caf\xE9\" \"open");
    std::u16string dir = folder.Wide();
    FILE* stream = FILE_Open("rb", dir.c_str(), u"q.txt");
    ASSERT_NE(stream, nullptr);
    char small[5];
    // Four characters and the zero fill the buffer, but the read must still run on to the closing
    // quote. If it stopped after the 3, the next read would take that closing quote for an opening
    // one.
    FILE_ReadQuoted(stream, small, sizeof small);
    EXPECT_STREQ(small, "0123");
    char16_t wide[16];
    // The bound counts char16_t units, not bytes. The single byte E9 is widened to U+00E9.
    FILE_ReadQuotedW(stream, wide, 16);
    EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
    char rest[16];
    FILE_ReadQuoted(stream, rest, sizeof rest);
    EXPECT_STREQ(rest, "open"); // the end of the stream ends the string
    FILE_ReadQuoted(stream, rest, sizeof rest);
    EXPECT_STREQ(rest, ""); // no opening quote left
    FILE_Close(stream);
}
