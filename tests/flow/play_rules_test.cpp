// The attempt's rules without a screen: stars from the game clock, the score, the time text, the
// current player's level slots and best records, the totals and the level step after Continue.
#include <gtest/gtest.h>

#include <cstring>

#include "play_fixture.h"

namespace {

// Checks the rules that turn an attempt's clock into stars, score and time text, and those that
// keep a player's records. Records sit in a table of slots found by level name; looking for a slot
// may take a free one, while reading a best record leaves the table as it is. Times are whole
// hundredths of a second throughout. The fixture's set of three named levels and its empty player
// are the starting point.
TEST_F(PlayTest, StarsScoreAndTimeText)
{
    // The clock may run below zero, and each five seconds of that cost a star, down to one. The
    // limits belong to the better side: -5 still gives 4 stars and -5.01 gives 3.
    struct Case
    {
        float gameClock;
        int stars;
    } stars[] = { { 12.0f, 5 },  { 0.0f, 5 },   { -0.01f, 4 },  { -5.0f, 4 },  { -5.01f, 3 },
                  { -10.0f, 3 }, { -15.0f, 2 }, { -19.99f, 1 }, { -400.0f, 1 } };
    for (const Case& c : stars)
    {
        PLAY_GameClock = c.gameClock;
        EXPECT_EQ(PLAY_StarsFromTime(), c.stars) << c.gameClock;
    }

    EXPECT_EQ(PLAY_Score(5, 0), 5000);
    // One point goes for every three hundredths, rounded down: 1234 / 3 = 411.
    EXPECT_EQ(PLAY_Score(5, 1234), 5000 - 411);
    EXPECT_EQ(PLAY_Score(1, 2999), 1);
    EXPECT_EQ(PLAY_Score(1, 3000), 0);
    // 90000 would take off 30000 points from 1000, so the score is held at 0.
    EXPECT_EQ(PLAY_Score(1, 90000), 0);

    EXPECT_STREQ(PLAY_FormatTime(0), "0:00.00");
    EXPECT_STREQ(PLAY_FormatTime(6543), "1:05.43");
    // Minutes are not carried into hours: 360001 is 60 minutes and one hundredth.
    EXPECT_STREQ(PLAY_FormatTime(360001), "60:00.01");
    // Two results can be in use at once.
    const char* a = PLAY_FormatTime(100);
    const char* b = PLAY_FormatTime(200);
    EXPECT_STREQ(a, "0:01.00");
    EXPECT_STREQ(b, "0:02.00");
}

TEST_F(PlayTest, LevelSlotsAreFoundTakenAndRunOut)
{
    strcpy(player.levelNames[0], "Other level");
    // Slot 1 is left free ahead of this one, so an answer of 2 shows that the whole table is
    // searched for the name before a free slot is taken.
    strcpy(player.levelNames[2], "FIRST ROLL");
    // The level's own slot, compared without case, before any free one.
    EXPECT_EQ(PLAY_FindLevelSlot(), 2);

    LSET_CurrentLevelIndex = 1;
    EXPECT_EQ(PLAY_FindLevelSlot(), 1) << "the first free slot is taken";
    EXPECT_STREQ(player.levelNames[1], "Second");
    EXPECT_EQ(PLAY_FindLevelSlot(), 1);

    // Fills only the free slots, so that the third level finds neither its name nor room.
    for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        if (!player.levelNames[i][0])
            snprintf(player.levelNames[i], PLR_LEVEL_NAME_SIZE, "Filler %d", i);
    LSET_CurrentLevelIndex = 2;
    EXPECT_EQ(PLAY_FindLevelSlot(), -1) << "a full table keeps no record";

    PLR_Current = nullptr;
    EXPECT_EQ(PLAY_FindLevelSlot(), -1);
}

TEST_F(PlayTest, LongAndWideNamesKeepASlotOfTheirOwn)
{
    UseSet({ { u"LEV_A", u"A level whose name runs on well past the slot", u"" },
             { u"LEV_B", u"\u0423\u0440\u043e\u0432\u0435\u043d\u044c", u"" },
             { u"LEV_C", u"\u0417\u0430\u0434\u0430\u0447\u0430", u"" },
             { u"LEV_D", u"", u"" } });
    int slots[3];
    for (int i = 0; i < 3; i++)
    {
        LSET_CurrentLevelIndex = i;
        // The first call takes a slot and the second must find it again, which works only if the
        // stored, shortened or converted name is formed the same way both times.
        slots[i] = PLAY_FindLevelSlot();
        ASSERT_GE(slots[i], 0);
        EXPECT_EQ(PLAY_FindLevelSlot(), slots[i]) << "the level finds the slot it took";
        EXPECT_LT(strlen(player.levelNames[slots[i]]), (size_t)PLR_LEVEL_NAME_SIZE);
    }
    EXPECT_NE(slots[1], slots[2]) << "names beyond Latin-1 do not share a slot";
    LSET_CurrentLevelIndex = 3;
    EXPECT_EQ(PLAY_FindLevelSlot(), -1) << "an entry without a name keeps no record";
}

TEST_F(PlayTest, BestRecordTotalsAndTheNextLevel)
{
    strcpy(player.levelNames[7], "first roll");
    player.stars[7] = 4;
    player.times[7] = 12345;
    player.scores[7] = 3900;
    // Slot 9 has no level name, yet its stars and score count towards the totals: 4 + 2 and 3900 +
    // 100.
    player.stars[9] = 2;
    player.scores[9] = 100;
    PLAY_SetTotals();
    EXPECT_EQ(PLAY_TotalStars, 6);
    EXPECT_EQ(PLAY_TotalScore, 4000);
    EXPECT_EQ(PLAY_LevelBest.stars, 4);
    // 12345 hundredths are 123.45 s, so 2 minutes, 3 seconds and 45 hundredths.
    EXPECT_EQ(PLAY_LevelBest.minutes, 2);
    EXPECT_EQ(PLAY_LevelBest.seconds, 3);
    EXPECT_EQ(PLAY_LevelBest.centiseconds, 45);
    EXPECT_EQ(PLAY_LevelBest.score, 3900);

    LSET_CurrentLevelIndex = 1;
    // The second level has no record, so the values left from the first must be cleared to 0.
    PLAY_GetLevelBest();
    EXPECT_EQ(PLAY_LevelBest.stars, 0);
    EXPECT_EQ(PLAY_LevelBest.score, 0);
    EXPECT_EQ(player.levelNames[0][0], 0) << "reading a record takes no slot";

    player.PLV = 119;
    player.CLV = 3;
    PLAY_AdvanceLevel();
    EXPECT_EQ(player.PLV, 120) << "no bound until the level select";
    // With the custom set chosen the step goes to CLV, and PLV stays where it was.
    FE_CustomSet = 1;
    PLAY_AdvanceLevel();
    EXPECT_EQ(player.CLV, 4);
    EXPECT_EQ(player.PLV, 120);
}

} // namespace
