// The BFM mesh writer: a model built from vertices, triangles, sub-meshes, material names and
// optional bones, written as a mesh image the game's reader accepts (version 8, 4-byte aligned
// arrays, every index inside its sub-mesh). Used by the mesh generators and by tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics/mesh.h"

struct BfmBone
{
    Vector restPosition;
    Vector restUp;
    Vector restForward;
    float length;
    uint32_t parent; // BONE_ROOT, or an attachment kind with the parent's index
};

struct BfmModel
{
    std::vector<PNCT_Vect> vertices;
    std::vector<uint16_t> indices;
    std::vector<SubMesh> subMeshes;
    std::string materials[MESH_MATERIALS]; // texture content ids; empty for no entry
    std::vector<BfmBone> bones;
    std::vector<SkinWeight> skin; // one per vertex when there are bones
    std::vector<Vector> rest;     // one per vertex when there are bones

    int open = -1; // the sub-mesh being filled

    // Starts a sub-mesh drawn with material entry m; later vertices and triangles belong to it.
    void BeginSubMesh(int m)
    {
        SubMesh s{};
        s.material = m;
        s.lowestVertex = (int32_t)vertices.size();
        s.firstIndex = (int32_t)indices.size();
        subMeshes.push_back(s);
        open = (int)subMeshes.size() - 1;
    }
    int AddVertex(Vector p, Vector n, uint32_t colour, float u, float v)
    {
        vertices.push_back(PNCT_Vect{ p.x, p.y, p.z, n.x, n.y, n.z, colour, u, v });
        subMeshes[open].vertexCount = (int32_t)vertices.size() - subMeshes[open].lowestVertex;
        return (int)vertices.size() - 1;
    }
    // A triangle facing outward: the front face is clockwise as seen from outside, that is
    // (b - a) x (c - a) points along outward. The order is swapped when it does not; a
    // triangle without area (at a pole or a crease) is left out.
    void AddTriangle(int a, int b, int c, Vector outward)
    {
        Vector pa{ vertices[a].x, vertices[a].y, vertices[a].z };
        Vector pb{ vertices[b].x, vertices[b].y, vertices[b].z };
        Vector pc{ vertices[c].x, vertices[c].y, vertices[c].z };
        Vector n = VEC_Cross(VEC_Sub(pb, pa), VEC_Sub(pc, pa));
        if (VEC_Dot(n, n) < 1e-12f)
            return;
        if (VEC_Dot(n, outward) < 0.0f)
            std::swap(b, c);
        indices.push_back((uint16_t)a);
        indices.push_back((uint16_t)b);
        indices.push_back((uint16_t)c);
        subMeshes[open].primitives++;
    }
};

// A surface of revolution about the y axis: each profile point (radius, height) with its
// outward normal in the (radius, height) plane and its texture v; u runs round the axis.
struct BfmProfilePoint
{
    float r, y;
    float nr, ny;
    float v;
};

inline void BFM_Lathe(BfmModel& m, const std::vector<BfmProfilePoint>& profile, int segments, uint32_t colour,
                      float uScale = 1.0f)
{
    const float twoPi = 6.2831853f;
    int base = (int)m.vertices.size();
    for (size_t i = 0; i < profile.size(); i++)
    {
        const BfmProfilePoint& p = profile[i];
        for (int s = 0; s <= segments; s++)
        {
            float a = twoPi * (float)s / (float)segments;
            float c = cosf(a), sn = sinf(a);
            m.AddVertex(Vector{ p.r * sn, p.y, p.r * c }, Vector{ p.nr * sn, p.ny, p.nr * c }, colour,
                        uScale * (float)s / (float)segments, p.v);
        }
    }
    int ring = segments + 1;
    for (size_t i = 0; i + 1 < profile.size(); i++)
    {
        for (int s = 0; s < segments; s++)
        {
            int a = base + (int)i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            // Outward at the quad's middle: the mean of its normals.
            Vector n{ 0, 0, 0 };
            for (int k : { a, b, c, d })
                n = VEC_Add(n, Vector{ m.vertices[k].nx, m.vertices[k].ny, m.vertices[k].nz });
            m.AddTriangle(a, b, d, n);
            m.AddTriangle(a, d, c, n);
        }
    }
}

