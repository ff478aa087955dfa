// The batch kinds: mesh chunks queued with their world matrices, and quads of each vertex type in
// blocks of frame memory; each drawn once per frame and emptied.
#include "graphics/mtl.h"

#include <cstring>

#include "core/mem.h"
#include "graphics/dev.h"
#include "graphics/rs.h"

// One queued mesh chunk, in frame memory.
struct ChunkDraw
{
    MTL_ChunkGeometry chunk;
    Matrix world;
    ChunkDraw* next;
};

void MRM_Chunk::Reset()
{
    head = nullptr;
}
void MRM_Chunk::Parse(const char*) {}
void MRM_Chunk::Discard()
{
    head = nullptr;
}

/*
=====================
MRM_Chunk::AddChunk

The new chunk becomes the head, so chunks are drawn in the reverse order of their adding.
=====================
*/
void MRM_Chunk::AddChunk(const MTL_ChunkGeometry& chunk, const Matrix& world)
{
    ChunkDraw* node = (ChunkDraw*)MEM_F_Alloc((int)sizeof(ChunkDraw));
    if (!node)
        return;
    node->chunk = chunk;
    node->world = world;
    node->next = head;
    head = node;
}

/*
=====================
MRM_Chunk::Render
=====================
*/
void MRM_Chunk::Render()
{
    if (!head)
        return;
    if (DEV_Device)
    {
        MTL_Apply(this);
        RS_SetFVF(PNCT_FORMAT);
        for (const ChunkDraw* node = head; node; node = node->next)
        {
            const MTL_ChunkGeometry& c = node->chunk;
            if (!c.vertices || !c.indices || c.primitiveCount <= 0)
                continue;
            DEV_Device->SetStreamSource(c.vertices, (int)sizeof(PNCT_Vect));
            DEV_Device->SetIndices(c.indices, 0);
            DEV_Device->SetTransform(GPU_TS_WORLD, &node->world.m[0][0]);
            DEV_Device->DrawIndexedPrimitive(GPU_PT_TRIANGLE_LIST, c.lowestIndex, c.vertexCount, c.firstIndex,
                                             c.primitiveCount);
        }
    }
    head = nullptr;
}

template <typename V, uint32_t F, typename B, int C> void MRM_Quad<V, F, B, C>::Reset()
{
    head = tail = nullptr;
}

template <typename V, uint32_t F, typename B, int C> void MRM_Quad<V, F, B, C>::Parse(const char*)
{
    head = tail = nullptr;
}

template <typename V, uint32_t F, typename B, int C> void MRM_Quad<V, F, B, C>::Discard()
{
    head = tail = nullptr;
}

template <typename V, uint32_t F, typename B, int C>
void MRM_Quad<V, F, B, C>::AddChunk(const MTL_ChunkGeometry&, const Matrix&)
{
}

/*
=====================
MRM_Quad::Reserve

count vertices at the end of the batch. A block is closed as soon as the next request would
reach its capacity, so every block stays short of it. Null when frame memory runs out.
=====================
*/
template <typename V, uint32_t F, typename B, int C> V* MRM_Quad<V, F, B, C>::Reserve(int count)
{
    if (!tail || tail->used + count >= tail->capacity)
    {
        B* block = (B*)MEM_F_Alloc((int)sizeof(B));
        if (!block)
            return nullptr;
        block->vertices = (V*)MEM_F_Alloc((int)(sizeof(V) * C));
        if (!block->vertices)
            return nullptr;
        block->used = 0;
        block->capacity = C;
        block->next = nullptr;
        if (tail)
            tail->next = block;
        else
            head = block;
        tail = block;
    }
    V* at = tail->vertices + tail->used;
    tail->used += count;
    return at;
}

template <typename V, uint32_t F, typename B, int C>
void MRM_Quad<V, F, B, C>::AddQuad(const V& c0, const V& c1, const V& c2, const V& c3)
{
    V* v = Reserve(6);
    if (!v)
        return;
    v[0] = c0;
    v[1] = c1;
    v[2] = c2;
    v[3] = c2;
    v[4] = c1;
    v[5] = c3;
}

template <typename V, uint32_t F, typename B, int C> void MRM_Quad<V, F, B, C>::AddQuadArray(const V* corners)
{
    if (corners)
        AddQuad(corners[0], corners[1], corners[2], corners[3]);
}

/*
=====================
MRM_Quad::Render

One set-up for the batch, then one triangle list per block. Nothing between the blocks moves
the world transform, so the identity is set once for all of them.
=====================
*/
template <typename V, uint32_t F, typename B, int C> void MRM_Quad<V, F, B, C>::Render()
{
    if (!head)
        return;
    if (DEV_Device)
    {
        MTL_Apply(this);
        RS_SetFVF(F);
        DEV_Device->SetTransform(GPU_TS_WORLD, &MTX_Identity.m[0][0]);
        for (const B* block = head; block; block = block->next)
            if (block->used >= 3)
                DEV_Device->DrawPrimitiveUP(GPU_PT_TRIANGLE_LIST, block->used / 3, block->vertices,
                                            (int)sizeof(V));
    }
    head = tail = nullptr;
}

template class MRM_Quad<PRCT_Vect, PRCT_FORMAT, QuadBuffer_PRCT, 35>;
template class MRM_Quad<PNCT_Vect, PNCT_FORMAT, QuadBuffer_PNCT, 27>;
template class MRM_Quad<PCT_Vect, PCT_FORMAT, QuadBuffer_PCT, 41>;
