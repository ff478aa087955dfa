// Walls: the table, the collision of thick segments and posts, and the per-frame drawing with
// shadows, strips, joints, editor picking, markers and point insertion.
#include "world/wall.h"

#include <algorithm>
#include <cmath>

#include "core/key.h"
#include "core/mouse.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "graphics/tex.h"
#include "ui/gui.h"
#include "world/above.h"
#include "world/env.h"
#include "world/lvl.h"

static const float WALL_GREY = 0.5f;
static const float WALL_TEXTURE_RADII = 8.0f; // the texture repeats every eight mean radii
static const float WALL_MARK_SIZE = 1.2f;     // of the selected point's radius
static const float WALL_INSERT_SIZE = 0.7f;

WallLine WALL_Lines[WALL_CAPACITY];
int WALL_Count;
const Vector WALL_ShadowOffset = { 1.5f, 0.0f, 1.5f };

// ---- Table ----

WallLine* WALL_Add()
{
    if (WALL_Count >= WALL_CAPACITY)
        return nullptr;
    WallLine* w = &WALL_Lines[WALL_Count++];
    w->pointCount = 0;
    w->colour[0] = w->colour[1] = w->colour[2] = WALL_GREY;
    return w;
}

void WALL_AddPoint(float x, float z, float radius)
{
    if (WALL_Count <= 0)
        return;
    WallLine* w = &WALL_Lines[WALL_Count - 1];
    if (w->pointCount >= WALL_MAX_POINTS)
        return;
    w->points[w->pointCount++] = WallPoint{ x, z, radius };
}

void WALL_Remove(int index)
{
    if (index < 0 || index >= WALL_Count)
        return;
    for (int i = index; i < WALL_Count - 1; i++)
        WALL_Lines[i] = WALL_Lines[i + 1];
    WALL_Count--;
}

// ---- Collision ----

