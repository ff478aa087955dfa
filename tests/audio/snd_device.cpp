// The sound device on its recording fake: buffer rules, the mixer's gains, resampling, looping,
// 8-bit data, duplicates, lock/unlock and lost buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/snd_device.h"

namespace {

// Runs the sound device on a fake output and checks the samples it mixes. SetUp installs the fake
// and opens the device; Make creates a 16-bit buffer and fills it through Lock and Unlock; Render
// pulls mixed frames into a vector for comparison. Output is interleaved stereo at 44100 Hz, so
// frame i has its left sample at out[2 * i] and its right at out[2 * i + 1]. Playback moves only
// when Render is called, which makes cursors and ends exact. Only one device can be open at a
// time, so TearDown must release it before the next test.
struct FakeDevice : ::testing::Test
{
    SDEV_Fake fake{};
    SDEV_Device* device = nullptr;

    void SetUp() override
    {
        // Installed before the device is created, so that the device opens on the fake.
        SDEV_UseFake(&fake);
        ASSERT_EQ(SDEV_CreateDevice(&device), SDEV_OK);
    }
    void TearDown() override
    {
        SDEV_ReleaseDevice(device);
        // The fake is a member of this fixture, so it must be unhooked before the fixture is
        // destroyed.
        SDEV_UseFake(nullptr);
    }

