// The solver's trace: what a script does to a level, frame by frame, in words a designer reads —
// the objects with their pixels at the first frame of play, then the spheres every few frames.
#include "trace.h"

#include <cmath>
#include <cstdio>

#include "flow/play.h"
#include "sim.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/dor.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"

static void trace_Point(const char* what, int index, float x, float z)
{
    int px = 0, py = 0;
    SIM_PixelOf(x, z, &px, &py);
    printf("  %s %d at (%.1f, %.1f) pixel %d %d\n", what, index, (double)x, (double)z, px, py);
}

/*
=====================
trace_Objects

Every object of the level where it lies now, with the pixel it shows at under this gravity.
=====================
*/
static void trace_Objects()
{
    for (int i = 0; i < CON_ContainerCount; i++)
        trace_Point("container", i, CON_Containers[i].x, CON_Containers[i].z);
    for (int i = 0; i < DOR_Count; i++)
    {
        const Door& d = DOR_Doors[i];
        bool manual = d.onTime == 0 && d.offTime == 0;
        printf("  %s %d (%s)%s\n", d.type == DOR_FORCEFIELD ? "force field" : "door", i,
               manual ? "manual" : "timed", d.on ? " on" : "");
        trace_Point("   end A of", i, d.endA.x, d.endA.z);
        trace_Point("   end B of", i, d.endB.x, d.endB.z);
    }
    for (int i = 0; i < POD_Count; i++)
        trace_Point("pod", i, POD_Pods[i].x, POD_Pods[i].z);
    for (int i = 0; i < MET_Count; i++)
        trace_Point("meter", i, MET_Meters[i].x, MET_Meters[i].z);
    for (int i = 0; i < SHA_Count; i++)
        trace_Point("shape", i, SHA_Shapes[i].x, SHA_Shapes[i].z);
}

/*
=====================
trace_Balls

The spheres, one line each; clickable ones say what a click would do.
=====================
*/
static void trace_Balls()
{
    for (int b = 0; b < BALL_Count; b++)
    {
        const Ball& ball = BALL_Balls[b];
        int px = 0, py = 0;
        SIM_PixelOf(ball.position.x, ball.position.z, &px, &py);
        const BallType& type = BALL_Types[ball.type > 0 && ball.type < BALL_TYPE_ROWS ? ball.type : 0];
        float speed = sqrtf(ball.velocity.x * ball.velocity.x + ball.velocity.z * ball.velocity.z);
        printf("    ball %d %s (%.1f, %.1f) speed %.1f pixel %d %d%s%s\n", b, type.name,
               (double)ball.position.x, (double)ball.position.z, (double)speed, px, py,
               type.behaviour ? " clickable" : "", ball.stopped ? " stopped" : "");
    }
}

void TRACE_Run(const std::vector<WND_ScriptEvent>& events, int frames, int every, unsigned seed)
{
    SimResult r = SIM_Run(events, frames, seed, [&](int frame) {
        if (frame == SIM_PLAY_FRAME)
        {
            printf("first frame of play (%d): objects\n", frame);
            trace_Objects();
        }
        if ((frame - SIM_PLAY_FRAME) % every != 0)
            return;
        printf("frame %d: heading %.0f degrees, time left %.1f s\n", frame, (double)(LVL_Heading * 57.29578f),
               (double)PLAY_GameClock);
        for (int i = 0; i < CON_ContainerCount; i++)
            printf("    container %d holds %d\n", i, CON_Containers[i].countInside);
        trace_Balls();
    });
    if (r.complete)
        printf("complete at frame %d, game time %.2f s of %.0f, %d stars\n", r.frame, (double)r.gameSeconds,
               (double)r.limit, r.stars);
    else
        printf("%s at frame %d, %d of %d goal spheres home\n", r.tilt ? "tilted" : "not complete",
               r.tilt ? r.frame : frames, r.progress, r.need);
}
