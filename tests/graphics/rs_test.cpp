// The state cache over the recording device: each change is sent once and nothing redundant,
// the blend modes and words, culling, clamping, filtering, the per-frame defaults, texture
// binding and the lights.
#include "gfx_fixture.h"

#include <cstring>
#include <utility>

namespace {

// The tests read the recording device's log in two ways. RenderStates keeps the order of the
// writes, so a test can compare an exact sequence, while Sent counts calls of every kind, so zero
// means that nothing at all reached the device.
struct RsTest : GfxTest
{
    // The render-state writes recorded since the last clear, as (state, value) pairs.
    std::vector<std::pair<uint32_t, uint32_t>> RenderStates()
    {
        // The pairs are copied out by value, so a list taken earlier stays usable after the record
        // is cleared.
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const GPU_FakeCall* c : Calls(GPU_CALL_SET_RENDER_STATE))
            out.push_back({ c->a, c->b });
        return out;
    }
    int Sent() { return record->callCount; }
};

// One sequence of sets runs against five caches, and the expected count is a running total: 1
// after the first pair, 3 after a change and back, 5 after two unknown markers, 6 after a reset.
TEST_F(RsTest, EachCacheSendsAChangeOnceAndTheUnknownMarkerAlways)
{
    struct Case
    {
        const char* name;
        // Each setter is wrapped to take one number, which lets functions with different
        // signatures share the loop. The two vertex formats serve here just as two distinct
        // values.
        std::function<void(uint32_t)> set;
        GPU_Call call;
    };
    // The texture row passes a null texture every time and changes the index alone, so its counts
    // hold only if that cache compares indices and not pointers.
    const Case cases[] = {
        { "render state", [](uint32_t v) { RS_SetRenderState(GPU_RS_ALPHA_REF, v); },
          GPU_CALL_SET_RENDER_STATE },
        { "stage state", [](uint32_t v) { RS_SetTextureStageState(0, GPU_TSS_COLOUR_OP, v); },
          GPU_CALL_SET_STAGE_STATE },
        { "other stage", [](uint32_t v) { RS_SetTextureStageState(3, GPU_TSS_ALPHA_OP, v); },
          GPU_CALL_SET_STAGE_STATE },
        { "vertex format", [](uint32_t v) { RS_SetFVF(v); }, GPU_CALL_SET_VERTEX_FORMAT },
        { "texture", [](uint32_t v) { RS_SetTexture(0, (int)v, nullptr); }, GPU_CALL_SET_TEXTURE },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset comes before the clearing, so calls left by the previous row or made by the
        // reset itself stay out of the counts.
        RS_Reset();
        GPU_FakeClearCalls(record.get());
        c.set(PNCT_FORMAT); // whatever the device holds, the first set after a reset is sent
        c.set(PNCT_FORMAT);
        EXPECT_EQ(GPU_FakeCount(record.get(), c.call), 1);
        // The cache remembers only the last value, so going away and coming back are two changes:
        // 1 + 2 = 3.
        c.set(PRCT_FORMAT);
        c.set(PNCT_FORMAT);
        EXPECT_EQ(GPU_FakeCount(record.get(), c.call), 3);
        // RS_UNKNOWN is also what an empty cache entry holds, so a match with it must not count as
        // redundant. Both sets are sent: 3 + 2 = 5.
        c.set(RS_UNKNOWN);
        c.set(RS_UNKNOWN);
        EXPECT_EQ(GPU_FakeCount(record.get(), c.call), 5);
        RS_Reset();
        c.set(PNCT_FORMAT);
        EXPECT_EQ(GPU_FakeCount(record.get(), c.call), 6);
    }
}

TEST_F(RsTest, OutOfRangeStatesAndMissingDeviceSendNothing)
{
    // The limits themselves are already out of range, and stage -1 covers the lower end. A refused
    // set must neither reach the device nor index the cache.
    RS_SetRenderState((GPU_RenderState)GPU_RS_LIMIT, 1);
    RS_SetTextureStageState(RS_MAX_STAGES, GPU_TSS_COLOUR_OP, 1);
    RS_SetTextureStageState(0, (GPU_StageState)GPU_TSS_LIMIT, 1);
    RS_SetTextureStageState(-1, GPU_TSS_COLOUR_OP, 1);
    EXPECT_EQ(Sent(), 0);

    GPU_Device* device = DEV_Device;
    // The pointer is saved and put back before the check, so that the second half of the test
    // talks to the recorder again.
    DEV_Device = nullptr;
    RS_SetRenderState(GPU_RS_LIGHTING, 0);
    LIGHT_SetLighting(false);
    RS_SetClamp(3);
    DEV_Device = device;
    EXPECT_EQ(Sent(), 0);
    // Nothing was cached while there was no device, so the same values are sent now.
    RS_SetRenderState(GPU_RS_LIGHTING, 0);
    // Flags 3 were already asked for without a device. Had they been remembered then, this call
    // would look redundant and the two address modes would be missing from the count.
    RS_SetClamp(3);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_RENDER_STATE), 1);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_STAGE_STATE), 2);
}

