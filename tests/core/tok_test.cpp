// Token text: keys, words and separators, strings and wide strings, numbers and booleans, the
// writer and its float form, saving on the next begin, and the scramble.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/mem.h"
#include "core/tok.h"
#include "temp_folder.h"

namespace {

// The TOK functions share one current text, so a test begins a text and then reads or writes it
// without passing a handle. Written gives the writer tests the exact bytes that reach the disk.
struct TokTest : ::testing::Test
{
    TempFolder folder;
    // Runs while the folder still exists, also after a failed ASSERT, so a text left open is ended
    // before its file's folder is removed and does not leak into the next test.
    void TearDown() override { TOK_End(); }

    // Writes items through the writer into a file and returns the file's bytes.
    template <typename Items> std::string Written(Items items, int size = 4096, bool scramble = false)
    {
        std::u16string path = folder.Wide("out.txt");
        TOK_BeginWrite(path.c_str(), size);
        // The items go in first because the scramble works on the text written so far; TOK_End
        // then saves the file, so reading it any earlier would miss the text.
        items();
        if (scramble)
            TOK_Scramble();
        TOK_End();
        return folder.Read("out.txt");
    }
};

} // namespace

TEST_F(TokTest, KeysAreFoundWhateverTheirSpacingAndCase)
{
    // The last text holds the key twice: the search passes #HEIGHT, takes the first #Width and
    // reads 1024, not 9.
    const char* texts[] = { "#WIDTH(1024)", "#WIDTH 1024", "#width ( 1024 )",
                            "#HEIGHT(5)\r\n\t#Width(1024) #WIDTH(9)" };
    for (const char* text : texts)
    {
        EXPECT_TRUE(TOK_FindKey(text, "WIDTH")) << text;
        EXPECT_EQ(TOK_ReadInt(), 1024) << text;
    }
    // None of the three is the key: the first is a longer word, the second has no # and the third
    // has a blank after it.
    EXPECT_FALSE(TOK_FindKey("#WIDTHX(3) WIDTH(4) # WIDTH", "WIDTH"));
    EXPECT_EQ(TOK_ReadInt(), 0); // nothing left to read
}

TEST_F(TokTest, CommaModeSplitsWords)
{
    // With true a comma separates words as the brackets do; with false it stays inside the word.
    TOK_BeginMem("1,2 (3)", true);
    EXPECT_STREQ(TOK_ReadWord(), "1");
    EXPECT_STREQ(TOK_ReadWord(), "2");
    EXPECT_STREQ(TOK_ReadWord(), "3");
    EXPECT_EQ(TOK_ReadWord(), nullptr);

    TOK_BeginMem("1,2", false);
    EXPECT_STREQ(TOK_ReadWord(), "1,2");
    TOK_BeginMem("1,2", false);
    // The number stops at the comma even though the word does not, so the rest of "1,2" does not
    // spoil the value.
    EXPECT_EQ(TOK_ReadInt(), 1);
}

TEST_F(TokTest, NumbersAndBooleans)
{
    struct IntCase
    {
        const char* text;
        int value;
    } ints[] = {
        { "1024", 1024 },           { "-12abc", -12 },           { "+7", 7 }, { "abc", 0 }, { "", 0 },
        { "99999999999", INT_MAX }, { "-99999999999", INT_MIN },
    };
    for (const IntCase& c : ints)
    {
        TOK_BeginMem(c.text, false);
        EXPECT_EQ(TOK_ReadInt(), c.value) << c.text;
    }

    struct FloatCase
    {
        const char* text;
        float value;
    } floats[] = {
        { "1.5", 1.5f }, { "-2e3", -2000.0f }, { ".25x", 0.25f }, { "3.", 3.0f },   { "abc", 0.0f },
        { "nan", 0.0f }, { "inf", 0.0f },      { "1e99", 0.0f },  { "0x10", 0.0f }, { "-", 0.0f },
    };
    for (const FloatCase& c : floats)
    {
        TOK_BeginMem(c.text, false);
        EXPECT_EQ(TOK_ReadFloat(), c.value) << c.text;
    }

    struct BoolCase
    {
        const char* text;
        // Case matters here, unlike in keys: T reads as false.
        bool value;
    } bools[] = { { "t", true },      { "true", true }, { "T", false },
                  { "false", false }, { "yes", false }, { "", false } };
    for (const BoolCase& c : bools)
    {
        TOK_BeginMem(c.text, false);
        EXPECT_EQ(TOK_ReadBool(), c.value) << c.text;
    }
}

