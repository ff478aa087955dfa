// Content that the particle effects and the glare name: the effects the game starts, their
// textures and materials; every effect entry parses, the materials have the batch types their
// users need, and the colour copies of the red effect differ from it in their material alone.
#include "content/content_check.h"

#include <string>
#include <vector>

#include "core/log.h"
#include "core/temp_folder.h"
#include "graphics/mtl.h"
#include "process/pfx.h"

// Runs the archive's particle effects and their materials through the game's own loaders and
// checks the tables that result. One test only looks ids up. The others share a fixture that opens
// the archive, sends the log to a temporary folder and empties the material and effect tables.
// Materials are loaded before effects, because a particle refers to its material by number. The
// comparison helpers walk two loaded effect images value by value for the colour copy test.
static const char* const PFX_EFFECTS[] = {
    "PFX_RED", "PFX_BOMB", "PFX_POP", "PFX_BURST", "PFX_SHATTER", "PFX_STEAM", "PFX_PODLAUNCH",
};

// The world-quad materials of the effects and ribbons, and the textures they draw.
static const char* const PFX_MATERIALS[] = {
    "MTL_PFX_RED",  "MTL_PFX_GREEN", "MTL_PFX_BLUE",  "MTL_PFX_YELLOW", "MTL_PFX_GLOW",
    "MTL_PFX_FIRE", "MTL_PFX_SMOKE", "MTL_PFX_SHARD", "MTL_PFX_RING",
};

// The effects and materials listed above are repeated here because the check gets one array, so a
// new one belongs in both places. The green, blue and yellow effects are left out on purpose: the
// test below expects the archive not to hold them.
static const char* const PFX_IDS[] = {
    "PFX_RED",       "PFX_BOMB",      "PFX_POP",        "PFX_BURST",    "PFX_SHATTER",    "PFX_STEAM",
    "PFX_PODLAUNCH", "MTL_PFX_RED",   "MTL_PFX_GREEN",  "MTL_PFX_BLUE", "MTL_PFX_YELLOW", "MTL_PFX_GLOW",
    "MTL_PFX_FIRE",  "MTL_PFX_SMOKE", "MTL_PFX_SHARD",  "MTL_PFX_RING", "MTL_FX_GLARE",   "TEX_PFX_RED",
    "TEX_PFX_GREEN", "TEX_PFX_BLUE",  "TEX_PFX_YELLOW", "TEX_PFX_GLOW", "TEX_PFX_FIRE",   "TEX_PFX_SMOKE",
    "TEX_PFX_SHARD", "TEX_PFX_RING",  "TEX_FX_GLARE",
};

TEST(ContentIds, ParticleEffects)
{
    CONTENT_ExpectIds(PFX_IDS);
    // The colour copies are made at start-up; an entry of one of their names would be
    // recoloured in place of the copy.
    for (const char* id : { "PFX_GREEN", "PFX_BLUE", "PFX_YELLOW" })
        EXPECT_FALSE(LMO_HasCID(id)) << id;
}

// An entry read afresh as its load-once loader gets it.
static char* LoadOnce(const char* id)
{
    // Several tests read the same ids in one process, so the loaded mark is cleared before each
    // read. The result can be null, which the callers check.
    LMO_ClearLoaded(id);
    return LMO_LoadCID(id, true);
}

// Each test gets a new instance, and with it a new folder and freshly reset tables.
struct PfxContent : ::testing::Test
{
    // Holds Log.txt. The member outlives TearDown, so the log is closed before the folder object
    // is destroyed.
    TempFolder data;

    void SetUp() override
    {
        ASSERT_TRUE(CONTENT_OpenArchive());
        // Has to come before LOG_Open, so that the log lands in the temporary folder, where the
        // first test reads it back.
        SetWidePath(APP_DataDir, data.Wide());
        LOG_Open();
        MTL_Init();
        PFX_Reset();
    }

    // Resets both tables again, so that tests outside this fixture don't find materials or effects
    // left by it.
    void TearDown() override
    {
        PFX_Reset();
        MTL_Init();
        LOG_Close(false);
    }

    // Gives every material a number that effects can refer to. Call it before Register.
    void LoadMaterials()
    {
        for (const char* id : PFX_MATERIALS)
        {
            char* text = LoadOnce(id);
            ASSERT_NE(text, nullptr) << id;
            EXPECT_NE(MTL_Load_MEM(id, text), 0) << id;
        }
        // Kept out of PFX_MATERIALS because the tests expect one batch type of all the names
        // there, and the glare has another.
        char* glare = LoadOnce("MTL_FX_GLARE");
        ASSERT_NE(glare, nullptr);
        EXPECT_NE(MTL_Load_MEM("MTL_FX_GLARE", glare), 0);
        // Runs once the whole set is loaded; the tests read definitions and batch types only after
        // it.
        MTL_ParseAll();
    }

