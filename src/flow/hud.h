// The in-game interface: the pause overlay with its page and the GO sign, the objectives text, the
// attempt-end pass and pause toggle run inside the interface frame, and the interface's panels.
#pragma once
#include <cstdint>
#include "world/above.h"

enum
{
    HUD_OBJECTIVES_SIZE = 1024
};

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
void HUD_DrawRing(float cx, float cy, float radius, float width);
// Runs the text along the objectives panel; *scroll is the first character's angle.
void HUD_DrawObjectivesMarquee(const char16_t* text, float alpha, float* scroll, float radius);
void HUD_DrawEye();
void HUD_DrawStarsRow(int stars, const char16_t* text, float x, float y, float alpha, float size);
void HUD_DrawFade(float darkness, float depth, float x1, float y1, float x2, float y2);
