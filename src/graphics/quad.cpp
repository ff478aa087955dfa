// The world quad: its setters, turning and the immediate draw.
#include "graphics/quad.h"

#include <cmath>

#include "graphics/dev.h"
#include "graphics/rs.h"
#include "graphics/spr.h"

// Holds one shared quad that callers shape in steps and then draw as a two-triangle strip. The
// setters each change only their own part of the corners, and everything persists between calls,
// so a value left unset is the one from the previous use. Moving and turning work on the positions
// already stored, so those must be set first. Turning leaves the normals alone; QUAD_SetNormal has
// to supply the new direction.
PNCT_Vect WorldQuad[4];

static void SetPosition(int corner, float x, float y, float z)
{
    WorldQuad[corner].x = x;
    WorldQuad[corner].y = y;
    WorldQuad[corner].z = z;
}

void QUAD_SetRect(float left, float top, float right, float bottom, float z)
{
    // The zigzag order suits a triangle strip: corners 0, 1, 2 form one triangle and 1, 2, 3 the
    // other.
    SetPosition(0, left, top, z);
    SetPosition(1, right, top, z);
    SetPosition(2, left, bottom, z);
    SetPosition(3, right, bottom, z);
}

void QUAD_SetCorners(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3)
{
    const Vector* p[4] = { &p0, &p1, &p2, &p3 };
    for (int i = 0; i < 4; i++)
        SetPosition(i, p[i]->x, p[i]->y, p[i]->z);
}

void QUAD_Move(float dx, float dy)
{
    for (PNCT_Vect& c : WorldQuad)
    {
        c.x += dx;
        c.y += dy;
    }
}

void QUAD_MoveBy(const Vector& v)
{
    for (PNCT_Vect& c : WorldQuad)
    {
        c.x += v.x;
        c.y += v.y;
        c.z += v.z;
    }
}

/*
=====================
QUAD_RotateY
=====================
*/
void QUAD_RotateY(float angle, float cx, float cz)
{
    // Both values must be -1 to select the centre; (-1, 3) is an ordinary pivot.
    if (cx == -1.0f && cz == -1.0f)
    {
        cx = (WorldQuad[0].x + WorldQuad[1].x + WorldQuad[2].x + WorldQuad[3].x) / 4.0f;
        cz = (WorldQuad[0].z + WorldQuad[1].z + WorldQuad[2].z + WorldQuad[3].z) / 4.0f;
    }
    const float c = cosf(angle), s = sinf(angle);
    for (PNCT_Vect& v : WorldQuad)
    {
        // Both offsets are taken before v.x changes, as the new z needs the old x. A quarter turn
        // takes the offset (1, 0) to (0, -1), the same sense as MTX_RotationY.
        float dx = v.x - cx, dz = v.z - cz;
        v.x = cx + dx * c + dz * s;
        v.z = cz - dx * s + dz * c;
    }
}

/*
=====================
QUAD_RotateZ
=====================
*/
void QUAD_RotateZ(float angle, float cx, float cy)
{
    if (cx == -1.0f && cy == -1.0f)
    {
        // The mean is found before the loop, while all the corners are still unturned.
        cx = (WorldQuad[0].x + WorldQuad[1].x + WorldQuad[2].x + WorldQuad[3].x) / 4.0f;
        cy = (WorldQuad[0].y + WorldQuad[1].y + WorldQuad[2].y + WorldQuad[3].y) / 4.0f;
    }
    const float c = cosf(angle), s = sinf(angle);
    for (PNCT_Vect& v : WorldQuad)
    {
        // A quarter turn takes the offset (1, 0) to (0, 1), as MTX_RotationZ does.
        float dx = v.x - cx, dy = v.y - cy;
        v.x = cx + dx * c - dy * s;
        v.y = cy + dx * s + dy * c;
    }
}

void QUAD_SetNormal(const Vector& normal)
{
    for (PNCT_Vect& c : WorldQuad)
    {
        c.nx = normal.x;
        c.ny = normal.y;
        c.nz = normal.z;
    }
}

void QUAD_SetColour(float r, float g, float b, float a)
{
    uint32_t colour = SPR_PackColour(r, g, b, a);
    for (PNCT_Vect& c : WorldQuad)
        c.colour = colour;
}

void QUAD_SetUV(float leftU, float topV, float rightU, float bottomV)
{
    QUAD_SetCornerUV(leftU, topV, rightU, topV, leftU, bottomV, rightU, bottomV);
}

void QUAD_SetCornerUV(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    const float uv[4][2] = { { u0, v0 }, { u1, v1 }, { u2, v2 }, { u3, v3 } };
    for (int i = 0; i < 4; i++)
    {
        WorldQuad[i].u = uv[i][0];
        WorldQuad[i].v = uv[i][1];
    }
}

void QUAD_Draw()
{
    RS_SetFVF(PNCT_FORMAT);
    // Four corners make two triangles. Without a device nothing is drawn and the quad keeps its
    // contents.
    if (DEV_Device)
        DEV_Device->DrawPrimitiveUP(GPU_PT_TRIANGLE_STRIP, 2, WorldQuad, (int)sizeof(PNCT_Vect));
}
