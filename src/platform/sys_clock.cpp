// The high-resolution counter, and its fixed-step form under VORTAMBLE_FIXED_MS for runs that
// must repeat exactly.
#include "platform/snd_device.h"
#include "platform/sys.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

enum
{
    SYS_FIXED_FREQUENCY = 1000000
}; // the fixed counter counts microseconds

// The fixed counter starts as if the machine had been up for a long time (about 11.5 days), like
// the real one, so the first interval after a timer reset is large.
static const uint64_t SYS_FIXED_ORIGIN = 1000000ull * SYS_FIXED_FREQUENCY;

static int s_fixedState = -1; // -1 not yet read, 0 off, 1 on
static uint64_t s_fixedStep;
static uint64_t s_fixedNow = SYS_FIXED_ORIGIN;

/*
=====================
SYS_FixedClock

VORTAMBLE_FIXED_MS holds a step in milliseconds (decimals allowed, above 0 and at most a
minute); anything else leaves the real counter in use.
=====================
*/
bool SYS_FixedClock()
{
    if (s_fixedState < 0)
    {
        s_fixedState = 0;
        const char* text = getenv("VORTAMBLE_FIXED_MS");
        if (text && text[0])
        {
            char* end = nullptr;
            double ms = strtod(text, &end);
            if (end && *end == 0 && std::isfinite(ms) && ms > 0.0 && ms <= 60000.0)
            {
                s_fixedStep = (uint64_t)llround(ms * 1000.0);
                s_fixedState = s_fixedStep > 0 ? 1 : 0;
            }
        }
    }
    return s_fixedState == 1;
}

uint64_t SYS_Counter()
{
    if (SYS_FixedClock())
        return s_fixedNow;
    return SDL_GetPerformanceCounter();
}

uint64_t SYS_CounterFrequency()
{
    if (SYS_FixedClock())
        return SYS_FIXED_FREQUENCY;
    uint64_t frequency = SDL_GetPerformanceFrequency();
    return frequency ? frequency : 1;
}

void SYS_AdvanceFixedClock()
{
    if (!SYS_FixedClock())
        return;
    s_fixedNow += s_fixedStep;
    SDEV_AdvanceFixed(s_fixedStep);
}
