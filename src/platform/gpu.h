// The graphics device of the platform layer: a fixed-function device with render states, one
// texture stage, lights, transforms, vertex and index buffers, drawing, scene calls, the
// cooperative level and reset. Two backends: OpenGL 2.1 on the SDL window, and a recording fake.
#pragma once
#include <cstdint>
#include <cstddef>
#include "platform/sys.h"
#include "platform/wnd.h"

// --- Result codes ------------------------------------------------------------------------------
// The platform layer's result codes (SYS_Result in sys.h, whose names APP_DXErrorName gives).
enum GPU_Result : int32_t
{
    GPU_OK = SYS_OK,
    GPU_ERR_DRIVER = SYS_E_FAIL, // the driver refused
    GPU_ERR_OUT_OF_MEMORY = SYS_E_OUTOFMEMORY,
    GPU_ERR_INVALID_CALL = SYS_E_INVALIDCALL,        // bad arguments or a call out of order
    GPU_ERR_NOT_AVAILABLE = SYS_E_NOTAVAILABLE,      // no video, no context, or nothing to read back
    GPU_ERR_DEVICE_LOST = SYS_E_DEVICELOST,          // taken away; wait until it can be reset
    GPU_ERR_DEVICE_NOT_RESET = SYS_E_DEVICENOTRESET, // may be reset now
};

// --- Render states ----------------------------------------------------------------------------
// Numbers stay below GPU_RS_LIMIT so that a cache can index them directly.
enum GPU_RenderState
{
    GPU_RS_DEPTH_TEST = 1,    // bool
    GPU_RS_DEPTH_WRITE,       // bool
    GPU_RS_DEPTH_FUNC,        // GPU_Compare
    GPU_RS_DEPTH_BIAS,        // int, 0 = none
    GPU_RS_FILL_MODE,         // GPU_Fill
    GPU_RS_SHADE_MODE,        // GPU_Shade
    GPU_RS_CULL_MODE,         // GPU_Cull
    GPU_RS_ALPHA_BLEND,       // bool
    GPU_RS_SRC_BLEND,         // GPU_Blend
    GPU_RS_DEST_BLEND,        // GPU_Blend
    GPU_RS_ALPHA_TEST,        // bool
    GPU_RS_ALPHA_REF,         // 0..255
    GPU_RS_ALPHA_FUNC,        // GPU_Compare
    GPU_RS_LIGHTING,          // bool
    GPU_RS_AMBIENT,           // ARGB colour of the global ambient light
    GPU_RS_SPECULAR,          // bool
    GPU_RS_NORMALIZE_NORMALS, // bool
    GPU_RS_COLOUR_VERTEX,     // bool: vertex colours may feed the lighting
    GPU_RS_DIFFUSE_SOURCE,    // GPU_MaterialSource
    GPU_RS_AMBIENT_SOURCE,    // GPU_MaterialSource
    GPU_RS_FOG_ENABLE,        // bool
    GPU_RS_FOG_COLOUR,        // ARGB
    GPU_RS_FOG_MODE,          // GPU_FogMode
    GPU_RS_FOG_START,         // float bits
    GPU_RS_FOG_END,           // float bits
    GPU_RS_FOG_DENSITY,       // float bits
    GPU_RS_COUNT,
    GPU_RS_LIMIT = 256
};

