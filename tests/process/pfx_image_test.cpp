// Effect images: a written image read back into its templates, the registry's slots, the curves,
// and images that break the format refused whole.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "pfx_fixture.h"

namespace {

// An effect of one template of each kind with every curve two keys long and no byte blocks:
// the layout of the format's worked example.
PfxEffect Example()
{
    // Starts from the resting effect of one emitter, one spawner and one particle, and overwrites
    // chosen fields with values that differ from one another, so a field read from a neighbour's
    // place shows up as a wrong number. The other tests poke this image by byte offset, so a
    // change that alters the length of a curve or a byte block here moves those offsets.
    PfxEffect e = PfxTest::Simple();
    PfxEmitter& em = e.emitters[0];
    em.startDelay = 0.25f;
    em.interval = 0.5f;
    em.repeats = 3;
    em.offset[0] = 1.0f, em.offset[1] = 2.0f, em.offset[2] = 3.0f;
    em.colour[0] = 10, em.colour[1] = 20, em.colour[2] = 30;
    PfxSpawner& s = e.spawners[0];
    s.shape = 1;
    s.life = 2.0f;
    s.extraLife = 0.5f;
    s.radial = true;
    // The braces hold the key times, the values and the second values. The second values make this
    // a random range, which adds a third array of 8 bytes to the image: times at 828, values at
    // 836, second values at 844.
    s.rate = PfxCurve{ { 0.0f, 1.0f }, { 5.0f, 15.0f }, { 6.0f, 16.0f } };
    s.offsetSize = PfxRampVector(1, 2, 3, 4, 5, 6);
    PfxParticle& p = e.particles[0];
    p.children = { 0 };
    p.triggers = { 0.5f };
    p.gravity = -2.0f;
    p.dragTime = 0.75f;
    p.takeSpawnerColour = true;
    // Each inner list is one key: its time, then red, green, blue and alpha. The image stores them
    // the other way round, one array per channel, so the 0.8 here is read back as a[1].
    p.colour1 = PfxColours({ { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f }, { 1.0f, 0.5f, 0.6f, 0.7f, 0.8f } });
    // Cells of 0.25 by 0.5 make an atlas of 4 columns and 2 rows, 8 cells, so frames 2 to 5 lie
    // inside it. Smaller frame counts or larger cells can turn this valid example into a refused
    // one.
    p.cellWidth = 0.25f;
    p.cellHeight = 0.5f;
    p.firstFrame = 2;
    p.lastFrame = 5;
    p.frameMode = 3;
    p.frameInterval = 0.125f;
    return e;
}

TEST_F(PfxTest, AWrittenImageReadsBackIntoItsTemplates)
{
    std::vector<uint8_t> bytes = Example().Write();
    // The sizes add up: the emitter takes 100 bytes, the spawner 256 and the particle 220, which
    // puts the first array at 828. The spawner's arrays end at 1068 with a 4-byte block length,
    // the particle's run from 1072 to 1184, and its own block length closes the image.
    EXPECT_EQ(bytes.size(), 1188u); // emitter at 252, spawner at 352, particle at 608, arrays to 1188
    // Registering takes over the tracked block, so the test doesn't free it. A slot of 0 means
    // refusal, and the checks below need a real slot to look at.
    int slot = PFX_Register("PFX_EXAMPLE", Block(bytes), (int)bytes.size());
    ASSERT_NE(slot, 0);
    const PFX_ImageHeader* image = PFX_Registry[slot].image;
    ASSERT_EQ(image->emitterCount, 1);
    ASSERT_EQ(image->spawnerCount, 1);
    ASSERT_EQ(image->particleCount, 1);

    const EmitterTemplate* em = image->emitters[0];
    EXPECT_EQ(em->image, image);
    EXPECT_EQ(em->startDelay, 0.25f);
    EXPECT_EQ(em->interval, 0.5f);
    EXPECT_EQ(em->repeats, 3);
    EXPECT_EQ(em->offset.z, 3.0f);
    EXPECT_EQ(em->blue, 30);

    const SpawnerTemplate* s = image->spawners[0];
    EXPECT_EQ(s->offsetShape, 1);
    EXPECT_EQ(s->life, 2.0f);
    EXPECT_EQ(s->extraLife, 0.5f);
    EXPECT_EQ(s->radial, 1);
    EXPECT_EQ(s->uniformScale, 0);
    ASSERT_EQ(s->particleCount, 1);
    EXPECT_EQ(s->rate.count, 2);
    EXPECT_EQ(s->rate.values[1], 15.0f);
    EXPECT_EQ(s->rate.values2[0], 6.0f);
    // The ramp goes from (1, 2, 3) to (4, 5, 6), so y at the second key is 5.
    EXPECT_EQ(s->offsetSize.y[1], 5.0f);
    EXPECT_EQ(s->bytes, nullptr); // a block of length 0
    EXPECT_EQ(s->byteCount, 0);

    const ParticleTemplate* p = image->particles[0];
    EXPECT_EQ(p->childCount, 1);
    EXPECT_EQ(p->triggers[0], 0.5f);
    EXPECT_EQ(p->gravity, -2.0f);
    EXPECT_EQ(p->dragTime, 0.75f);
    EXPECT_EQ(p->takeSpawnerColour, 1);
    // A curve without second values keeps a null pointer here, which is what separates a plain
    // curve from a random range.
    EXPECT_EQ(p->size.values2, nullptr);
    EXPECT_EQ(p->colour1.a[1], 0.8f);
    EXPECT_STREQ(p->texture, "TEX_PFX_TEST");
    EXPECT_EQ(p->material, material); // the content material of the texture's name wins
    // Example() sets no column count; it follows from the cell width, 1 / 0.25 = 4.
    EXPECT_EQ(p->columns, 4);
    EXPECT_EQ(p->lastFrame, 5);
    EXPECT_EQ(p->frameMode, 3);
}

// The example layout byte by byte: a distinct value poked at a fixed place of the image is
// read back as the field that lives there.
TEST_F(PfxTest, EveryFieldIsReadFromItsPlaceInTheExampleLayout)
{
    struct Case
    {
        size_t at;
        float value;
        std::function<float(const PFX_ImageHeader*)> field;
    };
    // The lookups in the table capture these two helpers by copy, which keeps them usable inside
    // the stored functions.
    auto S = [](const PFX_ImageHeader* i) { return i->spawners[0]; };
    auto P = [](const PFX_ImageHeader* i) { return i->particles[0]; };
    // The values must keep the image valid, or registering would fail before the field is read.
    // The pokes at first key times are therefore zero or less than the second key's 1, so the
    // times still rise, and the cell height of 0.25 still leaves room for frame 5. All values
    // differ, so a hit on the wrong row can't pass.
    const Case cases[] = {
        { 252 + 0x24, 0.375f, [](const PFX_ImageHeader* i) { return i->emitters[0]->startDelay; } },
        { 252 + 0x2C, 0.625f, [](const PFX_ImageHeader* i) { return i->emitters[0]->interval; } },
        { 252 + 0x4C + 8, 0.5f, [](const PFX_ImageHeader* i) { return i->emitters[0]->forward.z; } },
        { 352 + 0x2C, 0.875f, [=](const PFX_ImageHeader* i) { return S(i)->extraLife; } },
        { 828, -0.5f, [=](const PFX_ImageHeader* i) { return S(i)->rate.times[0]; } },
        { 836, 7.0f, [=](const PFX_ImageHeader* i) { return S(i)->rate.values[0]; } },
        { 844, 8.0f, [=](const PFX_ImageHeader* i) { return S(i)->rate.values2[0]; } },
        { 852, -0.25f, [=](const PFX_ImageHeader* i) { return S(i)->particleLife.times[0]; } },
        { 932, 0.75f, [=](const PFX_ImageHeader* i) { return S(i)->blend.values[0]; } },
        { 976, 9.0f, [=](const PFX_ImageHeader* i) { return S(i)->offsetSize.z[1]; } },
        { 1040, 11.0f, [=](const PFX_ImageHeader* i) { return S(i)->jitter.z[1]; } },
        { 1064, 12.0f, [=](const PFX_ImageHeader* i) { return S(i)->speed.values2[1]; } },
        { 608 + 0x50, 0.125f, [=](const PFX_ImageHeader* i) { return P(i)->dragTime; } },
        { 608 + 0xC4, 0.25f, [=](const PFX_ImageHeader* i) { return P(i)->cellHeight; } },
        { 608 + 0xD4, 0.0625f, [=](const PFX_ImageHeader* i) { return P(i)->frameInterval; } },
        { 1072, -1.0f, [=](const PFX_ImageHeader* i) { return P(i)->size.times[0]; } },
        { 1100, 13.0f, [=](const PFX_ImageHeader* i) { return P(i)->spin.values[1]; } },
        { 1112, 0.9f, [=](const PFX_ImageHeader* i) { return P(i)->colour1.r[0]; } },
        { 1180, 0.3f, [=](const PFX_ImageHeader* i) { return P(i)->colour2.a[1]; } },
    };
    const std::vector<uint8_t> base = Example().Write();
    // The offsets in the table hold only for this exact layout, so a change of size stops the test
    // here instead of failing row by row.
    ASSERT_EQ(base.size(), 1188u);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = base;
        uint32_t bits;
        memcpy(&bits, &c.value, 4);
        // Writes the float's bits lowest byte first, the order of the image, whatever the order of
        // the host.
        for (int k = 0; k < 4; k++)
            bytes[c.at + k] = (uint8_t)(bits >> (8 * k));
        // The name must be free again. Without the reset, registering it a second time would
        // return the first image, and each later row would be compared with stale fields.
        PFX_Reset();
        int slot = PFX_Register("PFX_EXAMPLE", Block(bytes), (int)bytes.size());
        ASSERT_NE(slot, 0) << "byte " << c.at;
        EXPECT_EQ(c.field(PFX_Registry[slot].image), c.value) << "byte " << c.at;
    }

