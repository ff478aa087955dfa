// Walls: polylines of thick segments with a round post at every point, their collision, their
// drawing with drop shadows, and their editor picking, markers and point insertion.
#pragma once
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
bool WALL_Collide(Ball* ball);
void WALL_Draw();
// Walls and curved walls cast shadows only when the environment's WALL material exists and its
// texture is opaque.
bool WALL_CastShadows();
// The level file's "WAL" lines with their "WPT" and "RGB" lines, in table order.
void WALL_Write(FILE* file);
