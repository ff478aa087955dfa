// Matrix functions, the bases of up and forward pairs and the Transform's world matrix.
#include "graphics/mtx.h"

#include <cmath>
#include <cstring>

// Builds, combines and inverts 4 x 4 matrices, and caches the world matrix of a Transform.
// Builders such as the rotations, bases, projection and view overwrite their target, while the Pre
// and Post functions edit a matrix in place: Pre acts on a point before the existing matrix does,
// Post after it. Transform::GetMatrix chains a basis, a pre-scale and a post-translation in that
// order. The shared identity is all zeros until MTX_InitIdentity has run, so that call must come
// before its first use.
Matrix MTX_Identity;

void MTX_SetIdentity(Matrix* m)
{
    memset(m, 0, sizeof(*m));
    m->m[0][0] = m->m[1][1] = m->m[2][2] = m->m[3][3] = 1.0f;
}

void MTX_InitIdentity()
{
    MTX_SetIdentity(&MTX_Identity);
}

/*
=====================
MTX_Multiply
=====================
*/
Matrix* MTX_Multiply(const Matrix* a, Matrix* out, const Matrix* b)
{
    // The product is built in a local because out may be one of the inputs, as in MTX_PreMultiply,
    // and writing straight to it would spoil elements still to be read.
    Matrix r;
    for (int i = 0; i < 4; i++)
    {
        for (int j = 0; j < 4; j++)
        {
            float s = 0.0f;
            for (int k = 0; k < 4; k++)
                s += b->m[i][k] * a->m[k][j];
            r.m[i][j] = s;
        }
    }
    *out = r;
    return out;
}

void MTX_PreMultiply(Matrix* m, const Matrix* b)
{
    MTX_Multiply(m, m, b);
}

void MTX_PreScale(Matrix* m, const Vector* v)
{
    // Scaling the first three rows leaves the translation row alone. With scale 2 and translation
    // 5 on an axis, the coordinate 1 becomes 1 * 2 + 5 = 7.
    const float s[3] = { v->x, v->y, v->z };
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
            m->m[i][j] *= s[i];
}

void MTX_PostScale(Matrix* m, const Vector* v)
{
    // All four rows are scaled, so the translation grows too: with scale 2 and translation 5, the
    // coordinate 1 becomes (1 + 5) * 2 = 12.
    for (int i = 0; i < 4; i++)
    {
        m->m[i][0] *= v->x;
        m->m[i][1] *= v->y;
        m->m[i][2] *= v->z;
    }
}

void MTX_PreTranslate(Matrix* m, const Vector* v)
{
    // Only row 3 is written and the sums read rows 0 to 2, so no temporary is needed.
    for (int j = 0; j < 4; j++)
        m->m[3][j] += v->x * m->m[0][j] + v->y * m->m[1][j] + v->z * m->m[2][j];
}

void MTX_PostTranslate(Matrix* m, const Vector* v)
{
    for (int i = 0; i < 4; i++)
    {
        // In an affine matrix w is 0 for the axis rows and 1 for the last, so only the translation
        // moves. Using w keeps the result right for a projection as well.
        float w = m->m[i][3];
        m->m[i][0] += w * v->x;
        m->m[i][1] += w * v->y;
        m->m[i][2] += w * v->z;
    }
}

void MTX_RotationX(Matrix* m, float angle)
{
    // Angles are in radians. A quarter turn takes +y to +z here, +z to +x in MTX_RotationY and +x
    // to +y in MTX_RotationZ.
    float c = cosf(angle), s = sinf(angle);
    MTX_SetIdentity(m);
    m->m[1][1] = c;
    m->m[1][2] = s;
    m->m[2][1] = -s;
    m->m[2][2] = c;
}

void MTX_RotationY(Matrix* m, float angle)
{
    float c = cosf(angle), s = sinf(angle);
    MTX_SetIdentity(m);
    m->m[0][0] = c;
    m->m[0][2] = -s;
    m->m[2][0] = s;
    m->m[2][2] = c;
}