TEST_F(TokTest, StringsKeepSeparatorsAndRefuseWords)
{
    TOK_BeginMem("word \"a b(c)\nd\" next \"open", false);
    EXPECT_EQ(TOK_ReadString(), nullptr); // at a word: null, and the cursor stays
    EXPECT_STREQ(TOK_ReadWord(), "word");
    EXPECT_STREQ(TOK_ReadString(), "a b(c)\nd");
    EXPECT_STREQ(TOK_ReadWord(), "next");
    EXPECT_STREQ(TOK_ReadString(), "open"); // the end of the text ends the string
    EXPECT_EQ(TOK_ReadString(), nullptr);
}

TEST_F(TokTest, LongItemsAreCutAndReadPast)
{
    // Both items are longer than the buffers they are read into, so each read has to cut its
    // result.
    std::string text = std::string(600, 'w') + " next \"" + std::string(700, 's') + "\" last";
    TOK_BeginMem(text.c_str(), false);
    EXPECT_EQ(strlen(TOK_ReadWord()), (size_t)TOK_WORD_SIZE - 1);
    char small[8];
    // Getting "next" shows that the rest of the 600 letters was consumed with the cut word rather
    // than returned as a second one.
    EXPECT_STREQ(TOK_ReadWord(small, sizeof small), "next");
    EXPECT_STREQ(TOK_ReadString(small, sizeof small), "sssssss");
    char16_t wide[4];
    TOK_BeginMem("\"\"65 66 67 68 69 \" \"plain text\" after", false);
    // Four units hold three characters and the terminator, so 68 and 69 are dropped but still read
    // past; the next read begins at the plain string.
    EXPECT_EQ(std::u16string(TOK_ReadWString(wide, 4)), u"ABC");
    EXPECT_EQ(std::u16string(TOK_ReadWString(wide, 4)), u"pla");
    EXPECT_STREQ(TOK_ReadWord(), "after");
}

TEST_F(TokTest, WideStringsRoundTripAsCodeLists)
{
    struct Case
    {
        std::u16string text;
        // The coded form opens with two quotes, puts a blank after each code and closes with one
        // quote. The blank is needed: a code that runs into the closing quote is not stored.
        const char* written;
    } cases[] = {
        { u"AB", " \"\"65 66 \"" },
        { u"", " \"\"\"" },
        { u"\u20AC\u00E9x", " \"\"8364 233 120 \"" },
        { u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", nullptr }, // an editor level name of 31 characters
    };
    for (const Case& c : cases)
    {
        std::string bytes = Written([&] { TOK_WriteWString(c.text.c_str()); });
        if (c.written)
        {
            EXPECT_EQ(bytes, c.written);
        }
        std::u16string path = folder.Wide("out.txt");
        ASSERT_TRUE(TOK_BeginFile(path.c_str(), false));
        const char16_t* read = TOK_ReadWString();
        // Asserted, not expected, because building a string from null in the next line would crash
        // the test program.
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::u16string(read), c.text);
    }

    TOK_BeginMem("\"\"65 66\" \"caf\xE9\"", false); // a code with no blank after it is not stored
    EXPECT_EQ(std::u16string(TOK_ReadWString()), u"A");
    EXPECT_EQ(std::u16string(TOK_ReadWString()), u"caf\u00E9"); // plain form: Latin-1 bytes
}

TEST_F(TokTest, WriterPutsABlankBeforeEveryItem)
{
    std::string bytes = Written([] {
        TOK_WriteWord("#NAME");
        TOK_WriteString("x y");
        TOK_WriteInt(-3);
        TOK_WriteBool(true);
        TOK_WriteBool(false);
    });
    // The first item gets its blank too, which is why the file starts with one.
    EXPECT_EQ(bytes, " #NAME \"x y\" -3 t f");

    // An item that no longer fits is left out whole; the text before it is kept.
    bytes = Written(
        [] {
            TOK_WriteWord("abc");
            TOK_WriteWord("defgh");
            TOK_WriteInt(1);
        },
        8);
    // " abc" takes 4 of the 8 bytes, and " defgh" would bring it to 10, so it is left out; " 1"
    // still fits and ends at 6.
    EXPECT_EQ(bytes, " abc 1");
}

