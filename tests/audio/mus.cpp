// Music cues over scripted frames: starting, keeping and changing cues, crossfades, fading out,
// the step script with its loops and stem changes, and missing stems.
#include "audio_fixture.h"

#include <map>

namespace {

// Plays music cues on the fake sound device with frames stepped by hand. MUS_Play chooses a cue,
// and the following Frame calls mix the output and run SND_Update, which starts, fades and follows
// the stems. The tests then read the shared state: the current stream, the step, the delay and the
// stream table. The base set-up must run first, as it creates the sound manager before the stems
// are added.
struct Music : AudioTest
{
    // Stems of 4.2 s of stereo at 44,100 Hz, each at its own pitch.
    static const std::vector<uint8_t>& Stem(const char* name)
    {
        // Encoded once and kept for all tests. The pitch comes from the number of stems already
        // stored: 200 Hz for the first, 237 Hz for the second. Later insertions into a map leave
        // the returned references valid.
        static std::map<std::string, std::vector<uint8_t>> stems;
        auto it = stems.find(name);
        if (it == stems.end())
        {
            float hz = 200.0f + 37.0f * (float)stems.size();
            it = stems.emplace(name, OggTone(4.2f, 2, 44100, hz)).first;
        }
        return it->second;
    }
    static void AddStems(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            // Entries are added under "OGG_" names, while the streams playing them carry "SND_"
            // names, which is what the tests compare.
            std::string id = std::string("OGG_") + name;
            AddOgg(id.c_str(), Stem(name));
        }
    }
    void SetUp() override
    {
        AudioTest::SetUp();
        AddStems({ "SD_LOOP3", "SD_LOOP4", "SD_LOOP5", "M_INTRO", "M_LOOP3", "M_LOOP4" });
    }
    static const char* Playing()
    {
        // Stream 0 means none, so an empty name comes back both before a start and after the
        // stream has ended.
        return MUS_Stream && OGG_Streams[MUS_Stream].IsActive() ? OGG_Streams[MUS_Stream].name : "";
    }
    static int ActiveStreams()
    {
        int n = 0;
        for (int i = 1; i < OGG_MAX_STREAMS; i++)
            n += OGG_Streams[i].IsActive();
        return n;
    }
};

TEST_F(Music, TheSameCueAgainChangesNothing)
{
    MUS_Play("MUS_TITLE", true);
    Frame();
    int stream = MUS_Stream;
    ASSERT_NE(stream, 0);
    EXPECT_STREQ(Playing(), "SND_SD_LOOP3");
    // The step already points past the entry that was just started.
    EXPECT_EQ(MUS_Step, 1);
    MUS_Play("MUS_TITLE", true);
    MUS_Play("MUS_NOTHING", false); // not in the table
    EXPECT_EQ(MUS_Stream, stream);
    EXPECT_EQ(MUS_Step, 1);
    EXPECT_EQ(MUS_Delay, 0.0f);
    EXPECT_STREQ(MUS_Cue->name, "MUS_TITLE");
    OggStream& s = OGG_Streams[stream];
    EXPECT_EQ(s.type, SND_TYPE_MUSIC);
    EXPECT_FLOAT_EQ(s.volume, 0.7f);
    EXPECT_TRUE(s.looping);
    EXPECT_EQ(Info(s.buffer).volume, -1935);
}

TEST_F(Music, ACrossfadeFadesTheOldCueThenStartsTheNewOne)
{
    MUS_Play("MUS_TITLE", true);
    Frame();
    int title = MUS_Stream;
    MUS_Play("MUS_ENV01", true);
    EXPECT_FLOAT_EQ(OGG_Streams[title].fadeTime, 0.5f);
    EXPECT_FLOAT_EQ(MUS_Delay, 0.5f);
    // The old stream plays on in its own slot while MUS_Stream is cleared at once, which is why
    // its index was saved before the change.
    EXPECT_EQ(MUS_Stream, 0);
    EXPECT_EQ(MUS_Step, 0);
    float seconds = 0;
    // The time limit ends the loop if the new cue never starts.
    while (!MUS_Stream && seconds < 2.0f)
    {
        Frame(0.02f);
        seconds += 0.02f;
    }
    // 25 frames of 0.02 s use up the 0.5 s delay and one more starts the cue, giving 0.52 s; the
    // tolerance allows a frame either way.
    EXPECT_NEAR(seconds, 0.52f, 0.03f);
    EXPECT_STREQ(Playing(), "SND_M_INTRO");
    EXPECT_EQ(ActiveStreams(), 1); // the title faded out and stopped first
}

TEST_F(Music, WithoutACrossfadeTheOldCueStopsAtOnce)
{
    MUS_Play("MUS_TITLE", true);
    Frame();
    int title = MUS_Stream;
    MUS_Play("MUS_ENV01", false);
    EXPECT_FALSE(OGG_Streams[title].IsActive());
    EXPECT_EQ(MUS_Delay, 0.0f);
    Frame();
    EXPECT_STREQ(Playing(), "SND_M_INTRO");
    EXPECT_EQ(ActiveStreams(), 1);
}

