// Ball motion: the per-frame integration under the turning gravity, pushing a ball clear of the
// others, the placement probe, and the thick-segment and post collision primitives.
#include "world/ball.h"

#include <cmath>

#include "audio/snd.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "world/above.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

/*
=====================
ClampLength
=====================
*/
void ClampLength(Vector* v, float maximum)
{
    if (!v)
        return;
    float length = VEC_Length(v);
    if (length > maximum && length > 0)
        *v = VEC_Scale(*v, maximum / length);
}

// The working gravity as a unit direction on the floor; a degenerate one counts as +z.
static Vector BALL_GravityForward()
{
    Vector g = VEC_Make(CAM_ViewUp.x, 0, CAM_ViewUp.z);
    float length = VEC_Length(&g);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return VEC_Make(0, 0, 1);
    return VEC_Scale(g, 1.0f / length);
}

/*
=====================
BALL_Integrate

In the frame of the gravity (z along it, x across it on the floor) a ball accelerates against the
gravity vector by its type's factor, while its sideways motion decays; a ball that floats or
follows the pointer is damped on both axes instead, unless a black hole pulls it.
=====================
*/
void BALL_Integrate()
{
    int hum = LVL_LoopChannels[LVL_LOOP_UFOHUM];
    SND_RequestChannel(hum, 0, -1);
    for (int i = 0; i < BALL_Count; i++)
        if (BALL_Balls[i].type == BALL_TYPE_HOVER)
            SND_RequestChannel(hum, 1, -1);

    Vector forward = BALL_GravityForward();
    Vector across = VEC_Make(forward.z, 0, -forward.x);
    float dt = TIME_GameSeconds;

    for (int i = 0; i < BALL_Count; i++)
    {
        Ball* ball = &BALL_Balls[i];
        if (ED_Active)
        {
            ball->velocity = VEC_Make(0, 0, 0);
            continue;
        }
        if (ball->stopped)
        {
            ball->position = ball->previous;
            continue;
        }
        ball->previous = ball->position;
        const BallType& type = BALL_Types[ball->type];
        float x = VEC_Dot(ball->velocity, across);
        float z = VEC_Dot(ball->velocity, forward);
        float y = ball->velocity.y;
        bool falls = type.gravityFactor != 0 && !ball->followsPointer;
        if (falls || ball->absorb != 0)
            z -= BALL_GRAVITY * dt * type.gravityFactor;
        else
            z -= z * dt / BALL_DAMPING_TIME;
        x -= x * dt / BALL_DAMPING_TIME;
        ball->velocity = VEC_Add(VEC_Scale(across, x), VEC_Scale(forward, z));
        ball->velocity.y = y;
        ball->position = VEC_Add(ball->position, VEC_Scale(ball->velocity, dt));
    }
}

/*
=====================
BALL_Separate

Balls whose centres coincide part along +x, so no position becomes undefined.
=====================
*/
void BALL_Separate(Ball* ball)
{
    if (!ball)
        return;
    for (int i = 0; i < BALL_Count; i++)
    {
        Ball* other = &BALL_Balls[i];
        if (other == ball)
            continue;
        Vector d = VEC_Sub(ball->position, other->position);
        float touch = ball->radius + other->radius;
        float dist = VEC_Length(&d);
        if (!(dist < touch))
            continue;
        Vector n = dist > 0 ? VEC_Scale(d, 1.0f / dist) : VEC_Make(1, 0, 0);
        ball->position = VEC_Add(other->position, VEC_Scale(n, touch));
    }
}

/*
=====================
BALL_CanPlace

A probe ball is pushed by everything in the arena; it fits where nothing moved it noticeably.
=====================
*/
bool BALL_CanPlace(const Vector* point, float radius, bool skipPods)
{
    if (!point)
        return false;
    Ball probe = {};
    probe.type = BALL_TYPE_SHAPE;
    probe.shape = -1;
    probe.position = *point;
    probe.previous = *point;
    probe.radius = radius;
    probe.baseRadius = radius;

    BALL_Collide(&probe, 1.0f, true);
    BALL_KeepInArena(&probe);
    SHA_Collide(&probe);
    CON_Collide(&probe);
    DOR_Collide(&probe);
    if (!skipPods)
        POD_Collide(&probe);
    MET_Collide(&probe);
    WALL_Collide(&probe);
    CWA_Collide(&probe);
    MET_Collide(&probe);

    Vector moved = VEC_Sub(probe.position, *point);
    return VEC_Length(&moved) < 0.01f * radius;
}

