// The one main window on SDL2: creation, placement, the message queue turned into window
// messages, the accelerator emulation, cursors, capture and clipping, the window shape, and the
// test seams for frames and scripted input. The OpenGL context belongs to the device (DEV_).
#pragma once
#include <cstdint>

struct SDL_Window;
typedef SDL_Window* WND_Handle;

// Window messages, as the window procedure handles them.
enum WND_Message
{
    WND_MOVE = 1,        // lparam: x in the low 16 bits, y in the high 16 bits (signed)
    WND_SIZE,            // wparam: WND_SIZE_RESTORED, WND_SIZE_MINIMISED
    WND_CLOSE,
    WND_KEYDOWN,         // wparam: virtual key
    WND_KEYUP,
    WND_CHAR,            // wparam: one UTF-16 unit
    WND_COMMAND,         // wparam: command number (40010, 40011, 40012)
    WND_SYSCOMMAND,      // wparam: WND_SC_MAXIMIZE
    WND_LBUTTONDOWN, WND_LBUTTONUP,
    WND_RBUTTONDOWN, WND_RBUTTONUP,
    WND_MBUTTONDOWN, WND_MBUTTONUP,  // lparam: client x low 16 bits, y high 16 bits (signed)
    WND_FOCUS,           // wparam 1 gained, 0 lost (informational; focus is polled)
};
enum { WND_SIZE_RESTORED = 0, WND_SIZE_MINIMISED = 1 };
enum { WND_SC_MAXIMIZE = 0xF030 };
enum { WND_CMD_F2 = 40010, WND_CMD_F1 = 40011, WND_CMD_QUIT = 40012 };

typedef intptr_t (*WND_Procedure)(WND_Handle window, int message, uintptr_t wparam, intptr_t lparam);

// Virtual-key numbers used by the game.
enum
{
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
    VK_OEM_PLUS = 0xBB, VK_OEM_MINUS = 0xBD,
};
// SDL keycode to virtual key (0 when the key has none).
int WND_VirtualKey(int sdlKeycode);

// Starts SDL video (the offscreen driver works too) and makes the borderless hidden window of
// 1 x 1 pixels, ready for an OpenGL context. False when video or the window cannot be made.
bool WND_Create(const char* title, WND_Procedure procedure);
WND_Handle WND_Get();
bool WND_HasDisplay();              // a video driver is running (false before WND_Create)
void WND_SetIcon();                 // the program's own icon
void WND_Show(bool shown);
void WND_Place(int x, int y, int width, int height);
void WND_GetPosition(int* x, int* y);
bool WND_HasKeyboardFocus();
bool WND_DesktopSize(int* width, int* height);  // the primary screen; false without video

// The accelerator table: until it is loaded F1 and F2 reach the procedure as keys.
void WND_LoadAccelerators();

// The message pump: true and one message handed to the procedure when one was waiting.
// WND_PumpOne(true) waits for the next message (but returns false at once when quit is set).
bool WND_PumpOne(bool wait, const volatile uint8_t* quit);
// Runs the procedure for a message now (messages the game sends itself).
intptr_t WND_Send(int message, uintptr_t wparam, intptr_t lparam);

// Called after each presented frame: counts frames for VORTAMBLE_FRAMES (posts the close
// message after N) and queues the scripted input of VORTAMBLE_INPUT for the next frame.
void WND_FramePresented();
int WND_FramesPresented();

// Mouse.
void WND_CaptureMouse(bool capture);
void WND_ClipCursor(bool clip, int left, int top, int right, int bottom);  // client pixels
bool WND_CursorPosition(int* x, int* y);   // client pixels, also outside the window
enum WND_Cursor { WND_CURSOR_NONE = 0, WND_CURSOR_ARROW, WND_CURSOR_129, WND_CURSOR_130 };
void WND_SetCursor(WND_Cursor cursor);
