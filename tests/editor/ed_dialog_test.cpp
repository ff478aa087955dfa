// What the editor's dialogs do with their text: the level names SAVE and LOAD accept, a save that
// is whole or not at all, a load of a missing name that changes nothing, and the goal and texture
// texts.
#include <fstream>

#include "editor/ed_fixture.h"
#include "flow/fe.h"

namespace {
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string EdName()
{
    char16_t name[64] = u"";
    if (!REG_ReadWString("EdName", name, 32))
        return u"(none)";
    return name;
}
} // namespace

TEST_F(EditorTest, LevelNamesAcceptedAndRefused)
{
    struct
    {
        const char16_t* name;
        bool ok;
    } cases[] = {
        { u"EDTEST", true },
        { u"MY LEVEL 2", true },
        { u"A", true },
        { u"ABCDEFGHIJKLMNOPQRS", true },
        { u"ABCDEFGHIJKLMNOPQRST", false },
        { u"", false },
        { u"   ", false },
        { u"../X", false },
        { u"A/B", false },
        { u"A.B", false },
        { u"\u00C4B", false },
        { u"A\tB", false },
        { nullptr, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ED_NameIsValid(c.name), c.ok) << (c.name ? (int)std::u16string(c.name).size() : -1);
}

// SAVE writes the level into the Custom folder (made when missing) and then the name into
// "EdName"; a refused name touches no file and keeps "EdName".
TEST_F(EditorTest, SaveWritesTheLevelThenTheName)
{
    std::filesystem::remove_all(dir / "Custom");
    ASSERT_NE(BALL_Add(BALL_TYPE_RED, 5, 6, 4, false), nullptr);
    EXPECT_TRUE(ED_DialogAction(FE_STATE_SAVE, u"EDTEST"));
    std::string saved = Slurp(dir / "Custom" / "EDTEST.lev");
    EXPECT_EQ(saved.rfind("PUZZLE1", 0), 0u) << saved;
    EXPECT_NE(saved.find("Red"), std::string::npos) << saved;
    EXPECT_EQ(EdName(), u"EDTEST");

    for (const char16_t* bad : { u"../EVIL", u"  ", u"A.LEV" })
    {
        EXPECT_FALSE(ED_DialogAction(FE_STATE_SAVE, bad));
        EXPECT_FALSE(ED_DialogAction(FE_STATE_LOAD, bad));
    }
    EXPECT_EQ(EdName(), u"EDTEST");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        files += entry.path().filename() == "EVIL.lev" || entry.path().filename() == "A.LEV.lev";
    EXPECT_EQ(files, 0);
}

// A write that fails (here the temporary file's place is taken by a folder, which stops even a
// privileged user) keeps the old file whole, leaves no new file, logs the failure as fatal and
// keeps the dialog open and "EdName" as it was.
TEST_F(EditorTest, FailedSaveKeepsTheOldFile)
{
    const std::string old = "PUZZLE1.000000\nTIME 30\nEND\n";
    WriteFile(dir / "Custom" / "EDTEST.lev", old);
    std::filesystem::create_directories(dir / "Custom" / "EDTEST.lev.tmp" / "inside");
    ASSERT_TRUE(REG_WriteWString("EdName", u"BEFORE"));
    ASSERT_NE(BALL_Add(BALL_TYPE_RED, 5, 6, 4, false), nullptr);
    EXPECT_FALSE(ED_DialogAction(FE_STATE_SAVE, u"EDTEST"));
    EXPECT_EQ(Slurp(dir / "Custom" / "EDTEST.lev"), old);
    EXPECT_EQ(EdName(), u"BEFORE");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Custom"))
        entries += entry.path().filename() != "EDTEST.lev.tmp";
    EXPECT_EQ(entries, 1) << "only the old file";
    LOG_Close(false);
    std::string log = Slurp(dir / "Log.txt");
    EXPECT_NE(log.find("EDTEST"), std::string::npos) << log;
    EXPECT_NE(log.find("not saved"), std::string::npos) << log;
    LOG_Open();
}

// LOAD of a name without a file keeps the unsaved level and "EdName"; a saved one comes back.
TEST_F(EditorTest, LoadOfAMissingNameChangesNothing)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_RED, 5, 6, 4, false), nullptr);
    LVL_TimeLimit = 40;
    ASSERT_TRUE(ED_DialogAction(FE_STATE_SAVE, u"KEEP"));
    ASSERT_NE(BALL_Add(BALL_TYPE_BLUE, -5, 6, 4, false), nullptr);
    EXPECT_FALSE(ED_DialogAction(FE_STATE_LOAD, u"TYPO"));
    EXPECT_EQ(BALL_Count, 2);
    EXPECT_EQ(EdName(), u"KEEP");

    EXPECT_TRUE(ED_DialogAction(FE_STATE_LOAD, u"KEEP"));
    EXPECT_EQ(BALL_Count, 1);
    EXPECT_EQ(BALL_Balls[0].type, BALL_TYPE_RED);
    EXPECT_EQ(LVL_TimeLimit, 40);

    EXPECT_TRUE(ED_DialogAction(FE_STATE_CLEAR, u""));
    EXPECT_EQ(BALL_Count, 0);
}

