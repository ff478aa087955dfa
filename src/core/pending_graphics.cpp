// Stand-ins for the graphics engine until it lands. Until the device is built, the window gets a
// plain OpenGL context that each frame clears and presents, so frames are counted and the window
// shows.
#include "core/pending_graphics.h"

#include "core/app.h"
#include "core/cfg.h"
#include "core/cursor.h"
#include "core/log.h"
#include <SDL.h>
#include <GL/gl.h>

// Waiting for the device (src/graphics/), which reads the adapter's description into it.
char DEV_AdapterName[DEV_ADAPTER_NAME_SIZE] = "No Card Found";

// Waiting for the device's lost-device test; until then no device exists to be lost.
uint8_t DEV_Lost = 0;

/*
=====================
SetToWindowed

Waiting for the device (src/graphics/), which replaces this. Until it exists the program never
runs full screen, so only the cursor is shown, as the real switch always does.
=====================
*/
void SetToWindowed()
{
    CURSOR_Show(true);
}

static SDL_GLContext s_context;

// Waits for the screen quads: sets rhw on the screen quad's corners.
void SPR_Init() {}
// Waits for the state cache: forgets every cached state.
void RS_Reset() {}
// Waits for the materials: empties the material table.
void MTL_Init() {}
// Waits for the meshes: empties the mesh table.
void MESH_Reset() {}
// Waits for the puppets: empties the puppet and animation tables.
void PUP_Reset() {}
// Waits for the matrix helpers: makes the shared identity matrix.
void MTX_InitIdentity() {}
// Waits for the texture table: clears every slot.
void TEX_Init() {}

/*
=====================
DEV_Init

Stands in for the device's creation: an OpenGL context on the window when the display offers
one; without it frames are still counted, nothing is drawn.
=====================
*/
bool DEV_Init()
{
    if (!APP_Window)
        return false;
    s_context = SDL_GL_CreateContext(APP_Window);
    if (!s_context)
        LOG_Print("No OpenGL context : %s", SDL_GetError());
    else
        SDL_GL_SetSwapInterval(1);
    return true;
}

/*
=====================
DEV_Begin

Stands in for the first reset into the configured mode: the window at the configured size,
centred on the desktop with the configured offsets, shown; full screen waits for the device.
=====================
*/
void DEV_Begin()
{
    int desktopW = CFG_Width, desktopH = CFG_Height;
    WND_DesktopSize(&desktopW, &desktopH);
    APP_WindowX = (desktopW - CFG_Width) / 2 + CFG_XOffset;
    APP_WindowY = (desktopH - CFG_Height) / 2 + CFG_YOffset;
    WND_Place(APP_WindowX, APP_WindowY, CFG_Width, CFG_Height);
    WND_Show(true);
    APP_Active = 1;
    APP_Ready = 1;
}

// Waits for the device: resets it for the current mode and size (the window stays as it is).
void DEV_Reset(const char* reason)
{
    (void)reason;
}

// Waits for the device: tests for a lost device; the stand-in's context is never lost.
bool TestRestore()
{
    return true;
}

void DEV_SetNotReady()
{
    APP_Active = 0;
    APP_Ready = 0;
}

// Waits for the device: begins the scene (a context has nothing to begin).
bool DEV_BeginScene()
{
    return true;
}

// Waits for the device: ends the scene.
void DEV_EndScene() {}

void DEV_SetViewport(int width, int height)
{
    if (!s_context)
        return;
    glViewport(0, 0, width < 0 ? CFG_Width : width, height < 0 ? CFG_Height : height);
}

void DEV_Clear(bool clearDepth, int r, int g, int b)
{
    if (!s_context)
        return;
    GLbitfield mask = clearDepth ? GL_DEPTH_BUFFER_BIT : 0;
    if (r >= 0)
    {
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
}

void DEV_Present()
{
    if (s_context)
        SDL_GL_SwapWindow(APP_Window);
    WND_FramePresented();
}

// Waits for the texture table: adds a name to the point-filter list.
void TEX_AddPointFiltered(const char* name)
{
    (void)name;
}

// Waits for the texture table: the slot of a content id (0, none, until textures exist).
int TEX_Find(const char* id)
{
    (void)id;
    return 0;
}

// Waits for the texture table: binds a slot's texture to a stage.
void TEX_Bind(int index, int stage)
{
    (void)index;
    (void)stage;
}

// Waits for the state cache: sets a blend mode.
void RS_SetBlend(int mode)
{
    (void)mode;
}

// Waits for the state cache: the per-frame default states.
void RS_SetDefaults() {}

// Waits for the materials: the material of a content id (0, none, until materials exist).
int MTL_Find(const char* id)
{
    (void)id;
    return 0;
}

// Waits for the camera: moves the camera.
void CAM_Update() {}
// Waits for the camera: sends its matrices.
void CAM_Apply() {}
// Waits for the puppets: advances their animations.
void PUP_UpdateAll() {}

// Wait for the screen quads: fill and draw the screen quad.
void SPR_SetRect(float left, float top, float right, float bottom)
{
    (void)left, (void)top, (void)right, (void)bottom;
}
void SPR_SetZ(float z)
{
    (void)z;
}
void SPR_SetColour(float r, float g, float b, float a)
{
    (void)r, (void)g, (void)b, (void)a;
}
void SPR_SetUV(float left, float top, float right, float bottom)
{
    (void)left, (void)top, (void)right, (void)bottom;
}
void SPR_Draw() {}
