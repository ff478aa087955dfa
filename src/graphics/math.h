// Scalar helpers: the program's one pseudo-random generator, random numbers from it, easing
// curves, clamping, envelopes, count-downs and approach.
#pragma once
#include <cstdint>

#include "core/rand.h"

// low + range x f, f = (R mod 32767) / 32767: 0..1 with 1 excluded.
float MATH_RandFloat(float low, float range);
// range 0: base; range > 0: base + trunc(f x range); range < 0: base - trunc(f x -range).
int MATH_RandInt(int base, int range);
// True when (R mod 10000) / 100 is below percent: 0 never, 100 always.
bool MATH_Chance(int percent);

float MATH_EaseInOut(float x); // 0.5 - 0.5 cos(pi x)
float MATH_EaseOut(float x);   // sin(x pi / 2)
// Clamps the value to 0..1; true when it had to.
bool MATH_Clamp01(float* value);
// 0 outside start..end, rising to 1 at rise, 1 until fall, falling to 0 at end.
float MATH_Envelope(float x, float start, float rise, float fall, float end);
// A running value counts down by the game seconds over duration; true on the frame it reaches 0.
bool MATH_CountDown(float* value, float duration);
// Moves value toward target by step; with damping, slows down within step x damping of it.
void MATH_Approach(float* value, float target, float step, float damping);
