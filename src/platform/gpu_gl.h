// The OpenGL 2.1 device, shared by its two source files: the device object with the state it
// shadows, the back buffer in a framebuffer object, and the framebuffer entry points.
#pragma once
#include "platform/gpu_backend.h"
#include <SDL.h>
#include <SDL_opengl.h>
#include <vector>

// Framebuffer entry points, looked up through SDL when the context is made.
struct GL_FramebufferCalls
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
};

class GLDevice : public GPU_Device
{
  public:
    SDL_Window* window = nullptr;
    GL_FramebufferCalls fb = {};
    bool bgraColours = false; // colour arrays can be read as B, G, R, A bytes
    int maxTextureSize = 0;

    // The back buffer: a framebuffer object of the presentation size, blitted to the window.
    GLuint framebuffer = 0, colourBuffer = 0, depthBuffer = 0;
    int backWidth = 0, backHeight = 0;
    GPU_PresentParams params = {};

    // Shadowed state.
    uint32_t rs[GPU_RS_LIMIT] = {};
    uint32_t tss[GPU_TSS_LIMIT] = {};
    GPU_Texture* texture = nullptr;
    GPU_Texture white = {}; // what an unbound stage reads
    uint32_t vertexFormat = 0;
    GPU_Light lights[GPU_MAX_LIGHTS] = {};
    bool lightOn[GPU_MAX_LIGHTS] = {};
    float transforms[GPU_TS_COUNT][16] = {};
    GPU_Viewport viewport = {};
    GPU_VertexBuffer* stream = nullptr;
    int streamStride = 0;
    GPU_IndexBuffer* indices = nullptr;
    int baseVertex = 0;
    bool inScene = false;
    int framesPresented = 0;

    // What the GL side holds, so draws only change what differs.
    enum MatrixKind
    {
        MATRICES_NONE,
        MATRICES_WORLD,
        MATRICES_SCREEN
    };
    MatrixKind matrixKind = MATRICES_NONE;
    bool projectionDirty = true, modelviewDirty = true, lightsDirty = true;
    bool materialDirty = true;
    int glLighting = -1;
    GLuint glTexture = 0;
    std::vector<uint8_t> scratch; // colour-swapped vertices when BGRA arrays are missing
    std::vector<uint8_t> pixels;  // read-back rows

    bool Open(SDL_Window* window);
    bool MakeBackBuffer(int width, int height, int depthBits);
    bool ApplyMode(const GPU_PresentParams& params);
    void RestoreDefaults();
    void ApplyRenderState(GPU_RenderState state);
    void ApplyCombine();
    void PictureRect(int* x, int* y, int* width, int* height);
    void MapWindowPoint(int* x, int* y);
    void MapBackBufferPoint(int* x, int* y);
    // Everything a draw needs; false when the draw cannot be made.
    bool PrepareDraw(int stride);
    bool BindArrays(const uint8_t* vertices, int stride, int vertexCount);

    GPU_Result GetCaps(GPU_Caps* caps) override;
    GPU_Result TestCooperativeLevel() override;
    GPU_Result Reset(const GPU_PresentParams& params) override;
    GPU_Result BeginScene() override;
    GPU_Result EndScene() override;
    GPU_Result Present() override;
    GPU_Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    GPU_Result SetViewport(const GPU_Viewport& viewport) override;
    GPU_Result SetTransform(GPU_TransformType type, const float* matrix16) override;
    GPU_Result SetRenderState(GPU_RenderState state, uint32_t value) override;
    GPU_Result SetStageState(int stage, GPU_StageState state, uint32_t value) override;
    GPU_Result SetTexture(int stage, GPU_Texture* texture) override;
    GPU_Result SetVertexFormat(uint32_t format) override;
    GPU_Result SetLight(int index, const GPU_Light& light) override;
    GPU_Result EnableLight(int index, bool on) override;
    GPU_Result CreateTexture(int width, int height, GPU_Format format, const uint8_t* rgba,
                             GPU_Texture** out) override;
    void ReleaseTexture(GPU_Texture* texture) override;
    GPU_Result CreateVertexBuffer(int bytes, uint32_t format, GPU_VertexBuffer** out) override;
    GPU_Result LockVertexBuffer(GPU_VertexBuffer* buffer, void** data) override;
    GPU_Result UnlockVertexBuffer(GPU_VertexBuffer* buffer) override;
    void ReleaseVertexBuffer(GPU_VertexBuffer* buffer) override;
    GPU_Result CreateIndexBuffer(int bytes, GPU_IndexBuffer** out) override;
    GPU_Result LockIndexBuffer(GPU_IndexBuffer* buffer, void** data) override;
    GPU_Result UnlockIndexBuffer(GPU_IndexBuffer* buffer) override;
    void ReleaseIndexBuffer(GPU_IndexBuffer* buffer) override;
    GPU_Result SetStreamSource(GPU_VertexBuffer* buffer, int stride) override;
    GPU_Result SetIndices(GPU_IndexBuffer* buffer, int baseVertex) override;
    GPU_Result DrawPrimitive(GPU_Primitive type, int startVertex, int primitiveCount) override;
    GPU_Result DrawIndexedPrimitive(GPU_Primitive type, int minIndex, int vertexCount, int startIndex,
                                    int primitiveCount) override;
    GPU_Result DrawPrimitiveUP(GPU_Primitive type, int primitiveCount, const void* vertices,
                               int stride) override;
    GPU_Result DrawIndexedPrimitiveUP(GPU_Primitive type, int minIndex, int vertexCount, int primitiveCount,
                                      const uint16_t* indices, const void* vertices, int stride) override;
    GPU_Result ReadBackBuffer(uint8_t* rgba, int width, int height) override;
};
