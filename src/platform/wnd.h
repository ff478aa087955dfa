// The one main window on SDL2: creation, placement, the message queue turned into window
// messages, the accelerator emulation, cursors, capture and clipping, the window shape, and the
// test seams for frames and scripted input. The OpenGL context belongs to the device (DEV_).
#pragma once
#include <cstdint>

struct SDL_Window;
struct RGN_Region;
typedef SDL_Window* WND_Handle;

// Window messages, as the window procedure handles them.
enum WND_Message
{
    WND_MOVE = 1, // lparam: x in the low 16 bits, y in the high 16 bits (signed)
    WND_SIZE,     // wparam: WND_SIZE_RESTORED, WND_SIZE_MINIMISED
    WND_CLOSE,
    WND_KEYDOWN, // wparam: virtual key
    WND_KEYUP,
    WND_CHAR,       // wparam: one UTF-16 unit
    WND_COMMAND,    // wparam: command number (40010, 40011, 40012)
    WND_SYSCOMMAND, // wparam: WND_SC_MAXIMIZE
    WND_LBUTTONDOWN,
    WND_LBUTTONUP,
    WND_RBUTTONDOWN,
    WND_RBUTTONUP,
    WND_MBUTTONDOWN,
    WND_MBUTTONUP, // lparam: client x low 16 bits, y high 16 bits (signed)
    WND_FOCUS,     // wparam 1 gained, 0 lost (informational; focus is polled)
};
enum
{
    WND_SIZE_RESTORED = 0,
    WND_SIZE_MINIMISED = 1
};
enum
{
    WND_SC_MAXIMIZE = 0xF030
};
enum
{
    WND_CMD_F2 = 40010,
    WND_CMD_F1 = 40011,
    WND_CMD_QUIT = 40012
};

typedef intptr_t (*WND_Procedure)(WND_Handle window, int message, uintptr_t wparam, intptr_t lparam);

// A client point packed as the mouse and move messages carry it: x in the low 16 bits, y in the
// high 16 bits, both signed.
inline intptr_t WND_MakePoint(int x, int y)
{
    return (intptr_t)(uint32_t)(((uint32_t)(uint16_t)(int16_t)x) | ((uint32_t)(uint16_t)(int16_t)y << 16));
}
inline int WND_PointX(intptr_t lparam)
{
    return (int16_t)(uint16_t)((uintptr_t)lparam & 0xFFFF);
}
inline int WND_PointY(intptr_t lparam)
{
    return (int16_t)(uint16_t)(((uintptr_t)lparam >> 16) & 0xFFFF);
}

// Virtual-key numbers used by the game.
enum
{
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_MINUS = 0xBD,
};
// SDL keycode to virtual key (0 when the key has none). Letters and digits give their upper-case
// character codes, both Shift keys VK_SHIFT, both Ctrl keys VK_CONTROL, both Alt keys VK_MENU,
// the keypad's Enter VK_RETURN.
int WND_VirtualKey(int sdlKeycode);
// The key at an SDL scancode on the standard layout: used for keys whose keycode has no virtual
// key (the letters of a layout without Latin letters, say).
int WND_VirtualKeyFromScancode(int sdlScancode);
// A key by name ("F5", "ESCAPE", "A", "SHIFT", ...) or by number ("65", "0x41"); 0 when unknown.
int WND_KeyByName(const char* name);

// Modifier keys held with a key transition.
enum
{
    WND_MOD_SHIFT = 1,
    WND_MOD_CTRL = 2,
    WND_MOD_ALT = 4
};
// Posts a key transition as the system delivers it: the accelerator table first (once loaded),
// keys typed with Alt held are system keys the procedure never sees (Alt+F4 closes the window),
// everything else a key-down (repeats too) or key-up message.
void WND_PostKey(int virtualKey, bool down, int modifiers);
// Posts typed text (UTF-8) as character messages, one per UTF-16 unit.
void WND_PostText(const char* utf8);
// Posts a message to the end of the queue (false when the queue is full).
bool WND_Post(int message, uintptr_t wparam, intptr_t lparam);

