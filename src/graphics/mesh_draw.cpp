// Mesh drawing: the device buffers of a mesh, made and filled on first use and refilled when the
// mesh changes, released before a device reset; queuing sub-meshes into their materials.
#include "graphics/mesh.h"

#include <cstring>

#include "core/app.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"

/*
====================
MESH_ReleaseBuffers
====================
*/
void MESH_ReleaseBuffers(int id)
{
    if (id < 0 || id >= MESH_MAX_SLOTS)
        return;
    MeshSlot* s = &MESH_Table[id];
    if (!s->image)
        return;
    if (s->vertexBuffer)
    {
        if (DEV_Device)
            DEV_Device->ReleaseVertexBuffer(s->vertexBuffer);
        s->vertexBuffer = nullptr;
    }
    if (s->indexBuffer)
    {
        if (DEV_Device)
            DEV_Device->ReleaseIndexBuffer(s->indexBuffer);
        s->indexBuffer = nullptr;
    }
}

void MESH_ReleaseAllBuffers()
{
    for (int id = 0; id < MESH_Count && id < MESH_MAX_SLOTS; id++)
        MESH_ReleaseBuffers(id);
}

// Makes the buffers of a slot that has none. False after a fatal report.
static bool MESH_CreateBuffers(MeshSlot* s)
{
    GPU_Result r =
        DEV_Device->CreateVertexBuffer(s->mesh.vertexCount * BFM_VERTEX_SIZE, PNCT_FORMAT, &s->vertexBuffer);
    if (r != GPU_OK)
    {
        s->vertexBuffer = nullptr;
        APP_FatalError("CreateVertexBuffer : MH%d", (int)r);
        return false;
    }
    r = DEV_Device->CreateIndexBuffer(s->mesh.indexCount * 2, &s->indexBuffer);
    if (r != GPU_OK)
    {
        s->indexBuffer = nullptr;
        APP_FatalError("CreateIndexBuffer : MH%d", (int)r);
        return false;
    }
    s->dirty = 1;
    return true;
}

// Copies the image's vertices and indices into the buffers. False after a fatal report.
static bool MESH_FillBuffers(MeshSlot* s)
{
    void* data = nullptr;
    GPU_Result r = DEV_Device->LockVertexBuffer(s->vertexBuffer, &data);
    if (r != GPU_OK)
    {
        APP_FatalError("VertexLock : MH%d", (int)r);
        return false;
    }
    memcpy(data, s->mesh.vertices, (size_t)s->mesh.vertexCount * BFM_VERTEX_SIZE);
    r = DEV_Device->UnlockVertexBuffer(s->vertexBuffer);
    if (r != GPU_OK)
    {
        APP_FatalError("VertexUnLock : MH%d", (int)r);
        return false;
    }
    r = DEV_Device->LockIndexBuffer(s->indexBuffer, &data);
    if (r != GPU_OK)
    {
        APP_FatalError("IndexLock : MH%d", (int)r);
        return false;
    }
    memcpy(data, s->mesh.indices, (size_t)s->mesh.indexCount * 2);
    r = DEV_Device->UnlockIndexBuffer(s->indexBuffer);
    if (r != GPU_OK)
    {
        APP_FatalError("IndexUnLock : MH%d", (int)r);
        return false;
    }
    s->dirty = 0;
    return true;
}

/*
====================
MESH_DrawWithWorld

Queues every sub-mesh of the mesh, with the given world matrix, into the chunk material of its
entry; a sub-mesh whose material is missing is skipped. A mesh without vertices or indices
has nothing to draw.
====================
*/
void MESH_DrawWithWorld(int id, const Matrix& world)
{
    MeshSlot* s = MESH_Slot(id);
    if (!s || !DEV_Device)
        return;
    if (s->mesh.vertexCount == 0 || s->mesh.indexCount == 0)
        return;
    if (!s->indexBuffer)
    {
        if (s->vertexBuffer)
            MESH_ReleaseBuffers(id);
        if (!MESH_CreateBuffers(s))
            return;
    }
    if (s->dirty && !MESH_FillBuffers(s))
        return;

    for (int i = 0; i < s->mesh.subMeshCount; i++)
    {
        const SubMesh* sub = &s->mesh.subMeshes[i];
        Material* material = MTL_Get(s->mesh.materials[sub->material]);
        if (!material)
            continue;
        MTL_ChunkGeometry chunk{ s->vertexBuffer,  s->indexBuffer,  sub->lowestVertex,
                                 sub->vertexCount, sub->firstIndex, sub->primitives };
        material->AddChunk(chunk, world);
    }
}
