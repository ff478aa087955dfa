// Meshes: the image reader's checks, loading, finding, copies and freeing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/mesh.h"
#include "mesh_fixtures.h"

namespace {

// Checks the mesh image reader and the mesh table in two layers. The reader tests pass a byte
// vector straight to MESH_ParseImage, which yields pointers into that vector, so the vector must
// outlive the MeshImage. The table tests go through FixtureLoad, which hands MESH_Load a tracked
// block to own; the count of live blocks before and after then shows whether a refused load, a
// copy or a free keeps its books straight. The table is global state shared by the tests, and an
// id of 0 means failure throughout.
class MeshTest : public ::testing::Test
{
  protected:
    // Tests expect fixed ids, such as 1 for the first load, so each must start with an empty
    // table.
    void SetUp() override { MESH_Reset(); }
    void TearDown() override { MESH_Reset(); }
};

TEST_F(MeshTest, ReaderResolvesTheWritersImages)
{
    std::vector<uint8_t> quad = BFM_Write(FixtureQuad("TEX_A"));
    // 464 bytes of header, 4 * 36 of vertices, 6 * 2 of indices and 24 for the sub-mesh make 644.
    ASSERT_EQ(quad.size(), 644u); // header, 4 vertices, 6 indices, one sub-mesh
    MeshImage m;
    const char* reason = nullptr;
    ASSERT_TRUE(MESH_ParseImage(quad.data(), (int)quad.size(), &m, &reason)) << reason;
    EXPECT_EQ(m.vertexCount, 4);
    EXPECT_EQ(m.indexCount, 6);
    EXPECT_EQ(m.subMeshCount, 1);
    // The reader copies no arrays: the vertices are found in the caller's buffer, right behind the
    // header.
    EXPECT_EQ((uint8_t*)m.vertices, quad.data() + BFM_HEADER_SIZE);
    EXPECT_STREQ(m.materialNames[0], "TEX_A");
    // An unused name entry resolves to null rather than to an empty string.
    EXPECT_EQ(m.materialNames[1], nullptr);
    EXPECT_EQ(m.bones, nullptr);
    EXPECT_EQ(m.subMeshes[0].primitives, 2);

    std::vector<uint8_t> boned = BFM_Write(FixtureTwoBones());
    // The same MeshImage is filled again, so from here its pointers lead into the boned image.
    ASSERT_TRUE(MESH_ParseImage(boned.data(), (int)boned.size(), &m, &reason)) << reason;
    EXPECT_EQ(m.boneCount, 2);
    EXPECT_FLOAT_EQ(m.bones[0].length, 2.0f);
    // The fixture's parent word is BONE_AT_END combined with parent index 0, so the flag stands
    // alone here.
    EXPECT_EQ(m.bones[1].parent, (uint32_t)BONE_AT_END);
    EXPECT_EQ(m.skin[2].bone[1], 1);
    EXPECT_FLOAT_EQ(m.restPositions[2].x, 2.0f);
}

// The minimal image of the format notes, laid out by hand: one textured quad, 644 bytes. The
// reader resolves it and the writer lays out the same model byte for byte.
TEST_F(MeshTest, HandLaidQuadImageReadsAndMatchesTheWriter)
{
    // The zero fill matters: it ends the material name, leaves the other name entries empty and
    // leaves the bone fields at 0, which the reader reports as null pointers.
    std::vector<uint8_t> image(644, 0);
    image[3] = 8;
    // Offsets and counts alternate from here. Each array starts where the one before ends: 0x1D0 +
    // 4 * 36 = 0x260, then + 6 * 2 = 0x26C, then + 24 = 0x284, which is 644.
    FixturePut32(image, 0x28, 0x1D0);
    FixturePut32(image, 0x2C, 4);
    FixturePut32(image, 0x30, 0x260);
    FixturePut32(image, 0x34, 6);
    FixturePut32(image, 0x38, 0x26C);
    FixturePut32(image, 0x3C, 1);
    // Copies 11 characters without a terminator; the zero already in the next byte ends the
    // string.
    memcpy(&image[0x40], "TEX_MYMODEL", 11);
    const float corners[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    for (int v = 0; v < 4; v++)
    {
        // Position, normal, colour, then u and v. The seventh word only holds the place of the
        // colour, which is written as bytes at offset 24 below.
        const float words[9] = { corners[v][0], 0, corners[v][1], 0, 1, 0, 0, corners[v][0], corners[v][1] };
        memcpy(&image[0x1D0 + 36 * v], words, 36);
        // Read as a little-endian word, these bytes give the 0xFF808080 expected below.
        const uint8_t colour[4] = { 0x80, 0x80, 0x80, 0xFF };
        memcpy(&image[0x1D0 + 36 * v + 24], colour, 4);
    }
    const uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
    memcpy(&image[0x260], indices, sizeof indices);
    // The words checked below are the first, material entry 0, the second, 2 triangles, and the
    // fourth, 4 vertices.
    const uint32_t sub[6] = { 0, 2, 0, 4, 0, 0 };
    memcpy(&image[0x26C], sub, sizeof sub);

    MeshImage m;
    const char* reason = nullptr;
    ASSERT_TRUE(MESH_ParseImage(image.data(), (int)image.size(), &m, &reason)) << reason;
    EXPECT_EQ((uint8_t*)m.vertices, image.data() + 0x1D0);
    EXPECT_EQ((uint8_t*)m.indices, image.data() + 0x260);
    EXPECT_EQ((uint8_t*)m.subMeshes, image.data() + 0x26C);
    EXPECT_EQ(m.vertexCount, 4);
    EXPECT_EQ(m.indices[5], 3);
    EXPECT_EQ(m.vertices[3].colour, 0xFF808080u);
    EXPECT_FLOAT_EQ(m.vertices[1].z, 1.0f);
    EXPECT_FLOAT_EQ(m.vertices[3].v, 1.0f);
    EXPECT_EQ(m.subMeshes[0].primitives, 2);
    EXPECT_EQ(m.subMeshes[0].vertexCount, 4);
    EXPECT_STREQ(m.materialNames[0], "TEX_MYMODEL");
    EXPECT_EQ(m.materialNames[1], nullptr);
    EXPECT_EQ(m.bones, nullptr);

    // The model is filled from the parsed arrays, not through AddVertex and AddTriangle, so the
    // comparison tests the writer's layout alone.
    BfmModel model;
    model.materials[0] = "TEX_MYMODEL";
    for (int v = 0; v < 4; v++)
        model.vertices.push_back(m.vertices[v]);
    model.indices.assign(indices, indices + 6);
    model.subMeshes.push_back(m.subMeshes[0]);
    EXPECT_EQ(BFM_Write(model), image);
}

// One damaged field each; every one is refused before any array is used.
TEST_F(MeshTest, ReaderRefusesDamagedImages)
{
    // Some cases capture an offset, so a plain function pointer could not hold them.
    typedef std::function<void(std::vector<uint8_t>&)> Damage;
    // These offsets come from the plain quad and fit only the cases with boned set to false; the
    // boned cases read their offsets from the image being damaged.
    const uint32_t sub = FixtureGet32(BFM_Write(FixtureQuad()), BFM_AT_SUBMESHES);
    const uint32_t indices = FixtureGet32(BFM_Write(FixtureQuad()), BFM_AT_INDICES);
    struct Case
    {
        const char* name;
        bool boned;
        Damage damage;
    };
    // The two large counts aim at 32-bit size arithmetic: 0x80000000 * 36 wraps to 0 and
    // 0x0AAAAAAB * 24 wraps to 8, so a wrapped product would seem to fit. The smaller ones are
    // simply too big, such as 3 triangles needing 9 indices where there are 6.
    const Case cases[] = {
        { "header cut short", false, [](std::vector<uint8_t>& i) { i.resize(BFM_HEADER_SIZE - 1); } },
        { "version 7", false, [](std::vector<uint8_t>& i) { i[BFM_AT_VERSION] = 7; } },
        { "vertices past the end", false,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_VERTEX_COUNT, 40); } },
        { "vertex count that wraps", false,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_VERTEX_COUNT, 0x80000000u); } },
        { "vertices not aligned", false,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_VERTICES, BFM_HEADER_SIZE + 2); } },
        { "indices past the end", false,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_INDEX_COUNT, 1000); } },
        { "sub-meshes past the end", false,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_SUBMESH_COUNT, 0x0AAAAAABu); } },
        { "material entry 10", false, [sub](std::vector<uint8_t>& i) { FixturePut32(i, sub, 10); } },
        { "material entry -1", false, [sub](std::vector<uint8_t>& i) { FixturePut32(i, sub, 0xFFFFFFFFu); } },
        { "material entry without a name", false,
          [sub](std::vector<uint8_t>& i) { FixturePut32(i, sub, 3); } },
        { "triangles past the indices", false,
          [sub](std::vector<uint8_t>& i) { FixturePut32(i, sub + 4, 3); } },
        { "vertex range past the vertices", false,
          [sub](std::vector<uint8_t>& i) { FixturePut32(i, sub + 12, 5); } },
        { "index outside its sub-mesh", false, [indices](std::vector<uint8_t>& i) { i[indices + 4] = 4; } },
        { "name without an end", false,
          [](std::vector<uint8_t>& i) { memset(&i[BFM_AT_MATERIAL_NAMES], 'A', MESH_NAME_SIZE); } },
        { "51 bones", true, [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_BONE_COUNT, 51); } },
        { "bone count without bones", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_BONES, 0); } },
        { "bones without a count", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_BONE_COUNT, 0); } },
        { "bones past the end", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_BONES, (uint32_t)i.size() - 100); } },
        { "skin past the end", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_SKIN, (uint32_t)i.size() - 64); } },
        { "rest positions past the end", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_REST, (uint32_t)i.size() - 24); } },
        { "skin names bone 2 of 2", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, FixtureGet32(i, BFM_AT_SKIN) + 4, 2); } },
        // Arrays that share bytes: the loader, the skinning and the bone bases write into the
        // image after the checks, so no array may lie over the header or another array.
        { "vertices over the header", false,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_VERTICES, 0x40); } },
        { "vertices over the indices and sub-meshes", false,
          [](std::vector<uint8_t>& i) {
              // One vertex further on, the array runs from 500 to 644 and ends exactly with the
              // image. A bounds check alone would accept it; the overlap with the indices at 608
              // and the sub-meshes at 620 must be what refuses it.
              FixturePut32(i, BFM_AT_VERTICES, BFM_HEADER_SIZE + BFM_VERTEX_SIZE);
          } },
        { "skin over the bones", true,
          [](std::vector<uint8_t>& i) { FixturePut32(i, BFM_AT_SKIN, FixtureGet32(i, BFM_AT_BONES)); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one damage never hides another.
        std::vector<uint8_t> image = BFM_Write(c.boned ? FixtureTwoBones() : FixtureQuad());
        c.damage(image);
        MeshImage m;
        const char* reason = nullptr;
        // The size is taken after the damage, so the shortened header is passed with its shortened
        // length.
        EXPECT_FALSE(MESH_ParseImage(image.data(), (int)image.size(), &m, &reason));
        EXPECT_NE(reason, nullptr);
    }
}

