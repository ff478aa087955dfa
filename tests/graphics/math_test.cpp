// Vectors, matrices, Transform, the random generator and the scalar helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mtx.h"
#include "graphics/vec.h"

namespace {

const float PI = std::numbers::pi_v<float>;

void ExpectVec(const Vector& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

void ExpectIdentity(const Matrix& m, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, tolerance) << i << "," << j;
}

// --- Random numbers ----------------------------------------------------------------------

TEST(MathRandom, SequenceFromStateOne)
{
    MATH_SetRandState(1);
    const int expected[] = { 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464 };
    for (int value : expected)
        EXPECT_EQ(MATH_Rand(), value);
}

TEST(MathRandom, RandIntRanges)
{
    struct Case
    {
        int base, range;
        std::set<int> values;
    };
    const Case cases[] = {
        { 5, 0, { 5 } }, { 5, -3, { 3, 4, 5 } }, { 5, 3, { 5, 6, 7 } }, { -2, 1, { -2 } }, { 0, 2, { 0, 1 } },
    };
    for (const Case& c : cases)
    {
        MATH_SetRandState(1);
        std::set<int> seen;
        for (int i = 0; i < 2000; i++)
            seen.insert(MATH_RandInt(c.base, c.range));
        EXPECT_EQ(seen, c.values) << "base " << c.base << " range " << c.range;
    }
    // A range of 0 draws nothing from the generator.
    MATH_SetRandState(77);
    MATH_RandInt(5, 0);
    EXPECT_EQ(MATH_RandState(), 77u);
}

TEST(MathRandom, RandFloatAndChance)
{
    MATH_SetRandState(1);
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 5000; i++)
    {
        float f = MATH_RandFloat(0.0f, 1.0f);
        low = std::min(low, f);
        high = std::max(high, f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    // From state 1 the first number is 41: 10 + 4 x 41 / 32767.
    MATH_SetRandState(1);
    EXPECT_FLOAT_EQ(MATH_RandFloat(10.0f, 4.0f), 10.0f + 4.0f * (41.0f / 32767.0f));

    int hits0 = 0, hits100 = 0, hits50 = 0;
    for (int i = 0; i < 2000; i++)
    {
        hits0 += MATH_Chance(0);
        hits100 += MATH_Chance(100);
        hits50 += MATH_Chance(50);
    }
    EXPECT_EQ(hits0, 0);
    EXPECT_EQ(hits100, 2000);
    EXPECT_GT(hits50, 800);
    EXPECT_LT(hits50, 1200);
}

TEST(MathRandom, RandomVectorHasTheLength)
{
    MATH_SetRandState(1);
    Vector v;
    RandomVector(&v, 2.5f);
    EXPECT_NEAR(VEC_Length(&v), 2.5f, 1e-5f);
    // The components come from three numbers in x, y, z order: 41, 18467, 6334.
    Vector expected = { (float)((41 & 0xfff) - 2048), (float)((18467 & 0xfff) - 2048),
                        (float)((6334 & 0xfff) - 2048) };
    VEC_SetLength(&expected, 2.5f);
    ExpectVec(v, expected.x, expected.y, expected.z);
}

// --- Scalars -------------------------------------------------------------------------------

TEST(MathScalar, EnvelopeTable)
{
    struct Case
    {
        float x, expected;
    };
    const Case cases[] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.5f, 0.5f }, { 2.0f, 1.0f }, { 3.0f, 1.0f },
                           { 4.0f, 1.0f }, { 5.0f, 0.5f }, { 6.0f, 0.0f }, { 7.0f, 0.0f } };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MATH_Envelope(c.x, 1.0f, 2.0f, 4.0f, 6.0f), c.expected) << "x " << c.x;
}

