// Keyboard state by virtual key, polled by the whole program.
#pragma once
#include <cstdint>

extern uint8_t KEY_Held[256];
extern uint8_t KEY_Pressed[256];
extern int KEY_LastKey;
extern int KEY_Modifiers;         // 1 Shift, 2 Ctrl, 4 Return
extern char16_t KEY_TypedChar[2]; // [0] strict (file-name safe), [1] permissive

void KEY_Set(int key, bool down);
void KEY_Char(int code);
// The language decides which characters a typed name may hold; start-up hands its test here
// (until then nothing typed counts as a name character).
void KEY_SetNameCharFilter(char16_t (*filter)(int c, bool allowFileChars));
void KEY_UpdateModifiers();
void KEY_EndFrame();
