// The world step: gravity turned by keys and drags, the ratchet, ball integration and collisions
// in sub-steps with impact sounds, each kind's per-frame pass in a fixed order, and the Home key.
#include <cmath>
#include <numbers>

#include "world/lvl_frame.h"

#include "audio/snd.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/cam.h"
#include "graphics/math.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "platform/wnd.h"
#include "process/pfx.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/ball_update.h"
#include "world/blast.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

static constexpr float PI = std::numbers::pi_v<float>;

static constexpr float TURN_RATE = 4.0f;      // rad/s with Left/Right or A/D
static constexpr float TURN_RATE_FAST = 9.0f; // with Ctrl
static constexpr float TURN_EASE_SECONDS = 0.21f;
static constexpr float DRAG_EASE_SECONDS = 0.09f;
static constexpr float DRAG_MIN_START = 0.01f; // a press nearer the screen centre gives no direction
static constexpr float GRAVITY_MIN_LENGTH = 0.001f;
static constexpr float CLICK_TURN = 80.0f;      // turn amount (rad x 100) per ratchet click
static constexpr float BUMP_FREE_SPEED = 20.0f; // flying free faster than this re-arms the impact sound
static constexpr float BUMP_SPEED = 30.0f;
static constexpr float SHATTER_SPEED = 70.0f;
static constexpr float BUMP_COOLDOWN = 0.05f;
static constexpr float BUMP_QUIET_COUNT = 4.0f;
static constexpr int KEY_CTRL = 2;

float PointerFloorPoint[2];
float LVL_Heading;
Matrix LVL_GravityFrame;
float LVL_TurnTarget, LVL_TurnRate;
uint8_t LVL_DragFlag;
uint8_t LVL_DragUsed;
Vector LVL_DragStart, LVL_DragCurrent, LVL_DragGravity, LVL_DragPointer;
float LVL_TurnAmount;
float LVL_ClickPhase;
float LVL_BumpCooldown, LVL_BumpCount;
uint8_t LVL_BumpQuiet;

// The frame's motion of each ball slot, replayed over the sub-steps.
static Vector SubStart[LVL_BALL_SLOTS];
static Vector SubStep[LVL_BALL_SLOTS];
// The bounds of the walls, containers and doors for the sub-step pass, which moves none of them.
static WallBounds SubWallBounds[WALL_CAPACITY];
static WallBounds SubConBounds[CON_CAPACITY];
static WallBounds SubDoorBounds[DOR_CAPACITY];
// And the bounds of all walls, all containers and all doors, where they could be united.
static WallBounds SubAllWalls, SubAllCons, SubAllDoors;
static bool SubWallsUnited, SubConsUnited, SubDoorsUnited;

static int PlaySample(const char* id, float volume)
{
    return SND_Play(SND_FindSample(id), false, -1.0f, volume, 0.0f);
}

/*
=====================
LVL_UpdateGravity

The camera looks straight down with the gravity as its up direction; the heading is the gravity's
angle on the floor.
=====================
*/
void LVL_UpdateGravity()
{
    Camera.target = Vector{ 0.0f, 150.0f, 0.0f };
    CAM_ViewDir = Vector{ 0.0f, -1.0f, 0.0f };
    CAM_ViewUp = LVL_CurrentGravity;
    PFX_SetGravity(LVL_CurrentGravity);
    float x = LVL_CurrentGravity.x;
    x = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x);
    float t = asinf(x);
    if (LVL_CurrentGravity.z < 0.0f)
        t = PI - t;
    LVL_Heading = t;
}

/*
=====================
LVL_SetLight
=====================
*/
void LVL_SetLight()
{
    LIGHT_SetLighting(true);
    Vector direction = Camera.forward;
    LIGHT_SetDirectional(&direction, 0.6f, 0.6f, 0.6f, 0.15f, 0.15f, 0.15f, 0);
}

/*
=====================
BALL_KeepInArena
=====================
*/
void BALL_KeepInArena(Ball* ball)
{
    float limit = LVL_ARENA_RADIUS - ball->radius;
    if (limit < 0.0f)
        limit = 0.0f;
    if (VEC_Length(&ball->position) > limit)
    {
        VEC_SetLength(&ball->position, limit);
        CollisionFlags |= HIT_EDGE;
    }
}

