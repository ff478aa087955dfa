// The end of an attempt on a fake clock: the restart and tilt curves, the records and the results'
// Continue sequence, the editor's test play that records nothing, and the pause on focus loss.
#include <gtest/gtest.h>

#include <cstring>

#include "play_fixture.h"

namespace {

// Runs the end of an attempt frame by frame with chosen frame times, and checks the iris, the
// state the game moves to and what is stored in the player's profile. SetUp puts the game into a
// puzzle attempt with 12.5 seconds used, and RunUntilLeft passes frames until play is left or a
// limit is reached. The timers, clocks and pause flag are globals carried from frame to frame, so
// the order of the steps within a test matters.
class AttemptEndTest : public PlayTest
{
  protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        AppState = FE_STATE_PLAYING;
        GameMode = PLAY_MODE_PUZZLE;
        LVL_TimeLimit = 30.0f;
        PLAY_GameClock = 5.0f;  // within the limit: five stars
        PLAY_RealClock = 17.5f; // 12.5 s taken
    }

    // Frames of dt until the state changes or count frames have run; the frames run.
    int RunUntilLeft(float dt, int count)
    {
        int n = 0;
        // The frame limit keeps a test from hanging when play is never left. A result equal to
        // count can also mean that the last frame left play, so check AppState when that matters.
        while (AppState == FE_STATE_PLAYING && n < count)
        {
            EndPass(dt);
            n++;
        }
        return n;
    }
};

TEST_F(AttemptEndTest, RestartClosesTheIrisThenReadsTheLevelAgain)
{
    // A timer of 1 starts the restart. The iris closes evenly over 0.6 s, so one frame of 0.3 s
    // gives 0.5 and two give 1.
    PLAY_RestartTimer = 1.0f;
    EndPass(0.3f);
    EXPECT_NEAR(PLAY_IrisClosure, 0.5f, 1e-4f);
    EndPass(0.3f);
    EXPECT_NEAR(PLAY_IrisClosure, 1.0f, 1e-4f);
    EXPECT_EQ(AppState, FE_STATE_PLAYING);
    EXPECT_FALSE(ProfileSaved());
    RunUntilLeft(0.3f, 5);
    EXPECT_EQ(AppState, FE_STATE_GETREADY);
    EXPECT_TRUE(ProfileSaved()) << "leaving play saves the profile";
    EXPECT_EQ(PLAY_RestartTimer, 0) << "the level read anew starts a fresh attempt";
}

TEST_F(AttemptEndTest, TiltTakesThreeAndAHalfSecondsUnlessTheLevelIsTheEditors)
{
    PLAY_TiltTimer = 1.0f;
    EndPass(0.35f);
    EXPECT_NEAR(PLAY_IrisClosure, 0.5f, 1e-4f);
    EndPass(0.35f);
    EXPECT_NEAR(PLAY_IrisClosure, 1.0f, 1e-4f);
    // Two frames have run already, so these seven make nine: 9 x 0.35 = 3.15 s. Up to two more
    // bring it to 3.85 s, past the 3.5 s mark.
    EXPECT_EQ(RunUntilLeft(0.35f, 7), 7) << "still failing after 3.15 s";
    EXPECT_EQ(AppState, FE_STATE_PLAYING);
    RunUntilLeft(0.35f, 2);
    EXPECT_EQ(AppState, FE_STATE_GETREADY);

    // The state has to be set back to playing, or RunUntilLeft would return 0 at once.
    AppState = FE_STATE_PLAYING;
    ED_InEditor = 1;
    PLAY_TiltTimer = 1.0f;
    EXPECT_EQ(RunUntilLeft(0.35f, 20), 20);
    EXPECT_EQ(PLAY_TiltTimer, 1.0f) << "test play only says so";
}

