// The device layer's shared part: vertex sizes, the device defaults, draw checks,
// buffers in system memory, and the choice of backend.
#include "platform/gpu_backend.h"
#include <cstdlib>
#include <cstring>
#include <new>

// Works out vertex and draw sizes, fills the starting state tables, checks draw arguments and
// keeps vertex and index buffers in ordinary memory. GPU_CreateAdapter reads the record stored
// here, so GPU_UseFake has to run first for a fake adapter; with none set the GL backend is asked
// for one. The last functions fit the back buffer into a drawable of another shape and carry
// points between window and back buffer.
static GPU_FakeRecord* s_fake = nullptr;

/*
=====================
GPU_VertexSize
=====================
*/
int GPU_VertexSize(uint32_t format)
{
    int size;
    // A position with rhw, a colour and a texture pair make 16 + 4 + 8 = 28 bytes, the size of
    // PRCT_Vect. A format without a position gives 0, which GPU_NewVertexBuffer refuses.
    if (format & GPU_VF_XYZRHW)
        size = 16;
    else if (format & GPU_VF_XYZ)
        size = 12;
    else
        return 0;
    if (format & GPU_VF_NORMAL)
        size += 12;
    if (format & GPU_VF_DIFFUSE)
        size += 4;
    if (format & GPU_VF_TEX1)
        size += 8;
    return size;
}

/*
=====================
GPU_PrimitiveVertices
=====================
*/
int GPU_PrimitiveVertices(GPU_Primitive type, int count)
{
    if (count <= 0)
        return 0;
    switch (type)
    {
    case GPU_PT_TRIANGLE_LIST:
        return count * 3;
    case GPU_PT_TRIANGLE_STRIP:
    case GPU_PT_TRIANGLE_FAN:
        return count + 2;
    case GPU_PT_LINE_LIST:
        return count * 2;
    }
    return 0;
}

/*
=====================
GPU_DefaultStates

The device's own defaults: depth test and writes on (less-or-equal), no blending, no alpha
test, counter-clockwise triangles culled, lighting on with the vertex colour as the diffuse
source, stage 0 modulating texture and vertex colour with the texture's alpha, wrapping,
point sampling. Every state not listed is 0.
=====================
*/
void GPU_DefaultStates(uint32_t renderStates[GPU_RS_LIMIT], uint32_t stageStates[GPU_TSS_LIMIT])
{
    // The array parameters are really pointers, so sizeof on them would give a pointer's size; the
    // lengths are spelled out instead.
    memset(renderStates, 0, sizeof(uint32_t) * GPU_RS_LIMIT);
    memset(stageStates, 0, sizeof(uint32_t) * GPU_TSS_LIMIT);
    renderStates[GPU_RS_DEPTH_TEST] = 1;
    renderStates[GPU_RS_DEPTH_WRITE] = 1;
    renderStates[GPU_RS_DEPTH_FUNC] = GPU_CMP_LESS_EQUAL;
    renderStates[GPU_RS_FILL_MODE] = GPU_FILL_SOLID;
    renderStates[GPU_RS_SHADE_MODE] = GPU_SHADE_GOURAUD;
    renderStates[GPU_RS_CULL_MODE] = GPU_CULL_CCW;
    renderStates[GPU_RS_SRC_BLEND] = GPU_BLEND_ONE;
    renderStates[GPU_RS_DEST_BLEND] = GPU_BLEND_ZERO;
    renderStates[GPU_RS_ALPHA_FUNC] = GPU_CMP_ALWAYS;
    renderStates[GPU_RS_LIGHTING] = 1;
    renderStates[GPU_RS_COLOUR_VERTEX] = 1;
    renderStates[GPU_RS_DIFFUSE_SOURCE] = GPU_MS_COLOUR1;
    renderStates[GPU_RS_AMBIENT_SOURCE] = GPU_MS_MATERIAL;
    renderStates[GPU_RS_FOG_MODE] = GPU_FOG_NONE;
    float one = 1.0f;
    // The table holds raw 32-bit words: copying keeps the float's bits, 0x3F800000, where an
    // assignment would store the integer 1.
    memcpy(&renderStates[GPU_RS_FOG_END], &one, sizeof one);
    memcpy(&renderStates[GPU_RS_FOG_DENSITY], &one, sizeof one);

    stageStates[GPU_TSS_COLOUR_OP] = GPU_TOP_MODULATE;
    stageStates[GPU_TSS_COLOUR_ARG1] = GPU_TA_TEXTURE;
    stageStates[GPU_TSS_COLOUR_ARG2] = GPU_TA_CURRENT;
    stageStates[GPU_TSS_ALPHA_OP] = GPU_TOP_SELECT_ARG1;
    stageStates[GPU_TSS_ALPHA_ARG1] = GPU_TA_TEXTURE;
    stageStates[GPU_TSS_ALPHA_ARG2] = GPU_TA_CURRENT;
    stageStates[GPU_TSS_ADDRESS_U] = GPU_ADDRESS_WRAP;
    stageStates[GPU_TSS_ADDRESS_V] = GPU_ADDRESS_WRAP;
    stageStates[GPU_TSS_MAG_FILTER] = GPU_FILTER_POINT;
    stageStates[GPU_TSS_MIN_FILTER] = GPU_FILTER_POINT;
    stageStates[GPU_TSS_MIP_FILTER] = GPU_FILTER_NONE;
}