    // The integers and bytes of the templates.
    std::vector<uint8_t> bytes = base;
    // One byte is enough for each of these, since the values are small and the upper bytes of the
    // integers are already 0. The emitter's colour is three 4-byte integers from 0x58, so green is
    // at +4 and its low byte goes from 20 to 77.
    bytes[352 + 0x5D] = 1;      // uniform scale
    bytes[608 + 0x54] = 0;      // take the spawner's colour
    bytes[252 + 0x58 + 4] = 77; // the spawner's green
    bytes[608 + 0xD0] = 2;      // frame mode
    bytes[1184] = 0;            // the particle's byte block stays empty
    PFX_Reset();
    int slot = PFX_Register("PFX_EXAMPLE", Block(bytes), (int)bytes.size());
    ASSERT_NE(slot, 0);
    const PFX_ImageHeader* image = PFX_Registry[slot].image;
    EXPECT_EQ(image->spawners[0]->uniformScale, 1);
    EXPECT_EQ(image->particles[0]->takeSpawnerColour, 0);
    EXPECT_EQ(image->emitters[0]->green, 77);
    EXPECT_EQ(image->particles[0]->frameMode, 2);
    EXPECT_EQ(image->particles[0]->bytes, nullptr);
}

TEST_F(PfxTest, ByteBlocksAreKeptAndTheArraysAfterThemStillRead)
{
    PfxEffect e = Simple();
    e.spawners[0].bytes = "abc"; // not a whole word: the particle's arrays follow unaligned
    e.particles[0].bytes = "SND_POP";
    e.particles[0].size = PfxRamp(0.5f, 2.0f);
    int slot = Register("PFX_BYTES", e);
    ASSERT_NE(slot, 0);
    const PFX_ImageHeader* image = PFX_Registry[slot].image;
    ASSERT_EQ(image->spawners[0]->byteCount, 3);
    // The block is compared by its stored length, as nothing here promises a zero after the last
    // byte.
    EXPECT_EQ(std::string((const char*)image->spawners[0]->bytes, 3), "abc");
    ASSERT_EQ(image->particles[0]->byteCount, 7);
    EXPECT_EQ(std::string((const char*)image->particles[0]->bytes, 7), "SND_POP");
    // The last value of the ramp lies behind the spawner's 3-byte block, so it comes out as 2 only
    // if the reader moved on by exactly the block's length.
    EXPECT_EQ(image->particles[0]->size.values[1], 2.0f);
}

