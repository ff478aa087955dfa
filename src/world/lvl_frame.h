// The world step's physics pass, callable on its own: the frame's ball motion replayed in equal
// sub-steps with every kind's collisions and the impact sounds.
#pragma once

constexpr float LVL_MAX_FRAME_SECONDS = 0.05f; // game seconds of one frame at most
constexpr float LVL_SUBSTEP_SECONDS = 0.005f;  // game seconds of one sub-step at most

// Sub-steps for a frame of game seconds: the whole number of 0.005 s in it, 1..20; 1 while the
// editor view is up.
int LVL_SubStepCount(float gameSeconds);
// Walls, curved walls, pods and meters are tested on every third sub-step and on the last.
bool LVL_SlowKindsInSubStep(int step, int count);
// The sub-step pass of the playing state with count sub-steps (1..20).
void LVL_SubSteps(int count);
