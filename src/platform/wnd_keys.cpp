// The virtual-key table: SDL keycodes and scancodes to the key numbers the game indexes its key
// tables by, and key names for scripted input.
#include "platform/wnd.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Turns keyboard input into the key numbers that window messages carry, starting from an SDL
// keycode, an SDL scancode or a written name. Each lookup works out contiguous ranges by
// arithmetic, then walks a small constant table, and answers 0 when nothing matches. Event
// translation asks by keycode first and by scancode only when that gives 0, so the character of
// the user's layout wins over the key's position. Scripted input enters by name. The lookups
// change no shared state, so they can be called in any order.
struct KeyPair
{
    // A keycode in s_keycodes but a scancode in s_scancodes; the two number spaces overlap, so an
    // entry must not move between the tables.
    int sdl;
    int vk;
};

// Keycodes that are not letters, digits or the contiguous function keys.
static const KeyPair s_keycodes[] = {
    { SDLK_BACKSPACE, VK_BACK },   { SDLK_TAB, VK_TAB },           { SDLK_RETURN, VK_RETURN },
    { SDLK_KP_ENTER, VK_RETURN },  { SDLK_RETURN2, VK_RETURN },    { SDLK_LSHIFT, VK_SHIFT },
    { SDLK_RSHIFT, VK_SHIFT },     { SDLK_LCTRL, VK_CONTROL },     { SDLK_RCTRL, VK_CONTROL },
    { SDLK_LALT, VK_MENU },        { SDLK_RALT, VK_MENU },         { SDLK_PAUSE, 0x13 },
    { SDLK_CAPSLOCK, 0x14 },       { SDLK_ESCAPE, VK_ESCAPE },     { SDLK_SPACE, VK_SPACE },
    { SDLK_PAGEUP, VK_PRIOR },     { SDLK_PAGEDOWN, VK_NEXT },     { SDLK_END, VK_END },
    { SDLK_HOME, VK_HOME },        { SDLK_LEFT, VK_LEFT },         { SDLK_UP, VK_UP },
    { SDLK_RIGHT, VK_RIGHT },      { SDLK_DOWN, VK_DOWN },         { SDLK_PRINTSCREEN, 0x2C },
    { SDLK_INSERT, VK_INSERT },    { SDLK_DELETE, VK_DELETE },     { SDLK_LGUI, 0x5B },
    { SDLK_RGUI, 0x5C },           { SDLK_APPLICATION, 0x5D },     { SDLK_KP_MULTIPLY, VK_MULTIPLY },
    { SDLK_KP_PLUS, VK_ADD },      { SDLK_KP_MINUS, VK_SUBTRACT }, { SDLK_KP_PERIOD, VK_DECIMAL },
    { SDLK_KP_DIVIDE, VK_DIVIDE }, { SDLK_NUMLOCKCLEAR, 0x90 },    { SDLK_SCROLLLOCK, 0x91 },
    { SDLK_SEMICOLON, 0xBA },      { SDLK_EQUALS, VK_OEM_PLUS },   { SDLK_PLUS, VK_OEM_PLUS },
    { SDLK_COMMA, 0xBC },          { SDLK_MINUS, VK_OEM_MINUS },   { SDLK_PERIOD, 0xBE },
    { SDLK_SLASH, 0xBF },          { SDLK_BACKQUOTE, 0xC0 },       { SDLK_LEFTBRACKET, 0xDB },
    { SDLK_BACKSLASH, 0xDC },      { SDLK_RIGHTBRACKET, 0xDD },    { SDLK_QUOTE, 0xDE },
    { SDLK_LESS, 0xE2 },
};

/*
=====================
WND_VirtualKey
=====================
*/
int WND_VirtualKey(int key)
{
    // SDL's letter keycodes are the lowercase characters, the results the uppercase ones: 'c' lies
    // two past SDLK_a, so 0x41 + 2 gives 0x43.
    if (key >= SDLK_a && key <= SDLK_z)
        return 0x41 + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return 0x30 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, hence a second range; the results run on, F13
    // being VK_F12 + 1.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return VK_F12 + 1 + (key - SDLK_F13);
    // SDL places keypad 0 after keypad 9, so it needs its own test below. Keypad 3 gives
    // VK_NUMPAD0 + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return VK_NUMPAD0;
    for (const KeyPair& pair : s_keycodes)
        if (pair.sdl == key)
            return pair.vk;
    // Zero sends the event translation on to the scancode; if that fails too, WND_PostKey drops
    // the key.
    return 0;
}

