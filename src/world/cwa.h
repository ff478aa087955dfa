// Curved walls: ring-shaped bands with an optional opening that turn about their centre, their
// collision, drawing and editor picking.
#pragma once
#include <cstdio>

#include "world/ball.h"

enum
{
    CWA_CAPACITY = 20
};

struct CurvedWall
{
    float x, z;
    float radius; // of the band's centre line
    float width;  // half-thickness of the band
    float rot;    // 0..2 pi: the angle at which the opening begins
    float gap;    // radians of opening, 0 a closed ring
    float speed;  // radians per game second
    float colour[3];
};

extern CurvedWall CWA_Walls[CWA_CAPACITY];
extern int CWA_Count;
extern CurvedWall* CWA_Last; // null when the last CWA_Add was refused

// Null when the table is full. Gap comes before rot, as in the level file.
CurvedWall* CWA_Add(float x, float z, float radius, float width, float gap, float rot, float speed);
void CWA_SetColour(float r, float g, float b); // of CWA_Last
void CWA_Delete(int index);                    // -1 does nothing
// Whether the floor point (x, z) lies on the band, not over the opening.
bool CWA_HitTest(const CurvedWall* wall, float x, float z);
bool CWA_Collide(Ball* ball);
void CWA_Draw();
// The level file's "CWA" lines with their "RGB" lines, in table order.
void CWA_Write(FILE* file);