TEST_F(RsTest, BlendModesSetFactorsDepthWritesAndAlphaTest)
{
    struct Case
    {
        int mode;
        uint32_t src, dest, depthWrite, alphaTest;
    };
    // Rows with equal factors differ in the other two columns. Modes 0 and 7 both replace the
    // colour, but only 0 writes depth; -1 and 8 both mix by alpha, but only 8 writes depth. Modes
    // 4 and 5 give 0 * source + 1 * destination, which leaves the picture as it was, so 4 affects
    // depth alone. Mode 6 adds up to 2 * source * destination, so a source of 0.5 changes nothing.
    const Case cases[] = {
        { -1, GPU_BLEND_SRC_ALPHA, GPU_BLEND_INV_SRC_ALPHA, 0, 1 },
        { 0, GPU_BLEND_ONE, GPU_BLEND_ZERO, 1, 0 },
        { 1, GPU_BLEND_INV_SRC_ALPHA, GPU_BLEND_SRC_ALPHA, 0, 0 },
        { 2, GPU_BLEND_ONE, GPU_BLEND_ONE, 0, 0 },
        { 3, GPU_BLEND_ZERO, GPU_BLEND_INV_SRC_COLOUR, 0, 0 },
        { 4, GPU_BLEND_ZERO, GPU_BLEND_ONE, 1, 1 },
        { 5, GPU_BLEND_ZERO, GPU_BLEND_ONE, 0, 0 },
        { 6, GPU_BLEND_DEST_COLOUR, GPU_BLEND_SRC_COLOUR, 0, 0 },
        { 7, GPU_BLEND_ONE, GPU_BLEND_ZERO, 0, 0 },
        { 8, GPU_BLEND_SRC_ALPHA, GPU_BLEND_INV_SRC_ALPHA, 1, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Without the reset the cache would swallow states shared with the previous row. Modes 1
        // and 2, for example, both have depth writes and alpha test off, so only part of the list
        // would be recorded.
        RS_Reset();
        GPU_FakeClearCalls(record.get());
        RS_SetBlend(c.mode);
        RS_SetBlend(c.mode);
        // The whole list is compared, which fixes the order of the four writes and also shows that
        // the second identical call added none.
        std::vector<std::pair<uint32_t, uint32_t>> expected = { { GPU_RS_SRC_BLEND, c.src },
                                                                { GPU_RS_DEST_BLEND, c.dest },
                                                                { GPU_RS_DEPTH_WRITE, c.depthWrite },
                                                                { GPU_RS_ALPHA_TEST, c.alphaTest } };
        EXPECT_EQ(RenderStates(), expected);
        EXPECT_EQ(RS_GetBlend(), c.mode);
    }
}

TEST_F(RsTest, UnknownBlendModeIsOnlyRemembered)
{
    RS_SetBlend(0);
    GPU_FakeClearCalls(record.get());
    // A mode without a table entry changes what RS_GetBlend returns but leaves the device's
    // factors alone.
    RS_SetBlend(9);
    RS_SetBlend(9);
    EXPECT_EQ(Sent(), 0);
    EXPECT_EQ(RS_GetBlend(), 9);
    RS_SetBlend(0); // mode 0 again: the render-state cache already holds its values
    EXPECT_EQ(RenderStates().size(), 0u);
    // Now the render-state cache is empty as well. Mode 9 fills in nothing, so mode 0 has to send
    // all four states.
    RS_Reset();
    RS_SetBlend(9);
    RS_SetBlend(0);
    EXPECT_EQ(RenderStates().size(), 4u);
}

TEST_F(RsTest, BlendWordsAreReadFromTheirSeventhAndEighthCharacters)
{
    // Only indices 6 and 7 decide: "BLEND_ADD" gives A and D, hence 2, and "BLEND_ALPHA" gives A
    // and L, hence -1. The prefix is not checked, as "XXXXXXAD" shows, but case matters. "BLEND_A"
    // ends before its eighth character and falls back to 0, as do shorter words and null. A result
    // of 0 therefore does not tell BLEND_NONE from an unknown word.
    const std::pair<const char*, int> cases[] = {
        { "BLEND_BACK", 7 },   { "BLEND_FADE", 1 },
        { "BLEND_MASK", 4 },   { "BLEND_ADD", 2 },
        { "BLEND_ALPHA", -1 }, { "BLEND_INVERT", 6 },
        { "BLEND_SUB", 3 },    { "BLEND_NONE", 0 },
        { "XXXXXXAD", 2 },     { "blend_add", 0 },
        { "BLEND_Ad", 0 },     { "BLEND_A", 0 },
        { "BLEND", 0 },        { "", 0 },
        { nullptr, 0 },
    };
    // A null char pointer must not be streamed into the failure message, so a text takes its
    // place.
    for (const auto& c : cases)
        EXPECT_EQ(RS_ParseBlend(c.first), c.second) << (c.first ? c.first : "(null)");
}

// After a reset the device holds its defaults again, so the blend mode, clamp flags and
// culling are forgotten too: setting the values held before is sent, also within a frame.
TEST_F(RsTest, ResetForgetsBlendClampAndCulling)
{
    RS_SetBlend(2);
    RS_SetClamp(3);
    RS_SetCulling(false);
    RS_Reset();
    GPU_FakeClearCalls(record.get());
    RS_SetBlend(2);
    RS_SetClamp(3);
    RS_SetCulling(false);
    // Four writes come from the blend mode and one from culling; the two clamp address modes are
    // stage states and are counted separately.
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_RENDER_STATE), 5);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_STAGE_STATE), 2);
}

