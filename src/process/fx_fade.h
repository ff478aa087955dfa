// Screen fades: the whole screen's brightness eased from one value to another over a time and
// drawn over the scene every frame, and a darkening overlay drawn once at a given depth.
#pragma once

extern float FX_Darkness;   // 0 clear, 1 black; brightness is 1 - darkness
extern float FX_FadeFrom;   // brightness at the start of the running fade
extern float FX_FadeTarget; // brightness at its end
extern float FX_FadeTime;   // seconds; 0 when no fade runs
extern float FX_FadeElapsed;

// From the current brightness to target over seconds.
void FX_FadeTo(float target, float seconds);
void FX_Fade(float from, float target, float seconds);
// The brightness at once, no fade running.
void FX_SetFade(float brightness);
bool FX_IsFadedOut();
float FX_GetBrightness();
// Advances the running fade by the real frame time and draws the darkening.
void FX_DrawFade();
void FX_DrawOverlay(float darkness, float depth);
void FX_DrawScreenEffects();
