// The message queue: SDL events turned into window messages, the accelerator emulation, the pump
// and the frame-count seam.
#include "platform/wnd_internal.h"
#include "platform/gpu.h"
#include "platform/sys.h"
#include <SDL.h>
#include <cstdlib>

struct QueuedMessage
{
    int message;
    uintptr_t wparam;
    intptr_t lparam;
};

enum
{
    WND_QUEUE_SIZE = 1024
};

static QueuedMessage s_queue[WND_QUEUE_SIZE];
static int s_head, s_count;
static bool s_accelerators;
static int s_eventMods; // modifiers of the last key event, for the text that follows it
static int s_framesPresented;
static int s_frameLimit = -1; // -1 until VORTAMBLE_FRAMES has been read, 0 when unset

bool WND_Post(int message, uintptr_t wparam, intptr_t lparam)
{
    if (s_count >= WND_QUEUE_SIZE)
        return false;
    QueuedMessage& slot = s_queue[(s_head + s_count) % WND_QUEUE_SIZE];
    slot.message = message;
    slot.wparam = wparam;
    slot.lparam = lparam;
    s_count++;
    return true;
}

static bool Take(QueuedMessage* out)
{
    if (s_count == 0)
        return false;
    *out = s_queue[s_head];
    s_head = (s_head + 1) % WND_QUEUE_SIZE;
    s_count--;
    return true;
}

intptr_t WND_Send(int message, uintptr_t wparam, intptr_t lparam)
{
    WND_Procedure procedure = WND_GetProcedure();
    if (!procedure)
        return 0;
    return procedure(WND_Get(), message, wparam, lparam);
}

void WND_LoadAccelerators()
{
    s_accelerators = true;
}
void WND_UnloadAccelerators()
{
    s_accelerators = false;
}

/*
=====================
WND_PostKey

The accelerator table matches its modifiers exactly: F1 and F2 with none, F4 with Alt alone.
A key-down with Alt held (and the Alt key itself) is a system key that the procedure never sees;
of those only Alt+F4 does something, it closes the window. Key-ups always arrive, so that no key
stays held in the key tables when Alt is pressed while it is down.
=====================
*/
void WND_PostKey(int vk, bool down, int mods)
{
    if (vk <= 0 || vk > 255)
        return;
    bool alt = (mods & WND_MOD_ALT) != 0;
    if (!down)
    {
        if (vk != VK_MENU)
            WND_Post(WND_KEYUP, (uintptr_t)vk, 0);
        return;
    }
    if (s_accelerators)
    {
        if ((vk == VK_F1 || vk == VK_F2) && mods == 0)
        {
            WND_Post(WND_COMMAND, vk == VK_F1 ? WND_CMD_F1 : WND_CMD_F2, 0);
            return;
        }
        if (vk == VK_F4 && mods == WND_MOD_ALT)
        {
            WND_Post(WND_COMMAND, WND_CMD_QUIT, 0);
            return;
        }
    }
    if (alt || vk == VK_MENU)
    {
        if (vk == VK_F4)
            WND_Post(WND_CLOSE, 0, 0);
        return;
    }
    WND_Post(WND_KEYDOWN, (uintptr_t)vk, 0);
}

/*
=====================
WND_PostText
=====================
*/
void WND_PostText(const char* utf8)
{
    if (!utf8)
        return;
    char16_t units[64];
    SYS_Utf8ToUtf16(utf8, units, sizeof(units) / sizeof(units[0]));
    for (int i = 0; units[i]; i++)
        WND_Post(WND_CHAR, units[i], 0);
}

static int ModsOf(Uint16 mod)
{
    return ((mod & KMOD_SHIFT) ? WND_MOD_SHIFT : 0) | ((mod & KMOD_CTRL) ? WND_MOD_CTRL : 0) |
           ((mod & KMOD_ALT) ? WND_MOD_ALT : 0);
}

static bool OurWindow(Uint32 windowID)
{
    SDL_Window* window = WND_Get();
    return window && (windowID == 0 || windowID == SDL_GetWindowID(window));
}

/*
=====================
Translate

One SDL event becomes the window messages it stands for (none, one or several).
=====================
*/
static void Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        WND_Post(WND_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        if (!OurWindow(event.window.windowID))
            break;
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_MOVED:
            WND_Post(WND_MOVE, 0, WND_MakePoint(event.window.data1, event.window.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            WND_Post(WND_SIZE, WND_SIZE_MINIMISED, 0);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            WND_Post(WND_SIZE, WND_SIZE_RESTORED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // The game is never maximised as such: the window manager's maximise is undone and
            // handed on as the maximise command.
            SDL_RestoreWindow(WND_Get());
            WND_Post(WND_SYSCOMMAND, WND_SC_MAXIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            WND_Post(WND_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            WND_Post(WND_FOCUS, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            WND_Post(WND_FOCUS, 0, 0);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        int vk = WND_VirtualKey(event.key.keysym.sym);
        if (!vk)
            vk = WND_VirtualKeyFromScancode(event.key.keysym.scancode);
        s_eventMods = ModsOf(event.key.keysym.mod);
        WND_PostKey(vk, event.type == SDL_KEYDOWN, s_eventMods);
        break;
    }
    case SDL_TEXTINPUT:
        // Characters typed with Alt held are system characters, as their keys are.
        if (!(s_eventMods & WND_MOD_ALT))
            WND_PostText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        if (!OurWindow(event.button.windowID))
            break;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        int message = 0;
        if (event.button.button == SDL_BUTTON_LEFT)
            message = down ? WND_LBUTTONDOWN : WND_LBUTTONUP;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            message = down ? WND_RBUTTONDOWN : WND_RBUTTONUP;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            message = down ? WND_MBUTTONDOWN : WND_MBUTTONUP;
        if (message)
        {
            int x = event.button.x, y = event.button.y;
            GPU_MapWindowPoint(&x, &y);
            WND_Post(message, 0, WND_MakePoint(x, y));
        }
        break;
    }
    default:
        break;
    }
}

/*
=====================
WND_PumpOne
=====================
*/
bool WND_PumpOne(bool wait, const volatile uint8_t* quit)
{
    for (;;)
    {
        QueuedMessage message;
        if (Take(&message))
        {
            WND_Send(message.message, message.wparam, message.lparam);
            return true;
        }
        SDL_Event event;
        if (wait)
        {
            // The wait would never end once nothing is left to come for a program that quits.
            if (quit && *quit)
                return false;
            if (!SDL_WaitEvent(&event))
                return false;
        }
        else if (!SDL_PollEvent(&event))
            return false;
        Translate(event);
    }
}

/*
=====================
WND_FramePresented
=====================
*/
void WND_FramePresented()
{
    if (s_frameLimit < 0)
    {
        const char* text = getenv("VORTAMBLE_FRAMES");
        long n = text ? strtol(text, nullptr, 10) : 0;
        s_frameLimit = (n > 0 && n < 1000000000) ? (int)n : 0;
    }
    s_framesPresented++;
    if (s_frameLimit > 0 && s_framesPresented == s_frameLimit)
        WND_Post(WND_CLOSE, 0, 0);
    WND_ScriptDeliver(s_framesPresented);
}

int WND_FramesPresented()
{
    return s_framesPresented;
}