void MTX_RotationZ(Matrix* m, float angle)
{
    float c = cosf(angle), s = sinf(angle);
    MTX_SetIdentity(m);
    m->m[0][0] = c;
    m->m[0][1] = s;
    m->m[1][0] = -s;
    m->m[1][1] = c;
}

/*
=====================
MTX_TransformPointSafe
=====================
*/
Vector* MTX_TransformPointSafe(const Matrix* m, const Vector* in, Vector* out)
{
    // The copy keeps the old x and y available after out->x and out->y are written, for when out
    // is in.
    Vector p = *in;
    out->x = p.x * m->m[0][0] + p.y * m->m[1][0] + p.z * m->m[2][0] + m->m[3][0];
    out->y = p.x * m->m[0][1] + p.y * m->m[1][1] + p.z * m->m[2][1] + m->m[3][1];
    out->z = p.x * m->m[0][2] + p.y * m->m[1][2] + p.z * m->m[2][2] + m->m[3][2];
    return out;
}

Vector* MTX_TransformPoint(const Matrix* m, Vector* out, const Vector* in)
{
    return MTX_TransformPointSafe(m, in, out);
}

// The three axes of a pair; mirrored swaps both cross products. False when they give no basis.
static bool PairAxes(const Vector* up, const Vector* forward, bool mirrored, Vector* r, Vector* u, Vector* f)
{
    *u = *up;
    VEC_Normalise(u);
    *f = *forward;
    VEC_Normalise(f);
    *r = mirrored ? VEC_Cross(*f, *u) : VEC_Cross(*u, *f);
    // The cross product of parallel or zero vectors has length 0, so there is no right axis to
    // build on.
    if (VEC_NormaliseGetLength(r) == 0.0f)
        return false;
    *f = mirrored ? VEC_Cross(*u, *r) : VEC_Cross(*r, *u);
    // Up keeps its direction and forward gives way: up (0, 1, 0) with forward (0, 1, 1) ends with
    // forward (0, 0, 1). Mirrored gives the same forward but right (-1, 0, 0) instead of (1, 0,
    // 0).
    VEC_Normalise(f);
    return true;
}

static void StoreBasis(Matrix* m, const Vector* up, Vector* forward, bool mirrored, bool columns)
{
    Vector r, u, f;
    // The matrix is filled from the axes whatever the result; valid only decides whether forward
    // is written back.
    bool valid = PairAxes(up, forward, mirrored, &r, &u, &f);
    const Vector axes[3] = { r, u, f };
    memset(m, 0, sizeof(*m));
    for (int i = 0; i < 3; i++)
    {
        const float a[3] = { axes[i].x, axes[i].y, axes[i].z };
        for (int j = 0; j < 3; j++)
        {
            if (columns)
                m->m[j][i] = a[j];
            else
                m->m[i][j] = a[j];
        }
    }
    m->m[3][3] = 1.0f;
    // A degenerate pair would otherwise write a zero forward that every later build keeps.
    if (valid)
        *forward = f;
}

void MTX_BasisUpForward(Matrix* m, const Vector* up, Vector* forward)
{
    StoreBasis(m, up, forward, false, false);
}
void MTX_BasisUpForwardT(Matrix* m, const Vector* up, Vector* forward)
{
    StoreBasis(m, up, forward, false, true);
}
void MTX_BasisUpForwardR(Matrix* m, const Vector* up, Vector* forward)
{
    StoreBasis(m, up, forward, true, false);
}
void MTX_BasisUpForwardRT(Matrix* m, const Vector* up, Vector* forward)
{
    StoreBasis(m, up, forward, true, true);
}

