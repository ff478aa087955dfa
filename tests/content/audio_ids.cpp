// Content that the audio code names: every sample the game plays and the seven ambience loops
// (loaded by the sound manager, the loops without a seam), and the ten music stems (played as
// stream voices, longer than 4 s, looping without a seam).
#include "content/content_check.h"

#include <cstring>
#include <vector>

#include "audio/ogg.h"
#include "audio/ogg_decode.h"
#include "audio/snd.h"
#include "core/cfg.h"
#include "core/mem.h"
#include "platform/snd_device.h"

static const char* const SOUND_IDS[] = {
    "SND_ACTIVATE",  "SND_BLACKHOLESUCK", "SND_BOING",      "SND_BOMB",        "SND_BUBBLEPOP",
    "SND_BUMP01",    "SND_BUMP02",        "SND_CLICK01",    "SND_CONCOMPLETE", "SND_CONONEIN",
    "SND_CONONEOUT", "SND_CONUNCOMPLETE", "SND_EXPLO",      "SND_FIREICEFIZZ", "SND_FORCEOFF",
    "SND_FORCEON",   "SND_GEMSHATTER",    "SND_METERALARM", "SND_PODALARM",    "SND_PODMECH",
    "SND_PODPOP",    "SND_SCORE01",       "SND_TICK",       "SND_UFOV1",       "SND_UFOV2",
    "SND_UI_CLICK",  "SND_UI_SELECT",     "SND_V_GETREADY", "SND_V_GO",
};
static const char* const LOOP_IDS[] = {
    "SND_MOVEDRONE", "SND_MAGNETISED", "SND_FORCEFIELD", "SND_DOORSLIDE",
    "SND_BLACKHOLE", "SND_UFOHUM",     "SND_EYEMOTOR",
};
static const char* const STEM_IDS[] = {
    "OGG_SD_LOOP3", "OGG_SD_LOOP4", "OGG_SD_LOOP5", "OGG_M_INTRO",  "OGG_M_LOOP3",
    "OGG_M_LOOP4",  "OGG_WM_INTRO", "OGG_WM_LOOP2", "OGG_WM_LOOP5", "OGG_WM_LOOP6",
};

TEST(ContentIds, Audio)
{
    CONTENT_ExpectIds(SOUND_IDS);
    CONTENT_ExpectIds(LOOP_IDS);
    CONTENT_ExpectIds(STEM_IDS);
}

// The end of a loop leads into its start: the step across the seam is no bigger than the steps
// beside it (a seam shows as a jump many times the signal's own slope).
static void ExpectSeamless(const std::vector<int16_t>& pcm, int channels, const char* id)
{
    size_t frames = pcm.size() / (size_t)channels;
    ASSERT_GT(frames, 4u) << id;
    for (int c = 0; c < channels; c++)
    {
        auto at = [&](size_t frame) { return (int)pcm[frame * (size_t)channels + (size_t)c]; };
        int seam = std::abs(at(0) - at(frames - 1));
        int beside = std::max(std::abs(at(1) - at(0)), std::abs(at(frames - 1) - at(frames - 2)));
        EXPECT_LE(seam, 3 * beside + 64) << id << " channel " << c;
    }
}

struct AudioContent : ::testing::Test
{
    SDEV_Fake fake{};
    void SetUp() override
    {
        ASSERT_TRUE(CONTENT_OpenArchive());
        SDEV_UseFake(&fake);
        CFG_NoSound = 0;
        ASSERT_TRUE(SND_Create());
    }
    void TearDown() override
    {
        SND_Destroy();
        SDEV_UseFake(nullptr);
    }
};

TEST_F(AudioContent, SamplesLoadAsWorldEffectsAndLoopsHaveNoSeam)
{
    std::vector<const char*> ids(std::begin(SOUND_IDS), std::end(SOUND_IDS));
    ids.insert(ids.end(), std::begin(LOOP_IDS), std::end(LOOP_IDS));
    for (const char* id : ids)
    {
        std::string wav = CONTENT_Load(id);
        ASSERT_GE(wav.size(), 44u) << id;
        int sample = SND_LoadSample(id, wav.data(), (int)wav.size());
        ASSERT_NE(sample, 0) << id;
        EXPECT_EQ(SND_Samples[sample].rate, 22050) << id;
        EXPECT_EQ(wav[22], 1) << id;
        EXPECT_EQ(wav[34], 16) << id;
        EXPECT_NE(SND_Play(sample, false, 22050, 1, 0), 0) << id;
        SND_StopAll();
    }
    for (const char* id : LOOP_IDS)
    {
        std::string wav = CONTENT_Load(id);
        int length = SND_Samples[SND_FindSample(id)].length;
        std::vector<int16_t> pcm((size_t)length / 2);
        memcpy(pcm.data(), wav.data() + 44, pcm.size() * 2);
        ExpectSeamless(pcm, 1, id);
    }
}

TEST_F(AudioContent, StemsPlayAsStreamsAndLoopWithoutASeam)
{
    for (const char* id : STEM_IDS)
    {
        std::string ogg = CONTENT_Load(id);
        ASSERT_FALSE(ogg.empty()) << id;
        OggMemory info;
        std::vector<uint8_t> bytes = OggDecode(ogg.data(), ogg.size(), &info);
        ASSERT_FALSE(bytes.empty()) << id;
        EXPECT_EQ(info.channels, 2) << id;
        EXPECT_EQ(info.rate, 44100) << id;
        std::vector<int16_t> pcm(bytes.size() / 2);
        memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
        EXPECT_GT(pcm.size() / 2, (size_t)(4 * 44100)) << id;
        ExpectSeamless(pcm, 2, id);

        // The stream voice plays it, by its name as a music cue gives it.
        void* block = MEM_Alloc(ogg.size(), id);
        memcpy(block, ogg.data(), ogg.size());
        OGG_AddData(id, block, (int)ogg.size());
        std::string asked = std::string("SND_") + (id + 4);
        int slot = OGG_Play(asked.c_str(), true, 1.0f);
        EXPECT_NE(slot, 0) << id;
        OGG_Stop(slot);
    }
}
