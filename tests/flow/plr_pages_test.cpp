// The player pages over page fixtures and scripted clicks: the welcome page on a first run, the
// select page's layout, list, delete and create, a taken name and cancelling.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/reg.h"
#include "flow/plr.h"
#include "flow_fixture.h"

namespace {

namespace fs = std::filesystem;

// Serves as both the welcome page and the create page. The tests click by position, "create" at
// 0.3, 0.6 and "cancel" at 0.7, 0.6, so moving an element here means changing those clicks too.
const char* const CREATE_PAGE = "TXT \"\" 0.5 0.3 0.3 0.05 0 0.5 0.5 0.5 2 1 1 99 -2 0\nONA Name\nVAL 28\n"
                                "TXT \"OK\" 0.3 0.6 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 1 0\nONA create\n"
                                "TXT \"NO\" 0.7 0.6 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 2 0\nONA cancel\nEND\n";

// The list's line i lies at 0.5 - d - 0.006 + 0.06 i, d = 0.03 (players - 1).
const char* const SELECT_PAGE = "PIC \"simple\" 0.5 0.2 0.3 0.1 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\nONA box1\n"
                                "PIC \"simple\" 0.5 0.5 0.3 0.1 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\nONA box2\n"
                                "PIC \"simple\" 0.5 0.8 0.3 0.05 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\nONA box3\n"
                                "TXT \"T\" 0.5 0.1 0.3 0.05 0 0.5 0.5 0.5 0 1 1 99 0 0\nONA title\n"
                                "TXT \"template\" 0.5 0.5 0.3 0.02 0 0.5 0.5 0.5 0 1 1 99 0 0\nONA name\n"
                                "TXT \"NEW\" 0.2 0.8 0.1 0.04 0 0.5 0.5 0.5 0 1 1 99 1 0\nONA create\n"
                                "TXT \"DEL\" 0.5 0.8 0.1 0.04 0 0.5 0.5 0.5 0 1 1 99 2 0\nONA delete\n"
                                "TXT \"USE\" 0.8 0.8 0.1 0.04 0 0.5 0.5 0.5 0 1 1 99 3 0\nONA select\nEND\n";

// The two buttons have no ONA name, so a test can reach them only by position; 0.3, 0.6 confirms
// the deletion.
const char* const DELETE_PAGE = "TXT \"\" 0.5 0.3 0.3 0.05 0 0.5 0.5 0.5 0 1 1 99 0 0\nONA Name\n"
                                "TXT \"DEL\" 0.3 0.6 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 1 0\n"
                                "TXT \"NO\" 0.7 0.6 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 2 0\nEND\n";

// Drives the player pages frame by frame: Pass sets up one frame's mouse state and runs
// PLR_RunPages, whose result says whether a player was chosen. A click changes the state, and the
// page belonging to the new state appears only on the following pass, so tests run an extra Pass
// before they look at or click on a new page. Players live in the global PLR list and as files in
// the test's folder, and both are checked.
class PlayerPagesTest : public UiDrawTest
{
  protected:
    fs::path players;

    void SetUp() override
    {
        UiDrawTest::SetUp();
        OpenArchives({ { "PAG_TWWELCOME.txt", CREATE_PAGE },
                       { "PAG_TWCREATE.txt", CREATE_PAGE },
                       { "PAG_TWSELECT.txt", SELECT_PAGE },
                       { "PAG_TWDELETE.txt", DELETE_PAGE } });
        ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
        players = dir / "Players";
        fs::create_directories(players);
        CopyWide(PLR_Folder, W16(players.string()));
        PLR_Count = 0;
        PLR_Current = PLR_Pending = nullptr;
        PLR_DeleteMode = PLR_FirstRun = 0;
        PLR_UseUserName = 0;
        MOUSE_DoubleClick = 0;
    }

    void TearDown() override
    {
        SYS_RegClose();
        PLR_Count = 0;
        PLR_Current = PLR_Pending = nullptr;
        PLR_DeleteMode = PLR_FirstRun = 0;
        UiDrawTest::TearDown();
    }

    // Saves each player as well, so that later checks can see files appear and vanish. It leaves
    // PLR_Current to the caller, and there must be room: PLR_New returns null once six players
    // exist.
    void AddPlayers(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* name : names)
        {
            PLR_Player* p = PLR_New();
            CopyWide(p->name, name);
            PLR_Save(p);
        }
    }

    // The default position lies outside every element of the page fixtures, so a bare Pass() runs
    // a frame without touching anything.
    bool Pass(float x = 0.99f, float y = 0.99f, bool press = false)
    {
        Frame(x, y, press, press);
        return PLR_RunPages();
    }