TEST_F(RsTest, CullingIsSentOnTheFirstSetEitherWay)
{
    RS_SetCulling(false); // the device culls until told otherwise
    EXPECT_EQ(record->renderState[GPU_RS_CULL_MODE], (uint32_t)GPU_CULL_NONE);
    EXPECT_FALSE(RS_IsCulling());
    RS_SetCulling(false);
    RS_SetCulling(true);
    RS_SetCulling(true);
    EXPECT_EQ(record->renderState[GPU_RS_CULL_MODE], (uint32_t)GPU_CULL_CCW);
    EXPECT_TRUE(RS_IsCulling());
    // Four sets hold two changes, the first one off and the later one on, so two writes are
    // recorded.
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_RENDER_STATE), 2);
}

TEST_F(RsTest, ClampFlagsSetBothAddressModesWhenTheyChange)
{
    // Bit 0 clamps u and bit 1 clamps v. Nothing is reset between rows, so each row must differ
    // from the one before it, or it would send nothing.
    const struct
    {
        int flags;
        uint32_t u, v;
    } cases[] = { { 1, GPU_ADDRESS_CLAMP, GPU_ADDRESS_WRAP },
                  { 2, GPU_ADDRESS_WRAP, GPU_ADDRESS_CLAMP },
                  { 3, GPU_ADDRESS_CLAMP, GPU_ADDRESS_CLAMP },
                  { 0, GPU_ADDRESS_WRAP, GPU_ADDRESS_WRAP } };
    for (const auto& c : cases)
    {
        GPU_FakeClearCalls(record.get());
        RS_SetClamp(c.flags);
        RS_SetClamp(c.flags);
        // A change of flags sends both modes together, even when one keeps its value: from 2 to 3
        // only u changes, yet two writes are expected.
        EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_STAGE_STATE), 2) << c.flags;
        EXPECT_EQ(record->stageState[GPU_TSS_ADDRESS_U], c.u) << c.flags;
        EXPECT_EQ(record->stageState[GPU_TSS_ADDRESS_V], c.v) << c.flags;
        EXPECT_EQ(RS_GetClamp(), c.flags);
    }
}

TEST_F(RsTest, FilteringSetsTheThreeFiltersAlike)
{
    RS_SetFiltering(false);
    EXPECT_FALSE(RS_IsFiltering());
    EXPECT_EQ(record->stageState[GPU_TSS_MIN_FILTER], (uint32_t)GPU_FILTER_POINT);
    EXPECT_EQ(record->stageState[GPU_TSS_MAG_FILTER], (uint32_t)GPU_FILTER_POINT);
    EXPECT_EQ(record->stageState[GPU_TSS_MIP_FILTER], (uint32_t)GPU_FILTER_POINT);
    RS_SetFiltering(true);
    RS_SetFiltering(true);
    EXPECT_TRUE(RS_IsFiltering());
    EXPECT_EQ(record->stageState[GPU_TSS_MIP_FILTER], (uint32_t)GPU_FILTER_LINEAR);
    // Three filters for off and three for on make 6; the repeated call adds none.
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_STAGE_STATE), 6);
}

