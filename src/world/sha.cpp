// Shapes: the shape types with their links, the shape table, the bars that block other balls and
// the per-frame pass that draws each plate and pulls the members back into their rigid layout.
#include "world/sha.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "core/time.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "graphics/rs.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/env.h"

static const float SHA_MIN_AXIS = 0.001f; // a shorter estimated axis says nothing about the angle
static const float SHA_FULL_TURN = 6.2831855f;

// Members are (ball type, size in grid units, grid x, grid z), ended by type 0; bars are pairs of
// member indices ended by -1.
#define SHA_M(gx, gz)                                                                                        \
    {                                                                                                        \
        BALL_TYPE_SHAPE, 0.5f, gx, gz                                                                        \
    }

ShapeType SHA_Types[SHA_TYPE_ROWS] = {
    { "Null", -1, 0.0f, 0.0f, 0.0f, 0.0f, {}, { { -1, -1 } }, 0, {}, 0, {}, 0.0f, 0.0f },
    { "Cross",
      ENV_CROSS3BY3,
      2.5f,
      2.5f,
      0.0f,
      0.0f,
      { SHA_M(0, 0), SHA_M(-1, 0), SHA_M(-2, 0), SHA_M(1, 0), SHA_M(2, 0), SHA_M(0, -1), SHA_M(0, -2),
        SHA_M(0, 1), SHA_M(0, 2) },
      { { 2, 4 }, { 6, 8 }, { -1, -1 } },
      0,
      {},
      0,
      {},
      0.0f,
      0.0f },
    { "LShape",
      ENV_LSHAPE5,
      2.5f,
      2.5f,
      -2.0f,
      -2.0f,
      { SHA_M(0, 0), SHA_M(-1, 0), SHA_M(-2, 0), SHA_M(-3, 0), SHA_M(-4, 0), SHA_M(0, -1), SHA_M(0, -2),
        SHA_M(0, -3), SHA_M(0, -4) },
      { { 0, 4 }, { 0, 8 }, { -1, -1 } },
      0,
      {},
      0,
      {},
      0.0f,
      0.0f },
    { "Line",
      ENV_LINE5,
      2.5f,
      0.5f,
      0.0f,
      0.0f,
      { SHA_M(0, 0), SHA_M(0, -1), SHA_M(0, -2), SHA_M(0, 1), SHA_M(0, 2) },
      { { 4, 2 }, { -1, -1 } },
      0,
      {},
      0,
      {},
      0.0f,
      0.0f },
    { "TShape",
      ENV_TSHAPE5,
      2.5f,
      2.5f,
      -2.0f,
      0.0f,
      { SHA_M(0, 0), SHA_M(0, -1), SHA_M(0, -2), SHA_M(0, -3), SHA_M(0, -4), SHA_M(-1, 0), SHA_M(-2, 0),
        SHA_M(1, 0), SHA_M(2, 0) },
      { { 0, 4 }, { 6, 8 }, { -1, -1 } },
      0,
      {},
      0,
      {},
      0.0f,
      0.0f },
};

#undef SHA_M

ShapeBody SHA_Shapes[SHA_MAX_SHAPES];
int SHA_Count;
ShapeBody* SHA_Last;

static int MemberCount(const ShapeType& t)
{
    int n = 0;
    while (n < SHA_MAX_MEMBERS && t.members[n].ballType != 0)
        n++;
    return n;
}

/*
=====================
SHA_BuildLinks

Every pair of members in one grid column gives an x link and every pair in one grid row a z
link; the shape's orientation is later read from them.
=====================
*/
void SHA_BuildLinks()
{
    for (int row = 1; row < SHA_TYPE_ROWS; row++)
    {
        ShapeType& t = SHA_Types[row];
        const int n = MemberCount(t);
        t.xLinkCount = 0;
        t.zLinkCount = 0;
        float sx = 0.0f, sz = 0.0f;
        for (int f = 0; f < n; f++)
        {
            const ShapeMember& a = t.members[f];
            sx += a.gx;
            sz += a.gz;
            for (int h = f + 1; h < n; h++)
            {
                const ShapeMember& b = t.members[h];
                if (a.gx == b.gx && t.xLinkCount < SHA_MAX_LINKS)
                    t.xLinks[t.xLinkCount++] = a.gz < b.gz ? ShapeLink{ f, h } : ShapeLink{ h, f };
                if (a.gz == b.gz && t.zLinkCount < SHA_MAX_LINKS)
                    t.zLinks[t.zLinkCount++] = a.gx < b.gx ? ShapeLink{ f, h } : ShapeLink{ h, f };
            }
        }
        t.centroidX = n ? sx / (float)n : 0.0f;
        t.centroidZ = n ? sz / (float)n : 0.0f;
    }
}

int SHA_TypeByName(const char* name)
{
    if (!name)
        return SHA_TYPE_NULL;
    for (int row = 1; row < SHA_TYPE_ROWS; row++)
        if (strcasecmp(SHA_Types[row].name, name) == 0)
            return row;
    return SHA_TYPE_NULL;
}

