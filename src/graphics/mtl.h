// Materials: render batches defined by content ("MTL" entries) or made for a texture, kept in
// one table and one list sorted by render order, filled during a frame from frame memory and
// drawn and emptied once per frame by MTL_RenderAll.
#pragma once
#include <cstdint>

#include "graphics/mtx.h"
#include "graphics/vertex.h"
#include "platform/gpu.h"

enum
{
    MTL_MAX_MATERIALS = 256, // slot 0 holds none, so indices run 1..255
    MTL_NAME_SIZE = 32,
};

// Batch types.
enum
{
    MTL_BATCH_CHUNK = 1, // mesh chunks (MRM_Chunk)
    MTL_BATCH_PRCT = 2,  // screen quads (MRM_Quad_PRCT)
    MTL_BATCH_PNCT = 3,  // world quads with normals (MRM_Quad_PNCT)
    MTL_BATCH_PCT = 4,   // world quads without normals (MRM_Quad_PCT)
};

enum
{
    MTL_ORDER_OPAQUE = 50,
    MTL_ORDER_ALPHA = 90
};

// What a mesh chunk draw takes from its mesh: the mesh slot's buffers (valid until the next device
// reset, which empties every batch) and the sub-mesh's range.
struct MTL_ChunkGeometry
{
    GPU_VertexBuffer* vertices; // PNCT_Vect, stride 36
    GPU_IndexBuffer* indices;   // 16-bit, base vertex 0
    int lowestIndex;
    int vertexCount;
    int firstIndex;
    int primitiveCount;
};

// The base of every batch kind. Geometry is added through the typed operations: a batch takes
// only its own vertex type and ignores the others, so a quad of the wrong kind is never copied.
class Material
{
  public:
    char name[MTL_NAME_SIZE]; // the content id
    char* definition;         // the "MTL" entry's text, kept for the run (null for made ones)
    int batchType;
    int order;      // render order
    int texture;    // texture index, 0 = none (draws with "TEX_FX_WHITE")
    int blend;      // blend mode -1..8
    Material* next; // in render order
    int clamp;      // bit 0 U, bit 1 V
    uint8_t unlit, noFog, noCull, noZBuffer;

    virtual ~Material() {}
    virtual void Reset() = 0;                 // empties the batch
    virtual void Parse(const char* text) = 0; // kind-specific keys of the definition
    virtual void Render() = 0;                // draws and empties the batch
    virtual void Discard() = 0;               // forgets the batch without drawing
    virtual void AddChunk(const MTL_ChunkGeometry& chunk, const Matrix& world) = 0;

    // Corners left-top, right-top, left-bottom, right-bottom, stored as two triangles.
    virtual void AddQuad(const PRCT_Vect&, const PRCT_Vect&, const PRCT_Vect&, const PRCT_Vect&) {}
    virtual void AddQuad(const PNCT_Vect&, const PNCT_Vect&, const PNCT_Vect&, const PNCT_Vect&) {}
    virtual void AddQuad(const PCT_Vect&, const PCT_Vect&, const PCT_Vect&, const PCT_Vect&) {}
    virtual void AddQuadArray(const PRCT_Vect*) {}
    virtual void AddQuadArray(const PNCT_Vect*) {}
    virtual void AddQuadArray(const PCT_Vect*) {}
};

// Mesh chunks, drawn in the reverse order of their adding.
class MRM_Chunk : public Material
{
  public:
    struct ChunkDraw* head = nullptr;

    void Reset() override;
    void Parse(const char* text) override;
    void Render() override;
    void Discard() override;
    void AddChunk(const MTL_ChunkGeometry& chunk, const Matrix& world) override;
};

// A block of a quad batch: the header and the vertex array are two frame allocations.
template <typename Vertex, int Capacity> struct QuadBuffer
{
    Vertex* vertices;
    int used; // vertices
    int capacity;
    QuadBuffer* next;
};

typedef QuadBuffer<PRCT_Vect, 35> QuadBuffer_PRCT;
typedef QuadBuffer<PNCT_Vect, 27> QuadBuffer_PNCT;
typedef QuadBuffer<PCT_Vect, 41> QuadBuffer_PCT;

// Quads of one vertex type in blocks of frame memory, each drawn as one triangle list.
template <typename Vertex, uint32_t Format, typename Block, int Capacity> class MRM_Quad : public Material
{
    static_assert(sizeof(Vertex) * Capacity < 1024, "a block must fit one frame allocation");

  public:
    Block* head = nullptr;
    Block* tail = nullptr;

    void Reset() override;
    void Parse(const char* text) override;
    void Render() override;
    void Discard() override;
    void AddChunk(const MTL_ChunkGeometry& chunk, const Matrix& world) override;
    using Material::AddQuad;
    using Material::AddQuadArray;
    void AddQuad(const Vertex& c0, const Vertex& c1, const Vertex& c2, const Vertex& c3) override;
    void AddQuadArray(const Vertex* corners) override;

  private:
    Vertex* Reserve(int count);
};

typedef MRM_Quad<PRCT_Vect, PRCT_FORMAT, QuadBuffer_PRCT, 35> MRM_Quad_PRCT;
typedef MRM_Quad<PNCT_Vect, PNCT_FORMAT, QuadBuffer_PNCT, 27> MRM_Quad_PNCT;
typedef MRM_Quad<PCT_Vect, PCT_FORMAT, QuadBuffer_PCT, 41> MRM_Quad_PCT;

extern Material* MTL_Table[MTL_MAX_MATERIALS];
extern Material* MTL_RenderList;

void MTL_Init();
// The loader of the content type "MTL": the text is a tracked block that the material keeps for
// the run; when no material is made it is freed. Returns the index or 0.
int MTL_Load_MEM(const char* id, char* text);
// The "-M-" step of the bulk load: flags and kind keys of every defined material.
void MTL_ParseAll();
void MTL_LogCIDs();
int MTL_Create(const char* name, int batchType, int order);
int MTL_Register(Material* material);
void MTL_SetDefaults(Material* material);
void MTL_ParseFlags(Material* material, const char* text);
int MTL_FindOrder(const char* name);
int MTL_Find(const char* id);
Material* MTL_Get(int index);
int MTL_ForTexture(const char* textureId, int batchType);
void MTL_Apply(const Material* material);
void MTL_RenderAll();
void MTL_DiscardAll();