enum GPU_Compare
{
    GPU_CMP_NEVER = 1,
    GPU_CMP_LESS,
    GPU_CMP_EQUAL,
    GPU_CMP_LESS_EQUAL,
    GPU_CMP_GREATER,
    GPU_CMP_NOT_EQUAL,
    GPU_CMP_GREATER_EQUAL,
    GPU_CMP_ALWAYS
};
enum GPU_Blend
{
    GPU_BLEND_ZERO = 1,
    GPU_BLEND_ONE,
    GPU_BLEND_SRC_COLOUR,
    GPU_BLEND_INV_SRC_COLOUR,
    GPU_BLEND_SRC_ALPHA,
    GPU_BLEND_INV_SRC_ALPHA,
    GPU_BLEND_DEST_ALPHA,
    GPU_BLEND_INV_DEST_ALPHA,
    GPU_BLEND_DEST_COLOUR,
    GPU_BLEND_INV_DEST_COLOUR
};
// Culling names the on-screen winding that is removed: GPU_CULL_CCW removes counter-clockwise
// triangles (front faces are clockwise as the viewer sees them).
enum GPU_Cull
{
    GPU_CULL_NONE = 1,
    GPU_CULL_CW,
    GPU_CULL_CCW
};
enum GPU_Shade
{
    GPU_SHADE_FLAT = 1,
    GPU_SHADE_GOURAUD
};
enum GPU_Fill
{
    GPU_FILL_POINT = 1,
    GPU_FILL_WIREFRAME,
    GPU_FILL_SOLID
};
enum GPU_MaterialSource
{
    GPU_MS_MATERIAL = 0,
    GPU_MS_COLOUR1,
    GPU_MS_COLOUR2
};
enum GPU_FogMode
{
    GPU_FOG_NONE = 0,
    GPU_FOG_EXP,
    GPU_FOG_EXP2,
    GPU_FOG_LINEAR
};

// --- Texture stage states (stage 0 is the only stage) ---------------------------------------
enum GPU_StageState
{
    GPU_TSS_COLOUR_OP = 1, // GPU_TextureOp
    GPU_TSS_COLOUR_ARG1,   // GPU_TextureArg
    GPU_TSS_COLOUR_ARG2,
    GPU_TSS_ALPHA_OP,
    GPU_TSS_ALPHA_ARG1,
    GPU_TSS_ALPHA_ARG2,
    GPU_TSS_ADDRESS_U, // GPU_Address
    GPU_TSS_ADDRESS_V,
    GPU_TSS_MAG_FILTER, // GPU_Filter
    GPU_TSS_MIN_FILTER,
    GPU_TSS_MIP_FILTER, // accepted and kept; textures have one level, so it never samples mips
    GPU_TSS_COUNT,
    GPU_TSS_LIMIT = 128
};
enum
{
    GPU_MAX_STAGES = 8
};
enum GPU_TextureOp
{
    GPU_TOP_DISABLE = 1,
    GPU_TOP_SELECT_ARG1,
    GPU_TOP_SELECT_ARG2,
    GPU_TOP_MODULATE,
    GPU_TOP_MODULATE_2X,
    GPU_TOP_MODULATE_4X,
    GPU_TOP_ADD
};
// At stage 0 "current" is the vertex colour, as "diffuse" is.
enum GPU_TextureArg
{
    GPU_TA_DIFFUSE = 0,
    GPU_TA_CURRENT = 1,
    GPU_TA_TEXTURE = 2
};
enum GPU_Address
{
    GPU_ADDRESS_WRAP = 1,
    GPU_ADDRESS_CLAMP
};
enum GPU_Filter
{
    GPU_FILTER_NONE = 0,
    GPU_FILTER_POINT,
    GPU_FILTER_LINEAR
};

// --- Vertex formats ----------------------------------------------------------------------------
// Bits of a vertex format code; the layout follows the bits in this order: position (3 floats,
// or 4 with rhw for pre-transformed screen pixels), normal (3 floats), colour (ARGB word, blue in
// the lowest byte), one u, v pair.
enum GPU_VertexBits
{
    GPU_VF_XYZ = 0x01,
    GPU_VF_XYZRHW = 0x02, // pre-transformed: x, y in pixels from the top-left (pixel centres on
                          // whole numbers), z is the depth 0..1; never lit
    GPU_VF_NORMAL = 0x04,
    GPU_VF_DIFFUSE = 0x08,
    GPU_VF_TEX1 = 0x10,
};
enum GPU_VertexFormat
{
    GPU_VF_PCT = GPU_VF_XYZ | GPU_VF_DIFFUSE | GPU_VF_TEX1,                  // PCT_Vect, 24 bytes
    GPU_VF_PNCT = GPU_VF_XYZ | GPU_VF_NORMAL | GPU_VF_DIFFUSE | GPU_VF_TEX1, // PNCT_Vect, 36 bytes
    GPU_VF_PRCT = GPU_VF_XYZRHW | GPU_VF_DIFFUSE | GPU_VF_TEX1,              // PRCT_Vect, 28 bytes
};
// Bytes per vertex of a format code (0 for a code without a position).
int GPU_VertexSize(uint32_t format);

