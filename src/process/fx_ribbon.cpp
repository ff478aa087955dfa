// Ribbons, strips of quads through points that turn their face to the camera, and electric
// arcs, ribbons between two points with an envelope, a wave and a wobble.
#include "process/fx.h"

#include <cmath>
#include <numbers>

#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"

static const float FX_PI = std::numbers::pi_v<float>;

// The one ribbon being built.
static Material* s_material; // a world-quad batch with normals, or null
static int s_mode;
static float s_width;     // the default width, then the width of the last point
static int s_planned;     // points, for the texture coordinates along the ribbon
static int s_count;       // points added
static Vector s_p0, s_p1; // the point before the last, and the last
static Vector s_side0;    // the side vector at P0
static Vector s_side1;    // the side vector at P1

// The arc settings.
static float s_amplitude;
static float s_frequency; // turns over the whole arc
static float s_phase;
static Vector s_axis = { 0.0f, 0.0f, 1.0f };
static float s_wobble;
static bool s_flat;
static float s_segment = 0.2f;

void FX_RibbonColour(float r, float g, float b)
{
    QUAD_SetColour(r, g, b, 1.0f);
}

void FX_RibbonWidth(float width)
{
    s_width = width;
}

void FX_RibbonMaterial(int material, int mode)
{
    Material* m = MTL_Get(material);
    s_material = m && m->batchType == MTL_BATCH_PNCT ? m : nullptr;
    s_mode = mode;
}

void FX_RibbonPointCount(int points)
{
    s_planned = points;
}

void FX_RibbonReset()
{
    s_count = 0;
}

// The texture coordinates of the quad drawn when point c is added.
static void RibbonUV(int c, bool end)
{
    if (s_mode == FX_RIBBON_UV_ALONG && s_planned != 0)
    {
        float n = (float)s_planned;
        float a = (float)(c - 3) / n * 0.99f + 0.005f;
        float b = (float)(c - 2) / n * 0.99f + 0.005f;
        QUAD_SetUV(0.0f, a, 1.0f, b);
        if (end)
            s_planned = 0;
    }
    else if (s_mode == FX_RIBBON_UV_BANDS)
    {
        if (end)
            QUAD_SetUV(0.0f, 0.66f, 1.0f, 1.0f);
        else if (c == 3)
            QUAD_SetUV(0.0f, 0.0f, 1.0f, 0.33f);
        else if (c % 2 == 1)
            QUAD_SetUV(0.0f, 0.33f, 1.0f, 0.66f);
        else
            QUAD_SetUV(0.0f, 0.66f, 1.0f, 0.33f);
    }
    else
        QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
}

/*
====================
FX_RibbonAddPoint

The direction at a point is taken across its neighbours (from the point before the last to the
new one), made perpendicular to the view; its side is the mean of the sides of the two segments
that meet there, so the ribbon mitres its corners. The quad between the last two points is drawn
once the point after them is known.
====================
*/
void FX_RibbonAddPoint(const Vector& point, float width, bool end)
{
    if (width < 0.0f)
        width = s_width;
    int c = ++s_count;
    if (c == 1)
    {
        s_p0 = point;
        s_width = width;
        return;
    }
    Vector d = VEC_Sub(point, s_p0);
    Vector f = Camera.forward;
    VEC_Orthonormalise(&f, &d);
    if (c == 2)
    {
        s_side0 = VEC_Cross(d, f);
        VEC_SetLength(&s_side0, s_width);
    }
    else
    {
        Vector side = VEC_Cross(d, f);
        VEC_SetLength(&side, s_width);
        s_side1 = VEC_Scale(VEC_Add(s_side0, side), 0.5f);
        VEC_SetLength(&s_side1, s_width);
        RibbonUV(c, end);
        QUAD_SetCorners(VEC_Add(s_p0, s_side0), VEC_Sub(s_p0, s_side0), VEC_Add(s_p1, s_side1),
                        VEC_Sub(s_p1, s_side1));
        if (s_material)
            s_material->AddQuadArray(WorldQuad);
        s_p0 = s_p1;
        s_side0 = s_side1;
    }
    s_p1 = point;
    s_width = width;
}

void FX_RibbonEnd()
{
    FX_RibbonAddPoint(VEC_Add(s_p1, VEC_Sub(s_p1, s_p0)), s_width, true);
}

void FX_ArcDefaults()
{
    s_amplitude = 0.0f;
    s_wobble = 0.0f;
    s_segment = 0.2f;
}

void FX_ArcWave(float amplitude, float frequency, float phase, const Vector* axis)
{
    s_amplitude = amplitude;
    s_frequency = frequency;
    s_phase = phase;
    s_axis = axis ? *axis : Vector{ 0.0f, 0.0f, 1.0f };
}

void FX_ArcWobble(float amount, bool flat)
{
    s_wobble = amount;
    s_flat = flat;
}

void FX_ArcSegmentLength(float length)
{
    s_segment = length;
}

/*
====================
FX_DrawArc

At least four segments, and no more than FX_ARC_MAX_SEGMENTS however long the arc or short its
segments. The envelope sin(u pi) is held at 0 where single precision takes it just below (at
the far end, sin of pi in floats is about -9e-8): a negative width would mean "keep the width",
and the tapered arc would end as wide as its last segment instead of at a point. The last point
is the far end itself: from + D x 1 can miss it by a rounding step.
====================
*/
void FX_DrawArc(const Vector& from, const Vector& to, bool taper)
{
    Vector span = VEC_Sub(to, from);
    float length = VEC_Length(&span);
    float segments = length / s_segment;
    int n = 4;
    if (segments >= (float)FX_ARC_MAX_SEGMENTS)
        n = FX_ARC_MAX_SEGMENTS;
    else if (segments > 4.0f)
        n = (int)segments;
    float width = s_width;

    FX_RibbonReset();
    FX_RibbonPointCount(n + 1);
    float t = TIME_GameTime;
    for (int i = 0; i <= n; i++)
    {
        float u = (float)i / (float)n;
        float e = sinf(u * FX_PI);
        if (e < 0.0f)
            e = 0.0f;
        Vector p = i == n ? to : VEC_Add(from, VEC_Scale(span, u));
        if (s_amplitude != 0.0f)
            p = VEC_Add(p,
                        VEC_Scale(s_axis, e * s_amplitude * sinf(u * s_frequency * 2.0f * FX_PI + s_phase)));
        if (s_wobble != 0.0f)
        {
            float k = e * s_wobble;
            float fi = (float)i;
            p.x += k * sinf((3.0f * t + 9.0f * fi) * 50.0f);
            if (!s_flat)
                p.y += k * sinf((2.0f * fi + t) * 65.0f);
            p.z += k * sinf((2.0f * t - 4.0f * fi) * 80.0f);
        }
        FX_RibbonAddPoint(p, taper ? e * width : -1.0f, false);
    }
    FX_RibbonEnd();
    s_width = width;
}
