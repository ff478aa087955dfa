// Stand-ins for the user interface: no widget, splash, language or font exists until the user
// interface is built.
#include "core/pending_ui.h"
#include "core/app.h"

void (*SPL_BeforeDraw)();
void (*SPL_AfterDraw)();

// Waits for the widgets: clears the widget state.
void GUI_Reset() {}

// Waits for the widgets: the sounds of selecting and clicking.
void GUI_SetSounds(const char* select, const char* click, const char* third)
{
    (void)select, (void)click, (void)third;
}

// Waits for the splash sequence: runs the splash pictures in their own frame loop; false only
// when the program was asked to quit meanwhile.
bool SPL_Run()
{
    return !APP_Quit;
}

// Waits for the language file and the fonts. Without a language there is nothing to show; the
// stand-in leaves the run going so that the main loop is reached.
void TXT_Init() {}

// Waits for the text drawing: the per-frame text update.
void TXT_Update() {}
