// Ball drawing: the atlas sprite turned by its type's rotation style, the glow that pulses by the
// ball's state, the electric overlay of magnetised balls, the black hole's swirl and arcs, and the
// fall of a ball into a black hole.
#include <cmath>
#include <numbers>

#include "world/ball_update.h"

#include "audio/snd.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/quad.h"
#include "process/fx.h"
#include "world/lvl.h"

static constexpr float PI = std::numbers::pi_v<float>;
static constexpr float TWO_PI = 2.0f * PI;
static constexpr float ABSORB_RATE = 3.0f; // of the fall per game second
static constexpr float ABSORB_PULL_SECONDS = 0.2f;
static constexpr float CLUSTER_FLASH_FROM = 0.1f; // cluster seconds before the flashing starts
static constexpr float SPIN_STEP = 1.0f / 0.05f;  // rolling spin change per frame, x TIME_Scale

// Rotation styles.
enum
{
    ROT_NONE = 0,
    ROT_SPIN = 1,
    ROT_BUBBLE = 2,
    ROT_ANGLE = 3,
    ROT_HEADING = 4,
    ROT_ROLL = 6
};

static void AddQuad(Material* material)
{
    if (material)
        material->AddQuadArray(WorldQuad);
}

// The world quad as a rectangle of half sizes hx, hz on the floor at the ball.
static void SetRect(const Vector& c, float hx, float hz)
{
    QUAD_SetCorners(Vector{ c.x - hx, c.y, c.z + hz }, Vector{ c.x + hx, c.y, c.z + hz },
                    Vector{ c.x - hx, c.y, c.z - hz }, Vector{ c.x + hx, c.y, c.z - hz });
}

static float Wrap(float phase)
{
    return phase > TWO_PI ? phase - TWO_PI : phase;
}

/*
=====================
DrawBlackHole

A swirl of four turning rectangles, a flickering core and three jagged blue arcs.
=====================
*/
static void DrawBlackHole(Ball* b)
{
    SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_BLACKHOLE], 1, -1.0f);
    QUAD_SetColour(0.2f, 0.2f, 0.2f, 0.4f);
    float T = TIME_GameTime;
    for (int i = 0; i < 4; i++)
    {
        float hx = (1.0f + 0.2f * cosf(2.0f * (float)i + T)) * b->radius;
        float hz = (1.0f - 0.2f * sinf(2.0f * T + (float)i)) * b->radius;
        SetRect(b->position, hx, hz);
        float turn = b->angle + 2.0f * (float)i + ((i & 1) ? 0.2f * T : -0.2f * T);
        QUAD_RotateY(turn, b->position.x, b->position.z);
        AddQuad(LVL_MtlBlackHole);
    }

    float half = MATH_RandFloat(0.0f, b->radius / 2.0f);
    float angle = MATH_RandFloat(0.0f, TWO_PI);
    bool pale = MATH_Chance(30);
    SetRect(b->position, half, half);
    QUAD_RotateY(angle, b->position.x, b->position.z);
    if (pale)
        QUAD_SetColour(0.7f, 0.9f, 1.0f, 1.0f);
    else
        QUAD_SetColour(0.0f, 0.1f, 1.0f, 1.0f);
    AddQuad(LVL_MtlBallGlow);

    FX_RibbonMaterial(MTL_Find("MTL_PFX_BLUE"), FX_RIBBON_UV_BANDS);
    for (int k = 0; k < 3; k++)
    {
        float c = 0.5f - 0.15f * (float)k;
        FX_RibbonColour(c, c, c);
        FX_RibbonReset();
        Vector p = b->position;
        float reach = (float)(k + 2);
        for (int n = 0; n < 4 + 2 * k; n++)
        {
            FX_RibbonAddPoint(p, 0.5f, false);
            float dx = MATH_RandFloat(-reach, 2.0f * reach);
            float dz = MATH_RandFloat(-reach, 2.0f * reach);
            p.x += dx;
            p.z += dz;
        }
        FX_RibbonEnd();
    }
}

