// The level editor: its view flags, the selection and the parameter fields (declared where the
// lower layers read them), the editor's pass, its panels, the grid and the placing of objects.
#pragma once
#include <cstdint>

#include "flow/above.h"
#include "ui/above.h"
#include "world/above.h"

enum
{
    ED_NAME_MAX = 19,         // letters of a level name typed in SAVE or LOAD
    ED_ENV_SEARCH_STEPS = 100 // environment numbers tried by "-" and "+"
};

// ---- Frame (ed_frame.cpp) ----

extern uint8_t ED_HidePanel; // H hides the panels
extern float ED_BlinkPhase;  // 0..1, the selection's blink clock
extern float ED_Step;        // the panel's step factor: 1, 10 with Ctrl, 0.1 with Shift
extern int ED_TextureDetail; // the detail whose texture dialog is open, -1 none

// The web page of the editor's help, after "https://" and the support host.
extern const char* const ED_HelpPath;

// The container goal, the level goal and the selected detail's texture, as the dialogs set them.
void ED_SetContainerText(const char* text);
void ED_SetLevelText(const char* text);
void ED_SetDetailTexture(const char* text);
// A level name SAVE and LOAD accept: 1 to ED_NAME_MAX letters, digits and blanks, not all blanks.
bool ED_NameIsValid(const char16_t* name);

// ---- Panels (ed_panel.cpp) ----

// The parameter panel, the tool buttons and the level panel with their clicks, the write-back.
void ED_Panels();
// The parameter panel of the current tool and selection with its clicks (part of ED_Panels).
void ED_ParameterPanel();
// The level panel with its clicks (part of ED_Panels).
void ED_LevelPanel();
// Every field kept within its bounds.
void ED_ApplyBounds();
// The fields copied into the selected object.
void ED_WriteBack();
// The environment after the current one going back (-1) or on (+1), the current one when no
// other exists within ED_ENV_SEARCH_STEPS numbers.
int ED_NextEnvironment(int current, int direction);

// ---- Grid and placing (ed_place.cpp) ----

void ED_GridKeys(); // G, digits, S
void ED_DrawGrid();
void ED_SnapToGrid();
// The mouse's move of the frame turned into a floor move in the current gravity's frame.
void ED_DragVector(float mouseDX, float mouseDY, float* dx, float* dz);
void ED_Drag();
void ED_Settle();
void ED_Insert(float px, float pz);
void ED_Delete();
