// Doors and force fields: the table, the leaves' collision and the field's push, and the
// per-frame pass (cycles, movement, sounds, arcs, arrow, leaves, switches, clicks and picks).
#include "world/dor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "audio/snd.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "process/fx.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/wall.h"

static const int DOR_STATE_LEVEL_SELECT = 6;
static const float DOR_MIN_LENGTH = 1e-4f; // a shorter door is two posts only
static const float DOR_LEAF = 0.75f;       // leaf and rail half-thickness, of the radius
static const float DOR_NORMAL_RATE = 2.0f; // amount per game second: 0.5 s to open or close
static const float DOR_FIELD_RATE = 5.0f;  // 0.2 s to switch a force field
static const float DOR_PUSH_TIME = 0.2f;
static const float DOR_SOUND_LEVEL = 0.8f; // eased amount at which a force field sounds on or off
static const float DOR_GREY = 0.5f;

Door DOR_Doors[DOR_CAPACITY];
int DOR_Count;
const char* const DoorType[DOR_TYPES] = { "Normal", "Forcefield" };

// ---- Table ----

int DOR_TypeByName(const char* name)
{
    if (!name)
        return DOR_NORMAL;
    for (int i = 0; i < DOR_TYPES; i++)
        if (strcasecmp(name, DoorType[i]) == 0)
            return i;
    return DOR_NORMAL;
}

static float DoorLength(const Door& d)
{
    const float dx = d.endB.x - d.endA.x, dz = d.endB.z - d.endA.z;
    return sqrtf(dx * dx + dz * dz);
}

// The point at fraction f of the way from post p to the middle of the door.
static Vector LeafPoint(const Door& d, const Vector& p, float f)
{
    const Vector m = VEC_Scale(VEC_Add(d.endA, d.endB), 0.5f);
    return VEC_Add(p, VEC_Scale(VEC_Sub(m, p), f));
}

/*
=====================
SetLeafEnds

The collision leaves touch at the middle (each 0.75 r short of it, as thick as that) when closed
and shrink to stubs of 0.75 r at the posts when open.
=====================
*/
static void SetLeafEnds(Door* d, float e)
{
    const float length = DoorLength(*d);
    if (!(length >= DOR_MIN_LENGTH))
    {
        d->leafA = d->endA;
        d->leafB = d->endB;
        return;
    }
    const float c = 1.5f * d->radius / length;
    const float f = c + (1.0f - 2.0f * c) * e;
    d->leafA = LeafPoint(*d, d->endA, f);
    d->leafB = LeafPoint(*d, d->endB, f);
}

void DOR_Add(int type, const Vector& a, const Vector& b, float radius, float onTime, float offTime, bool on)
{
    if (DOR_Count >= DOR_CAPACITY)
        return;
    Door* d = &DOR_Doors[DOR_Count];
    memset(d, 0, sizeof(*d));
    d->type = type == DOR_FORCEFIELD ? DOR_FORCEFIELD : DOR_NORMAL;
    d->endA = Vector{ a.x, 0.0f, a.z };
    d->endB = Vector{ b.x, 0.0f, b.z };
    d->radius = radius;
    d->onTime = onTime;
    d->offTime = offTime;
    d->on = on ? 1 : 0;
    d->amount = on ? 1.0f : 0.0f;
    SetLeafEnds(d, MATH_EaseOut(d->amount));
    DOR_Count++;
}

void DOR_Copy(Door* destination, const Door* source)
{
    *destination = *source;
}

void DOR_Delete(int index)
{
    if (index < 0 || index >= DOR_Count)
        return;
    for (int i = index; i < DOR_Count - 1; i++)
        DOR_Copy(&DOR_Doors[i], &DOR_Doors[i + 1]);
    DOR_Count--;
}

// ---- Collision ----

// The unit direction from B to A and the band's normal n = (-dz, 0, dx).
static void Axes(const Door& door, Vector* d, Vector* n)
{
    *d = VEC_Sub(door.endA, door.endB);
    d->y = 0.0f;
    VEC_Normalise(d);
    *n = Vector{ -d->z, 0.0f, d->x };
}

