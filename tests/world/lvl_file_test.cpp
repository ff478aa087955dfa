// The level file: the reader's tags, targets and time-limit rule, bad values and unknown words,
// the writer's exact bytes, a save that reads back the same, and the names that become paths.
#include <cmath>
#include <functional>
#include <sys/stat.h>

#include "lvl_fixture.h"
#include "world/con.h"
#include "world/met.h"
#include "world/pod.h"

namespace {

// Runs the level reader and writer on files in the fixture's data folder and looks at the globals,
// the log and the disk afterwards. The reader cases pair a text with a check that must run
// straight after its load, while the globals still describe that level. The writer tests build a
// level by hand or load one, save it under Custom by passing EDITOR as the folder, and compare the
// bytes. The last tests cover refused names, saves that fail and the choice of folder.
struct ReaderCase
{
    const char* name;
    const char* text;
    // An ASSERT that fails in here returns from the lambda only, so the loop goes on to the next
    // case.
    std::function<void()> check;
};

TEST_F(LevelTest, ReaderTagsAndTargets)
{
    // The limit is TIME less BEST, and never under 10. TIME sets BEST to 30 % of itself, so TIME
    // 100 alone leaves 70, and a BEST 20 read before it is lost; a BEST after it counts, so 12
    // less 5 is 7 and is raised to 10.
    const ReaderCase cases[] = {
        { "time without best keeps 70 %", "TIME 100\nEND\n", [] { EXPECT_FLOAT_EQ(LVL_TimeLimit, 70); } },
        { "best 0 keeps the whole limit", "TIME 100\nBEST 0\nEND\n",
          [] { EXPECT_FLOAT_EQ(LVL_TimeLimit, 100); } },
        { "a limit below 10 is raised", "TIME 12\nBEST 5\nEND\n",
          [] { EXPECT_FLOAT_EQ(LVL_TimeLimit, 10); } },
        { "time overwrites an earlier best", "BEST 20\nTIME 100\nEND\n",
          [] { EXPECT_FLOAT_EQ(LVL_TimeLimit, 70); } },
        { "first SCR is the level's, later ones before an object and after a ball are dropped",
          "SCR \"RED3\"\nSCR \"BLUE2\"\nBAL 0 0 Metal 2\nSCR \"GREEN1\"\nEND\n",
          [] { EXPECT_STREQ(LVL_Text, "RED3"); } },
        { "SCR keeps 31 characters", "SCR \"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"\nEND\n",
          [] { EXPECT_STREQ(LVL_Text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"); } },
        { "SON before POD is used up by the pod", "SON\nPOD Metal 0 0 5 0 0 1 1\nBAL 10 0 Bomb 2\nEND\n",
          [] {
              // The count is asserted before the index, so a ball that failed to load is not read
              // from a stale slot.
              ASSERT_EQ(BALL_Count, 1);
              EXPECT_EQ(BALL_Balls[0].on, 0);
              EXPECT_EQ(BALL_Balls[0].fuse, 0);
          } },
        { "SON lights the next ball", "SON\nBAL 10 0 Bomb 2\nBAL 20 0 Bomb 2\nEND\n",
          [] {
              ASSERT_EQ(BALL_Count, 2);
              // A bomb that starts on has its fuse at 1; the second ball shows that one SON serves
              // one object.
              EXPECT_EQ(BALL_Balls[0].fuse, 1);
              EXPECT_EQ(BALL_Balls[1].on, 0);
          } },
        { "longer words read as their first three characters",
          "METERS 1 2 3 0.5\nTIMER 50\nENVIRONMENT 7\nEND\n",
          [] {
              EXPECT_EQ(MET_Count, 1);
              // TIMER is read as TIM, and 50 less 30 % is 35.
              EXPECT_FLOAT_EQ(LVL_TimeLimit, 35);
              EXPECT_EQ(LVL_Environment, 7);
          } },
        { "CR LF line ends and any case in type names", "TIME 100\r\nBEST 0\r\nBAL 1.5 -2 mEtAl 3\r\nEND\r\n",
          [] {
              EXPECT_FLOAT_EQ(LVL_TimeLimit, 100);
              ASSERT_EQ(BALL_Count, 1);
              EXPECT_EQ(BALL_Balls[0].type, BALL_TYPE_METAL);
              // The two numbers of BAL are x and z, the floor axes; the line has none for y.
              EXPECT_FLOAT_EQ(BALL_Balls[0].position.x, 1.5f);
              EXPECT_FLOAT_EQ(BALL_Balls[0].position.z, -2.0f);
          } },
        { "a /// word skips the rest of its line", "///BAL 1 1 Metal 1 on this line\nBAL 2 2 Red 1\n",
          [] {
              ASSERT_EQ(BALL_Count, 1);
              EXPECT_EQ(BALL_Balls[0].type, BALL_TYPE_RED);
          } },
        { "no END ends at the end of the file", "TIME 40\nBEST 0\nBAL 0 0 Blue 2",
          [] {
              // The file stops right after the ball's radius, without a line end, and the ball
              // must still be complete.
              EXPECT_FLOAT_EQ(LVL_TimeLimit, 40);
              EXPECT_EQ(BALL_Count, 1);
          } },
        { "nothing after END is read", "BAL 0 0 Blue 2\nEND\nBAL 5 5 Blue 2\n",
          [] { EXPECT_EQ(BALL_Count, 1); } },
        { "RGB after a ball colours the container before it",
          "CON 0 0 5 10 0 0\nBAL 1 1 Metal 1\nRGB 0.1 0.2 0.3\nEND\n",
          [] {
              ASSERT_EQ(CON_ContainerCount, 1);
              EXPECT_FLOAT_EQ(CON_Containers[0].colour[0], 0.1f);
              EXPECT_FLOAT_EQ(CON_Containers[0].colour[2], 0.3f);
          } },
        { "SCR after a container is its goal, cut to 15", "CON 0 0 5 10 0 0\nSCR \"RED12345678901234\"\n",
          [] {
              ASSERT_EQ(CON_ContainerCount, 1);
              EXPECT_STREQ(CON_Containers[0].goalText, "RED123456789012");
              // This is the first SCR of the file, yet the container before it claims it and the
              // level's own goal stays empty.
              EXPECT_STREQ(LVL_Text, "");
          } },
        { "an unknown ball name is type 0, a long word matches nothing",
          "BAL 0 0 Purple 2\nBAL 5 0 MetalMetalMetalMetalMetalMetalMetalMetalMetalMetalMetalMetalMetal 2\n",
          [] {
              // A ball of unknown type is kept as type 0, not dropped, and the long word must not
              // pass for Metal because it begins with it.
              ASSERT_EQ(BALL_Count, 2);
              EXPECT_EQ(BALL_Balls[0].type, BALL_TYPE_NULL);
              EXPECT_EQ(BALL_Balls[1].type, BALL_TYPE_NULL);
          } },
        { "gravity is made a unit floor direction", "GRV 3 7 4\n",
          [] {
              // The y of 7 is dropped before the length is taken: (3, 4) has length 5, giving 0.6
              // and 0.8. With y kept the length would be about 8.6.
              EXPECT_FLOAT_EQ(LVL_Gravity.x, 0.6f);
              EXPECT_FLOAT_EQ(LVL_Gravity.y, 0.0f);
              EXPECT_FLOAT_EQ(LVL_Gravity.z, 0.8f);
              EXPECT_FLOAT_EQ(LVL_CurrentGravity.x, 0.6f);
          } },
        { "zero and non-finite gravity is (0, 0, 1)", "GRV nan 0 inf\n",
          [] {
              // Both nan and inf are read as 0, which leaves a vector without a direction, so the
              // default takes its place.
              EXPECT_EQ(LVL_Gravity.x, 0.0f);
              EXPECT_EQ(LVL_Gravity.z, 1.0f);
          } },
        { "grid rings and spokes stay within 0..9", "GRID 5 20 -3\n",
          [] {
              // The first number is only a switch, so 5 becomes 1; then 20 is cut to 9 and -3
              // raised to 0.
              EXPECT_EQ(LVL_GridOn, 1);
              EXPECT_EQ(ED_GridRings, 9);
              EXPECT_EQ(ED_GridSpokes, 0);
          } },
        { "integers saturate, MAX is cleared after the load", "ENV 99999999999\nMAX 5\nBGC 0.1 0.2 0.3\n",
          [] {
              EXPECT_EQ(LVL_Environment, INT_MAX);
              // The saturated number names no environment, and the load goes on with this flag
              // set.
              EXPECT_EQ(ENV_Missing, 1);
              EXPECT_EQ(LVL_Max, 0);
              EXPECT_FLOAT_EQ(LVL_BackColour[1], 0.2f);
          } },
        { "huge numbers are kept within the file's bound, tiny ones are 0", "BAL 1e30 -1e99 Metal 1e-60\n",
          [] {
              // A float could hold 1e30, so it is the file's bound that applies there, while -1e99
              // would overflow to infinity without it. 1e-60 is below the smallest float and
              // becomes 0.
              ASSERT_EQ(BALL_Count, 1);
              EXPECT_EQ(BALL_Balls[0].position.x, LVL_FILE_NUMBER_LIMIT);
              EXPECT_EQ(BALL_Balls[0].position.z, -LVL_FILE_NUMBER_LIMIT);
              EXPECT_EQ(BALL_Balls[0].radius, 0.0f);
          } },
        { "a non-finite limit reads as 0", "TIME inf\n", [] { EXPECT_FLOAT_EQ(LVL_TimeLimit, 10); } },
        { "an SCR cut off by the end of the file", "SCR \"RED", [] { EXPECT_STREQ(LVL_Text, "RED"); } },
    };
    for (const ReaderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the ball and container counts also show that a load
        // starts from a cleared level.
        Load(c.text);
        c.check();
    }
}

TEST_F(LevelTest, UnknownWordsAreLoggedOncePerFileAndSkipped)
{
    // Only its case makes "tim" unknown: tags need capitals, though ball type names do not. Its
    // 100 has to be skipped too, and the TIME after it still read.
    Load("tim 100\nXYZ\nTIME 20\nBAL 0 0 Red 2\nEND\n", "odd.lev");
    EXPECT_FLOAT_EQ(LVL_TimeLimit, 14); // 20 - 30 %
    EXPECT_EQ(BALL_Count, 1);
    // An unknown word is logged but does not end the program.
    EXPECT_EQ(APP_Quit, 0);
    std::string log = Log();
    EXPECT_NE(log.find("Illegal Tag : AR01 : \"tim\""), std::string::npos) << log;
    EXPECT_NE(log.find("odd.lev"), std::string::npos);
    EXPECT_EQ(log.find("XYZ"), std::string::npos) << "one entry per file";
}

TEST_F(LevelTest, MissingFileGivesTheClearedLevel)
{
    // Loaded first so that there is something to clear: one ball and a limit of 63.
    Load("BAL 0 0 Red 2\nTIME 90\n");
    LVL_Load(data.Wide("nowhere.lev").c_str());
    EXPECT_EQ(BALL_Count, 0);
    EXPECT_EQ(LVL_Environment, 1);
    EXPECT_FLOAT_EQ(LVL_TimeLimit, 10);
    EXPECT_NE(Log().find("Level file not found"), std::string::npos);
}

// The level of the writer's own example: gravity (0, 0, 1), limit 60, the goal "MAG", a Metal ball
// and a Magnet ball that starts on, default colours.
static void MakeExampleLevel()
{
    // The globals are set directly, so the writer is tested without relying on the reader.
    LVL_Gravity = VEC_Make(0, 0, 1);
    LVL_TimeLimit = 60;
    LVL_Environment = 1;
    strcpy(LVL_Text, "MAG");
    BALL_Add(BALL_TypeByName("Metal"), 0, 10, 2, false);
    BALL_Add(BALL_TypeByName("Magnet"), 5, 10, 2.5f, true);
}

// The limit is written as it stands with BEST 0, because without that line a reader would take off
// 30 % again and make 42 of 60. Default colours get no line, and SON comes before the ball it
// lights.
static const char EXAMPLE[] = "PUZZLE1.000000\n"
                              "\n"
                              "GRV 0.000000 0.000000 1.000000\n"
                              "TIME 60\n"
                              "BEST 0\n"
                              "ENV 1\n"
                              "GRID 0 4 4\n"
                              "SCR \"MAG\"\n"
                              "BAL 0.000000 10.000000 Metal 2.000000\n"
                              "SON\n"
                              "BAL 5.000000 10.000000 Magnet 2.500000\n"
                              "END\n";

TEST_F(LevelTest, WriterProducesTheExampleByteForByte)
{
    MakeExampleLevel();
    ASSERT_TRUE(LVL_Save(u"example", u"EDITOR"));
    EXPECT_EQ(data.Read("Custom/example.lev"), EXAMPLE);
    // A successful save also makes the saved name the current level's name.
    EXPECT_EQ(std::u16string(LVL_Name), u"example");
    // The text is written under a .tmp name first and then takes its final one, so none may
    // remain.
    EXPECT_FALSE(std::filesystem::exists(data.Join("Custom/example.lev.tmp")));
}

TEST_F(LevelTest, SaveAfterLoadReadsBackTheSame)
{
    // A level with the reduced limit, colours, a shape, walls, a container goal, a door and a meter.
    Load("PUZZLE1.000000\nGRV 0.6 0 0.8\nTIME 100\nENV 1\nGRID 1 6 8\nSCR \"RED3 MAG\"\n"
         "BGC 0.2 0.3 0.4\nAMB 0.5000001 0.5 0.5\nSON\nBAL 1 2 Stop 3\nFIX\nSHA 10 10 Cross 4 0.5 0\n"
         "RGB 0.9 0.1 0.1\nWAL\nWPT 0 -20 2\nWPT 20 -20 2\nRGB 0.3 0.3 0.9\nCON -20 0 6 10 1 0\n"
         "SCR \"RED3\"\nSON\nDOR Forcefield 0 30 10 30 2 1 1\nMETER 30 0 3 0.4\nEND\n",
         "source.lev");
    EXPECT_FLOAT_EQ(LVL_TimeLimit, 70);
    ASSERT_TRUE(LVL_Save(u"first", u"EDITOR"));
    std::string first = data.Read("Custom/first.lev");
    // The source said TIME 100; the reduced 70 is what is saved, and BEST 0 keeps it from
    // shrinking to 49 on the next load.
    EXPECT_NE(first.find("TIME 70\nBEST 0\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("AMB"), std::string::npos) << "a colour that writes as 0.5 is the default";

    LVL_LoadByName(u"first", u"EDITOR");
    EXPECT_FLOAT_EQ(LVL_TimeLimit, 70);
    ASSERT_TRUE(LVL_Save(u"second", u"EDITOR"));
    // The second save is compared with the first, not with the source, whose long METER tag and
    // near-default AMB the writer does not repeat.
    EXPECT_EQ(data.Read("Custom/second.lev"), first);
}

TEST_F(LevelTest, NamesThatWouldLeaveTheFolderAreRefused)
{
    MakeExampleLevel();
    // Both kinds of slash, the parent folder, an empty name, a control character and a name of 36
    // characters.
    for (const char16_t* name :
         { u"../escape", u"a/b", u"a\\b", u"", u"..", u"tab\tname", u"a name of more than thirty-one chars" })
    {
        EXPECT_FALSE(LVL_Save(name, u"EDITOR"));
        EXPECT_FALSE(LVL_NameIsSafe(name));
    }
    EXPECT_TRUE(LVL_NameIsSafe(u"My Level 2.v1"));
    // This is where ../escape would land when taken from Custom.
    EXPECT_FALSE(std::filesystem::exists(data.Join("escape.lev")));
    EXPECT_NE(Log().find("level name refused"), std::string::npos);

    // The example's two balls are still loaded here, so the count of 0 below shows that the
    // refused load cleared them, while the name stays that of the last save.
    ASSERT_TRUE(LVL_Save(u"kept", u"EDITOR"));
    LVL_LoadByName(u"../kept", u"EDITOR");
    EXPECT_EQ(BALL_Count, 0) << "a refused name loads the cleared level";
    EXPECT_EQ(std::u16string(LVL_Name), u"kept");
}

TEST_F(LevelTest, FailedSaveLeavesNoFileBehind)
{
    MakeExampleLevel();
    // A folder in the file's place: the new file cannot take its name.
    std::filesystem::create_directories(data.Join("Custom/blocked.lev"));
    EXPECT_FALSE(LVL_Save(u"blocked", u"EDITOR"));
    EXPECT_TRUE(std::filesystem::is_directory(data.Join("Custom/blocked.lev")));
    // The failure comes when the finished file should take its name, so the temporary one has to
    // be removed again.
    EXPECT_FALSE(std::filesystem::exists(data.Join("Custom/blocked.lev.tmp")));
    EXPECT_NE(Log().find("LVL_Save : cannot write"), std::string::npos);

    // With Custom itself gone the save fails too; it does not create the folder.
    std::filesystem::remove_all(data.Join("Custom"));
    EXPECT_FALSE(LVL_Save(u"nofolder", u"EDITOR"));
}

TEST_F(LevelTest, LoadByNameChoosesTheFolder)
{
    data.Write("Custom/mine.lev", "BAL 0 0 Red 2\nBAL 5 0 Red 2\nEND\n");
    LVL_LoadByName(u"mine", u"EDITOR");
    EXPECT_EQ(BALL_Count, 2);
    EXPECT_EQ(std::u16string(LVL_Name), u"mine");
    EXPECT_EQ(std::u16string(LVL_CustomFolder), u"EDITOR");

    // Without a custom folder the level comes from the current level set's folder, which the
    // stand-in of the level sets leaves empty: no such file.
    LVL_LoadByName(u"mine", u"");
    // mine.lev still lies in Custom, so 0 balls show that the load does not fall back to that
    // folder.
    EXPECT_EQ(BALL_Count, 0);
    EXPECT_EQ(std::u16string(LVL_CustomFolder), u"");
}

} // namespace
