// The audio tests' fixture: the sound manager on the recording fake device, synthetic WAV and
// Ogg entries, frames stepped by hand, and the log of a temporary data folder.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/mus.h"
#include "audio/ogg.h"
#include "audio/snd.h"
#include "cg_audio.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/file.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/time.h"
#include "platform/snd_device.h"
#include "platform/sys.h"

// A tone of the given length (seconds) as interleaved samples.
inline std::vector<float> Tone(float seconds, int rate, int channels, float hz, float level = 0.5f)
{
    size_t frames = (size_t)(seconds * (float)rate);
    std::vector<float> s(frames * (size_t)channels);
    for (size_t i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            s[i * (size_t)channels + (size_t)c] = level * sinf(6.2831853f * hz * (float)i / (float)rate);
    return s;
}

// A WAV entry as the archive hands it over.
inline std::vector<uint8_t> WavEntry(float seconds, int rate = 22050, int channels = 1, float hz = 440.0f)
{
    return CG_WavBytes(Tone(seconds, rate, channels, hz), channels, rate);
}

// Writes Log.txt into a temporary data folder while it lives.
struct LogCapture
{
    std::string dir;

    LogCapture()
    {
        char pattern[] = "/tmp/vortamble_audio_XXXXXX";
        dir = mkdtemp(pattern);
        SYS_Utf8ToUtf16(dir.c_str(), APP_DataDir, APP_PATH_MAX);
        LOG_Open();
    }
    ~LogCapture()
    {
        LOG_Close(false);
        std::string log = dir + "/Log.txt";
        remove(log.c_str());
        rmdir(dir.c_str());
    }
    std::string Text() const
    {
        std::string log = dir + "/Log.txt";
        FILE* f = fopen(log.c_str(), "rb");
        std::string text;
        if (f)
        {
            char chunk[4096];
            size_t n;
            while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
                text.append(chunk, n);
            fclose(f);
        }
        return text;
    }
    bool Has(const std::string& line) const { return Text().find(line) != std::string::npos; }
};

struct AudioTest : ::testing::Test
{
    SDEV_Fake fake{};

    void SetUp() override
    {
        SDEV_UseFake(&fake);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        APP_Quit = 0;
        APP_Active = 1;
        APP_Ready = 1;
        APP_HasFocus = 1;
        APP_FatalReported = 0;
        APP_ReportComponent[0] = 0;
        SND_EffectVolume = 0.8f;
        SND_MusicVolume = 0.6f;
        SND_FocusVolume = 1.0f;
        SND_EffectsOff = 0;
        SND_NextFrequency = SND_BASE_FREQUENCY;
        TIME_FrameSeconds = 0.02f;
        TIME_GameSeconds = 0.02f;
        if (StartsManager())
        {
            ASSERT_TRUE(SND_Create());
        }
    }
    void TearDown() override
    {
        SND_Destroy();
        SDEV_UseFake(nullptr);
        CFG_NoSound = 0;
        CFG_Mute = 0;
        APP_Quit = 0;
        APP_FatalReported = 0;
    }
    virtual bool StartsManager() const { return true; }

    static int Load(const char* id, float seconds = 0.2f, int rate = 22050, int channels = 1)
    {
        std::vector<uint8_t> wav = WavEntry(seconds, rate, channels);
        return SND_LoadSample(id, wav.data(), (int)wav.size());
    }
    // Hands an Ogg entry to the OGG space as the bulk load does (a tracked block it keeps).
    static void AddOgg(const char* id, const std::vector<uint8_t>& bytes)
    {
        void* block = MEM_Alloc(bytes.size() + 1, id);
        if (!bytes.empty())
            memcpy(block, bytes.data(), bytes.size());
        OGG_AddData(id, block, (int)bytes.size());
    }
    static std::vector<uint8_t> OggTone(float seconds, int channels = 2, int rate = 44100, float hz = 330.0f)
    {
        return CG_OggBytes(Tone(seconds, rate, channels, hz), channels, rate, 0.3f);
    }
    static Voice* VoiceOf(int handle)
    {
        for (Voice& v : SND_Voices)
            if (v.handle && v.handle == handle)
                return &v;
        return nullptr;
    }
    static SDEV_BufferInfo Info(SDEV_Buffer* buffer)
    {
        SDEV_BufferInfo info;
        EXPECT_TRUE(SDEV_Inspect(buffer, &info));
        return info;
    }
    static SDEV_BufferInfo VoiceInfo(int handle)
    {
        Voice* v = VoiceOf(handle);
        EXPECT_NE(v, nullptr);
        return v ? Info(v->buffer) : SDEV_BufferInfo{};
    }
    // The output mixes for the given seconds (positions advance as on a device).
    static void Mix(float seconds)
    {
        static std::vector<int16_t> out;
        int frames = (int)(seconds * (float)SDEV_OUTPUT_RATE);
        out.resize((size_t)frames * 2);
        SDEV_FakeRender(out.data(), frames);
    }
    // One frame of the main loop: the output mixes for the frame's time, then the update runs.
    static void Frame(float seconds = 0.02f)
    {
        TIME_FrameSeconds = seconds;
        TIME_GameSeconds = seconds;
        Mix(seconds);
        SND_Update();
    }
};
