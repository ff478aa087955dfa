// The cursor image, chosen by a callback whenever input changes.
#pragma once
#include "platform/wnd.h"

void CURSOR_Init(void (*chooser)());
void CURSOR_Update();
void CURSOR_Show(bool shown);
void CURSOR_Set(WND_Cursor cursor);
