// Level lists: the list reader over small texts, the file-type test, the folder scan, set
// look-ups, selecting and stepping, and level references through the temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/mem.h"
#include "flow/lset.h"
#include "flow_fixture.h"

namespace {

// Writes small list texts and level files into a test folder, runs them through the list reader,
// the file-type test and the folder scan, and compares the resulting sets as one line of text.
// SetUp starts the level lists afresh, Load hands a text to the reader either as an archive list
// or as a folder's list, and Describe turns a set into a string that a table row can hold. The
// tests share the global set table, the two arcade entries and the current set and level indices,
// so a test that loads several lists has to mind which slot the next one takes. The last test
// follows references through the temporary file.
class LevelSetTest : public UiTest
{
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LSET_Init("Custom", "Vortamble");
        // Both indices are put back by hand because the select test expects a refused selection to
        // leave set 0 current.
        LSET_CurrentSetIndex = LSET_CurrentLevelIndex = 0;
    }

    // The closing slash matters: file names are joined straight onto this text, and Describe cuts
    // exactly this prefix out again.
    std::string Custom() const { return (dir / "Custom").string() + "/"; }

    // Reads a list text as an archive list (no folder) or as a list of the given folder.
    void Load(const std::string& text, const char* id, const std::string& folder = "")
    {
        // The same list.led is overwritten on each call, so a test can load several lists in a
        // row.
        WriteFile(dir / "list.led", text);
        std::u16string path = W16((dir / "list.led").string()), wideFolder = W16(folder);
        // A null folder makes the reader form archive references, so "tip01a" becomes LEV_TIP01A.
        // With a folder, "one" becomes the folder followed by one.lev, and the set's path is the
        // folder instead of the id.
        LSET_LoadList(path.c_str(), folder.empty() ? nullptr : wideFolder.c_str(), id, nullptr);
    }

    // "name/description: file|name|description; ..." with folder paths shortened to "~/".
    std::string Describe(int index)
    {
        // A missing set becomes plain text, so rows that expect no set go through the same
        // comparison as the others.
        if (index >= LSET_SetCount)
            return "no set";
        const LevelSet& set = LSET_Sets[index];
        std::string out = U8(set.name) + "/" + U8(set.description) + ":";
        for (int i = 0; i < set.levelCount; i++)
        {
            const LevelEntry& e = set.levels[i];
            // A text that was never given shows as "(none)", while one given as "" shows as
            // nothing, which keeps the two cases apart in the expected strings.
            out += " " + U8(e.file) + "|" + U8(e.name) + "|" + U8(e.description) + ";";
        }
        // The test folder's real path must not appear in the expected strings, so every occurrence
        // is replaced. The loop ends because "~/" does not contain the folder path it searches
        // for.
        for (std::string from = Custom(); out.find(from) != std::string::npos;)
            out.replace(out.find(from), from.size(), "~/");
        return out;
    }

    // The default content starts with PUZZLE, which is what the reader and the scan look for
    // before they list a file in a set. Pass other content to get a file that is refused or
    // counted as an arcade level.
    void WriteLevel(const std::string& name, const std::string& first = "PUZZLE1.000000\n\nEND\n")
    {
        WriteFile(dir / "Custom" / name, first);
    }
};

