// The immediate-mode widgets: the per-frame protocol and ids, the look settings, buttons, image
// buttons, check boxes, labels, panels, the edit box, the slider and the interface sounds.
#pragma once
#include <cstdint>

enum
{
    GUI_MAX_IDS = 100,           // ids run 1..99, then 0
    GUI_EDIT_PASSWORD_MAX = 511, // longer texts are shown as they are
};

extern int GUI_IdCounter;
extern float GUI_WidgetScales[GUI_MAX_IDS];
extern int GUI_PressedId, GUI_PressedAtStart;
extern int GUI_ClickedId;
extern uint8_t GUI_MouseOverThisFrame;
extern uint8_t GUI_MouseOverWidget; // a widget had the mouse in the previous frame
extern uint8_t GUI_HotFlag;
extern int GUI_EditFocus, GUI_EditCaret;
extern uint8_t GUI_EditBoxDrawn;
extern float GUI_CaretTimer;
extern int GUI_DragSlider;
extern int GUI_SelectSound, GUI_ClickSound, GUI_TypeSound; // sample handles, 0 none
// The scroll phase of the dialog panel's texture, advanced by the game flow every frame.
extern float FE_ScreenPhase;

void GUI_BeginFrame();
void GUI_Reset();
void GUI_SetSounds(const char* select, const char* click, const char* typing);

void GUI_SetAlpha(float alpha);
float GUI_GetAlpha();
void GUI_SetAngle(float angle);
void GUI_SetScale(float scale);
void GUI_SetDepth(float z);
void GUI_SetDisabled(bool disabled, bool clickableWhenDisabled);
void GUI_BlockMouse(bool on);

int GUI_NextId();
void GUI_PushId(int base);
void GUI_PopId();

// Buttons write their value into the selection variable, or into GUI_ClickedId without one.
bool GUI_Button(int* selection, int value, const char* text, float x, float y, float width, int hotKey);
// Textures are texture indices; a negative half height makes the button square.
bool GUI_ImageButton(int* selection, int value, int offTexture, int onTexture, float x, float y,
                     float halfWidth, float halfHeight, int hotKey, bool mirror, bool turn90);
void GUI_CheckBox(int* variable, float x, float y, float size);
void GUI_Label(const char* text, float x, float y);
void GUI_Panel(int type, float x1, float y1, float x2, float y2, float alpha);
void GUI_DrawDialogPanel(float x, float y, float halfWidth, float halfHeight, float alpha);
void GUI_DrawButtonFrame(float x, float y, float halfWidth, float halfHeight, float angle, bool hot,
                         bool selected, bool disabled, bool hasSelection);
bool GUI_PlaySelectSound();
bool GUI_PlayClickSound();
bool GUI_PlayTypeSound();

// The text buffer holds at least maxLength characters (the text is kept below maxLength).
bool GUI_EditBox(char16_t* text, int maxLength, float x, float y, float halfWidth, float sizeX, float sizeY,
                 char justify, bool password, bool allowFileChars, bool focusByClick, int caseMode);
bool GUI_EditKeys(char16_t* text, int maxLength, bool multiLine, bool allowFileChars, int* caret,
                  int caseMode);
void GUI_Slider(float* value, const char* label, float x, float y, float halfWidth, int style);