// The punctuation keys of the standard layout, by position.
static const KeyPair s_scancodes[] = {
    { SDL_SCANCODE_SEMICOLON, 0xBA },  { SDL_SCANCODE_EQUALS, VK_OEM_PLUS },
    { SDL_SCANCODE_COMMA, 0xBC },      { SDL_SCANCODE_MINUS, VK_OEM_MINUS },
    { SDL_SCANCODE_PERIOD, 0xBE },     { SDL_SCANCODE_SLASH, 0xBF },
    { SDL_SCANCODE_GRAVE, 0xC0 },      { SDL_SCANCODE_LEFTBRACKET, 0xDB },
    { SDL_SCANCODE_BACKSLASH, 0xDC },  { SDL_SCANCODE_RIGHTBRACKET, 0xDD },
    { SDL_SCANCODE_APOSTROPHE, 0xDE }, { SDL_SCANCODE_NONUSBACKSLASH, 0xE2 },
};

/*
=====================
WND_VirtualKeyFromScancode
=====================
*/
int WND_VirtualKeyFromScancode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 0x41 + (scancode - SDL_SCANCODE_A);
    // The scancodes run from 1 to 9 with 0 last, unlike the characters, so this range starts at
    // 0x31 and 0 is handled separately.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return 0x31 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return 0x30;
    for (const KeyPair& pair : s_scancodes)
        if (pair.sdl == scancode)
            return pair.vk;
    // The conversion below only sets a bit in the number, so values outside SDL's scancode range
    // are refused first.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    // Keys without a character (function keys, arrows, keypad) have keycodes made from their
    // scancodes.
    return WND_VirtualKey((int)SDL_SCANCODE_TO_KEYCODE(scancode));
}

struct KeyName
{
    const char* name;
    int vk;
};

static const KeyName s_names[] = {
    { "BACK", VK_BACK },     { "BACKSPACE", VK_BACK }, { "TAB", VK_TAB },         { "RETURN", VK_RETURN },
    { "ENTER", VK_RETURN },  { "SHIFT", VK_SHIFT },    { "CONTROL", VK_CONTROL }, { "CTRL", VK_CONTROL },
    { "MENU", VK_MENU },     { "ALT", VK_MENU },       { "ESCAPE", VK_ESCAPE },   { "ESC", VK_ESCAPE },
    { "SPACE", VK_SPACE },   { "PRIOR", VK_PRIOR },    { "PAGEUP", VK_PRIOR },    { "NEXT", VK_NEXT },
    { "PAGEDOWN", VK_NEXT }, { "END", VK_END },        { "HOME", VK_HOME },       { "LEFT", VK_LEFT },
    { "UP", VK_UP },         { "RIGHT", VK_RIGHT },    { "DOWN", VK_DOWN },       { "INSERT", VK_INSERT },
    { "DELETE", VK_DELETE }, { "PLUS", VK_OEM_PLUS },  { "MINUS", VK_OEM_MINUS },
};

/*
=====================
WND_KeyByName
=====================
*/
int WND_KeyByName(const char* name)
{
    if (!name || !name[0])
        return 0;
    // Only two or more characters count as a number, so "5" is the digit key 0x35 while "0x05" is
    // key number 5. Base 0 also reads a leading zero as octal: "010" is 8.
    if (name[0] >= '0' && name[0] <= '9' && name[1])
    {
        char* end = nullptr;
        long value = strtol(name, &end, 0);
        // Trailing text such as "65x" fails, and so does anything outside 1 to 255, the range
        // WND_PostKey accepts.
        if (*end == '\0' && value > 0 && value < 256)
            return (int)value;
        return 0;
    }
    if (!name[1])
    {
        char c = name[0];
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return c;
        return 0;
    }
    // A digit must follow, and a lone "F" has already been taken as the letter. "F5" gives VK_F1 +
    // 4, while "F25" gives 0.
    if ((name[0] == 'F' || name[0] == 'f') && name[1] >= '1' && name[1] <= '9')
    {
        char* end = nullptr;
        long n = strtol(name + 1, &end, 10);
        if (*end == '\0' && n >= 1 && n <= 24)
            return VK_F1 + (int)n - 1;
        return 0;
    }
    for (const KeyName& entry : s_names)
        if (strcasecmp(entry.name, name) == 0)
            return entry.vk;
    return 0;
}
