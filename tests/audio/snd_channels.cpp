// Ambience channels over scripted frames: requests, fades in and out, the voice started and
// stopped, effects off, pulse channels and the channel limit.
#include "audio_fixture.h"

namespace {

// Drives ambience channels through hand-timed frames and checks the fade position, the voice
// handle and the device buffer after each one. A test adds a channel by sample name, switches it
// with SND_RequestChannel, and lets Frame, or Mix and SND_Update, carry the request into the fade.
// The channel starts a voice once its level rises above 0 and, if told to, stops it when the level
// is back at 0. Channels live in the global SND_Channels table, so the tests read their fields
// directly by the index SND_AddChannel returned.
struct Channels : AudioTest
{
    int sample = 0;
    void SetUp() override
    {
        AudioTest::SetUp();
        sample = Load("SND_HUM", 0.5f);
    }
    static float VoiceVolume(const SoundChannel& c)
    {
        Voice* v = VoiceOf(c.voice);
        // No real volume is negative, so a missing voice can't pass for a silent one at 0.
        return v ? v->volume : -1.0f;
    }
};

TEST_F(Channels, FadesInPlaysAndFadesOutToAStop)
{
    int ch = SND_AddChannel("SND_HUM", 0.4f, 1.0f, 1.0f, false, true);
    ASSERT_EQ(ch, 0);
    SoundChannel& c = SND_Channels[ch];
    EXPECT_EQ(c.voice, 0);
    EXPECT_EQ(c.requested, -1.0f);
    SND_RequestChannel(ch, 1, -1.0f);
    Frame(0.1f);
    ASSERT_NE(c.voice, 0); // started in the first update above 0
    // One 0.1 s frame of a 0.4 s fade-in covers a quarter of the way.
    EXPECT_FLOAT_EQ(c.current, 0.25f);
    EXPECT_FLOAT_EQ(VoiceVolume(c), 0.25f);
    SDEV_BufferInfo info = VoiceInfo(c.voice);
    EXPECT_TRUE(info.looping);
    EXPECT_EQ(info.frequency, 22050u);
    // Five more quarters would reach 1.5, so this also proves the clamp at the channel's maximum.
    for (int i = 0; i < 5; i++)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(c.current, 1.0f); // held at the level
    // Kept aside because c.voice becomes 0 at the stop, and the old handle must be shown to be
    // dead too.
    int voice = c.voice;
    SND_RequestChannel(ch, 0, -1.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(c.current, 0.75f);
    EXPECT_EQ(c.voice, voice);
    Frame(0.25f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(c.current, 0.0f);
    EXPECT_EQ(c.voice, 0);
    EXPECT_FALSE(SND_IsVoice(voice));
}

TEST_F(Channels, LoudestRequestWinsAndTheLevelFollowsOnGameTime)
{
    // With both fades at 0 the voice volume shows the moving maximum without a ramp on top.
    int ch = SND_AddChannel("SND_HUM", 0.0f, 0.0f, 0.5f, false, true);
    SoundChannel& c = SND_Channels[ch];
    struct Step
    {
        float requests[2];
        float gameSeconds;
        float maximum;
    };
    // The maximum closes gameSeconds / 0.3 of its gap to the request in a frame. From 0.5 toward
    // 0.8 in 0.03 s it gains a tenth of 0.3, giving 0.53; from 0.577 toward 0 in 0.15 s it halves
    // to 0.2885.
    const Step steps[] = {
        { { 0.3f, 0.8f }, 0.03f, 0.53f },    // toward the louder of the two, 1/10 of the way
        { { 1.5f, -1.0f }, 0.03f, 0.577f },  // 1.5 counts as 1; -1 asks for no volume
        { { -1.0f, -1.0f }, 0.03f, 0.577f }, // no volume asked: the level stays
        { { -0.5f, 0.2f }, 0.0f, 0.577f },   // paused game time: the level stands still
        { { 0.0f, -1.0f }, 0.15f, 0.2885f }, // the halfway point toward a request of 0
    };
    float previous = c.maximum;
    for (const Step& s : steps)
    {
        SND_RequestChannel(ch, 1, s.requests[0]);
        SND_RequestChannel(ch, 1, s.requests[1]);
        TIME_FrameSeconds = 0.02f;
        TIME_GameSeconds = s.gameSeconds;
        Mix(0.02f);
        SND_Update();
        EXPECT_NEAR(c.maximum, s.maximum, 1e-5f);
        // A volume request lasts one update, so a caller has to repeat it to keep pulling the
        // level.
        EXPECT_EQ(c.requested, -1.0f);
        // A fade-in under 0.01 s jumps to the level the frame starts with, kept under the new one.
        float current = previous < c.maximum ? previous : c.maximum;
        EXPECT_FLOAT_EQ(c.current, current);
        EXPECT_FLOAT_EQ(VoiceVolume(c), current);
        previous = c.maximum;
    }
    // -1 only switches the channel.
    SND_RequestChannel(ch, 0, -1.0f);
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(c.requested, -1.0f);
}

TEST_F(Channels, EffectsOffSilencesGameChannelsButNotInterfaceOnes)
{
    Load("SND_EYE", 0.5f);
    int game = SND_AddChannel("SND_HUM", 0.1f, 0.1f, 1.0f, false, true);
    int face = SND_AddChannel("SND_EYE", 0.1f, 0.1f, 1.0f, false, true);
    // Type 1 is what exempts this channel from SND_EffectsOff; the two channels are otherwise set
    // up alike.
    SND_SetChannelType(face, 1);
    SND_RequestChannel(game, 1, -1.0f);
    SND_RequestChannel(face, 1, -1.0f);
    // 0.2 s in all, twice the 0.1 s fade, so both channels are at full level before the switch.
    for (int i = 0; i < 10; i++)
        Frame(0.02f);
    ASSERT_NE(SND_Channels[game].voice, 0);
    ASSERT_NE(SND_Channels[face].voice, 0);
    EXPECT_EQ(VoiceOf(SND_Channels[face].voice)->type, 1);
    SND_EffectsOff = 1;
    for (int i = 0; i < 10; i++)
        Frame(0.02f);
    EXPECT_EQ(SND_Channels[game].voice, 0);
    EXPECT_EQ(SND_Channels[game].current, 0.0f);
    EXPECT_NE(SND_Channels[face].voice, 0);
    EXPECT_FLOAT_EQ(SND_Channels[face].current, 1.0f);
    // Device volumes are hundredths of a decibel, so a channel at level 1 still plays 2.44 dB down
    // here.
    EXPECT_EQ(VoiceInfo(SND_Channels[face].voice).volume, -244);
}

TEST_F(Channels, PulseChannelKeepsItsVoiceWhileItStaysAudible)
{
    int ch = SND_AddChannel("SND_HUM", 0.1f, 0.5f, 1.0f, true, true);
    SoundChannel& c = SND_Channels[ch];
    SND_RequestChannel(ch, 1, -1.0f);
    Frame(0.1f);
    int voice = c.voice;
    ASSERT_NE(voice, 0);
    // Requests come only on even frames. An odd frame fades by 0.02 / 0.5 = 0.04, from 1 to 0.96,
    // and the next request brings it back, so the voice never reaches the silence that would stop
    // it.
    for (int i = 0; i < 10; i++)
    {
        if (i % 2 == 0)
            SND_RequestChannel(ch, 1, -1.0f);
        Frame(0.02f);
        EXPECT_EQ(c.voice, voice) << i;
        EXPECT_GT(c.current, 0.0f);
        EXPECT_EQ(c.active, 0); // cleared after every update
    }
    // 0.6 s without a request outlasts the 0.5 s fade-out, so the voice finally stops.
    for (int i = 0; i < 30; i++)
        Frame(0.02f);
    EXPECT_EQ(c.voice, 0);
}

TEST_F(Channels, NotStoppingWhenSilentKeepsTheVoice)
{
    int ch = SND_AddChannel("SND_HUM", 0.0f, 0.0f, 1.0f, false, false);
    SND_RequestChannel(ch, 1, -1.0f);
    Frame();
    int voice = SND_Channels[ch].voice;
    SND_RequestChannel(ch, 0, -1.0f);
    Frame();
    EXPECT_EQ(SND_Channels[ch].voice, voice);
    EXPECT_EQ(VoiceOf(voice)->volume, 0.0f);
    // Volume 0 has no finite decibel value; it maps to the device's floor, -10000.
    EXPECT_EQ(VoiceInfo(voice).volume, -10000);
}

TEST_F(Channels, FrequencyAndMissingSamples)
{
    int ch = SND_AddChannel("SND_HUM", 0.0f, 0.0f, 1.0f, false, true);
    // Set before a voice exists, the frequency is kept and applied when the voice starts.
    SND_SetChannelFrequency(ch, 44100);
    SND_RequestChannel(ch, 1, -1.0f);
    Frame();
    EXPECT_EQ(VoiceInfo(SND_Channels[ch].voice).frequency, 44100u);
    // No frame runs before the check: a change must reach a sounding voice at once.
    SND_SetChannelFrequency(ch, 11025);
    EXPECT_EQ(VoiceInfo(SND_Channels[ch].voice).frequency, 11025u);
    // A channel whose sample is missing stays silent, asking again every frame.
    int missing = SND_AddChannel("SND_NONE", 0.0f, 0.0f, 1.0f, false, true);
    SND_RequestChannel(missing, 1, -1.0f);
    Frame();
    Frame();
    EXPECT_EQ(SND_Channels[missing].voice, 0);
    // The fade runs on without a voice, so the level alone doesn't show that a channel is heard.
    EXPECT_FLOAT_EQ(SND_Channels[missing].current, 1.0f);
}

TEST_F(Channels, AVoiceThatEndedByItselfIsStartedAgain)
{
    int ch = SND_AddChannel("SND_HUM", 0.0f, 0.0f, 1.0f, false, true);
    SND_RequestChannel(ch, 1, -1.0f);
    Frame();
    int voice = SND_Channels[ch].voice;
    SDEV_FakeLoseAll(); // the device goes: the looping voice ends and its row is freed
    fake.restore = SDEV_OK;
    SND_RequestChannel(ch, 1, -1.0f);
    Frame();
    // The old handle must stay dead even if the channel already has a new voice by now; the new
    // voice itself is only required after the second frame.
    EXPECT_FALSE(SND_IsVoice(voice));
    SND_RequestChannel(ch, 1, -1.0f);
    Frame();
    EXPECT_TRUE(SND_IsVoice(SND_Channels[ch].voice));
    EXPECT_TRUE(VoiceInfo(SND_Channels[ch].voice).playing);
}

TEST_F(Channels, SixteenChannelsAtMostAndBadIndicesDoNothing)
{
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(SND_AddChannel("SND_HUM", 0.1f, 0.1f, 1.0f, false, true), i);
    EXPECT_EQ(SND_AddChannel("SND_HUM", 0.1f, 0.1f, 1.0f, false, true), -1);
    // Both neighbours of the valid range 0 to 15, and values further out. -1 is also what a full
    // table returns, so a caller may pass that result on unchecked.
    const int bad[] = { -1, 16, 99, -7 };
    for (int ch : bad)
    {
        SND_RequestChannel(ch, 1, 1.0f);
        SND_SetChannelVolume(ch, 0.5f);
        SND_SetChannelType(ch, 1);
        SND_SetChannelFrequency(ch, 30000);
    }
    Frame();
    // No valid channel was requested, so a voice here would mean a bad index had reached a real
    // row.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(SND_Channels[i].voice, 0);
}

} // namespace
