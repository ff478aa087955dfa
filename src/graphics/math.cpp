// Easing curves, clamping, envelopes, count-downs and approach.
#include "graphics/math.h"

#include <cmath>
#include <numbers>

#include "core/time.h"

// Works on plain floats and keeps no state between calls. The clamp, count-down and approach
// change the caller's value in place, and only the count-down reads the clock, through
// TIME_GameSeconds.
static const float PI_F = std::numbers::pi_v<float>;

float MATH_EaseInOut(float x)
{
    // Flat at both ends; past 1 the curve turns back, so x = 2 gives 0 again.
    return 0.5f - 0.5f * cosf(PI_F * x);
}
float MATH_EaseOut(float x)
{
    return sinf(x * PI_F / 2.0f);
}

/*
=====================
MATH_Clamp01
=====================
*/
bool MATH_Clamp01(float* value)
{
    if (*value < 0.0f)
    {
        *value = 0.0f;
        return true;
    }
    if (*value > 1.0f)
    {
        *value = 1.0f;
        return true;
    }
    return false;
}

/*
=====================
MATH_Envelope
=====================
*/
float MATH_Envelope(float x, float start, float rise, float fall, float end)
{
    // These early exits also keep both divisions below off zero: a ramp is reached only when its
    // width is positive, even with rise equal to start.
    if (x <= start || x >= end)
        return 0.0f;
    if (x < rise)
        return (x - start) / (rise - start);
    if (x <= fall)
        return 1.0f;
    return 1.0f - (x - fall) / (end - fall);
}

/*
=====================
MATH_CountDown

Only a running (positive) value counts; it reports true once, on the frame it reaches 0.
=====================
*/
bool MATH_CountDown(float* value, float duration)
{
    if (*value <= 0.0f)
        return false;
    *value -= TIME_GameSeconds / duration;
    if (*value <= 0.0f)
    {
        *value = 0.0f;
        return true;
    }
    return false;
}

/*
=====================
MATH_Approach
=====================
*/
void MATH_Approach(float* value, float target, float step, float damping)
{
    float gap = fabsf(*value - target);
    // With step 2, damping 4 and gap 4, 8 > 4 cuts the step to 1, a quarter of the gap.
    if (damping != 0.0f && step * damping > gap)
        step = gap / damping;
    if (*value > target)
    {
        *value -= step;
        if (*value < target)
            *value = target;
    }
    else if (*value < target)
    {
        *value += step;
        if (*value > target)
            *value = target;
    }
}