/*
=====================
PointerInRadius

Distance on the floor plane only, strictly inside.
=====================
*/
bool PointerInRadius(const Vector* position, float radius)
{
    float dx = position->x - PointerFloorPoint[0];
    float dz = position->z - PointerFloorPoint[1];
    return sqrtf(dx * dx + dz * dz) < radius;
}

int LVL_SubStepCount(float gameSeconds)
{
    if (ED_Active)
        return 1;
    float steps = gameSeconds / LVL_SUBSTEP_SECONDS;
    if (!(steps >= 1.0f)) // below one, and NaN
        return 1;
    if (steps >= (float)LVL_MAX_SUBSTEPS)
        return LVL_MAX_SUBSTEPS;
    return (int)steps;
}

bool LVL_SlowKindsInSubStep(int step, int count)
{
    return step == count - 1 || step % 3 == 2;
}

// The direction from the screen centre to the pointer, in floor units of the screen's height.
static Vector PointerFromCentre()
{
    float aspect = CFG_Height > 0 ? (float)CFG_Width / (float)CFG_Height : 1.0f;
    return Vector{ (MOUSE_X - 0.5f) * aspect, 0.0f, MOUSE_Y - 0.5f };
}

/*
=====================
ReadInput

Keys and drags, only while the attempt takes input. When no keys are read the turn stops at once,
or it would go on through pause, tip pages and the results.
=====================
*/
static void ReadInput()
{
    bool open = AppState == 2 && !PLAY_Paused && !(PLAY_RestartTimer > 0.0f) && !(PLAY_TiltTimer > 0.0f) &&
                !PLAY_Complete;
    if (!open)
    {
        LVL_DragFlag = 0;
        LVL_TurnTarget = 0.0f;
        LVL_TurnRate = 0.0f;
        return;
    }
    bool tipShown = FE_TipPage[0] != 0;
    if (!tipShown)
    {
        float rate = (KEY_Modifiers & KEY_CTRL) ? TURN_RATE_FAST : TURN_RATE;
        if (KEY_Held[VK_LEFT] || KEY_Held['A'])
            LVL_TurnTarget = rate;
        else if (KEY_Held[VK_RIGHT] || KEY_Held['D'])
            LVL_TurnTarget = -rate;
        else
            LVL_TurnTarget = 0.0f;
        LVL_TurnRate += (LVL_TurnTarget - LVL_TurnRate) * TIME_FrameSeconds / TURN_EASE_SECONDS;
    }
    else
    {
        LVL_TurnTarget = 0.0f;
        LVL_TurnRate = 0.0f;
    }

    if (WIN_InDisc && (MOUSE_LeftPressed || MOUSE_RightPressed) && HUD_PauseFade == 0.0f)
    {
        Vector start = PointerFromCentre();
        if (VEC_Length(&start) >= DRAG_MIN_START)
        {
            LVL_DragFlag = 1;
            LVL_DragStart = start;
            LVL_DragGravity = LVL_CurrentGravity;
            LVL_DragCurrent = LVL_DragStart;
        }
    }
    if (!(MOUSE_LeftHeld || MOUSE_RightHeld) || tipShown)
        LVL_DragFlag = 0;
    else if (LVL_DragFlag)
    {
        Vector pointer = PointerFromCentre();
        if (VEC_Length(&pointer) > 0.0f)
            LVL_DragPointer = *VEC_Normalise(&pointer);
        LVL_DragUsed = 1;
    }
}

// Turns v about the vertical axis (up (0, sign, 0)) by angle.
static void YawAbout(Vector* v, float sign, float angle)
{
    if (VEC_Length(v) <= 0.0f)
        return;
    Vector up = { 0.0f, sign, 0.0f };
    VEC_Yaw(&up, v, angle);
}

