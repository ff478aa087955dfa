// The level file's lines of containers, walls, curved walls and doors: read into the tables in any
// order, written back in the writer's order with their goal, colour and start-on lines, and the
// wall table's limits as a file meets them.
#include <string>

#include "lvl_fixture.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/wall.h"

namespace {

// The same text opens both the input and the expected saved file, so it has to be in the writer's
// own form, with six decimals on the gravity line. A value written any other way would load but
// fail the comparison after LVL_Save.
const char* const HEADER =
    "PUZZLE1.000000\n\nGRV 0.000000 0.000000 1.000000\nTIME 60\nBEST 0\nENV 1\nGRID 0 4 4\n";

TEST_F(LevelTest, KindsReadAndWriteTheirLines)
{
    // The kinds are deliberately mixed, unlike the saved order. An SCR or RGB line belongs to the
    // object before it: 0.1 0.2 0.3 colours the first container, 0.9 0.5 0.5 the curved wall and
    // 0.3 0.3 0.9 the wall.
    Load(std::string(HEADER) +
         "SON\nDOR forcefield 0 30 10 30 2 1 1.5\nCON -20 0 6 10.5 1 0.25\nSCR \"METAL2\"\nRGB 0.1 0.2 0.3\n"
         "CWA 5 6 12 1.5 0.75 2 -0.5\nRGB 0.9 0.5 0.5\nWAL\nWPT 0 -20 2\nWPT 20 -20 3\nRGB 0.3 0.3 0.9\n"
         "DOR Normal -5 -5 5 -5 1.5 0 0\nCON 20 0 4 0 0 0\nEND\n");
    ASSERT_EQ(DOR_Count, 2);
    EXPECT_EQ(DOR_Doors[0].type, DOR_FORCEFIELD);
    EXPECT_EQ(DOR_Doors[0].on, 1);
    EXPECT_EQ(DOR_Doors[1].on, 0) << "SON is used up by the door after it";
    ASSERT_EQ(CWA_Count, 1);
    EXPECT_EQ(CWA_Walls[0].gap, 0.75f);
    EXPECT_EQ(CWA_Walls[0].rot, 2.0f);
    EXPECT_EQ(CWA_Walls[0].colour[0], 0.9f);
    ASSERT_EQ(CON_ContainerCount, 2);
    EXPECT_STREQ(CON_Containers[0].goalText, "METAL2");
    EXPECT_EQ(CON_Containers[0].colour[2], 0.3f);
    EXPECT_STREQ(CON_Containers[1].goalText, "");

    ASSERT_TRUE(LVL_Save(u"kinds", u"EDITOR"));
    // The save groups walls, curved walls, containers and doors, and keeps load order within a
    // kind. The second container has neither goal nor colour line, so none is written, and SON
    // appears only before the door that starts on.
    EXPECT_EQ(data.Read("Custom/kinds.lev"),
              std::string(HEADER) +
                  "WAL\nWPT 0.000000 -20.000000 2.000000\nWPT 20.000000 -20.000000 3.000000\n"
                  "RGB 0.300000 0.300000 0.900000\n"
                  "CWA 5.000000 6.000000 12.000000 1.500000 0.750000 2.000000 -0.500000\n"
                  "RGB 0.900000 0.500000 0.500000\n"
                  "CON -20.000000 0.000000 6.000000 10.500000 1.000000 0.250000\nSCR \"METAL2\"\n"
                  "RGB 0.100000 0.200000 0.300000\n"
                  "CON 20.000000 0.000000 4.000000 0.000000 0.000000 0.000000\n"
                  "SON\nDOR Forcefield 0.000000 30.000000 10.000000 30.000000 2.000000 1.000000 1.500000\n"
                  "DOR Normal -5.000000 -5.000000 5.000000 -5.000000 1.500000 0.000000 0.000000\nEND\n");
}

TEST_F(LevelTest, AFileOfThirtyOneWallsKeepsThirtyAndFillsTheLast)
{
    // This point comes before any WAL line. Its x is 1, so had it been kept, the first wall would
    // not start at x 0.
    std::string text = std::string(HEADER) + "WPT 1 1 1\n";
    // Each point's x is the number of the wall it was written for, which later shows whose points
    // ended up in which slot.
    for (int w = 0; w < WALL_CAPACITY + 1; w++)
    {
        text += "WAL\n";
        for (int p = 0; p < 20; p++)
            text += "WPT " + std::to_string(w) + " " + std::to_string(p) + " 1\n";
    }
    text += "RGB 1 0 0\nEND\n";
    Load(text);
    ASSERT_EQ(WALL_Count, WALL_CAPACITY);
    EXPECT_EQ(WALL_Lines[0].pointCount, 20) << "the point before the first wall is dropped";
    EXPECT_EQ(WALL_Lines[0].points[0].x, 0.0f);
    // The refused wall's points run on into the last kept wall, which already holds 20, until
    // WALL_MAX_POINTS is reached. That is why its final point carries x 30 and not 29.
    const WallLine& last = WALL_Lines[WALL_CAPACITY - 1];
    EXPECT_EQ(last.pointCount, WALL_MAX_POINTS);
    EXPECT_EQ(last.points[WALL_MAX_POINTS - 1].x, (float)WALL_CAPACITY) << "the 31st wall's points";
    // The colour line would have made this 1, so 0.5 shows that the default was left alone.
    EXPECT_EQ(last.colour[0], 0.5f) << "the refused wall's colour line has no target";
}

} // namespace