// A missing texture doesn't refuse the effect: it still gets a slot, and its material goes by the
// texture's name with TEX_ replaced by MTL_.
TEST_F(PfxTest, AMaterialMadeForAMissingTextureIsLogged)
{
    PfxEffect e = Simple();
    e.particles[0].texture = "TEX_NOT_THERE";
    int slot = Register("PFX_MISSING", e);
    ASSERT_NE(slot, 0);
    EXPECT_TRUE(LogHas("PFX : Missing Texture : TEX_NOT_THERE"));
    EXPECT_EQ(PFX_Registry[slot].image->particles[0]->material, MTL_Find("MTL_NOT_THERE"));
}

TEST_F(PfxTest, TheRegistryKeepsTheFirstImageOfANameAndComparesNamesExactly)
{
    PfxEffect first = Simple();
    first.emitters[0].startDelay = 1.0f;
    PfxEffect second = Simple();
    second.emitters[0].startDelay = 2.0f;
    int live = MEM_LiveBlocks();
    int slot = Register("PFX_BOMB", first);
    // Slots count from 1, because 0 is the answer for a failed registration or an unknown name.
    EXPECT_EQ(slot, 1);
    // A repeated name returns the slot already held, so a caller can't tell from the result that
    // its own image was dropped; the start delay below shows which one stayed.
    EXPECT_EQ(Register("PFX_BOMB", second), slot);
    EXPECT_EQ(PFX_Registry[slot].image->emitters[0]->startDelay, 1.0f);
    EXPECT_EQ(MEM_LiveBlocks(), live + 1); // the second entry's buffer is not kept
    EXPECT_EQ(PFX_Find("PFX_BOMB"), slot);
    EXPECT_EQ(PFX_Find("pfx_bomb"), 0);
    EXPECT_EQ(PFX_Find(""), 0);
}