/*
=====================
DOR_Collide

A force field pushes toward -n whichever side the ball comes from, and strengthens the ball's
own motion by the same factor; it never counts as a hit.
=====================
*/
void DOR_FindBounds(WallBounds bounds[DOR_CAPACITY])
{
    for (int i = 0; i < DOR_Count; i++)
    {
        const Door& d = DOR_Doors[i];
        const float t = DOR_LEAF * d.radius;
        float minX = std::min(d.endA.x, d.endB.x), maxX = std::max(d.endA.x, d.endB.x);
        float minZ = std::min(d.endA.z, d.endB.z), maxZ = std::max(d.endA.z, d.endB.z);
        if (d.type == DOR_NORMAL)
        {
            minX = std::min(minX, std::min(d.leafA.x, d.leafB.x));
            maxX = std::max(maxX, std::max(d.leafA.x, d.leafB.x));
            minZ = std::min(minZ, std::min(d.leafA.z, d.leafB.z));
            maxZ = std::max(maxZ, std::max(d.leafA.z, d.leafB.z));
        }
        const float reach = d.type == DOR_NORMAL ? fabsf(t) : fabsf(d.radius);
        bounds[i] = WallBounds{ minX, minZ, maxX, maxZ, reach, WALL_BoxExtent(minX, minZ, maxX, maxZ) };
    }
}

bool DOR_CollideWithin(Ball* ball, const WallBounds bounds[DOR_CAPACITY])
{
    bool hit = false;
    for (int i = 0; i < DOR_Count; i++)
    {
        const Door& d = DOR_Doors[i];
        const WallBounds& box = bounds[i];
        if (WALL_OutOfReachOf(ball, box.minX, box.minZ, box.maxX, box.maxZ, box.reach, box.extent))
            continue;
        const float t = DOR_LEAF * d.radius;
        if (d.type == DOR_NORMAL)
        {
            hit |= BALL_HitCapsule(ball, d.endA.x, d.endA.z, t, d.leafA.x, d.leafA.z, t);
            hit |= BALL_HitPost(ball, &d.endA, t);
            hit |= BALL_HitPost(ball, &d.leafA, t);
            hit |= BALL_HitCapsule(ball, d.endB.x, d.endB.z, t, d.leafB.x, d.leafB.z, t);
            hit |= BALL_HitPost(ball, &d.endB, t);
            hit |= BALL_HitPost(ball, &d.leafB, t);
            continue;
        }
        if (!d.on || !BALL_TestCapsule(ball, d.endA.x, d.endA.z, d.radius, d.endB.x, d.endB.z, d.radius))
            continue;
        Vector axis, n;
        Axes(d, &axis, &n);
        const float k = TIME_GameSeconds / DOR_PUSH_TIME * d.amount;
        const float mx = ball->position.x - ball->previous.x;
        const float mz = ball->position.z - ball->previous.z;
        ball->position.x += k * (mx - 2.0f * n.x);
        ball->position.z += k * (mz - 2.0f * n.z);
    }
    if (hit)
        CollisionFlags |= HIT_DOOR;
    return hit;
}

bool DOR_Collide(Ball* ball)
{
    WallBounds bounds[DOR_CAPACITY];
    DOR_FindBounds(bounds);
    return DOR_CollideWithin(ball, bounds);
}

// ---- Per-frame pass ----

static bool Cycled(const Door& d)
{
    return d.onTime != 0.0f || d.offTime != 0.0f;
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

/*
=====================
UpdateState

The editor view and the level select show each door in its starting state; in play a cycled door
switches on its timer and every door moves toward its state.
=====================
*/
static void UpdateState(Door* d)
{
    if (ED_Active || AppState == DOR_STATE_LEVEL_SELECT)
    {
        d->timer = 0.0f;
        d->amount = d->on ? 1.0f : 0.0f;
        return;
    }
    if (Cycled(*d))
    {
        d->timer += TIME_GameSeconds;
        if (!d->on && d->timer > d->offTime)
        {
            d->on = 1;
            d->timer = 0.0f;
        }
        else if (d->on && d->timer > d->onTime)
        {
            d->on = 0;
            d->timer = 0.0f;
        }
    }
    const float rate = d->type == DOR_NORMAL ? DOR_NORMAL_RATE : DOR_FIELD_RATE;
    if (d->on)
        d->amount = fminf(1.0f, d->amount + rate * TIME_GameSeconds);
    else
        d->amount = fmaxf(0.0f, d->amount - rate * TIME_GameSeconds);
    if (d->type == DOR_NORMAL && d->amount > 0.0f && d->amount < 1.0f)
        SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_DOORSLIDE], 1, -1.0f);
}