// The goal texts keep their limits; a detail's typed texture is found or falls back to the error
// texture, and its frame count follows the new texture.
TEST_F(EditorTest, GoalAndTextureTexts)
{
    ED_DialogAction(FE_STATE_ARENASCRIPT, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(std::string(LVL_Text), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");

    ASSERT_NE(CON_Add(0, 0, 10, 10, 0, 0, ""), nullptr);
    ED_SelectContainer(0);
    EditorFrame(0, 0, false, false); // the panel shows the goal row
    ASSERT_EQ(ED_ContainerText, CON_Containers[0].goalText);
    ED_DialogAction(FE_STATE_SCRIPT, u"3 RED AND MORE TEXT");
    EXPECT_EQ(std::string(CON_Containers[0].goalText), "3 RED AND MORE ");

    int strip = TEX_FreeSlot();
    TEX_SetSlotName(strip, "TEX_D_STRIP01");
    TEX_Slots[strip].width = 64;
    TEX_Slots[strip].height = 256;
    int error = TEX_FreeSlot();
    TEX_SetSlotName(error, "TEX_D_ERROR");
    TEX_Slots[error].width = TEX_Slots[error].height = 64;
    ASSERT_NE(DTL_Add("TEX_D_ERROR", 0, 0, 5, 5, 0, 0), nullptr);
    ED_SelectDetail(0);
    ED_DialogAction(FE_STATE_DETAIL, u"STRIP01");
    EXPECT_STREQ(DTL_Details[0].textureName, "TEX_D_STRIP01");
    EXPECT_EQ(DTL_Details[0].texture, strip);
    EXPECT_EQ(DTL_Details[0].frames, 4);
    ED_DialogAction(FE_STATE_DETAIL, u"NOSUCH");
    EXPECT_STREQ(DTL_Details[0].textureName, "TEX_D_ERROR");
    EXPECT_EQ(DTL_Details[0].texture, error);
    EXPECT_EQ(DTL_Details[0].frames, 1);
}

// A level with every kind, saved, cleared, loaded and saved again, gives the same bytes.
TEST_F(EditorTest, SaveLoadSaveGivesTheSameBytes)
{
    for (int tool = ED_TOOL_SPHERES; tool < ED_TOOL_SLOTS; tool++)
    {
        EditorTool = tool;
        ED_Insert(-20.0f + 5.0f * (float)tool, 10.0f - 2.0f * (float)tool);
    }
    LVL_TimeLimit = 60;
    ED_SetLevelText("RED2");
    ASSERT_TRUE(ED_DialogAction(FE_STATE_SAVE, u"EDTEST"));
    ASSERT_TRUE(ED_DialogAction(FE_STATE_CLEAR, u""));
    EXPECT_EQ(BALL_Count, 0);
    ASSERT_TRUE(ED_DialogAction(FE_STATE_LOAD, u"EDTEST"));
    ASSERT_TRUE(ED_DialogAction(FE_STATE_SAVE, u"EDTEST2"));
    const std::string first = Slurp(dir / "Custom" / "EDTEST.lev");
    EXPECT_EQ(first, Slurp(dir / "Custom" / "EDTEST2.lev"));
    for (const char* tag : { "BAL ", "WAL", "CON ", "DOR", "MET" })
        EXPECT_NE(first.find(tag), std::string::npos) << tag << "\n" << first;
    EXPECT_EQ(EdName(), u"EDTEST2");
}