    SDEV_Buffer* Make(const std::vector<int16_t>& pcm, int channels, int rate)
    {
        SDEV_Format f = SDEV_PCMFormat(channels, rate, 16);
        // All three controls are asked for, since the setters refuse a buffer created without the
        // matching flag.
        SDEV_BufferDesc d{ SDEV_BUF_CTRL_VOLUME | SDEV_BUF_CTRL_PAN | SDEV_BUF_CTRL_FREQUENCY,
                           (uint32_t)(pcm.size() * 2), &f };
        SDEV_Buffer* b = nullptr;
        // ASSERT macros return without a value and so can't be used in a function that returns
        // one; a failed creation is only recorded here.
        EXPECT_EQ(SDEV_CreateBuffer(device, &d, &b), SDEV_OK);
        Fill(b, pcm.data(), pcm.size() * 2);
        return b;
    }
    static void Fill(SDEV_Buffer* b, const void* data, size_t bytes)
    {
        void* p1;
        uint32_t n1;
        // Offset 0 with size 0 locks the whole buffer, as the n1 check confirms. A lock from the
        // start can't wrap, so no second part is asked for.
        ASSERT_EQ(SDEV_Lock(b, 0, 0, &p1, &n1, nullptr, nullptr), SDEV_OK);
        ASSERT_EQ(n1, bytes);
        memcpy(p1, data, bytes);
        ASSERT_EQ(SDEV_Unlock(b, p1, n1, nullptr, 0), SDEV_OK);
    }
    static std::vector<int16_t> Render(int frames)
    {
        std::vector<int16_t> out((size_t)frames * 2);
        SDEV_FakeRender(out.data(), frames);
        return out;
    }
    static bool Playing(SDEV_Buffer* b)
    {
        uint32_t status = 0;
        EXPECT_EQ(SDEV_GetStatus(b, &status), SDEV_OK);
        return (status & SDEV_STATUS_PLAYING) != 0;
    }
};

TEST_F(FakeDevice, GainsFollowVolumeAndPan)
{
    struct Case
    {
        int32_t volume, pan;
        float left, right;
    };
    // Gain is 10^(hundredths of a dB / 2000): -600 gives 0.501. Pan only attenuates the far side,
    // and that adds to the volume, so -5000 with pan -5000 is -50 dB on the left and -100 dB,
    // hence silence, on the right.
    const Case cases[] = {
        { 0, 0, 1.0f, 1.0f },
        { -600, 0, 0.501187f, 0.501187f }, // -6 dB
        { -10000, 0, 0.0f, 0.0f },
        { 0, 10000, 0.0f, 1.0f }, // full right: the left channel is silent
        { 0, -10000, 1.0f, 0.0f },
        { 0, 600, 0.501187f, 1.0f }, // the channel away from the pan loses 6 dB
        { 0, -600, 1.0f, 0.501187f },
        { -600, 600, 0.251189f, 0.501187f }, // attenuations add in decibels
        { -5000, -5000, 0.00316228f, 0.0f }, // -50 dB, and -100 dB or less is silence
    };
    std::vector<int16_t> dc(4410, 16384); // a constant half-scale signal
    for (const Case& c : cases)
    {
        SDEV_Buffer* b = Make(dc, 1, 44100);
        ASSERT_EQ(SDEV_SetVolume(b, c.volume), SDEV_OK);
        ASSERT_EQ(SDEV_SetPan(b, c.pan), SDEV_OK);
        ASSERT_EQ(SDEV_Play(b, SDEV_PLAY_LOOPING), SDEV_OK);
        std::vector<int16_t> out = Render(256);
        // Samples 200 and 201 are the left and right of frame 100. The signal is constant, so the
        // frame chosen doesn't matter.
        EXPECT_NEAR(out[200], 16384 * c.left, 2.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[201], 16384 * c.right, 2.0) << c.volume << " " << c.pan;
        // A looping buffer left alive would be added into the next row's mix.
        SDEV_ReleaseBuffer(b);
    }
}

TEST_F(FakeDevice, RangesAreRefusedOrClamped)
{
    SDEV_Buffer* b = Make(std::vector<int16_t>(100, 0), 1, 22050);
    // Volume and pan outside their ranges are refused and change nothing, while a frequency is
    // clamped and still reports success.
    EXPECT_EQ(SDEV_SetVolume(b, 1), SDEV_ERR_INVALID_ARG);
    EXPECT_EQ(SDEV_SetVolume(b, -10001), SDEV_ERR_INVALID_ARG);
    EXPECT_EQ(SDEV_SetPan(b, 10001), SDEV_ERR_INVALID_ARG);
    SDEV_BufferInfo info;
    // The range is 100 to 200000. 0 has no special meaning such as the format's own rate; it
    // becomes 100 like any other low value.
    const uint32_t asked[] = { 0, 99, 100, 44100, 200000, 200001, 4000000000u };
    const uint32_t got[] = { 100, 100, 100, 44100, 200000, 200000, 200000 };
    for (int i = 0; i < 7; i++)
    {
        ASSERT_EQ(SDEV_SetFrequency(b, asked[i]), SDEV_OK);
        ASSERT_TRUE(SDEV_Inspect(b, &info));
        EXPECT_EQ(info.frequency, got[i]) << asked[i];
    }
    // Read by the last Inspect, after the refused calls above, so these show that the refusals
    // left volume and pan at their defaults.
    EXPECT_EQ(info.volume, 0);
    EXPECT_EQ(info.pan, 0);
}

TEST_F(FakeDevice, BadBuffersAreRefused)
{
    SDEV_Format ok = SDEV_PCMFormat(1, 22050, 16);
    SDEV_Format three = SDEV_PCMFormat(3, 22050, 16);
    SDEV_Format bits24 = SDEV_PCMFormat(1, 22050, 24);
    SDEV_Format slow = SDEV_PCMFormat(1, 50, 16);
    SDEV_Format badAlign = ok;
    // A mono 16-bit frame is 2 bytes, so 4 contradicts the other fields and the format must be
    // refused.
    badAlign.blockAlign = 4;
    struct Case
    {
        uint32_t flags, bytes;
        const SDEV_Format* format;
        SDEV_Result result;
    };
    // Ordinary buffers need a valid format and at least one whole frame of data. A primary buffer
    // is the reverse: it's accepted here with no size and no format, and refused when given both.
    const Case cases[] = {
        { 0, 100, &ok, SDEV_OK },
        { 0, 1, &ok, SDEV_ERR_INVALID_ARG }, // less than one frame
        { 0, 0, &ok, SDEV_ERR_INVALID_ARG },
        { 0, 0x10000000, &ok, SDEV_ERR_INVALID_ARG },
        { 0, 100, nullptr, SDEV_ERR_BAD_FORMAT },
        { 0, 100, &three, SDEV_ERR_BAD_FORMAT },
        { 0, 100, &bits24, SDEV_ERR_BAD_FORMAT },
        { 0, 100, &slow, SDEV_ERR_BAD_FORMAT },
        { 0, 100, &badAlign, SDEV_ERR_BAD_FORMAT },
        { SDEV_BUF_PRIMARY, 0, nullptr, SDEV_OK },
        { SDEV_BUF_PRIMARY, 100, &ok, SDEV_ERR_INVALID_ARG },
    };
    for (const Case& c : cases)
    {
        SDEV_BufferDesc d{ c.flags, c.bytes, c.format };
        SDEV_Buffer* b = nullptr;
        EXPECT_EQ(SDEV_CreateBuffer(device, &d, &b), c.result) << c.bytes;
        EXPECT_EQ(b != nullptr, c.result == SDEV_OK);
        // Refused rows pass null here, so releasing null has to be harmless.
        SDEV_ReleaseBuffer(b);
    }
    // Without a control the call is refused; a released buffer takes no call.
    SDEV_BufferDesc plain{ 0, 100, &ok };
    SDEV_Buffer* b = nullptr;
    ASSERT_EQ(SDEV_CreateBuffer(device, &plain, &b), SDEV_OK);
    EXPECT_EQ(SDEV_SetVolume(b, -100), SDEV_ERR_NO_CONTROL);
    EXPECT_EQ(SDEV_SetPan(b, 100), SDEV_ERR_NO_CONTROL);
    EXPECT_EQ(SDEV_SetFrequency(b, 1000), SDEV_ERR_NO_CONTROL);
    SDEV_ReleaseBuffer(b);
    uint32_t status;
    // b still holds the old address; the device must recognise that it no longer names a live
    // buffer.
    EXPECT_EQ(SDEV_Play(b, 0), SDEV_ERR_INVALID_CALL);
    EXPECT_EQ(SDEV_GetStatus(b, &status), SDEV_ERR_INVALID_CALL);
    SDEV_ReleaseBuffer(b); // twice is harmless
    int local;
    // An address that was never a buffer gets the same refusal as a released one.
    EXPECT_EQ(SDEV_Stop((SDEV_Buffer*)&local), SDEV_ERR_INVALID_CALL);
}

TEST_F(FakeDevice, OneShotStopsAtItsEndAndLoopWraps)
{
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; i++)
        ramp[i] = (int16_t)(i * 100);
    SDEV_Buffer* once = Make(ramp, 1, 44100);
    ASSERT_EQ(SDEV_Play(once, 0), SDEV_OK);
    // One frame short of the end: frame 98 holds 9800 and the buffer must still count as playing.
    std::vector<int16_t> out = Render(99);
    EXPECT_TRUE(Playing(once));
    EXPECT_EQ(out[2 * 98], 9800);
    out = Render(10);
    EXPECT_FALSE(Playing(once)); // the 100th frame was its last
    EXPECT_EQ(out[0], 9900);
    EXPECT_EQ(out[2], 0);

