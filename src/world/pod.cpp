// Pods: the pod types, the pod table, the body that pushes balls out, and the per-frame pass
// that shakes, sounds the alarm, moves the queue, launches, turns, bursts and draws each pod.
#include "world/pod.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "audio/snd.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "process/pfx.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/ball_update.h"
#include "world/env.h"
#include "world/lvl.h"

static const float POD_PI = 3.14159265f;
static const float POD_BODY_SCALE = 0.95f;   // the body post, in pod radii
static const float POD_QUEUE_SPACING = 0.7f; // between queued balls, in pod radii
static const float POD_BALL_SCALE = 0.35f;   // a queued ball's radius, in pod radii
static const float POD_PROBE_SCALE = 1.5f;   // room asked for at the mouth, in ball radii
static const float POD_GROWN_SCALE = 1.6f;   // a launched ball grows to this times its radius
static const float POD_LAUNCH_SPEED = 150.0f;
static const float POD_MIN_INTERVAL = 0.25f;  // seconds between launches at the least
static const float POD_MOVE_TIME = 0.2f;      // the queue turns in and moves up over this
static const float POD_MECHANISM_LEAD = 0.3f; // the mechanism sounds this long before a launch
static const float POD_PRESSURE_TIME = 3.0f;  // seconds of blocking to burst
static const float POD_ALARM_PRESSURE = 0.01f;
static const float POD_BURST_RADIUS = 15.0f;
static const float POD_FLASH_TIME = 0.4f;
static const int POD_BALL_LIMIT = 95; // pods hold fire while this many balls exist
static const int POD_PICK_DRAWS = 100;

#define POD_END BALL_TYPE_MAX
PodType POD_Types[POD_TYPE_ROWS] = {
    { "Metal", { BALL_TYPE_METAL, POD_END }, 0 },
    { "Red", { BALL_TYPE_RED, POD_END }, 0 },
    { "Green", { BALL_TYPE_GREEN, POD_END }, 0 },
    { "Blue", { BALL_TYPE_BLUE, POD_END }, 0 },
    { "Yellow", { BALL_TYPE_YELLOW, POD_END }, 0 },
    { "Colors", { BALL_TYPE_RED, BALL_TYPE_GREEN, BALL_TYPE_BLUE, BALL_TYPE_YELLOW, POD_END }, 0 },
    { "Bubble", { BALL_TYPE_BUBBLE, POD_END }, 0 },
    { "Ice", { BALL_TYPE_ICE, POD_END }, 0 },
    { "Fire", { BALL_TYPE_FIRE, POD_END }, 0 },
    { "FireIce", { BALL_TYPE_FIRE, BALL_TYPE_ICE, POD_END }, 0 },
    { "RGB", { BALL_TYPE_RED, BALL_TYPE_GREEN, BALL_TYPE_BLUE, POD_END }, 0 },
    { "RedBlue", { BALL_TYPE_RED, BALL_TYPE_BLUE, POD_END }, 0 },
    { nullptr, { POD_END }, 0 },
};
#undef POD_END

int POD_TypeCount;
Pod POD_Pods[POD_MAX_PODS];
int POD_Count;

void POD_CountTypes()
{
    POD_TypeCount = 0;
    while (POD_TypeCount < POD_TYPE_ROWS && POD_Types[POD_TypeCount].name)
    {
        PodType& t = POD_Types[POD_TypeCount++];
        t.count = 0;
        while (t.count < POD_MAX_TYPE_BALLS && t.balls[t.count] != BALL_TYPE_MAX)
            t.count++;
    }
}

int POD_TypeByName(const char* name)
{
    if (!name)
        return 0;
    for (int i = 0; i < POD_TypeCount; i++)
        if (strcasecmp(POD_Types[i].name, name) == 0)
            return i;
    return 0;
}

/*
=====================
POD_PickContent

Draws entries of the type's list not yet taken in this round, so the list is used up in a random
order before any entry repeats. Should a hundred draws all hit taken entries, a new round starts
with one more draw.
=====================
*/
int POD_PickContent(Pod* pod)
{
    const PodType& t = POD_Types[pod->type];
    const int n = t.count;
    bool all = true;
    for (int k = 0; k < n; k++)
        if (!pod->used[k])
            all = false;
    if (all)
        memset(pod->used, 0, sizeof pod->used);
    for (int draw = 0; draw < POD_PICK_DRAWS; draw++)
    {
        int k = MATH_RandInt(0, n);
        if (!pod->used[k])
        {
            pod->used[k] = 1;
            return t.balls[k];
        }
    }
    memset(pod->used, 0, sizeof pod->used);
    int k = MATH_RandInt(0, n);
    pod->used[k] = 1;
    return t.balls[k];
}

// A queued ball's drawing record, at rest and outside the ball table.
static void ClearQueueBall(Ball* b)
{
    memset(b, 0, sizeof *b);
    b->shape = -1;
}

static void FillQueue(Pod* p)
{
    for (int j = 0; j < POD_QUEUE_LENGTH; j++)
        p->queue[j] = POD_PickContent(p);
}