TEST_F(PfxTest, FortyNineEffectsFillTheRegistry)
{
    // Slot 0 is never given out, so the loop fills 1 to PFX_MAX_SLOTS - 1, and each effect must
    // land in the next slot in turn.
    for (int i = 1; i < PFX_MAX_SLOTS; i++)
        EXPECT_EQ(Register(("PFX_E" + std::to_string(i)).c_str(), Simple()), i);
    int live = MEM_LiveBlocks();
    EXPECT_EQ(Register("PFX_ONE_TOO_MANY", Simple()), 0);
    // A full registry must still release the block it was handed, or each refused effect would
    // leak one.
    EXPECT_EQ(MEM_LiveBlocks(), live);
    EXPECT_EQ(PFX_Find("PFX_ONE_TOO_MANY"), 0);
    // The 0 from a failed registration can be passed straight on to starting an effect, which then
    // answers 0 as well.
    EXPECT_EQ(PFX_StartIndex(0, Vector{}, Vector{ 0, 1, 0 }, Vector{ 0, 0, 1 }), 0);
}

// A nameless image takes no slot; were it to, its row would look free and swallow every later
// effect.
TEST_F(PfxTest, AnEffectWithoutANameIsNotRegistered)
{
    int live = MEM_LiveBlocks();
    EXPECT_EQ(Register("", Simple()), 0);
    EXPECT_EQ(MEM_LiveBlocks(), live);
    EXPECT_EQ(Register("PFX_POP", Simple()), 1);
    EXPECT_EQ(Register("PFX_BURST", Simple()), 2);
    EXPECT_NE(PFX_Registry[2].image, PFX_Registry[1].image);
}