TEST_F(MeshTest, LoadFindAndASecondImageForTheSameId)
{
    int id = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    ASSERT_EQ(id, 1);
    // The count is one past the highest slot in use, as slot 0 is not handed out.
    EXPECT_EQ(MESH_Count, 2);
    EXPECT_EQ(MESH_Table[id].state, MESH_STATE_LOADED);
    EXPECT_EQ(MESH_Find("BFM_QUAD"), id);
    // Names are compared with case.
    EXPECT_EQ(MESH_Find("bfm_quad"), 0);
    // Free slots have empty names, so an empty search must not match one of them.
    EXPECT_EQ(MESH_Find(""), 0);
    EXPECT_EQ(MESH_Find(nullptr), 0);

    uint8_t* first = MESH_Table[id].image;
    // Taken before the second block is allocated, so an equal count afterwards means MESH_Load
    // freed the block it refused.
    int live = MEM_LiveBlocks();
    EXPECT_EQ(FixtureLoad("BFM_QUAD", BFM_Write(FixtureTwoBones())), 0);
    EXPECT_EQ(MESH_Table[id].image, first);
    EXPECT_EQ(MESH_Table[id].mesh.bones, nullptr);
    EXPECT_EQ(MEM_LiveBlocks(), live); // the second image is not kept, and not lost
    // Here the refused image is the very block the slot holds. Freeing it like any other duplicate
    // would leave the slot with a dangling pointer.
    EXPECT_EQ(MESH_Load("BFM_QUAD", first, MESH_Table[id].imageSize), 0);
    EXPECT_EQ(MESH_Table[id].image, first);

    EXPECT_EQ(FixtureLoad("BFM_OTHER", BFM_Write(FixtureQuad())), 2);
    EXPECT_EQ(MESH_Find("BFM_OTHER"), 2);
}

