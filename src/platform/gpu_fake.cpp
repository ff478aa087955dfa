// The recording device for tests: every call is counted and listed in a GPU_FakeRecord, the
// state it sets is kept there, and the cooperative level and failures come from its script.
#include "platform/gpu_backend.h"
#include <cstdio>
#include <cstring>
#include <new>

/*
=====================
Record

Appends one call to the record's list (while there is room), counts it and calls the test's hook.
=====================
*/
static void Record(GPU_FakeRecord* r, GPU_Call call, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0,
                   uint32_t d = 0, const void* object = nullptr, float z = 0.0f)
{
    // The values are in the field order of GPU_FakeCall, where z comes before object; the
    // parameters have them the other way round because more calls pass an object than a depth.
    GPU_FakeCall entry = { call, a, b, c, d, z, object };
    // Counting is separate from listing, so once 4096 calls are listed the next one still raises
    // its count but leaves callCount at 4096.
    r->counts[call]++;
    if (r->callCount < GPU_FAKE_MAX_CALLS)
        r->calls[r->callCount++] = entry;
    // The hook gets the local entry, so it also sees calls that no longer fit the list. It runs
    // inside Record, which the device methods call first, so the record still shows the state from
    // before the call.
    if (r->onCall)
        r->onCall(entry, r->user);
}

