// What balls do to each other on contact (magnet links, black holes, ice and fire, crystals,
// bubbles) and the push that keeps them apart, and bomb explosions.
#include <cmath>
#include <cstring>

#include "audio/snd.h"
#include "core/time.h"
#include "graphics/math.h"
#include "process/pfx.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/ball_update.h"
#include "world/blast.h"
#include "world/lvl.h"

static constexpr float PAIR_RETEST_SCALE = 0.05f; // seconds of wait per gap of one sum of radii
static constexpr float HOLE_CAPTURE = 0.7f;       // fraction of the touching distance
static constexpr float ABSORB_START = 0.001f;
static constexpr float MELT_RATIO = 1.5f;
static constexpr float CRYSTAL_BREAK_SPEED = 70.0f;
static constexpr float PROBE_PUSH = 0.1f;

static int PlaySample(const char* id, float volume)
{
    return SND_Play(SND_FindSample(id), false, -1.0f, volume, 0.0f);
}

static void StartEffect(const char* id, const Vector& position)
{
    PFX_StartIndex(PFX_Find(id), position, LVL_CurrentGravity, Vector{ 0.0f, 1.0f, 0.0f });
}

static bool IsIceOrFire(int type)
{
    return type == BALL_TYPE_ICE || type == BALL_TYPE_FIRE;
}

// A dying Ice or Fire ball carries its steam on a process of its own while it shrinks.
static void StartDying(Ball* ball, int index)
{
    Process* process = PROC_Create(BALL_Process);
    if (process)
    {
        process->params[0].i = index;
        PFX_AttachIndex(PFX_Find(BALL_Types[ball->type].effect ? BALL_Types[ball->type].effect : ""),
                        process);
    }
    ball->dying = 1.0f;
}

/*
=====================
Interact

The effects of a touching pair by the other ball's type. False when the pair must not push (a
black hole).
=====================
*/
static bool Interact(Ball* a, int ia, Ball* b, int ib, float dist, float touch)
{
    switch (b->type)
    {
    case BALL_TYPE_METAL:
        if (a->type == BALL_TYPE_METAL && (a->linkCount > 0 || b->linkCount > 0))
            BALL_Link(b, a);
        if (a->type == BALL_TYPE_MAGNET && a->magnetOn)
            BALL_Link(a, b);
        return true;
    case BALL_TYPE_MAGNET:
        if (a->type == BALL_TYPE_METAL && b->magnetOn)
            BALL_Link(b, a);
        return true;
    case BALL_TYPE_HOLE:
        if (!ED_Active && dist < touch * HOLE_CAPTURE && a->shape == -1 && a->absorb == 0.0f)
        {
            a->absorb = ABSORB_START;
            a->absorbTarget = b->position;
            a->followsPointer = 0;
            PlaySample("SND_BLACKHOLESUCK", 1.0f);
        }
        return false;
    default:
        break;
    }

    bool meltPair = (a->type == BALL_TYPE_ICE && b->type == BALL_TYPE_FIRE) ||
                    (a->type == BALL_TYPE_FIRE && b->type == BALL_TYPE_ICE);
    if (meltPair && !ED_Active && a->dying == 0.0f && b->dying == 0.0f)
    {
        // The smaller one goes unless the other is less than 1.5 times its size: then both do.
        bool aDies = b->radius * MELT_RATIO > a->radius;
        bool bDies = a->radius * MELT_RATIO > b->radius;
        if (aDies && ia >= 0)
            StartDying(a, ia);
        if (bDies && ib >= 0)
            StartDying(b, ib);
        PlaySample("SND_FIREICEFIZZ", 1.0f);
        float frequency = MATH_RandFloat(40000.0f, 3000.0f);
        SND_SetFrequency(frequency, 0);
    }

    Vector relative = VEC_Sub(a->velocity, b->velocity);
    float relativeSpeed = VEC_Length(&relative);
    if (a->type == BALL_TYPE_CRYSTAL && relativeSpeed > CRYSTAL_BREAK_SPEED)
        a->dying = 1.0f;
    if (b->type == BALL_TYPE_CRYSTAL && relativeSpeed > CRYSTAL_BREAK_SPEED)
        b->dying = 1.0f;

    Ball* bubble = nullptr;
    if (a->type == BALL_TYPE_BUBBLE && IsIceOrFire(b->type))
        bubble = a;
    else if (b->type == BALL_TYPE_BUBBLE && IsIceOrFire(a->type))
        bubble = b;
    if (bubble && !ED_Active)
    {
        bubble->dying = 1.0f;
        StartEffect("PFX_BURST", bubble->position);
        float frequency = MATH_RandFloat(44000.0f, 10000.0f);
        SND_SetNextFrequency(frequency);
        PlaySample("SND_BUBBLEPOP", 1.0f);
    }
    return true;
}

typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

static F4 Splat(float v)
{
    return F4{ v, v, v, v };
}

static F4 Abs(F4 v)
{
    return (F4)((I4)v & 0x7fffffff);
}

/*
=====================
PushApart

The exact test of a pair whose estimate says it may touch, its interactions and the push.
=====================
*/
static void PushApart(Ball* a, int ia, Ball* b, int ib, float scale, bool probe, float touch, const Vector& d)
{
    float dist = VEC_Length(&d);
    if (!(dist < touch))
        return;

    if (probe)
    {
        if (b->type == BALL_TYPE_HOLE)
            return;
    }
    else if (!Interact(a, ia, b, ib, dist, touch))
        return;

    if (scale != 1.0f)
        return;
    // Coincident centres push along x: the moving ball toward +x, the other toward -x.
    Vector n = dist > 0.0f ? VEC_Scale(d, 1.0f / dist) : Vector{ 1.0f, 0.0f, 0.0f };
    float overlap = dist - touch;
    a->position = VEC_Sub(a->position, VEC_Scale(n, 0.5f * overlap));
    CollisionFlags |= HIT_BALL;
    b->position = VEC_Add(b->position, VEC_Scale(n, (probe ? PROBE_PUSH : 0.5f) * overlap));
}

