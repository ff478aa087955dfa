// Materials: definitions and their keys, render order and the insertion rule, materials made for
// textures, batches in blocks of frame memory, the device state of a batch, and emptying.
#include "gfx_fixture.h"

#include <cstring>

namespace {

// Follows the next links from the head MTL_RenderList, so the names come out in the order the
// batches are drawn. A null head gives an empty vector.
std::vector<std::string> RenderList()
{
    std::vector<std::string> names;
    for (Material* m = MTL_RenderList; m; m = m->next)
        names.push_back(m->name);
    return names;
}

// A texture slot of the given name, as the texture loader leaves it.
int FakeTexture(const char* id, bool alpha)
{
    int index = TEX_FreeSlot();
    TEX_SetSlotName(index, id);
    // MTL_ForTexture reads this flag: with alpha the material gets order 90 and blend -1, without
    // it order 50 and blend 0.
    TEX_Slots[index].hasAlpha = alpha ? 1 : 0;
    return index;
}

// x and y are used again as the last two members, so the four corners of a test quad all differ
// and can be told apart by position alone.
PCT_Vect Pct(float x, float y)
{
    return PCT_Vect{ x, y, 0.0f, 0xFFFFFFFFu, x, y };
}

using MtlTest = GfxTest;

TEST_F(MtlTest, RenderOrderAndInsertionRule)
{
    // The sequence of the steps is the loading order, which decides the place among materials of
    // equal order.
    struct Step
    {
        const char* id;
        const char* text;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // The third case is the one that proves WALL lies above OPAQUE: with equal orders the later
    // MTL_W would come first. In the last case MTL_D is loaded after MTL_N and still follows it,
    // so DETAIL must lie above the 50 that MTL_N gets by default.
    const Case cases[] = {
        { "equal orders reverse the loading order",
          { { "MTL_A", "#MRM(QUAD_PNCT) #ORDER(OPAQUE)" }, { "MTL_B", "#MRM(QUAD_PNCT) #ORDER(OPAQUE)" } },
          { "MTL_B", "MTL_A" } },
        { "lower order first, loaded last",
          { { "MTL_W", "#MRM(QUAD_PNCT) #ORDER(WALL)" }, { "MTL_O", "#MRM(QUAD_PNCT) #ORDER(OPAQUE)" } },
          { "MTL_O", "MTL_W" } },
        { "lower order first, loaded first",
          { { "MTL_O", "#MRM(QUAD_PNCT) #ORDER(OPAQUE)" }, { "MTL_W", "#MRM(QUAD_PNCT) #ORDER(WALL)" } },
          { "MTL_O", "MTL_W" } },
        { "no order is 50",
          { { "MTL_S", "#MRM(QUAD_PRCT) #ORDER(SCREEN)" },
            { "MTL_N", "#MRM(CHUNK)" },
            { "MTL_G", "#MRM(QUAD_PCT) #ORDER(GROUND)" },
            { "MTL_D", "#ORDER(DETAIL) #MRM(CHUNK)" } },
          { "MTL_G", "MTL_N", "MTL_D", "MTL_S" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty list; otherwise the materials of the case before would
        // show up in RenderList.
        MTL_Init();
        for (const Step& s : c.steps)
            EXPECT_NE(Load(s.id, s.text), 0) << s.id;
        EXPECT_EQ(RenderList(), c.expected);
    }
}

// A material made for a texture goes before the first textureless material of its order, or
// after all of its order when each has a texture by then.
TEST_F(MtlTest, MaterialsForTexturesJoinTheirOrder)
{
    // The slots must exist before MTL_ParseAll, because a #TEX0 name that is not found leaves the
    // material with texture 0.
    FakeTexture("TEX_A", false);
    FakeTexture("TEX_M", false);
    FakeTexture("TEX_GLOW", true);
    Load("MTL_A", "#MRM(QUAD_PNCT) #ORDER(OPAQUE) #TEX0(TEX_A)");
    Load("MTL_B", "#MRM(QUAD_PNCT) #ORDER(OPAQUE)");
    Load("MTL_Z", "#MRM(QUAD_PNCT) #ORDER(ALPHA) #TEX0(TEX_A)");
    // Only this step gives MTL_A and MTL_Z their textures. Without it they would still count as
    // textureless, and the places chosen below would differ.
    MTL_ParseAll();
    EXPECT_EQ(RenderList(), (std::vector<std::string>{ "MTL_B", "MTL_A", "MTL_Z" }));
    // TEX_M has no alpha, so MTL_M gets order 50 and goes in front of the textureless MTL_B.
    // TEX_GLOW has alpha, so MTL_GLOW gets 90 and goes behind MTL_Z, which already has a texture.
    MTL_ForTexture("TEX_M", MTL_BATCH_CHUNK);
    MTL_ForTexture("TEX_GLOW", MTL_BATCH_CHUNK);
    EXPECT_EQ(RenderList(), (std::vector<std::string>{ "MTL_M", "MTL_B", "MTL_A", "MTL_Z", "MTL_GLOW" }));
}

TEST_F(MtlTest, ClassWords)
{
    // A batchType of 0 means that no material is expected, and a null fatal means that the program
    // must not be asked to quit.
    struct Case
    {
        const char* text;
        int batchType;
        const char* fatal;
    };
    // For the QUAD words the letter after QUAD_P chooses the batch: C, N or R. An X there gives no
    // material but is not fatal, whereas XYZ, which is neither a CHUNK nor a QUAD word, is.
    const Case cases[] = {
        { "#MRM(CHUNK)", MTL_BATCH_CHUNK, nullptr },
        { "#MRM(QUAD_PCT)", MTL_BATCH_PCT, nullptr },
        { "#MRM(QUAD_PNCT)", MTL_BATCH_PNCT, nullptr },
        { "#MRM(QUAD_PRCT)", MTL_BATCH_PRCT, nullptr },
        { "#mrm(QUAD_PRCT)", MTL_BATCH_PRCT, nullptr }, // key names ignore case
        { "#MRM(QUAD)", 0, nullptr },                   // no seventh letter
        { "#MRM(QUAD_PXYZ)", 0, nullptr },
        { "#ORDER(OPAQUE) #TEX0(TEX_X)", 0, nullptr }, // no class: no material
        { "#MRM(XYZ)", 0, "MTL_Load_MEM : Unrecognised MRM Type (XYZ)" },
        { "#MRM", 0, "MTL_Load_MEM : Unrecognised MRM Type ()" }, // a class word without a letter
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MTL_Init();
        // Both flags outlive a case. If APP_Quit stayed set after the XYZ case, the bare #MRM case
        // would pass its quit check without a fatal error of its own.
        APP_FatalReported = 0;
        APP_Quit = 0;
        // Counted after MTL_Init and just before the load, so that a difference can only come from
        // the load itself.
        int live = MEM_LiveBlocks();
        int index = Load("MTL_T", c.text);
        EXPECT_EQ(index != 0, c.batchType != 0);
        if (index)
        {
            EXPECT_EQ(MTL_Get(index)->batchType, c.batchType);
            EXPECT_EQ(MTL_Find("MTL_T"), index);
            // The text has to stay with the material, because MTL_ParseAll reads the remaining
            // keys from it later.
            EXPECT_NE(MTL_Get(index)->definition, nullptr);
        }
        else
        {
            EXPECT_EQ(MTL_Find("MTL_T"), 0);
            EXPECT_EQ(MEM_LiveBlocks(), live); // an unused text is released
        }
        EXPECT_EQ(APP_Quit != 0, c.fatal != nullptr);
        if (c.fatal)
        {
            EXPECT_TRUE(LogHas(c.fatal)) << Log();
            LOG_Open(); // the fatal path has closed the log
        }
    }
}

TEST_F(MtlTest, UnknownOrderIsLoggedAndGivesFifty)
{
    struct Case
    {
        const char* text;
        const char* logged;
    };
    // Order words are case-sensitive, unlike key names, so alpha is unknown although ALPHA exists.
    // The line break in the last case matters: without it the text would also match the messages
    // logged for other words.
    const Case cases[] = {
        { "#MRM(CHUNK) #ORDER(alpha)", "Material Order Not Found : alpha" },
        { "#MRM(CHUNK) #ORDER(HIGH)", "Material Order Not Found : HIGH" },
        { "#MRM(CHUNK) #ORDER", "Material Order Not Found : \n" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MTL_Init();
        int index = Load("MTL_T", c.text);
        // Stops here on 0, since MTL_Get(0) is null and the next line reads through it.
        ASSERT_NE(index, 0);
        EXPECT_EQ(MTL_Get(index)->order, 50);
        EXPECT_TRUE(LogHas(c.logged)) << Log();
    }
    // The order is read even when no material is made.
    EXPECT_EQ(Load("MTL_U", "#ORDER(NOWHERE)"), 0);
    EXPECT_TRUE(LogHas("Material Order Not Found : NOWHERE"));
    // An unknown order is only logged; an unknown class word, by contrast, is fatal.
    EXPECT_EQ(APP_Quit, 0);
}

TEST_F(MtlTest, FlagsAreReadAtTheMaterialStep)
{
    int white = TEX_Find("TEX_FX_WHITE");
    struct Case
    {
        const char* text;
        int texture, blend, clamp;
        uint8_t unlit, noFog, noCull, noZBuffer;
    };
    // The numbers follow the member order of Case. BLEND_ALPHA is -1, BLEND_ADD is 2, BLEND_BACK
    // is 7 and no key is 0. Key names may be in lower case and stand on separate lines, but
    // texture names must match exactly: tex_fx_white gives 0, just like a name that does not
    // exist.
    const Case cases[] = {
        { "#MRM(QUAD_PNCT)", 0, 0, 0, 0, 0, 0, 0 },
        { "#MRM(QUAD_PNCT) #TEX0(TEX_FX_WHITE) #BLEND(BLEND_ALPHA) #CLAMP(3) #UNLIT #NOFOG #NOCULL "
          "#NOZBUFFER",
          white, -1, 3, 1, 1, 1, 1 },
        { "#MRM(QUAD_PNCT)\n#tex0(TEX_NOSUCH)\n#blend(BLEND_ADD)\n#clamp(2)", 0, 2, 2, 0, 0, 0, 0 },
        { "#MRM(QUAD_PNCT) #TEX0(tex_fx_white) #BLEND(BLEND_BACK) #NOCULL", 0, 7, 0, 0, 0, 1, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        MTL_Init();
        int index = Load("MTL_T", c.text);
        ASSERT_NE(index, 0);
        Material* m = MTL_Get(index);
        EXPECT_EQ(m->texture, 0); // nothing but ORDER and MRM at load
        // Fills in the records where they stand, so the pointer m taken before this step still
        // shows the new values.
        MTL_ParseAll();
        EXPECT_EQ(m->texture, c.texture);
        EXPECT_EQ(m->blend, c.blend);
        EXPECT_EQ(m->clamp, c.clamp);
        EXPECT_EQ(m->unlit, c.unlit);
        EXPECT_EQ(m->noFog, c.noFog);
        EXPECT_EQ(m->noCull, c.noCull);
        EXPECT_EQ(m->noZBuffer, c.noZBuffer);
    }
}

TEST_F(MtlTest, ForTexture)
{
    int opaque = FakeTexture("TEX_PLAIN", false);
    int alpha = FakeTexture("TEX_SEE", true);
    int a = MTL_ForTexture("TEX_PLAIN", MTL_BATCH_CHUNK);
    ASSERT_NE(a, 0);
    // The second request asks for another batch type but gets the existing material. The first
    // caller's type stays, as the check for MTL_BATCH_CHUNK below confirms.
    EXPECT_EQ(MTL_ForTexture("TEX_PLAIN", MTL_BATCH_PNCT), a);
    EXPECT_STREQ(MTL_Get(a)->name, "MTL_PLAIN");
    EXPECT_EQ(MTL_Get(a)->batchType, MTL_BATCH_CHUNK);
    EXPECT_EQ(MTL_Get(a)->order, 50);
    EXPECT_EQ(MTL_Get(a)->blend, 0);
    EXPECT_EQ(MTL_Get(a)->texture, opaque);

    int b = MTL_ForTexture("TEX_SEE", MTL_BATCH_PNCT);
    EXPECT_EQ(MTL_Get(b)->order, 90);
    EXPECT_EQ(MTL_Get(b)->blend, -1);
    EXPECT_EQ(MTL_Get(b)->texture, alpha);

    // A texture that is not found still yields a material, with texture 0 and the order of a
    // texture without alpha.
    int missing = MTL_ForTexture("TEX_GONE", MTL_BATCH_CHUNK);
    EXPECT_EQ(MTL_Get(missing)->texture, 0);
    EXPECT_EQ(MTL_Get(missing)->order, 50);

    // A content material of the derived name wins, whatever its kind.
    int content = Load("MTL_BALLS", "#MRM(QUAD_PNCT) #ORDER(BALLS)");
    // The TEX_ prefix is replaced by MTL_ and that name is looked up before anything is made, so a
    // PNCT material answers a request for a chunk one.
    EXPECT_EQ(MTL_ForTexture("TEX_BALLS", MTL_BATCH_CHUNK), content);

    // With the table full, a material already made is still found; a new one is not made.
    while (MTL_Create("MTL_FILL", MTL_BATCH_PCT, 50) != 0)
    {
    }
    // The loop above could only end because MTL_Create makes a new record even for a repeated
    // name. The table is now full, and this call succeeds because the lookup comes before the
    // creation.
    EXPECT_EQ(MTL_ForTexture("TEX_PLAIN", MTL_BATCH_CHUNK), a);
    EXPECT_EQ(MTL_ForTexture("TEX_NEW", MTL_BATCH_CHUNK), 0);
    EXPECT_EQ(Load("MTL_LATE", "#MRM(CHUNK)"), 0);
    // Valid indices run from 1 to 255. 0 stands for no material, and 256 is past the end and gives
    // null.
    EXPECT_EQ(MTL_Get(255) != nullptr, true);
    EXPECT_EQ(MTL_Get(256), nullptr);
    EXPECT_EQ(MTL_Get(0), nullptr);
    EXPECT_EQ(MTL_Find(""), 0);
}

// Quads go into blocks that close once the next quad would reach their capacity; each block is
// one triangle list.
TEST_F(MtlTest, QuadBlocks)
{
    struct Case
    {
        const char* word;
        int quads;
        std::vector<uint32_t> triangles;
    };
    // Each quad gives two triangles, so a PCT block closes after 6 quads, a PNCT block after 4 and
    // a PRCT block after 5. Seven PCT quads therefore become one draw of 12 triangles and one of
    // 2.
    const Case cases[] = {
        { "QUAD_PCT", 7, { 12, 2 } },
        { "QUAD_PNCT", 5, { 8, 2 } },
        { "QUAD_PRCT", 6, { 10, 2 } },
        { "QUAD_PCT", 1, { 2 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.word) + " x " + std::to_string(c.quads));
        MTL_Init();
        // The blocks live in frame memory, so it is emptied for each case, after MTL_Init has
        // dropped the materials that used it.
        MEM_F_Reset();
        int index = Load("MTL_Q", (std::string("#MRM(") + c.word + ")").c_str());
        Material* m = MTL_Get(index);
        for (int i = 0; i < c.quads; i++)
        {
            // The vertex type must match the batch, because a quad of another type is ignored and
            // the case would then draw nothing.
            if (m->batchType == MTL_BATCH_PCT)
            {
                PCT_Vect q[4] = { Pct(0, 0), Pct(1, 0), Pct(0, 1), Pct(1, 1) };
                m->AddQuadArray(q);
            }
            else if (m->batchType == MTL_BATCH_PNCT)
            {
                PNCT_Vect q[4] = {};
                m->AddQuadArray(q);
            }
            else
            {
                m->AddQuadArray(ScreenQuad);
            }
        }
        GPU_FakeClearCalls(record.get());
        MTL_RenderAll();
        std::vector<uint32_t> triangles;
        for (const GPU_FakeCall* call : Calls(GPU_CALL_DRAW_UP))
        {
            EXPECT_EQ(call->a, (uint32_t)GPU_PT_TRIANGLE_LIST);
            triangles.push_back(call->b);
        }
        // Comparing the whole vector also fixes the sequence: the full block is drawn before the
        // one opened after it.
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(record->primitivesDrawn, c.quads * 2); // the fake accepted every draw
    }
}

TEST_F(MtlTest, QuadCornersBecomeTwoTriangles)
{
    Material* m = MTL_Get(Load("MTL_Q", "#MRM(QUAD_PCT)"));
    PCT_Vect c0 = Pct(0, 0), c1 = Pct(1, 0), c2 = Pct(0, 1), c3 = Pct(1, 1);
    m->AddQuad(c0, c1, c2, c3);
    c0.x = 99; // vertices are copied: the caller may refill its quad at once
    MTL_RenderAll();
    auto draws = Calls(GPU_CALL_DRAW_UP);
    ASSERT_EQ(draws.size(), 1u);
    // Argument c of the recorded draw is the size of one vertex.
    EXPECT_EQ(draws[0]->c, sizeof(PCT_Vect));
    const PCT_Vect* v = (const PCT_Vect*)draws[0]->object;
    // The corners are used as c0 c1 c2 and c2 c1 c3. The two triangles share the edge from c1 to
    // c2 and turn the same way, so culling treats both halves of the quad alike.
    const float expected[6][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
    }
}

// A batch takes only its own vertex type: a screen quad handed to a world batch is not copied.
TEST_F(MtlTest, WrongVertexTypeIsIgnored)
{
    Material* world = MTL_Get(Load("MTL_W", "#MRM(QUAD_PNCT)"));
    Material* chunk = MTL_Get(Load("MTL_C", "#MRM(CHUNK)"));
    world->AddQuadArray(ScreenQuad);
    chunk->AddQuadArray(ScreenQuad);
    PCT_Vect q[4] = {};
    // PCT vertices are refused by a PNCT batch too, so the rule is not special to screen quads.
    world->AddQuadArray(q);
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
}

TEST_F(MtlTest, ChunksDrawInReverseOrder)
{
    GPU_VertexBuffer* vb = nullptr;
    GPU_IndexBuffer* ib = nullptr;
    ASSERT_EQ(DEV_Device->CreateVertexBuffer(8 * (int)sizeof(PNCT_Vect), PNCT_FORMAT, &vb), GPU_OK);
    // Twelve indices of two bytes each.
    ASSERT_EQ(DEV_Device->CreateIndexBuffer(12 * 2, &ib), GPU_OK);
    void* data = nullptr;
    DEV_Device->LockIndexBuffer(ib, &data);
    // The second six are the first six plus 4, so each chunk has its own four vertices of the
    // shared buffer.
    const uint16_t indices[12] = { 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7 };
    memcpy(data, indices, sizeof indices);
    DEV_Device->UnlockIndexBuffer(ib);

    Material* m = MTL_Get(Load("MTL_C", "#MRM(CHUNK)"));
    Matrix first, second;
    MTX_SetIdentity(&first);
    MTX_SetIdentity(&second);
    // Row 3 holds the translation, so this moves the second chunk by 5 along x and tells the two
    // matrices apart.
    second.m[3][0] = 5.0f;
    // The numbers are the lowest vertex, the vertex count, the first index and the triangle count.
    // The second chunk uses vertices 4 to 7 and starts at index 6.
    m->AddChunk(MTL_ChunkGeometry{ vb, ib, 0, 4, 0, 2 }, first);
    m->AddChunk(MTL_ChunkGeometry{ vb, ib, 4, 4, 6, 2 }, second);
    GPU_FakeClearCalls(record.get());
    std::vector<float> worldAtDraw;
    // The world matrix must be read during each draw, because the next chunk overwrites it.
    // Element 12 is row 3, column 0 of the matrix, the x translation.
    onCall = [&](const GPU_FakeCall& call) {
        if (call.call == GPU_CALL_DRAW_INDEXED)
            worldAtDraw.push_back(record->transforms[GPU_TS_WORLD][12]);
    };
    MTL_RenderAll();
    auto draws = Calls(GPU_CALL_DRAW_INDEXED);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->b, 4u); // lowest index of the chunk added last
    EXPECT_EQ(draws[1]->b, 0u);
    EXPECT_EQ(worldAtDraw, (std::vector<float>{ 5.0f, 0.0f }));
    EXPECT_EQ(record->primitivesDrawn, 4);
    EXPECT_EQ(record->vertexFormat, (uint32_t)PNCT_FORMAT);

    // Drawing also empties the batch, so a second render without new chunks must draw nothing. The
    // record is cleared first to count only that render.
    GPU_FakeClearCalls(record.get());
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_INDEXED), 0);
    DEV_Device->ReleaseVertexBuffer(vb);
    DEV_Device->ReleaseIndexBuffer(ib);
}

// Each batch is drawn under its own state; afterwards the frame's states are put back.
TEST_F(MtlTest, RenderAppliesEachMaterial)
{
    Load("MTL_PLAIN", "#MRM(QUAD_PCT) #ORDER(OPAQUE)");
    Load("MTL_TOP", "#MRM(QUAD_PCT) #ORDER(SCREEN) #TEX0(TEX_FX_WHITE) #BLEND(BLEND_ADD) #UNLIT #NOCULL "
                    "#NOZBUFFER #CLAMP(3)");
    MTL_ParseAll();
    PCT_Vect q[4] = { Pct(0, 0), Pct(1, 0), Pct(0, 1), Pct(1, 1) };
    // Both batches get the same quad, so differences between the two draws come from the materials
    // alone.
    for (Material* m = MTL_RenderList; m; m = m->next)
        m->AddQuadArray(q);

    struct Snapshot
    {
        uint32_t depth, cull, lighting, src, dest, format;
    };
    std::vector<Snapshot> snaps;
    // The states are captured at the moment of each draw, since MTL_RenderAll changes them between
    // batches and puts them back at the end.
    onCall = [&](const GPU_FakeCall& call) {
        if (call.call == GPU_CALL_DRAW_UP)
            snaps.push_back({ record->renderState[GPU_RS_DEPTH_TEST], record->renderState[GPU_RS_CULL_MODE],
                              record->renderState[GPU_RS_LIGHTING], record->renderState[GPU_RS_SRC_BLEND],
                              record->renderState[GPU_RS_DEST_BLEND], record->vertexFormat });
    };
    // Lighting has to be on in general for #UNLIT to show: MTL_PLAIN is then drawn with 1 and
    // MTL_TOP with 0.
    LIGHT_Lighting = 1;
    MTL_RenderAll();
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].depth, 1u);
    EXPECT_EQ(snaps[0].cull, (uint32_t)GPU_CULL_CCW);
    EXPECT_EQ(snaps[0].lighting, 1u);
    // Blend 0 writes the source over the target, as ONE and ZERO, while BLEND_ADD adds the two, as
    // ONE and ONE.
    EXPECT_EQ(snaps[0].src, (uint32_t)GPU_BLEND_ONE);
    EXPECT_EQ(snaps[0].dest, (uint32_t)GPU_BLEND_ZERO);
    EXPECT_EQ(snaps[1].depth, 0u);
    EXPECT_EQ(snaps[1].cull, (uint32_t)GPU_CULL_NONE);
    EXPECT_EQ(snaps[1].lighting, 0u);
    EXPECT_EQ(snaps[1].src, (uint32_t)GPU_BLEND_ONE);
    EXPECT_EQ(snaps[1].dest, (uint32_t)GPU_BLEND_ONE);
    EXPECT_EQ(snaps[1].format, (uint32_t)PCT_FORMAT);
    EXPECT_EQ(record->stageState[GPU_TSS_ADDRESS_U], (uint32_t)GPU_ADDRESS_WRAP); // clamp 0 again
    EXPECT_EQ(record->renderState[GPU_RS_LIGHTING], 0u);
    EXPECT_EQ(record->renderState[GPU_RS_FOG_ENABLE], 0u);
    // MTL_TOP was drawn last with depth test and culling off, so these values show that the states
    // were put back and not just left over.
    EXPECT_EQ(record->renderState[GPU_RS_DEPTH_TEST], 1u);
    EXPECT_EQ(record->renderState[GPU_RS_CULL_MODE], (uint32_t)GPU_CULL_CCW);
}

TEST_F(MtlTest, DiscardEmptiesWithoutDrawing)
{
    Material* q = MTL_Get(Load("MTL_Q", "#MRM(QUAD_PRCT)"));
    Material* c = MTL_Get(Load("MTL_C", "#MRM(CHUNK)"));
    q->AddQuadArray(ScreenQuad);
    Matrix world;
    MTX_SetIdentity(&world);
    // Empty geometry is enough, because this chunk is discarded before it could reach the device.
    c->AddChunk(MTL_ChunkGeometry{ nullptr, nullptr, 0, 0, 0, 0 }, world);
    MTL_DiscardAll();
    MTL_RenderAll();
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 0);
    EXPECT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_INDEXED), 0);
    // The next frame's blocks start afresh in the reset frame memory.
    MEM_F_Reset();
    // The material itself survives the discard and takes quads again through the same pointer.
    q->AddQuadArray(ScreenQuad);
    MTL_RenderAll();
    ASSERT_EQ(GPU_FakeCount(record.get(), GPU_CALL_DRAW_UP), 1);
    // Two triangles are exactly the one new quad; if the discarded quad had remained, there would
    // be more triangles or a second draw.
    EXPECT_EQ(GPU_FakeFind(record.get(), GPU_CALL_DRAW_UP, 0)->b, 2u);
}

TEST_F(MtlTest, LogsTheNamesInRenderOrder)
{
    // Loaded in the opposite sequence to the render order, so a log written in loading order would
    // fail.
    Load("MTL_SECOND", "#MRM(CHUNK) #ORDER(ALPHA)");
    Load("MTL_FIRST", "#MRM(CHUNK) #ORDER(BACK)");
    MTL_LogCIDs();
    std::string log = Log();
    size_t head = log.find("Material CIDs ...");
    size_t first = log.find("MTL_FIRST"), second = log.find("MTL_SECOND");
    ASSERT_NE(head, std::string::npos);
    // find gives the first occurrence, so this also requires that MTL_FIRST is not logged anywhere
    // before the heading.
    EXPECT_LT(head, first);
    EXPECT_LT(first, second);
}

} // namespace
