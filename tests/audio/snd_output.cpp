// The real mixer on SDL's disk audio driver: what the output file holds where a sample plays and
// under mute, and an Ogg stream voice looping back to its start.
#include "audio_fixture.h"

#include <chrono>
#include <thread>

namespace {

struct DiskOutput : ::testing::Test
{
    std::string file;

    void SetUp() override
    {
        char pattern[] = "/tmp/vortamble_disk_XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        file = pattern;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        SDEV_UseFake(nullptr);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        APP_Quit = 0;
        APP_Active = APP_Ready = APP_HasFocus = 1;
        SND_EffectVolume = 0.8f;
        SND_FocusVolume = 1.0f;
        SND_EffectsOff = 0;
        ASSERT_TRUE(SND_Create());
    }
    void TearDown() override
    {
        SND_Destroy();
        CFG_Mute = 0;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        remove(file.c_str());
    }
    // Lets the output run for a while of real time, updating the manager as the main loop does.
    static void Run(float seconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds((int)(seconds * 1000));
        while (std::chrono::steady_clock::now() < end)
        {
            TIME_FrameSeconds = 0.01f;
            SND_Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The output file as stereo frames (closing the device first so that all of it is written).
    std::vector<int16_t> Output()
    {
        SND_Destroy();
        std::vector<int16_t> pcm;
        FILE* f = fopen(file.c_str(), "rb");
        if (!f)
            return pcm;
        int16_t chunk[4096];
        size_t n;
        while ((n = fread(chunk, sizeof(int16_t), 4096, f)) > 0)
            pcm.insert(pcm.end(), chunk, chunk + n);
        fclose(f);
        return pcm;
    }
    static int Peak(const std::vector<int16_t>& pcm)
    {
        int peak = 0;
        for (int16_t s : pcm)
            peak = std::max(peak, std::abs((int)s));
        return peak;
    }
};

TEST_F(DiskOutput, APlayingSampleIsHeardAndMuteSilencesIt)
{
    std::vector<uint8_t> wav = WavEntry(0.3f, 22050, 1, 440.0f);
    int sample = SND_LoadSample("SND_TONE", wav.data(), (int)wav.size());
    ASSERT_NE(sample, 0);
    Run(0.1f);
    ASSERT_NE(SND_Play(sample, false, 22050, 1.0f, 0.0f), 0);
    Run(0.5f);
    std::vector<int16_t> pcm = Output();
    ASSERT_GT(pcm.size(), (size_t)44100);
    // Silence until the play, then the tone (0.5 of full scale, -2.44 dB), then silence again.
    size_t first = 0;
    while (first < pcm.size() && pcm[first] == 0)
        first++;
    ASSERT_LT(first, pcm.size());
    std::vector<int16_t> tone(pcm.begin() + (long)first,
                              pcm.begin() + (long)std::min(pcm.size(), first + 2 * 13000));
    EXPECT_NEAR(Peak(tone), 16384 * 0.755, 600);
    size_t last = pcm.size();
    while (last > 0 && pcm[last - 1] == 0)
        last--;
    EXPECT_NEAR((float)(last - first) / 2.0f / 44100.0f, 0.3f, 0.01f);
    EXPECT_LT(last, pcm.size());

    ASSERT_TRUE(SND_Create());
    sample = SND_LoadSample("SND_TONE", wav.data(), (int)wav.size());
    SND_SetMute(1);
    ASSERT_NE(SND_Play(sample, false, 22050, 1.0f, 0.0f), 0);
    Run(0.4f);
    pcm = Output();
    ASSERT_GT(pcm.size(), (size_t)22050);
    EXPECT_EQ(Peak(pcm), 0);
}

TEST_F(DiskOutput, AnOggStreamLoopsBackToItsStart)
{
    // Half a second of stereo at the output's rate loops inside the stream's first half.
    std::vector<float> tone = Tone(0.5f, 44100, 2, 300.0f, 0.4f);
    for (size_t i = 0; i < tone.size(); i += 2)
        tone[i + 1] *= 0.5f; // the channels differ, so a swap would show
    AudioTest::AddOgg("OGG_LOOP", CG_OggBytes(tone, 2, 44100, 0.4f));
    int slot = OGG_Play("SND_LOOP", true, 1.0f);
    ASSERT_NE(slot, 0);
    OGG_SetType(7, slot); // unscaled: full volume
    Run(1.3f);
    std::vector<int16_t> pcm = Output();
    size_t first = 0;
    while (first < pcm.size() && pcm[first] == 0)
        first++;
    first &= ~(size_t)1;
    const size_t loop = 22050 * 2;
    ASSERT_GT(pcm.size(), first + 2 * loop + 4000);
    EXPECT_GT(Peak(std::vector<int16_t>(pcm.begin() + (long)first, pcm.begin() + (long)(first + loop))),
              8000);
    for (size_t k = 0; k < 4000; k++)
    {
        ASSERT_EQ(pcm[first + loop + k], pcm[first + k]) << k;
        ASSERT_EQ(pcm[first + 2 * loop + k], pcm[first + k]) << k;
    }
}

} // namespace
