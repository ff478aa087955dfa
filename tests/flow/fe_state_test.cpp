// The front end's state protocol and screens on the recording device: requests behind the fade,
// the profile saved on leaving play, the level select's index, locks and buttons, the tip chosen
// by a level's reference, the intro's Play, the title's shine, the text entry and the dialogs.
#include <gtest/gtest.h>

#include <cstring>

#include "core/mouse.h"
#include "flow/cheat.h"
#include "flow/shine.h"
#include "play_fixture.h"
#include "ui/pag.h"
#include "world/ball.h"

namespace {

// Reads a page's text from the source tree, so the screens are tested on the real page
// definitions; the name goes in without folder or extension.
std::string ContentPage(const char* name)
{
    return ReadFile(std::string(VORTAMBLE_SOURCE_DIR) + "/content/PAG/" + name + ".txt");
}

class ScreenTest : public PlayTest
{
  protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        OpenArchives({ { "PAG_GETREADY.txt", ContentPage("PAG_GETREADY") },
                       { "PAG_TITLE.txt", ContentPage("PAG_TITLE") } });
        PAG_InitSlots();
        // This global outlives a test, and the lock cases below turn it on, so each test starts
        // with it off.
        CHEAT_AllOpen = 0;
    }

    // The level select's entry, then one of its frames.
    void LevelSelect()
    {
        FE_SetState(FE_STATE_LEVELSELECT);
        GUI_BeginFrame();
        FE_LevelSelectScreen();
    }