    SDEV_Buffer* loop = Make(ramp, 1, 44100);
    ASSERT_EQ(SDEV_Play(loop, SDEV_PLAY_LOOPING), SDEV_OK);
    // 250 frames are two full passes of 100 and 50 more, so the last one is source frame 49, value
    // 4900.
    out = Render(250);
    EXPECT_TRUE(Playing(loop));
    EXPECT_EQ(out[2 * 99], 9900);
    EXPECT_EQ(out[2 * 100], 0); // back at the start
    EXPECT_EQ(out[2 * 249], 4900);
    uint32_t pos;
    ASSERT_EQ(SDEV_GetPosition(loop, &pos), SDEV_OK);
    // Positions are in bytes: 50 mono frames of 2 bytes each.
    EXPECT_EQ(pos, 50u * 2);
    ASSERT_EQ(SDEV_Stop(loop), SDEV_OK);
    ASSERT_EQ(SDEV_GetPosition(loop, &pos), SDEV_OK);
    EXPECT_EQ(pos, 100u); // stop keeps the position
}

TEST_F(FakeDevice, ResamplesLinearly)
{
    // 11025 Hz source at 44100 out: four output frames per source frame, interpolated.
    std::vector<int16_t> pcm = { 0, 4000, 8000, 4000 };
    SDEV_Buffer* b = Make(pcm, 1, 11025);
    // Looping matters to the last four values: after the final 4000 the line runs toward the first
    // sample, 0, giving 3000, 2000 and 1000.
    ASSERT_EQ(SDEV_Play(b, SDEV_PLAY_LOOPING), SDEV_OK);
    std::vector<int16_t> out = Render(16);
    const int16_t want[16] = { 0,    1000, 2000, 3000, 4000, 5000, 6000, 7000,
                               8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000 };
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(out[2 * i], want[i], 1) << i;
    // Doubling the frequency plays it an octave up: every other frame of the same line.
    ASSERT_EQ(SDEV_SetPosition(b, 0), SDEV_OK);
    // At 22050 Hz each output frame advances half a source frame instead of a quarter, so 8 frames
    // cover the loop that took 16 before.
    ASSERT_EQ(SDEV_SetFrequency(b, 22050), SDEV_OK);
    out = Render(8);
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(out[2 * i], want[2 * i], 1) << i;
}

