// Balls: the ball table and the static ball types, magnet links, integration and the collision
// primitives (thick segments and posts) that every kind of level object pushes balls out with.
#pragma once
#include <cstdint>
#include "graphics/vec.h"
#include "process/proc.h"

enum
{
    BALL_CAPACITY = 100, // balls in play
    BALL_MAX_LINKS = 4,  // links stored in one ball
    BALL_TYPE_ROWS = 19, // rows of BALL_Types, the end marker included
    BALL_NAME_SIZE = 32, // type names
    BALL_RELINK_PASSES = 4,
    BALL_NEW_LAST_HITS = 65535 // a new ball sounds no impact until it has flown free
};

// Rows of BALL_Types.
enum
{
    BALL_TYPE_NULL = 0,
    BALL_TYPE_SHAPE = 1,
    BALL_TYPE_METAL = 2,
    BALL_TYPE_RED = 3,
    BALL_TYPE_GREEN = 4,
    BALL_TYPE_BLUE = 5,
    BALL_TYPE_YELLOW = 6,
    BALL_TYPE_STOP = 7,
    BALL_TYPE_MOVE = 8,
    BALL_TYPE_BOMB = 9,
    BALL_TYPE_MAGNET = 10,
    BALL_TYPE_HOLE = 11,
    BALL_TYPE_CRYSTAL = 12,
    BALL_TYPE_ICE = 13,
    BALL_TYPE_FIRE = 14,
    BALL_TYPE_BUBBLE = 15,
    BALL_TYPE_BOUNCE = 16,
    BALL_TYPE_HOVER = 17,
    BALL_TYPE_MAX = 18 // end marker: the types that can be named are 1..17
};

// A type's behaviour.
enum
{
    BALL_BEHAVE_NONE = 0,
    BALL_BEHAVE_STOP = 1,
    BALL_BEHAVE_BOMB = 3,
    BALL_BEHAVE_MOVE = 4,
    BALL_BEHAVE_MAGNET = 6
};

// Bits of CollisionFlags: what the ball being moved touched.
enum
{
    HIT_BALL = 0x1,
    HIT_WALL = 0x2, // a wall, a curved wall or a meter's post
    HIT_CONTAINER = 0x4,
    HIT_DOOR = 0x8,
    HIT_POD = 0x10,
    HIT_EDGE = 0x20 // the arena's edge
};

constexpr float BALL_GRAVITY = 150.0f;    // units/s² for a gravity factor of 1
constexpr float BALL_DAMPING_TIME = 0.2f; // seconds, the time constant of the damped axes
constexpr float BALL_MIN_CAPSULE = 1e-4f; // a thick segment shorter than this touches nothing

struct Ball
{
    int type;
    Vector position;
    Vector previous; // position before the current (sub-)step
    Vector velocity; // units per second
    uint8_t spriteHidden;
    float angle; // drawing angle
    float radius;
    float baseRadius;
    int shape; // owning shape, -1 free
    uint8_t stopped;
    uint8_t followsPointer;
    float fuse; // seconds left on a lit bomb
    uint8_t magnetOn;
    uint8_t isHole;
    float glowPhase;
    int fillMark;
    float absorb; // 0 none, rising to 1 while falling into a black hole
    Vector absorbTarget;
    uint8_t on; // starts switched on
    float dying;
    int lastHits; // collision flags of the last counted impact
    float spin;
    Ball* group; // magnet of the linked group
    Ball* links[BALL_MAX_LINKS];
    int linkCount;
};

struct BallType
{
    char16_t wideName[BALL_NAME_SIZE];
    char name[BALL_NAME_SIZE];
    float cellU, cellV, cellW, cellH; // atlas cell in the texture of "MTL_BALLS"
    float gravityFactor;
    int rotationStyle; // 0..6
    float spin;
    int behaviour; // BALL_BEHAVE_
    float glowR, glowG, glowB, glowSize;
    const char* effect; // particle effect id, null none
    const char* model;  // mesh id, null none
    // Run-time: the balls of this type in this frame (indices into BALL_Balls).
    int balls[BALL_CAPACITY];
    int count;
    float clusterTimer;
};

