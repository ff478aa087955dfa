// The random numbers drawn from the program's one generator.
#include "graphics/math.h"

#include <cstdlib>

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