/*
=====================
BALL_Collide

Tests the ball against every other ball in table order. Far pairs wait before their next test in
proportion to their gap. A probe (a placement test, not in the table) uses no wait table, has no
interactions and pushes real balls a tenth of the overlap.

The waits of the ball's row count down first, all together, since no test reads another pair's
wait; the pairs that came due are then tested in table order.
=====================
*/
void BALL_Collide(Ball* a, float scale, bool probe)
{
    int ia = -1;
    if (a >= BALL_Balls && a < BALL_Balls + BALL_CAPACITY)
        ia = (int)(a - BALL_Balls);
    const int count = BALL_Count;

    if (probe || ia < 0)
    {
        for (int ib = 0; ib < count; ib++)
        {
            if (ib == ia)
                continue;
            Ball* b = &BALL_Balls[ib];
            float touch = (a->radius + b->radius) * scale;
            if (!(touch > 0.0f))
                continue;
            Vector d = VEC_Sub(a->position, b->position);
            float estimate = (fabsf(d.x) + fabsf(d.z)) * 0.5f;
            if (touch < estimate)
                continue;
            PushApart(a, ia, b, ib, scale, probe, touch, d);
        }
        return;
    }

    float* row = PairRetestTable[ia];
    const float seconds = TIME_GameSeconds;
    // The ball's own entry is not a pair: it goes through the count-down and is put back.
    const float own = row[ia];
    int due[BALL_CAPACITY];
    int dueCount = 0;
    int ib = 0;
    for (; ib + 4 <= count; ib += 4)
    {
        F4 wait;
        memcpy(&wait, row + ib, sizeof wait);
        wait -= Splat(seconds);
        memcpy(row + ib, &wait, sizeof wait);
        const I4 negative = wait < Splat(0.0f);
        unsigned bits =
            (unsigned)((negative[0] & 1) | (negative[1] & 2) | (negative[2] & 4) | (negative[3] & 8));
        if (ia >= ib && ia < ib + 4)
            bits &= ~(1u << (ia - ib));
        while (bits)
        {
            due[dueCount++] = ib + __builtin_ctz(bits);
            bits &= bits - 1;
        }
    }
    for (; ib < count; ib++)
    {
        row[ib] -= seconds;
        due[dueCount] = ib;
        dueCount += ib != ia && row[ib] < 0.0f;
    }
    row[ia] = own;

    // Four due pairs at a time: the wait of a far pair is worked out together with the others,
    // and a near pair, which may move this ball, is handled alone, the next four starting after it.
    const F4 ar = Splat(a->radius);
    F4 px = Splat(a->position.x), pz = Splat(a->position.z);
    int k = 0;
    while (k < dueCount)
    {
        const int n = dueCount - k < 4 ? dueCount - k : 4;
        F4 bx = px, bz = pz, br = ar;
        for (int j = 0; j < n; j++)
        {
            const Ball& b = BALL_Balls[due[k + j]];
            bx[j] = b.position.x;
            bz[j] = b.position.z;
            br[j] = b.radius;
        }
        const F4 touch = (ar + br) * Splat(scale);
        const F4 dx = px - bx, dz = pz - bz;
        const F4 estimate = (Abs(dx) + Abs(dz)) * Splat(0.5f);
        const F4 wait = (estimate - touch) / touch * Splat(PAIR_RETEST_SCALE);
        const I4 positive = touch > Splat(0.0f);
        const I4 far = touch < estimate;
        int j = 0;
        for (; j < n; j++)
        {
            if (!positive[j])
                continue;
            const int ib = due[k + j];
            if (far[j])
            {
                row[ib] = wait[j];
                continue;
            }
            row[ib] = 0.0f;
            Ball* b = &BALL_Balls[ib];
            PushApart(a, ia, b, ib, scale, probe, touch[j], VEC_Sub(a->position, b->position));
            px = Splat(a->position.x);
            pz = Splat(a->position.z);
            break;
        }
        k += j < n ? j + 1 : n;
    }
}

/*
=====================
BALL_Explode

Free balls within the radius pop, unlit bombs within 1.5 x the radius light with a short fuse (a
chain reaction), shape members are untouched. A deletion before the caller's ball moves the
caller's index and loop position back so that its pass stays on the same ball.
=====================
*/
void BALL_Explode(float x, float z, float radius, int* ball, int* loop)
{
    const Vector centre = { x, 0.0f, z };
    for (int k = 0; k < BALL_Count; k++)
    {
        Ball* b = &BALL_Balls[k];
        if (b->shape != -1 || (ball && k == *ball))
            continue;
        Vector d = VEC_Sub(b->position, centre);
        float dist = VEC_Length(&d);
        if (b->type == BALL_TYPE_BOMB && dist < radius * 1.5f && b->fuse == 0.0f)
        {
            b->fuse = 0.01f;
            continue;
        }
        if (!(dist < radius))
            continue;
        StartEffect("PFX_POP", b->position);
        BALL_Delete(k);
        if (ball && k < *ball)
        {
            (*ball)--;
            if (loop)
                (*loop)--;
        }
        k--;
    }
    PlaySample("SND_EXPLO", 1.0f);
    StartEffect("PFX_BOMB", centre);
    BLAST_Add(centre, radius);
}