    PAG_TextElem* Text(const char* name)
    {
        PAG_TextElem* e = PAG_FindText(name, 0);
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
};

TEST_F(ScreenTest, RequestsWaitForTheFadeAndTheFirstOneWins)
{
    AppState = FE_STATE_LEVELSELECT;
    // Only the first of these two requests is kept: while one is pending, a later one is dropped
    // and not queued.
    FE_RequestState(FE_STATE_GETREADY);
    FE_RequestState(FE_STATE_TITLE);
    EXPECT_EQ(FE_RequestTarget, FE_STATE_GETREADY);

    MOUSE_LeftPressed = MOUSE_LeftHeld = MOUSE_RightPressed = 1;
    TIME_Scale = 0.3f;
    FE_UpdateState();
    EXPECT_EQ(AppState, FE_STATE_LEVELSELECT) << "not faded out yet";
    EXPECT_FALSE(MOUSE_LeftPressed || MOUSE_LeftHeld || MOUSE_RightPressed) << "clicks are swallowed";
    EXPECT_EQ(TIME_Scale, 1.0f);

    // Fade 0 is full darkness, the point at which a pending request is carried out, so no frames
    // need to pass here.
    FX_SetFade(0.0f);
    FE_UpdateState();
    EXPECT_EQ(AppState, FE_STATE_GETREADY);
    EXPECT_EQ(FE_RequestTarget, 0);
    EXPECT_EQ(FE_RequestPending, 0);

    // A request for the state already shown ends without blocking the next one.
    FE_RequestState(FE_STATE_GETREADY);
    // If this update left the request pending, the one for the level select would be dropped just
    // as the title's was above.
    FE_UpdateState();
    EXPECT_EQ(FE_RequestPending, 0);
    FE_RequestState(FE_STATE_LEVELSELECT);
    EXPECT_EQ(FE_RequestTarget, FE_STATE_LEVELSELECT);
}

// The save is tied to FE_SetState being called while AppState is the playing state. The dialog
// enters play without that call, so the file must be absent after it and present after the step to
// the title.
TEST_F(ScreenTest, OnlyLeavingPlayThroughASetStateSavesTheProfile)
{
    AppState = FE_STATE_SAVE;
    KEY_Pressed[0x0D] = 1;
    // The name must not be empty, because Return in the save dialog gives 0 for an empty field and
    // 1 for a filled one.
    FE_SetTextEntry("MY LEVEL");
    GUI_BeginFrame();
    FE_DialogScreen();
    EXPECT_EQ(AppState, FE_STATE_PLAYING) << "the dialog returns directly";
    EXPECT_FALSE(ProfileSaved());
    FE_SetState(FE_STATE_TITLE);
    EXPECT_TRUE(ProfileSaved());
    // The file written by the step before would otherwise make the last check see a save that did
    // not happen there.
    std::filesystem::remove(dir / "Players" / "Tester.Plr");
    FE_SetState(FE_STATE_LEVELSELECT);
    EXPECT_FALSE(ProfileSaved()) << "leaving the title saves nothing";
}

TEST_F(ScreenTest, LevelSelectKeepsTheIndexInTheSet)
{
    struct Case
    {
        // The set holds three levels, so an index is clamped to 0..2: -3 becomes 0 and 50 becomes
        // 2.
        int stored, shown;
    } cases[] = { { -3, 0 }, { 1, 1 }, { 2, 2 }, { 50, 2 } };
    for (const Case& c : cases)
    {
        AppState = FE_STATE_TITLE;
        player.PLV = c.stored;
        LevelSelect();
        EXPECT_EQ(LSET_CurrentLevelIndex, c.shown) << c.stored;
        EXPECT_EQ(player.PLV, c.shown) << "written back";
    }

    // An empty set shows an empty level with nothing to play.
    UseSet({});
    AppState = FE_STATE_TITLE;
    // With no levels there is no last index to clamp to, so 4 must end as 0 and not as -1.
    player.PLV = 4;
    LevelSelect();
    EXPECT_EQ(LSET_CurrentLevelIndex, 0);
    EXPECT_EQ(BALL_Count, 0);
    EXPECT_TRUE(Text("play")->disabled);
    EXPECT_EQ(U8(Text("name")->text), "");
}

TEST_F(ScreenTest, LevelSelectArrowsAndLocks)
{
    std::vector<Entry> many;
    for (int i = 0; i < LSET_MAX_LEVELS; i++)
        many.push_back({ u"LEV_X", u"Level " + W16(std::to_string(i)), u"" });
    UseSet(many);
    struct Case
    {
        int index;
        // True means that the button is disabled. Index 0 has nothing to its left, and 119 is the
        // last of a full set, so nothing lies to its right.
        bool left, right, play;
        bool allOpen;
    } cases[] = {
        { 0, true, false, false, false },  { 14, false, false, false, false },
        { 15, false, false, true, false }, // five stars needed, none earned
        { 15, false, false, false, true }, { 119, false, true, true, false },
    };
    for (const Case& c : cases)
    {
        AppState = FE_STATE_TITLE;
        player.PLV = c.index;
        CHEAT_AllOpen = c.allOpen;
        LevelSelect();
        EXPECT_EQ(Text("left")->disabled, c.left) << c.index;
        EXPECT_EQ(Text("right")->disabled, c.right) << c.index;
        EXPECT_EQ(Text("play")->disabled, c.play) << c.index << " " << c.allOpen;
    }

    // Stepping moves the player's index with the set's level and reads the preview again.
    AppState = FE_STATE_TITLE;
    player.PLV = 3;
    LevelSelect();
    LSET_StepLevel(1);
    GUI_BeginFrame();
    FE_LevelSelectScreen();
    EXPECT_EQ(player.PLV, 4);
}

TEST_F(ScreenTest, TipOfALevelReference)
{
    // A tip needs two digits after TIP, in either case of letters. A number without a tip does not
    // end the search: TIP03TIP04 passes over 03 and gives 4, while LEV_TIP03 alone gives -1. SN08
    // and tut03 have the numbers 99 and 98 of their own.
    struct Case
    {
        const char16_t* reference;
        int tip;
    } cases[] = {
        { u"LEV_TIP01A", 1 }, { u"lev_tip20", 20 }, { u"LEV_TIP03", -1 },
        { u"TIP12", -1 },     { u"TIP14", -1 },     { u"TIP16", -1 },
        { u"TIP03TIP04", 4 }, { u"LEV_SN08", 99 },  { u"Custom/tut03.lev", 98 },
        { u"SN08TIP01", 99 }, { u"TIP1", -1 },      { u"TIP", -1 },
        { u"", -1 },          { nullptr, -1 },      { u"SN0", -1 },
        { u"TIPAB01", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FE_TipForReference(c.reference), c.tip) << (c.reference ? U8(c.reference) : "null");
}

TEST_F(ScreenTest, ATipShowsOncePerVisitOfTheTitle)
{
    LSET_CurrentLevelIndex = 2; // "LEV_TIP04A"
    FE_IntroPlay();
    EXPECT_STREQ(FE_TipPage, "PAG_TIP04");
    EXPECT_EQ(HUD_GoTimer, 0);
    // Emptied by hand, so that a name left from the first call cannot be taken for a second
    // showing.
    FE_TipPage[0] = 0;
    FE_IntroPlay();
    EXPECT_STREQ(FE_TipPage, "") << "the same tip again before the title";
    EXPECT_GT(HUD_GoTimer, 0) << "the GO sign starts at once";

    HUD_GoTimer = 0;
    AppState = FE_STATE_TITLE;
    GUI_BeginFrame();
    // One frame of the title is enough to make the same tip due again.
    FE_TitleScreen();
    FE_IntroPlay();
    EXPECT_STREQ(FE_TipPage, "PAG_TIP04");

    FE_TipPage[0] = 0;
    // Without this the tip would be held back as a repeat, and the test would not show that
    // tipsOff does it.
    FE_LastTip = -1;
    player.tipsOff = 1;
    FE_IntroPlay();
    EXPECT_STREQ(FE_TipPage, "");
    EXPECT_GT(HUD_GoTimer, 0);
}

TEST_F(ScreenTest, TheTitleShineStartsOnce)
{
    // The flag lasts for the whole run, and a title frame drawn by another test may have set it
    // already.
    FE_ShineStarted = 0;
    SHINE_Fade = 0;
    AppState = FE_STATE_TITLE;
    FX_SetFade(0.3f);
    GUI_BeginFrame();
    FE_TitleScreen();
    EXPECT_EQ(SHINE_Fade, 0) << "not while the title is still dark";
    FX_SetFade(0.7f);
    FE_TitleScreen();
    EXPECT_EQ(SHINE_Fade, 1.0f);
    // Put back to 0 so that a second start would show; the fade is still 0.7, so only the flag
    // holds the shine back.
    SHINE_Fade = 0;
    FE_TitleScreen();
    EXPECT_EQ(SHINE_Fade, 0) << "once per run";
}

TEST_F(ScreenTest, TextEntryTakesKeysInOrderWithinItsLimit)
{
    FE_SetTextEntry("");
    // All four keys go down in the same frame, so the result follows the scan and not this list:
    // letters in order, then digits, then the space.
    for (int k : { '5', 'Z', 'A', ' ' })
        KEY_Pressed[k] = 1;
    FE_TypeTextEntry(20);
    EXPECT_EQ(U8(FE_TextEntry), "AZ5 ");

    FE_SetTextEntry("ABCDEFGHIJKLMNOPQ"); // 17 characters
    memset(KEY_Pressed, 0, sizeof KEY_Pressed);
    for (int k : { 'X', 'Y', 'Z', '1' })
        KEY_Pressed[k] = 1;
    // The limit of 20 leaves room for 19 characters: 17 are there, X and Y fit, and Z and 1 are
    // dropped.
    FE_TypeTextEntry(20);
    EXPECT_EQ(U8(FE_TextEntry), "ABCDEFGHIJKLMNOPQXY") << "19 characters at most";
    FE_TypeTextEntry(20);
    EXPECT_EQ(FE_TextEntryLength, 19);

    memset(KEY_Pressed, 0, sizeof KEY_Pressed);
    KEY_Pressed[0x08] = 1;
    FE_TypeTextEntry(20);
    EXPECT_EQ(U8(FE_TextEntry), "ABCDEFGHIJKLMNOPQX");
    // Backspace is still down here, and on an empty field the length must stay 0 and not fall
    // below it.
    FE_SetTextEntryW(u"");
    FE_TypeTextEntry(20);
    EXPECT_EQ(FE_TextEntryLength, 0);
}

TEST_F(ScreenTest, ReturnInTheDialogs)
{
    // Saving and loading need a name, so Return does nothing on an empty field. The script and
    // detail dialogs accept an empty text, and the clear dialog never answers to Return.
    struct Case
    {
        int state;
        int empty, filled; // the id Return gives with an empty and a filled field
    } cases[] = {
        { FE_STATE_SAVE, 0, 1 },        { FE_STATE_LOAD, 0, 1 },   { FE_STATE_SCRIPT, 1, 1 },
        { FE_STATE_ARENASCRIPT, 1, 1 }, { FE_STATE_DETAIL, 1, 1 }, { FE_STATE_CLEAR, 0, 0 },
    };
    KEY_Pressed[0x0D] = 1;
    for (const Case& c : cases)
    {
        FE_SetTextEntry("");
        EXPECT_EQ(FE_DialogResult(c.state), c.empty) << c.state;
        FE_SetTextEntry("A");
        EXPECT_EQ(FE_DialogResult(c.state), c.filled) << c.state;
    }
    KEY_Pressed[0x0D] = 0;
    // This dialog gave 1 for both fields above, so the 0 shows that the key alone made the
    // difference.
    EXPECT_EQ(FE_DialogResult(FE_STATE_SCRIPT), 0);
}

} // namespace
