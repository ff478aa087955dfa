// Environments on hand-filled texture and material tables: which exist, the fall back to
// environment 0 with its log entry, strip counts, loading the same environment twice, and the
// music chosen by the level's place in its set.
#include "audio/mus.h"
#include "core/cfg.h"
#include "lvl_fixture.h"

namespace {

struct EnvironmentTest : LevelTest
{
    Material* e00Wall = nullptr;
    size_t logMark = 0; // the log before the test's own loads

    std::string NewLog() const { return Log().substr(logMark); }

    void SetUp() override
    {
        LevelTest::SetUp();
        AddTexture("TEX_E00_GROUND");
        AddTexture("TEX_E05_GROUND");
        for (const char* name : ENV_MaterialNames)
        {
            std::string id = std::string("MTL_E00_") + name;
            Material* m = AddMaterial(id.c_str(), MTL_BATCH_PNCT,
                                      AddTexture(("TEX_E00_" + std::string(name)).c_str(), 128, 96));
            if (!strcmp(name, "WALL"))
                e00Wall = m;
        }
        AddMaterial("MTL_E05_CONTAINER", MTL_BATCH_CHUNK); // the wrong kind counts as missing
        ENV_DetectEnvironments();
        ENV_Loaded = -1;
        logMark = Log().size();
    }
};

TEST_F(EnvironmentTest, MissingMaterialsFallBackToEnvironmentZero)
{
    EXPECT_EQ(ENV_Exists[0], 1);
    EXPECT_EQ(ENV_Exists[5], 1);
    EXPECT_EQ(ENV_Exists[1], 0);

    ENV_Load(5);
    EXPECT_EQ(ENV_Missing, 0);
    EXPECT_EQ(ENV_Loaded, 5);
    EXPECT_EQ(ENV_GroundTexture, TEX_Find("TEX_E05_GROUND"));
    EXPECT_EQ(ENV_Materials[ENV_WALL], e00Wall);
    EXPECT_EQ(ENV_Materials[ENV_CONTAINER], MTL_Get(MTL_Find("MTL_E00_CONTAINER")));
    EXPECT_EQ(ENV_WallFrames, 3) << "the texture's height over 32";
    EXPECT_EQ(NewLog().find("Missing"), std::string::npos) << NewLog();

    // Without environment 0's wall too, the slot is empty and the fallback's id is logged once.
    e00Wall->batchType = MTL_BATCH_PCT;
    ENV_Loaded = -1;
    ENV_Load(5);
    EXPECT_EQ(ENV_Materials[ENV_WALL], nullptr);
    std::string log = NewLog();
    size_t at = log.find("Missing Material : MTL_E00_WALL");
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("Missing Material", at + 1), std::string::npos) << log;
}

TEST_F(EnvironmentTest, MissingEnvironmentUsesZero)
{
    for (int n : { 1, -1, 100, 99 })
    {
        ENV_Load(n);
        EXPECT_EQ(ENV_Missing, 1) << n;
        EXPECT_EQ(ENV_Loaded, 0) << n;
    }
    ENV_Load(0);
    EXPECT_EQ(ENV_Missing, 0);
}

TEST_F(EnvironmentTest, LoadingTheSameEnvironmentRefreshesOnlyTheSharedMaterials)
{
    ENV_Load(5);
    EXPECT_EQ(LVL_MtlBalls, nullptr);
    Material* wall5 = AddMaterial("MTL_E05_WALL");
    Material* balls = AddMaterial("MTL_BALLS");
    ENV_Load(5);
    EXPECT_EQ(LVL_MtlBalls, balls);
    EXPECT_EQ(ENV_Materials[ENV_WALL], e00Wall) << "looked up again only when the number changes";
    ENV_Load(0);
    ENV_Load(5);
    EXPECT_EQ(ENV_Materials[ENV_WALL], wall5);
}

TEST_F(LevelTest, MusicFollowsTheLevelsPlaceInItsSet)
{
    CFG_NoSound = 0;
    MUS_Reset();
    const struct
    {
        int index;
        const char* cue;
    } cases[] = {
        { 0, "MUS_ENV01" }, { 4, "MUS_ENV02" }, { 6, "MUS_ENV03" }, { 9, "MUS_ENV01" }, { -3, "MUS_ENV01" }
    };
    for (const auto& c : cases)
    {
        LSET_CurrentLevelIndex = c.index;
        ENV_PlayMusic();
        ASSERT_NE(MUS_Cue, nullptr) << c.index;
        EXPECT_STREQ(MUS_Cue->name, c.cue) << c.index;
    }
    ED_InEditor = 1;
    ENV_PlayMusic();
    EXPECT_EQ(MUS_Cue, nullptr) << "the editor is quiet";
    MUS_Reset();
}

} // namespace
