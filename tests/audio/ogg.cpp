// Ogg stream voices on the fake device: the look-up, the two halves and their refills, looping
// inside a fill and across halves, the near-end stop, fades, the slot limit, corrupt data and
// the OGG space.
#include "audio_fixture.h"
#include "ogg_decode.h"

#include <algorithm>

#include "../fuzz/checksums.h"

namespace {

static std::vector<uint8_t> Decode(const std::vector<uint8_t>& ogg)
{
    return OggDecode(ogg.data(), ogg.size());
}

struct Ogg : AudioTest
{
    // 0.5 s and 3 s of stereo at 44,100 Hz: 88,200 and 529,200 bytes of PCM.
    static const std::vector<uint8_t>& Short()
    {
        static std::vector<uint8_t> bytes = OggTone(0.5f, 2, 44100, 330.0f);
        return bytes;
    }
    static const std::vector<uint8_t>& Long()
    {
        static std::vector<uint8_t> bytes = OggTone(3.0f, 2, 44100, 220.0f);
        return bytes;
    }
    // The stream buffer's bytes as they stand.
    static std::vector<uint8_t> Ring(int slot)
    {
        void* p;
        uint32_t n;
        std::vector<uint8_t> ring;
        if (SDEV_Lock(OGG_Streams[slot].buffer, 0, 0, &p, &n, nullptr, nullptr) == SDEV_OK)
        {
            ring.assign((uint8_t*)p, (uint8_t*)p + n);
            SDEV_Unlock(OGG_Streams[slot].buffer, p, 0, nullptr, 0);
        }
        return ring;
    }
    static bool Same(const std::vector<uint8_t>& a, size_t at, const std::vector<uint8_t>& b, size_t from,
                     size_t n)
    {
        return at + n <= a.size() && from + n <= b.size() && memcmp(a.data() + at, b.data() + from, n) == 0;
    }
    static bool Silent(const std::vector<uint8_t>& a, size_t at, size_t n)
    {
        for (size_t i = at; i < at + n; i++)
            if (a[i])
                return false;
        return true;
    }
};

TEST_F(Ogg, FoundByTheNameAfterItsType)
{
    AddOgg("OGG_SD_LOOP3", Short());
    AddOgg("OGG_OTHER", Long());
    struct Case
    {
        const char* id;
        int row;
    };
    const Case cases[] = {
        { "SND_SD_LOOP3", 0 }, { "SND_sd_Loop3", 0 },   { "XYZ_SD_LOOP3", 0 }, { "OGG_other", 1 },
        { "SND_SD_LOOP", -1 }, { "SND_SD_LOOP33", -1 }, { "SND", -1 },         { "", -1 },
        { nullptr, -1 },
    };
    for (const Case& c : cases)
    {
        const OggData* d = OGG_FindData(c.id);
        EXPECT_EQ(d ? (int)(d - OGG_Space) : -1, c.row) << (c.id ? c.id : "null");
    }
    int slot = OGG_Play("SND_SD_LOOP3", true, 1.0f);
    EXPECT_EQ(slot, 1);
    EXPECT_STREQ(OGG_Streams[slot].name, "SND_SD_LOOP3");
}

// Data the decoder cannot open is named when it is stored and left out, so that playing it is
// the same as playing a missing stem: nothing, and nothing more logged.
TEST_F(Ogg, MissingOrForeignDataPlaysNothing)
{
    LogCapture log;
    int created = fake.buffersCreated;
    std::vector<uint8_t> cut(Short().begin(), Short().begin() + 40);
    AddOgg("OGG_TEXT", std::vector<uint8_t>(1000, 'x'));
    AddOgg("OGG_EMPTY", {});
    AddOgg("OGG_CUT", cut);
    EXPECT_TRUE(log.Has("OGG_TEXT is malformed"));
    EXPECT_TRUE(log.Has("OGG_EMPTY is malformed"));
    EXPECT_TRUE(log.Has("OGG_CUT is malformed"));
    EXPECT_EQ(OGG_SpaceCount, 0);
    size_t mark = log.Text().size();
    EXPECT_EQ(OGG_Play("SND_NONE", true, 1.0f), 0);
    EXPECT_EQ(OGG_Play("SND_TEXT", true, 1.0f), 0);
    EXPECT_EQ(OGG_Play("SND_EMPTY", true, 1.0f), 0);
    EXPECT_EQ(OGG_Play(nullptr, true, 1.0f), 0);
    EXPECT_EQ(log.Text().find("OGG", mark), std::string::npos);
    EXPECT_EQ(fake.buffersCreated, created);
}

TEST_F(Ogg, OpenFillsTheFirstHalfAndTheFirstUpdateTheSecond)
{
    std::vector<uint8_t> pcm = Decode(Long());
    ASSERT_EQ(pcm.size(), 529200u);
    AddOgg("OGG_LONG", Long());
    int slot = OGG_Play("SND_LONG", false, 1.0f);
    ASSERT_NE(slot, 0);
    OggStream& s = OGG_Streams[slot];
    std::vector<uint8_t> ring = Ring(slot);
    ASSERT_EQ(ring.size(), (size_t)OGG_BUFFER_BYTES);
    EXPECT_TRUE(Same(ring, 0, pcm, 0, OGG_HALF_BYTES));
    EXPECT_TRUE(Silent(ring, OGG_HALF_BYTES, OGG_HALF_BYTES));
    EXPECT_EQ(s.wrapPoint, 0);
    SDEV_BufferInfo info = Info(s.buffer);
    EXPECT_TRUE(info.playing);
    EXPECT_TRUE(info.looping); // the ring always loops
    EXPECT_EQ(info.format.channels, 2);
    EXPECT_EQ(info.format.rate, 44100u);
    EXPECT_EQ(info.flags, (uint32_t)SDEV_BUF_CTRL_VOLUME);

    SND_Update();
    ring = Ring(slot);
    const size_t rest = 529200 - OGG_HALF_BYTES;
    EXPECT_TRUE(Same(ring, OGG_HALF_BYTES, pcm, OGG_HALF_BYTES, rest));
    EXPECT_TRUE(Silent(ring, OGG_HALF_BYTES + rest, OGG_HALF_BYTES - rest));
    EXPECT_EQ(s.wrapHalf, 1);
    EXPECT_EQ(s.wrapPoint, (int)(OGG_HALF_BYTES + rest + 1));
    EXPECT_EQ(s.dataEnded, 1);
    // Nothing more is decoded while the play position stays in the first half.
    int locks = fake.locks;
    Frame(0.5f);
    EXPECT_EQ(fake.locks, locks);
}

TEST_F(Ogg, AShortLoopRepeatsInsideOneFill)
{
    std::vector<uint8_t> pcm = Decode(Short());
    ASSERT_EQ(pcm.size(), 88200u);
    AddOgg("OGG_SHORT", Short());
    int slot = OGG_Play("SND_SHORT", true, 1.0f);
    ASSERT_NE(slot, 0);
    std::vector<uint8_t> ring = Ring(slot);
    for (size_t at = 0; at + pcm.size() <= OGG_HALF_BYTES; at += pcm.size())
        EXPECT_TRUE(Same(ring, at, pcm, 0, pcm.size())) << at;
    size_t tail = OGG_HALF_BYTES % pcm.size();
    EXPECT_TRUE(Same(ring, OGG_HALF_BYTES - tail, pcm, 0, tail));
    EXPECT_EQ(OGG_Streams[slot].wrapPoint, 0); // an end met by the first fill of a loop is not reported
}

TEST_F(Ogg, ALongLoopContinuesFromItsStartAfterItsEnd)
{
    std::vector<uint8_t> pcm = Decode(Long());
    AddOgg("OGG_LONG", Long());
    int slot = OGG_Play("SND_LONG", true, 1.0f);
    OggStream& s = OGG_Streams[slot];
    SND_Update();
    std::vector<uint8_t> ring = Ring(slot);
    const size_t rest = pcm.size() - OGG_HALF_BYTES;
    EXPECT_TRUE(Same(ring, OGG_HALF_BYTES, pcm, OGG_HALF_BYTES, rest));
    EXPECT_TRUE(Same(ring, OGG_HALF_BYTES + rest, pcm, 0, OGG_HALF_BYTES - rest)); // back at its start
    EXPECT_EQ(s.wrapPoint, (int)(OGG_HALF_BYTES + rest + 1));
    // Playing on: the near end is reported once the play position nears the wrap point.
    float seconds = 0;
    while (!s.nearEnd && seconds < 4.0f)
    {
        Frame(0.02f);
        seconds += 0.02f;
    }
    EXPECT_TRUE(s.nearEnd);
    EXPECT_NEAR(seconds, (float)(pcm.size() - OGG_NEAR_END_BYTES) / 176400.0f, 0.03f);
    EXPECT_TRUE(s.IsActive());
    // The half it has just left is refilled with what follows: the loop's next pass.
    for (int i = 0; i < 60; i++)
        Frame(0.02f);
    ring = Ring(slot);
    size_t next = OGG_HALF_BYTES - rest; // where the second pass stood when half 1 was full
    EXPECT_TRUE(Same(ring, 0, pcm, next, OGG_HALF_BYTES));
}

TEST_F(Ogg, AStreamThatDoesNotLoopStopsNearItsEnd)
{
    struct Case
    {
        const std::vector<uint8_t>* bytes;
        float stopsAfter;
    };
    const Case cases[] = {
        { &Short(), (88200.0f + 1 - 15000) / 176400.0f },
        { &Long(), (529200.0f + 1 - 15000) / 176400.0f },
    };
    for (const Case& c : cases)
    {
        AddOgg("OGG_ONCE", *c.bytes);
        int slot = OGG_Play("SND_ONCE", false, 1.0f);
        ASSERT_NE(slot, 0);
        float seconds = 0;
        while (OGG_Streams[slot].IsActive() && seconds < 5.0f)
        {
            Frame(0.02f);
            seconds += 0.02f;
        }
        EXPECT_FALSE(OGG_Streams[slot].IsActive());
        EXPECT_NEAR(seconds, c.stopsAfter, 0.03f);
        EXPECT_EQ(OGG_Play("SND_ONCE", false, 1.0f), slot); // the slot is free again
        OGG_Stop(slot);
        OGG_ClearSpace();
    }
    EXPECT_EQ(fake.buffersReleased, fake.buffersCreated);
}

TEST_F(Ogg, FadeToSilenceStopsTheStream)
{
    AddOgg("OGG_SHORT", Short());
    int slot = OGG_Play("SND_SHORT", true, 1.0f);
    OggStream& s = OGG_Streams[slot];
    OGG_FadeTo(0.0f, 0.5f, slot);
    int32_t last = Info(s.buffer).volume;
    int frames = 0;
    while (s.IsActive() && frames < 100)
    {
        Frame(0.02f);
        frames++;
        if (s.IsActive())
        {
            int32_t now = Info(s.buffer).volume;
            EXPECT_LE(now, last);
            last = now;
        }
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(frames, 25, 1);
    // A fade up stops at its target; a zero time still takes a frame.
    slot = OGG_Play("SND_SHORT", true, 1.0f);
    OGG_SetCurrentVolume(0.2f, slot);
    OGG_FadeTo(1.0f, 0.0f, slot);
    EXPECT_FLOAT_EQ(OGG_Streams[slot].fadeTime, 0.001f);
    Frame(0.02f);
    EXPECT_FLOAT_EQ(OGG_Streams[slot].fadeFactor, 1.0f);
    EXPECT_EQ(OGG_Streams[slot].fadeTime, 0.0f);
    EXPECT_TRUE(OGG_Streams[slot].IsActive());
}

TEST_F(Ogg, VolumesFollowTheLaw)
{
    AddOgg("OGG_SHORT", Short());
    int slot = OGG_Play("SND_SHORT", true, 1.0f);
    EXPECT_EQ(Info(OGG_Streams[slot].buffer).volume, -244); // an effect until typed
    OGG_SetType(SND_TYPE_MUSIC, slot);
    EXPECT_EQ(Info(OGG_Streams[slot].buffer).volume, -954);
    OGG_SetVolume(0.7f, slot);
    EXPECT_EQ(Info(OGG_Streams[slot].buffer).volume, -1935);
    SND_SetMusicVolume(0.0f);
    Frame();
    EXPECT_EQ(Info(OGG_Streams[slot].buffer).volume, -10000);
    SND_SetMusicVolume(0.6f);
    APP_HasFocus = 0;
    Frame();
    EXPECT_EQ(Info(OGG_Streams[slot].buffer).volume, -10000);
    // Slot 0 and free slots take nothing.
    OGG_SetVolume(1.0f, 0);
    OGG_SetType(1, 0);
    OGG_FadeTo(0.0f, 1.0f, 5);
    OGG_Stop(0);
    OGG_Stop(77);
    EXPECT_TRUE(OGG_Streams[slot].IsActive());
}

TEST_F(Ogg, NineStreamsAtMost)
{
    AddOgg("OGG_SHORT", Short());
    for (int i = 1; i <= 9; i++)
        EXPECT_EQ(OGG_Play("SND_SHORT", true, 1.0f), i);
    EXPECT_EQ(OGG_Play("SND_SHORT", true, 1.0f), 0);
    OGG_Stop(4);
    EXPECT_EQ(OGG_Play("SND_SHORT", true, 1.0f), 4);
    OGG_StopAll();
    for (int i = 1; i <= 9; i++)
        EXPECT_FALSE(OGG_Streams[i].IsActive());
}

TEST_F(Ogg, CorruptDataIsLoggedAndStopsItsStream)
{
    LogCapture log;
    // Data that opens but gives no sound is refused when played.
    std::vector<uint8_t> broken = Long();
    for (size_t i = broken.size() / 2; i < broken.size() / 2 + 200; i++)
        broken[i] ^= 0x5A;
    AddOgg("OGG_BROKEN", broken);
    EXPECT_EQ(OGG_Play("SND_BROKEN", true, 1.0f), 0);
    EXPECT_TRUE(log.Has("OGG : SND_BROKEN is corrupt, not played"));
    EXPECT_EQ(fake.buffersReleased, fake.buffersCreated);
    // Data spoilt while its stream plays: the refill finds it and stops the stream; others go on.
    AddOgg("OGG_SPOILT", Short());
    AddOgg("OGG_GOOD", Short());
    int spoilt = OGG_Play("SND_SPOILT", true, 1.0f);
    int good = OGG_Play("SND_GOOD", true, 1.0f);
    ASSERT_NE(spoilt, 0);
    const OggData* data = OGG_FindData("SND_SPOILT");
    memset((void*)(data->bytes + 200), 0x33, (size_t)data->length - 200);
    for (int i = 0; i < 200; i++)
        Frame(0.02f);
    EXPECT_FALSE(OGG_Streams[spoilt].IsActive());
    EXPECT_TRUE(log.Has("OGG : SND_SPOILT is corrupt, stopped"));
    EXPECT_TRUE(OGG_Streams[good].IsActive());
}

TEST_F(Ogg, AStreamCutOffWithTheOutputFreesItsSlot)
{
    AddOgg("OGG_LONG", Long());
    int slot = OGG_Play("SND_LONG", true, 1.0f);
    ASSERT_NE(slot, 0);
    Frame();
    SDEV_FakeLoseAll();
    Frame();
    EXPECT_FALSE(OGG_Streams[slot].IsActive());
    EXPECT_EQ(fake.buffersReleased, fake.buffersCreated);
    // Once a sample's play has brought the output back, the same slot plays again.
    ASSERT_NE(SND_Play(Load("SND_TONE"), false, 22050, 1.0f, 0), 0);
    EXPECT_EQ(OGG_Play("SND_LONG", true, 1.0f), slot);
    Frame();
    EXPECT_TRUE(OGG_Streams[slot].IsActive());
}

// Codebooks the decoder cannot build: it would keep them empty and divide by their dimension of 0
// at the first residue it decodes. Each variant changes the first codebook of the setup header
// (its page CRC rewritten), and is refused when stored.
TEST_F(Ogg, SetupHeadersWithCodebooksTheDecoderCannotBuildAreRefused)
{
    const std::vector<uint8_t>& good = Short();
    const uint8_t sync[] = { 'B', 'C', 'V' };
    auto book = std::search(good.begin(), good.end(), sync, sync + 3);
    ASSERT_NE(book, good.end());
    size_t at = (size_t)(book - good.begin());
    ASSERT_EQ(good[at + 4], 0);
    ASSERT_EQ(good[at + 8] & 3, 0); // neither ordered nor sparse: 5-bit lengths follow
    struct Case
    {
        const char* id;
        size_t offset;
        uint8_t mask;
    } cases[] = {
        { "OGG_DIM0", at + 3, good[at + 3] }, // the dimension (its high byte is 0) becomes 0
        { "OGG_LENGTH", at + 8, 0x04 },       // the first code length: the tree is no longer whole
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bad = good;
        bad[c.offset] ^= c.mask;
        fuzz::FixOggCrcs(bad);
        EXPECT_FALSE(OGG_CheckSetup(bad.data(), (int)bad.size())) << c.id;
        AddOgg(c.id, bad);
        EXPECT_TRUE(log.Has(std::string(c.id) + " is malformed")) << c.id;
    }
    EXPECT_TRUE(OGG_CheckSetup(good.data(), (int)good.size()));
    EXPECT_EQ(OGG_SpaceCount, 0);
}

TEST_F(Ogg, TheSpaceHoldsAHundredEntries)
{
    LogCapture log;
    int live = MEM_LiveBlocks();
    char id[32];
    for (int i = 0; i < 100; i++)
    {
        snprintf(id, sizeof id, "OGG_%03d", i);
        AddOgg(id, Short());
    }
    EXPECT_EQ(OGG_SpaceCount, 100);
    EXPECT_FALSE(APP_Quit);
    AddOgg("OGG_MORE", Short());
    EXPECT_TRUE(APP_Quit);
    EXPECT_TRUE(log.Has("Ran Out Of OGG Space"));
    EXPECT_EQ(OGG_SpaceCount, 100);
    EXPECT_EQ(MEM_LiveBlocks(), live + 100);
    SND_Destroy();
    EXPECT_EQ(OGG_SpaceCount, 0);
    EXPECT_EQ(MEM_LiveBlocks(), live);
}

} // namespace
