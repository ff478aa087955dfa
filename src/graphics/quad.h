// The world quad: four world-space corners with normals through which the program draws flat
// pieces in the world, drawn at once or handed to a material.
#pragma once

#include "graphics/vec.h"
#include "graphics/vertex.h"

// Corners left-top, right-top, left-bottom, right-bottom; normals stay as last set.
extern PNCT_Vect WorldQuad[4];

// Corners in the x/y plane at depth z.
void QUAD_SetRect(float left, float top, float right, float bottom, float z);
void QUAD_SetCorners(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3);
void QUAD_Move(float dx, float dy);
void QUAD_MoveBy(const Vector& v);
// About (cx, cz), or about the corners' mean in x and z when both are -1; y unchanged.
void QUAD_RotateY(float angle, float cx, float cz);
// About (cx, cy), or about the corners' mean in x and y when both are -1; z unchanged.
void QUAD_RotateZ(float angle, float cx, float cy);
void QUAD_SetNormal(const Vector& normal);
void QUAD_SetColour(float r, float g, float b, float a);
void QUAD_SetUV(float leftU, float topV, float rightU, float bottomV);
void QUAD_SetCornerUV(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3);
// Draws the corners at once under the world transform last set.
void QUAD_Draw();