enum GPU_Primitive
{
    GPU_PT_TRIANGLE_LIST = 1,
    GPU_PT_TRIANGLE_STRIP,
    GPU_PT_TRIANGLE_FAN,
    GPU_PT_LINE_LIST
};
// Vertices used by count primitives of a type.
int GPU_PrimitiveVertices(GPU_Primitive type, int count);

// --- Transforms, viewport, lights ---------------------------------------------------------
// Matrices are 16 floats row by row in the row-vector convention (p' = p x M, translation in
// the last row); world is applied first, then view, then projection. The projection maps view
// depth to 0..1 (near to far) and y up, left-handed.
enum GPU_TransformType
{
    GPU_TS_WORLD = 0,
    GPU_TS_VIEW,
    GPU_TS_PROJECTION,
    GPU_TS_COUNT
};

struct GPU_Viewport
{
    int x, y, width, height; // pixels from the top-left of the back buffer
    float minZ, maxZ;
};

enum GPU_LightType
{
    GPU_LIGHT_DIRECTIONAL = 3
};
enum
{
    GPU_MAX_LIGHTS = 4
};
// A light record; compare records with memcmp (fill unused fields with zeros).
struct GPU_Light
{
    int32_t type;     // GPU_LightType
    float diffuse[4]; // r, g, b, a
    float specular[4];
    float ambient[4];
    float position[3];
    float direction[3]; // world space, the way the light travels
    float range;
};

// --- Formats, modes, presentation -------------------------------------------------------------
enum GPU_Format
{
    GPU_FORMAT_UNKNOWN = 0,
    GPU_FORMAT_RGB8 = 20,  // 24-bit colour
    GPU_FORMAT_ARGB8 = 21, // 32-bit colour with alpha
    GPU_FORMAT_XRGB8 = 22, // 32-bit colour, alpha unused (reads as opaque)
};

struct GPU_DisplayMode
{
    int width, height, refreshRate;
    int format; // GPU_Format
};

struct GPU_AdapterInfo
{
    char description[512]; // empty when the driver names none
    char driver[512];
};

enum GPU_SwapEffect
{
    GPU_SWAP_COPY_VSYNC = 1,
    GPU_SWAP_FLIP
};

struct GPU_PresentParams
{
    int backBufferWidth, backBufferHeight;
    int backBufferFormat; // GPU_Format
    int backBufferCount;  // 0 = the default, one
    GPU_SwapEffect swapEffect;
    WND_Handle window;
    bool windowed; // false: full screen at the back-buffer size (a real mode switch
                   // where the display offers it, else the desktop with the picture
                   // scaled and letterboxed)
    int depthBits; // the automatic depth buffer: 16 or 24 bits
    bool lockableBackBuffer;
    int refreshRate;     // 0 = default
    int presentInterval; // 0 = default (one vertical blank)
};

// The capability record, filled from the driver's limits; only logged.
struct GPU_Caps
{
    int deviceType, adapterOrdinal;
    int caps, caps2, caps3;
    int presentationIntervals, cursorCaps, devCaps, primitiveMiscCaps, rasterCaps;
    int zCmpCaps, srcBlendCaps, destBlendCaps, alphaCmpCaps, shadeCaps;
    int textureCaps, textureFilterCaps, cubeTextureFilterCaps, volumeTextureFilterCaps;
    int textureAddressCaps, volumeTextureAddressCaps, lineCaps;
    int maxTextureWidth, maxTextureHeight, maxVolumeExtent, maxTextureRepeat, maxTextureAspectRatio;
    int maxAnisotropy;
    float maxVertexW, guardBandLeft, guardBandTop, guardBandRight, guardBandBottom;
    int stencilCaps, fvfCaps, textureOpCaps, maxTextureBlendStages, maxSimultaneousTextures;
    int vertexProcessingCaps, maxActiveLights, maxUserClipPlanes, maxVertexBlendMatrices;
    int maxVertexBlendMatrixIndex;
    float maxPointSize;
    int maxPrimitiveCount, maxVertexIndex, maxStreams, maxStreamStride;
    int vertexShaderVersion, maxVertexShaderConst, pixelShaderVersion;
    float maxPixelShaderValue;
};

