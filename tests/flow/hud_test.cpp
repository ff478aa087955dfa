// The in-game interface on the recording device: the speed slider, the clock's tick, Esc and the
// menu button, the tooltips, the objectives text, the iris picture's cross-fade and the window
// button.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "flow/fe.h"
#include "flow/flow_fixture.h"
#include "flow/hud.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "platform/gpu.h"
#include "platform/snd_device.h"
#include "world/ball_update.h"
#include "world/env.h"
#include "world/lvl.h"

namespace {

// A short mono 16-bit WAV at 22,050 Hz.
std::vector<uint8_t> Wav()
{
    const int frames = 2000;
    std::vector<uint8_t> w(44 + frames * 2, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; k++)
            w[at + k] = (uint8_t)(v >> (8 * k));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        w[at] = (uint8_t)v;
        w[at + 1] = (uint8_t)(v >> 8);
    };
    memcpy(&w[0], "RIFF", 4);
    put32(4, (uint32_t)w.size() - 8);
    memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    put32(28, 44100);
    put16(32, 2);
    put16(34, 16);
    memcpy(&w[36], "data", 4);
    put32(40, frames * 2);
    return w;
}

} // namespace

class Hud : public UiDrawTest
{
  protected:
    SDEV_Fake sound{};

    void SetUp() override
    {
        UiDrawTest::SetUp();
        SDEV_UseFake(&sound);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        SND_EffectsOff = 0;
        ASSERT_TRUE(SND_Create());
        std::vector<uint8_t> wav = Wav();
        ASSERT_GT(SND_LoadSample("SND_TICK", wav.data(), (int)wav.size()), 0);
        AppState = FE_STATE_TITLE;
        GameMode = PLAY_MODE_MENUS;
        PLAY_Complete = 0;
        PLAY_Paused = 0;
        PLAY_IrisClosure = 0;
        FE_RequestPending = 0;
        APP_ContentLoaded = 1;
        CFG_Windowed = 1;
        LVL_TimeLimit = 0;
        PLAY_GameSpeed = 1.0f;
        PLR_Current = nullptr;
        HUD_TooltipShown = -1;
        HUD_TooltipFade = 0;
        HUD_EyeCrossFade = 0;
        HUD_EyeEnv = 0;
        LVL_Environment = 0;
        MOUSE_X = MOUSE_Y = 0.5f;
        // A goal that does not hold keeps an attempt in play running.
        memset(LVL_GoalTerms, 0, sizeof LVL_GoalTerms);
        LVL_GoalTerms[0].kind = GOAL_MAG;
        LVL_UsesMag = 0;
        BALL_MetalConnected = 0;
    }
    void TearDown() override
    {
        SND_Destroy();
        SDEV_UseFake(nullptr);
        APP_ContentLoaded = 0;
        AppState = 0;
        memset(LVL_GoalTerms, 0, sizeof LVL_GoalTerms);
        UiDrawTest::TearDown();
    }
    // One interface frame with the mouse at (x, y).
    void Step(float x, float y, bool held = false, bool pressed = false, bool escape = false)
    {
        Frame(x, y, held, pressed);
        KEY_Pressed[VK_ESCAPE] = escape ? 1 : 0;
        HUD_Frame();
        KEY_Pressed[VK_ESCAPE] = 0;
    }
    struct Tick
    {
        uint32_t frequency;
        float volume;
    };
    // One interface frame at a game clock: the tick it played, if any (the voice started last).
    bool StepClock(float clock, Tick* tick)
    {
        PLAY_GameClock = clock;
        int plays = sound.plays;
        Step(0.5f, 0.5f);
        if (sound.plays == plays)
            return false;
        for (const Voice& v : SND_Voices)
        {
            SDEV_BufferInfo info;
            if (v.handle == SND_LastVoice && v.sample && strcmp(v.sample->name, "SND_TICK") == 0 &&
                SDEV_Inspect(v.buffer, &info))
            {
                *tick = { info.frequency, v.volume };
                return true;
            }
        }
        return false;
    }
};

