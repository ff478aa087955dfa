// The camera: its per-frame step, the matrices handed to the device, projection and picking.
#include "graphics/cam.h"

#include <numbers>

#include "core/cfg.h"
#include "graphics/dev.h"

// CAM_Update rebuilds the camera's axes from the two direction globals and ends in CAM_Apply,
// which derives projection and view from the record and the configured screen size, then resets
// the world matrix. The conversions between world and screen read these stored matrices together
// with DEV_Viewport. They therefore answer for the camera last applied: a changed eye or direction
// counts only after the next CAM_Apply.
CameraRecord Camera;
Vector CAM_ViewDir = { 1.0f, 0.0f, 0.0f };
Vector CAM_ViewUp = { 0.0f, 0.0f, 1.0f };
const float CAM_FieldOfView = std::numbers::pi_v<float> / 4.0f;
static const float CAM_NearPlane = 0.1f;
static const float CAM_FarPlane = 500.0f;
Matrix CAM_ProjectionMatrix;
Matrix CAM_ViewMatrix;
Matrix CAM_WorldMatrix;

/*
=====================
CAM_Update
=====================
*/
void CAM_Update()
{
    Camera.eye = Camera.target;
    Camera.forward = CAM_ViewDir;
    Camera.up = CAM_ViewUp;
    VEC_Normalise(&Camera.forward);
    VEC_Normalise(&Camera.up);
    VEC_Orthonormalise(&Camera.forward, &Camera.up);
    CAM_Apply();
}

/*
=====================
CAM_Apply

Transforms go to the device directly, not through the state cache.
=====================
*/
void CAM_Apply()
{
    MTX_Perspective(&CAM_ProjectionMatrix, CAM_FieldOfView, (float)CFG_Width / (float)CFG_Height,
                    CAM_NearPlane, CAM_FarPlane);
    // The look-at matrix wants a point, not a direction, so this takes one a step along forward
    // from the eye.
    Vector at = VEC_Add(Camera.eye, Camera.forward);
    MTX_LookAt(&CAM_ViewMatrix, &Camera.eye, &at, &Camera.up);
    if (DEV_Device)
    {
        DEV_Device->SetTransform(GPU_TS_PROJECTION, &CAM_ProjectionMatrix.m[0][0]);
        DEV_Device->SetTransform(GPU_TS_VIEW, &CAM_ViewMatrix.m[0][0]);
    }
    CAM_ResetWorld();
}

void CAM_ResetWorld()
{
    MTX_SetIdentity(&CAM_WorldMatrix);
    if (DEV_Device)
        DEV_Device->SetTransform(GPU_TS_WORLD, &CAM_WorldMatrix.m[0][0]);
}

// world x view x projection.
static void WorldToClip(Matrix* out)
{
    // The left factor is the last argument: this yields world x view, and the next call appends
    // the projection, reading and writing the same matrix.
    MTX_Multiply(&CAM_ViewMatrix, out, &CAM_WorldMatrix);
    MTX_Multiply(&CAM_ProjectionMatrix, out, out);
}

// (p, 1) x m divided by w.
static Vector TransformCoord(const Matrix* m, const Vector* p)
{
    Vector out;
    MTX_TransformPointSafe(m, p, &out);
    float w = p->x * m->m[0][3] + p->y * m->m[1][3] + p->z * m->m[2][3] + m->m[3][3];
    // With w at 0 there is no finite quotient, so the point goes back undivided.
    if (w != 0.0f)
        out = VEC_Scale(out, 1.0f / w);
    return out;
}

/*
=====================
CAM_Project
=====================
*/
Vector* CAM_Project(const Vector* world, Vector* out)
{
    Matrix m;
    WorldToClip(&m);
    Vector c = TransformCoord(&m, world);
    const GPU_Viewport& vp = DEV_Viewport;
    // Clip -1..1 spans the viewport: at x 0 and width 800, c.x = 0.5 gives 600. Clip y points up
    // and pixel y down, hence the minus.
    out->x = (float)vp.x + (1.0f + c.x) * (float)vp.width / 2.0f;
    out->y = (float)vp.y + (1.0f - c.y) * (float)vp.height / 2.0f;
    out->z = vp.minZ + c.z * (vp.maxZ - vp.minZ);
    return out;
}

/*
=====================
CAM_Unproject

A viewport of no size or a singular matrix has no inverse; the result is then the origin.
=====================
*/
Vector* CAM_Unproject(const Vector* screen, Vector* out)
{
    const GPU_Viewport& vp = DEV_Viewport;
    Matrix m, inverse;
    WorldToClip(&m);
    if (vp.width <= 0 || vp.height <= 0 || vp.maxZ == vp.minZ || !MTX_Inverse(&m, &inverse))
    {
        *out = Vector{ 0.0f, 0.0f, 0.0f };
        return out;
    }
    Vector c;
    // Undoes the mapping of CAM_Project: pixel 600 of 800 gives 0.5 again.
    c.x = 2.0f * (screen->x - (float)vp.x) / (float)vp.width - 1.0f;
    c.y = 1.0f - 2.0f * (screen->y - (float)vp.y) / (float)vp.height;
    c.z = (screen->z - vp.minZ) / (vp.maxZ - vp.minZ);
    *out = TransformCoord(&inverse, &c);
    return out;
}

Vector* CAM_ProjectNormalised(Vector* out, const Vector* world)
{
    CAM_Project(world, out);
    out->x /= (float)CFG_Width;
    out->y /= (float)CFG_Height;
    out->z = 0.0f;
    return out;
}

Vector* CAM_UnprojectNormalised(Vector* out, float fx, float fy)
{
    const Vector origin = { 0.0f, 0.0f, 0.0f };
    Vector o;
    // Only the depth of this projection is used; perspective depth is not linear in distance, so
    // it is taken from a projected point.
    CAM_Project(&origin, &o);
    Vector screen = { fx * (float)CFG_Width, fy * (float)CFG_Height, o.z };
    return CAM_Unproject(&screen, out);
}