enum GPU_ClearFlags
{
    GPU_CLEAR_TARGET = 1,
    GPU_CLEAR_ZBUFFER = 2,
    GPU_CLEAR_STENCIL = 4
};

// --- Resources ------------------------------------------------------------------------------
struct GPU_Texture;      // a texture of one level; survives resets
struct GPU_VertexBuffer; // released by its owner before a reset
struct GPU_IndexBuffer;  // 16-bit indices

// --- The device ------------------------------------------------------------------------------
class GPU_Device
{
  public:
    virtual ~GPU_Device() {}

    virtual GPU_Result GetCaps(GPU_Caps* caps) = 0;
    // GPU_OK, GPU_ERR_DEVICE_LOST or GPU_ERR_DEVICE_NOT_RESET.
    virtual GPU_Result TestCooperativeLevel() = 0;
    // Puts the device into the mode of the parameters. Every state, transform, light, texture
    // binding and buffer binding returns to the device defaults; textures survive. Allowed at
    // any time, also between BeginScene and EndScene (the scene stays open).
    virtual GPU_Result Reset(const GPU_PresentParams& params) = 0;

    virtual GPU_Result BeginScene() = 0;
    virtual GPU_Result EndScene() = 0;
    virtual GPU_Result Present() = 0; // the whole back buffer to the window
    // Clears the viewport's area. Depth is written whatever GPU_RS_DEPTH_WRITE says.
    virtual GPU_Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;
    virtual GPU_Result SetViewport(const GPU_Viewport& viewport) = 0;
    virtual GPU_Result SetTransform(GPU_TransformType type, const float* matrix16) = 0;

    virtual GPU_Result SetRenderState(GPU_RenderState state, uint32_t value) = 0;
    virtual GPU_Result SetStageState(int stage, GPU_StageState state, uint32_t value) = 0;
    // Null unbinds; an unbound stage reads the texture as opaque white.
    virtual GPU_Result SetTexture(int stage, GPU_Texture* texture) = 0;
    virtual GPU_Result SetVertexFormat(uint32_t format) = 0;
    virtual GPU_Result SetLight(int index, const GPU_Light& light) = 0;
    virtual GPU_Result EnableLight(int index, bool on) = 0;

    // Textures from RGBA8 pixels, top row first; GPU_FORMAT_XRGB8 ignores the alpha bytes.
    virtual GPU_Result CreateTexture(int width, int height, GPU_Format format, const uint8_t* rgba,
                                     GPU_Texture** out) = 0;
    virtual void ReleaseTexture(GPU_Texture* texture) = 0;

    virtual GPU_Result CreateVertexBuffer(int bytes, uint32_t format, GPU_VertexBuffer** out) = 0;
    virtual GPU_Result LockVertexBuffer(GPU_VertexBuffer* buffer, void** data) = 0; // whole buffer
    virtual GPU_Result UnlockVertexBuffer(GPU_VertexBuffer* buffer) = 0;
    virtual void ReleaseVertexBuffer(GPU_VertexBuffer* buffer) = 0;
    virtual GPU_Result CreateIndexBuffer(int bytes, GPU_IndexBuffer** out) = 0;
    virtual GPU_Result LockIndexBuffer(GPU_IndexBuffer* buffer, void** data) = 0;
    virtual GPU_Result UnlockIndexBuffer(GPU_IndexBuffer* buffer) = 0;
    virtual void ReleaseIndexBuffer(GPU_IndexBuffer* buffer) = 0;
    virtual GPU_Result SetStreamSource(GPU_VertexBuffer* buffer, int stride) = 0;
    virtual GPU_Result SetIndices(GPU_IndexBuffer* buffer, int baseVertex) = 0;

