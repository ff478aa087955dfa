// Containers: the table, the container frame, the inside test, the rim collision, the per-frame
// pass (turning, picking, floor, sign, sounds) and the goal count.
#include "world/con.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/snd.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/env.h"
#include "world/wall.h"

static const int CON_STATE_LEVEL_SELECT = 6; // AppState of the level select, whose preview stands still
static const int CON_MAX_STRIPES = 256;      // corridor stripes drawn at most, whatever the file says
static const float CON_PI = 3.14159265f;
static const float CON_SIGN_TIME = 0.2f; // seconds for the sign to slide most of the way
static const float CON_CELL_INSET = 0.002f;
static const float CON_GREY = 0.5f;

Container CON_Containers[CON_CAPACITY];
int CON_ContainerCount;
Container* CON_Last;
ContainerFrame CON_Frame;

const BallSign CON_Signs[BALL_TYPE_ROWS] = {
    { 0, 0, 0, 0.0f, 0.0f, 0.0f }, // Null
    { 0, 0, 0, 0.5f, 0.5f, 0.5f }, // Shape
    { 1, 2, 0, 0.5f, 0.5f, 0.5f }, // Metal
    { 1, 0, 0, 1.0f, 0.4f, 0.4f }, // Red
    { 1, 0, 0, 0.4f, 1.0f, 0.4f }, // Green
    { 1, 0, 0, 0.1f, 0.6f, 1.0f }, // Blue
    { 1, 0, 0, 1.0f, 1.0f, 0.3f }, // Yellow
    { 1, 3, 1, 0.5f, 0.5f, 0.5f }, // Stop
    { 1, 1, 1, 0.5f, 0.5f, 0.5f }, // Move
    { 1, 0, 1, 0.5f, 0.5f, 0.5f }, // Bomb
    { 1, 3, 2, 0.5f, 0.5f, 0.5f }, // Magnet
    { 0, 0, 0, 0.0f, 0.0f, 0.0f }, // Hole
    { 1, 1, 0, 0.5f, 0.5f, 0.5f }, // Crystal
    { 1, 0, 2, 0.8f, 0.8f, 0.8f }, // Ice
    { 1, 1, 2, 0.8f, 0.8f, 0.8f }, // Fire
    { 1, 2, 2, 0.5f, 0.5f, 0.5f }, // Bubble
    { 1, 2, 1, 0.5f, 0.5f, 0.5f }, // Bounce
    { 1, 3, 0, 0.5f, 0.5f, 0.5f }, // Hover
    { 0, 0, 0, 0.0f, 0.0f, 0.0f }, // Max
};

// ---- Table ----

Container* CON_Add(float x, float z, float radius, float length, float rot, float speed, const char* goalText)
{
    CON_Last = nullptr;
    if (CON_ContainerCount >= CON_CAPACITY)
        return nullptr;
    Container* c = &CON_Containers[CON_ContainerCount];
    memset(c, 0, sizeof(*c));
    if (goalText)
    {
        strncpy(c->goalText, goalText, CON_GOAL_SIZE - 1);
        c->goalText[CON_GOAL_SIZE - 1] = 0;
    }
    c->x = x;
    c->z = z;
    c->radius = radius;
    c->length = length;
    c->rot = rot;
    c->speed = speed;
    c->colour[0] = c->colour[1] = c->colour[2] = CON_GREY;
    c->previousCount = -1;
    c->goal = GoalTerm{ GOAL_NONE, -1, -1 };
    CON_ContainerCount++;
    CON_Last = c;
    return c;
}

void CON_SetColour(float r, float g, float b)
{
    if (!CON_Last)
        return;
    CON_Last->colour[0] = r;
    CON_Last->colour[1] = g;
    CON_Last->colour[2] = b;
}

void CON_Delete(int index)
{
    if (index < 0 || index >= CON_ContainerCount)
        return;
    for (int i = index; i < CON_ContainerCount - 1; i++)
        CON_Containers[i] = CON_Containers[i + 1];
    CON_ContainerCount--;
}

// ---- Frame and inside test ----

void CON_SetFrame(const Container* container)
{
    MTX_RotationY(&CON_Frame.rotation, container->rot);
    CON_Frame.x = container->x;
    CON_Frame.z = container->z;
    CON_Frame.o = (container->length - container->radius) * 0.5f;
}

