// The one camera that looks down on the arena: its per-frame step, the projection, view and
// world matrices handed to the device, and the conversions between world and screen points.
#pragma once
#include "graphics/mtx.h"

struct CameraRecord
{
    Vector target; // written by the level every frame
    Vector eye;
    Vector forward;
    Vector up;
};

extern CameraRecord Camera;
extern Vector CAM_ViewDir;          // copied into the camera's forward by CAM_Update
extern Vector CAM_ViewUp;           // copied into the camera's up by CAM_Update
extern const float CAM_FieldOfView; // vertical, pi / 4
extern Matrix CAM_ProjectionMatrix; // the three matrices last handed to the device
extern Matrix CAM_ViewMatrix;
extern Matrix CAM_WorldMatrix; // always the identity

// The per-frame step (eye := target, forward and up from CAM_ViewDir and CAM_ViewUp made
// orthonormal), ending in CAM_Apply.
void CAM_Update();
// Projection, view and world matrices to the device.
void CAM_Apply();
void CAM_ResetWorld();
// World point to back-buffer pixels (x, y) and depth 0..1 (z), through DEV_Viewport and the three
// matrices; and back.
Vector* CAM_Project(const Vector* world, Vector* out);
Vector* CAM_Unproject(const Vector* screen, Vector* out);
// As CAM_Project, with x and y as 0..1 fractions of the screen and z := 0.
Vector* CAM_ProjectNormalised(Vector* out, const Vector* world);
// The world point under a 0..1 screen point at the depth of the world origin (a point of the
// floor while the camera looks straight down).
Vector* CAM_UnprojectNormalised(Vector* out, float fx, float fy);