// A sphere profile from the top pole to the bottom pole.
inline std::vector<BfmProfilePoint> BFM_SphereProfile(float radius, int rings, float centreY = 0.0f)
{
    std::vector<BfmProfilePoint> profile;
    for (int i = 0; i <= rings; i++)
    {
        float t = 3.14159265f * (float)i / (float)rings;
        float s = sinf(t), c = cosf(t);
        profile.push_back(BfmProfilePoint{ radius * s, centreY + radius * c, s, c, (float)i / (float)rings });
    }
    return profile;
}

static inline void BFM_Put32(std::vector<uint8_t>& out, size_t at, uint32_t w)
{
    memcpy(&out[at], &w, 4);
}

static inline size_t BFM_Append(std::vector<uint8_t>& out, const void* data, size_t size)
{
    size_t at = out.size();
    out.resize(at + size);
    if (size)
        memcpy(&out[at], data, size);
    while (out.size() % 4)
        out.push_back(0);
    return at;
}

// The image of a model. Bones are written only when the model has any; their records carry
// only the fields the reader uses, the rest is zero.
inline std::vector<uint8_t> BFM_Write(const BfmModel& m)
{
    std::vector<uint8_t> out(BFM_HEADER_SIZE, 0);
    out[BFM_AT_VERSION] = BFM_VERSION;
    size_t vertices = BFM_Append(out, m.vertices.data(), m.vertices.size() * sizeof(PNCT_Vect));
    size_t indices = BFM_Append(out, m.indices.data(), m.indices.size() * 2);
    size_t subs = BFM_Append(out, m.subMeshes.data(), m.subMeshes.size() * sizeof(SubMesh));
    BFM_Put32(out, BFM_AT_VERTICES, (uint32_t)vertices);
    BFM_Put32(out, BFM_AT_VERTEX_COUNT, (uint32_t)m.vertices.size());
    BFM_Put32(out, BFM_AT_INDICES, (uint32_t)indices);
    BFM_Put32(out, BFM_AT_INDEX_COUNT, (uint32_t)m.indices.size());
    BFM_Put32(out, BFM_AT_SUBMESHES, (uint32_t)subs);
    BFM_Put32(out, BFM_AT_SUBMESH_COUNT, (uint32_t)m.subMeshes.size());
    for (int i = 0; i < MESH_MATERIALS; i++)
        strncpy((char*)&out[BFM_AT_MATERIAL_NAMES + i * MESH_NAME_SIZE], m.materials[i].c_str(),
                MESH_NAME_SIZE - 1);

    if (!m.bones.empty())
    {
        std::vector<Bone> records(m.bones.size());
        memset(records.data(), 0, records.size() * sizeof(Bone));
        for (size_t i = 0; i < m.bones.size(); i++)
        {
            records[i].restPosition = m.bones[i].restPosition;
            records[i].restUp = m.bones[i].restUp;
            records[i].restForward = m.bones[i].restForward;
            records[i].length = m.bones[i].length;
            records[i].parent = m.bones[i].parent;
        }
        size_t bones = BFM_Append(out, records.data(), records.size() * sizeof(Bone));
        size_t skin = BFM_Append(out, m.skin.data(), m.skin.size() * sizeof(SkinWeight));
        size_t rest = BFM_Append(out, m.rest.data(), m.rest.size() * sizeof(Vector));
        BFM_Put32(out, BFM_AT_BONE_COUNT, (uint32_t)m.bones.size());
        BFM_Put32(out, BFM_AT_BONES, (uint32_t)bones);
        BFM_Put32(out, BFM_AT_SKIN, (uint32_t)skin);
        BFM_Put32(out, BFM_AT_REST, (uint32_t)rest);
    }
    return out;
}
