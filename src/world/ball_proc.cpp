// The process of a ball with a model (and of a dying Ice or Fire ball, which carries its steam):
// it follows its ball by index, turns the model in the type's own manner and draws the type's
// glares, glows and ribbons.
#include <cmath>
#include <numbers>

#include "audio/snd.h"
#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mesh.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"
#include "process/fx.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/lvl.h"

// Runs one body per modelled or dying ball, a pass each frame, that copies the ball's position and
// radius into its placement and then turns the placement and draws effects by the ball's type. The
// turns change up and forward in place, and points such as a spark or an exhaust glare are found
// by sending model-space offsets through the resulting matrix, so placement writes come before
// those lookups. The pass also writes back to the shared ball array: it sets spriteHidden, which
// makes BALL_Draw leave out the flat sprite. Phases and timers are locals of the coroutine and so
// survive the wait between frames.
static constexpr float PI = std::numbers::pi_v<float>;
static constexpr float TWO_PI = 2.0f * PI;
static constexpr float HOVER_QUIET_SPEED = 4.0f;
static constexpr float HOVER_VOICE_SECONDS = 0.5f;
static constexpr float HOVER_MODEL_SECONDS = 0.4f;
static constexpr float BOUNCE_KNOCK = 5.0f; // a change of speed that sets the die tumbling anew

// The placement's world matrix for this frame's placement, and a model-space point through it.
static Vector ModelPoint(Process* self, float x, float y, float z)
{
    // The placement's fields are written directly, so a matrix built earlier no longer matches
    // them and has to be marked stale before it is asked for. With the scale set to the radius,
    // local offsets are in radii: z = 0.8 lies 0.8 radii ahead of the centre.
    self->placement.matrixValid = 0;
    const Vector local = { x, y, z };
    Vector out;
    MTX_TransformPoint(&self->placement.GetMatrix(), &out, &local);
    return out;
}

// Each turn starts from the up and forward the previous one left, so the order of the calls
// matters and repeated calls add up over the frames.
static void Pitch(Process* self, float angle)
{
    VEC_Pitch(&self->placement.up, &self->placement.forward, angle);
}
static void Yaw(Process* self, float angle)
{
    VEC_Yaw(&self->placement.up, &self->placement.forward, angle);
}
static void Roll(Process* self, float angle)
{
    VEC_Roll(&self->placement.up, &self->placement.forward, angle);
}

// Up, forward along the gravity: the pair the Bomb, the Hover and a dying ball start from.
static void FaceGravity(Process* self)
{
    // This discards the orientation of the last frame. Angles applied afterwards are therefore
    // whole angles for this frame, not steps, and a shake added on top does not pile up.
    self->placement.up = Vector{ 0.0f, 1.0f, 0.0f };
    self->placement.forward = LVL_CurrentGravity;
}

// Three jagged ribbons wandering out from p.
static void JaggedArcs(Vector p, float brightness, float fade, float width)
{
    FX_RibbonMaterial(MTL_Find("MTL_PFX_BLUE"), FX_RIBBON_UV_BANDS);
    for (int k = 0; k < 3; k++)
    {
        // Each further ribbon is dimmer, longer and wider ranging. With brightness 0.6 and fade
        // 0.1 the greys are 0.6, 0.5 and 0.4, the point counts 4, 6 and 8, and the reach 2, 3 and
        // 4.
        float c = brightness - fade * (float)k;
        FX_RibbonColour(c, c, c);
        FX_RibbonReset();
        Vector q = p;
        float reach = (float)(k + 2);
        for (int n = 0; n < 4 + 2 * k; n++)
        {
            // The point is added before the random step, so each ribbon begins exactly at p.
            FX_RibbonAddPoint(q, width, false);
            float dx = MATH_RandFloat(-reach, 2.0f * reach);
            float dz = MATH_RandFloat(-reach, 2.0f * reach);
            q.x += dx;
            q.z += dz;
        }
        FX_RibbonEnd();
    }
}