TEST_F(PfxTest, ReplacingAMaterialTouchesOnlyThatEffectsTemplatesOfThatMaterial)
{
    PfxEffect e = Simple();
    e.particles.push_back(e.particles[0]);
    e.particles[1].texture = "TEX_OTHER";
    int a = Register("PFX_A", e);
    int b = Register("PFX_B", e);
    // This lookup has to follow the registrations, since they make the material for the second
    // texture.
    int other = MTL_Find("MTL_OTHER");
    int green = Load("MTL_PFX_TEST_GREEN", "#MRM(QUAD_PNCT)");
    PFX_ReplaceMaterial(a, material, green);
    // Index 0 and the first index past the table are the two edges; both calls must leave the
    // templates alone.
    PFX_ReplaceMaterial(0, material, green);
    PFX_ReplaceMaterial(PFX_MAX_SLOTS, material, green);
    EXPECT_EQ(PFX_Registry[a].image->particles[0]->material, green);
    EXPECT_EQ(PFX_Registry[a].image->particles[1]->material, other);
    EXPECT_EQ(PFX_Registry[b].image->particles[0]->material, material);
}

// --- Curves ----------------------------------------------------------------------------------

TEST_F(PfxTest, CurvesOfOneAndTwoKeys)
{
    const float times[2] = { 0.0f, 1.0f };
    const float values[2] = { 2.0f, 6.0f };
    const float one[1] = { 7.0f };
    // Both value arrays are the same, so a random pick between them would still give 7. Only the
    // unchanged generator state can show that no number was drawn.
    PFX_ScalarCurve single = { 1, times, one, one };
    PFX_ScalarCurve two = { 2, times, values, nullptr };

    uint32_t state = MATH_RandState();
    EXPECT_EQ(PFX_Curve(0.5f, single), 7.0f);
    EXPECT_EQ(MATH_RandState(), state); // one key: no random pick, even with values2

    struct Case
    {
        float t, expected;
    };
    // Times outside the keys are held at the nearest end: -1 gives 2 and 1.2 gives 6. Inside, 0.25
    // gives 2 + 0.25 * (6 - 2) = 3. These numbers are exact in binary, so plain equality works.
    for (Case c : { Case{ -1.0f, 2.0f }, Case{ 0.0f, 2.0f }, Case{ 0.25f, 3.0f }, Case{ 1.0f, 6.0f },
                    Case{ 1.2f, 6.0f } })
        EXPECT_EQ(PFX_Curve(c.t, two), c.expected) << c.t;
    EXPECT_EQ(MATH_RandState(), state);
}

TEST_F(PfxTest, ACurveOfSeveralKeysFindsTheFirstSpanHoldingT)
{
    const float times[4] = { 0.0f, 0.5f, 0.75f, 1.0f };
    const float values[4] = { 0.0f, 1.0f, 3.0f, -1.0f };
    PFX_ScalarCurve c = { 4, times, values, nullptr };
    // 0.5 is the end of one span and the start of the next. 0.625 is halfway from 1 to 3, giving
    // 2, and 0.875 is halfway from 3 down to -1, giving 1.
    EXPECT_EQ(PFX_Curve(0.5f, c), 1.0f);
    EXPECT_EQ(PFX_Curve(0.625f, c), 2.0f);
    EXPECT_EQ(PFX_Curve(0.875f, c), 1.0f);
    // Comparisons with NaN are false, so no span can hold it; the search must still end on a
    // finite value instead of running past the keys.
    EXPECT_TRUE(std::isfinite(PFX_Curve(NAN, c)));
}