extern BallType BALL_Types[BALL_TYPE_ROWS];
extern Ball BALL_Balls[BALL_CAPACITY];
extern int BALL_Count;
// Per ordered pair of ball indices, the game time left before the pair is tested again.
extern float PairRetestTable[BALL_CAPACITY][BALL_CAPACITY];
extern int CollisionFlags;

// ---- Table (ball.cpp) ----

int BALL_TypeByName(const char* name);                             // 1..17 without regard to case, else 0
int BALL_Index(const Ball* ball);                                  // -1 for a record outside the table
Ball* BALL_Add(int type, float x, float z, float radius, bool on); // null when the table is full
void BALL_ResetState(Ball* ball);
void BALL_Copy(Ball* destination, const Ball* source);
void BALL_Delete(int index); // outside 0..count-1 does nothing
void BALL_EndProcesses();
void BALL_ClearLinks();
bool BALL_Link(Ball* p, Ball* q);
void BALL_Relink();
void BALL_SolveLinks();
void BALL_ClearPairRetests();
// Starts the model process of a ball index (a type with a model).
void BALL_StartProcess(int index);

// ---- Motion and collision primitives (ball_physics.cpp) ----

void ClampLength(Vector* v, float maximum);
void BALL_Integrate();
void BALL_Separate(Ball* ball);
bool BALL_CanPlace(const Vector* point, float radius, bool skipPods);
// The exact tests, after the quick ones below passed.
bool BALL_HitCapsuleExact(Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1);
bool BALL_TestCapsuleExact(const Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1);
bool BALL_PostExact(Ball* ball, const Vector* centre, float R, bool push);

// Segments and posts are tested by the hundred per ball and sub-step, so their quick rejections
// are made here, where the callers inline them.

// A point clearly before the start or beyond the end of a segment along its axis, found without
// a square root. The margins are far wider than the rounding of the exact test, so every case
// near the ends is left to it and no result changes.
inline bool BALL_OutsideSpan(const Vector& p, float x0, float z0, float x1, float z1)
{
    float ax = x1 - x0, az = z1 - z0;
    float dx = p.x - x0, dz = p.z - z0;
    float along = dx * ax + dz * az; // the position along the axis times its length
    float length2 = ax * ax + az * az;
    float margin =
        1e-4f * (__builtin_fabsf(dx) + __builtin_fabsf(dz)) * (__builtin_fabsf(ax) + __builtin_fabsf(az));
    return along < -margin || along > length2 + 1e-4f * length2 + margin;
}

inline bool BALL_HitCapsule(Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1)
{
    if (!ball || BALL_OutsideSpan(ball->position, x0, z0, x1, z1))
        return false;
    return BALL_HitCapsuleExact(ball, x0, z0, r0, x1, z1, r1);
}

// The tested span lies within the segment unless an end radius is negative.
inline bool BALL_TestCapsule(const Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1)
{
    if (!ball || (r0 >= 0 && r1 >= 0 && BALL_OutsideSpan(ball->position, x0, z0, x1, z1)))
        return false;
    return BALL_TestCapsuleExact(ball, x0, z0, r0, x1, z1, r1);
}

// The cheap estimate (|dx| + |dz|) / 2 never exceeds the true distance.
inline bool BALL_HitPost(Ball* ball, const Vector* centre, float r)
{
    if (!ball || !centre)
        return false;
    float R = ball->radius + r;
    float dx = ball->position.x - centre->x, dz = ball->position.z - centre->z;
    if (!((__builtin_fabsf(dz) + __builtin_fabsf(dx)) / 2 < R))
        return false;
    return BALL_PostExact(ball, centre, R, true);
}

inline bool BALL_TestPost(const Ball* ball, const Vector* centre, float r)
{
    if (!ball || !centre)
        return false;
    float R = ball->radius + r;
    float dx = ball->position.x - centre->x, dz = ball->position.z - centre->z;
    if (!((__builtin_fabsf(dz) + __builtin_fabsf(dx)) / 2 < R))
        return false;
    return BALL_PostExact(const_cast<Ball*>(ball), centre, R, false);
}

// ---- Interactions, arena edge, processes (ball_collide.cpp, lvl_frame.cpp, ball_proc.cpp) ----

void BALL_Collide(Ball* ball, float scale, bool probe);
void BALL_KeepInArena(Ball* ball);
// The body of a ball's model process; its first parameter word is the ball index (-1 ends it).
ProcTask BALL_Process();
