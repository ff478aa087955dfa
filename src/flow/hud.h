// The in-game interface: the pause overlay with its page and the GO sign, the objectives text, the
// attempt-end pass and pause toggle run inside the interface frame, and the interface's panels.
#pragma once
#include <cstdint>
#include "world/above.h"

enum
{
    HUD_OBJECTIVES_SIZE = 1024,
    HUD_TOOLTIPS = 9 // rows 0..8 of the tooltip text texture
};

// The panels, their controls and the tooltips.
extern float HUD_Alpha;         // 0..0.7: the interface's texts
extern uint8_t HUD_ControlHot;  // the mouse works the speed slider or the menu button
extern uint8_t HUD_MenuEnabled; // the menu button works in this state
extern float HUD_MenuGlow;      // 0..0.5
extern float HUD_MenuFade;      // 0..1
extern float HUD_WindowGlow;    // 0..0.5
extern float HUD_WarnPulse;     // 0..pi
extern float HUD_MarqueeScroll; // the objectives text's first character, as an angle
extern int HUD_TooltipShown;    // -1 none
extern float HUD_TooltipFade;
// The iris picture's environment and the cross-fade from it.
extern int HUD_EyeEnv;
extern float HUD_EyeCrossFade;

extern float HUD_PauseExitFade; // from 1 down to 0 while the quit to the level select closes the iris
extern float HUD_GoTimer;       // 0 off; rises to 1 while the GO sign shows
extern uint8_t HUD_GoSaid;
extern uint8_t HUD_MenuPressed; // Esc or the menu button this frame
extern float HUD_MenuFlash;     // the menu button's flash, 1 when it was pressed
extern char16_t HUD_Objectives[HUD_OBJECTIVES_SIZE];

void HUD_Pause();
// The end of an attempt at the head of the interface frame (restart, tilt or completion with its
// results panel), and the pause toggle at its end. Both act in the playing state only.
void HUD_AttemptEnd();
void HUD_PauseToggle();

// The English objectives of the level's goal terms and the containers' goals, into out (count
// characters). Ball types are named by their wide names.
struct GoalTerm;
void HUD_BuildObjectivesFrom(const GoalTerm* terms, int termCount, const GoalTerm* containerGoals,
                             int containerCount, char16_t* out, int count);

void HUD_Frame();
void HUD_DrawTooltip(int index);
// The slider's speed for a mouse point on it, kept to 0..1, and the percentage shown for a speed.
float HUD_SpeedFromMouse(float x, float y);
int HUD_SpeedPercent(float speed);
// This frame's weights of the environment's picture and of the one it replaces (advances the
// cross-fade).
void HUD_EyeWeights(float closure, bool fadedOut, float* current, float* previous);
void HUD_DrawRing(float cx, float cy, float radius, float width);
// Runs the text along the objectives panel; *scroll is the first character's angle.
void HUD_DrawObjectivesMarquee(const char16_t* text, float alpha, float* scroll, float radius);
void HUD_DrawEye();
void HUD_DrawStarsRow(int stars, const char16_t* text, float x, float y, float alpha, float size);
void HUD_DrawFade(float darkness, float depth, float x1, float y1, float x2, float y2);
