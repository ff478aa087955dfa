// The mouse at the window: capture, confinement to a rectangle, the cursor's position and image.
#include "platform/wnd_internal.h"
#include "platform/gpu.h"
#include <SDL.h>

static SDL_Cursor* s_cursors[4]; // by WND_Cursor; the arrow stands in for a missing image
static bool s_cursorsMade;
static int s_current = -1; // the image the system shows
static WND_Cursor s_chosen = WND_CURSOR_ARROW;
static bool s_clipped;
static SDL_Rect s_clip;

void WND_CaptureMouse(bool capture)
{
    if (WND_Get())
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

/*
=====================
WND_ClipCursor

The rectangle comes in back-buffer pixels, as the mouse position goes out: in a scaled full
screen its corners are mapped through the letterbox to the window's. Only a change reaches the
system: the mouse update asks for the same rectangle every frame.
=====================
*/
void WND_ClipCursor(bool clip, int left, int top, int right, int bottom)
{
    SDL_Window* window = WND_Get();
    if (!window)
        return;
    if (!clip || right <= left || bottom <= top)
    {
        if (s_clipped)
            SDL_SetWindowMouseRect(window, nullptr);
        s_clipped = false;
        return;
    }
    GPU_MapBackBufferPoint(&left, &top);
    GPU_MapBackBufferPoint(&right, &bottom);
    SDL_Rect rect = { left, top, right - left, bottom - top };
    if (s_clipped && rect.x == s_clip.x && rect.y == s_clip.y && rect.w == s_clip.w && rect.h == s_clip.h)
        return;
    s_clip = rect;
    s_clipped = SDL_SetWindowMouseRect(window, &rect) == 0;
}

/*
=====================
WND_CursorScreenPosition
=====================
*/
bool WND_CursorScreenPosition(int* x, int* y)
{
    SDL_Window* window = WND_Get();
    if (!window || !WND_HasDisplay())
        return false;
    int cx = 0, cy = 0, wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    if (WND_ScriptCursor(&cx, &cy))
    {
        cx += wx;
        cy += wy;
    }
    else if (WND_Headless())
    {
        SDL_GetMouseState(&cx, &cy);
        cx += wx;
        cy += wy;
    }
    else
        SDL_GetGlobalMouseState(&cx, &cy);
    if (x)
        *x = cx;
    if (y)
        *y = cy;
    return true;
}

/*
=====================
WND_CursorPosition
=====================
*/
bool WND_CursorPosition(int* x, int* y)
{
    int cx = 0, cy = 0;
    if (!WND_ScriptCursor(&cx, &cy))
    {
        SDL_Window* window = WND_Get();
        if (!window || !WND_HasDisplay())
            return false;
        if (WND_Headless())
            SDL_GetMouseState(&cx, &cy);
        else
        {
            int gx = 0, gy = 0, wx = 0, wy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            SDL_GetWindowPosition(window, &wx, &wy);
            cx = gx - wx;
            cy = gy - wy;
        }
        GPU_MapWindowPoint(&cx, &cy);
    }
    if (x)
        *x = cx;
    if (y)
        *y = cy;
    return true;
}

static void MakeCursors()
{
    if (s_cursorsMade || !WND_HasDisplay())
        return;
    s_cursorsMade = true;
    s_cursors[WND_CURSOR_ARROW] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    static const int ids[2] = { 129, 130 };
    for (int i = 0; i < 2; i++)
    {
        const uint32_t* pixels;
        int width, height, hotX, hotY;
        SDL_Cursor* cursor = nullptr;
        if (WND_Image(ids[i], &pixels, &width, &height, &hotX, &hotY))
        {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom((void*)pixels, width, height, 32,
                                                                      width * 4, SDL_PIXELFORMAT_ABGR8888);
            if (surface)
            {
                cursor = SDL_CreateColorCursor(surface, hotX, hotY);
                SDL_FreeSurface(surface);
            }
        }
        s_cursors[WND_CURSOR_129 + i] = cursor;
    }
}

/*
=====================
WND_SetCursor

The choice is kept even without a display; only a change reaches the system.
=====================
*/
void WND_SetCursor(WND_Cursor cursor)
{
    if (cursor < WND_CURSOR_NONE || cursor > WND_CURSOR_130)
        return;
    s_chosen = cursor;
    if (!WND_HasDisplay() || (int)cursor == s_current)
        return;
    MakeCursors();
    s_current = cursor;
    if (cursor == WND_CURSOR_NONE)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor* image = s_cursors[cursor] ? s_cursors[cursor] : s_cursors[WND_CURSOR_ARROW];
    if (image)
        SDL_SetCursor(image);
    SDL_ShowCursor(SDL_ENABLE);
}

WND_Cursor WND_CurrentCursor()
{
    return s_chosen;
}

void WND_MouseShutdown()
{
    SDL_Window* window = WND_Get();
    if (window && s_clipped)
        SDL_SetWindowMouseRect(window, nullptr);
    s_clipped = false;
    for (SDL_Cursor*& cursor : s_cursors)
    {
        if (cursor)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    s_cursorsMade = false;
    s_current = -1;
}