/*
=====================
WALL_FindBounds
=====================
*/
void WALL_FindBounds(WallBounds bounds[WALL_CAPACITY])
{
    for (int i = 0; i < WALL_Count; i++)
    {
        const WallLine& w = WALL_Lines[i];
        WallBounds& b = bounds[i];
        if (w.pointCount <= 0)
        {
            b = WallBounds{ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
            continue;
        }
        float minX = w.points[0].x, maxX = minX, minZ = w.points[0].z, maxZ = minZ,
              reach = w.points[0].radius;
        for (int j = 1; j < w.pointCount; j++)
        {
            const WallPoint& p = w.points[j];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
            reach = std::max(reach, p.radius);
        }
        b = WallBounds{ minX, minZ, maxX, maxZ, reach, WALL_BoxExtent(minX, minZ, maxX, maxZ) };
    }
}

/*
=====================
WALL_UniteBounds

Rounding keeps order, so each bound's gap is at least the united gap and its margin at most the
united margin: the united test passing means each test passes.
=====================
*/
bool WALL_UniteBounds(const WallBounds* bounds, int count, WallBounds* all)
{
    if (count <= 0)
        return false;
    WallBounds u = bounds[0];
    u.reach = fabsf(u.reach);
    for (int i = 0; i < count; i++)
    {
        const WallBounds& b = bounds[i];
        if (!std::isfinite(b.minX) || !std::isfinite(b.minZ) || !std::isfinite(b.maxX) ||
            !std::isfinite(b.maxZ) || !std::isfinite(b.reach))
            return false;
        u.minX = std::min(u.minX, b.minX);
        u.minZ = std::min(u.minZ, b.minZ);
        u.maxX = std::max(u.maxX, b.maxX);
        u.maxZ = std::max(u.maxZ, b.maxZ);
        u.reach = std::max(u.reach, fabsf(b.reach));
    }
    u.extent = WALL_BoxExtent(u.minX, u.minZ, u.maxX, u.maxZ);
    *all = u;
    return true;
}

/*
=====================
WALL_CollideWithin

Segments first, then a post at every point, so that a ball sliding over a joint meets the round
end of the post and no seam between two segments.
=====================
*/
bool WALL_CollideWithin(Ball* ball, const WallBounds bounds[WALL_CAPACITY])
{
    bool hit = false;
    for (int i = 0; i < WALL_Count; i++)
    {
        const WallLine& w = WALL_Lines[i];
        if (w.pointCount <= 0)
            continue;
        const WallBounds& b = bounds[i];
        if (WALL_OutOfReachOf(ball, b.minX, b.minZ, b.maxX, b.maxZ, b.reach, b.extent))
            continue;
        for (int k = 0; k + 1 < w.pointCount; k++)
        {
            const WallPoint& p = w.points[k];
            const WallPoint& q = w.points[k + 1];
            hit |= BALL_HitCapsule(ball, p.x, p.z, p.radius, q.x, q.z, q.radius);
        }
        for (int j = 0; j < w.pointCount; j++)
        {
            const Vector post{ w.points[j].x, 0.0f, w.points[j].z };
            hit |= BALL_HitPost(ball, &post, w.points[j].radius);
        }
    }
    if (hit)
        CollisionFlags |= HIT_WALL;
    return hit;
}

bool WALL_Collide(Ball* ball)
{
    WallBounds bounds[WALL_CAPACITY];
    WALL_FindBounds(bounds);
    return WALL_CollideWithin(ball, bounds);
}

// ---- Drawing ----

bool WALL_CastShadows()
{
    const Material* wall = ENV_Materials[ENV_WALL];
    if (!wall)
        return false;
    return wall->texture <= 0 || wall->texture >= TEX_MAX_SLOTS || !TEX_Slots[wall->texture].hasAlpha;
}

static bool PickCondition()
{
    return ED_Active && MOUSE_LeftPressed && !GUI_MouseOverWidget && HUD_PauseFade == 0.0f;
}

static bool Hidden(int wall)
{
    return ED_BlinkHidden && ED_Selection.wall == wall;
}

// The quad of the segment from p to q, its corners P0 + s0, P0 - s0, P1 + s1, P1 - s1.
static void SegmentQuad(const WallPoint& p, const WallPoint& q)
{
    const float dx = q.x - p.x, dz = q.z - p.z;
    const float length = sqrtf(dx * dx + dz * dz);
    float sx0 = 0.0f, sz0 = 0.0f, sx1 = 0.0f, sz1 = 0.0f;
    if (length > 0.0f)
    {
        sx0 = dz * p.radius / length;
        sz0 = -dx * p.radius / length;
        sx1 = dz * q.radius / length;
        sz1 = -dx * q.radius / length;
    }
    QUAD_SetCorners(Vector{ p.x + sx0, 0.0f, p.z + sz0 }, Vector{ p.x - sx0, 0.0f, p.z - sz0 },
                    Vector{ q.x + sx1, 0.0f, q.z + sz1 }, Vector{ q.x - sx1, 0.0f, q.z - sz1 });
}

// The square around a point, half-size h.
static void PointSquare(const WallPoint& p, float h)
{
    QUAD_SetCorners(Vector{ p.x + h, 0.0f, p.z - h }, Vector{ p.x - h, 0.0f, p.z - h },
                    Vector{ p.x + h, 0.0f, p.z + h }, Vector{ p.x - h, 0.0f, p.z + h });
}

// Strip k of a texture of n strips, or the whole height for fewer than two.
static void Strip(int k, int n, float* vlo, float* vhi)
{
    if (n >= 2)
    {
        *vlo = (float)(k % n) / (float)n;
        *vhi = *vlo + 1.0f / (float)n;
    }
    else
    {
        *vlo = 0.0f;
        *vhi = 1.0f;
    }
}

static void AddQuad(Material* material)
{
    if (material)
        material->AddQuadArray(WorldQuad);
}

static void DrawShadows(Material* shadow)
{
    QUAD_SetColour(WALL_GREY, WALL_GREY, WALL_GREY, 0.4f);
    for (int i = 0; i < WALL_Count; i++)
    {
        const WallLine& w = WALL_Lines[i];
        if (Hidden(i))
            continue;
        if (w.pointCount >= 2)
        {
            QUAD_SetCornerUV(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
            for (int k = 0; k + 1 < w.pointCount; k++)
            {
                SegmentQuad(w.points[k], w.points[k + 1]);
                QUAD_MoveBy(WALL_ShadowOffset);
                shadow->AddQuadArray(WorldQuad);
            }
        }
        QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        for (int j = 0; j < w.pointCount; j++)
        {
            PointSquare(w.points[j], w.points[j].radius);
            QUAD_MoveBy(WALL_ShadowOffset);
            shadow->AddQuadArray(WorldQuad);
        }
    }
}

/*
=====================
Markers

The selected point's ring, and the insertion marker at the middle of the segment to the next
point while the wall can take one more point. Insert puts that middle point into the wall.
=====================
*/
static void Markers(int i, int j)
{
    WallLine& w = WALL_Lines[i];
    if (ED_Selection.wall != i || ED_Selection.wallPoint != j)
        return;
    const WallPoint p = w.points[j];
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    PointSquare(p, WALL_MARK_SIZE * p.radius);
    AddQuad(LVL_MtlEdMark);
    if (j >= w.pointCount - 1 || w.pointCount >= WALL_MAX_POINTS)
        return;
    const WallPoint& q = w.points[j + 1];
    const WallPoint m{ (p.x + q.x) * 0.5f, (p.z + q.z) * 0.5f, (p.radius + q.radius) * 0.5f };
    QUAD_SetColour(0.5f, 0.0f, 0.0f, 1.0f);
    PointSquare(m, WALL_INSERT_SIZE * p.radius);
    AddQuad(LVL_MtlEdMark);
    if (KEY_LastKey == WALL_KEY_INSERT)
    {
        for (int k = w.pointCount; k > j + 1; k--)
            w.points[k] = w.points[k - 1];
        w.points[j + 1] = m;
        w.pointCount++;
        ED_ClearSelection();
        KEY_LastKey = 0;
    }
    QUAD_SetColour(w.colour[0], w.colour[1], w.colour[2], 1.0f);
}

/*
=====================
WALL_Draw

The shadow pass comes first so every wall lies over every shadow. A wall hidden by the editor's
blink still takes picks and shows its markers.
=====================
*/
void WALL_Draw()
{
    Material* shadow = ENV_QuadMaterial("MTL_SHADOW");
    Material* wallMtl = ENV_Materials[ENV_WALL];
    Material* joint = ENV_Materials[ENV_WALLJOINT];
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    if (shadow && WALL_CastShadows())
        DrawShadows(shadow);

    for (int i = 0; i < WALL_Count; i++)
    {
        WallLine& w = WALL_Lines[i];
        QUAD_SetColour(w.colour[0], w.colour[1], w.colour[2], 1.0f);
        if (!Hidden(i))
        {
            for (int k = 0; k + 1 < w.pointCount; k++)
            {
                const WallPoint& p = w.points[k];
                const WallPoint& q = w.points[k + 1];
                const float dx = q.x - p.x, dz = q.z - p.z;
                const float mean = (p.radius + q.radius) * 0.5f;
                const float u = mean > 0.0f ? sqrtf(dx * dx + dz * dz) / (WALL_TEXTURE_RADII * mean) : 0.0f;
                float vlo, vhi;
                Strip(i + k, ENV_WallFrames, &vlo, &vhi);
                SegmentQuad(p, q);
                QUAD_SetCornerUV(0.0f, vlo, 0.0f, vhi, u, vlo, u, vhi);
                AddQuad(wallMtl);
            }
        }
        for (int j = 0; j < w.pointCount; j++)
        {
            const WallPoint p = w.points[j];
            if (ENV_WallJointFrames >= 2)
            {
                float vlo, vhi;
                Strip(i + j, ENV_WallJointFrames, &vlo, &vhi);
                QUAD_SetCornerUV(0.0f, vlo, 0.0f, vhi, 1.0f, vlo, 1.0f, vhi);
            }
            else
                QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
            PointSquare(p, p.radius);
            const Vector post{ p.x, 0.0f, p.z };
            if (PickCondition() && PointerInRadius(&post, p.radius))
                ED_SelectWallPoint(i, j);
            if (!Hidden(i))
                AddQuad(joint);
            Markers(i, j);
        }
    }
}

// ---- Level file ----

void WALL_Write(FILE* file)
{
    for (int i = 0; i < WALL_Count; i++)
    {
        const WallLine& w = WALL_Lines[i];
        fprintf(file, "WAL\n");
        for (int j = 0; j < w.pointCount; j++)
            fprintf(file, "WPT %f %f %f\n", w.points[j].x, w.points[j].z, w.points[j].radius);
        LVL_WriteColour(file, w.colour);
    }
}
