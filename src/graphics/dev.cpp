// The device's creation and the adapter's log lines, the capability list, and the scene-level
// calls: begin and end, viewport, clear, present.
#include "graphics/dev.h"
#include "graphics/dev_internal.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "core/app.h"
#include "core/cfg.h"
#include "core/log.h"
#include "core/time.h"
#include "graphics/mtl.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "platform/wnd.h"

GPU_Adapter* DEV_D3D = nullptr;
GPU_Device* DEV_Device = nullptr;
GPU_DisplayMode DEV_DesktopMode = {};
char DEV_AdapterName[DEV_ADAPTER_NAME_SIZE] = "No Card Found";
GPU_Viewport DEV_Viewport = { 0, 0, 0, 0, 0.0f, 1.0f };
uint8_t DEV_Lost = 0;

/*
=====================
DEV_PresentParams

The presentation parameters of creation (a 640 x 480 window) and of a reset for the current
mode and size; the back buffer takes the desktop's format, depth is 24 bits.
=====================
*/
GPU_PresentParams DEV_PresentParams(bool creation)
{
    GPU_PresentParams p = {};
    bool windowed = creation || CFG_Windowed;
    p.backBufferWidth = creation ? 640 : CFG_Width;
    p.backBufferHeight = creation ? 480 : CFG_Height;
    p.backBufferFormat = DEV_DesktopMode.format;
    p.backBufferCount = windowed ? 1 : 0;
    p.swapEffect = windowed ? GPU_SWAP_COPY_VSYNC : GPU_SWAP_FLIP;
    p.window = APP_Window;
    p.windowed = windowed;
    p.depthBits = 24;
    p.lockableBackBuffer = true;
    return p;
}

/*
=====================
DEV_Init

Creates the adapter and the device, logging the desktop, the adapter and its capabilities.
Stops at the first failure with DEV_Device left null.
=====================
*/
bool DEV_Init()
{
    DEV_Device = nullptr;
    DEV_D3D = GPU_CreateAdapter(APP_Window);
    if (!DEV_D3D)
        return APP_FatalError("%s requires Microsoft DirectX 8.1 or above.", APP_PRODUCT);

    GPU_Result result = DEV_D3D->GetDisplayMode(&DEV_DesktopMode);
    if (result != GPU_OK)
        return APP_FatalError("DEV_Init : Could read the display mode.(%s)", APP_DXErrorName(result));
    LOG_NewLine();
    LOG_Print("Desktop : %d/%d/%d (Refresh %d)", DEV_DesktopMode.width, DEV_DesktopMode.height,
              DEV_DesktopMode.format, DEV_DesktopMode.refreshRate);

    GPU_AdapterInfo info;
    result = DEV_D3D->GetInfo(&info);
    if (result != GPU_OK)
        return APP_FatalError("DEV_Init : Could not get the adpater info.(%s)", APP_DXErrorName(result));
    if (info.description[0])
        snprintf(DEV_AdapterName, sizeof DEV_AdapterName, "%.*s", (int)sizeof DEV_AdapterName - 1,
                 info.description);
    LOG_Print("Testing Device : '%s'", DEV_AdapterName);
    LOG_Print("Driver : '%s'", info.driver);

    GPU_Device* device = nullptr;
    result = DEV_D3D->CreateDevice(DEV_PresentParams(true), &device);
    if (result != GPU_OK || !device)
        return APP_FatalError("Could not create the DirectX device. (%s)",
                              APP_DXErrorName(result != GPU_OK ? (int32_t)result : (int32_t)GPU_ERR_DRIVER));
    DEV_Device = device;

    GPU_Caps caps;
    result = DEV_Device->GetCaps(&caps);
    if (result == GPU_OK)
        DEV_LogCaps(caps);
    else
        LOG_Print("DEV_Init : Could not read device caps.(%s)", APP_DXErrorName(result));

    RS_Reset();
    SPR_Init();
    return true;
}