TEST_F(FakeDevice, EightBitAndStereoData)
{
    SDEV_Format f8 = SDEV_PCMFormat(1, 44100, 8);
    SDEV_BufferDesc d{ 0, 4, &f8 };
    SDEV_Buffer* b = nullptr;
    ASSERT_EQ(SDEV_CreateBuffer(device, &d, &b), SDEV_OK);
    SDEV_BufferInfo info;
    ASSERT_TRUE(SDEV_Inspect(b, &info));
    // 8-bit samples are unsigned around 128 and scale by 256: 192 becomes 64 * 256 = 16384, and
    // the highest value, 255, becomes 127 * 256 = 32512, short of the 16-bit maximum.
    const uint8_t bytes[4] = { 128, 192, 64, 255 };
    Fill(b, bytes, 4);
    ASSERT_EQ(SDEV_Play(b, 0), SDEV_OK);
    std::vector<int16_t> out = Render(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 16384);
    EXPECT_EQ(out[4], -16384);
    EXPECT_EQ(out[6], 32512);
    EXPECT_EQ(out[7], 32512); // mono feeds both channels

    std::vector<int16_t> stereo = { 1000, -2000, 3000, -4000 };
    SDEV_Buffer* s = Make(stereo, 2, 44100);
    ASSERT_EQ(SDEV_Play(s, 0), SDEV_OK);
    // The mono one-shot ended with its four frames, so only the stereo buffer is in this mix.
    out = Render(2);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], -2000);
    EXPECT_EQ(out[2], 3000);
    EXPECT_EQ(out[3], -4000);
}

TEST_F(FakeDevice, SumsClipInsteadOfWrapping)
{
    std::vector<int16_t> loud(64, 30000);
    SDEV_Buffer* a = Make(loud, 1, 44100);
    SDEV_Buffer* b = Make(loud, 1, 44100);
    SDEV_Play(a, 0);
    SDEV_Play(b, 0);
    std::vector<int16_t> out = Render(8);
    // 30000 + 30000 = 60000 is held at 32767; cut to 16 bits it would wrap to -5536, a loud click
    // of the wrong sign.
    EXPECT_EQ(out[4], 32767);
}

TEST_F(FakeDevice, DuplicatesShareDataButNotState)
{
    std::vector<int16_t> pcm(1000, 1000);
    SDEV_Buffer* a = Make(pcm, 1, 44100);
    SDEV_Buffer* b = nullptr;
    ASSERT_EQ(SDEV_DuplicateBuffer(device, a, &b), SDEV_OK);
    SDEV_BufferInfo info;
    ASSERT_TRUE(SDEV_Inspect(b, &info));
    // Counts the buffers that use the same data, this one included.
    EXPECT_EQ(info.sharing, 2);
    EXPECT_EQ(info.bytes, 2000u);
    // New data written through one is heard through the other.
    std::vector<int16_t> other(1000, -3000);
    Fill(a, other.data(), 2000);
    // Frequency belongs to the one buffer: b reads two source frames per output frame, so 10
    // frames take it 20 frames, or 40 bytes, along.
    ASSERT_EQ(SDEV_SetFrequency(b, 88200), SDEV_OK);
    ASSERT_EQ(SDEV_Play(b, 0), SDEV_OK);
    std::vector<int16_t> out = Render(10);
    EXPECT_EQ(out[0], -3000);
    // Playing b must not start a, since the play state isn't shared.
    EXPECT_FALSE(Playing(a));
    uint32_t pos;
    SDEV_GetPosition(b, &pos);
    EXPECT_EQ(pos, 40u); // twice the speed
    // The data lives until its last buffer goes.
    SDEV_ReleaseBuffer(a);
    out = Render(10);
    EXPECT_EQ(out[0], -3000);
    ASSERT_TRUE(SDEV_Inspect(b, &info));
    EXPECT_EQ(info.sharing, 1);
}

