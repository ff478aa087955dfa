// The screen quad: colour packing, the setters, turning, the band along a line, clipping, the
// mouse tests and the immediate draws.
#include "graphics/spr.h"

#include <cmath>

#include "core/cfg.h"
#include "core/mouse.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "graphics/tex.h"

// Keeps one shared quad of four corners in back-buffer pixels and changes it in place. The setters
// turn fractions of the screen into pixels, later calls move, scale, turn or clip whatever corners
// are there, and SPR_Draw sends them to the device. Order therefore matters: setting a rectangle
// after a turn throws the turn away. SPR_Clip takes its box in pixels, unlike the setters.
PRCT_Vect ScreenQuad[4];

enum
{
    LT = 0,
    RT = 1,
    LB = 2,
    RB = 3
};

static float ScreenW()
{
    return (float)CFG_Width;
}
static float ScreenH()
{
    return (float)CFG_Height;
}

// 0..1 to 0..255; out-of-range values are clamped rather than wrapped, and NaN reads as 0.
static uint32_t PackChannel(float v)
{
    // The test is negated because comparisons with NaN are false: NaN leaves here and does not
    // reach the integer cast, where the result would be undefined.
    if (!(v > 0.0f))
        return 0;
    if (v > 1.0f)
        v = 1.0f;
    // The cast truncates, so 0.5 gives 127.5 and packs as 127.
    return (uint32_t)(v * 255.0f);
}

uint32_t SPR_PackColour(float r, float g, float b, float a)
{
    return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
}

void SPR_Init()
{
    // The setters leave rhw alone, so one call lasts; an equal value on all corners keeps the
    // texture mapping free of perspective.
    for (PRCT_Vect& c : ScreenQuad)
        c.rhw = 0.5f;
}

static void SetXY(int corner, float x, float y)
{
    ScreenQuad[corner].x = x;
    ScreenQuad[corner].y = y;
}

void SPR_SetRect(float left, float top, float right, float bottom)
{
    const float w = ScreenW(), h = ScreenH();
    SetXY(LT, left * w, top * h);
    SetXY(RT, right * w, top * h);
    SetXY(LB, left * w, bottom * h);
    SetXY(RB, right * w, bottom * h);
}

void SPR_SetCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float w = ScreenW(), h = ScreenH();
    SetXY(LT, x0 * w, y0 * h);
    SetXY(RT, x1 * w, y1 * h);
    SetXY(LB, x2 * w, y2 * h);
    SetXY(RB, x3 * w, y3 * h);
}