// The Move ball's glows and, while it follows, the green strands toward the pointer.
static void MoveDecor(const Ball& b)
{
    if (LVL_MtlBallGlow)
    {
        QUAD_SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        // The first two quads are wide and green, with red and blue at a tenth of the green; the
        // third is smaller and grey to white, forming a core. Size, angle and strength are drawn
        // anew each frame, which makes the glow flicker.
        for (int n = 0; n < 3; n++)
        {
            float half, a;
            if (n < 2)
                half = MATH_RandFloat(0.6f, 0.4f) * b.radius;
            else
                half = MATH_RandFloat(0.4f, 0.3f) * b.radius;
            float angle = MATH_RandFloat(0.0f, TWO_PI);
            if (n < 2)
            {
                a = MATH_RandFloat(0.4f, 0.7f);
                QUAD_SetColour(0.1f * a, a, 0.1f * a, 1.0f);
            }
            else
            {
                a = MATH_RandFloat(0.5f, 0.5f);
                QUAD_SetColour(a, a, a, 1.0f);
            }
            const Vector& c = b.position;
            QUAD_SetCorners(Vector{ c.x - half, c.y, c.z + half }, Vector{ c.x + half, c.y, c.z + half },
                            Vector{ c.x - half, c.y, c.z - half }, Vector{ c.x + half, c.y, c.z - half });
            QUAD_RotateY(angle, c.x, c.z);
            LVL_MtlBallGlow->AddQuadArray(WorldQuad);
        }
    }
    if (!b.followsPointer)
        return;
    FX_DrawGlare(b.position, 2, 0.3f, 0.5f, 0.3f, 0.2f * b.radius);
    FX_RibbonMaterial(MTL_Find("MTL_PFX_GREEN"), FX_RIBBON_UV_BANDS);
    for (int k = 0; k < 3; k++)
    {
        float c = 0.5f - 0.15f * (float)k;
        FX_RibbonColour(c, c, c);
        FX_RibbonReset();
        // The sideways scatter is 0.3, 0.6 and 0.9 of the radius for the three strands, so the
        // dimmer ones stray further.
        float wild = 0.3f * (float)(k + 1);
        for (int j = 0; j <= 4; j++)
        {
            // s runs from 0 to 0.8, so a strand ends four fifths of the way to the pointer. Its
            // width shrinks along with it, from 0.8 at the ball to 0.16 at the last point.
            float s = (float)j / 5.0f;
            float ox = MATH_RandFloat(-wild, 2.0f * wild);
            float oz = MATH_RandFloat(-wild, 2.0f * wild);
            Vector p = { b.position.x + (PointerFloorPoint[0] - b.position.x) * s + ox * b.radius,
                         b.position.y,
                         b.position.z + (PointerFloorPoint[1] - b.position.z) * s + oz * b.radius };
            FX_RibbonAddPoint(p, 0.8f * (1.0f - s), false);
        }
        FX_RibbonEnd();
    }
}