TEST_F(Hud, SliderSetsTheSpeedFromThePointerAndShowsItsPercentage)
{
    struct Row
    {
        float x, y, speed;
    };
    const Row rows[] = {
        { 0.71f, 0.94f, 0.0f },  // bottom left end, past the end: kept to 0
        { 0.81f, 0.81f, 1.0f },  // top right end, past the end: kept to 1
        { 0.76f, 0.875f, 0.5f }, // the middle
        { 0.735f, 0.9075f, 0.2f },
    };
    for (const Row& r : rows)
        EXPECT_NEAR(HUD_SpeedFromMouse(r.x, r.y), r.speed, 1e-4f) << r.x << "," << r.y;
    EXPECT_EQ(HUD_SpeedPercent(0.0f), 20);
    EXPECT_EQ(HUD_SpeedPercent(0.5f), 60);
    EXPECT_EQ(HUD_SpeedPercent(1.0f), 100);

    // Dragging on the title before any player exists changes the speed only.
    Step(0.76f, 0.875f, true, true);
    EXPECT_TRUE(HUD_ControlHot);
    EXPECT_NEAR(PLAY_GameSpeed, 0.5f, 1e-4f);
    // With a player the speed goes into the profile too.
    PLR_Player player = {};
    PLR_Current = &player;
    Step(0.735f, 0.9075f, true, false);
    EXPECT_NEAR(PLAY_GameSpeed, 0.2f, 1e-4f);
    EXPECT_NEAR(player.gameSpeed, 0.2f, 1e-4f);
    // Outside the band (too near the centre) the slider does nothing.
    Step(0.74f, 0.82f, true, false);
    EXPECT_FALSE(HUD_ControlHot);
    EXPECT_NEAR(PLAY_GameSpeed, 0.2f, 1e-4f);
    PLR_Current = nullptr;
}

TEST_F(Hud, TickRunsEveryHalfSecondFromThirtySecondsOverLowerOnWholeSeconds)
{
    AppState = FE_STATE_PLAYING;
    GameMode = PLAY_MODE_PUZZLE;
    LVL_TimeLimit = 60;
    PLAY_TickMarker = 99;
    Tick tick;
    for (int i = 0; i < 10; i++)
        EXPECT_FALSE(StepClock(-29.05f - 0.1f * (float)i, &tick)) << "no tick within thirty seconds over";
    EXPECT_EQ(PLAY_TickMarker, 99);
    // From -30.05 to -34.95 in tenths: a tick whenever twice the clock passes a whole number,
    // -60 (a whole second) to -69.
    std::vector<Tick> ticks;
    for (int i = 0; i < 50; i++)
    {
        if (StepClock(-30.05f - 0.1f * (float)i, &tick))
            ticks.push_back(tick);
    }
    ASSERT_EQ(ticks.size(), 10u);
    for (size_t k = 0; k + 1 < ticks.size(); k++)
    {
        if (k % 2 == 0)
        {
            EXPECT_LT(ticks[k].frequency, ticks[k + 1].frequency) << "whole seconds play lower, tick " << k;
        }
        EXPECT_LT(ticks[k].volume, ticks[k + 1].volume) << "louder further past the limit, tick " << k;
    }
    ASSERT_TRUE(StepClock(-70.0f, &tick));
    EXPECT_FLOAT_EQ(tick.volume, 1.0f) << "full volume from sixty seconds over";
    EXPECT_FALSE(StepClock(5.0f, &tick));
    EXPECT_EQ(PLAY_TickMarker, 99);
}

TEST_F(Hud, EscWorksTheMenuButtonOnlyWhereItIsEnabled)
{
    struct Row
    {
        int state;
        uint8_t complete;
        float iris;
        uint8_t request;
        bool pressed;
        int tooltip;
    };
    const Row rows[] = {
        { FE_STATE_TITLE, 0, 0, 0, true, 4 },        { FE_STATE_LEVELSELECT, 0, 0, 0, true, 2 },
        { FE_STATE_PLAYING, 0, 0, 0, true, 3 },      { FE_STATE_GETREADY, 0, 0, 0, false, -1 },
        { FE_STATE_HISCORES, 0, 0, 0, false, -1 },   { FE_STATE_PLAYING, 1, 0, 0, false, -1 },
        { FE_STATE_PLAYING, 0, 0.5f, 0, false, -1 }, { FE_STATE_TITLE, 0, 0, 1, false, -1 },
    };
    for (const Row& r : rows)
    {
        AppState = r.state;
        PLAY_Complete = r.complete;
        PLAY_IrisClosure = r.iris;
        FE_RequestPending = r.request;
        PLAY_Paused = 0;
        HUD_TooltipShown = -1;
        HUD_TooltipFade = 0;
        HUD_MenuFlash = 0;
        Step(0.5f, 0.5f, false, false, true);
        EXPECT_EQ(HUD_MenuPressed != 0, r.pressed) << "state " << r.state;
        EXPECT_EQ(HUD_MenuFlash > 0, r.pressed) << "state " << r.state;
        EXPECT_EQ(HUD_TooltipShown, r.tooltip) << "state " << r.state;
        Step(0.5f, 0.5f);
        EXPECT_FALSE(HUD_MenuPressed) << "the press lasts one frame";
    }
    // A click on the button does the same.
    AppState = FE_STATE_TITLE;
    PLAY_Complete = 0;
    PLAY_IrisClosure = 0;
    FE_RequestPending = 0;
    Step(0.9f, 0.52f, true, true);
    EXPECT_TRUE(HUD_MenuPressed);
    EXPECT_TRUE(HUD_ControlHot);
}

