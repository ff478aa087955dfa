// The real mixer on SDL's dummy driver under the fixed clock: play cursors, the ends of one-shots
// and the wraps of loops follow the passes and never the wall clock, so a sample that has all its
// copies sounding draws the same random numbers in every run.
#include "audio_fixture.h"
#include "core/rand.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// The fixed clock is chosen once per process, so every case runs in a fresh child process of
// this test program; a child reports its failures on stderr and in its exit code.
struct Checks
{
    int failures = 0;
    void operator()(bool ok, const char* what, int pass)
    {
        if (!ok)
        {
            fprintf(stderr, "failed at pass %d: %s\n", pass, what);
            failures++;
        }
    }
};

void StartFixedClock(const char* ms)
{
    setenv("VORTAMBLE_FIXED_MS", ms, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!SYS_FixedClock())
    {
        fprintf(stderr, "the fixed clock is off\n");
        _exit(2);
    }
}

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

#define EXPECT_CHILD_PASSES(statement)                                                                       \
    do                                                                                                       \
    {                                                                                                        \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
        EXPECT_EXIT(statement, ::testing::ExitedWithCode(0), "");                                            \
    } while (0)

struct CursorRow
{
    const char* ms; // the fixed step
    int rate, channels, bits;
    uint32_t frames; // of the buffer
    bool loop;
    int passes; // a one-shot: the pass it ends in; a loop: the passes watched
};

// Plays the row's buffer, checking before every pass that its cursor is where the output frames
// mixed so far put it. Two long sleeps (before the first pass and before the last) would let an
// output on the real clock finish the sound; here they change nothing.
void CursorCase(const CursorRow& row)
{
    StartFixedClock(row.ms);
    Checks check;
    SDEV_UseFake(nullptr);
    SDEV_Device* device = nullptr;
    if (SDEV_Failed(SDEV_CreateDevice(&device)))
        _exit(3);
    SDEV_Format format = SDEV_PCMFormat(row.channels, row.rate, row.bits);
    SDEV_BufferDesc desc = { SDEV_BUF_CTRL_VOLUME, row.frames * format.blockAlign, &format };
    SDEV_Buffer* buffer = nullptr;
    if (SDEV_Failed(SDEV_CreateBuffer(device, &desc, &buffer)) ||
        SDEV_Failed(SDEV_Play(buffer, row.loop ? SDEV_PLAY_LOOPING : 0)))
        _exit(4);
    const uint64_t stepMicroseconds = (uint64_t)llround(atof(row.ms) * 1000.0);
    for (int pass = 0;; pass++)
    {
        if (pass == 0 || pass == row.passes - 1)
            Sleep(200);
        uint32_t status = 0, play = 0;
        SDEV_GetStatus(buffer, &status);
        SDEV_GetPosition(buffer, &play);
        // The rows' rates divide the output's, so the source advances by whole fractions.
        uint64_t mixed = (uint64_t)pass * stepMicroseconds * SDEV_OUTPUT_RATE / 1000000;
        uint64_t source = mixed * (uint64_t)row.rate / SDEV_OUTPUT_RATE;
        if (row.loop)
        {
            check(status == (SDEV_STATUS_PLAYING | SDEV_STATUS_LOOPING), "the loop plays on", pass);
            check(play == (source % row.frames) * format.blockAlign, "the loop's cursor", pass);
            if (pass == row.passes)
                break;
        }
        else if (pass < row.passes)
        {
            check(status == SDEV_STATUS_PLAYING, "the one-shot still plays", pass);
            check(play == source * format.blockAlign, "the one-shot's cursor", pass);
        }
        else
        {
            check(status == 0, "the one-shot has ended", pass);
            check(play == 0, "an ended one-shot rewinds", pass);
            break;
        }
        SYS_AdvanceFixedClock();
    }
    SDEV_ReleaseBuffer(buffer);
    SDEV_ReleaseDevice(device);
    fflush(stderr);
    _exit(check.failures == 0 ? 0 : 1);
}