/*
=====================
CON_LocalToWorld

Rows 0 and 2 of the frame's rotation are the pen's side and forward directions.
=====================
*/
Vector CON_LocalToWorld(float a, float b)
{
    const float s = a - CON_Frame.x;
    const float f = b - CON_Frame.z;
    const Matrix& m = CON_Frame.rotation;
    return Vector{ CON_Frame.x + s * m.m[0][0] + f * m.m[2][0], 0.0f,
                   CON_Frame.z + s * m.m[0][2] + f * m.m[2][2] };
}

// The world point of the frame point (s, f) of the current container.
static Vector FramePoint(float s, float f)
{
    return CON_LocalToWorld(CON_Frame.x + s, CON_Frame.z + f);
}

/*
=====================
CON_Contains

The placement disc, the disc around the back's centre, then the corridor from the back centre to
the mouth, whose length is cut to a whole number.
=====================
*/
bool CON_Contains(const Container* container, float px, float pz)
{
    const float r = container->radius;
    const float dx = px - container->x, dz = pz - container->z;
    if (dx * dx + dz * dz < r * r)
        return true;
    const Vector f = FramePoint(0.0f, CON_Frame.o);
    const Vector g = FramePoint(0.0f, CON_Frame.o - container->length);
    const Vector p{ px - f.x, 0.0f, pz - f.z };
    if (p.x * p.x + p.z * p.z < r * r)
        return true;
    Vector axis = VEC_Sub(g, f);
    const float length = truncf(VEC_NormaliseGetLength(&axis));
    const float a = VEC_Dot(p, axis);
    const float c = p.x * axis.z - p.z * axis.x; // across: (0, 1, 0) x axis
    return a > 0.0f && a < length && c > -r && c < r;
}

// ---- Rim collision ----

/*
=====================
CON_Collide

Two side walls with posts at the mouth, then the back as six thick segments round a half circle
with a post at every joint. Every primitive runs even after a hit.
=====================
*/
void CON_FindBounds(WallBounds bounds[CON_CAPACITY])
{
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        const Container* c = &CON_Containers[i];
        const float rr = 0.95f * c->radius;
        const float t = 0.1f * c->radius;
        // Every rim point lies within |s| + |f| of the placement point.
        const float o = (c->length - c->radius) * 0.5f;
        const float extent = fabsf(rr) + std::max(std::max(fabsf(o), fabsf(o + rr)), fabsf(o - c->length));
        const float minX = c->x - extent, minZ = c->z - extent, maxX = c->x + extent, maxZ = c->z + extent;
        bounds[i] = WallBounds{ minX, minZ, maxX, maxZ, fabsf(t), WALL_BoxExtent(minX, minZ, maxX, maxZ) };
    }
}

bool CON_CollideWithin(Ball* ball, const WallBounds bounds[CON_CAPACITY])
{
    bool hit = false;
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        const Container* c = &CON_Containers[i];
        const WallBounds& box = bounds[i];
        if (WALL_OutOfReachOf(ball, box.minX, box.minZ, box.maxX, box.maxZ, box.reach, box.extent))
            continue;
        const float rr = 0.95f * c->radius;
        const float t = 0.1f * c->radius;
        const float o = (c->length - c->radius) * 0.5f;
        CON_SetFrame(c);
        const Vector a = FramePoint(rr, o), b = FramePoint(-rr, o);
        const Vector cm = FramePoint(rr, o - c->length), dm = FramePoint(-rr, o - c->length);
        hit |= BALL_HitCapsule(ball, a.x, a.z, t, cm.x, cm.z, t);
        hit |= BALL_HitCapsule(ball, b.x, b.z, t, dm.x, dm.z, t);
        hit |= BALL_HitPost(ball, &cm, t);
        hit |= BALL_HitPost(ball, &dm, t);
        Vector p = a;
        for (int k = 0; k < 6; k++)
        {
            const float angle = (float)(k + 1) * CON_PI / 6.0f;
            const Vector q = FramePoint(rr * cosf(angle), o + rr * sinf(angle));
            hit |= BALL_HitCapsule(ball, p.x, p.z, t, q.x, q.z, t);
            hit |= BALL_HitPost(ball, &p, t);
            p = q;
        }
        hit |= BALL_HitPost(ball, &p, t);
    }
    if (hit)
        CollisionFlags |= HIT_CONTAINER;
    return hit;
}

bool CON_Collide(Ball* ball)
{
    WallBounds bounds[CON_CAPACITY];
    CON_FindBounds(bounds);
    return CON_CollideWithin(ball, bounds);
}

// ---- Goals ----

