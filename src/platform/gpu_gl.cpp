// The OpenGL device's life: the context on the SDL window, the adapter's desktop mode and
// names, the back buffer, window and full-screen modes, reset, scene, clear, present and the
// capability record.
#include "platform/gpu_gl.h"
#include <cstring>
#include <cstdio>

static GLDevice* s_device = nullptr; // the one device, made on the first CreateDevice

/*
=====================
GetCall

An entry point by its core name, else by its extension name.
=====================
*/
static void* GetCall(const char* name, const char* extensionName)
{
    void* call = SDL_GL_GetProcAddress(name);
    if (!call && extensionName)
        call = SDL_GL_GetProcAddress(extensionName);
    return call;
}

static bool HasExtension(const char* name)
{
    const char* all = (const char*)glGetString(GL_EXTENSIONS);
    if (!all)
        return false;
    size_t length = strlen(name);
    for (const char* p = all; (p = strstr(p, name)) != nullptr; p += length)
        if ((p == all || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

/*
=====================
GLDevice::Open

Looks up the framebuffer entry points and the limits, and makes the white texel that an unbound
stage reads. The context is current on the window.
=====================
*/
bool GLDevice::Open(SDL_Window* win)
{
    window = win;
    fb.genFramebuffers = (PFNGLGENFRAMEBUFFERSPROC)GetCall("glGenFramebuffers", "glGenFramebuffersEXT");
    fb.deleteFramebuffers =
        (PFNGLDELETEFRAMEBUFFERSPROC)GetCall("glDeleteFramebuffers", "glDeleteFramebuffersEXT");
    fb.bindFramebuffer = (PFNGLBINDFRAMEBUFFERPROC)GetCall("glBindFramebuffer", "glBindFramebufferEXT");
    fb.framebufferRenderbuffer = (PFNGLFRAMEBUFFERRENDERBUFFERPROC)GetCall("glFramebufferRenderbuffer",
                                                                           "glFramebufferRenderbufferEXT");
    fb.checkFramebufferStatus =
        (PFNGLCHECKFRAMEBUFFERSTATUSPROC)GetCall("glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
    fb.genRenderbuffers = (PFNGLGENRENDERBUFFERSPROC)GetCall("glGenRenderbuffers", "glGenRenderbuffersEXT");
    fb.deleteRenderbuffers =
        (PFNGLDELETERENDERBUFFERSPROC)GetCall("glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
    fb.bindRenderbuffer = (PFNGLBINDRENDERBUFFERPROC)GetCall("glBindRenderbuffer", "glBindRenderbufferEXT");
    fb.renderbufferStorage =
        (PFNGLRENDERBUFFERSTORAGEPROC)GetCall("glRenderbufferStorage", "glRenderbufferStorageEXT");
    fb.blitFramebuffer = (PFNGLBLITFRAMEBUFFERPROC)GetCall("glBlitFramebuffer", "glBlitFramebufferEXT");
    bool framebuffers =
        HasExtension("GL_ARB_framebuffer_object") ||
        (HasExtension("GL_EXT_framebuffer_object") && HasExtension("GL_EXT_framebuffer_blit"));
    if (!framebuffers || !fb.genFramebuffers || !fb.deleteFramebuffers || !fb.bindFramebuffer ||
        !fb.framebufferRenderbuffer || !fb.checkFramebufferStatus || !fb.genRenderbuffers ||
        !fb.deleteRenderbuffers || !fb.bindRenderbuffer || !fb.renderbufferStorage || !fb.blitFramebuffer)
        return false;

    bgraColours = HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTextureSize = size > 0 ? size : 64;

    static const uint8_t whiteTexel[4] = { 255, 255, 255, 255 };
    glGenTextures(1, &white.name);
    glBindTexture(GL_TEXTURE_2D, white.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whiteTexel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    white.width = white.height = 1;
    white.format = GPU_FORMAT_ARGB8;
    glTexture = white.name;
    return glGetError() == GL_NO_ERROR;
}

/*
=====================
GLDevice::MakeBackBuffer

The back buffer is a framebuffer object of exactly the presentation size, so that drawing,
reading back and screenshots do not depend on what the window system gives the window.
=====================
*/
bool GLDevice::MakeBackBuffer(int width, int height, int depthBits)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return false;
    if (framebuffer && width == backWidth && height == backHeight)
        return true;
    if (!framebuffer)
    {
        fb.genFramebuffers(1, &framebuffer);
        fb.genRenderbuffers(1, &colourBuffer);
        fb.genRenderbuffers(1, &depthBuffer);
    }
    fb.bindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    fb.renderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                           width, height);
    fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    bool complete = fb.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (glGetError() != GL_NO_ERROR || !complete)
    {
        backWidth = backHeight = 0;
        return false;
    }
    backWidth = width;
    backHeight = height;
    return true;
}

/*
=====================
GLDevice::ApplyMode

A window of the back-buffer size, or full screen: the display mode of exactly that size where
the display offers one, else the desktop with the picture scaled into it.
=====================
*/
bool GLDevice::ApplyMode(const GPU_PresentParams& p)
{
    if (p.windowed)
    {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, p.backBufferWidth, p.backBufferHeight);
    }
    else
    {
        int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0)
            display = 0;
        SDL_DisplayMode chosen = {};
        bool found = false;
        int modes = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < modes; i++)
        {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(display, i, &mode) != 0)
                continue;
            if (mode.w == p.backBufferWidth && mode.h == p.backBufferHeight &&
                (!found || (p.refreshRate == 0 ? mode.refresh_rate > chosen.refresh_rate
                                               : mode.refresh_rate == p.refreshRate)))
            {
                chosen = mode;
                found = true;
            }
        }
        bool switched = found && SDL_SetWindowDisplayMode(window, &chosen) == 0 &&
                        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
        if (!switched && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            return false;
    }
    // Both swap effects wait for the vertical blank; a driver without the choice keeps its own.
    SDL_GL_SetSwapInterval(1);
    return true;
}

/*
=====================
GPU_GLPictureRect
=====================
*/
void GLDevice::PictureRect(int* x, int* y, int* width, int* height)
{
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    GPU_LetterboxRect(dw, dh, backWidth, backHeight, x, y, width, height);
}

/*
=====================
GLDevice::MapWindowPoint

A scaled full screen shows the back buffer letterboxed in the desktop: a point of the window
becomes the back-buffer pixel under it, so the mouse works in back-buffer pixels in every mode.
=====================
*/
void GLDevice::MapWindowPoint(int* x, int* y)
{
    if (params.windowed)
        return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    GPU_LetterboxWindowToBack(ww, wh, dw, dh, backWidth, backHeight, x, y);
}

void GLDevice::MapBackBufferPoint(int* x, int* y)
{
    if (params.windowed)
        return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    GPU_LetterboxBackToWindow(ww, wh, dw, dh, backWidth, backHeight, x, y);
}

void GPU_GLMapBackBufferPoint(int* x, int* y)
{
    if (s_device && x && y)
        s_device->MapBackBufferPoint(x, y);
}

void GPU_GLMapWindowPoint(int* x, int* y)
{
    if (s_device && x && y)
        s_device->MapWindowPoint(x, y);
}

bool GPU_GLPictureRect(int* x, int* y, int* width, int* height)
{
    if (!s_device || !x || !y || !width || !height)
        return false;
    s_device->PictureRect(x, y, width, height);
    return true;
}

/*
=====================
GLDevice::Reset
=====================
*/
GPU_Result GLDevice::Reset(const GPU_PresentParams& p)
{
    if (p.backBufferWidth <= 0 || p.backBufferHeight <= 0 || p.window != window)
        return GPU_ERR_INVALID_CALL;
    if (!ApplyMode(p))
        return GPU_ERR_DRIVER;
    int depth = p.depthBits > 0 ? p.depthBits : 24;
    if (framebuffer && (p.depthBits != params.depthBits))
        backWidth = 0; // the depth format changes: make the buffers again
    if (!MakeBackBuffer(p.backBufferWidth, p.backBufferHeight, depth))
        return GPU_ERR_OUT_OF_MEMORY;
    params = p;
    RestoreDefaults();
    return GPU_OK;
}

GPU_Result GLDevice::TestCooperativeLevel()
{
    // An OpenGL context is never taken away.
    return GPU_OK;
}

GPU_Result GLDevice::BeginScene()
{
    if (inScene)
        return GPU_ERR_INVALID_CALL;
    inScene = true;
    return GPU_OK;
}

GPU_Result GLDevice::EndScene()
{
    if (!inScene)
        return GPU_ERR_INVALID_CALL;
    inScene = false;
    return GPU_OK;
}

/*
=====================
GLDevice::Present

Hands the frame to the screenshot seam, then blits the back buffer into the window's drawable
(scaled and letterboxed when the sizes differ) and swaps.
=====================
*/
GPU_Result GLDevice::Present()
{
    if (!framebuffer)
        return GPU_ERR_INVALID_CALL;
    framesPresented++;
    if (GPU_ScreenshotWanted(framesPresented))
    {
        pixels.resize((size_t)backWidth * backHeight * 4);
        if (ReadBackBuffer(pixels.data(), backWidth, backHeight) == GPU_OK)
            GPU_ScreenshotTake(framesPresented, pixels.data(), backWidth, backHeight);
    }

    int x, y, w, h, dw = 0, dh = 0;
    PictureRect(&x, &y, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    fb.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    fb.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (w != dw || h != dh)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    bool same = w == backWidth && h == backHeight;
    fb.blitFramebuffer(0, 0, backWidth, backHeight, x, dh - y - h, x + w, dh - y, GL_COLOR_BUFFER_BIT,
                       same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return GPU_OK;
}

/*
=====================
GLDevice::Clear

Clears the viewport's rectangle. The depth buffer is cleared whatever the depth-write state
says (GL's clear would follow the depth mask), and the mask is put back afterwards.
=====================
*/
GPU_Result GLDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil)
{
    (void)stencil; // the back buffer has no stencil
    GLbitfield mask = 0;
    if (flags & GPU_CLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & GPU_CLEAR_ZBUFFER)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (!mask)
        return flags ? GPU_OK : GPU_ERR_INVALID_CALL;
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, backHeight - (viewport.y + viewport.height), viewport.width, viewport.height);
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                 ((argb >> 24) & 255) / 255.0f);
    glClearDepth(z < 0.0f ? 0.0 : z > 1.0f ? 1.0 : (double)z);
    glDepthMask(GL_TRUE);
    glClear(mask);
    glDepthMask(rs[GPU_RS_DEPTH_WRITE] ? GL_TRUE : GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    return GPU_OK;
}

GPU_Result GLDevice::SetViewport(const GPU_Viewport& v)
{
    if (v.width <= 0 || v.height <= 0 || v.x < 0 || v.y < 0 || v.x + v.width > backWidth ||
        v.y + v.height > backHeight)
        return GPU_ERR_INVALID_CALL;
    viewport = v;
    glViewport(v.x, backHeight - (v.y + v.height), v.width, v.height);
    glDepthRange(v.minZ, v.maxZ);
    projectionDirty = true;
    return GPU_OK;
}

/*
=====================
GLDevice::ReadBackBuffer
=====================
*/
GPU_Result GLDevice::ReadBackBuffer(uint8_t* rgba, int width, int height)
{
    if (!rgba || width != backWidth || height != backHeight || !framebuffer)
        return GPU_ERR_INVALID_CALL;
    fb.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's rows run bottom to top.
    size_t row = (size_t)width * 4;
    std::vector<uint8_t> line(row);
    for (int top = 0, bottom = height - 1; top < bottom; top++, bottom--)
    {
        memcpy(line.data(), rgba + top * row, row);
        memcpy(rgba + top * row, rgba + bottom * row, row);
        memcpy(rgba + bottom * row, line.data(), row);
    }
    return glGetError() == GL_NO_ERROR ? GPU_OK : GPU_ERR_DRIVER;
}

/*
=====================
GLDevice::GetCaps

The record names each supported value of an enumeration by a bit (bit n-1 for value n), and
carries the driver's limits.
=====================
*/
GPU_Result GLDevice::GetCaps(GPU_Caps* caps)
{
    if (!caps)
        return GPU_ERR_INVALID_CALL;
    memset(caps, 0, sizeof *caps);
    GLint value = 0;
    GLfloat range[2] = { 1.0f, 1.0f };
    caps->deviceType = 1;
    caps->presentationIntervals = 1;
    caps->zCmpCaps = caps->alphaCmpCaps = (1 << GPU_CMP_ALWAYS) - 1;
    caps->srcBlendCaps = caps->destBlendCaps = (1 << GPU_BLEND_INV_DEST_COLOUR) - 1;
    caps->shadeCaps = (1 << GPU_SHADE_GOURAUD) - 1;
    caps->textureFilterCaps = (1 << GPU_FILTER_LINEAR) - 1;
    caps->textureAddressCaps = (1 << GPU_ADDRESS_CLAMP) - 1;
    caps->textureOpCaps = (1 << GPU_TOP_ADD) - 1;
    caps->fvfCaps = 1;
    caps->maxTextureWidth = caps->maxTextureHeight = caps->maxTextureAspectRatio = maxTextureSize;
    glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &value);
    caps->maxVolumeExtent = value;
    caps->maxAnisotropy = 1;
    value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
    caps->maxTextureBlendStages = caps->maxSimultaneousTextures = value;
    value = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &value);
    caps->maxActiveLights = value < GPU_MAX_LIGHTS ? value : GPU_MAX_LIGHTS;
    value = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &value);
    caps->maxUserClipPlanes = value;
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    caps->maxPointSize = range[1];
    caps->maxPrimitiveCount = 1 << 24;
    caps->maxVertexIndex = 65535;
    caps->maxStreams = 1;
    caps->maxStreamStride = 255;
    return glGetError() == GL_NO_ERROR ? GPU_OK : GPU_ERR_DRIVER;
}

