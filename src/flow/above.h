// Names of the level editor that the game flow reads or calls. They are defined by the editor
// (its defining module includes this header so the declarations are checked); the game flow never
// includes a header of the editor's. The editor's view flags are the world's (world/above.h).
#pragma once
#include <cstdint>
#include "world/above.h"

extern uint8_t ED_ShowHelp; // the editor's help page shows over the editor

// The editor's pass of the playing state while its view is up.
void ED_Frame();
// Starts the frame's picking of level objects under the pointer.
void ED_BeginPick();
// The action button of an editor dialog (states 9 to 13 and 15) with the entry field's text; false
// keeps the dialog open (a refused name, a missing level, a failed write).
bool ED_DialogAction(int state, const char16_t* text);
