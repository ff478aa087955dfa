// What the device's backends share: the resource records, the device defaults, the checks every
// draw passes, and the backend constructors. Only the platform layer includes this.
#pragma once
#include "platform/gpu.h"

struct GPU_Texture
{
    int width, height;
    GPU_Format format;
    uint32_t name; // the OpenGL texture object (0 in the fake)
    // The sampling parameters last put on the texture object, so that they are only changed
    // when the stage state differs.
    uint32_t minFilter, magFilter, addressU, addressV;
};

// Buffers live in system memory in both backends (drawn as client arrays).
struct GPU_MemoryBuffer
{
    uint8_t* data;
    int bytes;
    bool locked;
};

struct GPU_VertexBuffer : GPU_MemoryBuffer
{
    uint32_t format;
};

struct GPU_IndexBuffer : GPU_MemoryBuffer
{
    const uint16_t* Indices() const { return (const uint16_t*)data; }
    int Count() const { return bytes / 2; }
};

// The state a device starts with and returns to on every reset.
void GPU_DefaultStates(uint32_t renderStates[GPU_RS_LIMIT], uint32_t stageStates[GPU_TSS_LIMIT]);

// Checks of the draw calls, shared so that the fake refuses what the real device refuses.
GPU_Result GPU_CheckPrimitive(GPU_Primitive type, int primitiveCount);
// Every index (plus baseVertex) lies in [minIndex, minIndex + vertexCount) and below the
// vertices available.
GPU_Result GPU_CheckIndices(const uint16_t* indices, int indexCount, int baseVertex, int minIndex,
                            int vertexCount, int verticesAvailable);

// The buffer calls, the same in both backends.
GPU_Result GPU_NewVertexBuffer(int bytes, uint32_t format, GPU_VertexBuffer** out);
GPU_Result GPU_NewIndexBuffer(int bytes, GPU_IndexBuffer** out);
GPU_Result GPU_LockBuffer(GPU_MemoryBuffer* buffer, void** data); // the whole buffer
GPU_Result GPU_UnlockBuffer(GPU_MemoryBuffer* buffer);
void GPU_DeleteVertexBuffer(GPU_VertexBuffer* buffer);
void GPU_DeleteIndexBuffer(GPU_IndexBuffer* buffer);

GPU_Adapter* GPU_GLAdapter(WND_Handle window);
GPU_Adapter* GPU_FakeAdapter(GPU_FakeRecord* record);
bool GPU_GLPictureRect(int* x, int* y, int* width, int* height);
void GPU_GLMapWindowPoint(int* x, int* y);
void GPU_GLMapBackBufferPoint(int* x, int* y);

// The screenshot seam: VORTAMBLE_SCREENSHOT=FILE.png writes presented frame
// VORTAMBLE_SCREENSHOT_FRAME (counted from 1; default the last frame presented before exit).
bool GPU_ScreenshotWanted(int frame); // the backend should hand this frame to GPU_ScreenshotTake
void GPU_ScreenshotTake(int frame, const uint8_t* rgba, int width, int height);
// PNG of RGBA8 pixels, top row first, written as 8-bit RGB.
bool GPU_WritePNG(const char* path, const uint8_t* rgba, int width, int height);
