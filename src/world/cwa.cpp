// Curved walls: the table, the collision that holds a ball on the side of the band it came from,
// the opening's ends, turning, the editor pick and the drawing of the band and its shadow.
#include "world/cwa.h"

#include <cmath>

#include "core/mouse.h"
#include "core/time.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/wall.h"

static const int CWA_STATE_LEVEL_SELECT = 6;
static const int CWA_MAX_STEPS = 1024; // band steps drawn at most, whatever the file says
static const float CWA_TWO_PI = 6.2831855f;
static const float CWA_STEP_ANGLE = 0.15f; // radians between the band's steps
static const float CWA_TEXTURE_WIDTHS = 8.0f;
static const float CWA_GREY = 0.5f;

CurvedWall CWA_Walls[CWA_CAPACITY];
int CWA_Count;
CurvedWall* CWA_Last;

// ---- Table ----

CurvedWall* CWA_Add(float x, float z, float radius, float width, float gap, float rot, float speed)
{
    CWA_Last = nullptr;
    if (CWA_Count >= CWA_CAPACITY)
        return nullptr;
    CurvedWall* w = &CWA_Walls[CWA_Count++];
    w->x = x;
    w->z = z;
    w->radius = radius;
    w->width = width;
    w->rot = rot;
    w->gap = gap;
    w->speed = speed;
    w->colour[0] = w->colour[1] = w->colour[2] = CWA_GREY;
    CWA_Last = w;
    return w;
}

void CWA_SetColour(float r, float g, float b)
{
    if (!CWA_Last)
        return;
    CWA_Last->colour[0] = r;
    CWA_Last->colour[1] = g;
    CWA_Last->colour[2] = b;
}

void CWA_Delete(int index)
{
    if (index < 0 || index >= CWA_Count)
        return;
    for (int i = index; i < CWA_Count - 1; i++)
        CWA_Walls[i] = CWA_Walls[i + 1];
    CWA_Count--;
}

// ---- Geometry ----

// The angle of direction n past the opening's start, wrapped once each way into 0..2 pi.
static float AngleFromRot(const CurvedWall& w, const Vector& n)
{
    float a = VEC_AngleXZ(&n) - w.rot;
    if (a < 0.0f)
        a += CWA_TWO_PI;
    if (a > CWA_TWO_PI)
        a -= CWA_TWO_PI;
    return a;
}

static Vector OnRing(const CurvedWall& w, float angle, float distance)
{
    return Vector{ w.x + distance * sinf(angle), 0.0f, w.z + distance * cosf(angle) };
}

// ---- Collision ----

/*
=====================
GapEnds

Over the opening the ball meets only the two square ends of the band: a zero-radius post at each
corner and a zero-thickness segment across each end.
=====================
*/
static bool GapEnds(Ball* ball, const CurvedWall& w)
{
    const float t0 = w.rot, t1 = w.rot + w.gap;
    const Vector in0 = OnRing(w, t0, w.radius - w.width), out0 = OnRing(w, t0, w.radius + w.width);
    const Vector in1 = OnRing(w, t1, w.radius - w.width), out1 = OnRing(w, t1, w.radius + w.width);
    bool hit = false;
    hit |= BALL_HitPost(ball, &in0, 0.0f);
    hit |= BALL_HitPost(ball, &out0, 0.0f);
    hit |= BALL_HitPost(ball, &in1, 0.0f);
    hit |= BALL_HitPost(ball, &out1, 0.0f);
    hit |= BALL_HitCapsule(ball, in0.x, in0.z, 0.0f, out0.x, out0.z, 0.0f);
    hit |= BALL_HitCapsule(ball, out1.x, out1.z, 0.0f, in1.x, in1.z, 0.0f);
    return hit;
}

/*
=====================
CWA_Collide

The side of the band is taken from the ball's previous position, so a fast ball is put back on
the side it came from instead of through the band. A ball exactly at the centre is pushed
along +x.
=====================
*/
bool CWA_Collide(Ball* ball)
{
    bool hit = false;
    for (int i = 0; i < CWA_Count; i++)
    {
        const CurvedWall& w = CWA_Walls[i];
        const float b = ball->radius;
        Vector d{ ball->position.x - w.x, 0.0f, ball->position.z - w.z };
        const float inner = w.radius - w.width - b;
        const float outer = w.radius + w.width + b;
        if (!(outer > (fabsf(d.x) + fabsf(d.z)) * 0.5f))
            continue;
        const float dist = VEC_NormaliseGetLength(&d);
        const Vector n = dist > 0.0f ? d : Vector{ 1.0f, 0.0f, 0.0f };
        if (w.gap != 0.0f && AngleFromRot(w, n) < w.gap)
        {
            hit |= GapEnds(ball, w);
            continue;
        }
        const float qx = ball->previous.x - w.x, qz = ball->previous.z - w.z;
        float push = 0.0f;
        if (qx * qx + qz * qz < w.radius * w.radius)
        {
            if (dist > inner)
                push = dist - inner;
        }
        else if (dist < outer)
            push = dist - outer;
        if (push != 0.0f)
        {
            ball->position.x -= n.x * push;
            ball->position.z -= n.z * push;
            hit = true;
        }
    }
    if (hit)
        CollisionFlags |= HIT_WALL;
    return hit;
}

// ---- Editor pick ----

