// The BFM image reader: every offset, count, index and bone link checked against the image
// before any array of it is used, and the arrays resolved to where they lie in the image.
#include "graphics/mesh.h"

#include <cstring>

static_assert(offsetof(Bone, restPosition) == 52 && offsetof(Bone, restUp) == 64 &&
              offsetof(Bone, restForward) == 76 && offsetof(Bone, followLimit) == 88 &&
              offsetof(Bone, length) == 96 && offsetof(Bone, parent) == 100);
static_assert(sizeof(PNCT_Vect) == BFM_VERTEX_SIZE && sizeof(Vector) == BFM_REST_SIZE);

static uint32_t BFM_Word(const uint8_t* image, int at)
{
    uint32_t w;
    memcpy(&w, image + at, 4);
    return w;
}

// An array of count records of the given size at offset: inside the image and aligned for
// its records. Sizes are computed in 64 bits, so no count can wrap them.
static bool BFM_ArrayFits(const uint8_t* image, int size, uint32_t offset, uint32_t count, int recordSize,
                          int align)
{
    uint64_t end = (uint64_t)offset + (uint64_t)count * (uint64_t)recordSize;
    if (end > (uint64_t)size)
        return false;
    return ((uintptr_t)(image + offset) % (uintptr_t)align) == 0;
}

