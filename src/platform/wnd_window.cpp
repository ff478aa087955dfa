// The main window: video start-up, creation, placement, the icon, focus and the desktop size.
#include "platform/wnd_internal.h"
#include <SDL.h>
#include <cstdio>
#include <cstring>

static SDL_Window* s_window;
static WND_Procedure s_procedure;
static bool s_videoStarted;
static char s_error[256];

static void SetError(const char* what)
{
    snprintf(s_error, sizeof(s_error), "%s: %s", what, SDL_GetError());
}

/*
=====================
WND_StartVideo

Video is started on first need: by the desktop size, which the configuration asks for before
the window exists, or by the window itself.
=====================
*/
bool WND_StartVideo()
{
    if (s_videoStarted)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        SetError("SDL video");
        return false;
    }
    s_videoStarted = true;
    return true;
}

bool WND_HasDisplay()
{
    return s_videoStarted;
}
const char* WND_LastError()
{
    return s_error;
}
WND_Handle WND_Get()
{
    return s_window;
}
WND_Procedure WND_GetProcedure()
{
    return s_procedure;
}

bool WND_Headless()
{
    const char* driver = s_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

/*
=====================
WND_Create
=====================
*/
bool WND_Create(const char* title, WND_Procedure procedure)
{
    if (s_window)
        return true;
    if (!WND_StartVideo())
        return false;

    // The pixel format of a window is fixed when it is made, so the device's wishes are given
    // here: double buffered, 24-bit depth, an OpenGL 2.1 compatibility context.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);

    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    s_window = WND_CreateShaped(title ? title : "", flags);
    if (!s_window)
        s_window = SDL_CreateWindow(title ? title : "", 0, 0, 1, 1, flags);
    if (!s_window)
    {
        // No OpenGL on this display: the window still serves input; the device reports the rest.
        s_window =
            SDL_CreateWindow(title ? title : "", 0, 0, 1, 1, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (!s_window)
        {
            SetError("SDL window");
            return false;
        }
    }
    s_procedure = procedure;
    SDL_StartTextInput();
    WND_SetIcon();
    WND_ScriptStart();

    WND_Send(WND_SIZE, WND_SIZE_RESTORED, WND_MakePoint(1, 1));
    WND_Send(WND_MOVE, 0, WND_MakePoint(0, 0));
    return true;
}

/*
=====================
WND_Destroy

The window goes (which gives back a display mode it changed), but video stays up until the
process ends: stopping it would unload the OpenGL driver's libraries, whose own start-up
allocations would then look lost.
=====================
*/
void WND_Destroy()
{
    WND_ScriptStop();
    WND_MouseShutdown();
    if (s_window)
        SDL_DestroyWindow(s_window);
    s_window = nullptr;
    WND_ShapeShutdown();
    s_procedure = nullptr;
}

/*
=====================
WND_SetIcon
=====================
*/
void WND_SetIcon()
{
    const uint32_t* pixels;
    int width, height, hotX, hotY;
    if (!s_window || !WND_Image(107, &pixels, &width, &height, &hotX, &hotY))
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom((void*)pixels, width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(s_window, surface);
    SDL_FreeSurface(surface);
}

void WND_Show(bool shown)
{
    if (!s_window)
        return;
    if (shown)
    {
        SDL_ShowWindow(s_window);
        SDL_RaiseWindow(s_window);
    }
    else
        SDL_HideWindow(s_window);
}

/*
=====================
WND_Place

The size is set only when it changes: resizing a shaped window costs it its place for a moment,
which a drag (a move every frame) must not.
=====================
*/
void WND_Place(int x, int y, int width, int height)
{
    if (!s_window || width <= 0 || height <= 0)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(s_window, &w, &h);
    if (w != width || h != height)
        SDL_SetWindowSize(s_window, width, height);
    SDL_SetWindowPosition(s_window, x, y);
}

void WND_GetPosition(int* x, int* y)
{
    int wx = 0, wy = 0;
    if (s_window)
        SDL_GetWindowPosition(s_window, &wx, &wy);
    if (x)
        *x = wx;
    if (y)
        *y = wy;
}

/*
=====================
WND_HasKeyboardFocus

A driver without a desktop has nobody to take the focus away: its window counts as focused.
=====================
*/
bool WND_HasKeyboardFocus()
{
    if (!s_window)
        return false;
    if (WND_Headless())
        return true;
    return SDL_GetKeyboardFocus() == s_window;
}

bool WND_DesktopSize(int* width, int* height)
{
    if (!WND_StartVideo())
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    if (width)
        *width = mode.w;
    if (height)
        *height = mode.h;
    return true;
}
