// The editor's frame: the blink of the selection, the help page's buttons and the switch between
// editing and test play.
#include "core/cfg.h"
#include "editor/ed_fixture.h"

// The selected object is hidden for 0.1 s of every 0.5 s.
TEST_F(EditorTest, BlinkHidesTheSelectionBriefly)
{
    TIME_FrameSeconds = 0.01f;
    int hidden = 0;
    for (int i = 0; i < 100; i++)
    {
        EditorFrame(0, 0, false, false);
        hidden += ED_BlinkHidden;
    }
    EXPECT_NEAR(hidden, 20, 2);
    TIME_FrameSeconds = 0.02f;
}

// The help page's web button opens the editor's help in the browser and leaves the page up; its
// close button takes it away.
TEST_F(EditorTest, HelpPageButtons)
{
    OpenArchives(
        { { "PAG_EDITOR.txt", "TXT \"WEB\" 0.5 0.3 0.2 0.05 0 0.5 0.5 0.5 0 0.5 0.5 99 2 0\n"
                              "TXT \"CLOSE\" 0.5 0.7 0.2 0.05 0 0.5 0.5 0.5 0 0.5 0.5 99 1 0\nEND\n" } });
    CFG_Windowed = 1;
    ED_ShowHelp = 1;
    EditorFrame(0.5f, 0.3f, false, false);
    Click(0.5f, 0.3f);
    EditorFrame(0.5f, 0.3f, false, false);
    EXPECT_EQ(UiTest::record.urlsOpened, 1);
    EXPECT_EQ(std::string(UiTest::record.lastURL),
              std::string("https://") + APP_SupportSite + "/Vortamble/Editor.htm");
    EXPECT_EQ(ED_ShowHelp, 1);
    Click(0.5f, 0.7f);
    EditorFrame(0.5f, 0.7f, false, false);
    EXPECT_EQ(ED_ShowHelp, 0);
}

// Space switches to test play and back: the level comes back as it was before the test, the
// selection is dropped at each switch, the view flag follows.
TEST_F(EditorTest, SpaceTestPlaysAndPutsTheLevelBack)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 5, 5, 4, false), nullptr);
    ED_SelectSphere(0);
    KEY_LastKey = VK_SPACE;
    LVL_ToggleTestPlay();
    EXPECT_EQ(ED_Active, 0);
    EXPECT_EQ(ED_Selection.sphere, -1);
    BALL_Balls[0].position.x = 30;
    BALL_Delete(0);
    LVL_ToggleTestPlay();
    EXPECT_EQ(ED_Active, 1);
    ASSERT_EQ(BALL_Count, 1);
    EXPECT_EQ(BALL_Balls[0].position.x, 5);
    KEY_LastKey = 0;

    // Without a level of the editor (the view opened by Home) Space does nothing.
    ED_InEditor = 0;
    KEY_LastKey = VK_SPACE;
    LVL_ToggleTestPlay();
    EXPECT_EQ(ED_Active, 1);
    KEY_LastKey = 0;
}