    // A press and a release over a button: whether either pass chose a player.
    bool Click(float x, float y)
    {
        // Both results are stored first. Writing the two calls into the || would skip the release
        // whenever the press had already chosen a player.
        bool a = Pass(x, y, true);
        bool b = Pass(x, y, false);
        return a || b;
    }

    PAG_TextElem* Text(const char* name) { return PAG_FindText(name, 0); }
    std::string Page() const { return PAG_Slots[0].name; }

    std::string CurrentInRegistry()
    {
        char16_t name[PLR_REG_NAME_SIZE + 1] = {};
        // The marker keeps a missing value apart from a stored empty name.
        if (!REG_ReadWString("CurrentPlayer", name, PLR_REG_NAME_SIZE))
            return "(none)";
        return U8(name);
    }
};

TEST_F(PlayerPagesTest, FirstRunWelcomesAndCreatesThePlayer)
{
    PLR_SetFirstRun();
    EXPECT_FALSE(Pass());
    EXPECT_EQ(Page(), "PAG_TWWELCOME");
    ASSERT_NE(PLR_Pending, nullptr);
    // The pending player already occupies a place in the list, although it has no name and is not
    // yet current.
    EXPECT_EQ(PLR_Count, 1);
    EXPECT_EQ(PLR_Current, nullptr);
    EXPECT_TRUE(Text("cancel")->disabled);
    EXPECT_TRUE(Text("create")->disabled);
    EXPECT_EQ(CurrentInRegistry(), "(none)"); // nobody is current while the first is made

    // The edit box shows the pending name, and what it holds is tidied back into it.
    CopyWide(PLR_Pending->name, u"  Ann   Lee ");
    EXPECT_FALSE(Pass());
    // Leading spaces go and the inner run of three shrinks to one, but the single trailing space
    // stays, and it ends up in the file name as well.
    EXPECT_EQ(U8(PLR_Pending->name), "Ann Lee ");
    EXPECT_FALSE(Text("create")->disabled);
    // "cancel" stays disabled while the new player would be the only one.
    EXPECT_FALSE(Click(0.7f, 0.6f));
    EXPECT_NE(PLR_Pending, nullptr);

    // The Return key does the work of the "create" button here. It is released again below, or
    // later frames would see it as still pressed.
    KEY_Pressed[VK_RETURN] = 1;
    EXPECT_TRUE(Pass());
    KEY_Pressed[VK_RETURN] = 0;
    ASSERT_NE(PLR_Current, nullptr);
    EXPECT_EQ(U8(PLR_Current->name), "Ann Lee ");
    EXPECT_EQ(PLR_Pending, nullptr);
    EXPECT_EQ(PLR_FirstRun, 0);
    EXPECT_TRUE(fs::exists(players / "Ann Lee .Plr"));
    EXPECT_EQ(CurrentInRegistry(), "Ann Lee ");
}

