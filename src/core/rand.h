// The program's one pseudo-random generator: 15-bit numbers, one sequence for the whole run.
#pragma once
#include <cstdint>

// state := state x 214013 + 2531011 (mod 2^32); each number is bits 16..30 of the new state
// (0..32767). The state is 1 at start and is never seeded.

int MATH_Rand();
uint32_t MATH_RandState();          // for tests
void MATH_SetRandState(uint32_t s); // for tests