// Fills 16 floats; elements 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix stored row by row.
static void IdentityMatrix(float* m)
{
    memset(m, 0, sizeof(float) * 16);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Back to the device defaults (creation and every successful reset).
static void DefaultState(GPU_FakeRecord* r)
{
    // Only what a real reset returns to defaults is touched here. The viewport depends on the
    // present parameters, so Start and Reset set it themselves; inScene, the live counts, the call
    // list and the script are left as they are.
    GPU_DefaultStates(r->renderState, r->stageState);
    r->texture = nullptr;
    r->vertexFormat = 0;
    // Zeroing whole records, padding included, keeps them comparable with memcmp.
    memset(r->lights, 0, sizeof r->lights);
    memset(r->lightEnabled, 0, sizeof r->lightEnabled);
    for (int i = 0; i < GPU_TS_COUNT; i++)
        IdentityMatrix(r->transforms[i]);
}

// The device writes each call into the record before checking it, so refused calls are counted and
// listed too. State that tests may want to read lives in the record; only the buffer bindings
// needed by the draw checks are kept in the object itself.
class FakeDevice : public GPU_Device
{
  public:
    GPU_FakeRecord* r = nullptr;
    // The bound buffers are borrowed. Releasing a bound buffer or resetting the device clears the
    // pointer, so the draw checks don't read freed memory.
    GPU_VertexBuffer* stream = nullptr;
    int streamStride = 0;
    GPU_IndexBuffer* indices = nullptr;
    // Added to each index by DrawIndexedPrimitive; the UP draws use 0 instead.
    int baseVertex = 0;

    // Prepares the one device object for use by a newly created device. Bindings left by an
    // earlier test are dropped, since they may point to buffers of that test. Nothing is recorded,
    // so creation does not appear in the call list.
    void Start(GPU_FakeRecord* record, const GPU_PresentParams& params)
    {
        r = record;
        stream = nullptr;
        indices = nullptr;
        DefaultState(r);
        r->lastReset = params;
        r->viewport = { 0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f };
    }

    // The limits that GetCaps reports and CreateTexture enforces, from one place so that the two
    // agree. If either texture dimension is not positive, both become 4096: a script with width
    // 2048 and height 0 gives 4096 x 4096.
    GPU_Caps Caps() const
    {
        // Works on a copy, so the test's own caps stay as scripted.
        GPU_Caps caps = r->caps;
        if (caps.maxTextureWidth <= 0 || caps.maxTextureHeight <= 0)
            caps.maxTextureWidth = caps.maxTextureHeight = 4096;
        return caps;
    }

    GPU_Result GetCaps(GPU_Caps* caps) override
    {
        Record(r, GPU_CALL_GET_CAPS);
        if (!caps)
            return GPU_ERR_INVALID_CALL;
        if (r->capsResult != GPU_OK)
            return r->capsResult;
        *caps = Caps();
        return GPU_OK;
    }

    GPU_Result TestCooperativeLevel() override
    {
        // Each call uses up one scripted answer. With cooperativeCount 2, the first two calls give
        // cooperative[0] and cooperative[1] and the third gives GPU_OK. The second bound keeps a
        // count above the array size from reading past it.
        GPU_Result result = GPU_OK;
        if (r->cooperativeNext < r->cooperativeCount && r->cooperativeNext < GPU_FAKE_MAX_SCRIPT)
            result = r->cooperative[r->cooperativeNext++];
        // Recorded after the answer is chosen, unlike in the other methods, because the answer
        // itself is stored as argument a.
        Record(r, GPU_CALL_TEST_COOPERATIVE, (uint32_t)result);
        return result;
    }

    // A failed reset changes nothing but the call record and lastReset: states, bindings and
    // viewport stay as they were. A successful one leaves inScene alone, so a reset between
    // BeginScene and EndScene keeps the scene open.
    GPU_Result Reset(const GPU_PresentParams& params) override
    {
        Record(r, GPU_CALL_RESET, (uint32_t)params.backBufferWidth, (uint32_t)params.backBufferHeight,
               params.windowed ? 1u : 0u, (uint32_t)params.swapEffect);
        // Kept before the result is decided, so a test can see the parameters of a refused reset
        // as well.
        r->lastReset = params;
        if (r->resetResult != GPU_OK)
            return r->resetResult;
        if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0)
            return GPU_ERR_INVALID_CALL;
        DefaultState(r);
        // The pointers are only dropped, not freed; releasing the buffers stays with their owner,
        // and the live counts do not change.
        stream = nullptr;
        indices = nullptr;
        r->viewport = { 0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f };
        return GPU_OK;
    }

    GPU_Result BeginScene() override
    {
        Record(r, GPU_CALL_BEGIN_SCENE);
        // The scripted failure comes before the nesting check and leaves the scene closed or open
        // as it was, so after a failed BeginScene on a closed scene, EndScene is refused too.
        if (r->beginSceneResult != GPU_OK)
            return r->beginSceneResult;
        if (r->inScene)
            return GPU_ERR_INVALID_CALL;
        r->inScene = true;
        return GPU_OK;
    }

    GPU_Result EndScene() override
    {
        Record(r, GPU_CALL_END_SCENE);
        if (!r->inScene)
            return GPU_ERR_INVALID_CALL;
        r->inScene = false;
        return GPU_OK;
    }

    GPU_Result Present() override
    {
        Record(r, GPU_CALL_PRESENT);
        return GPU_OK;
    }

    GPU_Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override
    {
        // The stencil value goes into argument c and the depth into z; no pixels exist to be
        // cleared.
        Record(r, GPU_CALL_CLEAR, flags, argb, stencil, 0, nullptr, z);
        return GPU_OK;
    }

    GPU_Result SetViewport(const GPU_Viewport& viewport) override
    {
        Record(r, GPU_CALL_SET_VIEWPORT, (uint32_t)viewport.x, (uint32_t)viewport.y, (uint32_t)viewport.width,
               (uint32_t)viewport.height);
        if (viewport.width <= 0 || viewport.height <= 0)
            return GPU_ERR_INVALID_CALL;
        r->viewport = viewport;
        return GPU_OK;
    }

    GPU_Result SetTransform(GPU_TransformType type, const float* matrix16) override
    {
        // The matrix pointer is recorded as the object, but its contents are not copied into the
        // call entry. Read the values from transforms, since the caller may reuse its memory after
        // the call.
        Record(r, GPU_CALL_SET_TRANSFORM, (uint32_t)type, 0, 0, 0, matrix16);
        if ((unsigned)type >= GPU_TS_COUNT || !matrix16)
            return GPU_ERR_INVALID_CALL;
        memcpy(r->transforms[type], matrix16, sizeof(float) * 16);
        return GPU_OK;
    }

    GPU_Result SetRenderState(GPU_RenderState state, uint32_t value) override
    {
        Record(r, GPU_CALL_SET_RENDER_STATE, (uint32_t)state, value);
        // The unsigned cast turns a negative state into a large number, so one comparison covers
        // both ends of the array.
        if ((unsigned)state >= GPU_RS_LIMIT)
            return GPU_ERR_INVALID_CALL;
        r->renderState[state] = value;
        return GPU_OK;
    }

    GPU_Result SetStageState(int stage, GPU_StageState state, uint32_t value) override
    {
        Record(r, GPU_CALL_SET_STAGE_STATE, (uint32_t)stage, (uint32_t)state, value);
        if (stage < 0 || stage >= GPU_MAX_STAGES || (unsigned)state >= GPU_TSS_LIMIT)
            return GPU_ERR_INVALID_CALL;
        // Stages 1 to 7 are accepted and recorded, yet their values are not kept, as stage 0 is
        // the only stage that has state here.
        if (stage == 0)
            r->stageState[state] = value;
        return GPU_OK;
    }

    GPU_Result SetTexture(int stage, GPU_Texture* texture) override
    {
        Record(r, GPU_CALL_SET_TEXTURE, (uint32_t)stage, 0, 0, 0, texture);
        if (stage < 0 || stage >= GPU_MAX_STAGES)
            return GPU_ERR_INVALID_CALL;
        // As with the stage states, a texture set on a higher stage is recorded but not bound.
        if (stage == 0)
            r->texture = texture;
        return GPU_OK;
    }

    GPU_Result SetVertexFormat(uint32_t format) override
    {
        Record(r, GPU_CALL_SET_VERTEX_FORMAT, format);
        // Refusing codes without a position means that a nonzero vertexFormat in the record has a
        // nonzero vertex size, which CheckDraw relies on.
        if (GPU_VertexSize(format) == 0)
            return GPU_ERR_INVALID_CALL;
        r->vertexFormat = format;
        return GPU_OK;
    }

    GPU_Result SetLight(int index, const GPU_Light& light) override
    {
        Record(r, GPU_CALL_SET_LIGHT, (uint32_t)index, (uint32_t)light.type);
        // Only directional lights are accepted; a refused light leaves the slot's old record in
        // place.
        if (index < 0 || index >= GPU_MAX_LIGHTS || light.type != GPU_LIGHT_DIRECTIONAL)
            return GPU_ERR_INVALID_CALL;
        r->lights[index] = light;
        return GPU_OK;
    }

    GPU_Result EnableLight(int index, bool on) override
    {
        Record(r, GPU_CALL_ENABLE_LIGHT, (uint32_t)index, on ? 1u : 0u);
        if (index < 0 || index >= GPU_MAX_LIGHTS)
            return GPU_ERR_INVALID_CALL;
        r->lightEnabled[index] = on;
        return GPU_OK;
    }

    // Makes a texture record without storing pixels. The output is nulled before the other checks,
    // so a caller that passes out gets null on every failure.
    GPU_Result CreateTexture(int width, int height, GPU_Format format, const uint8_t* rgba,
                             GPU_Texture** out) override
    {
        Record(r, GPU_CALL_CREATE_TEXTURE, (uint32_t)width, (uint32_t)height, (uint32_t)format);
        if (!out)
            return GPU_ERR_INVALID_CALL;
        *out = nullptr;
        if (r->createTextureResult != GPU_OK)
            return r->createTextureResult;
        GPU_Caps caps = Caps();
        // GPU_FORMAT_RGB8 is refused here: textures are made only in the two 32-bit formats. A
        // size equal to the limit still passes.
        if (width <= 0 || height <= 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight ||
            !rgba || (format != GPU_FORMAT_ARGB8 && format != GPU_FORMAT_XRGB8))
            return GPU_ERR_INVALID_CALL;
        // The parentheses zero the whole record, so name stays 0 and the sampling fields start at
        // 0.
        GPU_Texture* texture = new (std::nothrow) GPU_Texture();
        if (!texture)
            return GPU_ERR_OUT_OF_MEMORY;
        texture->width = width;
        texture->height = height;
        texture->format = format;
        // Counted only once the allocation has succeeded, so liveTextures back at 0 means that
        // every texture created was released.
        r->liveTextures++;
        *out = texture;
        return GPU_OK;
    }

    void ReleaseTexture(GPU_Texture* texture) override
    {
        Record(r, GPU_CALL_RELEASE_TEXTURE, 0, 0, 0, 0, texture);
        if (!texture)
            return;
        // Unbinds the texture before it is deleted, so the record is not left with a pointer to
        // freed memory.
        if (r->texture == texture)
            r->texture = nullptr;
        r->liveTextures--;
        delete texture;
    }

    GPU_Result CreateVertexBuffer(int bytes, uint32_t format, GPU_VertexBuffer** out) override
    {
        Record(r, GPU_CALL_CREATE_VERTEX_BUFFER, (uint32_t)bytes, format);
        GPU_Result result = GPU_NewVertexBuffer(bytes, format, out);
        // The comparison adds 1 on success and 0 on failure.
        r->liveVertexBuffers += result == GPU_OK;
        return result;
    }

    GPU_Result LockVertexBuffer(GPU_VertexBuffer* buffer, void** data) override
    {
        Record(r, GPU_CALL_LOCK_VERTEX_BUFFER, 0, 0, 0, 0, buffer);
        return GPU_LockBuffer(buffer, data);
    }

    GPU_Result UnlockVertexBuffer(GPU_VertexBuffer* buffer) override
    {
        Record(r, GPU_CALL_UNLOCK_VERTEX_BUFFER, 0, 0, 0, 0, buffer);
        return GPU_UnlockBuffer(buffer);
    }

    void ReleaseVertexBuffer(GPU_VertexBuffer* buffer) override
    {
        Record(r, GPU_CALL_RELEASE_VERTEX_BUFFER, 0, 0, 0, 0, buffer);
        if (!buffer)
            return;
        // A later draw then finds no stream and is refused instead of reading the deleted buffer.
        if (stream == buffer)
            stream = nullptr;
        r->liveVertexBuffers--;
        GPU_DeleteVertexBuffer(buffer);
    }

    GPU_Result CreateIndexBuffer(int bytes, GPU_IndexBuffer** out) override
    {
        Record(r, GPU_CALL_CREATE_INDEX_BUFFER, (uint32_t)bytes);
        GPU_Result result = GPU_NewIndexBuffer(bytes, out);
        r->liveIndexBuffers += result == GPU_OK;
        return result;
    }

    GPU_Result LockIndexBuffer(GPU_IndexBuffer* buffer, void** data) override
    {
        Record(r, GPU_CALL_LOCK_INDEX_BUFFER, 0, 0, 0, 0, buffer);
        return GPU_LockBuffer(buffer, data);
    }

    GPU_Result UnlockIndexBuffer(GPU_IndexBuffer* buffer) override
    {
        Record(r, GPU_CALL_UNLOCK_INDEX_BUFFER, 0, 0, 0, 0, buffer);
        return GPU_UnlockBuffer(buffer);
    }

    void ReleaseIndexBuffer(GPU_IndexBuffer* buffer) override
    {
        Record(r, GPU_CALL_RELEASE_INDEX_BUFFER, 0, 0, 0, 0, buffer);
        if (!buffer)
            return;
        if (indices == buffer)
            indices = nullptr;
        r->liveIndexBuffers--;
        GPU_DeleteIndexBuffer(buffer);
    }

    GPU_Result SetStreamSource(GPU_VertexBuffer* buffer, int stride) override
    {
        Record(r, GPU_CALL_SET_STREAM_SOURCE, (uint32_t)stride, 0, 0, 0, buffer);
        // The stride matters only with a buffer; null unbinds whatever the stride. Whether the
        // stride holds a whole vertex is checked at the draw, as the format may be set afterwards.
        if (buffer && stride <= 0)
            return GPU_ERR_INVALID_CALL;
        stream = buffer;
        streamStride = stride;
        return GPU_OK;
    }

    GPU_Result SetIndices(GPU_IndexBuffer* buffer, int base) override
    {
        Record(r, GPU_CALL_SET_INDICES, (uint32_t)base, 0, 0, 0, buffer);
        if (base < 0)
            return GPU_ERR_INVALID_CALL;
        indices = buffer;
        baseVertex = base;
        return GPU_OK;
    }

    // A draw needs a scene, a vertex format and a stride that holds the format's vertex.
    GPU_Result CheckDraw(int stride)
    {
        // With a format of 24 bytes, a stride of 24 or 32 passes and 20 does not. Passing also
        // proves the stride positive.
        if (!r->inScene || r->vertexFormat == 0 || stride < GPU_VertexSize(r->vertexFormat))
            return GPU_ERR_INVALID_CALL;
        return GPU_OK;
    }

    // Applies the checks in turn and counts the primitives only if the draw is accepted. Nothing
    // is rendered.
    GPU_Result DrawPrimitive(GPU_Primitive type, int startVertex, int primitiveCount) override
    {
        Record(r, GPU_CALL_DRAW, (uint32_t)type, (uint32_t)startVertex, (uint32_t)primitiveCount);
        GPU_Result result = GPU_CheckPrimitive(type, primitiveCount);
        if (result == GPU_OK && !stream)
            result = GPU_ERR_INVALID_CALL;
        if (result == GPU_OK)
            result = CheckDraw(streamStride);
        if (result != GPU_OK)
            return result;
        // Computed in 64 bits so that a large start or stride cannot overflow. Two listed
        // triangles from vertex 3 end at vertex 9; with a stride of 24 the buffer must hold at
        // least 216 bytes.
        long long end = (long long)startVertex + GPU_PrimitiveVertices(type, primitiveCount);
        if (startVertex < 0 || end * streamStride > stream->bytes || stream->locked)
            return GPU_ERR_INVALID_CALL;
        r->primitivesDrawn += primitiveCount;
        return GPU_OK;
    }

    GPU_Result DrawIndexedPrimitive(GPU_Primitive type, int minIndex, int vertexCount, int startIndex,
                                    int primitiveCount) override
    {
        // startIndex is not among the recorded arguments; the four slots hold the type, minIndex,
        // vertexCount and primitiveCount.
        Record(r, GPU_CALL_DRAW_INDEXED, (uint32_t)type, (uint32_t)minIndex, (uint32_t)vertexCount,
               (uint32_t)primitiveCount);
        GPU_Result result = GPU_CheckPrimitive(type, primitiveCount);
        if (result == GPU_OK && (!stream || !indices || stream->locked || indices->locked))
            result = GPU_ERR_INVALID_CALL;
        if (result == GPU_OK)
            result = CheckDraw(streamStride);
        if (result != GPU_OK)
            return result;
        int count = GPU_PrimitiveVertices(type, primitiveCount);
        // Must come before GPU_CheckIndices, which reads count indices from startIndex on. With 12
        // indices in the buffer, start 6 and count 6 pass, while start 7 does not.
        if (startIndex < 0 || (long long)startIndex + count > indices->Count())
            return GPU_ERR_INVALID_CALL;
        // The division gives the whole vertices in the stream. The stride cannot be zero here,
        // because CheckDraw has already required it to hold a vertex.
        result = GPU_CheckIndices(indices->Indices() + startIndex, count, baseVertex, minIndex, vertexCount,
                                  stream->bytes / streamStride);
        if (result == GPU_OK)
            r->primitivesDrawn += primitiveCount;
        return result;
    }

    // The vertices come straight from the caller, so the bound stream is neither needed nor
    // checked, and the length of the caller's array is unknown here.
    GPU_Result DrawPrimitiveUP(GPU_Primitive type, int primitiveCount, const void* vertices,
                               int stride) override
    {
        Record(r, GPU_CALL_DRAW_UP, (uint32_t)type, (uint32_t)primitiveCount, (uint32_t)stride, 0, vertices);
        GPU_Result result = GPU_CheckPrimitive(type, primitiveCount);
        if (result == GPU_OK && !vertices)
            result = GPU_ERR_INVALID_CALL;
        if (result == GPU_OK)
            result = CheckDraw(stride);
        if (result == GPU_OK)
            r->primitivesDrawn += primitiveCount;
        return result;
    }

    GPU_Result DrawIndexedPrimitiveUP(GPU_Primitive type, int minIndex, int vertexCount, int primitiveCount,
                                      const uint16_t* indexData, const void* vertices, int stride) override
    {
        Record(r, GPU_CALL_DRAW_INDEXED_UP, (uint32_t)type, (uint32_t)minIndex, (uint32_t)vertexCount,
               (uint32_t)primitiveCount, vertices);
        GPU_Result result = GPU_CheckPrimitive(type, primitiveCount);
        if (result == GPU_OK && !vertices)
            result = GPU_ERR_INVALID_CALL;
        if (result == GPU_OK)
            result = CheckDraw(stride);
        // No buffer gives a vertex count, so the end of the stated range serves as the number
        // available, and the base vertex is 0. With minIndex 4 and vertexCount 8, indices 4 to 11
        // are in range.
        if (result == GPU_OK)
            result = GPU_CheckIndices(indexData, GPU_PrimitiveVertices(type, primitiveCount), 0, minIndex,
                                      vertexCount, minIndex + vertexCount);
        if (result == GPU_OK)
            r->primitivesDrawn += primitiveCount;
        return result;
    }

    // The fake draws no pixels, so it reports that there is nothing to read back and leaves the
    // caller's memory untouched.
    GPU_Result ReadBackBuffer(uint8_t* rgba, int width, int height) override
    {
        Record(r, GPU_CALL_READ_BACK_BUFFER, (uint32_t)width, (uint32_t)height);
        (void)rgba;
        return GPU_ERR_NOT_AVAILABLE;
    }
};