TEST_F(PfxTest, ARandomRangePicksBetweenItsTwoCurvesAtEveryEvaluation)
{
    const float times[2] = { 0.0f, 1.0f };
    const float low[2] = { 0.0f, 4.0f };
    const float high[2] = { 10.0f, 14.0f };
    PFX_ScalarCurve c = { 2, times, low, high };
    MATH_SetRandState(12345);
    float first = PFX_Curve(0.25f, c);
    float second = PFX_Curve(0.25f, c);
    // Going back to the same seed replays the number behind the first evaluation, so the expected
    // value can be worked out by hand.
    MATH_SetRandState(12345);
    float pick = PFX_Rand01();
    // At 0.25 the low curve gives 1 and the high one 11, and a single pick blends the two. Drawing
    // more than one number before the blend, or picking per key, would break this equality.
    EXPECT_EQ(first, 1.0f + pick * (11.0f - 1.0f));
    EXPECT_NE(first, second);
    for (int i = 0; i < 200; i++)
    {
        float v = PFX_Curve(0.25f, c);
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 11.0f);
    }
}

TEST_F(PfxTest, Rand01StepsIn4096ths)
{
    MATH_SetRandState(7);
    int r = MATH_Rand();
    // The seed is set again because the first draw moved the generator on.
    MATH_SetRandState(7);
    // The low 12 bits divided by 4095 give 4096 possible results, with both 0 and 1 among them.
    // Code that uses the result as an index fraction has to allow for exactly 1.
    EXPECT_EQ(PFX_Rand01(), (float)(r & 4095) / 4095.0f);
}

// --- Malformed images ------------------------------------------------------------------------

// Byte offsets in the worked-example layout.
enum
{
    // Each template starts where the one before it ends. The first array at 828 is the spawner's
    // rate: times at +0, values at +8 and second values at +16.
    EMITTER = 252,
    SPAWNER = 352,
    PARTICLE = 608,
    SPAWNER_ARRAYS = 828,
};

void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    // Copying bytes avoids writing through a cast pointer into the byte vector. It stores the
    // host's byte order, which must match the image's.
    memcpy(&b[at], &v, 4);
}

void PutReal(std::vector<uint8_t>& b, size_t at, float v)
{
    memcpy(&b[at], &v, 4);
}

