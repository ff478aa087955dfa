// Config.txt (install folder, read once) and Settings.txt (data folder, read after it, written
// when the display mode changes).
#pragma once
#include <cstdint>

extern int CFG_Width, CFG_Height;
extern uint8_t CFG_Windowed;
extern uint8_t CFG_TestForHoles;
extern uint8_t CFG_Mute;
extern uint8_t CFG_NoSound;
extern int CFG_XOffset, CFG_YOffset;
extern uint8_t CFG_LogMem;
extern int CFG_Slow;

void CFG_LoadConfig();
// The configured size for the primary screen: 1024 x 768 on a smaller screen becomes 800 x 600
// (CFG_LoadConfig applies it with the desktop's size).
void CFG_FitToScreen(int screenWidth, int screenHeight);
bool CFG_LoadSettings();
// Replaces Settings.txt whole; false (after the fatal report) when it cannot be written.
bool CFG_SaveSettings();