TEST(FixedClockMixer, CursorsAndEndsFollowThePasses)
{
    // 44.1 output frames per ms: 0.5 ms steps of 22.05 frames end a 4,410-frame sound at pass 200
    // only when the fractions are carried; 7 ms steps (308.7) reach 4,410 output frames (2,205 at
    // half rate) in pass 15; 16.667 ms steps wrap a quarter-rate loop several times.
    const CursorRow rows[] = {
        { "10", 44100, 1, 16, 4410, false, 10 },
        { "0.5", 44100, 2, 16, 4410, false, 200 },
        { "7", 22050, 1, 8, 2205, false, 15 },
        { "16.667", 11025, 2, 16, 1000, true, 30 },
    };
    for (const CursorRow& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.ms << " ms, " << row.rate << " Hz");
        EXPECT_CHILD_PASSES(CursorCase(row));
    }
}

enum
{
    TWIN_PASSES = 60
};

// Where a child of this test process writes its run of the scene.
std::string TwinFile(pid_t parent, int sleepMs)
{
    return ::testing::TempDir() + "vortamble_twin_" + std::to_string(parent) + "_" + std::to_string(sleepMs);
}

// A short sample played through the sound manager on the real output in bursts of more plays
// than it has copies, with one more play while a burst sounds and pauses in which every copy
// ends; the random state after every pass goes to the file. sleepMs of wall clock pass between
// the passes, so that on the real clock a slow run's copies would end in the pauses and a fast
// run's would not.
void TwinScene(int sleepMs)
{
    StartFixedClock("10");
    SDEV_UseFake(nullptr);
    CFG_NoSound = 0;
    CFG_Mute = 0;
    APP_Quit = 0;
    APP_Active = APP_Ready = APP_HasFocus = 1;
    SND_EffectVolume = 0.8f;
    SND_FocusVolume = 1.0f;
    SND_EffectsOff = 0;
    TIME_FrameSeconds = 0.01f;
    if (!SND_Create())
        _exit(3);
    std::vector<uint8_t> wav = WavEntry(0.1f); // ten passes long: a burst ends in its pause
    int sample = SND_LoadSample("SND_TWIN", wav.data(), (int)wav.size());
    if (!sample)
        _exit(4);
    MATH_SetRandState(12345);
    std::ofstream out(TwinFile(getppid(), sleepMs));
    const int copies = SND_GetBufferCount("SND_TWIN");
    for (int pass = 0; pass < TWIN_PASSES; pass++)
    {
        int plays = pass % 20 == 0 ? copies + 2 : pass % 20 == 6 ? 1 : 0;
        for (int i = 0; i < plays; i++)
            SND_Play(sample, false, SND_BASE_FREQUENCY, 1.0f, 0.0f);
        SND_Update();
        SYS_AdvanceFixedClock();
        if (sleepMs)
            Sleep(sleepMs);
        out << MATH_RandState() << "\n";
    }
    out.close();
    SND_Destroy();
    _exit(out ? 0 : 5);
}

std::vector<uint32_t> ReadTwin(int sleepMs)
{
    std::string name = TwinFile(getpid(), sleepMs);
    std::ifstream in(name);
    std::vector<uint32_t> states;
    uint32_t s;
    while (in >> s)
        states.push_back(s);
    remove(name.c_str());
    return states;
}

TEST(SoundTwinRun, SaturatedSampleDrawsTheSameWhateverTheWallClock)
{
    EXPECT_CHILD_PASSES(TwinScene(0));
    EXPECT_CHILD_PASSES(TwinScene(10));
    std::vector<uint32_t> fast = ReadTwin(0), slow = ReadTwin(10);
    ASSERT_EQ(fast.size(), (size_t)TWIN_PASSES);
    EXPECT_EQ(fast, slow);
    // Every burst finds all its copies ended in the pause before it and draws for its two extra
    // plays; the single play in between finds them all sounding and draws once.
    MATH_SetRandState(12345);
    int draws = 0;
    while (draws < 100 && MATH_RandState() != fast.back())
    {
        MATH_Rand();
        draws++;
    }
    EXPECT_EQ(draws, 3 * TWIN_PASSES / 20);
}

} // namespace