TEST_F(PfxTest, ImagesThatBreakTheFormatAreRefusedWhole)
{
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Each row breaks one rule in an otherwise valid image. With one template of each kind, index
    // 1 is the first one out of range. Setting the second rate time to 0 makes it equal to the
    // first, so the times no longer rise. A count of 1 << 28 needs 2^30 bytes per array, so two
    // arrays already overflow a signed 32-bit sum. The 32 letters fill the name field right up to
    // the cell width at 0xC0, leaving no terminator.
    const Case cases[] = {
        { "21 spawner templates", [](auto& b) { PutInt(b, 240, 21); } },
        { "a negative particle count", [](auto& b) { PutInt(b, 244, -1); } },
        { "more emitters than the entry holds", [](auto& b) { PutInt(b, 248, 20); } },
        { "an emitter's spawner past the count", [](auto& b) { PutInt(b, EMITTER + 0x28, 1); } },
        { "a negative spawner index", [](auto& b) { PutInt(b, EMITTER + 0x28, -1); } },
        { "a colour above 255", [](auto& b) { PutInt(b, EMITTER + 0x58, 256); } },
        { "11 particle templates in a spawner", [](auto& b) { PutInt(b, SPAWNER + 0x30, 11); } },
        { "a spawner's particle past the count", [](auto& b) { PutInt(b, SPAWNER + 0x34, 1); } },
        { "5 child spawners", [](auto& b) { PutInt(b, PARTICLE + 0x28, 5); } },
        { "a child past the spawner count", [](auto& b) { PutInt(b, PARTICLE + 0x2C, 1); } },
        { "a curve without keys", [](auto& b) { PutInt(b, SPAWNER + 0x60, 0); } },
        { "a curve with a negative count", [](auto& b) { PutInt(b, SPAWNER + 0x70, -3); } },
        { "a curve longer than the entry", [](auto& b) { PutInt(b, PARTICLE + 0x58, 1 << 28); } },
        { "curve times that do not rise", [](auto& b) { PutReal(b, SPAWNER_ARRAYS + 4, 0.0f); } },
        { "a real that is not a number", [](auto& b) { PutReal(b, EMITTER + 0x24, NAN); } },
        { "an infinite curve value", [](auto& b) { PutReal(b, SPAWNER_ARRAYS + 8, INFINITY); } },
        { "a rate no burst needs", [](auto& b) { PutReal(b, SPAWNER_ARRAYS + 16, 1e9f); } },
        { "no drag time", [](auto& b) { PutReal(b, PARTICLE + 0x50, 0.0f); } },
        { "a real beyond any effect's scale", [](auto& b) { PutReal(b, PARTICLE + 0x50, 1e7f); } },
        { "a cell width of 0", [](auto& b) { PutReal(b, PARTICLE + 0xC0, 0.0f); } },
        { "a cell width past the texture", [](auto& b) { PutReal(b, PARTICLE + 0xC0, 3.0f); } },
        { "a cell width of a hair", [](auto& b) { PutReal(b, PARTICLE + 0xC0, 1e-9f); } },
        { "a frame past the atlas", [](auto& b) { PutInt(b, PARTICLE + 0xCC, 1 << 30); } },
        { "a negative frame", [](auto& b) { PutInt(b, PARTICLE + 0xC8, -1); } },
        { "a texture name without its end", [](auto& b) { memset(&b[PARTICLE + 0xA0], 'A', 32); } },
        { "a byte block past the end", [](auto& b) { PutInt(b, b.size() - 4, 100); } },
        { "a negative byte block", [](auto& b) { PutInt(b, b.size() - 4, -4); } },
    };
    for (const Case& c : cases)
    {
        // A fresh image for each row keeps the damage from adding up, so a refusal can only come
        // from that row's change.
        std::vector<uint8_t> bytes = Example().Write();
        c.spoil(bytes);
        // Counted before Block() allocates, so an equal count afterwards means the refusal
        // released the handed-over buffer and anything made while reading it.
        int live = MEM_LiveBlocks();
        EXPECT_EQ(PFX_Register("PFX_BAD", Block(bytes), (int)bytes.size()), 0) << c.what;
        EXPECT_EQ(MEM_LiveBlocks(), live) << c.what;
        EXPECT_EQ(PFX_Find("PFX_BAD"), 0) << c.what;
    }
    EXPECT_TRUE(LogHas("PFX_BAD is malformed"));
    // Materials may be made only once the whole image has passed its checks; otherwise a refused
    // effect would leave entries behind in the material table.
    EXPECT_FALSE(LogHas("Missing Texture")); // a refused image makes no materials
}

TEST_F(PfxTest, EveryShortenedImageIsRefused)
{
    std::vector<uint8_t> whole = Example().Write();
    // Runs from an empty buffer to one byte short. Even the last cut matters, because the final 4
    // bytes are the particle's block length.
    for (size_t size = 0; size < whole.size(); size++)
    {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)size);
        // Relocating, unlike registering, leaves the input buffer with the caller, so a vector's
        // memory can be passed in directly.
        EXPECT_EQ(PFX_Relocate(cut.data(), (int)cut.size()), nullptr) << size;
    }
    // The uncut image must be accepted, which shows that the refusals above came from the missing
    // bytes alone. The result is a block of its own, and here the test has to free it because no
    // registry slot holds it.
    PFX_ImageHeader* image = PFX_Relocate(whole.data(), (int)whole.size());
    ASSERT_NE(image, nullptr);
    MEM_Free(image, "test");
}

} // namespace
