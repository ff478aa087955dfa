// The window's shape: a shaped window where the video driver has shapes, the mask handed to it as
// an alpha surface of the window's size, and the record of the last shape for tests.
#include "platform/rgn.h"
#include "platform/wnd_internal.h"
#include <SDL.h>
#include <SDL_shape.h>
#include <cstring>

static bool s_shaped;
static bool s_recorded;
static bool s_removed;
static RGN_Region s_last;

/*
=====================
WND_CreateShaped

Only the X11 driver has shapes. Such a window must be made shaped from the start; it is hidden
until the device places it, as any other.
=====================
*/
SDL_Window* WND_CreateShaped(const char* title, uint32_t flags)
{
    s_shaped = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0)
        return nullptr;
    SDL_Window* window = SDL_CreateShapedWindow(title, 0, 0, 1, 1, flags);
    if (!window)
        return nullptr;
    s_shaped = SDL_IsShapedWindow(window) == SDL_TRUE;
    return window;
}

void WND_ShapeShutdown()
{
    s_shaped = false;
    s_recorded = false;
    s_removed = false;
    s_last = RGN_Region();
}

bool WND_CanShape()
{
    return s_shaped && WND_Get();
}

/*
=====================
WND_SetShape

The system takes a mask of exactly the window's size: pixels of the window beyond the region are
clear. The mask is made only when the shape changes, never per frame.
=====================
*/
void WND_SetShape(const RGN_Region* region)
{
    s_recorded = true;
    s_removed = region == nullptr;
    if (region)
        s_last = *region;
    else
        s_last = RGN_Region();

    SDL_Window* window = WND_Get();
    if (!s_shaped || !window)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    for (int y = 0; y < h; y++)
    {
        uint8_t* row = (uint8_t*)surface->pixels + (size_t)y * (size_t)surface->pitch;
        for (int x = 0; x < w; x++)
        {
            uint8_t alpha = (!region || RGN_Contains(*region, x, y)) ? 255 : 0;
            row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = 0;
            row[4 * x + 3] = alpha;
        }
    }
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 128;
    // A resize parks a shaped window off the screen and the next shape puts it back where it was
    // before the resize, not where it has been placed since: the place is kept here instead.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_SetWindowShape(window, surface, &mode);
    SDL_FreeSurface(surface);
    int nx = 0, ny = 0;
    SDL_GetWindowPosition(window, &nx, &ny);
    if (nx != x || ny != y)
        SDL_SetWindowPosition(window, x, y);
}

const RGN_Region* WND_LastShape(bool* removed)
{
    if (removed)
        *removed = s_removed;
    return s_recorded ? &s_last : nullptr;
}