/*
=====================
BALL_Draw

The fall into a black hole advances here: it shrinks the ball and pulls it to the hole's centre,
and once past 1 the ball is reported swallowed (it is still drawn this frame).
=====================
*/
bool BALL_Draw(Ball* b, BallType* t, uint8_t queue)
{
    float g = TIME_GameSeconds;
    float f = 1.0f;
    bool swallowed = false;
    if (b->absorb != 0.0f)
    {
        b->absorb += ABSORB_RATE * g;
        if (b->absorb > 1.0f)
            swallowed = true;
        else
        {
            b->radius = (1.0f - b->absorb) * b->baseRadius;
            b->position = VEC_Add(b->position,
                                  VEC_Scale(VEC_Sub(b->absorbTarget, b->position), g / ABSORB_PULL_SECONDS));
            f = 1.0f - b->absorb;
        }
    }
    if (b->magnetOn)
        SND_RequestChannel(LVL_LoopChannels[LVL_LOOP_MAGNETISED], 1, -1.0f);
    if (b->spriteHidden)
        return swallowed;

    float hx = b->radius, hz = b->radius;
    bool turned = true;
    float turn = 0.0f;
    switch (t->rotationStyle)
    {
    case ROT_SPIN:
        b->angle += t->spin * g;
        if (b->angle > TWO_PI)
            b->angle -= TWO_PI;
        else if (b->angle < 0.0f)
            b->angle += TWO_PI;
        turn = b->angle + LVL_Heading;
        break;
    case ROT_BUBBLE:
        b->angle += t->spin * g;
        if (b->angle > TWO_PI)
            b->angle -= TWO_PI;
        turn = LVL_Heading;
        hx = (1.0f + 0.05f * cosf(2.0f * b->angle)) * b->radius;
        hz = (1.0f + 0.05f * sinf(2.0f * b->angle)) * b->radius;
        break;
    case ROT_ANGLE:
        turn = b->angle;
        break;
    case ROT_HEADING:
        turn = LVL_Heading;
        break;
    case ROT_ROLL:
    {
        // The spin follows the speed across the gravity, as if the ball rolled.
        Vector v;
        MTX_TransformPoint(&LVL_GravityFrame, &v, &b->velocity);
        if (b->radius > 0.0f)
            MATH_Approach(&b->spin, v.x / b->radius, TIME_Scale * SPIN_STEP, 0.0f);
        b->angle += b->spin * g;
        turn = b->angle;
        break;
    }
    default:
        turned = false;
        break;
    }

    QUAD_SetUV(t->cellU, t->cellV, t->cellU + t->cellW, t->cellV + t->cellH);
    SetRect(b->position, hx, hz);
    if (turned)
        QUAD_RotateY(turn, b->position.x, b->position.z);
    QUAD_SetColour(0.5f * f, 0.5f * f, 0.5f * f, 1.0f);

    if (b->type == BALL_TYPE_HOLE)
    {
        DrawBlackHole(b);
        return swallowed;
    }
    AddQuad(LVL_MtlBalls);

    if (t->glowR != 0.0f || t->glowG != 0.0f || t->glowB != 0.0f)
    {
        QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        if (b->fuse != 0.0f)
        {
            QUAD_SetColour((1.0f - b->fuse) * f, 0.0f, 0.0f, 1.0f);
            AddQuad(LVL_MtlBallGlow);
        }
        else if (t->clusterTimer > CLUSTER_FLASH_FROM && !queue)
        {
            // A counting cluster flashes, faster as its time runs.
            BALL_ClusterTick = 1;
            b->glowPhase = Wrap(b->glowPhase + t->clusterTimer * 50.0f * TIME_FrameSeconds);
            if (b->glowPhase > PI)
            {
                QUAD_SetColour(2.0f * t->glowR * f, 2.0f * t->glowG * f, 2.0f * t->glowB * f, 1.0f);
                AddQuad(LVL_MtlBallGlow);
                AddQuad(LVL_MtlBallGlow);
            }
        }
        else if (t->behaviour != BALL_BEHAVE_NONE)
        {
            if (b->stopped || b->followsPointer || b->magnetOn)
            {
                b->glowPhase = Wrap(b->glowPhase + 5.5f * g);
                float k = (1.0f + 0.2f * cosf(b->glowPhase)) * f;
                QUAD_SetColour(k * t->glowR, k * t->glowG, k * t->glowB, 1.0f);
                AddQuad(LVL_MtlBallGlow);
            }
        }
        else
        {
            b->glowPhase = Wrap(b->glowPhase + 3.5f * g);
            float k = (1.4f + 0.6f * cosf(b->glowPhase)) * f;
            QUAD_SetColour(k * t->glowR, k * t->glowG, k * t->glowB, 1.0f);
            float half = b->radius * t->glowSize;
            SetRect(b->position, half, half);
            AddQuad(LVL_MtlBallGlow);
        }
    }

    if (b->group || b->magnetOn)
    {
        float s = MATH_RandFloat(0.9f, 0.4f);
        float k = MATH_RandFloat(0.2f, 0.4f);
        float angle = MATH_RandFloat(0.0f, TWO_PI);
        SetRect(b->position, s * b->radius, s * b->radius);
        QUAD_SetColour(k, k, k, 1.0f);
        QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        QUAD_RotateY(angle, b->position.x, b->position.z);
        AddQuad(LVL_MtlBallElec);
    }
    return swallowed;
}
