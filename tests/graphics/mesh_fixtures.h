// Test help for meshes and puppets: small models made with the BFM writer, images handed over
// as tracked blocks (the mesh table owns what it loads), a quad and a boned strip.
#pragma once
#include <cstring>
#include <vector>

#include "../tools/contentgen/bfm_writer.h"
#include "core/mem.h"
#include "graphics/mesh.h"

// A tracked copy of an image, as the archive's load-once read hands it over.
inline uint8_t* FixtureBlock(const std::vector<uint8_t>& image)
{
    uint8_t* block = (uint8_t*)MEM_Alloc(image.size(), "fixture image");
    memcpy(block, image.data(), image.size());
    return block;
}

inline int FixtureLoad(const char* id, const std::vector<uint8_t>& image)
{
    return MESH_Load(id, FixtureBlock(image), (int)image.size());
}

// One textured quad facing +y (two triangles), one sub-mesh with material entry 0.
inline BfmModel FixtureQuad(const char* texture = "TEX_FIXTURE_QUAD")
{
    BfmModel m;
    m.materials[0] = texture;
    m.BeginSubMesh(0);
    const Vector up{ 0, 1, 0 };
    int a = m.AddVertex({ -1, 0, 1 }, up, 0xFF808080u, 0, 0);
    int b = m.AddVertex({ 1, 0, 1 }, up, 0xFF808080u, 1, 0);
    int c = m.AddVertex({ -1, 0, -1 }, up, 0xFF808080u, 0, 1);
    int d = m.AddVertex({ 1, 0, -1 }, up, 0xFF808080u, 1, 1);
    m.AddTriangle(a, b, c, up);
    m.AddTriangle(c, b, d, up);
    return m;
}

// A root bone of length 2 along +y at the origin, and a second bone whose parent word is given,
// resting at (1, 0, 0). Four vertices make a square in the x/y plane: vertex 0 follows bone 0,
// vertex 1 bone 1, vertex 2 both by halves, vertex 3 names no bone.
inline BfmModel FixtureTwoBones(uint32_t childParent = BONE_AT_END | 0)
{
    BfmModel m;
    m.materials[0] = "TEX_FIXTURE_BONES";
    m.BeginSubMesh(0);
    const Vector n{ 0, 0, -1 };
    const Vector corners[4] = { { 1, 0, 0 }, { 1, 1, 0 }, { 2, 1, 0 }, { 2, 0, 0 } };
    for (const Vector& c : corners)
        m.AddVertex(c, n, 0xFF808080u, 0, 0);
    m.AddTriangle(0, 1, 2, n);
    m.AddTriangle(0, 2, 3, n);
    m.bones.push_back(BfmBone{ { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, 2.0f, BONE_ROOT });
    m.bones.push_back(BfmBone{ { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, 1.0f, childParent });
    const SkinWeight links[4] = {
        { { 0, -1, -1, -1 }, { 1, 0, 0, 0 } },
        { { 1, -1, -1, -1 }, { 1, 0, 0, 0 } },
        { { 0, 1, -1, -1 }, { 0.5f, 0.5f, 0, 0 } },
        { { -1, 0, -1, -1 }, { 1, 1, 0, 0 } },
    };
    for (int i = 0; i < 4; i++)
    {
        m.skin.push_back(links[i]);
        m.rest.push_back(Vector{ m.vertices[i].x, m.vertices[i].y, m.vertices[i].z });
    }
    return m;
}

inline void FixturePut32(std::vector<uint8_t>& image, size_t at, uint32_t word)
{
    memcpy(&image[at], &word, 4);
}

inline uint32_t FixtureGet32(const std::vector<uint8_t>& image, size_t at)
{
    uint32_t word;
    memcpy(&word, &image[at], 4);
    return word;
}