TEST_F(LevelSetTest, ArchiveListsTable)
{
    std::string many = "#VORTAMBLE #GAME\n";
    // 125 levels are five more than a set holds. L0 to L119 fill the 120 entries and the rest are
    // dropped without harm to the set.
    for (int i = 0; i < 125; i++)
        many += "#LE \"L" + std::to_string(i) + "\"\n";
    const struct
    {
        const char* text;
        const char* expected; // the set, or "no set"
        bool invalid;         // the invalid-resources path was taken
    } cases[] = {
        { "#VORTAMBLE #GAME\n#NA \"Levels\"\n#DE \"All\"\n#LE \"tip01a\"\n#NA \"One\"\n#DE \"First\"\n"
          "#LE \"PZ2\"\n#END\n#LE \"AFTER\"\n",
          "Levels/All: LEV_TIP01A|One|First; LEV_PZ2|(none)|(none);", false },
        // The product word in any case; "#GA" and a second product word are passed over.
        { "#vortamble #GAME #VorTamble #NA \"x y\" #LE \"a\" #NA \"\" #GAP", "x y/(none): LEV_A||(none);",
          false },
        // Tags are compared with case: a header word in small letters is unknown the second time.
        { "#vortamble #game #LE \"a\"", "(none)/(none): LEV_A|(none)|(none);", true },
        // A quoted text may span lines; the end of the file closes it.
        { "#VORTAMBLE #GAME #LE \"a\" #DE \"two\nlines\" #LE \"b\" #NA \"open",
          "(none)/(none): LEV_A|(none)|two\nlines; "
          "LEV_B|open|(none);",
          false },
        { "#VORTAMBLE #GAME #LE \"a\" #XY #LE \"b\"",
          "(none)/(none): LEV_A|(none)|(none); LEV_B|(none)|(none);", true },
        { "#OTHERGAME #GAME #LE \"a\"", "no set", false },
        { "#VORTAMBLE #GAME #NA \"Levels\"", "no set", false },
        { "", "no set", false },
    };
    for (const auto& c : cases)
    {
        // Emptying the table makes this row's list land in slot 0, where Describe looks. Without
        // it the third list would find no free slot.
        LSET_SetCount = 0;
        // The quit flag stays set after a row with an unknown tag, so it is cleared here or the
        // following rows would look invalid too.
        APP_Quit = APP_Failed = 0;
        record.boxes = 0;
        Load(c.text, "LED_TEST");
        EXPECT_EQ(Describe(0), c.expected) << c.text;
        EXPECT_EQ(APP_Quit != 0, c.invalid) << c.text;
        if (c.invalid)
        {
            EXPECT_STREQ(record.lastBoxCaption, "Illegal Tag : GM01");
        }
        if (LSET_SetCount)
        {
            // An archive list keeps its id as the set's path, and that is what LSET_FindSet
            // compares.
            EXPECT_EQ(U8(LSET_Sets[0].path), "LED_TEST");
        }
    }
    APP_Quit = APP_Failed = 0;
    LSET_SetCount = 0;
    Load(many, "LED_MANY");
    ASSERT_EQ(LSET_SetCount, 1);
    EXPECT_EQ(LSET_Sets[0].levelCount, LSET_MAX_LEVELS);
    EXPECT_EQ(U8(LSET_Sets[0].levels[LSET_MAX_LEVELS - 1].file), "LEV_L119");
}

TEST_F(LevelSetTest, OwnListRefusesLevelsThatAreNoPuzzlesAndSkipsUnknownTags)
{
    // Of the three levels the list names, only one.lev is a puzzle: arc.lev starts with ARCADE and
    // missing.lev is never written.
    WriteLevel("one.lev");
    WriteLevel("arc.lev", "ARCADE1.000000\n");
    Load("#Vortamble #GAME\n#NA \"Custom\"\n#LE \"missing\"\n#NA \"lost\"\n#DE \"lost too\"\n"
         "#LE \"one\"\n#NAME \"First\"\n#TYPO\n#LE \"arc\"\n#DE \"skipped\"\n#END\n",
         nullptr, Custom());
    // The name and description after a refused level are dropped with it. If "lost too" went to
    // the set or "skipped" to the level before, this string would show it. "#NAME" works as "#NA"
    // because only the start of the tag is compared.
    EXPECT_EQ(Describe(0), "Custom/(none): ~/one.lev|First|(none);");
    EXPECT_EQ(U8(LSET_Sets[0].path), Custom());
    // A slip in the player's own list is logged and passed over; the game goes on.
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_EQ(record.boxes, 0);
    EXPECT_NE(LogText().find("Illegal Tag : GM01 (#TYPO)"), std::string::npos);
}

TEST_F(LevelSetTest, ArcadeListsFillTwoEntriesAndMakeNoSet)
{
    // "before" stands ahead of the first level, so there is no entry for it to name and it must
    // not turn up in either one.
    Load("#VORTAMBLE #ARCADE\n#NA \"before\"\n#LE \"a1\"\n#NA \"A\"\n#LE \"b\"\n#DE \"B\"\n#LE \"c\"\n",
         "LED_ARC");
    EXPECT_EQ(LSET_SetCount, 0);
    ASSERT_EQ(LSET_ArcadeCount, 2);
    EXPECT_EQ(U8(LSET_Arcade[0].file), "LEV_A1");
    EXPECT_EQ(U8(LSET_Arcade[0].name), "A");
    EXPECT_EQ(U8(LSET_Arcade[1].file), "LEV_B");
    EXPECT_EQ(LSET_Arcade[1].description, nullptr); // reading stops once two entries exist
}

