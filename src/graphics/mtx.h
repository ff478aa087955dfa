// 4 x 4 float matrices in the row-vector convention (a point is the row (x, y, z, 1) and
// p' = p x M; translation in the last row; in A x B, A acts first), and the Transform placement
// record that heads every game object.
#pragma once
#include <cstdint>

#include "graphics/vec.h"

struct Matrix
{
    float m[4][4]; // row by row: m00, m01, m02, m03, m10, ...
};

// The identity, filled once at start-up: the world matrix of everything drawn without a
// placement of its own.
extern Matrix MTX_Identity;
void MTX_InitIdentity();
void MTX_SetIdentity(Matrix* m);

// out := b x a (note the order of the arguments). out may be a or b.
Matrix* MTX_Multiply(const Matrix* a, Matrix* out, const Matrix* b);
// m := b x m.
void MTX_PreMultiply(Matrix* m, const Matrix* b);
void MTX_PreScale(Matrix* m, const Vector* v);      // m := scale(v) x m
void MTX_PostScale(Matrix* m, const Vector* v);     // m := m x scale(v)
void MTX_PreTranslate(Matrix* m, const Vector* v);  // m := translation(v) x m
void MTX_PostTranslate(Matrix* m, const Vector* v); // m := m x translation(v)
// These overwrite m with a rotation about one axis.
void MTX_RotationX(Matrix* m, float angle);
void MTX_RotationY(Matrix* m, float angle);
void MTX_RotationZ(Matrix* m, float angle);
// out := (in, 1) x m, without a divide by w. Both forms accept out == in.
Vector* MTX_TransformPoint(const Matrix* m, Vector* out, const Vector* in);
Vector* MTX_TransformPointSafe(const Matrix* m, const Vector* in, Vector* out);
// Rotation bases of an up and forward pair: rows right, up, forward (T: the same as columns,
// the inverse rotation; R: both cross products in the other order; RT: R as columns). Each
// writes the orthonormalised forward back, and leaves forward alone when up and forward give
// no basis (parallel or zero).
void MTX_BasisUpForward(Matrix* m, const Vector* up, Vector* forward);
void MTX_BasisUpForwardT(Matrix* m, const Vector* up, Vector* forward);
void MTX_BasisUpForwardR(Matrix* m, const Vector* up, Vector* forward);
void MTX_BasisUpForwardRT(Matrix* m, const Vector* up, Vector* forward);
// The general inverse; false (and out untouched) for a singular matrix.
bool MTX_Inverse(const Matrix* m, Matrix* out);
// A left-handed perspective projection (vertical field of view, aspect width / height) that
// maps view depth near..far to 0..1, and a left-handed view from eye toward at.
void MTX_Perspective(Matrix* m, float fovY, float aspect, float zNear, float zFar);
void MTX_LookAt(Matrix* m, const Vector* eye, const Vector* at, const Vector* up);

// The placement of a game object. Whoever changes position, up, forward or scale clears
// matrixValid; GetMatrix rebuilds scale x basis(up, forward) x translation when it is 0 and
// writes the orthonormalised forward back.
struct Transform
{
    Vector position;
    Vector up;
    Vector forward;
    Vector scale;
    uint8_t matrixValid;
    Matrix matrix;

    const Matrix& GetMatrix();
};
