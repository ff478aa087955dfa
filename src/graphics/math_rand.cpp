// The program's one pseudo-random generator and the random numbers drawn from it.
#include "graphics/math.h"

#include <cstdlib>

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

// The next number as a fraction 0..1, 1 excluded.
static float RandFraction()
{
    return (float)(MATH_Rand() % 32767) / 32767.0f;
}

/*
=====================
MATH_RandFloat
=====================
*/
float MATH_RandFloat(float low, float range)
{
    return low + range * RandFraction();
}

/*
=====================
MATH_RandInt
=====================
*/
int MATH_RandInt(int base, int range)
{
    if (range == 0)
        return base;
    float f = RandFraction();
    if (range > 0)
        return base + (int)(f * (float)range);
    // -range of INT_MIN would overflow; its float form is exact.
    return base - (int)(f * -(float)range);
}

/*
=====================
MATH_Chance
=====================
*/
bool MATH_Chance(int percent)
{
    return (MATH_Rand() % 10000) / 100 < percent;
}
