// The program's one pseudo-random generator. It sits in the foundation because the frame timer
// draws one number on every pass of a frame loop.
#include "core/rand.h"

static uint32_t s_randState = 1;

/*
=====================
MATH_Rand
=====================
*/
int MATH_Rand()
{
    s_randState = s_randState * 214013u + 2531011u;
    return (int)((s_randState >> 16) & 0x7FFF);
}

uint32_t MATH_RandState()
{
    return s_randState;
}
void MATH_SetRandState(uint32_t s)
{
    s_randState = s;
}