void SPR_SetCornerPoints(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3)
{
    SPR_SetCorners(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

void SPR_SetZ(float z)
{
    for (PRCT_Vect& c : ScreenQuad)
        c.z = z;
}

void SPR_SetColour(float r, float g, float b, float a)
{
    uint32_t colour = SPR_PackColour(r, g, b, a);
    for (PRCT_Vect& c : ScreenQuad)
        c.colour = colour;
}

void SPR_SetUV(float leftU, float topV, float rightU, float bottomV)
{
    SPR_SetCornerUV(leftU, topV, rightU, topV, leftU, bottomV, rightU, bottomV);
}

void SPR_SetCornerUV(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    const float uv[4][2] = { { u0, v0 }, { u1, v1 }, { u2, v2 }, { u3, v3 } };
    for (int i = 0; i < 4; i++)
    {
        ScreenQuad[i].u = uv[i][0];
        ScreenQuad[i].v = uv[i][1];
    }
}

void SPR_Move(float dx, float dy)
{
    const float mx = dx * ScreenW(), my = dy * ScreenH();
    for (PRCT_Vect& c : ScreenQuad)
    {
        c.x += mx;
        c.y += my;
    }
}

static void Mean(float* x, float* y)
{
    *x = (ScreenQuad[0].x + ScreenQuad[1].x + ScreenQuad[2].x + ScreenQuad[3].x) / 4.0f;
    *y = (ScreenQuad[0].y + ScreenQuad[1].y + ScreenQuad[2].y + ScreenQuad[3].y) / 4.0f;
}

void SPR_Scale(float factor, float cx, float cy)
{
    float px, py;
    // Both must be exactly -1 to pick the mean; -1 in one alone counts as an ordinary fraction of
    // the screen.
    if (cx == -1.0f && cy == -1.0f)
    {
        Mean(&px, &py);
    }
    else
    {
        px = cx * ScreenW();
        py = cy * ScreenH();
    }
    for (PRCT_Vect& c : ScreenQuad)
    {
        // With a centre of 100 and a factor of 2, a corner at 110 goes to 120.
        c.x = px + (c.x - px) * factor;
        c.y = py + (c.y - py) * factor;
    }
}

// Turns the corners about a centre in pixels.
static void RotatePixels(float angle, float px, float py)
{
    // The turn works in pixels so that a rectangle keeps its right angles on a screen that is not
    // square; angle is in radians.
    const float c = cosf(angle), s = sinf(angle);
    for (PRCT_Vect& v : ScreenQuad)
    {
        float dx = v.x - px, dy = v.y - py;
        v.x = px + dx * c - dy * s;
        v.y = py + dx * s + dy * c;
    }
}

void SPR_Rotate(float angle)
{
    float px, py;
    Mean(&px, &py);
    RotatePixels(angle, px, py);
}

void SPR_RotateAbout(float angle, float cx, float cy)
{
    RotatePixels(angle, cx * ScreenW(), cy * ScreenH());
}

/*
=====================
SPR_SetLine

A line of two equal points has no direction: the band shrinks to that point and draws nothing.
=====================
*/
void SPR_SetLine(float x0, float y0, float x1, float y1, float e)
{
    const float w = ScreenW(), h = ScreenH();
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = sqrtf(dx * dx + dy * dy);
    float ox = 0.0f, oy = 0.0f;
    if (length > 0.0f)
    {
        // Pairing dy with h and dx with w makes the offset perpendicular to the line in pixels. On
        // 1024 x 768, a level line from x 0.25 to 0.75 with e 0.01 has k 0.02, ox 0 and oy 10.24,
        // so the band is 20.48 pixels high.
        const float k = e / length;
        ox = dy * k * h;
        oy = dx * k * w;
    }
    else
    {
        // Squares of tiny differences can underflow to a length of 0 while the points still
        // differ, so the end is copied onto the start.
        x1 = x0;
        y1 = y0;
    }
    SetXY(LT, x0 * w - ox, y0 * h + oy);
    SetXY(RT, x0 * w + ox, y0 * h - oy);
    SetXY(LB, x1 * w - ox, y1 * h + oy);
    SetXY(RB, x1 * w + ox, y1 * h - oy);
}

/*
=====================
SPR_Clip

Each edge is cut with the corners as the edges before left them, so the texture stays in
proportion to the visible part.
=====================
*/
bool SPR_Clip(float left, float top, float right, float bottom)
{
    PRCT_Vect* q = ScreenQuad;
    // A quad that merely touches the box is not outside. Past this test the divisors in the cuts
    // below are above 0, given a box with left <= right and top <= bottom.
    if (right < q[LT].x || left > q[RT].x || bottom < q[LT].y || top > q[LB].y)
        return true;
    if (q[LT].x < left)
    {
        const float xL = q[LT].x, xR = q[RT].x, uL = q[LT].u, uR = q[RT].u;
        // A quad from x 100 to 300 with u 0 to 1, cut at 150, gets u 0.25.
        const float u = uL + (uR - uL) * ((left - xL) / (xR - xL));
        q[LT].u = q[LB].u = u;
        q[LT].x = q[LB].x = left;
    }
    if (q[LT].y < top)
    {
        const float yT = q[LT].y, yB = q[LB].y, vT = q[LT].v, vB = q[LB].v;
        const float v = vT + (vB - vT) * ((top - yT) / (yB - yT));
        q[LT].v = q[RT].v = v;
        q[LT].y = q[RT].y = top;
    }
    if (right < q[RT].x)
    {
        const float xL = q[LT].x, xR = q[RT].x, uL = q[LT].u, uR = q[RT].u;
        // The left edge may have moved by now: with x 150 to 300 and u 0.25 to 1, a cut at 250
        // gives 1 - 0.75 x 50 / 150 = 0.75.
        const float u = uR - (uR - uL) * ((xR - right) / (xR - xL));
        q[RT].u = q[RB].u = u;
        q[RT].x = q[RB].x = right;
    }
    if (bottom < q[LB].y)
    {
        const float yT = q[LT].y, yB = q[LB].y, vT = q[LT].v, vB = q[LB].v;
        const float v = vB - (vB - vT) * ((yB - bottom) / (yB - yT));
        q[LB].v = q[RB].v = v;
        q[LB].y = q[RB].y = bottom;
    }
    return false;
}

Vector* SPR_PointAt(Vector* out, float s, float t)
{
    const PRCT_Vect* q = ScreenQuad;
    // Goes s along the top and bottom edges, then t from one point to the other; values outside
    // 0..1 extend past the quad.
    const float topX = q[LT].x + s * (q[RT].x - q[LT].x), topY = q[LT].y + s * (q[RT].y - q[LT].y);
    const float topZ = q[LT].z + s * (q[RT].z - q[LT].z);
    const float botX = q[LB].x + s * (q[RB].x - q[LB].x), botY = q[LB].y + s * (q[RB].y - q[LB].y);
    const float botZ = q[LB].z + s * (q[RB].z - q[LB].z);
    out->x = (topX + t * (botX - topX)) / ScreenW();
    out->y = (topY + t * (botY - topY)) / ScreenH();
    out->z = topZ + t * (botZ - topZ);
    return out;
}

bool SPR_HitMouse()
{
    const float mx = MOUSE_X * ScreenW(), my = MOUSE_Y * ScreenH();
    // A turned quad is still tested as this upright box, and one with left and right swapped
    // cannot be hit.
    return ScreenQuad[LT].x < mx && mx < ScreenQuad[RT].x && ScreenQuad[LT].y < my && my < ScreenQuad[LB].y;
}

void SPR_UnrotateMouse(float angle, float cx, float cy, float* outX, float* outY)
{
    const float dx = MOUSE_X - cx, dy = MOUSE_Y - cy;
    const float c = cosf(-angle), s = sinf(-angle);
    *outX = cx + dx * c - dy * s;
    *outY = cy + dx * s + dy * c;
}

void SPR_Draw()
{
    RS_SetFVF(PRCT_FORMAT);
    if (DEV_Device)
        DEV_Device->DrawPrimitiveUP(GPU_PT_TRIANGLE_STRIP, 2, ScreenQuad, (int)sizeof(PRCT_Vect));
}

/*
=====================
SPR_DrawFullScreen

A 1024 x 768 picture on a 1024 x 768 screen is a pixel-exact copy and is point-filtered. The
texture bound before a reset is not known; it then counts as one of no particular size.
=====================
*/
void SPR_DrawFullScreen(int texture, bool grey, bool wholeScreen, bool mirrorX, bool mirrorY)
{
    if (texture != 0)
        TEX_Bind(texture, 0);
    else
        texture = TEX_GetBound(0);
    if (texture == 0)
        texture = TEX_SLOT_WHITE;

    const bool filtering = RS_IsFiltering();
    const int clamp = RS_GetClamp();
    if (filtering)
    {
        // The range test comes before the table is read, because the bound index may be the
        // unknown one left by a reset.
        bool exact = CFG_Width == 1024 && CFG_Height == 768 && texture > 0 && texture < TEX_MAX_SLOTS &&
                     TEX_Slots[texture].width == 1024.0f && TEX_Slots[texture].height == 768.0f;
        RS_SetFiltering(!exact);
    }
    RS_SetClamp(2);
    if (wholeScreen)
        SPR_SetRect(0.0f, 0.0f, 1.0f, 1.0f);
    if (grey)
        SPR_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    // The shift is 0.768 pixels on a screen 768 high, and it stays in the corners after the draw.
    SPR_Move(0.0f, mirrorY ? 0.001f : -0.001f);
    SPR_SetUV(mirrorX ? 1.0f : 0.0f, mirrorY ? 1.0f : 0.0f, mirrorX ? 0.0f : 1.0f, mirrorY ? 0.0f : 1.0f);
    SPR_Draw();
    // Filtering and clamping return to the caller's values; the quad keeps its new texture
    // coordinates.
    RS_SetFiltering(filtering);
    RS_SetClamp(clamp);
}