TEST_F(RsTest, DefaultsSetTheFrameStateOnceAndNothingRedundant)
{
    RS_SetDefaults();
    const uint32_t* rs = record->renderState;
    const uint32_t* ts = record->stageState;
    // The doubling makes mid-grey the neutral vertex colour: a texel of 100 times 0.5 times 2
    // stays 100, while a white vertex gives 200.
    EXPECT_EQ(ts[GPU_TSS_COLOUR_OP], (uint32_t)GPU_TOP_MODULATE_2X);
    EXPECT_EQ(ts[GPU_TSS_COLOUR_ARG1], (uint32_t)GPU_TA_TEXTURE);
    EXPECT_EQ(ts[GPU_TSS_COLOUR_ARG2], (uint32_t)GPU_TA_CURRENT);
    EXPECT_EQ(ts[GPU_TSS_ALPHA_OP], (uint32_t)GPU_TOP_MODULATE);
    EXPECT_EQ(ts[GPU_TSS_ALPHA_ARG1], (uint32_t)GPU_TA_TEXTURE);
    EXPECT_EQ(ts[GPU_TSS_ALPHA_ARG2], (uint32_t)GPU_TA_CURRENT);
    EXPECT_EQ(ts[GPU_TSS_MIN_FILTER], (uint32_t)GPU_FILTER_LINEAR);
    EXPECT_EQ(ts[GPU_TSS_ADDRESS_U], (uint32_t)GPU_ADDRESS_WRAP);
    EXPECT_EQ(rs[GPU_RS_AMBIENT_SOURCE], (uint32_t)GPU_MS_COLOUR1);
    EXPECT_EQ(rs[GPU_RS_DEPTH_TEST], 1u);
    EXPECT_EQ(rs[GPU_RS_DEPTH_WRITE], 1u);
    EXPECT_EQ(rs[GPU_RS_SHADE_MODE], (uint32_t)GPU_SHADE_GOURAUD);
    EXPECT_EQ(rs[GPU_RS_DEPTH_FUNC], (uint32_t)GPU_CMP_LESS_EQUAL);
    EXPECT_EQ(rs[GPU_RS_SPECULAR], 0u);
    // Blending stays enabled even for opaque drawing, where factors one and zero simply replace
    // the colour. RS_SetBlend writes the factors but not this switch, so its modes depend on the
    // switch being on.
    EXPECT_EQ(rs[GPU_RS_ALPHA_BLEND], 1u);
    EXPECT_EQ(rs[GPU_RS_ALPHA_TEST], 0u);
    // With the comparison "greater", alpha 5 is rejected and 6 passes once a blend mode turns the
    // test on.
    EXPECT_EQ(rs[GPU_RS_ALPHA_REF], 5u);
    EXPECT_EQ(rs[GPU_RS_ALPHA_FUNC], (uint32_t)GPU_CMP_GREATER);
    EXPECT_EQ(rs[GPU_RS_DEPTH_BIAS], 0u);
    EXPECT_EQ(rs[GPU_RS_SRC_BLEND], (uint32_t)GPU_BLEND_ONE);
    EXPECT_EQ(rs[GPU_RS_DEST_BLEND], (uint32_t)GPU_BLEND_ZERO);

    // Every state was sent exactly once; the next frame's defaults send nothing.
    std::vector<std::pair<uint32_t, uint32_t>> sent = RenderStates();
    // Pairs are compared by state alone, so a state written twice with different values fails too.
    for (size_t i = 0; i < sent.size(); i++)
        for (size_t j = i + 1; j < sent.size(); j++)
            EXPECT_NE(sent[i].first, sent[j].first) << "state " << sent[i].first << " sent twice";
    GPU_FakeClearCalls(record.get());
    RS_SetDefaults();
    EXPECT_EQ(Sent(), 0);
}