/*
=====================
GPU_CheckPrimitive
=====================
*/
GPU_Result GPU_CheckPrimitive(GPU_Primitive type, int primitiveCount)
{
    // The limit is checked first so that the multiplication in GPU_PrimitiveVertices cannot
    // overflow: 16777216 x 3 still fits an int.
    if (primitiveCount <= 0 || primitiveCount > (1 << 24))
        return GPU_ERR_INVALID_CALL;
    if (GPU_PrimitiveVertices(type, primitiveCount) == 0)
        return GPU_ERR_INVALID_CALL;
    return GPU_OK;
}

/*
=====================
GPU_CheckIndices
=====================
*/
GPU_Result GPU_CheckIndices(const uint16_t* indices, int indexCount, int baseVertex, int minIndex,
                            int vertexCount, int verticesAvailable)
{
    if (!indices || indexCount <= 0 || baseVertex < 0 || minIndex < 0 || vertexCount <= 0)
        return GPU_ERR_INVALID_CALL;
    // 64-bit sums keep large arguments from wrapping. The end is exclusive: with baseVertex 0,
    // minIndex 4 and vertexCount 4 allow 4 to 7, and 7 also needs verticesAvailable to be at least
    // 8.
    long long end = (long long)minIndex + vertexCount;
    for (int i = 0; i < indexCount; i++)
    {
        long long v = (long long)indices[i] + baseVertex;
        if (v < minIndex || v >= end || v >= verticesAvailable)
            return GPU_ERR_INVALID_CALL;
    }
    return GPU_OK;
}

/*
=====================
GPU_NewVertexBuffer
=====================
*/
GPU_Result GPU_NewVertexBuffer(int bytes, uint32_t format, GPU_VertexBuffer** out)
{
    if (!out)
        return GPU_ERR_INVALID_CALL;
    *out = nullptr;
    if (bytes <= 0 || GPU_VertexSize(format) == 0)
        return GPU_ERR_INVALID_CALL;
    GPU_VertexBuffer* buffer = new (std::nothrow) GPU_VertexBuffer();
    uint8_t* data = (uint8_t*)calloc((size_t)bytes, 1);
    // Both allocations are tried before either is tested, so one branch undoes both; delete and
    // free accept null.
    if (!buffer || !data)
    {
        delete buffer;
        free(data);
        return GPU_ERR_OUT_OF_MEMORY;
    }
    buffer->data = data;
    buffer->bytes = bytes;
    buffer->format = format;
    *out = buffer;
    return GPU_OK;
}

GPU_Result GPU_NewIndexBuffer(int bytes, GPU_IndexBuffer** out)
{
    if (!out)
        return GPU_ERR_INVALID_CALL;
    *out = nullptr;
    if (bytes < 2)
        return GPU_ERR_INVALID_CALL;
    GPU_IndexBuffer* buffer = new (std::nothrow) GPU_IndexBuffer();
    // An odd size loses its last byte: 7 bytes hold 3 indices and are recorded as 6.
    uint8_t* data = (uint8_t*)calloc((size_t)bytes / 2, 2);
    if (!buffer || !data)
    {
        delete buffer;
        free(data);
        return GPU_ERR_OUT_OF_MEMORY;
    }
    buffer->data = data;
    buffer->bytes = bytes / 2 * 2;
    *out = buffer;
    return GPU_OK;
}

GPU_Result GPU_LockBuffer(GPU_MemoryBuffer* buffer, void** data)
{
    // A buffer takes one lock at a time. The pointer handed out is the buffer's own memory, so
    // writes land there directly.
    if (!buffer || !data || buffer->locked)
        return GPU_ERR_INVALID_CALL;
    buffer->locked = true;
    *data = buffer->data;
    return GPU_OK;
}