// --- The adapter ---------------------------------------------------------------------------------

class GLAdapter : public GPU_Adapter
{
  public:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    GPU_Result GetDisplayMode(GPU_DisplayMode* mode) override
    {
        if (!mode)
            return GPU_ERR_INVALID_CALL;
        int display = SDL_GetWindowDisplayIndex(window);
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) != 0)
            return GPU_ERR_NOT_AVAILABLE;
        mode->width = desktop.w;
        mode->height = desktop.h;
        mode->refreshRate = desktop.refresh_rate;
        mode->format = SDL_BITSPERPIXEL(desktop.format) == 24 ? GPU_FORMAT_RGB8 : GPU_FORMAT_XRGB8;
        return GPU_OK;
    }

    GPU_Result GetInfo(GPU_AdapterInfo* info) override
    {
        if (!info)
            return GPU_ERR_INVALID_CALL;
        memset(info, 0, sizeof *info);
        const char* renderer = (const char*)glGetString(GL_RENDERER);
        const char* vendor = (const char*)glGetString(GL_VENDOR);
        const char* version = (const char*)glGetString(GL_VERSION);
        if (!renderer || !version)
            return GPU_ERR_DRIVER;
        snprintf(info->description, sizeof info->description, "%s", renderer);
        snprintf(info->driver, sizeof info->driver, "%s, OpenGL %s", vendor ? vendor : "", version);
        return GPU_OK;
    }

    GPU_Result CreateDevice(const GPU_PresentParams& p, GPU_Device** out) override
    {
        if (!out)
            return GPU_ERR_INVALID_CALL;
        *out = nullptr;
        if (p.window != window)
            return GPU_ERR_INVALID_CALL;
        if (!s_device)
        {
            GLDevice* device = new GLDevice();
            if (!device->Open(window))
            {
                delete device;
                return GPU_ERR_NOT_AVAILABLE;
            }
            s_device = device;
        }
        GPU_Result result = s_device->Reset(p);
        if (result != GPU_OK)
            return result;
        *out = s_device;
        return GPU_OK;
    }
};

static GLAdapter s_adapter;

/*
=====================
GPU_GLAdapter

Makes the OpenGL 2.1 context on the window (once); null without video or a context.
=====================
*/
GPU_Adapter* GPU_GLAdapter(WND_Handle window)
{
    if (!window || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    if (s_adapter.context)
    {
        // One context serves the run; another window (tests make their own) takes it over.
        if (s_adapter.window != window)
        {
            if (SDL_GL_MakeCurrent(window, s_adapter.context) != 0)
                return nullptr;
            s_adapter.window = window;
            if (s_device)
                s_device->window = window;
        }
        return &s_adapter;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return nullptr;
    if (SDL_GL_MakeCurrent(window, context) != 0)
    {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    s_adapter.window = window;
    s_adapter.context = context;
    return &s_adapter;
}