    // Returns the effect's slot, or 0 when the entry is missing or refused. LMO_CurrentSize is
    // shared state that belongs to the latest load, so no other entry may be read between the two
    // lines.
    int Register(const char* id)
    {
        char* data = LoadOnce(id);
        return data ? PFX_Register(id, data, LMO_CurrentSize) : 0;
    }
};

TEST_F(PfxContent, EveryEffectParsesAndItsParticlesUseAContentMaterial)
{
    LoadMaterials();
    for (const char* id : PFX_EFFECTS)
    {
        int slot = Register(id);
        ASSERT_NE(slot, 0) << id;
        const PFX_ImageHeader* image = PFX_Registry[slot].image;
        EXPECT_GT(image->emitterCount, 0) << id;
        for (int i = 0; i < image->particleCount; i++)
        {
            // The particle holds a material number, which MTL_Get turns into a pointer, or null if
            // there is no such material.
            const Material* m = MTL_Get(image->particles[i]->material);
            ASSERT_NE(m, nullptr) << id;
            EXPECT_NE(m->definition, nullptr) << id << " " << m->name; // not one made on the spot
            EXPECT_EQ(m->batchType, MTL_BATCH_PNCT) << id;
        }
    }
    // An effect can get a slot and still have a complaint in the log, so the log is searched as
    // well.
    EXPECT_EQ(data.Read("Log.txt").find("malformed"), std::string::npos);
}

TEST_F(PfxContent, MaterialsHaveTheBatchTypesTheirUsersDrawWith)
{
    LoadMaterials();
    for (const char* id : PFX_MATERIALS)
        EXPECT_EQ(MTL_Get(MTL_Find(id))->batchType, MTL_BATCH_PNCT) << id;
    EXPECT_EQ(MTL_Get(MTL_Find("MTL_FX_GLARE"))->batchType, MTL_BATCH_PRCT);
}

// The counts are compared first because the loop indexes both curves by a.count. The second value
// array is optional, but both curves must have it or both lack it. Exact equality is right, since
// both sides come from the same entry.
static void ExpectSameCurve(const PFX_ScalarCurve& a, const PFX_ScalarCurve& b)
{
    ASSERT_EQ(a.count, b.count);
    ASSERT_EQ(a.values2 == nullptr, b.values2 == nullptr);
    for (int k = 0; k < a.count; k++)
    {
        EXPECT_EQ(a.times[k], b.times[k]);
        EXPECT_EQ(a.values[k], b.values[k]);
        if (a.values2)
        {
            EXPECT_EQ(a.values2[k], b.values2[k]);
        }
    }
}

// Compares pairs of float arrays that share one length; the caller checks beforehand that the
// lengths agree. With a count of 3 and the address of a vector's x, it walks x, y and z.
static void ExpectSameArrays(int count, std::initializer_list<std::pair<const float*, const float*>> arrays)
{
    for (const auto& pair : arrays)
        for (int k = 0; k < count; k++)
            EXPECT_EQ(pair.first[k], pair.second[k]);
}