// A thick segment's local frame: origin at end 0, z along the axis, x across it.
struct CapsuleFrame
{
    float ox, oz;
    Vector forward, across;
    float length;
};

static bool BALL_CapsuleFrame(CapsuleFrame* f, float x0, float z0, float x1, float z1)
{
    f->ox = x0;
    f->oz = z0;
    Vector axis = VEC_Make(x1 - x0, 0, z1 - z0);
    f->length = VEC_Length(&axis);
    if (!(f->length >= BALL_MIN_CAPSULE) || !std::isfinite(f->length))
        return false;
    f->forward = VEC_Scale(axis, 1.0f / f->length);
    f->across = VEC_Make(f->forward.z, 0, -f->forward.x);
    return true;
}

static void BALL_ToLocal(const CapsuleFrame& f, const Vector& p, float* x, float* z)
{
    Vector d = VEC_Make(p.x - f.ox, 0, p.z - f.oz);
    *x = VEC_Dot(d, f.across);
    *z = VEC_Dot(d, f.forward);
}

/*
=====================
BALL_HitCapsule

The side a ball is kept on is the side its previous position lay on, so a fast ball cannot slip
through a thin wall within one step. A segment too short to have an axis touches nothing; its
ends are posts.
=====================
*/
bool BALL_HitCapsule(Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1)
{
    CapsuleFrame f;
    if (!ball || !BALL_CapsuleFrame(&f, x0, z0, x1, z1))
        return false;
    float x, z, px, pz;
    BALL_ToLocal(f, ball->position, &x, &z);
    BALL_ToLocal(f, ball->previous, &px, &pz);
    if (z < 0 || z > f.length)
        return false;
    float R = r0 + (r1 - r0) * z / f.length + ball->radius;
    if (px > 0)
    {
        if (!(x < R))
            return false;
        x = R;
    }
    else
    {
        if (!(x > -R))
            return false;
        x = -R;
    }
    ball->position.x = f.ox + f.across.x * x + f.forward.x * z;
    ball->position.z = f.oz + f.across.z * x + f.forward.z * z;
    return true;
}

bool BALL_TestCapsule(const Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1)
{
    CapsuleFrame f;
    if (!ball || !BALL_CapsuleFrame(&f, x0, z0, x1, z1))
        return false;
    float x, z, px, pz;
    BALL_ToLocal(f, ball->position, &x, &z);
    BALL_ToLocal(f, ball->previous, &px, &pz);
    if (z < r0 / 2 || z > f.length - r1 / 2)
        return false;
    float R = r0 + (r1 - r0) * z / f.length + ball->radius;
    return px > 0 ? x < R : x > -R;
}

/*
=====================
BALL_HitPost

The cheap estimate never exceeds the true distance, so it only rules out posts that are far. A
ball centred on the post leaves along +x.
=====================
*/
bool BALL_HitPost(Ball* ball, const Vector* centre, float r)
{
    if (!ball || !centre)
        return false;
    Vector d = VEC_Sub(ball->position, *centre);
    float R = ball->radius + r;
    if (!((fabsf(d.z) + fabsf(d.x)) / 2 < R))
        return false;
    float dist = VEC_Length(&d);
    if (!(dist < R))
        return false;
    Vector n = dist > 0 ? VEC_Scale(d, 1.0f / dist) : VEC_Make(1, 0, 0);
    ball->position = VEC_Add(*centre, VEC_Scale(n, R));
    return true;
}

bool BALL_TestPost(const Ball* ball, const Vector* centre, float r)
{
    if (!ball || !centre)
        return false;
    Vector d = VEC_Sub(ball->position, *centre);
    float R = ball->radius + r;
    if (!((fabsf(d.z) + fabsf(d.x)) / 2 < R))
        return false;
    float dist = VEC_Length(&d);
    return dist < R;
}