TEST(MathScalar, ApproachTable)
{
    struct Case
    {
        float value, target, step, damping, expected;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 0.3f, 0.0f, 0.3f }, { 0.9f, 1.0f, 0.3f, 0.0f, 1.0f }, // stops exactly on the target
        { 1.0f, 0.0f, 0.3f, 0.0f, 0.7f }, { 0.1f, 0.0f, 0.3f, 0.0f, 0.0f },
        { 0.5f, 0.5f, 0.3f, 0.0f, 0.5f }, { 0.0f, 1.0f, 0.3f, 2.0f, 0.3f }, // far away: the plain step
        { 0.8f, 1.0f, 0.3f, 2.0f, 0.9f },                                   // close: step := gap / damping
    };
    for (const Case& c : cases)
    {
        float v = c.value;
        MATH_Approach(&v, c.target, c.step, c.damping);
        EXPECT_FLOAT_EQ(v, c.expected) << c.value << " -> " << c.target;
    }
}

TEST(MathScalar, CountDownReportsOnce)
{
    TIME_GameSeconds = 0.25f;
    float v = 1.0f;
    EXPECT_FALSE(MATH_CountDown(&v, 1.0f));
    EXPECT_FLOAT_EQ(v, 0.75f);
    EXPECT_FALSE(MATH_CountDown(&v, 1.0f));
    EXPECT_FALSE(MATH_CountDown(&v, 1.0f));
    EXPECT_TRUE(MATH_CountDown(&v, 1.0f));
    EXPECT_EQ(v, 0.0f);
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(MATH_CountDown(&v, 1.0f));
    float negative = -1.0f;
    EXPECT_FALSE(MATH_CountDown(&negative, 1.0f));
    EXPECT_EQ(negative, -1.0f);
    TIME_GameSeconds = 0.0f;
}