TEST_F(PlayerPagesTest, SelectPageMakesRoomPicksChoosesAndDeletes)
{
    AddPlayers({ u"Ann", u"Bo", u"Cy" });
    PLR_Current = &PLR_Players[0];
    EXPECT_FALSE(Pass());
    EXPECT_EQ(Page(), "PAG_TWSELECT");
    // Three players give 0.03 x 2. The upper box, the title and the first name move up by this
    // much, the lower box and buttons move down, and the middle box grows by it at both ends.
    const float d = 0.06f; // 0.06 x 2 further players x 0.5
    EXPECT_FLOAT_EQ(PAG_FindPicture("box1", 0)->y, 0.2f - d);
    EXPECT_FLOAT_EQ(PAG_FindPicture("box2", 0)->halfHeight, 0.1f + d);
    EXPECT_FLOAT_EQ(PAG_FindPicture("box3", 0)->y, 0.8f + d);
    EXPECT_FLOAT_EQ(Text("title")->y, 0.1f - d);
    EXPECT_FLOAT_EQ(Text("name")->y, 0.5f - d);
    EXPECT_FLOAT_EQ(Text("select")->y, 0.8f + d);
    // The page's own text "template" is blanked: the element only marks where the list goes.
    EXPECT_EQ(Text("name")->text[0], 0);
    EXPECT_FALSE(Text("create")->disabled);

    // A press on another line makes that player current; the one before is saved first.
    fs::remove(players / "Ann.Plr");
    // Comes to 0.434. Lines are 0.06 apart, so adding 0.12 hits the third player and adding 0.06
    // the second.
    const float line0 = 0.5f - d - 0.006f;
    EXPECT_FALSE(Pass(0.5f, line0 + 0.12f, true));
    EXPECT_EQ(PLR_Current, &PLR_Players[2]);
    EXPECT_TRUE(fs::exists(players / "Ann.Plr"));
    // A double click chooses; the frame's press and double click are taken.
    MOUSE_DoubleClick = 1;
    EXPECT_TRUE(Pass(0.5f, line0 + 0.06f, true));
    EXPECT_EQ(PLR_Current, &PLR_Players[1]);
    // Cleared so that nothing running later in the same frame reacts to the same click.
    EXPECT_EQ(MOUSE_DoubleClick, 0);
    EXPECT_EQ(MOUSE_LeftPressed, 0);
    EXPECT_EQ(CurrentInRegistry(), "Bo");

    EXPECT_FALSE(Click(0.5f, 0.8f + d));
    EXPECT_EQ(PLR_DeleteMode, 1);
    // The click only switched the mode; this pass brings up the delete page.
    Pass();
    EXPECT_EQ(Page(), "PAG_TWDELETE");
    EXPECT_EQ(U8(Text("Name")->text), "Bo");
    EXPECT_FALSE(Click(0.3f, 0.6f));
    EXPECT_EQ(PLR_Count, 2);
    EXPECT_FALSE(fs::exists(players / "Bo.Plr"));
    EXPECT_EQ(PLR_Current, &PLR_Players[0]); // the first remaining player
    EXPECT_EQ(CurrentInRegistry(), "Ann");
    EXPECT_EQ(PLR_DeleteMode, 0);

    // Two players are left, so four more fill the list exactly.
    AddPlayers({ u"Di", u"Ed", u"Fe", u"Gu" });
    EXPECT_EQ(PLR_Count, 6);
    Pass();
    // With six players there is no place for another, so the button is off.
    EXPECT_TRUE(Text("create")->disabled);
}

TEST_F(PlayerPagesTest, CreatingATakenNameChoosesThatPlayerAndCancelChoosesTheFirst)
{
    AddPlayers({ u"Ann", u"Bo" });
    PLR_Current = &PLR_Players[1];
    Pass();
    EXPECT_FALSE(Click(0.2f, 0.83f)); // "create", moved down by 0.03
    ASSERT_NE(PLR_Pending, nullptr);
    // Unlike on a first run, the new player becomes current at once while its name is being
    // edited.
    EXPECT_EQ(PLR_Current, PLR_Pending);
    Pass();
    EXPECT_EQ(Page(), "PAG_TWCREATE");
    EXPECT_FALSE(Text("cancel")->disabled);
    // Differs from "Ann" only in case, which is enough to count as taken.
    CopyWide(PLR_Pending->name, u"ANN");
    Pass();
    EXPECT_TRUE(Text("create")->disabled);
    // Although shown as disabled, the button accepts the click: the existing "Ann" is chosen, the
    // pending player is dropped and no file is written for it.
    EXPECT_TRUE(Click(0.3f, 0.6f));
    EXPECT_EQ(PLR_Count, 2);
    EXPECT_EQ(PLR_Current, &PLR_Players[0]);
    EXPECT_FALSE(fs::exists(players / "ANN.Plr"));

    // Cancelling a new player leaves the first player current.
    PLR_Current = &PLR_Players[1];
    Pass();
    Click(0.2f, 0.83f);
    Pass();
    EXPECT_FALSE(Click(0.7f, 0.6f));
    EXPECT_EQ(PLR_Pending, nullptr);
    EXPECT_EQ(PLR_Count, 2);
    // The first player becomes current, not "Bo", who was current before the new player was begun.
    EXPECT_EQ(PLR_Current, &PLR_Players[0]);
}

TEST_F(PlayerPagesTest, DeletingTheLastPlayerOpensTheCreatePage)
{
    AddPlayers({ u"Ann" });
    PLR_Current = &PLR_Players[0];
    Pass();
    // A single player shifts nothing (0.03 x 0), so the button is still at its height from the
    // page text.
    Click(0.5f, 0.8f);
    Pass();
    Click(0.3f, 0.6f);
    EXPECT_EQ(PLR_Count, 0);
    EXPECT_EQ(PLR_Current, nullptr);
    // The list is empty, so this pass makes a new pending player by itself. It gets the create
    // page and not the welcome page, as PLR_FirstRun is not set.
    EXPECT_FALSE(Pass());
    EXPECT_NE(PLR_Pending, nullptr);
    EXPECT_EQ(Page(), "PAG_TWCREATE");
}

} // namespace
