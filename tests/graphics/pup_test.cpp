// Puppets: private copies for meshes with bones, bone placement by attachment kind, skinning a
// two-bone fixture to known positions, the puppet's life with its process; the animation table.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/pan.h"
#include "process/pup.h"
#include "mesh_fixtures.h"
#include "process/proc.h"

namespace {

ProcTask IdleBody()
{
    for (;;)
        co_await PROC_Wait(1);
}

void ExpectNear(const Vector& got, const Vector& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

Vector VertexAt(int mesh, int v)
{
    const PNCT_Vect& p = MESH_Slot(mesh)->mesh.vertices[v];
    return Vector{ p.x, p.y, p.z };
}

class PupTest : public ::testing::Test
{
  protected:
    int baseline = 0;
    void SetUp() override
    {
        MESH_Reset();
        PUP_Reset();
        PROC_InitLists();
        baseline = MEM_LiveBlocks();
    }
    void TearDown() override
    {
        PROC_DestroyAll();
        MESH_Reset();
    }
    // A process given the mesh as its ball body would give it (on itself, with a puppet).
    static Process* WithMesh(int mesh)
    {
        Process* p = PROC_Create(IdleBody);
        PROC_Self = p;
        PROC_SetMesh(p, mesh, true);
        return p;
    }
};

TEST_F(PupTest, BonedMeshGetsACopyAndAPuppetThatSkinsToKnownPositions)
{
    int source = FixtureLoad("BFM_TWOBONES", BFM_Write(FixtureTwoBones()));
    ASSERT_NE(source, 0);
    Process* p = WithMesh(source);
    ASSERT_NE(p->mesh, 0);
    EXPECT_NE(p->mesh, source);
    EXPECT_EQ(MESH_Table[p->mesh].state, MESH_STATE_COPY);
    EXPECT_STREQ(MESH_Table[p->mesh].name, "BFM_TWOBONES");
    ASSERT_NE(p->puppet, nullptr);
    EXPECT_EQ(p->drawHandler, PROC_DRAW_PUPPET);
    ASSERT_EQ(p->puppet->instanceCount, 2);

    // Bone 1 hangs at the end of bone 0: its position plus its up axis times its length.
    ExpectNear(p->puppet->instances[1].position, Vector{ 0, 2, 0 });
    EXPECT_EQ(p->puppet->instances[1].bone, &MESH_Table[p->mesh].mesh.bones[1]);

    PROC_Self = p;
    PUP_Skin();
    const Vector moved{ -1, 2, 0 }; // bone 1 from its rest (1, 0, 0) to (0, 2, 0)
    const Vector* rest = MESH_Table[p->mesh].mesh.restPositions;
    ExpectNear(VertexAt(p->mesh, 0), rest[0]);
    ExpectNear(VertexAt(p->mesh, 1), VEC_Add(rest[1], moved));
    ExpectNear(VertexAt(p->mesh, 2), VEC_Add(rest[2], VEC_Scale(moved, 0.5f)));
    ExpectNear(VertexAt(p->mesh, 3), Vector{ 0, 0, 0 });
    EXPECT_EQ(MESH_Table[p->mesh].dirty, 1);
    // The loaded mesh is shared and stays as it was.
    ExpectNear(VertexAt(source, 1), rest[1]);
}

// A bone turned a quarter turn about z (its up from +y to -x), scaled by 2 along world x and
// moved: points are taken from its rest frame into its pose, rest position first. Only the
// inverse rest pose first, the pose's turn, then scale, then move, and the mirrored bases on
// both sides give these positions.
TEST_F(PupTest, TurnedScaledBoneCarriesItsVerticesFromTheRestFrame)
{
    int source = FixtureLoad("BFM_TWOBONES", BFM_Write(FixtureTwoBones(BONE_AT_PARENT)));
    Process* p = WithMesh(source);
    ASSERT_NE(p->puppet, nullptr);
    BoneInstance& bone1 = p->puppet->instances[1];
    bone1.position = Vector{ 0, 2, 0 };
    bone1.up = Vector{ -1, 0, 0 };
    bone1.forward = Vector{ 0, 0, 1 };
    bone1.scale = Vector{ 2, 1, 1 };

    PROC_Self = p;
    PUP_Skin();
    struct Case
    {
        Vector rest;
        Vector posed;
    };
    const Case cases[] = {
        { { 1, 0, 0 }, { 0, 2, 0 } },  // the bone's own rest position goes where the bone is
        { { 1, 1, 0 }, { -2, 2, 0 } }, // one along the bone: along its new up, scaled in x
        { { 2, 0, 0 }, { 0, 3, 0 } },  // one to its right turns up
        { { 1, 0, 1 }, { 0, 2, 1 } },  // one ahead stays ahead
    };
    for (const Case& c : cases)
    {
        Vector got;
        MTX_TransformPointSafe(&PUP_BoneMatrices[1], &c.rest, &got);
        ExpectNear(got, c.posed);
    }
    // Vertex 1 follows bone 1 alone, vertex 2 = (2, 1, 0) half bone 0 (still at rest) and half
    // bone 1 (to (-2, 3, 0)).
    ExpectNear(VertexAt(p->mesh, 1), Vector{ -2, 2, 0 });
    ExpectNear(VertexAt(p->mesh, 2), Vector{ 0, 2, 0 });
    ExpectNear(bone1.forward, Vector{ 0, 0, 1 });
}

// Where a child bone goes for each attachment kind, in the rest pose and after its parent moved.
TEST_F(PupTest, ChildBonesFollowTheirAttachmentKind)
{
    struct Case
    {
        const char* name;
        uint32_t word;
        Vector atRest;
        Vector afterMove;
    };
    const Case cases[] = {
        { "end", BONE_AT_END, { 0, 2, 0 }, { 3, 2, 0 } },
        { "parent", BONE_AT_PARENT, { 0, 0, 0 }, { 3, 0, 0 } },
        { "carried", BONE_CARRIED, { 1, 0, 0 }, { 4, 0, 0 } },
        { "other kind", 0x100000, { 1, 0, 0 }, { 1, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PROC_DestroyAll();
        MESH_Reset();
        int source = FixtureLoad("BFM_KIND", BFM_Write(FixtureTwoBones(c.word)));
        ASSERT_NE(source, 0);
        Process* p = WithMesh(source);
        ASSERT_NE(p->puppet, nullptr);
        ExpectNear(p->puppet->instances[1].position, c.atRest);
        p->puppet->instances[0].position = Vector{ 3, 0, 0 };
        PUP_UpdateBones(p);
        ExpectNear(p->puppet->instances[1].position, c.afterMove);
    }
}

TEST_F(PupTest, BonelessMeshIsSharedAndGetsNoPuppet)
{
    int quad = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    ASSERT_NE(quad, 0);
    Process* p = WithMesh(quad);
    EXPECT_EQ(p->mesh, quad);
    EXPECT_EQ(p->puppet, nullptr);
    PROC_Self = p;
    PUP_SetPuppet();
    EXPECT_EQ(p->puppet, nullptr);
    EXPECT_EQ(p->drawHandler, 0);
}

// The mesh of a process changes from boned to boned, to boneless and to none; nothing is lost.
TEST_F(PupTest, MeshChangesKeepOrFreeThePuppetAndTheCopy)
{
    int bonesA = FixtureLoad("BFM_BONES_A", BFM_Write(FixtureTwoBones()));
    int bonesB = FixtureLoad("BFM_BONES_B", BFM_Write(FixtureTwoBones(BONE_AT_PARENT)));
    int quad = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    int loaded = MEM_LiveBlocks();

    Process* p = WithMesh(bonesA);
    int copyA = p->mesh;
    Puppet* puppet = p->puppet;
    ASSERT_NE(puppet, nullptr);
    PROC_SetMesh(p, copyA, true); // its own copy: nothing happens
    EXPECT_EQ(p->mesh, copyA);
    EXPECT_EQ(p->puppet, puppet);

    PROC_SetMesh(p, bonesB, true); // same bone count: the puppet stays
    int copyB = p->mesh;
    EXPECT_NE(copyB, copyA);
    EXPECT_EQ(MESH_Table[copyA].state, MESH_STATE_FREE);
    EXPECT_EQ(p->puppet, puppet);
    EXPECT_EQ(puppet->instances[1].bone, &MESH_Table[copyB].mesh.bones[1]);

    PROC_SetMesh(p, quad, true); // boneless: puppet and copy go
    EXPECT_EQ(p->mesh, quad);
    EXPECT_EQ(p->puppet, nullptr);
    EXPECT_EQ(MESH_Table[copyB].state, MESH_STATE_FREE);
    EXPECT_EQ(MEM_LiveBlocks(), loaded + 1); // only the process record

    PROC_SetMesh(p, bonesA, true);
    EXPECT_NE(p->puppet, nullptr);
    PROC_SetMesh(p, 0, true);
    EXPECT_EQ(p->mesh, 0);
    EXPECT_EQ(p->puppet, nullptr);
    EXPECT_EQ(MEM_LiveBlocks(), loaded + 1);

    PROC_SetMesh(p, bonesB, true);
    PROC_DestroyAll(); // destruction frees puppet and copy
    EXPECT_EQ(MEM_LiveBlocks(), loaded);
}

// An id whose slot holds no mesh gives no mesh: kept, it would name the copy that later takes
// the slot, and this process's end would free another process's copy.
TEST_F(PupTest, AnIdWithoutAMeshGivesNoMesh)
{
    int bones = FixtureLoad("BFM_BONES", BFM_Write(FixtureTwoBones()));
    int quad = FixtureLoad("BFM_QUAD", BFM_Write(FixtureQuad()));
    const int empty = 40;
    ASSERT_EQ(MESH_Slot(empty), nullptr);

    Process* p = WithMesh(quad);
    PROC_SetMesh(p, empty, true);
    EXPECT_EQ(p->mesh, 0);
    PROC_SetMesh(p, empty, true);
    EXPECT_EQ(p->mesh, 0);

    // Every slot up to the empty one in use: the next copy takes it.
    for (int i = 1; i < empty; i++)
        if (!MESH_Table[i].name[0])
            strcpy(MESH_Table[i].name, "TAKEN");
    Process* q = WithMesh(bones);
    EXPECT_EQ(q->mesh, empty);
    PROC_RunAll(); // both bodies start
    int live = MEM_LiveBlocks();
    PROC_Kill(p);
    for (int i = 0; i < PROC_KILL_PASSES; i++)
        PROC_RunAll();
    EXPECT_EQ(MEM_LiveBlocks(), live - 2); // p's record and frame only
    EXPECT_EQ(MESH_Table[empty].state, MESH_STATE_COPY);
    for (int i = 1; i < empty; i++)
        if (strcmp(MESH_Table[i].name, "TAKEN") == 0)
            MESH_Table[i].name[0] = 0;
}

// Images whose bone links cannot be posed are refused.
TEST_F(PupTest, BoneLinksThatLoopOrPointNowhereAreRefused)
{
    struct Case
    {
        const char* name;
        uint32_t root;
        uint32_t child;
    };
    const Case cases[] = {
        { "child names itself", BONE_ROOT, BONE_AT_END | 1 },
        { "root names itself", 0, BONE_AT_END },
        { "two bones name each other", BONE_AT_END | 1, BONE_AT_END | 0 },
        { "parent past the last bone", BONE_ROOT, BONE_AT_END | 7 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BfmModel m = FixtureTwoBones(c.child);
        m.bones[0].parent = c.root;
        std::vector<uint8_t> image = BFM_Write(m);
        MeshImage parsed;
        const char* reason = nullptr;
        EXPECT_FALSE(MESH_ParseImage(image.data(), (int)image.size(), &parsed, &reason));
        EXPECT_NE(reason, nullptr);
    }
}

} // namespace

namespace {

std::vector<uint8_t> PanImageWithKeys(uint32_t keys, uint32_t frameOffset, uint32_t extraOffset)
{
    std::vector<uint8_t> image(PAN_HEADER_SIZE + keys * PAN_KEY_SIZE + 16, 0);
    FixturePut32(image, PAN_AT_KEYS, PAN_HEADER_SIZE);
    FixturePut32(image, PAN_AT_KEY_COUNT, keys);
    for (uint32_t k = 0; k < keys; k++)
    {
        FixturePut32(image, PAN_HEADER_SIZE + k * PAN_KEY_SIZE + 16, frameOffset);
        FixturePut32(image, PAN_HEADER_SIZE + k * PAN_KEY_SIZE + 20, extraOffset);
    }
    return image;
}

int Register(const char* id, const std::vector<uint8_t>& image)
{
    return PAN_Register(id, FixtureBlock(image), (int)image.size());
}

class PanTest : public ::testing::Test
{
  protected:
    void SetUp() override { PUP_Reset(); }
    void TearDown() override { PUP_Reset(); }
};

TEST_F(PanTest, RowsByNameAndTheFirstImageStays)
{
    int live = MEM_LiveBlocks();
    int a = Register("PAN_WALK", PanImageWithKeys(2, 12, 24));
    int b = Register("PAN_RUN", PanImageWithKeys(0, 0, 0));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(PAN_Table[a].view.keyCount, 2);
    EXPECT_EQ(PAN_Table[a].view.keys, PAN_Table[a].image + PAN_HEADER_SIZE);
    uint8_t* first = PAN_Table[a].image;
    EXPECT_EQ(Register("PAN_WALK", PanImageWithKeys(1, 0, 0)), a);
    EXPECT_EQ(PAN_Table[a].image, first);
    EXPECT_EQ(MEM_LiveBlocks(), live + 2); // the repeat was freed
    EXPECT_EQ(PAN_Register("PAN_NONE", nullptr, 0), 0);
    EXPECT_EQ(Register("", PanImageWithKeys(0, 0, 0)), 0);
    PUP_Reset();
    EXPECT_EQ(MEM_LiveBlocks(), live);
}

TEST_F(PanTest, ImagesWhoseOffsetsLeaveThemAreRefused)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases = {
        { "header cut short", std::vector<uint8_t>(PAN_HEADER_SIZE - 1, 0) },
        { "keys past the end", PanImageWithKeys(2, 0, 0) },
        { "frame offset past the end", PanImageWithKeys(1, 4000, 0) },
        { "record offset past the end", PanImageWithKeys(1, 0, 4000) },
    };
    FixturePut32(cases[1].image, PAN_AT_KEY_COUNT, 40);
    int live = MEM_LiveBlocks();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Register("PAN_BAD", c.image), 0);
        EXPECT_EQ(PAN_Table[1].name[0], 0);
    }
    EXPECT_EQ(MEM_LiveBlocks(), live);
}

TEST_F(PanTest, AFullTableTakesNoMoreNames)
{
    std::vector<uint8_t> image = PanImageWithKeys(0, 0, 0);
    for (int r = 1; r < PAN_MAX_ROWS; r++)
        ASSERT_EQ(Register(("PAN_" + std::to_string(r)).c_str(), image), r);
    int live = MEM_LiveBlocks();
    EXPECT_EQ(Register("PAN_EXTRA", image), 0);
    EXPECT_EQ(MEM_LiveBlocks(), live);
    EXPECT_EQ(Register("PAN_7", image), 7);
}

} // namespace