/*
=====================
DEV_LogCaps

One line per capability, in the record's order: "  - Name (%d)", or "(%f)" for the reals, with
the three caps words on one line.
=====================
*/
void DEV_LogCaps(const GPU_Caps& caps)
{
    enum Kind
    {
        INT,
        REAL,
        CAPS
    };
    static const struct
    {
        const char* name;
        size_t offset;
        Kind kind;
    } lines[] = {
#define CAP(name, field) { name, offsetof(GPU_Caps, field), INT }
#define REALCAP(name, field)                                                                                 \
    {                                                                                                        \
        name, offsetof(GPU_Caps, field), REAL                                                                \
    }
        CAP("DeviceType", deviceType),
        CAP("AdapterOrdinal", adapterOrdinal),
        { "Caps", offsetof(GPU_Caps, caps), CAPS },
        CAP("PresentationIntervals", presentationIntervals),
        CAP("CursorCaps", cursorCaps),
        CAP("DevCaps", devCaps),
        CAP("PrimitiveMiscCaps", primitiveMiscCaps),
        CAP("RasterCaps", rasterCaps),
        CAP("ZCmpCaps", zCmpCaps),
        CAP("SrcBlendCaps", srcBlendCaps),
        CAP("DestBlendCaps", destBlendCaps),
        CAP("AlphaCmpCaps", alphaCmpCaps),
        CAP("ShadeCaps", shadeCaps),
        CAP("TextureCaps", textureCaps),
        CAP("TextureFilterCaps", textureFilterCaps),
        CAP("CubeTextureFilterCaps", cubeTextureFilterCaps),
        CAP("VolumeTextureFilterCaps", volumeTextureFilterCaps),
        CAP("TextureAddressCaps", textureAddressCaps),
        CAP("VolumeTextureAddressCaps", volumeTextureAddressCaps),
        CAP("LineCaps", lineCaps),
        CAP("MaxTextureWidth", maxTextureWidth),
        CAP("MaxTextureHeight", maxTextureHeight),
        CAP("MaxVolumeExtent", maxVolumeExtent),
        CAP("MaxTextureRepeat", maxTextureRepeat),
        CAP("MaxTextureAspectRatio", maxTextureAspectRatio),
        CAP("MaxAnisotropy", maxAnisotropy),
        REALCAP("MaxVertexW", maxVertexW),
        REALCAP("GuardBandLeft", guardBandLeft),
        REALCAP("GuardBandTop", guardBandTop),
        REALCAP("GuardBandRight", guardBandRight),
        REALCAP("GuardBandBottom", guardBandBottom),
        CAP("StencilCaps", stencilCaps),
        CAP("FVFCaps", fvfCaps),
        CAP("TextureOpCaps", textureOpCaps),
        CAP("MaxTextureBlendStages", maxTextureBlendStages),
        CAP("MaxSimultaneousTextures", maxSimultaneousTextures),
        CAP("VertexProcessingCaps", vertexProcessingCaps),
        CAP("MaxActiveLights", maxActiveLights),
        CAP("MaxUserClipPlanes", maxUserClipPlanes),
        CAP("MaxVertexBlendMatrices", maxVertexBlendMatrices),
        CAP("MaxVertexBlendMatrixIndex", maxVertexBlendMatrixIndex),
        REALCAP("MaxPointSize", maxPointSize),
        CAP("MaxPrimitiveCount", maxPrimitiveCount),
        CAP("MaxVertexIndex", maxVertexIndex),
        CAP("MaxStreams", maxStreams),
        CAP("MaxStreamStride", maxStreamStride),
        CAP("VertexShaderVersion", vertexShaderVersion),
        CAP("MaxVertexShaderConst", maxVertexShaderConst),
        CAP("PixelShaderVersion", pixelShaderVersion),
        REALCAP("MaxPixelShaderValue", maxPixelShaderValue),
#undef CAP
#undef REALCAP
    };
    LOG_NewLine();
    LOG_Print("Logging Device Capabilities :");
    const char* base = (const char*)&caps;
    for (const auto& line : lines)
    {
        if (line.kind == CAPS)
            LOG_Print("  - Caps 1(%d) 2(%d) 3(%d)", caps.caps, caps.caps2, caps.caps3);
        else if (line.kind == REAL)
            LOG_Print("  - %s (%f)", line.name, (double)*(const float*)(base + line.offset));
        else
            LOG_Print("  - %s (%d)", line.name, *(const int*)(base + line.offset));
    }
    LOG_NewLine();
}

/*
=====================
DEV_BeginScene

The frame loops' scene begin. When the scene cannot begin, the frame draws nothing, and the
batches its pre-scene update filled are emptied: they live in frame memory that the next
frame hands out again.
=====================
*/
bool DEV_BeginScene()
{
    if (DEV_Device && DEV_Device->BeginScene() == GPU_OK)
        return true;
    MTL_DiscardAll();
    return false;
}

void DEV_EndScene()
{
    if (DEV_Device)
        DEV_Device->EndScene();
}

void DEV_SetNotReady()
{
    APP_Active = 0;
    APP_Ready = 0;
}

void DEV_SetViewport(int width, int height)
{
    DEV_Viewport.x = 0;
    DEV_Viewport.y = 0;
    DEV_Viewport.width = width == -1 ? CFG_Width : width;
    DEV_Viewport.height = height == -1 ? CFG_Height : height;
    DEV_Viewport.minZ = 0.0f;
    DEV_Viewport.maxZ = 1.0f;
    if (DEV_Device)
        DEV_Device->SetViewport(DEV_Viewport);
}

/*
=====================
DEV_Clear

Any of r, g, b -1 means no colour: with clearZ the depth buffer alone is cleared, without it
nothing. With CFG_TestForHoles the colour flips between magenta and yellow every tenth of a
second of game time, so pixels that nothing draws show.
=====================
*/
void DEV_Clear(bool clearZ, int r, int g, int b)
{
    if (CFG_TestForHoles)
    {
        float tenths = TIME_GameTime * 10.0f;
        long long n = std::isfinite(tenths) && fabsf(tenths) < 1e15f ? (long long)tenths : 0;
        r = 255;
        bool odd = (n & 1) != 0;
        g = odd ? 0 : 255;
        b = odd ? 255 : 0;
    }
    uint32_t colour =
        0xFF000000u | ((uint32_t)(r & 255) << 16) | ((uint32_t)(g & 255) << 8) | (uint32_t)(b & 255);
    bool noColour = r == -1 || g == -1 || b == -1;
    uint32_t flags = clearZ ? (noColour ? GPU_CLEAR_ZBUFFER : GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER)
                            : (noColour ? 0u : (uint32_t)GPU_CLEAR_TARGET);
    if (flags && DEV_Device)
        DEV_Device->Clear(flags, colour, 1.0f, 0);
}

void DEV_Present()
{
    if (DEV_Device)
        DEV_Device->Present();
    WND_FramePresented();
}