void POD_Add(int type, float x, float z, float radius, float rot, float speed, float pause, int amount)
{
    if (POD_Count >= POD_MAX_PODS)
        return;
    if (type < 0 || type >= POD_TYPE_ROWS - 1)
        type = 0;
    Pod* p = &POD_Pods[POD_Count];
    memset(p, 0, sizeof *p);
    p->type = type;
    p->x = x;
    p->z = z;
    p->radius = radius;
    p->rot = rot;
    p->speed = speed;
    p->pause = pause;
    p->amount = amount;
    p->justLaunched = -1;
    for (Ball& b : p->queueBalls)
        ClearQueueBall(&b);
    FillQueue(p);
    POD_Count++;
}

void POD_Reset()
{
    for (int i = 0; i < POD_Count; i++)
    {
        Pod* p = &POD_Pods[i];
        p->launched = 0;
        memset(p->used, 0, sizeof p->used);
        p->mechanismPlayed = 0;
        p->justLaunched = -1;
        FillQueue(p);
    }
}

void POD_Delete(int index)
{
    if (index < 0 || index >= POD_Count)
        return;
    memmove(&POD_Pods[index], &POD_Pods[index + 1], sizeof(Pod) * (size_t)(POD_Count - 1 - index));
    POD_Count--;
}

void POD_BallDeleted(int index)
{
    for (int i = 0; i < POD_Count; i++)
    {
        int& j = POD_Pods[i].justLaunched;
        if (j == index)
            j = -1;
        else if (j > index)
            j--;
    }
}

/*
=====================
POD_Collide

The ball a pod has just launched starts inside the body; the body lets it out and only takes
hold of it again once it has come clear.
=====================
*/
bool POD_Collide(Ball* ball)
{
    bool pushed = false;
    for (int i = 0; i < POD_Count; i++)
    {
        Pod& p = POD_Pods[i];
        Vector centre = { p.x, 0.0f, p.z };
        const float r = POD_BODY_SCALE * p.radius;
        if (p.justLaunched >= 0 && p.justLaunched < BALL_Count && ball == &BALL_Balls[p.justLaunched])
        {
            if (!BALL_TestPost(ball, &centre, r))
                p.justLaunched = -1;
        }
        else if (BALL_HitPost(ball, &centre, r))
            pushed = true;
    }
    if (pushed)
        CollisionFlags |= HIT_POD;
    return pushed;
}

static bool EditorPick()
{
    return ED_Active && MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f;
}

static bool Spent(const Pod& p)
{
    return p.amount != 0 && p.launched >= p.amount;
}

// The pass's quad of half-width h from zf to zb about the pod, turned by angle about its centre.
static void PodQuad(const Pod& p, float h, float zf, float zb, float angle, Material* material)
{
    if (!material)
        return;
    QUAD_SetCorners(Vector{ p.x + h, 0.0f, zf }, Vector{ p.x - h, 0.0f, zf }, Vector{ p.x + h, 0.0f, zb },
                    Vector{ p.x - h, 0.0f, zb });
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    QUAD_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    QUAD_RotateY(angle, p.x, p.z);
    material->AddQuadArray(WorldQuad);
}

/*
=====================
Launch

One launch attempt of a due pod at the launch point: the ball leaves toward the turret and grows
out of the mouth; the queue moves up even when the ball table had no room.
=====================
*/
static void Launch(Pod& p, const Vector& point, const Vector& direction, float ballRadius)
{
    const Vector up = { 0.0f, 1.0f, 0.0f };
    PFX_StartIndex(PFX_Find("PFX_PODLAUNCH"), point, up, direction);
    p.launchFlash = 1.0f;
    Ball* b = BALL_Add(p.queue[0], point.x, point.z, ballRadius, false);
    if (b)
    {
        p.justLaunched = BALL_Index(b);
        p.launched++;
        b->baseRadius = POD_GROWN_SCALE * b->radius;
        if (b->type == BALL_TYPE_BOMB)
            b->fuse = 1.0f;
        b->velocity = VEC_Scale(direction, POD_LAUNCH_SPEED);
        p.launchTimer = 0.0f;
    }
    p.queue[0] = p.queue[1];
    p.queue[1] = p.queue[2];
    p.queue[2] = POD_PickContent(&p);
    p.queueBalls[0] = p.queueBalls[1];
    p.queueBalls[1] = p.queueBalls[2];
    ClearQueueBall(&p.queueBalls[2]);
    SND_Play(SND_FindSample("SND_PODPOP"), false, -1.0f, 1.0f, 0.0f);
}