    // Drawing with the vertex format last set.
    virtual GPU_Result DrawPrimitive(GPU_Primitive type, int startVertex, int primitiveCount) = 0;
    virtual GPU_Result DrawIndexedPrimitive(GPU_Primitive type, int minIndex, int vertexCount, int startIndex,
                                            int primitiveCount) = 0;
    virtual GPU_Result DrawPrimitiveUP(GPU_Primitive type, int primitiveCount, const void* vertices,
                                       int stride) = 0;
    virtual GPU_Result DrawIndexedPrimitiveUP(GPU_Primitive type, int minIndex, int vertexCount,
                                              int primitiveCount, const uint16_t* indices,
                                              const void* vertices, int stride) = 0;

    // The back buffer as RGBA8, top row first, into width x height x 4 bytes (tests, screenshots).
    virtual GPU_Result ReadBackBuffer(uint8_t* rgba, int width, int height) = 0;
};

// The adapter: what the device is made from. The OpenGL adapter makes its context on the given
// window, which must have been created for OpenGL (WND_Create does).
class GPU_Adapter
{
  public:
    virtual ~GPU_Adapter() {}
    virtual GPU_Result GetDisplayMode(GPU_DisplayMode* mode) = 0; // the desktop
    virtual GPU_Result GetInfo(GPU_AdapterInfo* info) = 0;
    virtual GPU_Result CreateDevice(const GPU_PresentParams& params, GPU_Device** out) = 0;
};

// The adapter for a window: the recording fake while one is in use (GPU_UseFake), else OpenGL.
// Null when there is no video. The adapter and its device live for the whole run.
GPU_Adapter* GPU_CreateAdapter(WND_Handle window);

// Where the back buffer lands in the window's drawable (pixels from its top-left): the whole
// drawable, or the letterboxed picture of a scaled full screen. False without a device.
bool GPU_PictureRect(int* x, int* y, int* width, int* height);
// A point of the window (client pixels) as the back-buffer pixel under it: unchanged except in
// a scaled, letterboxed full screen.
void GPU_MapWindowPoint(int* x, int* y);
// The other way: a back-buffer pixel as the window point (client pixels) over it, so that a
// rectangle the game gives in back-buffer pixels (the mouse's confinement) is where it shows.
void GPU_MapBackBufferPoint(int* x, int* y);

// The letterbox arithmetic itself, for a window of ww x wh client pixels whose drawable is
// dw x dh and shows a back buffer of bw x bh: where the picture lands in the drawable, and a
// point mapped from the window to the back buffer and back. Sizes that are not positive, or a
// back buffer the size of the drawable, leave points unchanged.
void GPU_LetterboxRect(int dw, int dh, int bw, int bh, int* x, int* y, int* width, int* height);
void GPU_LetterboxWindowToBack(int ww, int wh, int dw, int dh, int bw, int bh, int* x, int* y);
void GPU_LetterboxBackToWindow(int ww, int wh, int dw, int dh, int bw, int bh, int* x, int* y);

