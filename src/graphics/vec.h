// 3-vectors of floats and orientation carried as an up and forward pair. World space is
// left-handed with y up; the floor is the x/z plane.
#pragma once

struct Vector
{
    float x, y, z;
};

inline Vector VEC_Make(float x, float y, float z)
{
    return Vector{ x, y, z };
}
inline Vector VEC_Add(const Vector& a, const Vector& b)
{
    return Vector{ a.x + b.x, a.y + b.y, a.z + b.z };
}
inline Vector VEC_Sub(const Vector& a, const Vector& b)
{
    return Vector{ a.x - b.x, a.y - b.y, a.z - b.z };
}
inline Vector VEC_Scale(const Vector& a, float s)
{
    return Vector{ a.x * s, a.y * s, a.z * s };
}
inline float VEC_Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector VEC_Cross(const Vector& a, const Vector& b)
{
    return Vector{ a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

float VEC_Length(const Vector* v);
// Divides v by its length; a zero vector is left unchanged. Returns v.
Vector* VEC_Normalise(Vector* v);
// As VEC_Normalise; returns the length before (0 for a zero vector, which stays).
float VEC_NormaliseGetLength(Vector* v);
// Gives v the length; a zero vector stays. Returns v.
Vector* VEC_SetLength(Vector* v, float length);
// a := normalise(a); b keeps only its part perpendicular to a, normalised. Returns b.
Vector* VEC_Orthonormalise(Vector* a, Vector* b);
// The heading of a unit vector on the floor, 0..2 pi from +z toward +x.
float VEC_AngleXZ(const Vector* v);

// Turn an up and forward pair about its own right, up and forward axis by angle radians.
void VEC_Pitch(Vector* up, Vector* forward, float angle);
void VEC_Yaw(Vector* up, Vector* forward, float angle);
void VEC_Roll(Vector* up, Vector* forward, float angle);

// A random direction of the given length: each component (R & 0xfff) - 2048 of the shared
// generator, then VEC_SetLength.
Vector* RandomVector(Vector* v, float length);