// A copy owns a byte copy of the image with every array moved into it; a copy of a copy is
// relative to its own source; freeing a copy leaves its source alone.
TEST_F(MeshTest, CopiesOfCopiesAndFreeingThem)
{
    int source = FixtureLoad("BFM_TWOBONES", BFM_Write(FixtureTwoBones()));
    // Counted with the source already loaded, so each copy should add exactly one block.
    int before = MEM_LiveBlocks();
    int copy = MESH_Copy(source, nullptr);
    int copy2 = MESH_Copy(copy, "BFM_RENAMED");
    ASSERT_NE(copy, 0);
    ASSERT_NE(copy2, 0);
    EXPECT_EQ(MEM_LiveBlocks(), before + 2);
    EXPECT_EQ(MESH_Count, copy2 + 1);
    // A null name takes over the source's name, so source and copy now share one.
    EXPECT_STREQ(MESH_Table[copy].name, "BFM_TWOBONES");
    EXPECT_STREQ(MESH_Table[copy2].name, "BFM_RENAMED");

    for (int id : { copy, copy2 })
    {
        const MeshSlot& s = MESH_Table[id];
        EXPECT_EQ(s.state, MESH_STATE_COPY);
        EXPECT_EQ(s.vertexBuffer, nullptr);
        EXPECT_NE(s.image, MESH_Table[source].image);
        EXPECT_EQ(memcmp(s.image, MESH_Table[source].image, (size_t)s.imageSize), 0);
        const uint8_t* begin = s.image;
        const uint8_t* end = s.image + s.imageSize;
        // Equal bytes do not prove that the pointers were moved; one still leading into the
        // source's image would pass the memcmp but fail here.
        for (const void* p :
             { (const void*)s.mesh.vertices, (const void*)s.mesh.indices, (const void*)s.mesh.subMeshes,
               (const void*)s.mesh.bones, (const void*)s.mesh.skin, (const void*)s.mesh.restPositions,
               (const void*)s.mesh.materialNames[0] })
            EXPECT_TRUE(p >= begin && p < end);
        // Moving keeps the offset within the image, even for copy2, whose direct source is the
        // other copy.
        EXPECT_EQ((const uint8_t*)s.mesh.vertices - begin,
                  (const uint8_t*)MESH_Table[source].mesh.vertices - MESH_Table[source].image);
    }

    MESH_FreeCopy(copy);
    MESH_FreeCopy(source); // not a copy: stays
    EXPECT_EQ(MESH_Table[copy].state, MESH_STATE_FREE);
    EXPECT_EQ(MESH_Table[copy].name[0], 0);
    EXPECT_EQ(MESH_Table[source].state, MESH_STATE_LOADED);
    // copy2 was made from the slot just freed, yet keeps its own data.
    EXPECT_EQ(MESH_Table[copy2].mesh.vertexCount, 4);
    EXPECT_EQ(MESH_Copy(copy, nullptr), 0); // a freed slot has nothing to copy
    // An empty name keeps the source's: a slot without a name would be handed out again.
    int unnamed = MESH_Copy(source, "");
    ASSERT_NE(unnamed, 0);
    EXPECT_STREQ(MESH_Table[unnamed].name, "BFM_TWOBONES");
    // Had the copy been left without a name, its slot would look free and could be handed out
    // while still in use.
    EXPECT_NE(MESH_NewID(), unnamed);
    MESH_FreeCopy(unnamed);
    MESH_FreeCopy(copy2);
    EXPECT_EQ(MEM_LiveBlocks(), before);
    // Freed slots are handed out again.
    EXPECT_EQ(MESH_NewID(), copy);
}

TEST_F(MeshTest, AFullTableHandsOutNoId)
{
    int source = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    // A name alone marks a slot as taken. The loop stops before the last slot, which stays
    // unnamed, and still no id is given: that slot is never handed out.
    for (int i = source + 1; i < MESH_MAX_SLOTS - 1; i++)
        strcpy(MESH_Table[i].name, "TAKEN");
    EXPECT_EQ(MESH_NewID(), 0);
    int before = MEM_LiveBlocks();
    EXPECT_EQ(MESH_Copy(source, nullptr), 0);
    EXPECT_EQ(MEM_LiveBlocks(), before);
    // MESH_Load owns the block even when no slot is left, so it has to free it.
    EXPECT_EQ(FixtureLoad("BFM_MORE", BFM_Write(FixtureQuad())), 0);
    EXPECT_EQ(MEM_LiveBlocks(), before);
    // These names were set by hand with no image behind them, so they are cleared by hand before
    // TearDown resets the table.
    for (int i = source + 1; i < MESH_MAX_SLOTS - 1; i++)
        MESH_Table[i].name[0] = 0;
}

} // namespace