// The shape frame of a direction D of the table's +z axis: R = (D.z, 0, -D.x) is its +x axis.
static Vector GridPoint(const ShapeType& t, const ShapeMember& m, float cx, float cz, float size,
                        const Vector& d)
{
    const float gx = (m.gx - t.centroidX) * size, gz = (m.gz - t.centroidZ) * size;
    return Vector{ cx + gx * d.z + gz * d.x, 0.0f, cz - gx * d.x + gz * d.z };
}

static Vector Direction(float angle)
{
    return Vector{ cosf(angle), 0.0f, sinf(angle) };
}

/*
=====================
SHA_Add

The correction and the bars need every member in the type's order, so a shape is made whole or
not at all: when the ball table cannot take all its members, none is made and the add is refused.
=====================
*/
ShapeBody* SHA_Add(int type, float x, float z, float size, float angle, float speed)
{
    SHA_Last = nullptr;
    if (SHA_Count >= SHA_MAX_SHAPES)
        return nullptr;
    if (type < 0 || type >= SHA_TYPE_ROWS)
        type = SHA_TYPE_NULL;
    const ShapeType& t = SHA_Types[type];
    const int n = MemberCount(t);
    if (BALL_Count + n > BALL_CAPACITY)
        return nullptr;
    const int index = SHA_Count;
    ShapeBody* s = &SHA_Shapes[index];
    memset(s, 0, sizeof *s);
    s->type = type;
    s->x = x;
    s->z = z;
    s->size = size;
    s->angle = angle;
    s->speed = speed;
    s->colour[0] = s->colour[1] = s->colour[2] = 0.5f;
    const Vector d = Direction(angle);
    for (int k = 0; k < n; k++)
    {
        const ShapeMember& m = t.members[k];
        Vector p = GridPoint(t, m, x, z, size, d);
        Ball* ball = BALL_Add(m.ballType, p.x, p.z, m.size * size, false);
        if (!ball)
        {
            for (int made = s->memberCount - 1; made >= 0; made--)
                BALL_Delete(s->members[made]);
            return nullptr;
        }
        ball->shape = index;
        ball->spriteHidden = t.plateMaterial >= 0;
        s->members[s->memberCount++] = BALL_Index(ball);
    }
    SHA_Count++;
    SHA_Last = s;
    return s;
}

void SHA_SetColour(float r, float g, float b)
{
    if (!SHA_Last)
        return;
    SHA_Last->colour[0] = r;
    SHA_Last->colour[1] = g;
    SHA_Last->colour[2] = b;
}

/*
=====================
SHA_Delete

Members go by their owning shape, the highest ball index first, so that the renumbering of
every deletion touches only balls not yet visited.
=====================
*/
void SHA_Delete(int index)
{
    if (index < 0 || index >= SHA_Count)
        return;
    for (int b = BALL_Count - 1; b >= 0; b--)
        if (BALL_Balls[b].shape == index)
            BALL_Delete(b);
    for (int b = 0; b < BALL_Count; b++)
        if (BALL_Balls[b].shape > index)
            BALL_Balls[b].shape--;
    memmove(&SHA_Shapes[index], &SHA_Shapes[index + 1], sizeof(ShapeBody) * (size_t)(SHA_Count - 1 - index));
    SHA_Count--;
    SHA_Last = nullptr;
}

// The member balls of a shape, or false when its list does not name every member of its type.
static bool Members(const ShapeBody& s, Ball* out[SHA_MAX_MEMBERS])
{
    const int n = MemberCount(SHA_Types[s.type]);
    if (s.memberCount != n)
        return false;
    for (int k = 0; k < n; k++)
    {
        if (s.members[k] < 0 || s.members[k] >= BALL_Count)
            return false;
        out[k] = &BALL_Balls[s.members[k]];
    }
    return true;
}

void SHA_Collide(Ball* ball)
{
    for (int i = 0; i < SHA_Count; i++)
    {
        if (i == ball->shape)
            continue;
        const ShapeBody& s = SHA_Shapes[i];
        Ball* m[SHA_MAX_MEMBERS];
        if (s.type <= SHA_TYPE_NULL || s.type >= SHA_TYPE_ROWS || !Members(s, m))
            continue;
        for (const ShapeLink& bar : SHA_Types[s.type].bars)
        {
            if (bar.first < 0)
                break;
            const Ball* a = m[bar.first];
            const Ball* b = m[bar.second];
            BALL_HitCapsule(ball, a->position.x, a->position.z, a->radius, b->position.x, b->position.z,
                            b->radius);
        }
    }
}

// The mean of (second - first) over links, on the floor plane.
static Vector MeanLink(const ShapeLink* links, int count, Ball* const m[])
{
    Vector sum = { 0.0f, 0.0f, 0.0f };
    for (int k = 0; k < count; k++)
        sum = VEC_Add(sum, VEC_Sub(m[links[k].second]->position, m[links[k].first]->position));
    sum.y = 0.0f;
    return count ? VEC_Scale(sum, 1.0f / (float)count) : sum;
}