/*
=====================
TurnGravity

After a drag the gravity follows the drag frame every frame: the eased pointer direction, seen
from the drag's start, carried over to the gravity the drag started with.
=====================
*/
static void TurnGravity()
{
    Vector down = { 0.0f, -1.0f, 0.0f };
    MTX_BasisUpForwardT(&LVL_GravityFrame, &LVL_CurrentGravity, &down);
    float a0 = VEC_AngleXZ(&LVL_CurrentGravity);

    if (LVL_DragUsed)
    {
        Vector eased = VEC_Add(LVL_DragCurrent, VEC_Scale(VEC_Sub(LVL_DragPointer, LVL_DragCurrent),
                                                          TIME_FrameSeconds / DRAG_EASE_SECONDS));
        if (VEC_Length(&eased) > 0.0f)
            LVL_DragCurrent = *VEC_Normalise(&eased);

        const Vector up = { 0.0f, 1.0f, 0.0f };
        Matrix fromStart, toGravity;
        Vector startForward = LVL_DragStart, gravityForward = LVL_DragGravity;
        MTX_BasisUpForwardT(&fromStart, &up, &startForward);
        MTX_BasisUpForward(&toGravity, &up, &gravityForward);
        Vector local, gravity;
        MTX_TransformPoint(&fromStart, &local, &LVL_DragCurrent);
        MTX_TransformPoint(&toGravity, &gravity, &local);
        if (VEC_NormaliseGetLength(&gravity) >= GRAVITY_MIN_LENGTH && std::isfinite(gravity.x) &&
            std::isfinite(gravity.z))
            LVL_CurrentGravity = gravity;
    }

    float angle = LVL_TurnRate * TIME_FrameSeconds;
    float sign = LVL_DragUsed ? -1.0f : 1.0f;
    YawAbout(&LVL_CurrentGravity, sign, angle);
    YawAbout(&LVL_DragStart, sign, angle);
    YawAbout(&LVL_DragCurrent, sign, angle);

    float d = VEC_AngleXZ(&LVL_CurrentGravity) - a0;
    if (d > PI)
        d -= 2.0f * PI;
    else if (d < -PI)
        d += 2.0f * PI;
    LVL_TurnAmount = fabsf(d) * 100.0f;
}

/*
=====================
ImpactSounds

A ball sounds once when it hits a new combination of things, and again only after it has flown
free; a Bounce ball is kicked away from what it hit.
=====================
*/
static void ImpactSounds(Ball* ball, int index, const Vector& before)
{
    if (ball->type == BALL_TYPE_BOUNCE && CollisionFlags)
    {
        Vector kick = VEC_Sub(ball->position, before);
        float length = MATH_RandFloat(0.5f, 1.5f);
        VEC_SetLength(&kick, length);
        float kx = MATH_RandFloat(-0.5f, 1.0f);
        float kz = MATH_RandFloat(-0.5f, 1.0f);
        kick.x += kx;
        kick.z += kz;
        ball->previous = VEC_Sub(ball->previous, kick);
        SubStart[index] = VEC_Sub(SubStart[index], kick);
        float frequency = MATH_RandFloat(30000.0f, 20000.0f);
        SND_SetNextFrequency(frequency);
        PlaySample("SND_BOING", 1.0f);
    }
    if (LVL_BumpQuiet)
        CollisionFlags &= ~HIT_BALL;
    float speed = VEC_Length(&ball->velocity);
    if (CollisionFlags == 0)
    {
        if (speed > BUMP_FREE_SPEED)
            ball->lastHits = 0;
        return;
    }
    if (ball->lastHits >= CollisionFlags)
        return;
    ball->lastHits = CollisionFlags;
    if (ball->type == BALL_TYPE_CRYSTAL && (CollisionFlags & ~HIT_BALL) && speed > SHATTER_SPEED)
    {
        ball->dying = 1.0f;
        PlaySample("SND_GEMSHATTER", 1.0f);
    }
    if (LVL_BumpCooldown < 0.0f && speed > BUMP_SPEED)
    {
        bool first = MATH_Chance(50);
        PlaySample(first ? "SND_BUMP01" : "SND_BUMP02", 1.0f);
        float frequency = MATH_RandFloat(34000.0f, 40000.0f);
        SND_SetFrequency(frequency, 0);
        SND_SetVolume(0.7f, 0);
        LVL_BumpCooldown = BUMP_COOLDOWN;
        LVL_BumpCount += 1.0f;
    }
}