// Its queries and CreateDevice answer from the record's script and are not listed as calls, since
// GPU_Call has kinds for device calls only.
class FakeAdapter : public GPU_Adapter
{
  public:
    GPU_FakeRecord* r = nullptr;
    FakeDevice device;

    GPU_Result GetDisplayMode(GPU_DisplayMode* mode) override
    {
        if (!mode)
            return GPU_ERR_INVALID_CALL;
        if (r->displayModeResult != GPU_OK)
            return r->displayModeResult;
        *mode = r->desktop;
        if (mode->width <= 0 || mode->height <= 0)
            *mode = { 1024, 768, 60, GPU_FORMAT_XRGB8 };
        return GPU_OK;
    }

    GPU_Result GetInfo(GPU_AdapterInfo* info) override
    {
        if (!info)
            return GPU_ERR_INVALID_CALL;
        if (r->infoResult != GPU_OK)
            return r->infoResult;
        memset(info, 0, sizeof *info);
        // The precision caps how much is read at 511 characters, so a text that fills its array
        // without a terminator is not read past the end.
        snprintf(info->description, sizeof info->description, "%.*s", (int)sizeof r->adapterDescription - 1,
                 r->adapterDescription);
        snprintf(info->driver, sizeof info->driver, "%.*s", (int)sizeof r->driver - 1, r->driver);
        return GPU_OK;
    }