TEST_F(RsTest, BindingIndexZeroBindsTheWhiteSlotOnce)
{
    EXPECT_EQ(TEX_GetBound(0), (int)RS_UNKNOWN);
    TEX_Bind(0, 0);
    EXPECT_EQ(TEX_GetBound(0), TEX_SLOT_WHITE);
    // Index 0, the white slot itself and indices outside the table all resolve to the same slot
    // before the cache is asked, so five binds cost one call.
    TEX_Bind(0, 0);
    TEX_Bind(TEX_SLOT_WHITE, 0);
    TEX_Bind(TEX_MAX_SLOTS, 0); // outside the table: white as well
    TEX_Bind(-5, 0);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_TEXTURE), 1);
    TEX_Bind(15, 0);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_TEXTURE), 2);
    EXPECT_EQ(TEX_GetBound(0), 15);
    // A stage past the last one reads as unknown instead of indexing beyond the cache.
    EXPECT_EQ(TEX_GetBound(RS_MAX_STAGES), (int)RS_UNKNOWN);
}

TEST_F(RsTest, DirectionalLightIsBuiltAndSentForced)
{
    Vector down = { 0.0f, -1.0f, 0.0f };
    LIGHT_SetDirectional(&down, 0.6f, 0.5f, 0.4f, 0.15f, 0.1f, 0.05f, 0);
    // This is a reference into the record, so it follows later sends; the copy made further down
    // is what can be edited freely.
    const GPU_Light& l = record->lights[0];
    EXPECT_EQ(l.type, GPU_LIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(l.diffuse[0], 0.6f);
    EXPECT_FLOAT_EQ(l.diffuse[2], 0.4f);
    EXPECT_FLOAT_EQ(l.diffuse[3], 0.0f);
    EXPECT_FLOAT_EQ(l.ambient[1], 0.1f);
    EXPECT_FLOAT_EQ(l.ambient[3], 0.0f);
    EXPECT_FLOAT_EQ(l.specular[0], 0.0f);
    EXPECT_FLOAT_EQ(l.direction[1], -1.0f);
    EXPECT_FLOAT_EQ(l.position[0], 0.0f);
    EXPECT_FLOAT_EQ(l.range, 10000.0f);
    EXPECT_TRUE(record->lightEnabled[0]);
    EXPECT_EQ(record->renderState[GPU_RS_NORMALIZE_NORMALS], 1u);

    // Every frame sets it again: the record is sent (forced), the light is not enabled twice.
    LIGHT_SetDirectional(&down, 0.6f, 0.5f, 0.4f, 0.15f, 0.1f, 0.05f, 0);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_LIGHT), 2);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_ENABLE_LIGHT), 1);
    // The same record unforced sends nothing; a different one does.
    GPU_Light same = l;
    LIGHT_Set(0, &same, false);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_LIGHT), 2);
    same.diffuse[0] = 1.0f;
    LIGHT_Set(0, &same, false);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_LIGHT), 3);
    // The record has not changed since the last send, so only the forgotten cache explains the
    // fourth call.
    LIGHT_ClearCache();
    LIGHT_Set(0, &same, false);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_LIGHT), 4);
}

TEST_F(RsTest, LightsAreDisabledOnlyWhenEnabled)
{
    LIGHT_Disable(1); // never enabled: nothing to send
    // A null light is ignored even when forced.
    LIGHT_Set(7, nullptr, true);
    EXPECT_EQ(Sent(), 0);
    Vector down = { 0.0f, -1.0f, 0.0f };
    LIGHT_SetDirectional(&down, 1, 1, 1, 0, 0, 0, 2);
    LIGHT_SetLighting(true);
    EXPECT_EQ(LIGHT_Lighting, 1);
    // Clearing here drops the call that enabled light 2, so the single one counted below is its
    // disabling, made by switching lighting off.
    GPU_FakeClearCalls(record.get());
    LIGHT_SetLighting(false);
    EXPECT_EQ(LIGHT_Lighting, 0);
    EXPECT_EQ(record->renderState[GPU_RS_LIGHTING], 0u);
    EXPECT_FALSE(record->lightEnabled[2]);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_ENABLE_LIGHT), 1);

    // After a reset the device's lights are off and the cache knows it: the next set enables.
    LIGHT_SetDirectional(&down, 1, 1, 1, 0, 0, 0, 2);
    RS_Reset();
    GPU_FakeClearCalls(record.get());
    // The light is copied back from the recorder, so its contents match the last send. Unforced,
    // it still goes out and is enabled again because the reset emptied the cache.
    GPU_Light light = record->lights[2];
    LIGHT_Set(2, &light, false);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_SET_LIGHT), 1);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_ENABLE_LIGHT), 1);
}

} // namespace
