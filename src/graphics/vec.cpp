// Vector functions, the turning of up and forward pairs and the random direction.
#include "graphics/vec.h"

#include <cmath>
#include <numbers>

#include "graphics/math.h"
#include "graphics/mtx.h"

float VEC_Length(const Vector* v)
{
    return sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
}

/*
=====================
VEC_NormaliseGetLength
=====================
*/
float VEC_NormaliseGetLength(Vector* v)
{
    float length = VEC_Length(v);
    if (length != 0.0f)
    {
        v->x /= length;
        v->y /= length;
        v->z /= length;
    }
    return length;
}

Vector* VEC_Normalise(Vector* v)
{
    VEC_NormaliseGetLength(v);
    return v;
}

/*
=====================
VEC_SetLength

A zero vector has no direction to keep and stays as it is (0 / 0 would otherwise make it NaN).
=====================
*/
Vector* VEC_SetLength(Vector* v, float length)
{
    float current = VEC_Length(v);
    if (current == 0.0f)
        return v;
    float s = current / length;
    if (s != 0.0f)
    {
        v->x /= s;
        v->y /= s;
        v->z /= s;
    }
    return v;
}

/*
=====================
VEC_Orthonormalise
=====================
*/
Vector* VEC_Orthonormalise(Vector* a, Vector* b)
{
    VEC_Normalise(a);
    VEC_Normalise(b);
    Vector c = VEC_Cross(*a, *b);
    VEC_Normalise(&c);
    *b = VEC_Cross(c, *a);
    VEC_Normalise(b);
    return b;
}

/*
=====================
VEC_AngleXZ

A normalised vector's z can come out a hair beyond 1 in single precision; it is clamped so the
heading never becomes NaN.
=====================
*/
float VEC_AngleXZ(const Vector* v)
{
    float z = v->z;
    if (z > 1.0f)
        z = 1.0f;
    else if (z < -1.0f)
        z = -1.0f;
    float a = acosf(z);
    if (v->x < 0.0f)
        a = 2.0f * std::numbers::pi_v<float> - a;
    return a;
}

// Q := rotation x basis(up, forward); up := row 1 of Q, forward := row 2.
static void TurnPair(Vector* up, Vector* forward, const Matrix* rotation)
{
    Matrix basis;
    MTX_BasisUpForward(&basis, up, forward);
    Matrix q;
    MTX_Multiply(&basis, &q, rotation);
    *up = Vector{ q.m[1][0], q.m[1][1], q.m[1][2] };
    *forward = Vector{ q.m[2][0], q.m[2][1], q.m[2][2] };
}

void VEC_Pitch(Vector* up, Vector* forward, float angle)
{
    Matrix r;
    MTX_RotationX(&r, angle);
    TurnPair(up, forward, &r);
}

void VEC_Yaw(Vector* up, Vector* forward, float angle)
{
    Matrix r;
    MTX_RotationY(&r, angle);
    TurnPair(up, forward, &r);
}

void VEC_Roll(Vector* up, Vector* forward, float angle)
{
    Matrix r;
    MTX_RotationZ(&r, angle);
    TurnPair(up, forward, &r);
}

/*
=====================
RandomVector
=====================
*/
Vector* RandomVector(Vector* v, float length)
{
    v->x = (float)((MATH_Rand() & 0xfff) - 2048);
    v->y = (float)((MATH_Rand() & 0xfff) - 2048);
    v->z = (float)((MATH_Rand() & 0xfff) - 2048);
    return VEC_SetLength(v, length);
}
