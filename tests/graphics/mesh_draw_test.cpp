// Mesh drawing through the recording device: buffers made and filled on first draw, chunk batches
// per material, refills after skinning, rebuilding after a device reset, and the loader's messages.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx_fixture.h"
#include "graphics/mesh.h"
#include "process/pup.h"
#include "mesh_fixtures.h"
#include "platform/gpu_backend.h"
#include "process/proc.h"

namespace {

ProcTask StillBody()
{
    for (;;)
        co_await PROC_Wait(1);
}

// Two sub-meshes over two textures: a quad and a triangle.
BfmModel TwoMaterials()
{
    BfmModel m = FixtureQuad("TEX_FIXTURE_A");
    m.materials[1] = "TEX_FIXTURE_B";
    m.BeginSubMesh(1);
    const Vector up{ 0, 1, 0 };
    int a = m.AddVertex({ 0, 1, 0 }, up, 0xFF808080u, 0, 0);
    int b = m.AddVertex({ 1, 1, 0 }, up, 0xFF808080u, 1, 0);
    int c = m.AddVertex({ 0, 1, -1 }, up, 0xFF808080u, 0, 1);
    m.AddTriangle(a, b, c, up);
    return m;
}

struct MeshDrawTest : GfxTest
{
    void SetUp() override
    {
        GfxTest::SetUp();
        MESH_Reset();
        PUP_Reset();
        PROC_InitLists();
    }
    void TearDown() override
    {
        PROC_DestroyAll();
        MESH_Reset();
        GfxTest::TearDown();
    }
    Process* Drawn(int mesh, int handler = PROC_DRAW_MESH)
    {
        Process* p = PROC_Create(StillBody);
        p->state = PROC_STATE_RUNNING; // drawn as a process that has had its first turn
        PROC_Self = p;
        PROC_SetMesh(p, mesh, true);
        p->drawHandler = handler;
        return p;
    }
    int Count(GPU_Call call) { return GPU_FakeCount(record.get(), call); }
};

TEST_F(MeshDrawTest, LoadLinksEachNamedEntryToItsChunkMaterial)
{
    int id = FixtureLoad("BFM_TWO", BFM_Write(TwoMaterials()));
    ASSERT_NE(id, 0);
    const MeshImage& m = MESH_Table[id].mesh;
    ASSERT_NE(m.materials[0], 0);
    ASSERT_NE(m.materials[1], 0);
    EXPECT_NE(m.materials[0], m.materials[1]);
    EXPECT_EQ(m.materials[2], 0);
    EXPECT_STREQ(MTL_Get(m.materials[0])->name, "MTL_FIXTURE_A");
    EXPECT_EQ(MTL_Get(m.materials[1])->batchType, MTL_BATCH_CHUNK);
    int32_t stored;
    memcpy(&stored, MESH_Table[id].image + BFM_AT_MATERIAL_INDICES + 4, 4);
    EXPECT_EQ(stored, m.materials[1]);
}

// The first draw makes and fills both buffers; each sub-mesh is one indexed draw of its
// material; a second object with the same mesh shares the buffers.
TEST_F(MeshDrawTest, DrawFillsBuffersOnceAndBatchesEverySubMesh)
{
    int id = FixtureLoad("BFM_TWO", BFM_Write(TwoMaterials()));
    Process* p = Drawn(id);
    p->placement.position = Vector{ -3, 0, 0 };
    Drawn(id)->placement.position = Vector{ 5, 0, 0 };
    PROC_DrawAll();
    EXPECT_EQ(Count(GPU_CALL_CREATE_VERTEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_CREATE_INDEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_LOCK_VERTEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_LOCK_INDEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_DRAW_INDEXED), 0); // queued, not drawn yet
    const MeshSlot& s = MESH_Table[id];
    ASSERT_NE(s.vertexBuffer, nullptr);
    EXPECT_EQ(s.vertexBuffer->bytes, 7 * 36);
    EXPECT_EQ(memcmp(s.vertexBuffer->data, s.mesh.vertices, 7 * 36), 0);
    EXPECT_EQ(memcmp(s.indexBuffer->data, s.mesh.indices, 9 * 2), 0);

    MTL_RenderAll();
    ASSERT_EQ(Count(GPU_CALL_DRAW_INDEXED), 4);
    EXPECT_EQ(record->primitivesDrawn, 2 * (2 + 1));
    int quads = 0, triangles = 0;
    for (const GPU_FakeCall* call : Calls(GPU_CALL_DRAW_INDEXED))
    {
        EXPECT_EQ(call->a, (uint32_t)GPU_PT_TRIANGLE_LIST);
        if (call->d == 2 && call->b == 0 && call->c == 4)
            quads++;
        if (call->d == 1 && call->b == 4 && call->c == 3)
            triangles++;
    }
    EXPECT_EQ(quads, 2);
    EXPECT_EQ(triangles, 2);
    // Each draw carries its own object's world matrix; chunks are drawn in the reverse order of
    // their adding, so the first object's matrix is the last one set.
    EXPECT_FLOAT_EQ(record->transforms[GPU_TS_WORLD][12], -3.0f);

    PROC_DrawAll();
    EXPECT_EQ(Count(GPU_CALL_CREATE_VERTEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_LOCK_VERTEX_BUFFER), 1);
}

// A device reset releases every buffer; the next draw makes and fills them again.
TEST_F(MeshDrawTest, BuffersAreRebuiltAfterAReset)
{
    int id = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    Drawn(id);
    PROC_DrawAll();
    MTL_RenderAll();
    EXPECT_EQ(record->liveVertexBuffers, 1);
    EXPECT_EQ(record->liveIndexBuffers, 1);

    MESH_ReleaseAllBuffers();
    EXPECT_EQ(record->liveVertexBuffers, 0);
    EXPECT_EQ(record->liveIndexBuffers, 0);
    EXPECT_EQ(MESH_Table[id].vertexBuffer, nullptr);
    EXPECT_EQ(MESH_Table[id].indexBuffer, nullptr);

    GPU_FakeClearCalls(record.get());
    PROC_DrawAll();
    MTL_RenderAll();
    EXPECT_EQ(Count(GPU_CALL_CREATE_VERTEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_CREATE_INDEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_LOCK_VERTEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_DRAW_INDEXED), 1);
    EXPECT_EQ(memcmp(MESH_Table[id].vertexBuffer->data, MESH_Table[id].mesh.vertices, 4 * 36), 0);
}

// A puppet's draw skins the copy and refills its vertex buffer with the deformed vertices.
TEST_F(MeshDrawTest, PuppetDrawRefillsItsCopy)
{
    int source = FixtureLoad("BFM_TWOBONES", BFM_Write(FixtureTwoBones()));
    Process* p = Drawn(source, PROC_DRAW_PUPPET);
    ASSERT_NE(p->puppet, nullptr);
    PROC_DrawAll();
    const MeshSlot& copy = MESH_Table[p->mesh];
    ASSERT_NE(copy.vertexBuffer, nullptr);
    PNCT_Vect drawn;
    memcpy(&drawn, copy.vertexBuffer->data + 1 * 36, sizeof drawn);
    EXPECT_FLOAT_EQ(drawn.x, 0.0f); // vertex 1 followed bone 1 from (1, 1, 0) by (-1, 2, 0)
    EXPECT_FLOAT_EQ(drawn.y, 3.0f);
    EXPECT_EQ(copy.dirty, 0);
    PROC_DrawAll();
    EXPECT_EQ(Count(GPU_CALL_CREATE_VERTEX_BUFFER), 1);
    EXPECT_EQ(Count(GPU_CALL_LOCK_VERTEX_BUFFER), 2);
    MTL_RenderAll();
    EXPECT_EQ(Count(GPU_CALL_DRAW_INDEXED), 2);
}

// Hidden and dying objects are not drawn; a mesh whose material could not be made is skipped.
TEST_F(MeshDrawTest, HiddenDyingAndMaterialLessMeshesDrawNothing)
{
    int id = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    Drawn(id)->flags = PROC_FLAG_HIDDEN;
    PROC_Kill(Drawn(id));
    PROC_DrawAll();
    MTL_RenderAll();
    EXPECT_EQ(Count(GPU_CALL_DRAW_INDEXED), 0);

    for (int i = 0; MTL_Create(("MTL_FILL" + std::to_string(i)).c_str(), MTL_BATCH_CHUNK, 50); i++)
    {
    }
    int starved = FixtureLoad("BFM_STARVED", BFM_Write(FixtureQuad("TEX_FIXTURE_NEW")));
    ASSERT_NE(starved, 0);
    EXPECT_EQ(MESH_Table[starved].mesh.materials[0], 0);
    EXPECT_TRUE(LogHas("Missing Material : TEX_FIXTURE_NEW"));
    Drawn(starved);
    PROC_DrawAll();
    MTL_RenderAll();
    EXPECT_EQ(Count(GPU_CALL_DRAW_INDEXED), 0);
}

// Refused images give their messages and leave the table as it was.
TEST_F(MeshDrawTest, RefusedImagesAreReportedAndNotKept)
{
    struct Case
    {
        const char* id;
        int version;
        bool damage;
        const char* message;
    };
    const Case cases[] = {
        { "BFM_OLD", 7, false, "Incorrect Version (BFM_OLD) : MS2" },
        { "BFM_BROKEN", 8, true, "Bad Mesh Image (BFM_BROKEN) : MS3" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        APP_FatalReported = 0;
        std::vector<uint8_t> image = BFM_Write(FixtureQuad());
        image[BFM_AT_VERSION] = (uint8_t)c.version;
        if (c.damage)
            FixturePut32(image, BFM_AT_INDEX_COUNT, 5000);
        int live = MEM_LiveBlocks();
        EXPECT_EQ(MESH_Load(c.id, FixtureBlock(image), (int)image.size()), 0);
        EXPECT_EQ(MEM_LiveBlocks(), live); // the refused image is freed
        // The fatal path puts the log, with the message, on the clipboard.
        EXPECT_NE(std::string(boxes.clipboard).find(c.message), std::string::npos);
        EXPECT_EQ(MESH_Find(c.id), 0);
        EXPECT_EQ(MESH_Count, 0);
        LOG_Reopen();
    }
    APP_FatalReported = 0;
    EXPECT_EQ(MESH_Load("BFM_NONE", nullptr, 0), 0);
    EXPECT_NE(std::string(boxes.clipboard).find("MESH_Load : MS1"), std::string::npos);
    LOG_Reopen();
    EXPECT_EQ(MESH_NewID(), 1);

    // An empty id is no id: kept under an empty name, the slot would count as free.
    APP_FatalReported = 0;
    boxes.clipboard[0] = 0;
    int live = MEM_LiveBlocks();
    EXPECT_EQ(FixtureLoad("", BFM_Write(FixtureQuad())), 0);
    EXPECT_EQ(MEM_LiveBlocks(), live);
    EXPECT_NE(std::string(boxes.clipboard).find("MESH_Load : MS1"), std::string::npos);
    LOG_Reopen();
    EXPECT_EQ(MESH_Table[1].image, nullptr);
}

} // namespace