/*
=====================
LVL_SubSteps

The frame's motion from the integration is taken back and replayed in count equal parts, each
followed by the collisions of every ball; the previous positions end where the frame began, so the
velocity worked out later covers the whole frame. The editor view only solves the links.
=====================
*/
void LVL_SubSteps(int count)
{
    if (count < 1)
        count = 1;
    if (count > LVL_MAX_SUBSTEPS)
        count = LVL_MAX_SUBSTEPS;
    bool editing = ED_Active != 0;
    if (!editing)
    {
        WALL_FindBounds(SubWallBounds);
        CON_FindBounds(SubConBounds);
        DOR_FindBounds(SubDoorBounds);
        SubWallsUnited = WALL_UniteBounds(SubWallBounds, WALL_Count, &SubAllWalls);
        SubConsUnited = WALL_UniteBounds(SubConBounds, CON_ContainerCount, &SubAllCons);
        SubDoorsUnited = WALL_UniteBounds(SubDoorBounds, DOR_Count, &SubAllDoors);
        for (int i = 0; i < BALL_Count; i++)
        {
            Ball& b = BALL_Balls[i];
            SubStart[i] = b.previous;
            SubStep[i] = VEC_Scale(VEC_Sub(b.position, b.previous), 1.0f / (float)count);
            b.position = b.previous;
        }
    }
    for (int j = 0; j < count; j++)
    {
        if (!editing)
        {
            for (int i = 0; i < BALL_Count; i++)
            {
                Ball& b = BALL_Balls[i];
                if (b.stopped)
                    b.position = b.previous;
                else if (b.followsPointer)
                    b.position = VEC_Add(SubStart[i], VEC_Scale(SubStep[i], (float)count));
                else
                {
                    b.previous = b.position;
                    b.position = VEC_Add(b.position, SubStep[i]);
                }
            }
        }
        BALL_SolveLinks();
        if (editing)
            continue;
        bool slowKinds = LVL_SlowKindsInSubStep(j, count);
        for (int i = 0; i < BALL_Count; i++)
        {
            Ball* b = &BALL_Balls[i];
            if (b->isHole)
                continue;
            Vector before = b->position;
            CollisionFlags = 0;
            BALL_Collide(b, 1.0f, false);
            BALL_KeepInArena(b);
            SHA_Collide(b);
            if (!SubConsUnited || !WALL_OutOfAllReach(b, SubAllCons))
                CON_CollideWithin(b, SubConBounds);
            if (!SubDoorsUnited || !WALL_OutOfAllReach(b, SubAllDoors))
                DOR_CollideWithin(b, SubDoorBounds);
            if (slowKinds)
            {
                POD_Collide(b);
                MET_Collide(b);
                if (!SubWallsUnited || !WALL_OutOfAllReach(b, SubAllWalls))
                    WALL_CollideWithin(b, SubWallBounds);
                CWA_Collide(b);
            }
            ImpactSounds(b, i, before);
        }
    }
    if (!editing)
        for (int i = 0; i < BALL_Count; i++)
            BALL_Balls[i].previous = SubStart[i];
}

/*
=====================
LVL_Frame

Runs while a level is shown. The game seconds are capped here for the whole frame; an iris more
than 0.99 closed freezes the level and draws nothing of it.
=====================
*/
void LVL_Frame()
{
    if (AppState != 6)
        ENV_PlayMusic();
    if (TIME_GameSeconds > LVL_MAX_FRAME_SECONDS)
        TIME_GameSeconds = LVL_MAX_FRAME_SECONDS;
    if (PLAY_IrisClosure > 0.99f)
        return;

    CAM_ResetWorld();
    RS_SetCulling(true);
    LVL_SpeedValue = 0.0f;

    Vector floor;
    CAM_UnprojectNormalised(&floor, MOUSE_X, MOUSE_Y);
    PointerFloorPoint[0] = floor.x;
    PointerFloorPoint[1] = floor.z;

    ReadInput();
    TurnGravity();

    if (AppState == 2)
        BALL_Integrate();
    SHA_Update();
    LVL_BumpCooldown -= TIME_FrameSeconds;

    LVL_ClickPhase += LVL_TurnAmount / CLICK_TURN;
    if (LVL_ClickPhase > 1.0f)
    {
        LVL_ClickPhase -= 1.0f;
        PlaySample("SND_CLICK01", 0.5f);
    }

    if (AppState == 2)
        LVL_SubSteps(LVL_SubStepCount(TIME_GameSeconds));

    LVL_BumpCount -= LVL_BumpCount * 2.0f * TIME_FrameSeconds;
    LVL_BumpQuiet = LVL_BumpCount > BUMP_QUIET_COUNT;

    BALL_Relink();
    BLAST_Draw();
    WALL_Draw();
    CWA_Draw();
    CON_Draw();
    BALL_UpdateAll();
    DOR_Draw();
    POD_Draw();
    MET_Draw();

    // Home opens the editor view on the level as it is now, only over a level being played.
    if (!ED_Active && AppState == 2 && KEY_LastKey == VK_HOME)
    {
        LVL_Gravity = LVL_CurrentGravity;
        LVL_Snapshot();
        ED_Active = 1;
        WIN_UpdateRegion(0);
        LVL_ResetExtras();
    }
}
