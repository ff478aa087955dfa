// The cursor image, chosen by a callback whenever input changes.
#include "core/cursor.h"
#include "core/mouse.h"

static void (*s_chooser)();
static bool s_shown = true;

/*
=====================
CURSOR_Init

The images themselves (the arrow, 129 and 130, a missing one replaced by the arrow) are made by
the window layer on first use.
=====================
*/
void CURSOR_Init(void (*chooser)())
{
    s_chooser = chooser;
    if (s_chooser)
        s_chooser();
}

void CURSOR_Update()
{
    if (!s_chooser)
        return;
    if (s_shown)
        s_chooser();
    else
        CURSOR_Set(MOUSE_Outside ? WND_CURSOR_ARROW : WND_CURSOR_NONE);
}

void CURSOR_Show(bool shown)
{
    s_shown = shown;
    CURSOR_Update();
}

void CURSOR_Set(WND_Cursor cursor)
{
    WND_SetCursor(cursor);
}
