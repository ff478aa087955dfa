// The frame timer: when a frame is due, the capped and smoothed frame time, game and real times.
#include "core/time.h"
#include "core/log.h"
#include "core/rand.h"
#include "platform/sys.h"

enum
{
    TIME_DUE_MS = 10,
    TIME_CAP_MS = 100,
    TIME_RESYNC_FRAMES = 10,
    TIME_CAP_LOGS = 50,
    TIME_RATE_SECONDS = 30
};

static uint64_t s_lastCounter;
static float s_accumulatedMs;
static float s_smoothedMs;
static int s_resync;
static int s_capLogs;
static double s_rateSeconds;
static int s_rateCountdown = TIME_RATE_SECONDS;

/*
=====================
TIME_Reset

The last reading goes back to 0, so the first interval after a reset is the whole running time
of the counter, which the cap turns into exactly 100 ms.
=====================
*/
void TIME_Reset()
{
    TIME_Scale = 1.0f;
    s_lastCounter = 0;
    TIME_GameTime = 0.0f;
    TIME_GameSeconds = 0.0f;
    TIME_FrameSeconds = 0.0f;
    s_rateSeconds = 0.0;
    s_resync = TIME_RESYNC_FRAMES;
}

void TIME_Resync()
{
    s_resync = TIME_RESYNC_FRAMES;
}

/*
=====================
TIME_Update

Called once per pass of every frame loop. It also moves the fixed test clock (which stands still
otherwise) and draws the pass's random number.
=====================
*/
bool TIME_Update()
{
    MATH_Rand();
    SYS_AdvanceFixedClock();

    uint64_t now = SYS_Counter();
    uint64_t frequency = SYS_CounterFrequency();
    if (frequency == 0)
        frequency = 1;
    s_accumulatedMs += (float)((double)(now - s_lastCounter) * 1000.0 / (double)frequency);
    s_lastCounter = now;

    if (s_accumulatedMs < (float)TIME_DUE_MS)
        return false;

    float frameMs = s_accumulatedMs;
    s_accumulatedMs = 0.0f;
    if (frameMs > (float)TIME_CAP_MS)
    {
        if (s_capLogs < TIME_CAP_LOGS)
        {
            s_capLogs++;
            LOG_Print("DeltaTime = %f", (double)frameMs);
        }
        frameMs = (float)TIME_CAP_MS;
    }

    if (s_resync > 0)
    {
        s_resync--;
        s_smoothedMs = frameMs;
    }
    else
        s_smoothedMs = s_smoothedMs + 0.1f * (frameMs - s_smoothedMs);

    TIME_FrameSeconds = s_smoothedMs / 1000.0f;
    TIME_GameSeconds = TIME_FrameSeconds * TIME_Scale;
    TIME_GameTime += TIME_GameSeconds;
    TIME_RealTime += TIME_FrameSeconds;

    s_rateSeconds += TIME_GameSeconds;
    while (s_rateSeconds >= 1.0)
    {
        s_rateSeconds -= 1.0;
        if (--s_rateCountdown <= 0)
        {
            LOG_Print("FPS : %0.1f", (double)(1000.0f / s_smoothedMs));
            s_rateCountdown = TIME_RATE_SECONDS;
        }
    }
    return true;
}
