// Containers: the goal pens of a level, each asking for a number of spheres of one ball type,
// with their rim collision, per-frame turning, floor, sign and sounds, and the goal count.
#pragma once
#include <cstdint>
#include <cstdio>

#include "graphics/mtx.h"
#include "graphics/vec.h"
#include "world/ball.h"
#include "world/lvl.h"
#include "world/wall.h"

enum
{
    CON_CAPACITY = 8,
    CON_GOAL_SIZE = 16 // goal text, 15 characters
};

struct Container
{
    char goalText[CON_GOAL_SIZE]; // empty: no goal
    float x, z;                   // placement point
    float radius;                 // half the width of the pen
    float rot;                    // the closed back points toward rot; not wrapped
    float speed;                  // radians per game second
    float length;                 // of the straight side walls
    float colour[3];
    int countInside;   // goal spheres inside, recounted every frame
    float signSlide;   // 0..1, how far the sign has slid out
    int previousCount; // the count at the last sound check, -1 before the first
    GoalTerm goal;     // kind, count and type -1 when there is no goal
};

// The sign of a ball type: whether it may be a goal, its cell in the 4 x 4 grid of "MTL_BALLS"
// and the colour its icon is drawn in.
struct BallSign
{
    uint8_t allowed;
    int column, row;
    float r, g, b;
};

// The current container's frame: a frame point (s, f) is (x, z) + s side + f forward.
struct ContainerFrame
{
    Matrix rotation; // MTX_RotationY of rot
    float x, z;
    float o; // (length - radius) / 2: the back's centre lies at f = o
};

extern Container CON_Containers[CON_CAPACITY];
extern int CON_ContainerCount;
extern Container* CON_Last; // null when the last CON_Add was refused
extern ContainerFrame CON_Frame;
extern const BallSign CON_Signs[BALL_TYPE_ROWS];

// Null when the table is full. A null goal text gives an empty one.
Container* CON_Add(float x, float z, float radius, float length, float rot, float speed,
                   const char* goalText);
void CON_SetColour(float r, float g, float b); // of CON_Last
void CON_Delete(int index);                    // -1 does nothing
// At level start: parses every goal, resets the sign and the sound state and counts once.
void CON_ResetGoals();
void CON_SetFrame(const Container* container);
// The world point (y 0) of the frame point (a - x, b - z) of the current container.
Vector CON_LocalToWorld(float a, float b);
// Whether a floor point lies in the container; its frame must be current.
bool CON_Contains(const Container* container, float px, float pz);
bool CON_Collide(Ball* ball);
// Every container's bounds as it stands now, and CON_Collide with them, for a pass over many
// balls during which no container moves.
void CON_FindBounds(WallBounds bounds[CON_CAPACITY]);
bool CON_CollideWithin(Ball* ball, const WallBounds bounds[CON_CAPACITY]);
void CON_Draw();
// The goal count, once per frame after the world step: true when every container goal is met.
bool CON_Count();
// The level file's "CON" lines with their "SCR" and "RGB" lines, in table order.
void CON_Write(FILE* file);