TEST_F(Music, NoCueFadesTheMusicOutAndALaterCueStartsAfresh)
{
    MUS_Play("MUS_TITLE", true);
    for (int i = 0; i < 10; i++)
        Frame();
    int title = MUS_Stream;
    MUS_Play(nullptr, true);
    EXPECT_EQ(MUS_Cue, nullptr);
    EXPECT_EQ(MUS_Stream, 0);
    EXPECT_FLOAT_EQ(OGG_Streams[title].fadeTime, 0.5f);
    // 30 frames are 0.6 s, longer than the 0.5 s fade.
    for (int i = 0; i < 30; i++)
        Frame();
    EXPECT_EQ(ActiveStreams(), 0);
    MUS_Play("MUS_TITLE", true);
    Frame();
    EXPECT_STREQ(Playing(), "SND_SD_LOOP3");
    EXPECT_EQ(MUS_Step, 1);
}

TEST_F(Music, TheTitleScriptLoopsItsFirstStemThenCrossfades)
{
    // Script 0 0 2 -1: LOOP3 twice (one stream looping on), LOOP5, then LOOP3 again.
    struct Event
    {
        float at;
        std::string what;
    };
    std::vector<Event> events;
    MUS_Play("MUS_TITLE", true);
    float t = 0;
    int stream = 0;
    bool delayed = false;
    // 800 frames are 16 s, enough for the fourth event at about 12.4 s.
    for (int i = 0; i < 800 && events.size() < 4; i++)
    {
        Frame(0.02f);
        t += 0.02f;
        if (MUS_Stream && MUS_Stream != stream)
        {
            events.push_back({ t, std::string("start ") + Playing() });
            // The stem it follows fades over the crossfade time while it plays on.
            if (stream)
            {
                EXPECT_TRUE(OGG_Streams[stream].IsActive());
                EXPECT_FLOAT_EQ(OGG_Streams[stream].fadeTime, 0.5f);
                EXPECT_EQ(OGG_Streams[stream].fadeTarget, 0.0f);
            }
            stream = MUS_Stream;
        }
        // Looping on shows only as a long delay, since the stream stays the same. The threshold
        // lies above the 0.5 s of a crossfade, and delayed makes one wait count once.
        if (MUS_Delay > 0.9f && !delayed)
        {
            events.push_back({ t, "loop on" });
            EXPECT_EQ(OGG_Streams[stream].nearEnd, 0);
            EXPECT_EQ(OGG_Streams[stream].wrapPoint, 0);
        }
        delayed = MUS_Delay > 0.0f;
    }
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].what, "start SND_SD_LOOP3");
    EXPECT_EQ(events[1].what, "loop on");
    EXPECT_EQ(events[2].what, "start SND_SD_LOOP5");
    EXPECT_EQ(events[3].what, "start SND_SD_LOOP3");
    // Each change comes at the end of a pass of 4.2 s, less the near-end window of 15,000 bytes.
    EXPECT_NEAR(events[1].at, 4.2f - 0.085f, 0.05f);
    // Stereo 16-bit sound at 44,100 Hz takes 176,400 bytes a second, so 15,000 bytes are 0.085 s.
    // The second pass ends at 8.4 s because the stream loops on without a restart.
    EXPECT_NEAR(events[2].at, 8.4f - 0.085f, 0.05f);
    EXPECT_NEAR(events[3].at - events[2].at, 4.2f - 0.085f, 0.05f);
    EXPECT_EQ(MUS_Step, 1);
}

TEST_F(Music, AMissingStemIsSkippedOneStepAFrame)
{
    // "SND_SD_LOOP4" is left out: the cue's script 0 0 1 ... starts with it twice.
    OGG_ClearSpace();
    AddStems({ "SD_LOOP5" });
    MUS_Play("MUS_ENV03", true);
    Frame();
    // The missing stem starts no stream, yet the step moves on, so the third frame reaches LOOP5.
    EXPECT_EQ(MUS_Stream, 0);
    EXPECT_EQ(MUS_Step, 1);
    Frame();
    EXPECT_EQ(MUS_Step, 2);
    Frame();
    EXPECT_STREQ(Playing(), "SND_SD_LOOP5");
    EXPECT_EQ(MUS_Step, 3);
}

TEST_F(Music, TheScriptWrapsAtItsEnd)
{
    struct Case
    {
        const char* cue;
        int from;
        int to;
    };
    // A step past the last entry returns to 0: MUS_ENV03 has entries 0 to 5, so 4 goes to 5 and 5
    // goes to 0.
    const Case cases[] = { { "MUS_TITLE", 2, 0 }, { "MUS_TITLE", 0, 1 }, { "MUS_ENV01", 7, 0 },
                           { "MUS_ENV02", 9, 0 }, { "MUS_ENV03", 5, 0 }, { "MUS_ENV03", 4, 5 } };
    for (const Case& c : cases)
    {
        MUS_Play(c.cue, false);
        // Set by hand after MUS_Play, because playing the same cue again leaves the step where the
        // previous row put it.
        MUS_Step = c.from;
        MUS_NextStep();
        EXPECT_EQ(MUS_Step, c.to) << c.cue << " " << c.from;
    }
}

} // namespace