/*
=====================
EstimateAxis

The direction of the table's +z axis as the members show it: the mean of the column links,
evened out against the row links where the type has any. False when the members lie too close
together to show a direction.
=====================
*/
static bool EstimateAxis(const ShapeType& t, Ball* const m[], Vector* axis)
{
    Vector dx = MeanLink(t.xLinks, t.xLinkCount, m);
    if (VEC_NormaliseGetLength(&dx) < SHA_MIN_AXIS)
        return false;
    if (t.zLinkCount > 0)
    {
        Vector dz = MeanLink(t.zLinks, t.zLinkCount, m);
        if (VEC_NormaliseGetLength(&dz) >= SHA_MIN_AXIS)
        {
            Vector across = dx;
            VEC_Orthonormalise(&dz, &across);
            Vector mean = VEC_Scale(VEC_Add(dx, across), 0.5f);
            if (VEC_NormaliseGetLength(&mean) < SHA_MIN_AXIS)
                return false;
            dx = mean;
        }
    }
    *axis = dx;
    return true;
}

static void DrawPlate(const ShapeBody& s, const ShapeType& t, Ball* const m[])
{
    Material* material = ENV_Materials[t.plateMaterial];
    if (!material || t.xLinkCount == 0)
        return;
    const Ball* first = m[t.xLinks[0].first];
    const Ball* second = m[t.xLinks[0].second];
    Vector d = VEC_Sub(second->position, first->position);
    d.y = 0.0f;
    VEC_Normalise(&d);
    const Vector e = { d.z, 0.0f, -d.x };
    const Vector c = VEC_Add(m[0]->position, VEC_Add(VEC_Scale(d, t.plateOffsetZ * s.size),
                                                     VEC_Scale(e, t.plateOffsetX * s.size)));
    const Vector h = VEC_Scale(d, t.plateHalfLength * s.size);
    const Vector w = VEC_Scale(e, t.plateHalfWidth * s.size);
    QUAD_SetCorners(VEC_Add(VEC_Sub(c, h), w), VEC_Sub(VEC_Sub(c, h), w), VEC_Add(VEC_Add(c, h), w),
                    VEC_Sub(VEC_Add(c, h), w));
    QUAD_SetColour(s.colour[0], s.colour[1], s.colour[2], 1.0f);
    material->AddQuadArray(WorldQuad);
}

/*
=====================
SHA_Update

The plate is drawn where the members stand before this frame's correction. A shape turning at its
own speed is driven by its angle; a free one takes the angle its members show, so forces on its
arms turn it. Then every member is set back onto the rigid layout about the centre (the mean of
the members, or the record's place for a fixed shape); previous positions and velocities stay, so
the members keep their motion. In the editor view the record alone places the shape.
=====================
*/
void SHA_Update()
{
    RS_SetBlend(-1);
    QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    for (int i = 0; i < SHA_Count; i++)
    {
        ShapeBody& s = SHA_Shapes[i];
        if (s.type <= SHA_TYPE_NULL || s.type >= SHA_TYPE_ROWS)
            continue;
        const ShapeType& t = SHA_Types[s.type];
        Ball* m[SHA_MAX_MEMBERS];
        if (!Members(s, m))
            continue;
        if (t.plateMaterial >= 0 && !(ED_Selection.shape == i && ED_BlinkHidden))
            DrawPlate(s, t, m);

        Vector d;
        float cx = s.x, cz = s.z;
        if (ED_Active)
            d = Direction(s.angle);
        else
        {
            if (s.speed != 0.0f)
            {
                s.angle += s.speed * TIME_GameSeconds;
                d = Direction(s.angle);
            }
            else if (EstimateAxis(t, m, &d))
            {
                Vector back = { -d.z, 0.0f, d.x };
                s.angle = -VEC_AngleXZ(&back);
                if (s.angle < 0.0f)
                    s.angle += SHA_FULL_TURN;
                if (s.angle >= SHA_FULL_TURN)
                    s.angle -= SHA_FULL_TURN;
            }
            else
                d = Direction(s.angle);
            if (!s.fixed)
            {
                const int n = s.memberCount;
                cx = cz = 0.0f;
                for (int k = 0; k < n; k++)
                {
                    cx += m[k]->position.x;
                    cz += m[k]->position.z;
                }
                cx /= (float)n;
                cz /= (float)n;
                s.x = cx;
                s.z = cz;
            }
        }

        for (int k = 0; k < s.memberCount; k++)
        {
            const ShapeMember& member = t.members[k];
            Vector p = GridPoint(t, member, cx, cz, s.size, d);
            m[k]->radius = member.size * s.size;
            m[k]->position.x = p.x;
            m[k]->position.z = p.z;
        }
    }
}