/*
=====================
BALL_Process

The index in the first parameter word is read anew every frame (deletions renumber it); -1 ends
the body, also before its first turn when the ball went first.
=====================
*/
ProcTask BALL_Process()
{
    Process* self = PROC_Self;
    int index = self->params[0].i;
    if (index < 0 || index >= BALL_Count)
        co_await PROC_Kill();

    {
        // These references stay inside the block so that none is held across a wait: after a
        // deletion the same slot may hold another ball.
        const Ball& b = BALL_Balls[index];
        const BallType& t = BALL_Types[b.type];
        if (t.model)
        {
            PROC_SetMesh(self, MESH_Find(t.model), true);
            self->drawHandler = PROC_DRAW_MESH;
        }
        if (b.type == BALL_TYPE_BOUNCE)
            FX_StartTrail(self, MTL_Find("MTL_GEMTRAIL"), 1.5f * b.radius, 10, 0.04f);
    }
    // A random starting attitude keeps balls of one type from turning in step. Types that call
    // FaceGravity overwrite it on their first pass.
    float turn = MATH_RandFloat(0.0f, TWO_PI);
    Pitch(self, turn);
    turn = MATH_RandFloat(0.0f, TWO_PI);
    Yaw(self, turn);
    turn = MATH_RandFloat(0.0f, TWO_PI);
    Roll(self, turn);
    // These are the phases of the three turning axes. Random sizes and signs put each ball at its
    // own place in the swing.
    float p1 = MATH_RandFloat(1.0f, 1.0f);
    float p2 = MATH_RandFloat(1.0f, 1.0f);
    float p3 = MATH_RandFloat(1.0f, 1.0f);
    if (MATH_Chance(50))
        p1 = -p1;
    if (MATH_Chance(50))
        p2 = -p2;
    if (MATH_Chance(50))
        p3 = -p3;
    float lastSpeed = 0.0f, modelTimer = 0.0f, voiceTimer = 0.0f;

    for (;;)
    {
        index = self->params[0].i;
        if (index < 0 || index >= BALL_Count)
            co_await PROC_Kill();
        if (ED_Active && index == ED_Selection.sphere && ED_BlinkHidden)
            self->flags |= PROC_FLAG_HIDDEN;
        else
            self->flags &= ~PROC_FLAG_HIDDEN;

        Ball& b = BALL_Balls[index];
        float g = TIME_GameSeconds;
        // The model follows the current radius, not the base one, so melting, easing and the fall
        // into a black hole shrink it with no further code here.
        self->placement.scale = Vector{ b.radius, b.radius, b.radius };
        self->placement.position = b.position;

        switch (b.type)
        {
        case BALL_TYPE_ICE:
        case BALL_TYPE_FIRE:
            FaceGravity(self);
            break;
        case BALL_TYPE_CRYSTAL:
        case BALL_TYPE_MOVE:
            b.spriteHidden = 1;
            p1 += 0.5f * g;
            // The phase sets a turning rate, not an angle: up to 2 radians per second, swinging to
            // and fro. At half a radian per second p1 needs about 12.6 seconds for a full swing,
            // and the other axes run at different rates, so the tumbling does not look regular.
            Pitch(self, 2.0f * g * cosf(p1));
            p2 += g / 3.0f;
            Yaw(self, 2.0f * g * sinf(p2));
            p3 += g / 2.5f;
            Roll(self, -2.0f * g * cosf(p3));
            if (b.type == BALL_TYPE_CRYSTAL)
                FX_DrawGlare(b.position, 2, 0.5f, 0.0f, 0.6f, 0.3f * b.radius);
            else
                MoveDecor(b);
            break;
        case BALL_TYPE_MAGNET:
            b.spriteHidden = 1;
            if (b.magnetOn)
            {
                // The pole is found from the attitude before this frame's turns, and its height is
                // then flattened to the floor plane where the arcs wander.
                Vector p = ModelPoint(self, 0.0f, 0.0f, 0.8f);
                p.y = 0.0f;
                float size = MATH_RandFloat(0.2f, 0.1f) * b.radius;
                FX_DrawGlare(p, 3, 0.1f, 0.4f, 0.7f, size);
                JaggedArcs(p, 0.6f, 0.1f, 0.4f);
                // The shake is scaled by game time, so it weakens in slow motion and stops when
                // game time does.
                float shake = MATH_RandFloat(-5.0f, 10.0f) * g;
                Pitch(self, shake);
                shake = MATH_RandFloat(-5.0f, 10.0f) * g;
                Yaw(self, shake);
                shake = MATH_RandFloat(-5.0f, 10.0f) * g;
                Roll(self, shake);
            }
            p1 += g;
            Pitch(self, 2.0f * g * cosf(p1));
            p2 += g / 1.4f;
            Yaw(self, 1.5f * g * sinf(p2));
            p3 += g / 0.7f;
            Roll(self, -g * cosf(p3));
            break;
        case BALL_TYPE_BOMB:
            b.spriteHidden = 1;
            FaceGravity(self);
            // Since FaceGravity has just reset the attitude, p3 is the full roll angle, about one
            // turn every 3.1 seconds, while the yaw below sways within 0.6 radians to either side.
            p3 += 2.0f * g;
            Roll(self, p3);
            p2 += 2.5f * g;
            Yaw(self, 0.6f * cosf(p2));
            if (b.fuse != 0.0f)
            {
                // The bomb swells and trembles as the fuse burns; the spark runs down a quarter arc.
                float k = 1.0f - b.fuse;
                // The random part of the size grows as the fuse burns: with a fuse of 0.25, k is
                // 0.75 and the part is scaled by 0.225 of the base radius. At a full fuse it is
                // zero.
                float s = MATH_RandFloat(b.radius, 0.3f * b.baseRadius * k);
                self->placement.scale = Vector{ s, s, s };
                float shake = MATH_RandFloat(-20.0f, 40.0f) * g * k;
                Pitch(self, shake);
                shake = MATH_RandFloat(-20.0f, 40.0f) * g * k;
                Yaw(self, shake);
                shake = MATH_RandFloat(-20.0f, 40.0f) * g * k;
                Roll(self, shake);
                // A fuse of 1 puts the spark at x 0.8, z 1.55; 0.5 gives about x 0.23, z 1.32;
                // near 0 it arrives at x 0, z 0.75. The lookup comes after the scaling and shaking
                // so that the spark stays on the trembling model.
                float arc = b.fuse * PI / 2.0f;
                Vector spark = ModelPoint(self, (1.0f - cosf(arc)) * 0.8f, 0.0f, 0.75f + 0.8f * sinf(arc));
                float size = MATH_RandFloat(0.5f, 0.5f) * b.radius * (0.05f + 0.08f * b.fuse);
                FX_DrawGlare(spark, 2, 0.5f, 0.5f, 0.5f, size);
            }
            break;
        case BALL_TYPE_BOUNCE:
        {
            b.spriteHidden = 1;
            float v = VEC_Length(&b.velocity);
            // Only the speeds of two successive frames are compared, so a change of direction at
            // equal speed leaves the phases alone. lastSpeed starts at 0, so a ball first seen
            // faster than the limit gets new phases too.
            if (fabsf(v - lastSpeed) > BOUNCE_KNOCK)
            {
                p1 = MATH_RandFloat(0.0f, TWO_PI);
                p2 = MATH_RandFloat(0.0f, TWO_PI);
                p3 = MATH_RandFloat(0.0f, TWO_PI);
            }
            lastSpeed = v;
            p1 += g;
            Pitch(self, 4.0f * g * cosf(p1));
            p2 += 0.5f * g;
            Yaw(self, 4.0f * g * sinf(p2));
            p3 += g / 1.5f;
            Roll(self, -4.0f * g * cosf(p3));
            FX_DrawGlare(b.position, 1, 0.6f, 0.3f, 0.3f, 0.4f * b.radius);
            break;
        }
        case BALL_TYPE_HOVER:
        {
            b.spriteHidden = 1;
            float v = VEC_Length(&b.velocity);
            if (v > HOVER_QUIET_SPEED)
            {
                // The voice timer runs down only while the ball is slow. After more than half a
                // second of slow flight the next fast frame therefore speaks at once; during
                // steady fast flight only the small random chance does.
                bool chance = MATH_Chance(1);
                if (chance || voiceTimer < 0.0f)
                {
                    voiceTimer = HOVER_VOICE_SECONDS;
                    float frequency = MATH_RandFloat(30000.0f, 30000.0f);
                    SND_SetNextFrequency(frequency);
                    bool first = MATH_Chance(50);
                    SND_Play(SND_FindSample(first ? "SND_UFOV1" : "SND_UFOV2"), false, -1.0f, 1.0f, 0.0f);
                }
            }
            else
                voiceTimer -= TIME_FrameSeconds;
            modelTimer += g;
            if (modelTimer > HOVER_MODEL_SECONDS)
            {
                modelTimer = 0.0f;
                int pick = MATH_RandInt(0, 2);
                PROC_SetMesh(self, MESH_Find(pick == 0 ? "BFM_UFO" : "BFM_UFOB"), true);
            }
            FaceGravity(self);
            p3 += 2.0f * g;
            Roll(self, p3);
            p2 += 1.5f * g;
            Yaw(self, 0.3f * cosf(p2));
            // The exhaust point is taken after the roll and yaw, so the glares swing with the tail
            // of the model.
            Vector p = ModelPoint(self, 0.0f, 0.0f, -0.7f);
            float size = MATH_RandFloat(0.1f, 0.1f) * b.radius;
            FX_DrawGlare(p, 3, 0.1f, 0.2f, 0.6f, size);
            size = MATH_RandFloat(0.01f, 0.08f) * b.radius;
            FX_DrawGlare(p, 2, 0.5f, 0.5f, 0.5f, size);
            FX_DrawGlare(b.position, 1, 0.4f, 0.1f, 0.1f, 0.5f * b.radius);
            break;
        }
        default:
            break;
        }
        // ModelPoint may have built the matrix in the middle of the pass, for the Magnet even
        // before its last turns. Marking it stale here makes the next user of the matrix see the
        // final attitude.
        self->placement.matrixValid = 0;
        co_await PROC_Wait(1);
    }
}