/*
=====================
DrawField

Three tapered arcs between the posts and an arrow that bobs across the band on its push side.
The random colours are drawn whether or not the materials exist.
=====================
*/
static void DrawField(Door* d, float e, int glowIndex, Material* arrow)
{
    if (e > DOR_SOUND_LEVEL && d->soundState == 0)
    {
        d->soundState = 1;
        PlaySound("SND_FORCEON");
    }
    else if (e < DOR_SOUND_LEVEL && d->soundState == 1)
    {
        d->soundState = 0;
        PlaySound("SND_FORCEOFF");
    }
    const float w = DoorLength(*d) / 30.0f;
    const float t = TIME_GameTime;
    FX_RibbonMaterial(glowIndex, FX_RIBBON_UV_ALONG);

    FX_ArcDefaults();
    FX_ArcSegmentLength(2.0f);
    FX_RibbonWidth(6.0f * e);
    FX_RibbonColour(0.0f, 0.5f, 0.0f);
    FX_ArcWave(1.0f, w, 5.0f * t, nullptr);
    FX_ArcWobble(0.0f, true);
    FX_DrawArc(d->endA, d->endB, true);

    FX_ArcDefaults();
    FX_ArcSegmentLength(2.0f);
    FX_RibbonWidth(e);
    const float c2 = MATH_RandFloat(0.1f, 0.4f);
    FX_RibbonColour(c2, 0.5f, c2);
    FX_ArcWave(2.5f * e, 2.0f * w, 10.0f * t, nullptr);
    FX_DrawArc(d->endA, d->endB, true);

    FX_RibbonWidth(0.2f * e);
    FX_RibbonColour(1.0f, 1.0f, 1.0f);
    FX_ArcWave(2.5f * e, 4.0f * w, 15.0f * t, nullptr);
    FX_ArcWobble(1.5f, true);
    FX_DrawArc(d->endA, d->endB, true);

    Vector axis, n;
    Axes(*d, &axis, &n);
    const Vector m = VEC_Scale(VEC_Add(d->endA, d->endB), 0.5f);
    const Vector centre = VEC_Add(m, VEC_Scale(n, cosf(6.0f * t)));
    const Vector dl = VEC_Scale(axis, 5.0f * e);
    const Vector nl = VEC_Scale(n, 4.0f * e);
    const float c = MATH_RandFloat(0.2f, 0.3f);
    QUAD_SetColour(c, 0.5f, c, 1.0f);
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    QUAD_SetCorners(VEC_Sub(VEC_Add(centre, dl), nl), VEC_Sub(VEC_Sub(centre, dl), nl),
                    VEC_Add(VEC_Add(centre, dl), nl), VEC_Add(VEC_Sub(centre, dl), nl));
    AddQuad(arrow);
    SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_FORCEFIELD], 1, -1.0f);
}

// Corners a + s, a - s, b + s, b - s with s the floor perpendicular (vz, 0, -vx) of v.
static void StripQuad(const Vector& a, const Vector& b, const Vector& v)
{
    const Vector s{ v.z, 0.0f, -v.x };
    QUAD_SetCorners(VEC_Add(a, s), VEC_Sub(a, s), VEC_Add(b, s), VEC_Sub(b, s));
}

// v scaled to the given length; a zero v stays zero.
static Vector Scaled(Vector v, float length)
{
    VEC_Normalise(&v);
    return VEC_Scale(v, length);
}

/*
=====================
DOR_DrawLeaves

The head from the tip back to the end, lit while the door is on, then the body from the end back
into the post, its texture repeating every six radii.
=====================
*/
static void DOR_DrawLeaves(const Door* d, const Vector& post, const Vector& end, const Vector& tip)
{
    const float half = DOR_LEAF * d->radius;
    QUAD_SetColour(DOR_GREY, DOR_GREY, DOR_GREY, 1.0f);
    StripQuad(tip, end, Scaled(VEC_Sub(end, tip), half));
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    AddQuad(ENV_Materials[d->on ? ENV_DOORENDON : ENV_DOOREND]);

    const Vector body = VEC_Sub(post, end);
    StripQuad(end, post, Scaled(body, half));
    const float u = half > 0.0f ? VEC_Length(&body) / (8.0f * half) : 0.0f;
    QUAD_SetCornerUV(0.0f, 0.0f, 0.0f, 1.0f, u, 0.0f, u, 1.0f);
    AddQuad(ENV_Materials[ENV_DOOR]);
}

