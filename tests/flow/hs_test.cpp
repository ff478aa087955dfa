// High scores: the pending entries, the page's address with its submission, and the options,
// confirm and return-to-full-screen dialogs driven by the mouse and Esc.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "flow/flow_fixture.h"
#include "flow/hs.h"
#include "graphics/dev.h"
#include "ui/gui.h"
#include "ui/pag.h"
#include "ui/txt.h"

namespace {

const std::string PAGE = "/HighScores/Vortamble.htm";
const std::string HOST = "https://support.tarnwick.example";

std::string Path()
{
    char out[2048];
    HS_WebPagePath(out, sizeof out);
    return out;
}

} // namespace

TEST(HighScores, PendingEntriesTakeTheirTextsAndStopAtTen)
{
    HS_ClearPending();
    HS_AddPending("Main", 120, "3 of 5 stars");
    HS_AddPending("Main", 7, "");
    HS_AddPending("Extra", 8, nullptr);
    ASSERT_EQ(HS_PendingCount, 3);
    EXPECT_STREQ(HS_Pending[0].table, "Main");
    EXPECT_STREQ(HS_Pending[0].extra, "3-of-5-stars");
    EXPECT_EQ(HS_Pending[0].score, 120);
    EXPECT_STREQ(HS_Pending[1].extra, "---");
    EXPECT_STREQ(HS_Pending[2].extra, "---");
    for (int i = 0; i < 20; i++)
        HS_AddPending("Main", 1000 + i, "x");
    EXPECT_EQ(HS_PendingCount, HS_MAX_PENDING);
    EXPECT_EQ(HS_Pending[9].score, 1006) << "entries past the tenth are ignored";
    HS_ClearPending();
}

TEST(HighScores, AddressCarriesTheScrambledSubmission)
{
    HS_ClearPending();
    EXPECT_EQ(Path(), PAGE);
    // The server's contract: check value, fixed byte, the payload of "Vortamble\n2\nMain 4321 17\n"
    // and the closing "00".
    HS_AddPending("Main", 4321, "17");
    EXPECT_EQ(Path(), PAGE + "?submit=4D3CA2CDDEE9EFB6C2A4FDD39DB9A9EEBE8DB1BFFBB7B5E994C9F500");
    EXPECT_EQ(HS_PendingCount, 1) << "making the path keeps the list";
}

TEST(HighScores, LongSubmissionTakesWholeEntriesWhileTheAddressFits)
{
    HS_ClearPending();
    std::string table(40, 'T'), extra(40, 'E');
    for (int i = 0; i < HS_MAX_PENDING; i++)
        HS_AddPending(table.c_str(), 100000 + i, extra.c_str());
    std::string path = Path();
    std::string address = HOST + path;
    EXPECT_LE(address.size(), 511u);
    ASSERT_EQ(address.substr(address.size() - 2), "00");
    // The payload holds the header and as many whole lines as fit.
    size_t payload = path.size() - (PAGE.size() + strlen("?submit=") + 4 + 2);
    size_t plain = strlen("Vortamble\n2\n");
    size_t line = table.size() + 1 + 6 + 1 + extra.size() + 1;
    size_t lines = 0;
    while (HOST.size() + PAGE.size() + 8 + 4 + 2 * (plain + (lines + 1) * line) + 2 <= 511)
        lines++;
    EXPECT_GT(lines, 0u);
    EXPECT_LT(lines, (size_t)HS_MAX_PENDING);
    EXPECT_EQ(payload, 2 * (plain + lines * line));
    HS_ClearPending();
}

class HighScoreDialogs : public UiDrawTest
{
  protected:
    void SetUp() override
    {
        UiDrawTest::SetUp();
        std::vector<std::pair<std::string, std::string>> pages;
        for (const char* name : { "PAG_HSOPTIONS.txt", "PAG_HSCONFIRM.txt", "PAG_HSRESTORE.txt" })
            pages.push_back(
                { name, ReadFile(std::filesystem::path(VORTAMBLE_SOURCE_DIR) / "content/PAG" / name) });
        OpenArchives(pages);
        // Labels as short as the game's, so that the buttons do not overlap.
        WriteFile(dir / "Language.txt", BOM + "T_LANGUAGE\t\"EN\"\nT_HSSUBMIT\t\"SEND\"\nT_HSVIEW\t\"VIEW\"\n"
                                              "T_HSBACK\t\"BACK\"\nT_HSOK\t\"OK\"\nT_HSCANCEL\t\"STOP\"\n"
                                              "T_HSYES\t\"YES\"\nT_HSNO\t\"NO\"\n");
        TXT_LoadLanguage();
        HS_ClearPending();
        HS_ConfirmOpen = HS_RestoreOpen = HS_SubmitMode = 0;
        CFG_Windowed = 1;
    }
    void TearDown() override
    {
        HS_ClearPending();
        HS_ConfirmOpen = HS_RestoreOpen = 0;
        UiDrawTest::TearDown();
    }
    // One frame of the screen as it runs them: the list made again, then the dialogs.
    bool Step(float x, float y, bool held, bool pressed, int key = 0)
    {
        Frame(x, y, held, pressed);
        KEY_LastKey = key;
        HS_ClearPending();
        HS_AddPending("Main", 250, "4");
        return HS_RunDialogs(true);
    }
    bool Click(float x, float y)
    {
        Step(x, y, true, true);
        return Step(x, y, false, false);
    }
};