TEST_F(FakeDevice, LockedRegionIsWrittenBackOnUnlock)
{
    std::vector<int16_t> pcm(8, 0);
    SDEV_Buffer* b = Make(pcm, 1, 44100);
    void *p1, *p2;
    uint32_t n1, n2;
    // A region past the end wraps to the start in a second part.
    ASSERT_EQ(SDEV_Lock(b, 12, 8, &p1, &n1, &p2, &n2), SDEV_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    void *q1, *q2;
    uint32_t m1, m2;
    // The refused lock gets its own variables, so p1 and p2 still describe the lock that is held.
    EXPECT_EQ(SDEV_Lock(b, 0, 2, &q1, &m1, &q2, &m2), SDEV_ERR_INVALID_CALL); // already locked
    const int16_t end[2] = { 7, 8 }, start[2] = { 1, 2 };
    memcpy(p1, end, 4);
    memcpy(p2, start, 4);
    // A locked buffer may be played; it sounds with its old data, because the writes reach it only
    // through SDEV_Unlock.
    SDEV_Play(b, 0);
    std::vector<int16_t> out = Render(8);
    EXPECT_EQ(out[0], 0); // nothing shows before the unlock
    ASSERT_EQ(SDEV_Unlock(b, p1, n1, p2, n2), SDEV_OK);
    SDEV_SetPosition(b, 0);
    // The first play ran through all 8 frames and ended, so the buffer has to be started again.
    SDEV_Play(b, 0);
    out = Render(8);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 2);
    // Byte offset 12 is frame 6, whose left sample is out[12].
    EXPECT_EQ(out[12], 7);
    EXPECT_EQ(out[14], 8);
    // An offset equal to the size is already outside, and a length may not exceed the buffer even
    // though regions can wrap.
    EXPECT_EQ(SDEV_Lock(b, 16, 2, &p1, &n1, &p2, &n2), SDEV_ERR_INVALID_ARG);
    EXPECT_EQ(SDEV_Lock(b, 0, 17, &p1, &n1, &p2, &n2), SDEV_ERR_INVALID_ARG);
    // Both locks above failed, so no lock is held and there is nothing to unlock.
    EXPECT_EQ(SDEV_Unlock(b, p1, 1, nullptr, 0), SDEV_ERR_INVALID_CALL);
}

TEST_F(FakeDevice, LostBuffersStopUntilRestored)
{
    std::vector<int16_t> pcm(1000, 1000);
    SDEV_Buffer* b = Make(pcm, 1, 44100);
    ASSERT_EQ(SDEV_Play(b, SDEV_PLAY_LOOPING), SDEV_OK);
    SDEV_FakeLoseAll();
    uint32_t status;
    ASSERT_EQ(SDEV_GetStatus(b, &status), SDEV_OK);
    // The loss clears the playing and looping bits, leaving only the lost flag.
    EXPECT_EQ(status, (uint32_t)SDEV_STATUS_LOST);
    EXPECT_EQ(SDEV_Play(b, 0), SDEV_ERR_BUFFER_LOST);
    EXPECT_EQ(Render(4)[0], 0);
    // The fake's fields script the result of the next calls; a failed restore leaves the buffer
    // lost, and it can be tried again.
    fake.restore = SDEV_ERR_BUFFER_LOST;
    EXPECT_EQ(SDEV_Restore(b), SDEV_ERR_BUFFER_LOST);
    fake.restore = SDEV_OK;
    EXPECT_EQ(SDEV_Restore(b), SDEV_OK);
    // Started again explicitly, because the loss had stopped the loop.
    EXPECT_EQ(SDEV_Play(b, 0), SDEV_OK);
    EXPECT_EQ(Render(4)[0], 1000); // the data survived
}

TEST_F(FakeDevice, TheFakeFailsOnRequestAndCounts)
{
    fake.createBuffer = SDEV_ERR_OUT_OF_MEMORY;
    SDEV_Format f = SDEV_PCMFormat(1, 22050, 16);
    SDEV_BufferDesc d{ 0, 100, &f };
    SDEV_Buffer* b = nullptr;
    EXPECT_EQ(SDEV_CreateBuffer(device, &d, &b), SDEV_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(b, nullptr);
    fake.createBuffer = SDEV_OK;
    ASSERT_EQ(SDEV_CreateBuffer(device, &d, &b), SDEV_OK);
    SDEV_Device* second = nullptr;
    // SetUp already holds the only device allowed, so a second one is refused.
    EXPECT_EQ(SDEV_CreateDevice(&second), SDEV_ERR_ALREADY_OPEN);
    // Only the successful creation is counted, not the one the fake made fail.
    EXPECT_EQ(fake.buffersCreated, 1);
    EXPECT_STREQ(SDEV_ResultName(SDEV_ERR_BUFFER_LOST), "SDEV_ERR_BUFFER_LOST");
    // An unknown code has no name, so callers must check for null before printing the result.
    EXPECT_EQ(SDEV_ResultName(12345), nullptr);
}

TEST(SoundDeviceReal, NoDeviceIsReportedWithoutAudioDriver)
{
    // The dummy driver opens; a driver name that does not exist opens nothing.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SDEV_Device* d = nullptr;
    EXPECT_EQ(SDEV_CreateDevice(&d), SDEV_ERR_NO_DEVICE);
    EXPECT_EQ(d, nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Opening must work after a failed attempt in the same process, so the failure may not leave
    // the device marked as open.
    ASSERT_EQ(SDEV_CreateDevice(&d), SDEV_OK);
    SDEV_ReleaseDevice(d);
}

} // namespace