static bool HasCountedGoal(const Container* c)
{
    return c->goal.ballType != -1 && c->goal.kind == GOAL_COUNT;
}

// The goal spheres inside one container: its type, not being swallowed, inside the pen.
static int CountInside(const Container* c)
{
    CON_SetFrame(c);
    int count = 0;
    for (int b = 0; b < BALL_Count; b++)
    {
        const Ball& ball = BALL_Balls[b];
        if (ball.type == c->goal.ballType && ball.absorb == 0.0f &&
            CON_Contains(c, ball.position.x, ball.position.z))
            count++;
    }
    return count;
}

/*
=====================
CON_ResetGoals

The count inside is taken here once, so that the first sound check of a level compares against
the balls actually in the pen, also when a test play starts from an edited level.
=====================
*/
void CON_ResetGoals()
{
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        Container* c = &CON_Containers[i];
        c->signSlide = 0.0f;
        c->previousCount = -1;
        c->goal = GoalTerm{ GOAL_NONE, -1, -1 };
        LVL_ParseGoalText(c->goalText, &c->goal, 1);
        const int type = c->goal.ballType;
        if (type <= 0 || type >= BALL_TYPE_ROWS || !CON_Signs[type].allowed)
            c->goal = GoalTerm{ GOAL_NONE, -1, -1 };
        c->countInside = HasCountedGoal(c) ? CountInside(c) : 0;
    }
}

/*
=====================
CON_Count

Every container with a plain count is recounted, also after one is found unmet, because the
signs and sounds of CON_Draw read the counts.
=====================
*/
bool CON_Count()
{
    if (ED_Active)
        return false;
    bool met = true;
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        Container* c = &CON_Containers[i];
        if (!HasCountedGoal(c))
            continue;
        c->countInside = CountInside(c);
        if (c->countInside < c->goal.count)
            met = false;
    }
    return met;
}

// ---- Per-frame pass ----

// A quad around the frame point (cs, cf) with half-size h, in the pen's corner order.
static void SignSquare(float cs, float cf, float h)
{
    QUAD_SetCorners(FramePoint(cs + h, cf - h), FramePoint(cs - h, cf - h), FramePoint(cs + h, cf + h),
                    FramePoint(cs - h, cf + h));
}

static void AddQuad(Material* material)
{
    if (material)
        material->AddQuadArray(WorldQuad);
}

static void PlaySound(const char* id)
{
    SND_Play(SND_FindSample(id), false, -1.0f, 1.0f, 0.0f);
}

static void DrawFloor(const Container* c)
{
    Material* floor = ENV_Materials[ENV_CONTAINER];
    if (!floor)
        return;
    const float r = c->radius, o = CON_Frame.o;
    QUAD_SetColour(c->colour[0], c->colour[1], c->colour[2], 1.0f);
    QUAD_SetCorners(FramePoint(r, o), FramePoint(-r, o), FramePoint(r, o + r), FramePoint(-r, o + r));
    QUAD_SetUV(0.0f, 0.5f, 1.0f, 0.99f);
    floor->AddQuadArray(WorldQuad);
    if (!(c->length > 0.0f))
        return;
    int n = 1;
    const float stripe = 0.5f * r;
    if (stripe > 0.0f)
    {
        const float wanted = c->length / stripe;
        n = wanted >= (float)CON_MAX_STRIPES ? CON_MAX_STRIPES : (int)wanted;
        if (n < 1)
            n = 1;
    }
    const float s = c->length / (float)n;
    for (int k = 0; k < n; k++)
    {
        QUAD_SetCorners(FramePoint(r, o - (float)(k + 1) * s), FramePoint(-r, o - (float)(k + 1) * s),
                        FramePoint(r, o - (float)k * s), FramePoint(-r, o - (float)k * s));
        if (k == n - 1)
            QUAD_SetUV(0.0f, 0.0f, 1.0f, 0.25f);
        else
            QUAD_SetUV(0.0f, 0.25f, 1.0f, 0.5f);
        floor->AddQuadArray(WorldQuad);
    }
}

static void DigitUV(int digit)
{
    QUAD_SetUV((float)digit / 16.0f, 0.0f, (float)(digit + 1) / 16.0f, 1.0f);
}

