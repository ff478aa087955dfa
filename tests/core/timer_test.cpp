// The frame timer under the fixed test clock: when a frame is due, the cap of the first interval
// and of stalls, smoothing and resync, game and real times, the random draw per pass, and its
// two log lines.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/log.h"
#include "core/time.h"
#include "graphics/math.h"
#include "platform/sys.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The fixed clock is chosen once per process, so each case runs in a fresh child process of this
// test program with VORTAMBLE_FIXED_MS=1. Every TIME_Update moves the clock 1 ms; Pass(n) moves
// it n - 1 ms more first, so the pass measures exactly n ms.
struct Checks
{
    // Counts failed checks without stopping the body, so one child run prints each failure;
    // RunInChild turns the total into the exit code.
    int failures = 0;
    void operator()(bool ok, const char* what)
    {
        if (!ok)
        {
            fprintf(stderr, "failed: %s\n", what);
            failures++;
        }
    }
};

bool Pass(int ms)
{
    // Starts at 1 because TIME_Update adds the last millisecond itself: Pass(10) advances nine
    // times here and once there. A value below 1 would still measure 1 ms.
    for (int i = 1; i < ms; i++)
        SYS_AdvanceFixedClock();
    return TIME_Update();
}

// Reset, then the capped first frame.
void ResetAndFirstFrame()
{
    // Spends the capped 0.1 s frame, so the passes that follow are measured from zero. It leaves
    // TIME_GameTime at 0.1, not 0, and uses one of the unsmoothed frames.
    TIME_Reset();
    TIME_Update();
}

bool Near(float value, float expected)
{
    // The tolerance is a hundredth of a millisecond: wide enough for float rounding, far finer
    // than the clock's 1 ms step.
    return std::fabs(value - expected) < 1e-5f;
}

// Runs in the child and never returns. The variable has to be set before the first call that looks
// at the clock, since that choice holds for the rest of the process.
void RunInChild(void (*body)(Checks&))
{
    setenv("VORTAMBLE_FIXED_MS", "1", 1);
    Checks check;
    check(SYS_FixedClock(), "the fixed clock is on");
    body(check);
    // _exit skips the normal exit handlers and stream flushing, so the failure messages are
    // flushed by hand first.
    fflush(stderr);
    _exit(check.failures == 0 ? 0 : 1);
}

// The threadsafe style starts the test program again for the child instead of continuing from a
// fork, so a clock already chosen in the parent is not inherited. The do/while makes the macro one
// statement.
#define EXPECT_CHILD_PASSES(body)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
        EXPECT_EXIT(RunInChild(body), ::testing::ExitedWithCode(0), "");                                     \
    } while (0)

void DueRule(Checks& check)
{
    struct Row
    {
        int intervals[4]; // ms between passes (0 ends the row)
        bool due[4];
        float frameMs; // of the last pass, which is due
    };
    // The first row sums 4 + 4 + 2 = 10 and is due on its third pass. The fourth stands at 9 after
    // three passes, so the next 8 ms give a frame of 17 ms: time past the threshold is kept in the
    // frame, not cut to 10.
    static const Row rows[] = {
        { { 4, 4, 2, 0 }, { false, false, true }, 10.0f },
        { { 9, 1, 0, 0 }, { false, true }, 10.0f },
        { { 10, 0, 0, 0 }, { true }, 10.0f },
        { { 3, 3, 3, 8 }, { false, false, false, true }, 17.0f },
        { { 37, 0, 0, 0 }, { true }, 37.0f },
    };
    for (const Row& row : rows)
    {
        // Each row starts afresh, which keeps its frame among the first ten, where no smoothing
        // would blur the measured value.
        ResetAndFirstFrame();
        for (int i = 0; i < 4 && row.intervals[i]; i++)
            check(Pass(row.intervals[i]) == row.due[i], "a frame is due at 10 ms, not before");
        check(Near(TIME_FrameSeconds, row.frameMs / 1000.0f), "a due frame measures what has accumulated");
    }
}

void FirstIntervalAndStalls(Checks& check)
{
    TIME_Reset();
    check(TIME_Update(), "the first pass after a reset is due");
    // Compared exactly, without Near: the cap has to yield the constant itself, not a value worked
    // out from the clock.
    check(TIME_FrameSeconds == 0.1f, "the first frame after a reset is exactly 0.1 s");
    Pass(10);
    // Smoothing from the capped frame would have given 0.1 - 0.09 / 10 = 0.091 instead.
    check(Near(TIME_FrameSeconds, 0.01f), "the next frame is measured (resync)");
    check(Pass(2000), "a stall gives a frame");
    check(TIME_FrameSeconds == 0.1f, "a 2 s stall is capped to 0.1 s");
}