TEST_F(TokTest, FloatsAreCutNotRounded)
{
    struct Case
    {
        float value;
        int decimals;
        const char* written;
    } cases[] = {
        { 1.5f, -1, " 1.5" },      { 2.0f, -1, " 2" },
        { 0.333333f, 2, " 0.33" }, { 1.25f, -1, " 1.25" },
        { -0.0001f, 2, " -0" },    { 3.99f, 0, " 3" },
        { 100.0f, 2, " 100" },     { 0.129f, 2, " 0.12" },
        { -7.5f, 3, " -7.5" },     { 1e30f, -1, " 1000000015047466219876688855040" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written([&] { TOK_WriteFloat(c.value, c.decimals); }), c.written) << c.value;
}

TEST_F(TokTest, StartingAnotherTextSavesTheWrittenOne)
{
    std::u16string path = folder.Wide("saved.txt");
    TOK_BeginWrite(path.c_str(), 64);
    TOK_WriteWord("kept");
    // No TOK_End comes before this: beginning the next text is what saves the file.
    TOK_BeginMem("other", false);
    EXPECT_EQ(folder.Read("saved.txt"), " kept");
    EXPECT_STREQ(TOK_ReadWord(), "other");

    EXPECT_FALSE(TOK_BeginFile(folder.Wide("missing.txt").c_str(), false));
    // After a failed open the readers can still be called and return null, 0 and false.
    EXPECT_EQ(TOK_ReadWord(), nullptr);
    EXPECT_EQ(TOK_ReadInt(), 0);
    EXPECT_FALSE(TOK_ReadBool());
}

TEST_F(TokTest, ScrambleRoundTrips)
{
    // Taken before the first begin and compared after the last end, so a text buffer that is not
    // freed shows up.
    int before = MEM_LiveBlocks();
    std::string scrambled = Written(
        [] {
            TOK_WriteWord("#PLAYER");
            TOK_WriteWString(u"Jo");
            TOK_WriteInt(42);
        },
        256, true);
    ASSERT_FALSE(scrambled.empty());
    for (char c : scrambled)
        EXPECT_TRUE((unsigned char)c & 0x80);

    std::u16string path = folder.Wide("out.txt");
    ASSERT_TRUE(TOK_BeginFile(path.c_str(), false));
    // Has to come after the file is loaded and before the first read, since the readers work on
    // the text as it stands.
    TOK_Unscramble();
    EXPECT_STREQ(TOK_ReadWord(), "#PLAYER");
    EXPECT_EQ(std::u16string(TOK_ReadWString()), u"Jo");
    EXPECT_EQ(TOK_ReadInt(), 42);

    // A plain text is read as it is.
    TOK_BeginMem(" #PLAYER 42", false);
    TOK_Unscramble();
    EXPECT_STREQ(TOK_ReadWord(), "#PLAYER");
    TOK_End();
    EXPECT_EQ(MEM_LiveBlocks(), before);
}

TEST_F(TokTest, ScrambledByteThatBecomesNulKeepsTheRestOfTheText)
{
    // The key is what a scrambled blank XORs to; a Latin-1 character equal to it scrambles to NUL.
    unsigned char key = (unsigned char)Written([] { TOK_WriteWord(""); }, 16, true)[0] ^ ' ';
    std::string name = std::string("caf") + (char)key + "e";
    std::string scrambled = Written(
        [&] {
            TOK_WriteString(name.c_str());
            TOK_WriteInt(7);
        },
        256, true);
    // The five extra bytes are the blank and two quotes around the name, then the blank and digit
    // of the 7. A save that stopped at the NUL would be shorter.
    EXPECT_EQ(scrambled.size(), name.size() + 5); // saved whole, NUL included

    ASSERT_TRUE(TOK_BeginFile(folder.Wide("out.txt").c_str(), false));
    TOK_Unscramble();
    EXPECT_EQ(std::string(TOK_ReadString()), name);
    EXPECT_EQ(TOK_ReadInt(), 7);
}

TEST_F(TokTest, SkipLineMovesToTheNextLine)
{
    TOK_BeginMem("a b c\n  d", false);
    EXPECT_STREQ(TOK_ReadWord(), "a");
    TOK_SkipLine();
    EXPECT_STREQ(TOK_ReadWord(), "d");
    // The last line has no line break, so the skip runs to the end of the text and the next read
    // gives null.
    TOK_SkipLine();
    EXPECT_EQ(TOK_ReadWord(), nullptr);
}