TEST_F(Hud, NewTooltipWaitsUntilTheLastHasFaded)
{
    TIME_FrameSeconds = 0.1f;
    for (int i = 0; i < 5; i++)
        HUD_DrawTooltip(6);
    EXPECT_EQ(HUD_TooltipShown, 6);
    EXPECT_NEAR(HUD_TooltipFade, 1.0f, 1e-5f);
    // Three frames of 0.1 s fade it out (0.3 s a full fade); only then the new one takes over.
    for (int i = 0; i < 3; i++)
    {
        HUD_DrawTooltip(8);
        EXPECT_EQ(HUD_TooltipShown, 6) << i;
    }
    HUD_DrawTooltip(8);
    EXPECT_EQ(HUD_TooltipShown, -1);
    quads.clear();
    HUD_DrawTooltip(8);
    EXPECT_EQ(HUD_TooltipShown, 8);
    ASSERT_EQ(quads.size(), 2u) << "the plate and its text";
    // The text comes from row 8 of the 16.
    EXPECT_NEAR(quads[1].v[0].v, 8.0f / 16.0f, 1e-5f);
    EXPECT_NEAR(quads[1].v[3].v, 9.0f / 16.0f, 1e-5f);
    // Nothing shown and nothing asked for: nothing drawn.
    HUD_TooltipShown = -1;
    HUD_TooltipFade = 0;
    quads.clear();
    HUD_DrawTooltip(-1);
    EXPECT_TRUE(quads.empty());
}

TEST_F(Hud, ObjectivesTextStartsAgainOnceItHasPassed)
{
    float scroll = 10000.0f;
    HUD_DrawObjectivesMarquee(u"AB AB", 0.7f, &scroll, 0.513f);
    EXPECT_FLOAT_EQ(scroll, 0.235f) << "the whole text past the end starts it again";
    scroll = 1.0f;
    quads.clear();
    HUD_DrawObjectivesMarquee(u"AB AB", 0.7f, &scroll, 0.513f);
    EXPECT_FLOAT_EQ(scroll, 1.0f);
    EXPECT_EQ(Glyphs().size(), 4u) << "the letters on the arc, not the blank";
    HUD_DrawObjectivesMarquee(u"", 0.7f, &scroll, 0.513f);
    EXPECT_FLOAT_EQ(scroll, 0.235f);

    // While the interface is hidden the scroll waits past the end, so the text starts afresh.
    HUD_Alpha = 0;
    HUD_MarqueeScroll = 0.8f;
    Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(HUD_MarqueeScroll, 10000.0f);
}

TEST_F(Hud, IrisPicturesCrossFadeOnlyWhileTheIrisIsClosed)
{
    TIME_FrameSeconds = 0.1f;
    float current, previous;
    // Open iris: the new environment's picture at once.
    LVL_Environment = 1;
    HUD_EyeWeights(0.0f, false, &current, &previous);
    EXPECT_EQ(HUD_EyeEnv, 1);
    EXPECT_FLOAT_EQ(current, 0.5f);
    EXPECT_FLOAT_EQ(previous, 0.0f);
    // Closed: 0.7 s from the old picture to the new one.
    LVL_Environment = 0;
    HUD_EyeWeights(1.0f, false, &current, &previous);
    EXPECT_EQ(HUD_EyeEnv, 1);
    EXPECT_GT(previous, 0.0f);
    EXPECT_NEAR(current + previous, 0.5f, 1e-5f);
    for (int i = 0; i < 5; i++)
        HUD_EyeWeights(1.0f, false, &current, &previous);
    EXPECT_EQ(HUD_EyeEnv, 1) << "still fading";
    HUD_EyeWeights(1.0f, false, &current, &previous);
    HUD_EyeWeights(1.0f, false, &current, &previous);
    EXPECT_EQ(HUD_EyeEnv, 0);
    EXPECT_FLOAT_EQ(current, 0.5f);
    // A faded-out screen takes the change at once, closed or not.
    LVL_Environment = 1;
    HUD_EyeWeights(1.0f, true, &current, &previous);
    EXPECT_EQ(HUD_EyeEnv, 1);
}

TEST_F(Hud, WindowButtonSwitchesToFullScreenAndSavesTheSettings)
{
    int resets = record->counts[GPU_CALL_RESET];
    Step(0.69f, 0.07f, true, true);
    EXPECT_EQ(CFG_Windowed, 0);
    EXPECT_EQ(record->counts[GPU_CALL_RESET], resets + 1);
    EXPECT_FALSE(record->lastReset.windowed);
    EXPECT_NE(ReadFile(dir / "Settings.txt").find("#WINDOWED(0)"), std::string::npos);
    EXPECT_EQ(HUD_TooltipShown, 0) << "the tooltip of the button as it was pressed";
    // Hovering without a press changes nothing.
    Step(0.69f, 0.07f);
    EXPECT_EQ(CFG_Windowed, 0);
    EXPECT_EQ(record->counts[GPU_CALL_RESET], resets + 1);
}
