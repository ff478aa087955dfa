// The sound manager on the fake device: the volume law, handles, the voice limit and polyphony,
// both frequency scales, pan, focus and mute, WAV entries, the device layer's messages and the
// restore of lost buffers.
#include "audio_fixture.h"

#include "graphics/math.h"

namespace {

struct Sound : AudioTest
{
};

TEST_F(Sound, VolumeLawTable)
{
    struct Case
    {
        float volume;
        int type;
        float effect, music, focus;
        uint8_t effectsOff, mute;
        int32_t sent;
    };
    const Case cases[] = {
        { 1.0f, 0, 0.8f, 0.6f, 1, 0, 0, -244 },    // an effect at the default effect volume
        { 0.01f, 0, 0.8f, 0.6f, 1, 0, 0, -10000 }, // attenuation past 0.49: silent
        { 0.02f, 0, 0.8f, 0.6f, 1, 0, 0, -4874 },  // just audible
        { 0.02f, 2, 0.8f, 0.6f, 1, 0, 0, -10000 }, // music at 0.6 is still silent there
        { 1.0f, 2, 0.8f, 0.6f, 1, 0, 0, -954 },
        { 0.7f, 2, 0.8f, 0.6f, 1, 0, 0, -1935 },
        { 1.0f, 1, 0.8f, 0.6f, 1, 0, 0, -244 }, // interface sounds follow the effect volume
        { 0.5f, 0, 0.8f, 0.6f, 1, 0, 0, -2061 },
        { 1.0f, 0, 0.5f, 0.6f, 1, 0, 0, -1464 },
        { 0.5f, 5, 0.8f, 0.6f, 1, 0, 0, -1464 }, // other types are not scaled
        { 1.0f, 7, 0.8f, 0.6f, 1, 0, 0, 0 },
        { 2.0f, 7, 0.8f, 0.6f, 1, 0, 0, 0 }, // clamped to 1
        { -1.0f, 7, 0.8f, 0.6f, 1, 0, 0, -10000 },
        { 1.0f, 0, 0.8f, 0.6f, 1, 1, 0, -10000 }, // effects off silences game effects
        { 1.0f, 1, 0.8f, 0.6f, 1, 1, 0, -244 },   // ... but not the interface
        { 1.0f, 1, 0.8f, 0.6f, 0, 0, 0, -10000 }, // no focus
        { 1.0f, 7, 0.8f, 0.6f, 1, 0, 1, -10000 }, // mute
    };
    int sample = Load("SND_TONE");
    ASSERT_NE(sample, 0);
    for (const Case& c : cases)
    {
        SND_EffectVolume = c.effect;
        SND_MusicVolume = c.music;
        SND_FocusVolume = c.focus;
        SND_EffectsOff = c.effectsOff;
        CFG_Mute = c.mute;
        int voice = SND_Play(sample, true, 22050, 1.0f, 0);
        ASSERT_NE(voice, 0);
        SND_SetType(c.type, voice);
        SND_SetVolume(c.volume, voice);
        EXPECT_EQ(VoiceInfo(voice).volume, c.sent) << c.volume << " type " << c.type;
        SND_Stop(voice);
    }
}

TEST_F(Sound, MuteAndFocusReapplyOnTheNextUpdate)
{
    int sample = Load("SND_TONE");
    int voice = SND_Play(sample, true, 22050, 1.0f, 0);
    ASSERT_EQ(VoiceInfo(voice).volume, -244);
    SND_SetMute(1);
    Frame();
    EXPECT_EQ(VoiceInfo(voice).volume, -10000);
    SND_SetMute(0);
    Frame();
    EXPECT_EQ(VoiceInfo(voice).volume, -244);
    // Each of the focus conditions silences everything; all back gives the volume back.
    uint8_t* flags[] = { &APP_HasFocus, &APP_Active, &APP_Ready };
    for (uint8_t* flag : flags)
    {
        *flag = 0;
        Frame();
        EXPECT_EQ(VoiceInfo(voice).volume, -10000);
        *flag = 1;
        Frame();
        EXPECT_EQ(VoiceInfo(voice).volume, -244);
    }
    APP_Quit = 1;
    Frame();
    EXPECT_EQ(VoiceInfo(voice).volume, -10000);
    APP_Quit = 0;
    // A changed user volume is applied by the next update.
    SND_SetEffectVolume(0.5f);
    Frame();
    EXPECT_EQ(VoiceInfo(voice).volume, -1464);
}

TEST_F(Sound, HandleRules)
{
    int sample = Load("SND_TONE", 0.05f);
    SND_NextSerial = 5;
    int first = SND_Play(sample, false, 22050, 1.0f, 0);
    EXPECT_EQ(first, (0 << 24) + 5);
    int second = SND_Play(sample, true, 22050, 1.0f, 0);
    EXPECT_EQ(second, (1 << 24) + 6);
    // Handle 0 is the voice started last.
    SND_SetVolume(0.5f, 0);
    EXPECT_EQ(VoiceInfo(second).volume, -2061);
    EXPECT_EQ(VoiceInfo(first).volume, -244);
    // A failed play forgets it: 0 then names no voice.
    EXPECT_EQ(SND_Play(0, false, 22050, 1.0f, 0), 0);
    EXPECT_EQ(SND_LastVoice, 0);
    SND_SetVolume(1.0f, 0);
    SND_Stop(0);
    EXPECT_EQ(VoiceInfo(second).volume, -2061);
    EXPECT_TRUE(SND_IsVoice(second));
    // The one-shot ends; its row is freed by the update and taken by the next play.
    Frame(0.1f);
    EXPECT_FALSE(SND_IsVoice(first));
    int third = SND_Play(sample, false, 22050, 1.0f, 0);
    EXPECT_EQ(third >> 24, 0);
    EXPECT_NE(third, first);
    SND_SetVolume(0.0f, first); // stale: changes nothing
    SND_Stop(first);
    EXPECT_EQ(VoiceInfo(third).volume, -244);
    EXPECT_TRUE(SND_IsVoice(third));
    // Handles that name no row of ours do nothing.
    const int foreign[] = { -1, (50 << 24) + 1, (127 << 24) + 9, third + 1 };
    for (int h : foreign)
    {
        SND_SetVolume(0.0f, h);
        SND_Stop(h);
    }
    EXPECT_TRUE(SND_IsVoice(third));
    EXPECT_EQ(VoiceInfo(third).volume, -244);
}

TEST_F(Sound, SerialsWrapAfterTheLast)
{
    int sample = Load("SND_TONE");
    SND_NextSerial = SND_SERIAL_LAST;
    EXPECT_EQ(SND_Play(sample, true, 22050, 1, 0), SND_SERIAL_LAST);
    EXPECT_EQ(SND_Play(sample, true, 22050, 1, 0), (1 << 24) + 1);
}

TEST_F(Sound, FiftyVoicesAtMost)
{
    const char* wide[] = { "SND_BASSFLUTEC4", "SND_BASSPIZZC3", "SND_BLOCK", "SND_PIANOC6", "SND_SOPSAXC5" };
    std::vector<int> voices;
    int last = 0;
    for (const char* id : wide)
    {
        int sample = Load(id);
        ASSERT_NE(sample, 0) << id;
        for (int i = 0; i < 10; i++)
        {
            last = SND_Play(sample, true, 22050, 0.5f, 0);
            ASSERT_NE(last, 0);
            voices.push_back(last);
        }
    }
    int extra = Load("SND_EXTRA");
    EXPECT_EQ(SND_Play(extra, false, 22050, 1.0f, 0), 0);
    EXPECT_EQ(SND_LastVoice, 0);
    for (int v : voices)
    {
        ASSERT_TRUE(SND_IsVoice(v));
        SDEV_BufferInfo info = VoiceInfo(v);
        EXPECT_TRUE(info.playing);
        EXPECT_EQ(info.volume, -2061);
    }
    Frame();
    for (int v : voices)
        EXPECT_TRUE(SND_IsVoice(v));
}

TEST_F(Sound, PolyphonyTableAndBufferReuse)
{
    struct Case
    {
        const char* id;
        int buffers;
    };
    const Case cases[] = { { "SND_V_GO", 1 },   { "SND_BOMB", 2 },   { "SND_BLACKHOLESUCK", 3 },
                           { "SND_BLOCK", 10 }, { "SND_BUMP01", 4 }, { "SND_block", 4 },
                           { nullptr, 4 } };
    for (const Case& c : cases)
        EXPECT_EQ(SND_GetBufferCount(c.id), c.buffers) << (c.id ? c.id : "null");

    int sample = Load("SND_BUMP01");
    CSound* sound = SND_Samples[sample].sound;
    ASSERT_EQ(sound->m_count, 4);
    EXPECT_EQ(Info(sound->m_buffers[0]).sharing, 4);
    int voices[4];
    for (int i = 0; i < 4; i++)
    {
        voices[i] = SND_Play(sample, true, 22050, 1.0f, 0);
        EXPECT_EQ(VoiceOf(voices[i])->buffer, sound->m_buffers[i]); // free buffers in order
    }
    // All four sound: the fifth takes the one the shared generator picks and ends its voice.
    MATH_SetRandState(12345);
    uint32_t state = 12345u * 214013u + 2531011u;
    int pick = (int)((state >> 16) & 0x7FFF) % 4;
    MATH_SetRandState(12345);
    int fifth = SND_Play(sample, false, 22050, 1.0f, 0);
    ASSERT_NE(fifth, 0);
    EXPECT_EQ(VoiceOf(fifth)->buffer, sound->m_buffers[pick]);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(SND_IsVoice(voices[i]), i != pick) << i;
    SDEV_BufferInfo info = Info(sound->m_buffers[pick]);
    EXPECT_TRUE(info.playing);
    EXPECT_FALSE(info.looping); // played afresh as the one-shot
}

TEST_F(Sound, FrequencyScales)
{
    int s22 = Load("SND_A", 0.2f, 22050);
    int s11 = Load("SND_B", 0.2f, 11025);
    int s44 = Load("SND_C", 0.2f, 44100);
    struct Case
    {
        int sample;
        float next;
        float play;
        float set;
        uint32_t hz;
    };
    // next: a SND_SetNextFrequency before the play (0: none); play: the play's value; set: a
    // SND_SetFrequency afterwards (0: none).
    const Case cases[] = {
        { s22, 0, 22050, 0, 22050 }, // 22050 is the sample's own rate...
        { s11, 0, 22050, 0, 11025 },
        { s22, 0, 11025, 0, 11025 },  // ...and half of it an octave lower
        { s22, 44100, -1, 0, 22050 }, // the next-frequency scale: 44100 is the own rate
        { s11, 44100, -1, 0, 11025 },
        { s22, 60000, -1, 0, 30000 },
        { s22, 0, -1, 0, 22050 }, // no next frequency set: 22050 again
        { s22, 0, 22050, 44100, 44100 },
        { s22, 0, 22050, 100000, 99999 },  // single precision: 22050 x (100000 / 22050)
        { s44, 0, 22050, 200000, 200000 }, // past the device's range: clamped
        { s22, 0, 22050, 1, 100 },
        { s22, 0, 22050, -5000, 100 },
    };
    for (const Case& c : cases)
    {
        if (c.next != 0)
            SND_SetNextFrequency(c.next);
        int voice = SND_Play(c.sample, true, c.play, 1.0f, 0);
        ASSERT_NE(voice, 0);
        if (c.set != 0)
            SND_SetFrequency(c.set, voice);
        EXPECT_EQ(VoiceInfo(voice).frequency, c.hz) << c.next << " " << c.play << " " << c.set;
        EXPECT_EQ(SND_NextFrequency, 22050); // every play resets it
        SND_Stop(voice);
    }
    // A failed play resets it too.
    SND_SetNextFrequency(44100);
    EXPECT_EQ(SND_NextFrequency, 22050);
    SND_SetNextFrequency(44100);
    EXPECT_EQ(SND_Play(0, false, -1, 1, 0), 0);
    EXPECT_EQ(SND_NextFrequency, 22050);
}

TEST_F(Sound, PanTable)
{
    int sample = Load("SND_TONE");
    const float pans[] = { -1.0f, 0.0f, 1.0f, -0.5f, 0.25f, 3.0f, -7.0f, NAN };
    const int32_t sent[] = { -10000, 0, 10000, -5000, 2500, 10000, -10000, 0 };
    for (int i = 0; i < 8; i++)
    {
        int voice = SND_Play(sample, true, 22050, 1.0f, pans[i]);
        EXPECT_EQ(VoiceInfo(voice).pan, sent[i]) << pans[i];
        SND_Stop(voice);
    }
}

TEST_F(Sound, SetTypeReappliesOnlyOnChange)
{
    int sample = Load("SND_TONE");
    int voice = SND_Play(sample, true, 22050, 1.0f, 0);
    int calls = fake.volumeCalls;
    SND_SetType(0, voice);
    EXPECT_EQ(fake.volumeCalls, calls);
    SND_SetType(2, voice);
    EXPECT_EQ(VoiceInfo(voice).volume, -954);
    // The same attenuation again is not sent again.
    calls = fake.volumeCalls;
    SND_SetVolume(1.0f, voice);
    EXPECT_EQ(fake.volumeCalls, calls);
}

TEST_F(Sound, WavEntries)
{
    LogCapture log;
    // Header fields written over a valid 16-bit mono entry of 100 data bytes.
    struct Case
    {
        const char* id;
        int channels, rate, bits;
        int64_t dataSize;
        int cut;
        bool ok;
        int length;
    };
    const Case cases[] = {
        { "SND_OK", 1, 22050, 16, 100, 0, true, 92 },
        { "SND_STEREO8", 2, 11025, 8, 100, 0, true, 92 },
        { "SND_DATA7", 1, 22050, 16, 7, 0, false, 0 }, // PCM length below zero
        { "SND_DATA8", 1, 22050, 16, 8, 0, false, 0 }, // PCM length zero
        { "SND_DATA9", 1, 22050, 16, 9, 0, false, 0 }, // less than one frame
        { "SND_DATA10", 1, 22050, 16, 10, 0, true, 2 },
        { "SND_HUGE", 1, 22050, 16, 0xFFFFFFFFll, 0, false, 0 },
        { "SND_FITS", 1, 22050, 16, 108, 0, true, 100 },   // the unplayed 8 bytes may be missing
        { "SND_PAST", 1, 22050, 16, 109, 0, false, 0 },    // data past the entry's end
        { "SND_SHORT", 1, 22050, 16, 100, 110, false, 0 }, // header cut short
        { "SND_THREE", 3, 22050, 16, 100, 0, false, 0 },
        { "SND_BITS24", 1, 22050, 24, 100, 0, false, 0 },
        { "SND_SLOW", 1, 50, 16, 100, 0, false, 0 },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> wav = CG_WavBytes(std::vector<float>(46, 0.25f), 1, 22050);
        ASSERT_EQ(wav.size(), 44u + 100u);
        wav[22] = (uint8_t)c.channels;
        wav[24] = (uint8_t)(c.rate & 0xFF);
        wav[25] = (uint8_t)(c.rate >> 8);
        wav[34] = (uint8_t)c.bits;
        for (int i = 0; i < 4; i++)
            wav[40 + i] = (uint8_t)(c.dataSize >> (8 * i));
        wav.resize(wav.size() - (size_t)c.cut);
        int sample = SND_LoadSample(c.id, wav.data(), (int)wav.size());
        EXPECT_EQ(sample != 0, c.ok) << c.id;
        EXPECT_EQ(SND_FindSample(c.id), sample) << c.id;
        EXPECT_EQ(log.Has(std::string(c.id) + " is malformed"), !c.ok) << c.id;
        if (c.ok)
        {
            EXPECT_EQ(SND_Samples[sample].length, c.length);
            EXPECT_EQ(SND_Samples[sample].rate, c.rate);
            EXPECT_EQ(Info(SND_Samples[sample].sound->m_buffers[0]).bytes, (uint32_t)c.length);
        }
    }
    EXPECT_EQ(SND_LoadSample("SND_NULL", nullptr, 100), 0);
    EXPECT_EQ(SND_Play(SND_FindSample("SND_DATA8"), false, 22050, 1, 0), 0);
}

TEST_F(Sound, SamplesByContentId)
{
    int first = Load("SND_ONE");
    EXPECT_EQ(first, SND_FIRST_SAMPLE);
    EXPECT_EQ(Load("SND_ONE"), first);       // nothing is loaded twice
    EXPECT_EQ(SND_FindSample("SND_one"), 0); // exact comparison
    EXPECT_EQ(SND_FindSample(""), 0);
    EXPECT_EQ(SND_FindSample(nullptr), 0);
    std::vector<uint8_t> wav = WavEntry(0.01f);
    char id[32];
    for (int i = 1; i < 97; i++)
    {
        snprintf(id, sizeof id, "SND_N%02d", i);
        ASSERT_NE(SND_LoadSample(id, wav.data(), (int)wav.size()), 0) << i;
    }
    EXPECT_EQ(SND_LoadSample("SND_FULL", wav.data(), (int)wav.size()), 0); // 97 samples at most
    EXPECT_EQ(SND_FindSample("SND_N96"), 99);
}

TEST_F(Sound, SampleDataIsCopiedAndPadded)
{
    // The archive reuses its buffer for the next entry: the sample keeps what it was given.
    std::vector<uint8_t> wav = CG_WavBytes(std::vector<float>(50, 0.5f), 1, 44100);
    int sample = SND_LoadSample("SND_COPY", wav.data(), (int)wav.size());
    std::fill(wav.begin(), wav.end(), 0);
    int voice = SND_Play(sample, false, 22050, 1.0f, 0);
    SND_SetType(7, voice);
    std::vector<int16_t> out(40 * 2);
    SDEV_FakeRender(out.data(), 40);
    EXPECT_NEAR(out[0], 16383, 2);
    EXPECT_NEAR(out[78], 16383, 2);
}

TEST_F(Sound, OneShotsAreFreedByTheUpdateAndLoopsStay)
{
    int sample = Load("SND_TONE", 0.05f);
    int once = SND_Play(sample, false, 22050, 1.0f, 0);
    int loop = SND_Play(sample, true, 22050, 1.0f, 0);
    Frame(0.02f);
    EXPECT_TRUE(SND_IsVoice(once));
    Frame(0.04f);
    EXPECT_FALSE(SND_IsVoice(once));
    EXPECT_TRUE(SND_IsVoice(loop));
    SND_StopAll();
    EXPECT_FALSE(SND_IsVoice(loop));
    EXPECT_FALSE(Info(SND_Samples[sample].sound->m_buffers[1]).playing);
}

TEST_F(Sound, LostBuffersAreRestoredAndRefilled)
{
    int sample = Load("SND_TONE");
    int voice = SND_Play(sample, true, 22050, 1.0f, 0);
    SDEV_FakeLoseAll();
    Frame();
    EXPECT_FALSE(SND_IsVoice(voice)); // a lost buffer no longer plays
    int locks = fake.locks;
    voice = SND_Play(sample, true, 22050, 1.0f, 0);
    ASSERT_NE(voice, 0);
    EXPECT_EQ(fake.locks, locks + 1); // refilled from the sample's data
    EXPECT_TRUE(VoiceInfo(voice).playing);
    std::vector<int16_t> out(200);
    SDEV_FakeRender(out.data(), 100);
    EXPECT_NE(out[198], 0);
    // A buffer that stays lost is given up after a bounded number of rounds: no sound, no voice.
    SND_StopAll();
    SDEV_FakeLoseAll();
    fake.restore = SDEV_ERR_NO_DEVICE;
    int restores = fake.restores;
    EXPECT_EQ(SND_Play(sample, true, 22050, 1.0f, 0), 0);
    EXPECT_EQ(SND_LastVoice, 0);
    EXPECT_LE(fake.restores - restores, 1 + 2 * SND_RESTORE_ROUNDS);
    for (const Voice& v : SND_Voices)
        EXPECT_EQ(v.handle, 0);
}

TEST_F(Sound, ShutdownReleasesEverything)
{
    LogCapture log;
    Load("SND_A");
    Load("SND_BLOCK");
    SND_Play(1 + 2, true, 22050, 1, 0);
    SND_Destroy();
    EXPECT_EQ(fake.buffersReleased, fake.buffersCreated + fake.buffersDuplicated);
    EXPECT_EQ(fake.devicesReleased, 1);
    EXPECT_EQ(SND_FindSample("SND_A"), 0);
    EXPECT_TRUE(log.Has("SND : Destroy : StopAll"));
    EXPECT_TRUE(log.Has("SND : Destroy : Buffers"));
    EXPECT_TRUE(log.Has("SND : Destroy : Manager"));
    SND_Update(); // safe without a manager
    EXPECT_EQ(SND_Play(3, false, 22050, 1, 0), 0);
}

struct SoundStartUp : AudioTest
{
    bool StartsManager() const override { return false; }
};

TEST_F(SoundStartUp, NoDeviceRunsWithoutSound)
{
    LogCapture log;
    fake.createDevice = SDEV_ERR_NO_DEVICE;
    EXPECT_FALSE(SND_Create());
    EXPECT_TRUE(CFG_NoSound);
    EXPECT_TRUE(log.Has("DSU01 : DirectSoundCreate8 : SDEV_ERR_NO_DEVICE"));
    EXPECT_TRUE(log.Has("SND01 : Failed to Initialise SoundManager : SDEV_ERR_NO_DEVICE"));
    // Every operation now returns at once.
    std::vector<uint8_t> wav = WavEntry(0.1f);
    EXPECT_EQ(SND_LoadSample("SND_A", wav.data(), (int)wav.size()), 0);
    EXPECT_EQ(SND_Play(3, false, 22050, 1, 0), 0);
    EXPECT_EQ(SND_AddChannel("SND_A", 0.1f, 0.1f, 1, false, true), -1);
    EXPECT_EQ(OGG_Play("SND_SD_LOOP3", true, 1), 0);
    AddOgg("OGG_X", { 1, 2, 3 }); // the data is let go, not kept
    EXPECT_EQ(OGG_SpaceCount, 0);
    MUS_Play("MUS_TITLE", true);
    EXPECT_EQ(MUS_Cue, nullptr);
    SND_Update();
    SND_Destroy();
    EXPECT_EQ(fake.devicesCreated, 0);
}

TEST_F(SoundStartUp, RefusedPrimaryFormatIsReportedAndSoundWorks)
{
    LogCapture log;
    fake.setFormat = SDEV_ERR_BAD_FORMAT;
    ASSERT_TRUE(SND_Create());
    EXPECT_TRUE(log.Has("DSU04 : SetFormat : SDEV_ERR_BAD_FORMAT"));
    EXPECT_TRUE(log.Has("DSU40 : Failed to set Primary Buffer Format"));
    EXPECT_NE(SND_Play(Load("SND_A"), false, 22050, 1, 0), 0);
    EXPECT_FALSE(APP_Quit);
}

TEST_F(SoundStartUp, PrimaryFormatIsTheOutputs)
{
    ASSERT_TRUE(SND_Create());
    EXPECT_EQ(fake.formatsSet, 1);
    EXPECT_EQ(fake.lastFormat.channels, 2);
    EXPECT_EQ(fake.lastFormat.rate, 44100u);
    EXPECT_EQ(fake.lastFormat.bits, 16);
    EXPECT_EQ(fake.lastFormat.blockAlign, 4);
    EXPECT_EQ(fake.lastFormat.bytesPerSecond, 176400u);
}

TEST_F(SoundStartUp, BufferFailuresAreFatal)
{
    struct Case
    {
        SDEV_Result SDEV_Fake::*field;
        const char* message;
    };
    const Case cases[] = {
        { &SDEV_Fake::createBuffer, "DSU09 : CreateSoundBuffer : SDEV_ERR_OUT_OF_MEMORY" },
        { &SDEV_Fake::duplicate, "DSU10 : DuplicateSoundBuffer : SDEV_ERR_OUT_OF_MEMORY" },
        { &SDEV_Fake::lock, "DSU16 : Lock : SDEV_ERR_OUT_OF_MEMORY" },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        fake = SDEV_Fake{};
        APP_FatalReported = 0;
        APP_Quit = 0;
        ASSERT_TRUE(SND_Create());
        fake.*c.field = SDEV_ERR_OUT_OF_MEMORY;
        Load("SND_A");
        EXPECT_TRUE(log.Has(c.message)) << c.message;
        EXPECT_TRUE(APP_Quit);
        fake = SDEV_Fake{};
        SND_Destroy();
        EXPECT_EQ(fake.devicesReleased, 1);
    }
}

} // namespace