// Every value of two images' templates but the particles' materials.
static void ExpectSameTemplates(const PFX_ImageHeader* a, const PFX_ImageHeader* b)
{
    // The loops below index both images by a's counts, so a difference here ends the comparison.
    ASSERT_EQ(a->emitterCount, b->emitterCount);
    ASSERT_EQ(a->spawnerCount, b->spawnerCount);
    ASSERT_EQ(a->particleCount, b->particleCount);
    for (int i = 0; i < a->emitterCount; i++)
    {
        const EmitterTemplate &x = *a->emitters[i], &y = *b->emitters[i];
        EXPECT_EQ(x.startDelay, y.startDelay);
        EXPECT_EQ(x.spawner, y.spawner);
        EXPECT_EQ(x.interval, y.interval);
        EXPECT_EQ(x.repeats, y.repeats);
        ExpectSameArrays(
            3, { { &x.offset.x, &y.offset.x }, { &x.up.x, &y.up.x }, { &x.forward.x, &y.forward.x } });
        EXPECT_EQ(x.red, y.red);
        EXPECT_EQ(x.green, y.green);
        EXPECT_EQ(x.blue, y.blue);
    }
    for (int i = 0; i < a->spawnerCount; i++)
    {
        const SpawnerTemplate &x = *a->spawners[i], &y = *b->spawners[i];
        EXPECT_EQ(x.offsetShape, y.offsetShape);
        EXPECT_EQ(x.life, y.life);
        EXPECT_EQ(x.extraLife, y.extraLife);
        ASSERT_EQ(x.particleCount, y.particleCount);
        for (int k = 0; k < x.particleCount; k++)
            EXPECT_EQ(x.particles[k], y.particles[k]);
        EXPECT_EQ(x.radial, y.radial);
        EXPECT_EQ(x.uniformScale, y.uniformScale);
        // Pointers to members let one loop visit every scalar curve of both spawners. A curve
        // added to the template must be added to this list, or a difference in it goes unnoticed.
        for (auto curve : { &SpawnerTemplate::rate, &SpawnerTemplate::particleLife, &SpawnerTemplate::size,
                            &SpawnerTemplate::spin, &SpawnerTemplate::blend, &SpawnerTemplate::speed })
            ExpectSameCurve(x.*curve, y.*curve);
        for (auto curve :
             { &SpawnerTemplate::offsetSize, &SpawnerTemplate::direction, &SpawnerTemplate::jitter })
        {
            const PFX_VectorCurve &c = x.*curve, &d = y.*curve;
            ASSERT_EQ(c.count, d.count);
            ExpectSameArrays(c.count, { { c.times, d.times }, { c.x, d.x }, { c.y, d.y }, { c.z, d.z } });
        }
        EXPECT_EQ(x.byteCount, y.byteCount);
    }
    for (int i = 0; i < a->particleCount; i++)
    {
        const ParticleTemplate &x = *a->particles[i], &y = *b->particles[i];
        ASSERT_EQ(x.childCount, y.childCount);
        // Children and triggers are parallel arrays, so childCount bounds both.
        for (int k = 0; k < x.childCount; k++)
        {
            EXPECT_EQ(x.children[k], y.children[k]);
            EXPECT_EQ(x.triggers[k], y.triggers[k]);
        }
        EXPECT_EQ(x.gravity, y.gravity);
        EXPECT_EQ(x.dragTime, y.dragTime);
        EXPECT_EQ(x.takeSpawnerColour, y.takeSpawnerColour);
        ExpectSameCurve(x.size, y.size);
        ExpectSameCurve(x.spin, y.spin);
        for (auto curve : { &ParticleTemplate::colour1, &ParticleTemplate::colour2 })
        {
            const PFX_ColourCurve &c = x.*curve, &d = y.*curve;
            ASSERT_EQ(c.count, d.count);
            ExpectSameArrays(
                c.count, { { c.times, d.times }, { c.r, d.r }, { c.g, d.g }, { c.b, d.b }, { c.a, d.a } });
        }
        // Compared as text, since each image may hold its own copy of the name; two null names
        // also count as equal.
        EXPECT_STREQ(x.texture, y.texture);
        EXPECT_EQ(x.cellWidth, y.cellWidth);
        EXPECT_EQ(x.cellHeight, y.cellHeight);
        EXPECT_EQ(x.firstFrame, y.firstFrame);
        EXPECT_EQ(x.lastFrame, y.lastFrame);
        EXPECT_EQ(x.frameMode, y.frameMode);
        EXPECT_EQ(x.frameInterval, y.frameInterval);
    }
}

// The start-up step that makes the colour copies, on the built content.
TEST_F(PfxContent, TheColourCopiesDifferFromTheRedEffectInTheirMaterialAlone)
{
    LoadMaterials();
    int red = Register("PFX_RED");
    ASSERT_NE(red, 0);
    const int redMaterial = MTL_Find("MTL_PFX_RED");
    for (const char* colour : { "GREEN", "BLUE", "YELLOW" })
    {
        std::string effect = std::string("PFX_") + colour, materialId = std::string("MTL_PFX_") + colour;
        // Makes a second effect from the red entry under a new name, for example "PFX_GREEN",
        // which must then be found in the same slot.
        int copy = PFX_Load("PFX_RED", effect.c_str());
        ASSERT_NE(copy, 0) << effect;
        EXPECT_EQ(PFX_Find(effect.c_str()), copy);
        int material = MTL_Find(materialId.c_str());
        ASSERT_NE(material, 0) << materialId;
        PFX_ReplaceMaterial(copy, redMaterial, material);

        const PFX_ImageHeader* a = PFX_Registry[red].image;
        const PFX_ImageHeader* b = PFX_Registry[copy].image;
        ExpectSameTemplates(a, b);
        for (int i = 0; i < a->particleCount; i++)
        {
            // Red must keep its material after the replacement, which shows that the copy doesn't
            // share its particles. This also requires that each red particle uses MTL_PFX_RED,
            // because only that material is replaced.
            EXPECT_EQ(a->particles[i]->material, redMaterial);
            EXPECT_EQ(b->particles[i]->material, material);
        }
    }
}