TEST_F(AttemptEndTest, ResultsWaitForContinueThenTheLevelSelectShowsTheNextLevel)
{
    // 0.25 is exact in binary, so four frames add up to exactly one second and test the limit
    // itself.
    for (int i = 0; i < 4; i++)
        EndPass(0.25f);
    EXPECT_FALSE(PLAY_Complete) << "the goals must hold for more than a second";
    EndPass(0.25f);
    ASSERT_TRUE(PLAY_Complete);
    ASSERT_EQ(PLAY_FindLevelSlot(), 0);
    EXPECT_EQ(player.stars[0], 5);
    // Times are stored in hundredths: 30 - 17.5 = 12.5 s is 1250. The score is then 5000 - 416 =
    // 4584.
    EXPECT_EQ(player.times[0], 1250);
    EXPECT_EQ(player.scores[0], 5000 - 1250 / 3);
    EXPECT_EQ(PLAY_ContinueTimer, 2.0f) << "held at 2 while the iris closes";

    // Forty frames are ten seconds, far longer than the timer needs to fall from 2 to 1, where it
    // waits for Continue.
    EXPECT_EQ(RunUntilLeft(0.25f, 40), 40) << "without Continue the results stay";
    EXPECT_EQ(PLAY_ContinueTimer, 1.0f);

    PLAY_ContinuePressed = 1;
    int frames = RunUntilLeft(0.25f, 10);
    EXPECT_EQ(frames, 4) << "1 -> below 0 in three frames of 0.25 s, then the leaving frame";
    EXPECT_EQ(AppState, FE_STATE_LEVELSELECT);
    EXPECT_EQ(player.PLV, 1);
    EXPECT_EQ(LSET_CurrentLevelIndex, 1);
    EXPECT_TRUE(ProfileSaved());
}

TEST_F(AttemptEndTest, NewBestMarks)
{
    // Each row meets the same new result: 5 stars, 1250 and 4584. Stars, time and score are judged
    // separately, a lower time being better, and a stored time of 0 counts as none.
    struct Case
    {
        int stars, time, score; // stored before
        int starsAfter, timeAfter, scoreAfter;
        bool newTime, newScore;
    } cases[] = {
        { 0, 0, 0, 5, 1250, 4584, true, true },         // nothing stored yet
        { 5, 1000, 4700, 5, 1000, 4700, false, false }, // all better already
        { 3, 2000, 4584, 5, 1250, 4584, true, false },  // stars replaced unmarked; an equal score stays
    };
    for (const Case& c : cases)
    {
        // Each row needs a fresh attempt and an empty profile, since the row before has already
        // completed the level.
        SetUp();
        // The slot must carry the current level's name for its values to be compared as that
        // level's record.
        strcpy(player.levelNames[0], "First roll");
        player.stars[0] = c.stars;
        player.times[0] = c.time;
        player.scores[0] = c.score;
        for (int i = 0; i < 5; i++)
            EndPass(0.25f);
        ASSERT_TRUE(PLAY_Complete);
        EXPECT_EQ(player.stars[0], c.starsAfter);
        EXPECT_EQ(player.times[0], c.timeAfter);
        EXPECT_EQ(player.scores[0], c.scoreAfter);
        EXPECT_EQ(PLAY_NewBestTime, c.newTime) << c.time;
        EXPECT_EQ(PLAY_NewBestScore, c.newScore) << c.score;
    }
}

TEST_F(AttemptEndTest, TestPlayCompletesWithoutARecord)
{
    ED_InEditor = 1;
    // 7.5 s of frames is well past the one second that completes a normal attempt.
    EXPECT_EQ(RunUntilLeft(0.25f, 30), 30);
    EXPECT_FALSE(PLAY_Complete);
    EXPECT_EQ(player.levelNames[0][0], 0);
    EXPECT_EQ(player.PLV, 0);
}

TEST_F(AttemptEndTest, LosingTheFocusPausesAndRegainingItDoesNotResume)
{
    APP_HasFocus = 0;
    HUD_PauseToggle();
    EXPECT_TRUE(PLAY_Paused);
    HUD_PauseToggle();
    EXPECT_TRUE(PLAY_Paused) << "a paused attempt stays paused";
    APP_HasFocus = 1;
    HUD_PauseToggle();
    EXPECT_TRUE(PLAY_Paused);
    HUD_MenuPressed = 1;
    HUD_PauseToggle();
    EXPECT_FALSE(PLAY_Paused) << "Esc resumes";

    // The key flag is cleared so that only the focus and the tip page decide the next call.
    HUD_MenuPressed = 0;
    APP_HasFocus = 0;
    strcpy(FE_TipPage, "PAG_TIP01");
    HUD_PauseToggle();
    EXPECT_FALSE(PLAY_Paused) << "a tip page on show is not paused by the focus";
}

} // namespace
