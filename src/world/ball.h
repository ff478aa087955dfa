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

int BALL_TypeByName(const char* name); // 1..17 without regard to case, else 0
int BALL_Index(const Ball* ball);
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
bool BALL_HitCapsule(Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1);
bool BALL_TestCapsule(const Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1);
bool BALL_HitPost(Ball* ball, const Vector* centre, float r);
bool BALL_TestPost(const Ball* ball, const Vector* centre, float r);

// ---- Interactions, arena edge, processes (ball_collide.cpp, lvl_frame.cpp, ball_proc.cpp) ----

void BALL_Collide(Ball* ball, float scale, bool probe);
void BALL_KeepInArena(Ball* ball);
// The body of a ball's model process; its first parameter word is the ball index (-1 ends it).
ProcTask BALL_Process();