TEST_F(LevelSetTest, AThirdListFindsNoSlot)
{
    // Name and id are the same text here, so both look-ups can be tried on the same sets. The
    // table holds two, and the third list is turned away without replacing either.
    for (const char* id : { "LED_A", "LED_B", "LED_C" })
        Load("#VORTAMBLE #GAME #NA \"" + std::string(id) + "\" #LE \"x\"", id);
    EXPECT_EQ(LSET_SetCount, LSET_MAX_SETS);
    EXPECT_EQ(U8(LSET_Sets[1].name), "LED_B");
    EXPECT_EQ(LSET_FindSet("LED_C"), -1);
    EXPECT_EQ(LSET_FindSet("LED_B"), 1);
    EXPECT_EQ(LSET_FindSet("led_b"), -1); // ids are matched exactly
    // Unlike ids, names are matched without regard to case.
    EXPECT_EQ(LSET_FindSetByName(u"led_a"), 0);
    EXPECT_EQ(LSET_FindSetByName(u"LED_C"), -1);
}

TEST_F(LevelSetTest, FileIsTypeComparesTheStartOfTheFirstWord)
{
    const struct
    {
        const char* bytes;
        const char* word;
        bool expected;
    } cases[] = {
        { "PUZZLE1.000000\n\nEND\n", "PUZZLE", true },
        { " \n\tPUZZLE", "PUZZLE", true },
        { "puzzle1.0", "PUZZLE", false },
        { "PUZ 1", "PUZZLE", false },
        { "ARCADE1.0", "ARCADE", true },
        { "ARCADE1.0", "PUZZLE", false },
        { "", "PUZZLE", false },
    };
    for (const auto& c : cases)
    {
        WriteFile(dir / "t.lev", c.bytes);
        std::u16string path = W16((dir / "t.lev").string());
        EXPECT_EQ(LSET_FileIsType(path.c_str(), c.word), c.expected) << c.bytes << " / " << c.word;
    }
    std::u16string missing = W16((dir / "none.lev").string());
    // A file that cannot be opened counts as not of the type, the same answer as for an empty one.
    EXPECT_FALSE(LSET_FileIsType(missing.c_str(), "PUZZLE"));
}

TEST_F(LevelSetTest, ScanOfTheCustomFolder)
{
    std::filesystem::create_directories(dir / "Custom");
    std::u16string folder = W16(Custom());
    LSET_ScanFolder(folder.c_str(), u"Custom");
    EXPECT_EQ(LSET_SetCount, 0); // an empty folder gives no set

    WriteLevel("b.lev");
    WriteLevel("A.first.lev");
    WriteLevel("arcade.lev", "ARCADE1.000000\n");
    WriteLevel("notes.lev", "hello\n");
    // The limit counts the extension: 27 letters and ".lev" make 31 characters, the longest name
    // that is listed.
    WriteLevel(std::string(27, 'k') + ".lev"); // 31 characters
    WriteLevel(std::string(28, 'l') + ".lev"); // 32 characters: passed over
    // A quote would end a quoted text in a list early, so a file name holding one is left out and
    // logged.
    WriteLevel("say \"hi\".lev");
    // A folder whose name ends in .lev must not be taken for a level.
    std::filesystem::create_directories(dir / "Custom" / "dir.lev");
    LSET_ScanFolder(folder.c_str(), u"Custom");
    const std::string k(27, 'k');
    // The files were written with b.lev first, yet A.first.lev leads the set. The display name
    // stops at the first dot, so "A.first.lev" gives "A". notes.lev is absent because its text
    // starts with neither type word.
    EXPECT_EQ(Describe(0), "Custom/No description has been given for 'Custom'.:"
                           " ~/A.first.lev|A|No description has been given for 'A'.;"
                           " ~/b.lev|b|No description has been given for 'b'.;"
                           " ~/" +
                               k + ".lev|" + k + "|No description has been given for '" + k + "'.;");
    // arcade.lev goes to the arcade entries instead of the set.
    EXPECT_EQ(LSET_ArcadeCount, 1);
    EXPECT_NE(LogText().find("say \"hi\".lev skipped"), std::string::npos);
}

