// The splash sequence: its phases in order, clicks that end them, the maker page's pieces.
#include <cmath>
#include <string>

#include "graphics/image_files.h"
#include "ui/spl.h"
#include "ui_fixture.h"

namespace {

class SplashTest : public UiDrawTest
{
  protected:
    bool Frame(bool click, float seconds = 0.05f)
    {
        TIME_GameSeconds = TIME_FrameSeconds = seconds;
        MOUSE_LeftPressed = click;
        quads.clear();
        return SPL_DrawPhase();
    }

    static std::string Bmp(int w, int h)
    {
        image_files::Bytes pixels((size_t)w * h * 3, 200);
        image_files::Bytes file = image_files::MakeBMP(w, h, 24, 0, {}, pixels);
        return std::string(file.begin(), file.end());
    }
};

TEST_F(SplashTest, WithoutContentNothingIsDrawnAndItEndsInTheSecondFrame)
{
    SPL_Begin();
    EXPECT_FALSE(Frame(false));
    EXPECT_TRUE(quads.empty());
    EXPECT_TRUE(Frame(false));
}

TEST_F(SplashTest, PhasesRunInOrderAndClicksEndThem)
{
    const char* page = "PIC \"TEX_FX_WHITE\" 0.5 0.5 0.5 0.5 0 0 1 1 0.5 0.5 0.5 0 0 0 0 0 0\nONA backdrop\n"
                       "PIC \"TEX_FX_WHITE\" 0.4 0.4 0.05 0.05 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\nONA p0\n"
                       "PIC \"TEX_FX_WHITE\" 0.6 0.4 0.05 0.05 0 0 1 1 0.5 0.5 0.5 -1 0.2 0 0 0 0\nONA p1\n"
                       "PIC \"TEX_FX_WHITE\" 0.4 0.6 0.05 0.05 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\nONA p2\n"
                       "PIC \"TEX_FX_WHITE\" 0.6 0.6 0.05 0.05 0 0 1 1 0.5 0.5 0.5 -1 0.3 0 0 0 0\nONA p3\n"
                       "END\n";
    OpenArchives({ { "TEX_PRESPLASH.bmp", Bmp(32, 24) },
                   { "TEX_POSTSPLASH.bmp", Bmp(1024, 768) },
                   { "PAG_TARNWICKSPLASH.txt", page } });
    SPL_Begin();

    // The picture before fades in over the first tenth of its five seconds.
    EXPECT_FALSE(Frame(false));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Red(), (uint8_t)(0.05f * 255));
    EXPECT_NEAR(quads[0].Right(), 1.0f, 1e-4f);
    EXPECT_FALSE(Frame(true));
    EXPECT_EQ(MOUSE_LeftPressed, 0); // the click is taken

    // The maker's page: its backdrop hidden, its pieces spread and turned at first.
    EXPECT_FALSE(Frame(false, 0.5f));
    EXPECT_STREQ(PAG_Slots[0].name, "PAG_TARNWICKSPLASH");
    EXPECT_EQ(PAG_FindPicture("backdrop", 0)->hidden, 1);
    const float e = sinf(0.5f / 3 * 3.1415927f / 2);
    EXPECT_NEAR(PAG_FindPicture("p0", 0)->angle, 1 - e, 1e-5f);
    EXPECT_NEAR(PAG_FindPicture("p3", 0)->angle, 0.3f, 1e-5f); // the fourth keeps its angle
    EXPECT_NEAR(PAG_FindPicture("p1", 0)->angle, 0.2f - (1 - 3) / 3.0f * (1 - e), 1e-5f);
    EXPECT_NEAR(PAG_FindPicture("p0", 0)->x, 0.5f + (0.7f + 0.3f * e) * (0.4f - 0.5f), 1e-5f);
    EXPECT_NEAR(PAG_FindPicture("p0", 0)->alpha, e, 1e-5f);
    EXPECT_EQ(quads.size(), 1u + 4 + 1); // the picture, four pieces and the overlay
    EXPECT_FALSE(Frame(true));
    EXPECT_STREQ(PAG_Slots[0].name, ""); // the page leaves slot 0 empty

    // The picture after is a full-screen image of exactly 1024 x 768.
    EXPECT_FALSE(Frame(false));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].Left(), 0.0f, 1e-4f);
    EXPECT_NEAR(quads[0].Right(), 1.0f, 1e-4f);
    EXPECT_EQ(quads[0].texture, TEX_Find("TEX_POSTSPLASH"));
    EXPECT_FALSE(Frame(true));
    EXPECT_TRUE(Frame(false));
}

TEST_F(SplashTest, TheMakerSplashEndsAfterFiveSeconds)
{
    OpenArchives({ { "PAG_TARNWICKSPLASH.txt",
                     "PIC \"TEX_FX_WHITE\" 0.5 0.5 0.1 0.1 0 0 1 1 0.5 0.5 0.5 0 0 0 0 0 0\nEND\n" } });
    SPL_Begin();
    int frames = 0;
    while (!Frame(false, 0.1f) && frames < 100)
        frames++;
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 52);
}

} // namespace