static void DrawNormal(Door* d, float e)
{
    Vector axis, n;
    Axes(*d, &axis, &n);
    d->endA.y = 0.0f;
    d->endB.y = 0.0f;
    const float length = DoorLength(*d);
    if (!(length >= DOR_MIN_LENGTH))
    {
        SetLeafEnds(d, e);
        return;
    }
    QUAD_SetColour(DOR_GREY, DOR_GREY, DOR_GREY, 1.0f);
    StripQuad(d->endB, d->endA, VEC_Scale(axis, DOR_LEAF * d->radius));
    QUAD_SetCornerUV(0.0f, 0.0f, 0.0f, 1.0f, 0.01f, 0.0f, 0.01f, 1.0f);
    AddQuad(ENV_Materials[ENV_DOORRAILS]);

    const float c = 1.5f * d->radius / length;
    const float f1 = c + (1.0f - 3.0f * c) * e;
    const float f2 = f1 + 2.0f * c;
    DOR_DrawLeaves(d, d->endA, LeafPoint(*d, d->endA, f1), LeafPoint(*d, d->endA, f2));
    DOR_DrawLeaves(d, d->endB, LeafPoint(*d, d->endB, f1), LeafPoint(*d, d->endB, f2));
    SetLeafEnds(d, e);
}

/*
=====================
DOR_DrawSwitch

The post and its light: blue-green while a cycle drives the door, green or red for a manual door,
which a click on either post switches. The click is used up, so nothing later sees it.
=====================
*/
static void DOR_DrawSwitch(Door* d, const Vector& p, Material* glow)
{
    const float r = d->radius;
    QUAD_SetColour(DOR_GREY, DOR_GREY, DOR_GREY, 1.0f);
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    QUAD_SetCorners(Vector{ p.x + r, p.y, p.z - r }, Vector{ p.x - r, p.y, p.z - r },
                    Vector{ p.x + r, p.y, p.z + r }, Vector{ p.x - r, p.y, p.z + r });
    AddQuad(ENV_Materials[ENV_SWITCH]);
    const float pulse = 0.5f + 0.3f * cosf(7.0f * TIME_GameTime);
    if (Cycled(*d))
        QUAD_SetColour(0.0f, 0.5f * pulse, pulse, 1.0f);
    else
    {
        if (!ED_Active && AppState != DOR_STATE_LEVEL_SELECT && MOUSE_LeftPressed && HUD_PauseFade == 0.0f &&
            TIME_Scale > 0.1f && PointerInRadius(&p, r))
        {
            d->on ^= 1;
            MOUSE_LeftPressed = 0;
            const int voice = SND_Play(SND_FindSample("SND_ACTIVATE"), false, -1.0f, 1.0f, 0.0f);
            const float frequency = MATH_RandFloat(20000.0f, 5000.0f);
            if (voice)
                SND_SetFrequency(frequency, voice);
        }
        if (d->on)
            QUAD_SetColour(0.0f, pulse, 0.0f, 1.0f);
        else
            QUAD_SetColour(pulse, 0.0f, 0.0f, 1.0f);
    }
    AddQuad(glow);
}

/*
=====================
DOR_Draw

Both loop channels are asked off first; each door asks for them again while it needs them. The
editor pick runs also while the selected door is hidden by the blink; of two ends under the
pointer end B is the one left selected.
=====================
*/
void DOR_Draw()
{
    SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_FORCEFIELD], 0, -1.0f);
    SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_DOORSLIDE], 0, -1.0f);
    const int glowIndex = MTL_Find("MTL_BALLGLOW");
    Material* glow = ENV_QuadMaterial("MTL_BALLGLOW");
    Material* arrow = ENV_QuadMaterial("MTL_FORCEARROW");
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    for (int i = 0; i < DOR_Count; i++)
    {
        Door* d = &DOR_Doors[i];
        UpdateState(d);
        const float e = MATH_EaseOut(d->amount);
        if (!(ED_Selection.door == i && ED_BlinkHidden))
        {
            if (d->type == DOR_FORCEFIELD)
            {
                if (e > 0.01f)
                    DrawField(d, e, glowIndex, arrow);
            }
            else
                DrawNormal(d, e);
            DOR_DrawSwitch(d, d->endA, glow);
            DOR_DrawSwitch(d, d->endB, glow);
        }
        if (ED_Active && MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f)
        {
            if (PointerInRadius(&d->endA, d->radius))
                ED_SelectDoorEnd(i, 0);
            if (PointerInRadius(&d->endB, d->radius))
                ED_SelectDoorEnd(i, 1);
        }
    }
}

// ---- Level file ----

void DOR_Write(FILE* file)
{
    for (int i = 0; i < DOR_Count; i++)
    {
        const Door& d = DOR_Doors[i];
        if (d.on)
            fprintf(file, "SON\n");
        const char* name = DoorType[d.type == DOR_FORCEFIELD ? DOR_FORCEFIELD : DOR_NORMAL];
        fprintf(file, "DOR %s %f %f %f %f %f %f %f\n", name, d.endA.x, d.endA.z, d.endB.x, d.endB.z, d.radius,
                d.onTime, d.offTime);
    }
}
