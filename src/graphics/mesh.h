// Meshes: BFM mesh images checked and resolved on load, the mesh table with private copies, the
// device buffers each mesh draws from, and drawing a game object's mesh through its materials.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/vec.h"
#include "graphics/vertex.h"
#include "graphics/mtx.h"

struct GPU_VertexBuffer;
struct GPU_IndexBuffer;

enum
{
    MESH_MAX_SLOTS = 601, // id 0 is none, 1..599 are handed out, 600 ends every search
    MESH_NAME_SIZE = 32,
    MESH_MATERIALS = 10,
    MESH_MAX_BONES = 50, // the bone-matrix array of the skinning
    MESH_SKIN_LINKS = 4, // bones per vertex

    MESH_STATE_FREE = 0,
    MESH_STATE_LOADED = 1,
    MESH_STATE_COPY = 2,

    // The image format.
    BFM_VERSION = 8,
    BFM_HEADER_SIZE = 0x1D0,
    BFM_VERTEX_SIZE = 36,
    BFM_SUBMESH_SIZE = 24,
    BFM_BONE_SIZE = 156,
    BFM_SKIN_SIZE = 32,
    BFM_REST_SIZE = 12,

    // Header offsets.
    BFM_AT_VERSION = 3,
    BFM_AT_VERTICES = 0x28,
    BFM_AT_VERTEX_COUNT = 0x2C,
    BFM_AT_INDICES = 0x30,
    BFM_AT_INDEX_COUNT = 0x34,
    BFM_AT_SUBMESHES = 0x38,
    BFM_AT_SUBMESH_COUNT = 0x3C,
    BFM_AT_MATERIAL_NAMES = 0x40,
    BFM_AT_MATERIAL_INDICES = 0x180,
    BFM_AT_BONE_COUNT = 0x1B0,
    BFM_AT_BONES = 0x1BC,
    BFM_AT_SKIN = 0x1C0,
    BFM_AT_REST = 0x1C4,

    // Bone parent words: bits 0-15 the parent's index, the attachment kind in these bits.
    BONE_PARENT_INDEX = 0xFFFF,
    BONE_ROOT = 0x20000,      // exactly this word: no parent
    BONE_AT_END = 0x40000,    // placed at the parent's end
    BONE_AT_PARENT = 0x80000, // placed at the parent's position
    BONE_CARRIED = 0x200000,  // carried by the parent's deformation
    BONE_KIND_MASK = 0x2E0000,
};

// One sub-mesh: an indexed triangle list drawn with one material of the image.
struct SubMesh
{
    int32_t material;   // entry 0..9 of the image's material table
    int32_t primitives; // triangles
    int32_t lowestVertex;
    int32_t vertexCount;
    int32_t firstIndex;
    int32_t unused;
};
static_assert(sizeof(SubMesh) == BFM_SUBMESH_SIZE);

// A bone record as the image holds it; only the named fields are read.
struct Bone
{
    uint8_t unread0[52];
    Vector restPosition;
    Vector restUp;
    Vector restForward;
    float followLimit[2]; // for animations, which never run
    float length;
    uint32_t parent; // BONE_* kind bits and the parent's index
    uint8_t unread1[52];
};
static_assert(sizeof(Bone) == BFM_BONE_SIZE);

// Per vertex: up to four bones (-1 ends the list early) and their weights.
struct SkinWeight
{
    int32_t bone[MESH_SKIN_LINKS];
    float weight[MESH_SKIN_LINKS];
};
static_assert(sizeof(SkinWeight) == BFM_SKIN_SIZE);

// The native view of a checked image: every array resolved to where it lies inside the image.
struct MeshImage
{
    PNCT_Vect* vertices;
    int vertexCount;
    uint16_t* indices;
    int indexCount;
    SubMesh* subMeshes;
    int subMeshCount;
    const char* materialNames[MESH_MATERIALS]; // null for an empty entry
    int materials[MESH_MATERIALS];             // material indices, 0 none
    Bone* bones;                               // null when the mesh has no bones
    int boneCount;
    SkinWeight* skin;
    Vector* restPositions;
};

struct MeshSlot
{
    char name[MESH_NAME_SIZE];
    int state; // MESH_STATE_*
    uint8_t* image;
    int imageSize;
    uint8_t dirty; // the device buffers must be refilled
    GPU_VertexBuffer* vertexBuffer;
    GPU_IndexBuffer* indexBuffer;
    MeshImage mesh; // valid while image is set
};

extern MeshSlot MESH_Table[MESH_MAX_SLOTS];
extern int MESH_Count; // one more than the highest id in use

// Checks a BFM image against its size and resolves its arrays. False with a short reason for
// any offset, count, index or bone link that does not fit. Material indices are left 0.
bool MESH_ParseImage(uint8_t* image, int size, MeshImage* out, const char** reason);

void MESH_Reset();
// The "BFM" loader (load once): it takes over the image, a tracked block, which stays the mesh
// table's for the whole run; one it refuses is freed.
int MESH_Load(const char* id, void* image, int size);
int MESH_Find(const char* id);
int MESH_NewID();
int MESH_Copy(int id, const char* name);
void MESH_Free(int id);
void MESH_FreeCopy(int id);
void MESH_ReleaseBuffers(int id);
void MESH_ReleaseAllBuffers();
// Queues every sub-mesh with PROC_Self's world matrix into its material.
// Queues the mesh's sub-meshes into their chunk materials with this world matrix.
void MESH_DrawWithWorld(int id, const Matrix& world);

// The slot of an id in use with an image, else null.
MeshSlot* MESH_Slot(int id);
// The bone count of a mesh with bones (0 without, or for no mesh).
int MESH_BoneCount(int id);