void SmoothingAndResync(Checks& check)
{
    ResetAndFirstFrame(); // 1 of the 10 unsmoothed frames
    // Nine more frames use up the ten, so the next one is the first to be smoothed.
    for (int i = 0; i < 9; i++)
        Pass(20);
    check(Near(TIME_FrameSeconds, 0.020f), "the first ten frames take their own time");
    Pass(30);
    // 0.020 + (0.030 - 0.020) / 10 = 0.021; the next step is 0.021 + 0.009 / 10 = 0.0219.
    check(Near(TIME_FrameSeconds, 0.021f), "the eleventh moves a tenth of the way");
    Pass(30);
    check(Near(TIME_FrameSeconds, 0.0219f), "and the twelfth a tenth again");
    TIME_Resync();
    Pass(50);
    // Without the resync this would be 0.0219 + 0.0281 / 10, about 0.0247.
    check(Near(TIME_FrameSeconds, 0.050f), "after a resync the frame takes its own time");
}

void GameAndRealTime(Checks& check)
{
    ResetAndFirstFrame();
    // Real time is not cleared by a reset, so it can only be checked as a difference from a value
    // taken beforehand.
    float realBefore = TIME_RealTime;
    TIME_Scale = 0.5f;
    Pass(20);
    check(Near(TIME_GameSeconds, 0.01f), "game seconds are real seconds times the scale");
    // The 0.1 comes from the first frame, which ran at scale 1 before the scale was halved; the 20
    // ms frame adds half of its length.
    check(Near(TIME_GameTime, 0.1f + 0.01f), "game time sums game seconds");
    check(Near(TIME_RealTime - realBefore, 0.02f), "real time sums real seconds");
    TIME_Reset();
    check(TIME_Scale == 1.0f && TIME_GameTime == 0.0f && TIME_GameSeconds == 0.0f &&
              TIME_FrameSeconds == 0.0f,
          "a reset clears the scale, game time and frame times");
    check(TIME_RealTime > realBefore, "a reset leaves the real time");
}

void OneRandomNumberPerPass(Checks& check)
{
    ResetAndFirstFrame();
    for (int i = 0; i < 25; i++)
    {
        // Seeding before each pass makes the expected state one generator step from a known value;
        // a second draw, or none, would leave another state. At 1 ms a pass, most of the 25 passes
        // are not due, so the draw is checked with and without a frame.
        MATH_SetRandState(12345u);
        TIME_Update();
        check(MATH_RandState() == 12345u * 214013u + 2531011u, "each pass draws exactly one number");
    }
}

std::string ReadLog(const std::string& folder)
{
    std::ifstream in(folder + "/Log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // Moves on by one character after a match, so overlapping matches would count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

void OpenLogIn(const std::string& folder)
{
    size_t i = 0;
    // Stops one short of the limit to leave room for the terminator. The cast through unsigned
    // char keeps bytes above 127 from being sign-extended.
    for (; i < folder.size() && i + 1 < APP_PATH_MAX; i++)
        APP_DataDir[i] = (char16_t)(unsigned char)folder[i];
    APP_DataDir[i] = 0;
    LOG_Open();
}

void LogLines(Checks& check)
{
    char pattern[] = "/tmp/vortamble-timer-XXXXXX";
    std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    OpenLogIn(folder);

    ResetAndFirstFrame(); // the first frame's cap is logged too
    // With the first frame this makes 61 capped frames, 11 more than the log accepts.
    for (int i = 0; i < 60; i++)
        Pass(2000);
    TIME_Scale = 0.0f;
    // Had the rate line followed real time, these 40 s would have produced one.
    for (int i = 0; i < 4000; i++) // 40 s at scale 0
        Pass(10);
    check(TIME_GameSeconds == 0.0f, "scale 0 gives no game seconds");
    TIME_Scale = 1.0f;
    // With at most about 6 s from the capped frames before it, 31 s crosses the 30 s mark once and
    // stays short of 60.
    for (int i = 0; i < 3100; i++) // 31 s of game time
        Pass(10);
    // Closed before reading, so that the file holds what was logged.
    LOG_Close(false);

    std::string log = ReadLog(folder);
    check(Count(log, "DeltaTime = ") == 50, "the cap is logged the first 50 times only");
    check(log.find("DeltaTime = 2000.000000") != std::string::npos, "the cap line gives the measured ms");
    check(Count(log, "FPS : ") == 1, "the rate is logged once per 30 s of game time, never at scale 0");
    // Frames of 10 ms are 1 / 0.01 = 100 per second.
    check(log.find("FPS : 100.0") != std::string::npos, "the rate line gives frames per second");
    std::filesystem::remove_all(folder);
}

} // namespace

TEST(TimerFixedClock, DueAtTenMilliseconds)
{
    EXPECT_CHILD_PASSES(DueRule);
}
TEST(TimerFixedClock, FirstIntervalAndStallsAreCapped)
{
    EXPECT_CHILD_PASSES(FirstIntervalAndStalls);
}
TEST(TimerFixedClock, SmoothingAndResync)
{
    EXPECT_CHILD_PASSES(SmoothingAndResync);
}
TEST(TimerFixedClock, GameAndRealTime)
{
    EXPECT_CHILD_PASSES(GameAndRealTime);
}
TEST(TimerFixedClock, OneRandomNumberPerPass)
{
    EXPECT_CHILD_PASSES(OneRandomNumberPerPass);
}
TEST(TimerFixedClock, CapAndRateLines)
{
    EXPECT_CHILD_PASSES(LogLines);
}
