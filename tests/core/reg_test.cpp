// Registry values over the registry file: encodings, failed and malformed reads, persistence,
// and registry files holding garbage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/app.h"
#include "core/reg.h"
#include "temp_folder.h"

namespace {

// Writes and reads registry values through two layers, the typed REG_ calls and the raw SYS_Reg
// calls, over a text file in a temporary folder that each test gets anew. The calls take no key
// handle: they work on the key that is currently open and fail while none is. Tests of bad data go
// around the typed writers, with PutText for a single value or by replacing the whole file while
// the key is closed. Tests of persistence close the key and create it again before reading.
struct RegTest : ::testing::Test
{
    TempFolder config;

    // The variable must be set before REG_Create, or the key file would be made in the user's own
    // config folder. A failed assertion here makes gtest skip the test body.
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
        ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    }
    // Runs before the fixture's members are destroyed, so the key is closed while its folder still
    // exists.
    void TearDown() override { SYS_RegClose(); }

    std::string File() const { return config.Read("Tarnwick/Vortamble/Registry.txt"); }

    // Stores exactly the given bytes and adds no NUL, so a case can leave the end out. The
    // assertion returns only from this helper; the calling test goes on.
    void PutText(const char* name, const std::string& bytes)
    {
        ASSERT_TRUE(SYS_RegWrite(name, SYS_REG_EXPAND_SZ, bytes.data(), bytes.size()));
    }
};

} // namespace

TEST_F(RegTest, KeyFileIsMadeInTheConfigFolder)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(config.Join("Tarnwick/Vortamble/Registry.txt")));
    SYS_RegClose();
    EXPECT_FALSE(REG_WriteDWORD("C01", 1)); // no key: writes and reads fail
    int value = 5;
    EXPECT_FALSE(REG_ReadDWORD("C01", &value));
    // The 5 is a marker: a failed read must not touch the output.
    EXPECT_EQ(value, 5);
    // A key name with a .. part must be refused; taken as a path, it would climb out of its parent
    // folder.
    EXPECT_FALSE(SYS_RegOpen("Software\\..\\escape"));
    EXPECT_FALSE(SYS_RegOpen(""));
}

