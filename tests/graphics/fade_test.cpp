// Screen fades: easing over real time, the faded-out test, and the darkening drawn over the scene.
#include "gfx_fixture.h"

#include "core/time.h"
#include "process/fx_fade.h"

namespace {

// Plays fades by setting the frame time by hand, then reads back the brightness or the quads sent
// to the fake device. FX_DrawScreenEffects both moves the fade on by TIME_FrameSeconds and draws
// it, so a fade advances only through drawn frames. Fade and frame time are globals, so they are
// put back to full brightness and zero after a test.
struct FadeTest : GfxTest
{
    void SetUp() override
    {
        GfxTest::SetUp();
        FX_SetFade(1.0f);
    }
    void TearDown() override
    {
        TIME_FrameSeconds = 0.0f;
        FX_SetFade(1.0f);
        GfxTest::TearDown();
    }
    void Frame(float seconds)
    {
        TIME_FrameSeconds = seconds;
        FX_DrawScreenEffects();
    }
};

TEST_F(FadeTest, FadeOutOverOneSecond)
{
    FX_Fade(1, 0, 1);
    struct Step
    {
        float seconds, brightness;
        bool fadedOut;
    };
    // The times are steps, not totals. The easing is a half cosine: a quarter of the way cos is
    // 0.707, so brightness is 1 - 0.146 = 0.854, where a straight line would give 0.75. The last
    // step runs past the end.
    const Step steps[] = { { 0.25f, 1 - (0.5f - 0.5f * cosf(0.25f * 3.14159265f)), false },
                           { 0.25f, 0.5f, false },
                           { 0.5f, 0.0f, true },
                           { 1.0f, 0.0f, true } };
    for (const Step& s : steps)
    {
        Frame(s.seconds);
        EXPECT_NEAR(FX_GetBrightness(), s.brightness, 1e-5f);
        EXPECT_EQ(FX_IsFadedOut(), s.fadedOut);
    }
    EXPECT_EQ(FX_FadeTime, 0.0f); // the fade has ended; the screen stays black
}

TEST_F(FadeTest, FadeToStartsFromTheBrightnessReached)
{
    FX_Fade(1, 0, 1);
    Frame(0.5f);
    FX_FadeTo(1, 2);
    EXPECT_NEAR(FX_FadeFrom, 0.5f, 1e-5f);
    Frame(1.0f);
    // One of the two seconds has passed, so brightness is halfway from 0.5 to 1.
    EXPECT_NEAR(FX_GetBrightness(), 0.75f, 1e-5f);
    // A fade of no time is at its target at once.
    FX_Fade(1, 0.2f, 0);
    EXPECT_NEAR(FX_GetBrightness(), 0.2f, 1e-6f);
    Frame(0.1f);
    EXPECT_NEAR(FX_GetBrightness(), 0.2f, 1e-6f);
}

TEST_F(FadeTest, ClearScreenDrawsNothing)
{
    FX_SetFade(1);
    Frame(0.1f);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
}

// The darkening multiplies the screen by 1 - d (blend 3) with a white texture, over everything
// at depth 0.0003; a full overlay is opaque black.
TEST_F(FadeTest, DarkeningQuads)
{
    struct Case
    {
        const char* name;
        void (*draw)();
        uint32_t colour;
        uint32_t src, dest;
        float z;
    };
    // Half darkness is 127.5 of 255, cut down to 0x7F. The full overlay replaces the screen
    // instead of multiplying it.
    const Case cases[] = {
        { "fade",
          [] {
              FX_SetFade(0.5f);
              FX_DrawFade();
          },
          0xFF7F7F7F, GPU_BLEND_ZERO, GPU_BLEND_INV_SRC_COLOUR, 0.0003f },
        { "overlay", [] { FX_DrawOverlay(0.5f, 0.25f); }, 0xFF7F7F7F, GPU_BLEND_ZERO,
          GPU_BLEND_INV_SRC_COLOUR, 0.25f },
        { "black overlay", [] { FX_DrawOverlay(1.0f, 0.125f); }, 0xFF000000, GPU_BLEND_ONE, GPU_BLEND_ZERO,
          0.125f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Another blend and texture are set first, so the checks pass only if the drawing code
        // sets its own.
        RS_SetBlend(2);
        TEX_Bind(0, 0);
        GPU_FakeClearCalls(record.get());
        uint32_t src = 0, dest = 0;
        // Blend states are read at the moment of the draw, since later calls could change them.
        onCall = [&](const GPU_FakeCall& call) {
            if (call.call == GPU_CALL_DRAW_UP)
            {
                src = record->renderState[GPU_RS_SRC_BLEND];
                dest = record->renderState[GPU_RS_DEST_BLEND];
            }
        };
        c.draw();
        ASSERT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 1);
        EXPECT_EQ(src, c.src);
        EXPECT_EQ(dest, c.dest);
        EXPECT_EQ(TEX_GetBound(0), TEX_SLOT_WHITE);
        // ScreenQuad is shared and still holds the corners of the last quad drawn.
        for (const PRCT_Vect& v : ScreenQuad)
        {
            EXPECT_EQ(v.colour, c.colour);
            EXPECT_EQ(v.z, c.z);
        }
        EXPECT_EQ(ScreenQuad[0].x, 0);
        EXPECT_EQ(ScreenQuad[3].x, 800);
        EXPECT_EQ(ScreenQuad[3].y, 600);
    }
}

} // namespace