static bool BFM_Fail(const char** reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

// The byte range of one array of the image.
struct BfmSpan
{
    uint64_t begin, end;
};

// Arrays lie after the header and apart from one another. The mesh is written to after these
// checks (the loader stores material indices in the header, skinning moves the vertices, the
// bone bases write their forward axes back), so an array sharing bytes with another could
// turn checked indices and links into unchecked ones.
static bool BFM_SpansApart(const BfmSpan* spans, int count)
{
    for (int i = 0; i < count; i++)
    {
        if (spans[i].begin == spans[i].end)
            continue;
        if (spans[i].begin < BFM_HEADER_SIZE)
            return false;
        for (int j = i + 1; j < count; j++)
        {
            if (spans[j].begin == spans[j].end)
                continue;
            if (spans[i].begin < spans[j].end && spans[j].begin < spans[i].end)
                return false;
        }
    }
    return true;
}

static BfmSpan BFM_Span(uint32_t offset, uint32_t count, int recordSize)
{
    return BfmSpan{ offset, (uint64_t)offset + (uint64_t)count * (uint64_t)recordSize };
}

// Each sub-mesh names a material entry that has a name, and draws only indices that lie in the
// image and name vertices inside the sub-mesh's own vertex range.
static bool BFM_CheckSubMeshes(const MeshImage& m, const char** reason)
{
    for (int s = 0; s < m.subMeshCount; s++)
    {
        const SubMesh& sub = m.subMeshes[s];
        if (sub.material < 0 || sub.material >= MESH_MATERIALS || !m.materialNames[sub.material])
            return BFM_Fail(reason, "sub-mesh material entry");
        if (sub.primitives < 0 || sub.firstIndex < 0 || sub.lowestVertex < 0 || sub.vertexCount < 0)
            return BFM_Fail(reason, "sub-mesh range");
        if ((int64_t)sub.firstIndex + 3 * (int64_t)sub.primitives > m.indexCount)
            return BFM_Fail(reason, "sub-mesh indices");
        if ((int64_t)sub.lowestVertex + sub.vertexCount > m.vertexCount)
            return BFM_Fail(reason, "sub-mesh vertices");
        int first = sub.firstIndex, end = sub.firstIndex + 3 * sub.primitives;
        for (int i = first; i < end; i++)
        {
            int v = m.indices[i];
            if (v < sub.lowestVertex || v >= sub.lowestVertex + sub.vertexCount)
                return BFM_Fail(reason, "index outside its sub-mesh");
        }
    }
    return true;
}

// Bone links: every skin index names a bone; every parent names a bone, and following the
// parents from any bone reaches a root (a loop would pose its bones without end).
static bool BFM_CheckBones(const MeshImage& m, const char** reason)
{
    for (int v = 0; v < m.vertexCount; v++)
    {
        for (int j = 0; j < MESH_SKIN_LINKS; j++)
        {
            int b = m.skin[v].bone[j];
            if (b == -1)
                break;
            if (b < 0 || b >= m.boneCount)
                return BFM_Fail(reason, "skin bone index");
        }
    }
    for (int i = 0; i < m.boneCount; i++)
    {
        int at = i;
        int steps = 0;
        while (m.bones[at].parent != BONE_ROOT)
        {
            at = (int)(m.bones[at].parent & BONE_PARENT_INDEX);
            if (at >= m.boneCount)
                return BFM_Fail(reason, "bone parent index");
            if (++steps > m.boneCount)
                return BFM_Fail(reason, "bone parents form a loop");
        }
    }
    return true;
}

/*
====================
MESH_ParseImage

The words at 0x1A8, 0x1AC, 0x1B8 and 0x1CC name records that nothing reads; they are not
followed.
====================
*/
bool MESH_ParseImage(uint8_t* image, int size, MeshImage* out, const char** reason)
{
    if (!image || !out)
        return BFM_Fail(reason, "no image");
    if (size < BFM_HEADER_SIZE)
        return BFM_Fail(reason, "header cut short");
    if (image[BFM_AT_VERSION] != BFM_VERSION)
        return BFM_Fail(reason, "version");
    if ((uintptr_t)image % 4 != 0)
        return BFM_Fail(reason, "image not aligned");

    MeshImage m = {};
    uint32_t vertexOffset = BFM_Word(image, BFM_AT_VERTICES);
    uint32_t vertexCount = BFM_Word(image, BFM_AT_VERTEX_COUNT);
    uint32_t indexOffset = BFM_Word(image, BFM_AT_INDICES);
    uint32_t indexCount = BFM_Word(image, BFM_AT_INDEX_COUNT);
    uint32_t subOffset = BFM_Word(image, BFM_AT_SUBMESHES);
    uint32_t subCount = BFM_Word(image, BFM_AT_SUBMESH_COUNT);

    // Indices are 16 bits wide, so no more vertices can be reached.
    if (vertexCount > 65536 || !BFM_ArrayFits(image, size, vertexOffset, vertexCount, BFM_VERTEX_SIZE, 4))
        return BFM_Fail(reason, "vertex array");
    if (!BFM_ArrayFits(image, size, indexOffset, indexCount, 2, 2))
        return BFM_Fail(reason, "index array");
    if (!BFM_ArrayFits(image, size, subOffset, subCount, BFM_SUBMESH_SIZE, 4))
        return BFM_Fail(reason, "sub-mesh array");
    m.vertices = (PNCT_Vect*)(image + vertexOffset);
    m.vertexCount = (int)vertexCount;
    m.indices = (uint16_t*)(image + indexOffset);
    m.indexCount = (int)indexCount;
    m.subMeshes = (SubMesh*)(image + subOffset);
    m.subMeshCount = (int)subCount;
    BfmSpan spans[6];
    int spanCount = 0;
    spans[spanCount++] = BFM_Span(vertexOffset, vertexCount, BFM_VERTEX_SIZE);
    spans[spanCount++] = BFM_Span(indexOffset, indexCount, 2);
    spans[spanCount++] = BFM_Span(subOffset, subCount, BFM_SUBMESH_SIZE);

    for (int i = 0; i < MESH_MATERIALS; i++)
    {
        const char* name = (const char*)image + BFM_AT_MATERIAL_NAMES + i * MESH_NAME_SIZE;
        if (name[0] == 0)
            continue;
        if (!memchr(name, 0, MESH_NAME_SIZE))
            return BFM_Fail(reason, "material name not terminated");
        m.materialNames[i] = name;
    }
    if (!BFM_CheckSubMeshes(m, reason))
        return false;

    // One test for "has bones" everywhere: a count and an array, or neither.
    uint32_t boneCount = BFM_Word(image, BFM_AT_BONE_COUNT);
    uint32_t boneOffset = BFM_Word(image, BFM_AT_BONES);
    if ((boneCount == 0) != (boneOffset == 0))
        return BFM_Fail(reason, "bone count and bone array disagree");
    if (boneCount > 0)
    {
        if (boneCount > MESH_MAX_BONES)
            return BFM_Fail(reason, "too many bones");
        uint32_t skinOffset = BFM_Word(image, BFM_AT_SKIN);
        uint32_t restOffset = BFM_Word(image, BFM_AT_REST);
        if (!BFM_ArrayFits(image, size, boneOffset, boneCount, BFM_BONE_SIZE, 4))
            return BFM_Fail(reason, "bone array");
        if (!BFM_ArrayFits(image, size, skinOffset, vertexCount, BFM_SKIN_SIZE, 4))
            return BFM_Fail(reason, "skin-weight array");
        if (!BFM_ArrayFits(image, size, restOffset, vertexCount, BFM_REST_SIZE, 4))
            return BFM_Fail(reason, "rest-position array");
        m.bones = (Bone*)(image + boneOffset);
        m.boneCount = (int)boneCount;
        m.skin = (SkinWeight*)(image + skinOffset);
        m.restPositions = (Vector*)(image + restOffset);
        spans[spanCount++] = BFM_Span(boneOffset, boneCount, BFM_BONE_SIZE);
        spans[spanCount++] = BFM_Span(skinOffset, vertexCount, BFM_SKIN_SIZE);
        spans[spanCount++] = BFM_Span(restOffset, vertexCount, BFM_REST_SIZE);
    }
    if (!BFM_SpansApart(spans, spanCount))
        return BFM_Fail(reason, "arrays overlap the header or each other");
    if (m.bones && !BFM_CheckBones(m, reason))
        return false;

    *out = m;
    return true;
}
