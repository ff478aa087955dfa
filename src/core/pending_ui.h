// Stand-ins for the user interface (widgets, splash, language and fonts) that start-up, the
// frame and the keyboard call until that subsystem is built.
#pragma once

void GUI_Reset();
void GUI_SetSounds(const char* select, const char* click, const char* third);
extern void (*SPL_BeforeDraw)();
extern void (*SPL_AfterDraw)();
bool SPL_Run();
void TXT_Init();
void TXT_Update();
