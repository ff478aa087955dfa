// Moving the system's pointer: the device puts it in the middle of the window after placing it.
#include "platform/wnd_internal.h"

#include <SDL.h>

void WND_CentreCursor()
{
    SDL_Window* window = WND_Get();
    if (!window || WND_Headless())
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_WarpMouseInWindow(window, w / 2, h / 2);
}