TEST_F(HighScoreDialogs, ViewOpensThePlainPageAndSubmitSendsTheEntries)
{
    Step(0.5f, 0.9f, false, false);
    Click(0.5f, 0.65f); // view
    ASSERT_TRUE(HS_ConfirmOpen);
    EXPECT_EQ(HS_SubmitMode, 0);
    Click(0.4f, 0.58f); // OK
    EXPECT_FALSE(HS_ConfirmOpen);
    EXPECT_FALSE(HS_RestoreOpen) << "from a window nothing needs restoring";
    EXPECT_EQ(UiTest::record.urlsOpened, 1);
    EXPECT_EQ(std::string(UiTest::record.lastURL), HOST + PAGE) << "view drops the entries first";
    EXPECT_EQ(HS_PendingCount, 0);

    Click(0.36f, 0.65f); // submit
    ASSERT_TRUE(HS_ConfirmOpen);
    EXPECT_EQ(HS_SubmitMode, 1);
    Click(0.6f, 0.58f); // cancel
    EXPECT_FALSE(HS_ConfirmOpen);
    EXPECT_EQ(UiTest::record.urlsOpened, 1);
    Click(0.36f, 0.65f);
    Click(0.4f, 0.58f);
    EXPECT_EQ(UiTest::record.urlsOpened, 2);
    EXPECT_EQ(std::string(UiTest::record.lastURL).rfind(HOST + PAGE + "?submit=", 0), 0u)
        << UiTest::record.lastURL;
    EXPECT_EQ(HS_PendingCount, 0) << "the list is emptied";

    EXPECT_TRUE(Click(0.64f, 0.65f)) << "back leaves the screen";
}

TEST_F(HighScoreDialogs, SubmitIsDisabledWithoutEntries)
{
    Frame(0.5f, 0.9f, false, false);
    HS_ClearPending();
    HS_RunDialogs(true);
    PAG_TextElem* submit = PAG_FindText("submit", 0);
    ASSERT_NE(submit, nullptr);
    EXPECT_TRUE(submit->disabled);
}

TEST_F(HighScoreDialogs, FromFullScreenTheRestoreDialogFollowsAndEscClosesTheTopDialog)
{
    // The spine's way out of full screen before a browser opens.
    APP_SetHook(APP_HOOK_SET_TO_WINDOWED, [](int) { SetToWindowed(); });
    CFG_Windowed = 0;
    Step(0.5f, 0.9f, false, false);
    Click(0.5f, 0.65f);
    Click(0.4f, 0.58f);
    EXPECT_EQ(UiTest::record.urlsOpened, 1);
    EXPECT_TRUE(HS_RestoreOpen);
    EXPECT_EQ(CFG_Windowed, 1) << "the browser is opened from a window";

    // Esc: the restore dialog first, then the confirm dialog, then the screen.
    HS_ConfirmOpen = 1;
    EXPECT_FALSE(Step(0.5f, 0.9f, false, false, 27));
    EXPECT_FALSE(HS_RestoreOpen);
    EXPECT_TRUE(HS_ConfirmOpen);
    EXPECT_EQ(KEY_LastKey, 0) << "the key is taken";
    EXPECT_FALSE(Step(0.5f, 0.9f, false, false, 27));
    EXPECT_FALSE(HS_ConfirmOpen);
    EXPECT_TRUE(Step(0.5f, 0.9f, false, false, 27));

    // Yes goes back to full screen through a device reset named for this screen (made to fail,
    // so that its reason shows in the box).
    APP_SetHook(APP_HOOK_SET_TO_WINDOWED, nullptr);
    HS_RestoreOpen = 1;
    int resets = record->counts[GPU_CALL_RESET];
    record->resetResult = GPU_ERR_DEVICE_LOST;
    Click(0.4f, 0.57f);
    EXPECT_FALSE(HS_RestoreOpen);
    EXPECT_EQ(CFG_Windowed, 0);
    EXPECT_EQ(record->counts[GPU_CALL_RESET], resets + 1);
    EXPECT_NE(std::string(UiTest::record.firstBoxText).find("from HighScores"), std::string::npos)
        << UiTest::record.firstBoxText;
}