// --- The recording fake ----------------------------------------------------------------------
enum GPU_Call
{
    GPU_CALL_GET_CAPS,
    GPU_CALL_TEST_COOPERATIVE,
    GPU_CALL_RESET,
    GPU_CALL_BEGIN_SCENE,
    GPU_CALL_END_SCENE,
    GPU_CALL_PRESENT,
    GPU_CALL_CLEAR,
    GPU_CALL_SET_VIEWPORT,
    GPU_CALL_SET_TRANSFORM,
    GPU_CALL_SET_RENDER_STATE,
    GPU_CALL_SET_STAGE_STATE,
    GPU_CALL_SET_TEXTURE,
    GPU_CALL_SET_VERTEX_FORMAT,
    GPU_CALL_SET_LIGHT,
    GPU_CALL_ENABLE_LIGHT,
    GPU_CALL_CREATE_TEXTURE,
    GPU_CALL_RELEASE_TEXTURE,
    GPU_CALL_CREATE_VERTEX_BUFFER,
    GPU_CALL_LOCK_VERTEX_BUFFER,
    GPU_CALL_UNLOCK_VERTEX_BUFFER,
    GPU_CALL_RELEASE_VERTEX_BUFFER,
    GPU_CALL_CREATE_INDEX_BUFFER,
    GPU_CALL_LOCK_INDEX_BUFFER,
    GPU_CALL_UNLOCK_INDEX_BUFFER,
    GPU_CALL_RELEASE_INDEX_BUFFER,
    GPU_CALL_SET_STREAM_SOURCE,
    GPU_CALL_SET_INDICES,
    GPU_CALL_DRAW,
    GPU_CALL_DRAW_INDEXED,
    GPU_CALL_DRAW_UP,
    GPU_CALL_DRAW_INDEXED_UP,
    GPU_CALL_READ_BACK_BUFFER,
    GPU_CALL_KINDS
};

// One recorded call: a, b, c, d are the call's integer arguments in order (a state and its
// value, a stage, a state and a value, flags and colour, a primitive type and counts ...);
// z the depth of a clear; object the texture or buffer.
struct GPU_FakeCall
{
    GPU_Call call;
    uint32_t a, b, c, d;
    float z;
    const void* object;
};

enum
{
    GPU_FAKE_MAX_CALLS = 4096,
    GPU_FAKE_MAX_SCRIPT = 32
};

// The fake's record: counts and a list of every device call (the list stops growing when full;
// the counts go on), the state the device holds, and the scripted answers. Zero it, set what a
// test needs, then GPU_UseFake(&record).
struct GPU_FakeRecord
{
    int counts[GPU_CALL_KINDS];
    GPU_FakeCall calls[GPU_FAKE_MAX_CALLS];
    int callCount;

    uint32_t renderState[GPU_RS_LIMIT];
    uint32_t stageState[GPU_TSS_LIMIT];
    GPU_Texture* texture;
    uint32_t vertexFormat;
    GPU_Light lights[GPU_MAX_LIGHTS];
    bool lightEnabled[GPU_MAX_LIGHTS];
    float transforms[GPU_TS_COUNT][16];
    GPU_Viewport viewport;
    GPU_PresentParams lastReset;
    bool inScene;
    int liveTextures, liveVertexBuffers, liveIndexBuffers;
    int primitivesDrawn;

    // Scripted answers: TestCooperativeLevel gives cooperative[0], [1], ... and GPU_OK once the
    // script is used up; the other results are returned by every call of their kind.
    GPU_Result cooperative[GPU_FAKE_MAX_SCRIPT];
    int cooperativeCount, cooperativeNext;
    GPU_Result resetResult, beginSceneResult, createDeviceResult, createTextureResult, displayModeResult,
        infoResult, capsResult;
    GPU_DisplayMode desktop; // a zero size reports 1024 x 768
    GPU_Caps caps;           // a zero texture size reports 4096 x 4096
    char adapterDescription[512];
    char driver[512];

    // Called after every recorded device call, for tests that order device calls among other
    // effects.
    void (*onCall)(const GPU_FakeCall& call, void* user);
    void* user;
};

// Switches GPU_CreateAdapter to the fake (null: back to OpenGL). Devices made before keep their
// backend.
void GPU_UseFake(GPU_FakeRecord* record);
// Forgets the calls and counts of a record, keeping its state and script.
void GPU_FakeClearCalls(GPU_FakeRecord* record);
// Recorded calls of one kind since the last clear, and the n-th of them (null when fewer).
int GPU_FakeCount(const GPU_FakeRecord* record, GPU_Call call);
const GPU_FakeCall* GPU_FakeFind(const GPU_FakeRecord* record, GPU_Call call, int n);