/*
=====================
POD_Draw

A pod's queue turns in after a launch and moves up toward the turret just before the next; the
pod turns only in between, so it stands still around each launch. A launch that is due while the
mouth is blocked builds pressure: the pod shakes and its alarm quickens and rises, and past the
limit it bursts and is removed, the pass going on with the pod that moved into its place.
=====================
*/
void POD_Draw()
{
    Material* body = ENV_QuadMaterial("MTL_POD");
    Material* mask = ENV_QuadMaterial("MTL_PODMASK");
    Material* turret = ENV_QuadMaterial("MTL_PODTURRET");
    const float t = TIME_GameSeconds;

    int i = 0;
    while (i < POD_Count)
    {
        Pod& p = POD_Pods[i];
        const float R = p.radius, pressure = p.pressure;
        float rd = R, a = p.rot;
        if (pressure > 0.0f)
        {
            rd = R + MATH_RandFloat(-0.05f * pressure * R, 0.1f * pressure * R);
            a = p.rot + MATH_RandFloat(-0.3f * pressure, 0.6f * pressure);
        }

        if (pressure > POD_ALARM_PRESSURE)
        {
            p.alarmTimer += (pressure + 0.5f) * t * 10.0f;
            while (p.alarmTimer > 1.0f)
            {
                p.alarmTimer -= 1.0f;
                int voice = SND_Play(SND_FindSample("SND_PODALARM"), false, -1.0f, 1.0f, 0.0f);
                if (voice)
                    SND_SetFrequency(100000.0f - 60000.0f * cosf(pressure * POD_PI / 2.0f), voice);
            }
        }
        else
            p.alarmTimer = 0.0f;

        Vector centre = { p.x, 0.0f, p.z };
        if (EditorPick() && PointerInRadius(&centre, R))
            ED_SelectPod(i);
        const float T = fmaxf(POD_MIN_INTERVAL, p.pause - LVL_SpeedValue);
        if (ED_Selection.pod == i && ED_BlinkHidden)
        {
            i++;
            continue;
        }

        // Queue motion: f turns the pod, g moves the queue up.
        const float s = p.launchTimer;
        float f = 0.0f, g = 0.0f;
        if (s > POD_MOVE_TIME && s <= T - POD_MOVE_TIME)
            f = fminf(1.0f, (s - POD_MOVE_TIME) / POD_MOVE_TIME);
        else if (s > POD_MOVE_TIME)
        {
            f = (T - s) / POD_MOVE_TIME;
            g = 1.0f - f;
        }
        if (s > POD_MOVE_TIME)
        {
            if (s > T - POD_MECHANISM_LEAD && !p.mechanismPlayed)
            {
                p.mechanismPlayed = 1;
                SND_Play(SND_FindSample("SND_PODMECH"), false, -1.0f, 1.0f, 0.0f);
            }
            else if (s <= T - POD_MECHANISM_LEAD)
                p.mechanismPlayed = 0;
        }
        if (Spent(p))
            f = 0.0f;

        // The queue along a', the front ball at the launch point.
        const Vector heading = { sinf(a), 0.0f, cosf(a) };
        const Vector v = VEC_Scale(heading, POD_QUEUE_SPACING * rd);
        const float ballRadius = POD_BALL_SCALE * rd;
        Vector point = {};
        for (int j = 0; j < POD_QUEUE_LENGTH; j++)
        {
            Vector at = VEC_Add(centre, VEC_Scale(v, ((float)j - 0.5f) - g));
            if (j == 0)
                point = at;
            if (p.amount != 0 && p.launched + j >= p.amount)
                continue;
            Ball& b = p.queueBalls[j];
            b.type = p.queue[j];
            b.position = at;
            b.previous = at;
            b.radius = j == POD_QUEUE_LENGTH - 1 ? g * ballRadius : ballRadius;
            b.baseRadius = b.radius;
            if (b.type >= 0 && b.type < BALL_TYPE_ROWS)
                BALL_Draw(&b, &BALL_Types[b.type], 1);
        }

        if (AppState == 2 && !ED_Active && !Spent(p) && BALL_Count < POD_BALL_LIMIT)
        {
            p.launchTimer += t;
            if (p.launchTimer < T)
                p.pressure = 0.0f;
            else
            {
                p.pressure += t / POD_PRESSURE_TIME;
                p.launchTimer = T;
                if (BALL_CanPlace(&point, POD_PROBE_SCALE * ballRadius, true))
                    Launch(p, point, VEC_Scale(heading, -1.0f), ballRadius);
            }
        }
        else
            p.pressure = 0.0f;

        if (!ED_Active)
        {
            p.rot += t * p.speed * f;
            if (p.rot < 0.0f)
                p.rot += 2.0f * POD_PI;
            if (p.rot > 2.0f * POD_PI)
                p.rot -= 2.0f * POD_PI;
        }

        const bool burst = p.pressure > 1.0f;
        if (burst)
            BALL_Explode(p.x, p.z, POD_BURST_RADIUS, nullptr, nullptr);

        PodQuad(p, rd, p.z - rd, p.z + rd, a, body);
        PodQuad(p, 0.7f * rd, p.z - 0.7f * rd, p.z + 0.7f * rd, a, mask);
        p.launchFlash = fmaxf(0.0f, p.launchFlash - t / POD_FLASH_TIME);
        const float k = 0.1f * rd + 0.3f * rd * p.launchFlash;
        PodQuad(p, 0.3f * rd, p.z - 1.2f * rd + k, p.z - 0.6f * rd, a, turret);

        if (burst)
        {
            POD_Delete(i);
            continue;
        }
        i++;
    }
}
