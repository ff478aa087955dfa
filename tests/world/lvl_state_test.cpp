// The level's life cycle: clearing, snapshot and restore, and the editor's test-play toggle.
#include <vector>

#include "lvl_fixture.h"
#include "world/con.h"
#include "world/wall.h"

namespace {

TEST_F(LevelTest, ClearEmptiesTheLevelButKeepsTheGravityInPlay)
{
    Load("GRV 1 0 0\nTIME 50\nSCR \"RED3\"\nBGC 0.1 0.1 0.1\nGRID 1 7 7\nBAL 0 0 Red 2\nWAL\nWPT 0 0 2\n"
         "CON 0 0 5 10 0 0\nEND\n");
    LVL_CurrentGravity = VEC_Make(0, 0, -1);
    LVL_Clear();
    EXPECT_EQ(BALL_Count, 0);
    EXPECT_EQ(WALL_Count, 0);
    EXPECT_EQ(CON_ContainerCount, 0);
    EXPECT_STREQ(LVL_Text, "");
    EXPECT_FLOAT_EQ(LVL_Gravity.z, 1);
    EXPECT_FLOAT_EQ(LVL_CurrentGravity.z, -1);
    EXPECT_FLOAT_EQ(LVL_BackColour[0], 0.5f);
    EXPECT_EQ(LVL_GridOn, 0);
    EXPECT_EQ(ED_GridRings, 4);
    EXPECT_EQ(LVL_TimeLimit, 0);
    EXPECT_EQ(LVL_Environment, 0);
    // Its snapshot is the empty level too.
    BALL_Add(BALL_TYPE_RED, 0, 0, 2, false);
    LVL_Restore();
    EXPECT_EQ(BALL_Count, 0);
}

TEST_F(LevelTest, RestoreBringsBackWhatPlayChanged)
{
    Load("GRV 0 0 1\nTIME 60\nBAL 0 0 Metal 2\nSON\nBAL 10 0 Bomb 2\nBAL 20 0 Red 2\nCON 0 30 5 10 0 0\n"
         "SCR \"RED1\"\nEND\n");
    LVL_Snapshot();
    EXPECT_FLOAT_EQ(PLAY_GameClock, 60 - 18 + 0.95f);

    // Play moves a ball, burns the fuse, deletes a ball and turns the gravity.
    BALL_Balls[0].position = VEC_Make(-30, 0, 5);
    BALL_Balls[1].fuse = 0.2f;
    BALL_Delete(2);
    LVL_Gravity = VEC_Make(1, 0, 0);
    PLAY_GameClock = 3;

    LVL_Restore();
    ASSERT_EQ(BALL_Count, 3);
    EXPECT_FLOAT_EQ(BALL_Balls[0].position.x, 0);
    EXPECT_FLOAT_EQ(BALL_Balls[0].previous.x, 0);
    EXPECT_EQ(BALL_Balls[1].fuse, 1) << "the bomb is lit anew";
    EXPECT_EQ(BALL_Balls[2].type, BALL_TYPE_RED);
    EXPECT_FLOAT_EQ(LVL_Gravity.z, 1);
    EXPECT_FLOAT_EQ(PLAY_GameClock, 60 - 18 + 0.95f);
    ASSERT_EQ(CON_ContainerCount, 1);
    EXPECT_STREQ(CON_Containers[0].goalText, "RED1");
    // The old processes end; the restored model ball has a new one.
    std::vector<int> indices = ProcessIndices();
    EXPECT_EQ(std::count(indices.begin(), indices.end(), 1), 1);
    EXPECT_EQ(std::count(indices.begin(), indices.end(), -1), (long)indices.size() - 1);
}

TEST_F(LevelTest, TestPlayToggleNeedsSpaceInTheEditorsLevel)
{
    Load("GRV 0 0 1\nBAL 0 0 Metal 2\nEND\n");
    const struct
    {
        uint8_t inEditor;
        int key;
    } ignored[] = { { 0, 0x20 }, { 1, 0x0D }, { 1, 0 } };
    for (const auto& c : ignored)
    {
        ED_InEditor = c.inEditor;
        ED_Active = 1;
        KEY_LastKey = c.key;
        LVL_ToggleTestPlay();
        EXPECT_EQ(ED_Active, 1) << (int)c.inEditor << " " << c.key;
    }

    // Space in the editor's level: test play starts from the level as edited.
    ED_InEditor = 1;
    ED_Active = 1;
    KEY_LastKey = 0x20;
    GameMode = 2;
    LVL_CurrentGravity = VEC_Make(-1, 0, 0);
    LVL_TurnAmount = 5;
    BALL_Balls[0].position = VEC_Make(7, 0, 7); // placed in the editor
    LVL_ToggleTestPlay();
    EXPECT_EQ(ED_Active, 0);
    EXPECT_EQ(GameMode, 0);
    EXPECT_FLOAT_EQ(LVL_CurrentGravity.z, 1);
    EXPECT_EQ(LVL_TurnAmount, 0);

    // Play moves the ball; Space again goes back to the level as it was edited.
    BALL_Balls[0].position = VEC_Make(-20, 0, -20);
    LVL_ToggleTestPlay();
    EXPECT_EQ(ED_Active, 1);
    EXPECT_FLOAT_EQ(BALL_Balls[0].position.x, 7);
}

} // namespace
