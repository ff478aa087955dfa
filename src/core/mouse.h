// Mouse state as fractions of the client area, per-button held and pressed flags, double click.
#pragma once
#include <cstdint>

extern float MOUSE_X, MOUSE_Y;
extern float MOUSE_DX, MOUSE_DY;
extern uint8_t MOUSE_Outside;
extern uint8_t MOUSE_LeftHeld, MOUSE_LeftPressed;
extern uint8_t MOUSE_MiddleHeld, MOUSE_MiddlePressed;
extern uint8_t MOUSE_RightHeld, MOUSE_RightPressed;
extern uint8_t MOUSE_DoubleClick;

void MOUSE_Button(int message, intptr_t lparam, bool hasPosition);
void MOUSE_Update();
void MOUSE_Reset();