// Starts SDL video (the offscreen driver works too) and makes the borderless hidden window of
// 1 x 1 pixels, ready for an OpenGL context. False when video or the window cannot be made. A new
// window is told its size and place at once (a restored size message and a move to 0,0).
bool WND_Create(const char* title, WND_Procedure procedure);
// The window is made shaped where the video driver has shapes (X11); elsewhere it stays
// rectangular and shapes are only recorded.
bool WND_CanShape();
// Gives the window its shape: the pixels of region are shown, every other pixel of the window is
// clear (an empty region hides the whole window); null removes the shape (the whole window
// shows). The mask is made at the window's current size, as the system wants it.
void WND_SetShape(const RGN_Region* region);
// The shape last given (for tests): null before the first; *removed tells a removal.
const RGN_Region* WND_LastShape(bool* removed);
// Destroys the window (at exit); video stays up until the process ends.
void WND_Destroy();
WND_Handle WND_Get();
bool WND_HasDisplay();       // a video driver is running
const char* WND_LastError(); // why video or the window could not be made
void WND_SetIcon();          // the program's own icon
void WND_Show(bool shown);
void WND_Place(int x, int y, int width, int height);
void WND_GetPosition(int* x, int* y);
bool WND_HasKeyboardFocus();
// The primary screen's size; starts video when it is not running yet; false when it cannot.
bool WND_DesktopSize(int* width, int* height);

// The accelerator table: until it is loaded F1 and F2 reach the procedure as keys. Once loaded,
// F1 and F2 pressed without Shift, Ctrl or Alt become commands 40011 and 40010 (their key-downs
// are eaten; their key-ups still arrive), and Alt+F4 becomes command 40012.
void WND_LoadAccelerators();
void WND_UnloadAccelerators(); // for tests

// The message pump: true and one message handed to the procedure when one was waiting.
// WND_PumpOne(true) waits for the next message (but returns false at once when quit is set).
bool WND_PumpOne(bool wait, const volatile uint8_t* quit);
// Runs the procedure for a message now (messages the game sends itself).
intptr_t WND_Send(int message, uintptr_t wparam, intptr_t lparam);

// Called after each presented frame: counts frames for VORTAMBLE_FRAMES (posts the close
// message after N) and queues the scripted input of VORTAMBLE_INPUT for the next frame.
// A script line "F what ARGS" is delivered once F frames have been presented (0: before the first):
//   F key K | F keyup K     K a key name (F5, ESCAPE, SHIFT, ALT, ...), one letter or digit (that
//                           key), or a virtual-key number of two or more digits (65, 0x41)
//   F char C                C one character (UTF-8)
//   F move X Y              the cursor at client pixel X, Y
//   F down B X Y | F up B X Y   B left, right or middle, at client pixel X, Y
// Blank lines and lines starting with '#' are skipped; a line that cannot be read is skipped.
void WND_FramePresented();
int WND_FramesPresented();

// One line of scripted input, as read.
enum WND_ScriptKind
{
    WND_SCRIPT_KEY = 1,
    WND_SCRIPT_KEYUP,
    WND_SCRIPT_CHAR,
    WND_SCRIPT_MOVE,
    WND_SCRIPT_DOWN,
    WND_SCRIPT_UP
};
struct WND_ScriptEvent
{
    int frame;
    WND_ScriptKind kind;
    int key; // virtual key, or the button: 0 left, 1 right, 2 middle
    int x, y;
    char text[8]; // the character, UTF-8
};
// False (and the event untouched) for a blank, comment or unreadable line.
bool WND_ParseScriptLine(const char* line, WND_ScriptEvent* event);
// Loads a script (replacing the one of VORTAMBLE_INPUT); false when the file cannot be read.
bool WND_LoadScript(const char* path);

// Mouse.
void WND_CaptureMouse(bool capture);
void WND_ClipCursor(bool clip, int left, int top, int right, int bottom); // back-buffer pixels
// The cursor in client pixels, also outside the window where the system tells it; under scripted
// input the position the script last gave.
bool WND_CursorPosition(int* x, int* y);
// The cursor in screen pixels (under scripted input the script's point in the window as it is
// now); false when it cannot be read.
bool WND_CursorScreenPosition(int* x, int* y);
enum WND_Cursor
{
    WND_CURSOR_NONE = 0,
    WND_CURSOR_ARROW,
    WND_CURSOR_129,
    WND_CURSOR_130
};
void WND_SetCursor(WND_Cursor cursor);
// Moves the system's pointer to the middle of the window's client area (nothing headless).
void WND_CentreCursor();
WND_Cursor WND_CurrentCursor(); // the cursor last set
// The program's own images, built into it: cursors 129 (the game's pointer) and 130 (the pointer
// while a button is held) and icon 107. Pixels row by row, 0xAABBGGRR words; false for an unknown id.
bool WND_Image(int id, const uint32_t** pixels, int* width, int* height, int* hotX, int* hotY);