    GPU_Result CreateDevice(const GPU_PresentParams& params, GPU_Device** out) override
    {
        if (!out)
            return GPU_ERR_INVALID_CALL;
        *out = nullptr;
        if (r->createDeviceResult != GPU_OK)
            return r->createDeviceResult;
        if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0)
            return GPU_ERR_INVALID_CALL;
        // The device is a member of the adapter: callers must not delete it, and a second creation
        // restarts the same object, so an earlier pointer then refers to the new device.
        device.Start(r, params);
        *out = &device;
        return GPU_OK;
    }
};

// One fake adapter and device serve every test; each creation points them at the given record.
static FakeAdapter s_adapter;

GPU_Adapter* GPU_FakeAdapter(GPU_FakeRecord* record)
{
    s_adapter.r = record;
    // The device is redirected as well, so a device pointer obtained earlier records into the new
    // record from now on, even before CreateDevice runs again.
    s_adapter.device.r = record;
    return &s_adapter;
}

/*
=====================
GPU_FakeClearCalls
=====================
*/
void GPU_FakeClearCalls(GPU_FakeRecord* record)
{
    if (!record)
        return;
    // The old entries stay in calls but are out of reach once callCount is 0. The live resource
    // counts and cooperativeNext are kept, so the script goes on where it was.
    memset(record->counts, 0, sizeof record->counts);
    record->callCount = 0;
    record->primitivesDrawn = 0;
}

int GPU_FakeCount(const GPU_FakeRecord* record, GPU_Call call)
{
    if (!record || (unsigned)call >= GPU_CALL_KINDS)
        return 0;
    // Taken from the counts, not the list, so it can exceed the number of entries GPU_FakeFind can
    // reach once the list is full.
    return record->counts[call];
}

const GPU_FakeCall* GPU_FakeFind(const GPU_FakeRecord* record, GPU_Call call, int n)
{
    if (!record)
        return nullptr;
    for (int i = 0; i < record->callCount; i++)
        if (record->calls[i].call == call && n-- == 0)
            return &record->calls[i];
    return nullptr;
}