/*
=====================
MTX_Inverse

Gauss-Jordan elimination with partial pivoting.
=====================
*/
bool MTX_Inverse(const Matrix* m, Matrix* out)
{
    // The left half starts as m and the right half as the identity. Row steps that turn the left
    // half into the identity turn the right half into the inverse.
    float a[4][8];
    for (int i = 0; i < 4; i++)
    {
        for (int j = 0; j < 4; j++)
        {
            a[i][j] = m->m[i][j];
            a[i][j + 4] = (i == j) ? 1.0f : 0.0f;
        }
    }
    for (int col = 0; col < 4; col++)
    {
        // The largest magnitude on or below the diagonal becomes the pivot, which avoids dividing
        // by a zero that a row swap can remove and limits rounding error.
        int pivot = col;
        for (int row = col + 1; row < 4; row++)
            if (fabsf(a[row][col]) > fabsf(a[pivot][col]))
                pivot = row;
        if (a[pivot][col] == 0.0f)
            return false;
        if (pivot != col)
            for (int j = 0; j < 8; j++)
            {
                float t = a[col][j];
                a[col][j] = a[pivot][j];
                a[pivot][j] = t;
            }
        // Taken before the loop, since the loop changes a[col][col] itself; k below is held for
        // the same reason.
        float inv = 1.0f / a[col][col];
        for (int j = 0; j < 8; j++)
            a[col][j] *= inv;
        for (int row = 0; row < 4; row++)
        {
            if (row == col || a[row][col] == 0.0f)
                continue;
            float k = a[row][col];
            for (int j = 0; j < 8; j++)
                a[row][j] -= k * a[col][j];
        }
    }
    // out is first written here, so a singular matrix leaves it as it was and out may be m.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            out->m[i][j] = a[i][j + 4];
    return true;
}

/*
=====================
MTX_Perspective
=====================
*/
void MTX_Perspective(Matrix* m, float fovY, float aspect, float zNear, float zFar)
{
    // A vertical field of view of pi / 2 gives yScale 1, and an aspect of 2 then gives xScale 0.5.
    float yScale = 1.0f / tanf(fovY / 2.0f);
    float xScale = yScale / aspect;
    memset(m, 0, sizeof(*m));
    m->m[0][0] = xScale;
    m->m[1][1] = yScale;
    m->m[2][2] = zFar / (zFar - zNear);
    // Copies view depth into w for the later divide. With near 1 and far 2 the depth terms are 2
    // and -2, so z = 1 gives 0 / 1 = 0 and z = 2 gives 2 / 2 = 1.
    m->m[2][3] = 1.0f;
    m->m[3][2] = -zNear * zFar / (zFar - zNear);
}

/*
=====================
MTX_LookAt
=====================
*/
void MTX_LookAt(Matrix* m, const Vector* eye, const Vector* at, const Vector* up)
{
    // The view needs at to differ from eye, and up not to be parallel to the line between them.
    Vector z = VEC_Sub(*at, *eye);
    VEC_Normalise(&z);
    Vector x = VEC_Cross(*up, z);
    VEC_Normalise(&x);
    // Already of unit length, because z and x are perpendicular unit vectors.
    Vector y = VEC_Cross(z, x);
    const Vector axes[3] = { x, y, z };
    for (int j = 0; j < 3; j++)
    {
        m->m[0][j] = axes[j].x;
        m->m[1][j] = axes[j].y;
        m->m[2][j] = axes[j].z;
        // Moves the eye to the origin. An eye at (0, 0, -5) looking at the origin stores 5 for z,
        // so the origin lies at view depth 5.
        m->m[3][j] = -VEC_Dot(axes[j], *eye);
    }
    m->m[0][3] = m->m[1][3] = m->m[2][3] = 0.0f;
    m->m[3][3] = 1.0f;
}

/*
=====================
Transform::GetMatrix
=====================
*/
const Matrix& Transform::GetMatrix()
{
    if (!matrixValid)
    {
        // The basis overwrites the whole matrix, so it comes first. Scale then acts along the
        // object's own axes, and the position, added last, is neither scaled nor turned.
        MTX_BasisUpForward(&matrix, &up, &forward);
        MTX_PreScale(&matrix, &scale);
        MTX_PostTranslate(&matrix, &position);
        matrixValid = 1;
    }
    return matrix;
}