GPU_Result GPU_UnlockBuffer(GPU_MemoryBuffer* buffer)
{
    if (!buffer || !buffer->locked)
        return GPU_ERR_INVALID_CALL;
    buffer->locked = false;
    return GPU_OK;
}

void GPU_DeleteVertexBuffer(GPU_VertexBuffer* buffer)
{
    if (!buffer)
        return;
    // The contents came from calloc and the object from new, so each needs its own release,
    // contents first while the pointer to them can still be read.
    free(buffer->data);
    delete buffer;
}

void GPU_DeleteIndexBuffer(GPU_IndexBuffer* buffer)
{
    if (!buffer)
        return;
    free(buffer->data);
    delete buffer;
}

/*
=====================
GPU_CreateAdapter
=====================
*/
GPU_Adapter* GPU_CreateAdapter(WND_Handle window)
{
    if (s_fake)
        return GPU_FakeAdapter(s_fake);
    return GPU_GLAdapter(window);
}

void GPU_UseFake(GPU_FakeRecord* record)
{
    // The pointer is kept and the record is not copied, so it must outlive its use; null goes back
    // to the GL backend.
    s_fake = record;
}

bool GPU_PictureRect(int* x, int* y, int* width, int* height)
{
    return GPU_GLPictureRect(x, y, width, height);
}

void GPU_MapWindowPoint(int* x, int* y)
{
    GPU_GLMapWindowPoint(x, y);
}

void GPU_MapBackBufferPoint(int* x, int* y)
{
    GPU_GLMapBackBufferPoint(x, y);
}

/*
=====================
GPU_LetterboxRect

The largest picture of the back buffer's shape that fits the drawable, centred.
=====================
*/
void GPU_LetterboxRect(int dw, int dh, int bw, int bh, int* x, int* y, int* width, int* height)
{
    // Equal or unusable sizes skip the divisions: the picture fills the drawable, and a drawable
    // side of 0 or less takes the back buffer's size.
    if (dw <= 0 || dh <= 0 || bw <= 0 || bh <= 0 || (dw == bw && dh == bh))
    {
        *x = *y = 0;
        *width = dw > 0 ? dw : bw;
        *height = dh > 0 ? dh : bh;
        return;
    }
    // Full width is tried first. For 1024 x 768 in 1920 x 1080 the height would be 1440, which is
    // too much, so the height becomes 1080 and the width 1440, with a bar of 240 on each side.
    long long w = dw, h = (long long)dw * bh / bw;
    if (h > dh)
    {
        h = dh;
        w = (long long)dh * bw / bh;
    }
    *width = (int)w;
    *height = (int)h;
    *x = (dw - (int)w) / 2;
    *y = (dh - (int)h) / 2;
}

static bool GPU_Letterboxed(int ww, int wh, int dw, int dh, int bw, int bh)
{
    return ww > 0 && wh > 0 && dw > 0 && dh > 0 && bw > 0 && bh > 0 && !(dw == bw && dh == bh);
}

void GPU_LetterboxWindowToBack(int ww, int wh, int dw, int dh, int bw, int bh, int* x, int* y)
{
    if (!GPU_Letterboxed(ww, wh, dw, dh, bw, bh))
        return;
    int px, py, pw, ph;
    GPU_LetterboxRect(dw, dh, bw, bh, &px, &py, &pw, &ph);
    // Whole-number division can shrink a very flat or narrow picture to 0, which must not become a
    // divisor below.
    if (pw <= 0 || ph <= 0)
        return;
    // Window units become drawable pixels first, then the bar comes off. With a 960 x 540 window,
    // a 1920 x 1080 drawable and a 1024 x 768 back buffer, (480, 270) becomes (960, 540) and ends
    // as (512, 384). A point in the left bar can come out negative.
    long long dx = (long long)*x * dw / ww, dy = (long long)*y * dh / wh;
    *x = (int)((dx - px) * bw / pw);
    *y = (int)((dy - py) * bh / ph);
}

void GPU_LetterboxBackToWindow(int ww, int wh, int dw, int dh, int bw, int bh, int* x, int* y)
{
    if (!GPU_Letterboxed(ww, wh, dw, dh, bw, bh))
        return;
    int px, py, pw, ph;
    GPU_LetterboxRect(dw, dh, bw, bh, &px, &py, &pw, &ph);
    // The same steps in reverse: with those sizes x 512 gives 240 + 720 = 960, then 480 in the
    // window. Each division truncates, so a round trip can miss by a little.
    long long dx = px + (long long)*x * pw / bw, dy = py + (long long)*y * ph / bh;
    *x = (int)(dx * ww / dw);
    *y = (int)(dy * wh / dh);
}