bool CWA_HitTest(const CurvedWall* wall, float x, float z)
{
    Vector d{ x - wall->x, 0.0f, z - wall->z };
    const float outer = wall->radius + wall->width;
    if (!((fabsf(d.x) + fabsf(d.z)) * 0.5f < outer))
        return false;
    const float dist = VEC_NormaliseGetLength(&d);
    if (wall->gap != 0.0f && AngleFromRot(*wall, d) < wall->gap)
        return false;
    const float inner = wall->radius - wall->width;
    return dist < outer && !(dist < inner);
}

// ---- Drawing ----

static int StepCount(const CurvedWall& w)
{
    const float wanted = (CWA_TWO_PI - w.gap) / CWA_STEP_ANGLE;
    if (!(wanted >= 2.0f))
        return 0;
    return wanted >= (float)CWA_MAX_STEPS ? CWA_MAX_STEPS : (int)wanted;
}

/*
=====================
Band

The quads of the band from step 1 on, each joining the previous step's inner and outer points to
this step's. With an opening the first and last quads are the end caps, the last one mirrored;
a closed ring is WALL all round. The shadow pass passes no material of its own per piece.
=====================
*/
static void Band(const CurvedWall& w, int strip, Material* shadow)
{
    const int n = StepCount(w);
    if (n < 2)
        return;
    Material* wallMtl = ENV_Materials[ENV_WALL];
    Material* cap = ENV_Materials[ENV_WALLCAP];
    float vlo, vhi;
    if (ENV_WallFrames >= 2)
    {
        vlo = (float)(strip % ENV_WallFrames) / (float)ENV_WallFrames;
        vhi = vlo + 1.0f / (float)ENV_WallFrames;
    }
    else
    {
        vlo = 0.0f;
        vhi = 1.0f;
    }
    const float span = CWA_TWO_PI - w.gap;
    const float du = w.width > 0.0f ? w.radius * span / (CWA_TEXTURE_WIDTHS * w.width) / (float)n : 0.0f;
    const bool capped = w.gap != 0.0f;
    const int firstWall = capped ? 2 : 1;
    float u = 0.0f;
    Vector prevIn = OnRing(w, w.rot + w.gap, w.radius - w.width);
    Vector prevOut = OnRing(w, w.rot + w.gap, w.radius + w.width);
    for (int k = 1; k < n; k++)
    {
        const float angle = w.rot + w.gap + (float)k / (float)(n - 1) * span;
        const Vector in = OnRing(w, angle, w.radius - w.width);
        const Vector out = OnRing(w, angle, w.radius + w.width);
        QUAD_SetCorners(prevIn, prevOut, in, out);
        prevIn = in;
        prevOut = out;
        if (shadow)
        {
            QUAD_MoveBy(WALL_ShadowOffset);
            shadow->AddQuadArray(WorldQuad);
            continue;
        }
        Material* target = wallMtl;
        if (capped && k == 1)
        {
            target = cap;
            QUAD_SetCornerUV(0.0f, vlo, 0.0f, vhi, 1.0f, vlo, 1.0f, vhi);
        }
        else if (capped && k == n - 1)
        {
            target = cap;
            QUAD_SetCornerUV(0.0f, vlo, 0.0f, vhi, -1.0f, vlo, -1.0f, vhi);
        }
        else
        {
            const float u0 = k == firstWall ? 0.0f : u;
            u = u0 + du;
            QUAD_SetCornerUV(u0, vlo, u0, vhi, u, vlo, u, vhi);
        }
        if (target)
            target->AddQuadArray(WorldQuad);
    }
}

static bool Hidden(int wall)
{
    return ED_BlinkHidden && ED_Selection.curvedWall == wall;
}

/*
=====================
CWA_Draw

Every curved wall turns before anything is drawn, so its shadow and its band agree. The editor
view and the level select's preview stand still.
=====================
*/
void CWA_Draw()
{
    Material* shadow = ENV_QuadMaterial("MTL_SHADOW");
    const bool shadows = shadow && WALL_CastShadows();
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    for (int i = 0; i < CWA_Count; i++)
    {
        CurvedWall& w = CWA_Walls[i];
        if (!ED_Active && AppState != CWA_STATE_LEVEL_SELECT)
            w.rot += w.speed * TIME_GameSeconds;
        if (w.rot < 0.0f)
            w.rot += CWA_TWO_PI;
        if (w.rot > CWA_TWO_PI)
            w.rot -= CWA_TWO_PI;
        if (!shadows || Hidden(i))
            continue;
        QUAD_SetColour(0.3f, 0.3f, 0.3f, 1.0f);
        QUAD_SetCornerUV(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
        Band(w, i, shadow);
    }
    for (int i = 0; i < CWA_Count; i++)
    {
        const CurvedWall& w = CWA_Walls[i];
        QUAD_SetColour(w.colour[0], w.colour[1], w.colour[2], 1.0f);
        if (ED_Active && MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f &&
            CWA_HitTest(&w, PointerFloorPoint[0], PointerFloorPoint[1]))
            ED_SelectCWall(i);
        if (!Hidden(i))
            Band(w, i, nullptr);
    }
}

// ---- Level file ----

void CWA_Write(FILE* file)
{
    for (int i = 0; i < CWA_Count; i++)
    {
        const CurvedWall& w = CWA_Walls[i];
        fprintf(file, "CWA %f %f %f %f %f %f %f\n", w.x, w.z, w.radius, w.width, w.gap, w.rot, w.speed);
        if (w.colour[0] != CWA_GREY || w.colour[1] != CWA_GREY || w.colour[2] != CWA_GREY)
            fprintf(file, "RGB %f %f %f\n", w.colour[0], w.colour[1], w.colour[2]);
    }
}