TEST_F(LevelSetTest, InitReadsCustomLedElseScans)
{
    WriteLevel("mine.lev");
    LSET_Init("Custom", "Vortamble");
    EXPECT_EQ(Describe(0), "Custom/No description has been given for 'Custom'.:"
                           " ~/mine.lev|mine|No description has been given for 'mine'.;");
    // Once Custom.led exists it wins over the scan. The capital in "Mine" and the missing stock
    // description show which of the two built the set.
    WriteFile(dir / "Custom" / "Custom.led",
              "#Vortamble #GAME #NA \"Custom\" #LE \"mine\" #NA \"Mine\" #END");
    // A second start replaces the set in slot 0 instead of adding another beside it.
    LSET_Init("Custom", "Vortamble");
    EXPECT_EQ(Describe(0), "Custom/(none): ~/mine.lev|Mine|(none);");
    EXPECT_EQ(LSET_FindSet("Custom"), -1); // the set's path is the folder itself
}

TEST_F(LevelSetTest, SelectAndStepWrap)
{
    Load("#VORTAMBLE #GAME #LE \"a\" #LE \"b\" #LE \"c\"", "LED_ABC");
    ASSERT_EQ(LSET_SetCount, 1);
    EXPECT_FALSE(LSET_SelectSet(-1, 2));
    EXPECT_EQ(LSET_CurrentLevelIndex, 2); // the level is taken all the same
    EXPECT_FALSE(LSET_SelectSet(1, -1));  // no set in that slot
    EXPECT_EQ(LSET_CurrentSetIndex, 0);
    // A level of -1 means keep the current one, so the 2 taken by the refused call above is still
    // there.
    EXPECT_TRUE(LSET_SelectSet(0, -1));
    EXPECT_EQ(LSET_CurrentLevelIndex, 2);
    // With three levels, one step on from 2 wraps to 0, and one step back from 0 wraps to 2.
    LSET_StepLevel(1);
    EXPECT_EQ(LSET_CurrentLevelIndex, 0);
    LSET_StepLevel(-1);
    EXPECT_EQ(LSET_CurrentLevelIndex, 2);
    EXPECT_EQ(U8(LSET_CurrentLevel()->file), "LEV_C");
    // An index past the set's three levels yields null from both calls below instead of a read
    // beyond the entries.
    LSET_CurrentLevelIndex = 7;
    EXPECT_EQ(LSET_CurrentLevel(), nullptr);
    EXPECT_EQ(LSET_PuzzleLevelPath(), nullptr);
}

TEST_F(LevelSetTest, ReferencesResolveThroughTheTemporaryFile)
{
    OpenArchives({ { "LEV_PZ9.txt", "PUZZLE1.000000\n\nEND\n" } });
    std::filesystem::path temp = dir / "Vortamble_Temp";
    EXPECT_EQ(U8(LSET_ResolveLevelPath(u"/some/where.lev")), "/some/where.lev");
    EXPECT_EQ(LSET_ResolveLevelPath(u"LEV_NONE"), nullptr);
    // Neither a plain path nor an unknown reference creates the temporary file; only a reference
    // found in the archive is copied out.
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(U8(LSET_ResolveLevelPath(u"LEV_PZ9")), temp.string());
    EXPECT_EQ(ReadFile(temp), "PUZZLE1.000000\n\nEND\n");
    LSET_DeleteTemp();
    EXPECT_FALSE(std::filesystem::exists(temp));

    // An archive list is read through the same file, which is gone afterwards.
    const std::string list = "#VORTAMBLE #GAME #NA \"Levels\" #LE \"PZ9\" #END";
    // The copy has no closing zero, so the reader has to go by the length passed with it.
    char* data = (char*)MEM_Alloc(list.size(), "test");
    list.copy(data, list.size());
    LSET_LoadFromArchive("LED_TUTORIAL", data, (int)list.size());
    EXPECT_FALSE(std::filesystem::exists(temp));
    ASSERT_EQ(LSET_FindSet("LED_TUTORIAL"), 0);
    EXPECT_TRUE(LSET_SelectSet(0, 0));
    // The list's "PZ9" became LEV_PZ9, which is in the open archive, so the current level's path
    // is again the temporary file.
    EXPECT_EQ(U8(LSET_PuzzleLevelPath()), temp.string());
}

} // namespace
