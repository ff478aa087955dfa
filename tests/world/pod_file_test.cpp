// The level file's lines of shapes, details, pods and meters: a level written, read back and
// written again gives the same tables and the same bytes, and odd values from a file are made safe.
#include "pod_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/app.h"
#include "platform/sys.h"

// Takes the level tables through real files in the "Custom" folder: LVL_Save writes them, LVL_Load
// reads them back, and the tests compare both the text and the tables. SaveText returns the bytes
// of a saved level, Load reads a level by name, and LoadText first writes hand-made text for it.
// Both tests use the tables that the base fixture emptied, so counts and indices start at zero.
struct LevelFileKindsTest : KindsTest
{
    std::string SaveText(const char16_t* name)
    {
        std::filesystem::create_directories(data.path + "/Custom");
        EXPECT_TRUE(LVL_Save(name, u"")) << Log();
        // Binary mode keeps the line ends as written, since two saves are compared byte for byte.
        std::ifstream in(data.path + "/Custom/" + Utf8(name) + ".lev", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void Load(const char16_t* name)
    {
        char16_t path[APP_PATH_MAX];
        std::string full = data.path + "/Custom/" + Utf8(name) + ".lev";
        SYS_Utf8ToUtf16(full.c_str(), path, APP_PATH_MAX);
        LVL_Load(path);
    }

    void LoadText(const std::string& text)
    {
        std::string full = data.path + "/Custom/odd.lev";
        std::filesystem::create_directories(data.path + "/Custom");
        // The stream is a temporary that ends with this statement, so the text is flushed and the
        // file closed before Load opens it.
        std::ofstream(full, std::ios::binary) << text;
        Load(u"odd");
    }

    // Cuts each UTF-16 unit down to one char, which is right only for ASCII names such as those
    // used here.
    static std::string Utf8(const char16_t* s)
    {
        std::string out;
        while (*s)
            out += (char)*s++;
        return out;
    }
};

TEST_F(LevelFileKindsTest, EveryKindsLinesReadBackIntoTheSameLevel)
{
    // A picture of 32 by 128 holds four square frames, which makes the detail using it an animated
    // one; TEX_D_STILL gets no such strip.
    Texture(400, "TEX_D_ANIM", 32, 128);
    ShapeBody* cross = SHA_Add(SHA_TYPE_CROSS, 1, 2, 3, 0.5f, 1.0f);
    ASSERT_NE(cross, nullptr);
    cross->fixed = 1;
    // The colour and animation setters take no index and act on the shape or detail added last, so
    // each call has to follow its own Add.
    SHA_SetColour(0.25f, 0.5f, 0.75f);
    ASSERT_NE(SHA_Add(SHA_TYPE_LINE, -20, 5, 2, 0, 0), nullptr);
    ASSERT_NE(DTL_Add("TEX_D_ANIM", 4, 5, 6, 7, 0.5f, 0.25f), nullptr);
    DTL_SetAnim(DTL_ANIM_PING, 0.125f);
    DTL_SetColour(0.1f, 0.2f, 0.3f);
    ASSERT_NE(DTL_Add("TEX_D_STILL", -4, -5, 2, 3, 0, 0), nullptr);
    DTL_SetAnim(DTL_ANIM_RAND, 2.0f); // a still detail's animation is not written
    POD_Add(POD_TypeByName("RedBlue"), 10, 20, 5, 1.5f, 0.75f, 2.5f, 7);
    POD_Add(POD_TypeByName("Metal"), -10, 20, 4, 0, 0, 1, 0);
    MET_Add(30, -5, 6, 0.4f);
    LVL_TimeLimit = 60;

    std::string first = SaveText(u"kinds");
    // Some entries span several lines to fix the order too. The second runs from the line shape
    // straight into the first detail, which shows that a shape with no colour set gets no RGB
    // line.
    const char* const expected[] = {
        "FIX\nSHA 1.000000 2.000000 Cross 3.000000 0.500000 1.000000\nRGB 0.250000 0.500000 0.750000\n",
        "\nSHA -20.000000 5.000000 Line 2.000000 0.000000 0.000000\nDTL TEX_D_ANIM",
        "DTL TEX_D_ANIM 4.000000 5.000000 6.000000 7.000000 0.500000 0.250000\nRGB 0.100000 0.200000 "
        "0.300000\n"
        "ANIM 1 0.125000\n",
        "DTL TEX_D_STILL -4.000000 -5.000000 2.000000 3.000000 0.000000 0.000000\n",
        "POD RedBlue 10.000000 20.000000 5.000000 1.500000 0.750000 2.500000 7\n",
        "POD Metal -10.000000 20.000000 4.000000 0.000000 0.000000 1.000000 0\n",
        "METER 30.000000 -5.000000 6.000000 0.400000\nEND\n",
    };
    for (const char* line : expected)
        EXPECT_NE(first.find(line), std::string::npos) << line << "\nin\n" << first;
    EXPECT_EQ(first.find("ANIM 2"), std::string::npos);

    Load(u"kinds");
    EXPECT_EQ(SHA_Count, 2);
    EXPECT_EQ(SHA_Shapes[0].fixed, 1);
    // FIX holds for the one shape after it and must not carry over to the next.
    EXPECT_EQ(SHA_Shapes[1].fixed, 0);
    EXPECT_EQ(SHA_Shapes[0].colour[2], 0.75f);
    EXPECT_EQ(BALL_Count, 14) << "member balls are made again, not read";
    ASSERT_EQ(DTL_Count, 2);
    EXPECT_EQ(DTL_Details[0].animType, DTL_ANIM_PING);
    EXPECT_EQ(DTL_Details[0].animSpeed, 0.125f);
    EXPECT_EQ(DTL_Details[0].frames, 4);
    // The RAND set above was never written, so the detail comes back with the default animation.
    EXPECT_EQ(DTL_Details[1].animType, DTL_ANIM_LOOP);
    ASSERT_EQ(POD_Count, 2);
    EXPECT_EQ(POD_Pods[0].type, POD_TypeByName("RedBlue"));
    EXPECT_EQ(POD_Pods[0].amount, 7);
    EXPECT_EQ(POD_Pods[0].justLaunched, -1);
    ASSERT_EQ(MET_Count, 1);
    EXPECT_EQ(MET_Meters[0].limit, 0.4f);
    // Saving the loaded level again also covers the fields not checked one by one above.
    EXPECT_EQ(SaveText(u"kinds"), first);
}

TEST_F(LevelFileKindsTest, OddValuesFromAFileAreMadeSafe)
{
    Texture(400, "TEX_D_ERROR", 32, 32);
    Texture(401, "TEX_D_ANIM", 32, 128);
    // Each line holds something a saved level would not: an unknown pod type or shape name, a
    // negative amount, a zero limit, animation speeds of 0 and -4, and a texture name too long for
    // its field. SON stands before a pod to show that it does not reach the ball further down.
    LoadText("PUZZLE1.000000\n"
             "SON\nPOD nothing 0 0 4 0 0 0 -3\n"
             "BAL 20 20 Stop 2\n"
             "METER 10 10 5 0\nMETER -10 10 5 0.2\n"
             "DTL TEX_D_ANIM 0 0 5 5 0 0\nANIM 0 0\n"
             "DTL TEX_D_A_NAME_FAR_LONGER_THAN_THIRTY_ONE_CHARACTERS 0 0 5 5 0 0\nANIM 1 -4\n"
             "SHA 0 0 Hexagon 3 0 0\nRGB 0.1 0.1 0.1\n"
             "END\n");
    ASSERT_EQ(POD_Count, 1);
    EXPECT_EQ(POD_Pods[0].type, 0) << "an unknown pod type is Metal";
    EXPECT_EQ(POD_Pods[0].amount, -3);
    ASSERT_EQ(BALL_Count, 1);
    EXPECT_FALSE(BALL_Balls[0].stopped) << "the pod used up the SON line";
    ASSERT_EQ(MET_Count, 2);
    EXPECT_EQ(MET_Meters[0].limit, 0.01f);
    ASSERT_EQ(DTL_Count, 2);
    EXPECT_EQ(DTL_Details[0].animSpeed, 0.01f);
    EXPECT_EQ(DTL_Details[1].animSpeed, 0.01f);
    EXPECT_EQ(strlen(DTL_Details[1].textureName), 31u);
    // No texture has the shortened name, so the detail falls back to the slot of TEX_D_ERROR.
    EXPECT_EQ(DTL_Details[1].texture, 400);
    ASSERT_EQ(SHA_Count, 1);
    EXPECT_EQ(SHA_Shapes[0].type, SHA_TYPE_NULL);

    // A spent pod with a pause of 0, a meter at its limits in the editor view: every pass runs on
    // finite numbers.
    LVL_CurrentGravity = Floor(0.2f);
    // The tilt of 0.2 is well past the first meter's limit of 0.01; the editor view keeps that
    // meter from bursting while all the kinds are drawn.
    ED_Active = 1;
    for (int n = 0; n < 30; n++)
    {
        TIME_GameTime += 0.02f;
        DTL_Draw();
        SHA_Update();
        POD_Draw();
        MET_Draw();
        EndFrame();
    }
    // Outside the editor the pod's launching runs as well, here for 30 passes of 0.02 s. With an
    // amount of -3 and a pause of 0 it must launch nothing, stay in the table and keep its
    // rotation finite.
    ED_Active = 0;
    for (int n = 0; n < 30; n++)
    {
        POD_Draw();
        EndFrame();
    }
    EXPECT_EQ(POD_Count, 1);
    EXPECT_EQ(POD_Pods[0].launched, 0);
    EXPECT_TRUE(std::isfinite(POD_Pods[0].rot));
    EXPECT_TRUE(std::isfinite(DTL_Details[0].clock));
}