TEST(MathScalar, ClampAndEasing)
{
    struct Case
    {
        float in, out;
        bool clamped;
    };
    const Case cases[] = { { -0.5f, 0.0f, true },
                           { 0.0f, 0.0f, false },
                           { 0.4f, 0.4f, false },
                           { 1.0f, 1.0f, false },
                           { 1.5f, 1.0f, true } };
    for (const Case& c : cases)
    {
        float v = c.in;
        EXPECT_EQ(MATH_Clamp01(&v), c.clamped);
        EXPECT_EQ(v, c.out);
    }
    EXPECT_NEAR(MATH_EaseInOut(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(MATH_EaseInOut(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(MATH_EaseInOut(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(MATH_EaseOut(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(MATH_EaseOut(1.0f / 3.0f), 0.5f, 1e-6f);
}

// --- Vectors -------------------------------------------------------------------------------

TEST(Vec, ZeroVectorsStay)
{
    Vector v = { 0, 0, 0 };
    VEC_Normalise(&v);
    ExpectVec(v, 0, 0, 0, 0);
    EXPECT_EQ(VEC_NormaliseGetLength(&v), 0.0f);
    VEC_SetLength(&v, 3.0f);
    ExpectVec(v, 0, 0, 0, 0);
    VEC_SetLength(&v, 0.0f); // 0 / 0 must not make it NaN
    ExpectVec(v, 0, 0, 0, 0);
}

TEST(Vec, LengthsAndNormalising)
{
    Vector v = { 3, 4, 0 };
    EXPECT_FLOAT_EQ(VEC_Length(&v), 5.0f);
    VEC_SetLength(&v, 10.0f);
    ExpectVec(v, 6, 8, 0);
    EXPECT_FLOAT_EQ(VEC_NormaliseGetLength(&v), 10.0f);
    ExpectVec(v, 0.6f, 0.8f, 0);
    VEC_SetLength(&v, 0.0f);
    ExpectVec(v, 0, 0, 0);

    Vector a = { 0, 0, 2 }, b = { 1, 0, 1 };
    VEC_Orthonormalise(&a, &b);
    ExpectVec(a, 0, 0, 1);
    ExpectVec(b, 1, 0, 0);
}

TEST(Vec, AngleXZTable)
{
    struct Case
    {
        Vector v;
        float angle;
    };
    const Case cases[] = {
        { { 0, 0, 1 }, 0.0f },
        { { 1, 0, 0 }, PI / 2 },
        { { 0, 0, -1 }, PI },
        { { -1, 0, 0 }, 3 * PI / 2 },
        { { 0, 0, 1.0000001f }, 0.0f }, // a hair past 1 after rounding is not NaN
        { { -0.0001f, 0, -1.0000001f }, PI },
    };
    for (const Case& c : cases)
    {
        float a = VEC_AngleXZ(&c.v);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.angle, 1e-5f) << c.v.x << "," << c.v.z;
    }
}

// Turning a pair matches the closed forms: pitch up' = c u + s f, forward' = -s u + c f; yaw
// forward' = s r + c f; roll up' = -s r + c u (right r = u x f).
TEST(Vec, PitchYawRoll)
{
    const float a = 0.4f, c = cosf(a), s = sinf(a);
    struct Case
    {
        const char* name;
        void (*turn)(Vector*, Vector*, float);
        Vector up, forward;
    };
    // With up (0, 1, 0) and forward (0, 0, 1) the right axis is (1, 0, 0).
    const Case cases[] = {
        { "pitch", VEC_Pitch, { 0, c, s }, { 0, -s, c } },
        { "yaw", VEC_Yaw, { 0, 1, 0 }, { s, 0, c } },
        { "roll", VEC_Roll, { -s, c, 0 }, { 0, 0, 1 } },
    };
    for (const Case& t : cases)
    {
        SCOPED_TRACE(t.name);
        Vector up = { 0, 1, 0 }, forward = { 0, 0, 1 };
        t.turn(&up, &forward, a);
        ExpectVec(up, t.up.x, t.up.y, t.up.z);
        ExpectVec(forward, t.forward.x, t.forward.y, t.forward.z);
        EXPECT_NEAR(VEC_Dot(up, forward), 0.0f, 1e-6f);
    }
}

// --- Matrices --------------------------------------------------------------------------------

TEST(Mtx, BasisOfAPair)
{
    Matrix m;
    Vector up = { 0, 1, 0 }, forward = { 0, 0, 1 };
    MTX_BasisUpForward(&m, &up, &forward);
    ExpectIdentity(m);

    // A forward that leans toward up is corrected and written back; up is left as stored.
    Vector up2 = { 0, 2, 0 }, forward2 = { 0, 1, 1 };
    MTX_BasisUpForward(&m, &up2, &forward2);
    ExpectVec(forward2, 0, 0, 1);
    ExpectVec(up2, 0, 2, 0);

    // Rows r, u, f of an arbitrary pair; T stores them as columns, so B x T is the identity.
    Vector u = { 0.3f, 1.0f, 0.2f }, f = { 1.0f, -0.1f, 0.5f };
    Vector f1 = f, f2 = f, f3 = f, f4 = f;
    Matrix b, t, r, rt, product;
    MTX_BasisUpForward(&b, &u, &f1);
    MTX_BasisUpForwardT(&t, &u, &f2);
    MTX_Multiply(&t, &product, &b);
    ExpectIdentity(product);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_FLOAT_EQ(b.m[i][j], t.m[j][i]);
    // The mirrored pair: R x RT is the identity too, and R's right axis is the opposite one.
    MTX_BasisUpForwardR(&r, &u, &f3);
    MTX_BasisUpForwardRT(&rt, &u, &f4);
    MTX_Multiply(&rt, &product, &r);
    ExpectIdentity(product);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(r.m[0][j], -b.m[0][j], 1e-6f);
    ExpectVec(f1, f3.x, f3.y, f3.z);
}

TEST(Mtx, DegeneratePairKeepsForward)
{
    Matrix m;
    Vector up = { 0, 1, 0 }, forward = { 0, 3, 0 };
    MTX_BasisUpForward(&m, &up, &forward);
    ExpectVec(forward, 0, 3, 0, 0);
    Vector zero = { 0, 0, 0 }, f = { 1, 0, 0 };
    MTX_BasisUpForward(&m, &zero, &f);
    ExpectVec(f, 1, 0, 0, 0);
}

// A x B applies A first: translate then turn differs from turn then translate.
TEST(Mtx, ProductOrderAndSides)
{
    Matrix turn, move, both;
    MTX_RotationY(&turn, PI / 2); // (1, 0, 0) -> (0, 0, -1) in the row-vector convention
    MTX_SetIdentity(&move);
    Vector t = { 10, 0, 0 };
    MTX_PostTranslate(&move, &t);
    Vector p = { 1, 0, 0 }, out;
    MTX_TransformPoint(&turn, &out, &p);
    ExpectVec(out, 0, 0, -1);

    MTX_Multiply(&move, &both, &turn); // both := turn x move: turn first, then move
    MTX_TransformPoint(&both, &out, &p);
    ExpectVec(out, 10, 0, -1);
    MTX_Multiply(&turn, &both, &move); // move first, then turn
    MTX_TransformPoint(&both, &out, &p);
    ExpectVec(out, 0, 0, -11);

    // Pre and post forms name the side the factor multiplies on.
    Vector s = { 2, 3, 4 };
    Matrix a = turn, b = turn;
    MTX_PreScale(&a, &s);  // scale first
    MTX_PostScale(&b, &s); // scale last
    Vector q = { 1, 1, 1 }, qa, qb;
    MTX_TransformPoint(&a, &qa, &q);
    MTX_TransformPoint(&b, &qb, &q);
    ExpectVec(qa, 4, 3, -2); // (2, 3, 4) turned
    ExpectVec(qb, 2, 3, -4); // (1, 1, -1) scaled
    Matrix c = turn;
    MTX_PreTranslate(&c, &t); // move first, then turn
    MTX_TransformPointSafe(&c, &p, &p);
    ExpectVec(p, 0, 0, -11);
    Matrix d = turn;
    MTX_PreMultiply(&d, &move); // d := move x turn
    Vector o = { 0, 0, 0 };
    MTX_TransformPoint(&d, &out, &o);
    ExpectVec(out, 0, 0, -10);
}

TEST(Mtx, InverseUndoesAMatrix)
{
    Matrix m, inv, product;
    MTX_RotationZ(&m, 0.7f);
    Vector s = { 2, 0.5f, 3 }, t = { 4, -5, 6 };
    MTX_PreScale(&m, &s);
    MTX_PostTranslate(&m, &t);
    ASSERT_TRUE(MTX_Inverse(&m, &inv));
    MTX_Multiply(&inv, &product, &m);
    ExpectIdentity(product);
    Matrix singular = {};
    EXPECT_FALSE(MTX_Inverse(&singular, &inv));
}

TEST(Mtx, TransformBuildsScaleBasisTranslation)
{
    Transform tr = {};
    tr.position = { 1, 2, 3 };
    tr.up = { 0, 1, 0 };
    tr.forward = { 1, 0, 1 }; // heading 45 degrees; unit only after the build
    tr.scale = { 2, 2, 2 };
    const Matrix& m = tr.GetMatrix();
    EXPECT_EQ(tr.matrixValid, 1);
    ExpectVec(tr.forward, sqrtf(0.5f), 0, sqrtf(0.5f));
    // Object +z goes one scaled unit along forward, then moves by the position.
    Vector p = { 0, 0, 1 }, out;
    MTX_TransformPoint(&m, &out, &p);
    ExpectVec(out, 1 + 2 * sqrtf(0.5f), 2, 3 + 2 * sqrtf(0.5f));

    // The cached matrix stays until the byte is cleared.
    tr.position = { 0, 0, 0 };
    MTX_TransformPoint(&tr.GetMatrix(), &out, &p);
    EXPECT_NEAR(out.y, 2, 1e-6f);
    tr.matrixValid = 0;
    MTX_TransformPoint(&tr.GetMatrix(), &out, &p);
    EXPECT_NEAR(out.y, 0, 1e-6f);

    MTX_InitIdentity();
    ExpectIdentity(MTX_Identity, 0);
}

} // namespace
