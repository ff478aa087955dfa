// Keyboard state by virtual key: held and pressed tables, the last key, modifiers, typed character.
#include "core/key.h"
#include "platform/wnd.h"
#include <cstring>

uint8_t KEY_Held[256];
uint8_t KEY_Pressed[256];
int KEY_LastKey;
int KEY_Modifiers;
char16_t KEY_TypedChar[2];

/*
=====================
KEY_Set

Auto-repeated key-downs arrive here again, so a held key repeats as the system repeats it.
=====================
*/
void KEY_Set(int key, bool down)
{
    if (key < 0 || key > 255)
        return;
    if (down)
    {
        KEY_Held[key] = 1;
        KEY_Pressed[key] = 1;
        if (key != VK_RETURN && key != VK_SHIFT && key != VK_CONTROL)
            KEY_LastKey = key;
    }
    else
        KEY_Held[key] = 0;
}

static char16_t (*s_nameCharFilter)(int c, bool allowFileChars);

void KEY_SetNameCharFilter(char16_t (*filter)(int c, bool allowFileChars))
{
    s_nameCharFilter = filter;
}

void KEY_Char(int code)
{
    if (code < 0 || code > 0xFFFF)
    {
        KEY_TypedChar[0] = KEY_TypedChar[1] = 0;
        return;
    }
    KEY_TypedChar[0] = s_nameCharFilter ? s_nameCharFilter(code, false) : 0;
    KEY_TypedChar[1] = s_nameCharFilter ? s_nameCharFilter(code, true) : 0;
}

void KEY_UpdateModifiers()
{
    KEY_Modifiers =
        (KEY_Held[VK_SHIFT] ? 1 : 0) + (KEY_Held[VK_CONTROL] ? 2 : 0) + (KEY_Held[VK_RETURN] ? 4 : 0);
}

void KEY_EndFrame()
{
    memset(KEY_Pressed, 0, sizeof(KEY_Pressed));
    KEY_LastKey = 0;
    KEY_TypedChar[0] = KEY_TypedChar[1] = 0;
}
