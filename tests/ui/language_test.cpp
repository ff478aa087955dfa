// The language file reader, id look-ups, parameters, case changes and name characters.
#include <string>

#include "core/key.h"
#include "core/mem.h"
#include "ui/txt.h"
#include "ui_fixture.h"

namespace {

// Loads small language files and compares what look-ups, expansion, case changes, name checks and
// conversions return. Bytes go in loose through LoadLoose or packed through OpenArchives,
// TXT_LoadLanguage builds the global table from them, and Get copies the looked-up text into a
// string of its own, with a null result shown as "(null)". An unknown id comes back as the id
// itself, so expecting the id means the entry must not have been read. Table, parameters and key
// modifiers are global and outlive a test, so the fixture resets them afterwards.
std::u16string Get(const char16_t* id)
{
    const char16_t* text = TXT_Get(id);
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

class LanguageTest : public UiTest
{
  protected:
    // Runs the base clean-up last, after the language table is freed. A zero first character is
    // enough to empty a parameter, since the texts are zero-terminated.
    void TearDown() override
    {
        TXT_FreeLanguage();
        for (auto& p : TXT_Params)
            p[0] = 0;
        KEY_Modifiers = 0;
        UiTest::TearDown();
    }

    // Adds no byte-order mark of its own: callers prepend BOM, and NoByteOrderMarkIsFatal depends
    // on being able to leave it out.
    void LoadLoose(const std::string& bytes)
    {
        WriteFile(dir / "Language.txt", bytes);
        TXT_LoadLanguage();
    }
};

struct FileCase
{
    const char* name;
    std::string file;                                                // after the byte-order mark
    // Where both halves are equal, the id must be absent from the table.
    std::vector<std::pair<const char16_t*, const char16_t*>> expect; // id, text
    const char* fatal;                                               // expected message, or null
};

TEST_F(LanguageTest, ReadsEntriesAsTheFormatSays)
{
    // The text runs from the first to the last quote of its line, so inner quotes survive. The 15
    // characters of a long id are counted after T_: ABCDEFGHIJKLMNO stays and PQ goes. In the
    // fatal case T_BAD has a single quote, so the log names BAD and reading stops before T_AFTER.
    const FileCase cases[] = {
        { "inner quotes stay, the tail after the last quote goes",
          "T_A\t\"say \"hi\" now\" tail\nT_B  \"two\"\n",
          { { u"T_A", u"say \"hi\" now" }, { u"T_B", u"two" } },
          nullptr },
        { "comments anywhere outside entries, T_ inside a comment starts nothing",
          "// T_X \"no\"\nx / T_Y \"no\"\nT_Z\t\"yes\"\n",
          { { u"T_Z", u"yes" }, { u"T_X", u"T_X" }, { u"T_Y", u"T_Y" } },
          nullptr },
        { "TT_ is no entry: the first T swallows the second",
          "TT_Q \"no\"\nT_R \"yes\"\n",
          { { u"T_Q", u"T_Q" }, { u"T_R", u"yes" } },
          nullptr },
        { "the opening quote may stand on a later line",
          "T_LATE \n\n   \"late\"\n",
          { { u"T_LATE", u"late" } },
          nullptr },
        { "an id given twice: the first in file order is found",
          "T_DUP \"first\"\nT_dup \"second\"\n",
          { { u"T_DUP", u"first" } },
          nullptr },
        { "look-ups ignore the case of the id's letters after the first",
          "T_MixEd \"m\"\n",
          { { u"T_MIXED", u"m" }, { u"T_Mixed", u"m" } },
          nullptr },
        { "an id longer than 15 characters is cut",
          "T_ABCDEFGHIJKLMNOPQ \"long\"\n",
          { { u"T_ABCDEFGHIJKLMNO", u"long" } },
          nullptr },
        { "a last entry without a line end is kept", "T_END \"end\"", { { u"T_END", u"end" } }, nullptr },
        { "UTF-8 characters are decoded",
          "T_RU \"\xD0\x81\xD0\xB6 \xC3\xA9\"\n",
          { { u"T_RU", u"Ёж é" } },
          nullptr },
        { "a line with one double quote is fatal; what came before stays",
          "T_OK \"ok\"\nT_BAD \"no end\nT_AFTER \"x\"\n",
          { { u"T_OK", u"ok" }, { u"T_AFTER", u"T_AFTER" } },
          "Invalid String Detected : BAD" },
        { "a NUL ends the reading",
          std::string("T_N1 \"a\"\n") + '\0' + "T_N2 \"b\"\n",
          { { u"T_N1", u"a" }, { u"T_N2", u"T_N2" } },
          nullptr },
        { "an entry cut off before its text is dropped",
          "T_P \"p\"\nT_CUT  ",
          { { u"T_P", u"p" }, { u"T_CUT", u"T_CUT" } },
          nullptr },
    };
    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flags are global and the fatal case leaves APP_Quit at 1, which would fail the cases
        // after it.
        APP_Quit = 0;
        APP_FatalReported = 0;
        LoadLoose(BOM + c.file);
        EXPECT_EQ(TXT_LooseLanguage, 1);
        for (const auto& e : c.expect)
            EXPECT_EQ(Get(e.first), std::u16string(e.second));
        if (c.fatal)
        {
            EXPECT_NE(LogText().find(c.fatal), std::string::npos);
            EXPECT_EQ(APP_Quit, 1);
        }
        else
            EXPECT_EQ(APP_Quit, 0);
    }
}

TEST_F(LanguageTest, NoByteOrderMarkIsFatal)
{
    LoadLoose("T_A \"a\"\n");
    EXPECT_NE(LogText().find("Language file is not UTF8."), std::string::npos);
    // The missing mark rejects the whole file, so even a well-formed entry stays unknown.
    EXPECT_EQ(Get(u"T_A"), u"T_A");
}

TEST_F(LanguageTest, MissingLanguageFileStopsTheRun)
{
    TXT_LoadLanguage();
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_NE(LogText().find("Could not find main language file."), std::string::npos);
    // No table exists at all here, and the look-up below must cope with that.
    EXPECT_EQ(TXT_Entries, nullptr);
    EXPECT_EQ(Get(u"T_A"), u"T_A");
}

TEST_F(LanguageTest, ArchiveEntryWinsOverTheLooseFileAndIsReadOnlyToItsEnd)
{
    WriteFile(dir / "Language.txt", BOM + "T_A \"loose\"\n");
    // The entry has no line end at its close; the entry packed after it holds more ids.
    OpenArchives({ { "TXT_LANGUAGE.txt", BOM + "T_A\t\"packed\"\nT_B\t\"b" },
                   { "TXT_LANGUAGF.txt", "\"\nT_C\t\"leaked\"\n" } });
    TXT_LoadLanguage();
    EXPECT_EQ(TXT_LooseLanguage, 0);
    EXPECT_EQ(Get(u"T_A"), u"packed");
    EXPECT_EQ(Get(u"T_C"), u"T_C");
    // Inside its entry T_B has just an opening quote, so it is reported. A reader running on would
    // find the closing quote at the start of the next entry, accept T_B as "b" and then take in
    // T_C.
    EXPECT_NE(LogText().find("Invalid String Detected : B"), std::string::npos);
}

TEST_F(LanguageTest, OverrideFileReplacesTextsByIdInAnyCase)
{
    OpenArchives({ { "TXT_LANGUAGE.txt", BOM + "T_LANGUAGE \"EN\"\nT_PLAY \"Play\"\nT_QUIT \"Quit\"\n" },
                   { "TXT_LANGUAGEEX.txt", BOM + "T_play \"Go\"\n" } });
    TXT_LoadLanguage();
    EXPECT_EQ(Get(u"T_PLAY"), u"Go");
    EXPECT_EQ(Get(u"T_QUIT"), u"Quit");
    EXPECT_EQ(APP_Quit, 0);

    // An override can replace a text but not add one: NEW has no counterpart in the main file, so
    // it is logged and stays unknown.
    OpenArchives({ { "TXT_LANGUAGE.txt", BOM + "T_PLAY \"Play\"\n" },
                   { "TXT_LANGUAGEEX.txt", BOM + "T_NEW \"x\"\n" } });
    TXT_LoadLanguage();
    EXPECT_NE(LogText().find("Could not find a language entry : NEW"), std::string::npos);
    EXPECT_EQ(Get(u"T_NEW"), u"T_NEW");
}

TEST_F(LanguageTest, LanguageIdFromTheTwoCapitals)
{
    const struct
    {
        const char* text;
        int id;
    } cases[] = { { "EN English", 0 }, { "GE", 1 }, { "RU x", 9 }, { "DA", 8 },
                  { "En", 5 },         { "XX", 5 }, { "", 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // 5 is a marker that none of the known languages in the table gives, so a result of 5
        // shows that the id was left alone. "En" fails because its second letter is no capital.
        TXT_LanguageId = 5;
        LoadLoose(BOM + "T_LANGUAGE \"" + c.text + "\"\n");
        EXPECT_EQ(TXT_LanguageId, c.id);
    }
    // TearDown does not reset the language id, so it is put back here.
    TXT_LanguageId = 0;
}

TEST_F(LanguageTest, RawIdsWhileTheTranslatorHoldsShiftAndCtrl)
{
    LoadLoose(BOM + "T_A \"a\"\n");
    // Both modifier bits must be set to get raw ids; with 1 alone, below, the text is returned as
    // usual.
    KEY_Modifiers = 3;
    EXPECT_EQ(Get(u"T_A"), u"T_A");
    KEY_Modifiers = 1;
    EXPECT_EQ(Get(u"T_A"), u"a");

    // The loose file still exists, but the archive entry wins over it, and packed texts ignore the
    // modifiers.
    OpenArchives({ { "TXT_LANGUAGE.txt", BOM + "T_A \"packed\"\n" } });
    TXT_LoadLanguage();
    KEY_Modifiers = 3;
    EXPECT_EQ(Get(u"T_A"), u"packed");
}

TEST_F(LanguageTest, ParametersExpand)
{
    LoadLoose(BOM + "T_HELLO \"Hello ~1, level ~2~~next\"\nT_NAME \"Ann\"\n");
    // A parameter may be given as an id: ~1 becomes "Ann", the text of T_NAME.
    TXT_SetParam(1, "T_NAME");
    TXT_SetParamInt(2, -5);
    EXPECT_EQ(Get(u"T_HELLO"), u"Hello Ann, level -5~~next");
    const struct
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        { u"a~3b", u"ab" }, // an empty parameter gives nothing
        { u"~x~", u"~x~" }, // a tilde before anything else stays
        { u"~~1", u"~~1" }, // "~~" is copied, so no parameter after it
        { u"~1~1", u"AnnAnn" }, { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.in), std::u16string(c.out));
    EXPECT_EQ(TXT_Get(nullptr), nullptr);
    TXT_SetParamW(0, u"T_NAME");
    // The parameter holds the text already looked up, not the id.
    EXPECT_EQ(std::u16string(TXT_Params[0]), u"Ann");
    // Parameters are numbered by one digit, 0 to 9. These two numbers fall outside, and the calls
    // merely have to return.
    TXT_SetParam(10, "ignored");
    TXT_SetParamInt(-1, 3);
}

TEST_F(LanguageTest, ExpansionIsBoundedByEveryBuffer)
{
    std::string longText(300, 'p');
    TXT_SetParam(0, longText.c_str());
    EXPECT_EQ(TXT_Length(TXT_Params[0]), TXT_PARAM_SIZE - 1);
    std::u16string many;
    // 2000 references, each standing for a full parameter, far exceed the result buffer; the
    // output must stop one short of its size to leave room for the terminator.
    for (int i = 0; i < 2000; i++)
        many += u"~0";
    const char16_t* out = TXT_Get(many.c_str());
    EXPECT_EQ(TXT_Length(out), TXT_RESULT_SIZE - 1);
    // A result passed back in is expanded from a copy.
    TXT_SetParam(1, "xy");
    const char16_t* first = TXT_Get(u"~1~1");
    // The argument is the text returned by the previous call, so writing the new result over it
    // while reading would spoil it.
    EXPECT_EQ(Get(first), u"xyxy");

    std::string line = "T_BIG \"" + std::string(6000, 'a') + "\"\n";
    LoadLoose(BOM + line);
    // The limit applies to the text alone: the id and quotes in front of it take nothing from the
    // TXT_LINE_SIZE - 1 characters.
    EXPECT_EQ(TXT_Length(TXT_Get(u"T_BIG")), TXT_LINE_SIZE - 1);
}

TEST_F(LanguageTest, CaseChanges)
{
    LoadLoose(BOM + "T_A \"a\"\n");
    // Mode 1 makes capitals, 2 capitalises the first letter of a word and lowers the rest, 3 makes
    // small letters, and 0 and 4 change nothing. ß stays, having no single-character capital here.
    const struct
    {
        const char16_t* in;
        int mode;
        const char16_t* out;
    } cases[] = {
        { u"ёжик в тумане", 1, u"ЁЖИК В ТУМАНЕ" }, { u"hello big world", 2, u"Hello Big World" },
        { u"hELLO wORLD", 2, u"Hello World" },     { u"ÀÉÎÕÜ ĲŸ", 3, u"àéîõü ĳÿ" },
        { u"mixed #1 ~ ß", 1, u"MIXED #1 ~ ß" },   { u"unchanged", 4, u"unchanged" },
        { u"unchanged", 0, u"unchanged" },
    };
    for (const auto& c : cases)
    {
        std::u16string text = c.in;
        EXPECT_EQ(TXT_ChangeCase(text.data(), c.mode), (int)text.size());
        EXPECT_EQ(text, std::u16string(c.out));
    }
    // Six characters go in and five come out: the result can be shorter than the input, so callers
    // need the returned length.
    char narrow[] = "caf\xE9 \xFF";
    EXPECT_EQ(TXT_ChangeCaseA(narrow, 1), 5); // ÿ has no narrow capital and is dropped
    EXPECT_STREQ(narrow, "CAF\xC9 ");
}

TEST_F(LanguageTest, NameCharacters)
{
    const struct
    {
        int c;
        bool strict, permissive;
    } cases[] = {
        { u'a', true, true },   { u' ', true, true },    { u'_', true, true },    { u'@', true, true },
        { u'/', false, true },  { u'\\', false, true },  { u':', false, true },   { u'?', false, true },
        { u'"', false, true },  { 0x2026, false, true }, { 0x201E, false, true }, { u'*', false, false },
        { u'<', false, false }, { u'|', false, false },  { u'#', false, false },  { u'~', false, false },
        { u'Ì', false, false }, { u'Œ', false, false },  { u'œ', true, true },    { u'ё', true, true },
        { u'Я', true, true },   { u'ß', true, true },    { 0, false, false },     { 0x10000, false, false },
        { -1, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.c);
        // The result is the character itself or 0, not a plain true or false. Strict mode refuses
        // path and quote characters that permissive mode lets through.
        EXPECT_EQ(TXT_IsNameChar(c.c, false), c.strict ? c.c : 0);
        EXPECT_EQ(TXT_IsNameChar(c.c, true), c.permissive ? c.c : 0);
    }
}

TEST_F(LanguageTest, Conversions)
{
    // Four units hold three characters and the terminator, so "été" fits exactly and "abcdef"
    // below is cut to "abc".
    char16_t wide[4];
    TXT_ToWide("\xE9t\xE9s", wide);
    EXPECT_EQ(std::u16string(wide), u"été");
    char narrow[8];
    TXT_ToNarrow(u"aЖé€b", narrow);
    // Ж and € have no narrow form and vanish without a placeholder. The literal is split because
    // \xE9b would be read as one hex escape.
    EXPECT_STREQ(narrow, "a\xE9"
                         "b");
    EXPECT_STREQ(TXT_ToNarrowTemp(TXT_ToWideTemp("round \xFF")), "round \xFF");
    TXT_CopyWide(u"abcdef", wide);
    EXPECT_EQ(std::u16string(wide), u"abc");
    // The buffer still holds "abc", so the zero shows that a null source writes an empty string.
    TXT_ToWide(nullptr, wide);
    EXPECT_EQ(wide[0], 0);
}

TEST_F(LanguageTest, ReloadFreesTheOldTable)
{
    LoadLoose(BOM + "T_A \"a\"\nT_B \"b\"\n");
    int blocks = MEM_LiveBlocks();
    // Loads the same file again without freeing first; an equal block count shows that the old
    // table was released.
    TXT_LoadLanguage();
    EXPECT_EQ(MEM_LiveBlocks(), blocks);
    TXT_FreeLanguage();
    EXPECT_LT(MEM_LiveBlocks(), blocks);
}

} // namespace