TEST_F(RegTest, WideStringsAreDecimalCodeLists)
{
    // The stored form is the character count followed by each UTF-16 code in decimal: A is 65 and
    // B is 66, so AB becomes "2 65 66", and the euro sign U+20AC is 8364.
    struct Case
    {
        std::u16string text;
        const char* stored;
    } cases[] = {
        { u"AB", "2 65 66" },
        { u"", "0" },
        { u"\u20AC\u00E9", "2 8364 233" },
        { u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", nullptr }, // the editor's level name, 31 characters
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(REG_WriteWString("EdName", c.text.c_str()));
        // The 31-character name takes 2 + 31 * 3 = 95 characters when stored, more than raw holds,
        // so that row is checked by the round trip alone.
        if (c.stored)
        {
            char raw[64] = {};
            ASSERT_TRUE(REG_ReadData("EdName", raw, sizeof raw));
            EXPECT_STREQ(raw, c.stored);
        }
        // The limit of 31 leaves the last of the 32 elements for the end character.
        char16_t out[32] = u"unchanged";
        EXPECT_TRUE(REG_ReadWString("EdName", out, 31));
        EXPECT_EQ(std::u16string(out), c.text);
    }
    // Each code takes five characters with its space, so 300 of them need about 1500, and the
    // reader already refuses 1024.
    std::u16string tooLong(300, u'\u20AC'); // would not read back whole
    EXPECT_FALSE(REG_WriteWString("EdName", tooLong.c_str()));
}

TEST_F(RegTest, MalformedWideStringsLeaveTheOutputUnchanged)
{
    // The reads below ask for at most 2 characters, yet the count still has to be met: the first
    // row fails for its missing third code although only two would be kept. The last row has all
    // three, is cut to AB, and the junk after the counted codes does no harm.
    struct Case
    {
        std::string stored;
        bool ok;
        std::u16string result;
    } cases[] = {
        { std::string("3 65 66\0", 8), false, u"keep" }, // fewer codes than its count
        { std::string("", 0), false, u"keep" },
        { std::string("\0", 1), false, u"keep" },
        { std::string("x 65", 4), false, u"keep" },
        { std::string("-1 65", 5), false, u"keep" },
        { std::string("2 65 x", 6), false, u"keep" },
        { std::string(1023, '7'), false, u"keep" },          // a count too big for the text
        { std::string(1024, ' '), false, u"keep" },          // longer than the reader takes
        { std::string("2 65 66", 7), true, u"AB" },          // no NUL stored: still read with its end
        { std::string("3 65 66 67 junk", 15), true, u"AB" }, // cut to the limit
    };
    for (const Case& c : cases)
    {
        PutText("CurrentPlayer", c.stored);
        char16_t out[8] = u"keep";
        EXPECT_EQ(REG_ReadWString("CurrentPlayer", out, 2), c.ok) << c.stored;
        EXPECT_EQ(std::u16string(out), c.result) << c.stored;
    }
    // A name that was never stored fails like a malformed value, with the output kept.
    char16_t out[8] = u"keep";
    EXPECT_FALSE(REG_ReadWString("Absent", out, 7));
    EXPECT_EQ(std::u16string(out), u"keep");
}

TEST_F(RegTest, NumbersBooleansAndFloats)
{
    ASSERT_TRUE(REG_WriteDWORD("PlayLevel", -123456));
    int number = 0;
    EXPECT_TRUE(REG_ReadDWORD("PlayLevel", &number));
    EXPECT_EQ(number, -123456);

    ASSERT_TRUE(REG_WriteBool("C01", true));
    uint8_t flag = 0;
    EXPECT_TRUE(REG_ReadBool("C01", &flag));
    EXPECT_EQ(flag, 1);
    flag = 7;
    EXPECT_FALSE(REG_ReadBool("Absent", &flag));
    EXPECT_EQ(flag, 7); // kept on failure

    // The read must fail here rather than take the first four bytes of the text as a number.
    PutText("GameSpeed", "text of more than four bytes");
    EXPECT_FALSE(REG_ReadDWORD("GameSpeed", &number)); // not a DWORD

    // The 9.0 in the failing rows is what the variable holds before each read, so they check that
    // it is kept. The text may come with or without its NUL; 63 characters still pass, but 64 do
    // not.
    struct FloatCase
    {
        std::string stored;
        bool ok;
        float value;
    } floats[] = {
        { std::string("0.75\0", 5), true, 0.75f },
        { "-2.5", true, -2.5f },
        { "speed", false, 9.0f },
        { std::string(63, '1').replace(0, 2, "0."), true, 0.11111111f },
        { std::string(64, '1'), false, 9.0f }, // fills the buffer with no room for its end
    };
    for (const FloatCase& c : floats)
    {
        PutText("GameSpeed", c.stored);
        float value = 9.0f;
        EXPECT_EQ(REG_ReadFloat("GameSpeed", &value), c.ok) << c.stored;
        EXPECT_FLOAT_EQ(value, c.value) << c.stored;
    }

    // GameSpeed still holds the 64 ones of the last row; the read is refused, not cut to two
    // bytes.
    unsigned char small[2];
    EXPECT_FALSE(REG_ReadData("GameSpeed", small, sizeof small)); // longer than the buffer
}

TEST_F(RegTest, ValuesSurviveReopening)
{
    ASSERT_TRUE(REG_WriteDWORD("C01", 1));
    // The name holds a space, a percent sign and a line break, and the blob below adds the bytes 0
    // and 255: all would garble a line of a text file if written as they are.
    ASSERT_TRUE(REG_WriteWString("Odd name %\n", u"x y"));
    unsigned char binary[] = { 0, 255, '%', '\n', ' ' };
    ASSERT_TRUE(SYS_RegWrite("Blob", SYS_REG_BINARY, binary, sizeof binary));
    // This replaces the C01 written above instead of adding a second value, so C01 reads back as
    // 0.
    ASSERT_TRUE(REG_WriteDWORD("c01", 0)); // names are compared without case

    // Creating the key again must keep what the file holds, not start an empty one.
    SYS_RegClose();
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    int number = 5;
    EXPECT_TRUE(REG_ReadDWORD("C01", &number));
    EXPECT_EQ(number, 0);
    char16_t out[8] = {};
    EXPECT_TRUE(REG_ReadWString("Odd name %\n", out, 7));
    EXPECT_EQ(std::u16string(out), u"x y");
    unsigned char back[8];
    size_t read = 0;
    // Starts as a different type, so a read that did not set it would show.
    SYS_RegType type = SYS_REG_SZ;
    EXPECT_TRUE(SYS_RegRead("Blob", back, sizeof back, &read, &type));
    EXPECT_EQ(read, sizeof binary);
    EXPECT_EQ(type, SYS_REG_BINARY);
    EXPECT_EQ(memcmp(back, binary, sizeof binary), 0);

    for (const auto& entry : std::filesystem::directory_iterator(config.Join("Tarnwick/Vortamble")))
        EXPECT_EQ(entry.path().filename(), "Registry.txt"); // no temporary file left behind
}

TEST_F(RegTest, GarbageInTheFileIsSkipped)
{
    SYS_RegClose();
    // One broken line must not stop the lines after it, so good values stand before, between and
    // after the bad ones. Among the bad are a number too big for 32 bits, a line with no name,
    // broken escapes and an unknown type. The EdName line ends in a carriage return and decodes,
    // with %20 as a space, to "2 65 66" and a NUL, which is AB. The part with NUL bytes needs its
    // explicit length of 14, and the last line counts although no line break ends it.
    std::string garbage = std::string("# comment\n"
                                      "dword C01 1\n"
                                      "dword Big 99999999999\n"
                                      "dword\n"
                                      "sz %ZZ x\n"
                                      "sz Bad %4\n"
                                      "unknown Name 1\n"
                                      "expand_sz EdName 2%2065%2066%00\r\n"
                                      "binary Many a b c d\n"
                                      "sz \xFF\xFE x\n") +
                          std::string("\0\0binary Z 00\n", 14) + std::string(100000, 'q') + "\n" +
                          "dword PlayLevel -4";
    config.Write("Tarnwick/Vortamble/Registry.txt", garbage);
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    int number = 0;
    EXPECT_TRUE(REG_ReadDWORD("C01", &number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(REG_ReadDWORD("PlayLevel", &number));
    EXPECT_EQ(number, -4);
    char16_t out[8] = {};
    EXPECT_TRUE(REG_ReadWString("EdName", out, 7));
    EXPECT_EQ(std::u16string(out), u"AB");
    // No skipped line may leave even a partial value under its name; out serves only as a byte
    // buffer here.
    for (const char* name : { "Big", "Bad", "Name", "Many", "Z" })
        EXPECT_FALSE(REG_ReadData(name, out, sizeof out)) << name;

    // A write rewrites the file with the values that could be read.
    ASSERT_TRUE(REG_WriteDWORD("CustomLevel", 2));
    // C01 came from the loaded file and CustomLevel from the write, so finding both shows that
    // writing one value keeps the others.
    std::string file = File();
    EXPECT_NE(file.find("dword C01 1\n"), std::string::npos);
    EXPECT_NE(file.find("dword CustomLevel 2\n"), std::string::npos);
    EXPECT_EQ(file.find("qqq"), std::string::npos);
}
