// Walls: polylines of thick segments with a round post at every point, their collision, their
// drawing with drop shadows, and their editor picking, markers and point insertion.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/vec.h"
#include "world/ball.h"

class Material;

enum
{
    WALL_CAPACITY = 30,
    WALL_MAX_POINTS = 30,
    WALL_KEY_INSERT = 0x2D
};

struct WallPoint
{
    float x, z;
    float radius; // the wall's half-thickness here
};

struct WallLine
{
    int pointCount;
    WallPoint points[WALL_MAX_POINTS];
    float colour[3];
};

extern WallLine WALL_Lines[WALL_CAPACITY];
extern int WALL_Count;
extern const Vector WALL_ShadowOffset; // every shadow quad of a wall or curved wall moves by it

// Null when the table is full.
WallLine* WALL_Add();
// Appends to the last wall; a full wall or a level without walls ignores it.
void WALL_AddPoint(float x, float z, float radius);
void WALL_Remove(int index); // -1 does nothing
// The box of a wall's points and their greatest half-thickness, with the box's largest
// coordinate magnitude that the reach test scales its margin by.
struct WallBounds
{
    float minX, minZ, maxX, maxZ;
    float reach;
    float extent;
};

inline float WALL_BoxExtent(float minX, float minZ, float maxX, float maxZ)
{
    return std::max(std::max(fabsf(minX), fabsf(maxX)), std::max(fabsf(minZ), fabsf(maxZ)));
}

/*
=====================
WALL_OutOfReachOf

A thick segment moves a ball that is close to it, or one whose previous position lay on the other
side of its line while the ball is abreast of it. Both need the ball within reach of the box the
segment lies in: abreast, its distance to the line is at least its distance to the box, and it
must have moved at least that far to have crossed. The margin covers the rounding of the
primitives' own arithmetic, so a skipped test is one that could not have hit. extent is the box's
WALL_BoxExtent.
=====================
*/
inline bool WALL_OutOfReachOf(const Ball* ball, float minX, float minZ, float maxX, float maxZ, float reach,
                              float extent)
{
    const Vector& p = ball->position;
    const float gap = std::max(std::max(minX - p.x, p.x - maxX), std::max(minZ - p.z, p.z - maxZ));
    const float scale = extent + fabsf(p.x) + fabsf(p.z) + fabsf(reach) + ball->radius;
    const float margin = 0.01f + 1e-5f * scale;
    if (!(gap - margin > reach + ball->radius))
        return false;
    const float moved = fabsf(p.x - ball->previous.x) + fabsf(p.z - ball->previous.z);
    return moved < gap - margin;
}

// True when no thick segment or post inside the box minX..maxX, minZ..maxZ with a half-thickness
// of at most reach can move the ball this step, so that its collision can be skipped.
inline bool WALL_OutOfReach(const Ball* ball, float minX, float minZ, float maxX, float maxZ, float reach)
{
    return WALL_OutOfReachOf(ball, minX, minZ, maxX, maxZ, reach, WALL_BoxExtent(minX, minZ, maxX, maxZ));
}

// Bounds holding every one of count bounds, with the greatest reach magnitude: a ball out of its
// reach is out of reach of each. False (nothing united) for none, or when one is not finite.
bool WALL_UniteBounds(const WallBounds* bounds, int count, WallBounds* all);
inline bool WALL_OutOfAllReach(const Ball* ball, const WallBounds& all)
{
    return WALL_OutOfReachOf(ball, all.minX, all.minZ, all.maxX, all.maxZ, all.reach, all.extent);
}

// Every wall's bounds from its points as they are now.
void WALL_FindBounds(WallBounds bounds[WALL_CAPACITY]);
// The walls' push on a ball with bounds that WALL_FindBounds gave for the walls as they are: a
// pass over many balls during which no wall changes finds them once.
bool WALL_CollideWithin(Ball* ball, const WallBounds bounds[WALL_CAPACITY]);
bool WALL_Collide(Ball* ball);
void WALL_Draw();
// Walls and curved walls cast shadows only when the environment's WALL material exists and its
// texture is opaque.
bool WALL_CastShadows();
// The level file's "WAL" lines with their "WPT" and "RGB" lines, in table order.
void WALL_Write(FILE* file);