/*
=====================
SignAndSounds

The sign grows while the goal is unmet and slides from the middle of the corridor to just beyond
the mouth, bobbing there; it shows the type's icon and the number still needed.
=====================
*/
static void SignAndSounds(Container* c, Material* plate, Material* digits)
{
    const float target = c->countInside < c->goal.count ? 1.0f : 0.0f;
    c->signSlide += (target - c->signSlide) * TIME_FrameSeconds / CON_SIGN_TIME;
    const float a = 0.75f * c->signSlide;
    const float b = 7.0f * a;
    const float bob = (sinf(10.0f * TIME_RealTime) + 1.0f) * a;
    const float top = CON_Frame.o - c->length + (1.0f - c->signSlide) * c->length * 0.5f - bob;

    QUAD_SetColour(CON_GREY, CON_GREY, CON_GREY, 1.0f);
    QUAD_SetCorners(FramePoint(b, top - 2.0f * b), FramePoint(-b, top - 2.0f * b), FramePoint(b, top),
                    FramePoint(-b, top));
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    AddQuad(plate);

    if (c->countInside != c->previousCount && c->previousCount != -1)
    {
        if (c->countInside > c->previousCount)
        {
            PlaySound("SND_CONONEIN");
            if (c->countInside == c->goal.count)
                PlaySound("SND_CONCOMPLETE");
        }
        else
        {
            PlaySound("SND_CONONEOUT");
            if (c->previousCount == c->goal.count)
                PlaySound("SND_CONUNCOMPLETE");
        }
    }
    c->previousCount = c->countInside;

    const int needed = c->goal.count - c->countInside;
    const float cf = top - 1.35f * b;
    const BallSign& sign = CON_Signs[c->goal.ballType];
    const float cs = needed <= 9 ? 0.33f * b : 0.4f * b;
    const float h = needed <= 9 ? 2.9f * a : 2.3f * a;
    SignSquare(cs, cf, h);
    QUAD_SetColour(sign.r, sign.g, sign.b, 1.0f);
    QUAD_SetUV((float)sign.column / 4.0f + CON_CELL_INSET, (float)sign.row / 4.0f + CON_CELL_INSET,
               (float)(sign.column + 1) / 4.0f - CON_CELL_INSET,
               (float)(sign.row + 1) / 4.0f - CON_CELL_INSET);
    AddQuad(LVL_MtlBalls);

    QUAD_SetColour(CON_GREY, CON_GREY, CON_GREY, 1.0f);
    if (needed > 9)
    {
        SignSquare(-0.1f * b, cf, 2.0f * a);
        DigitUV(needed / 10);
        AddQuad(digits);
        SignSquare(-0.5f * b, cf, 2.0f * a);
    }
    else
        SignSquare(-0.42f * b, cf, 1.3f * 2.0f * a);
    if (needed > 0)
    {
        DigitUV(needed % 10);
        AddQuad(digits);
    }
}

/*
=====================
CON_Draw

Containers turn in play only; in the editor view they are picked instead. Signs and sounds belong
to play, so the editor view and the level select's preview show bare pens.
=====================
*/
void CON_Draw()
{
    Material* plate = ENV_QuadMaterial("MTL_SIGN");
    Material* digits = ENV_QuadMaterial("MTL_SIGNNOS");
    const bool play = !ED_Active && AppState != CON_STATE_LEVEL_SELECT;
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        Container* c = &CON_Containers[i];
        CON_SetFrame(c);
        if (!ED_Active)
        {
            if (AppState != CON_STATE_LEVEL_SELECT)
                c->rot += c->speed * TIME_GameSeconds;
        }
        else if (MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f &&
                 CON_Contains(c, PointerFloorPoint[0], PointerFloorPoint[1]))
            ED_SelectContainer(i);
        if (ED_Selection.container == i && ED_BlinkHidden)
            continue;
        DrawFloor(c);
        if (play && c->goal.ballType != -1)
            SignAndSounds(c, plate, digits);
    }
}

// ---- Level file ----

void CON_Write(FILE* file)
{
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        const Container& c = CON_Containers[i];
        fprintf(file, "CON %f %f %f %f %f %f\n", c.x, c.z, c.radius, c.length, c.rot, c.speed);
        if (c.goalText[0])
        {
            // The reader ends the text at the next double quote, so none is written inside it.
            char text[CON_GOAL_SIZE];
            int n = 0;
            for (const char* s = c.goalText; *s && n < CON_GOAL_SIZE - 1; s++)
                if (*s != '"')
                    text[n++] = *s;
            text[n] = 0;
            fprintf(file, "SCR \"%s\"\n", text);
        }
        LVL_WriteColour(file, c.colour);
    }
}
