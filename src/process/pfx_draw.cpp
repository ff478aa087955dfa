// The effects draw pass: every process's draw handler, then one camera-facing quad per live
// particle into its material's batch.
#include "process/pfx.h"

#include <cmath>

#include "graphics/cam.h"
#include "graphics/mtl.h"
#include "process/proc.h"

/*
====================
PFX_Draw

The quads face the camera: U and R are the camera's up and F x U, turned together about the
view direction by the particle's angle. Consecutive particles of one material share its look-up;
a material that is missing or is not a world-quad batch with normals skips its particles.
====================
*/
void PFX_Draw()
{
    PROC_DrawAll();

    const Vector F = Camera.forward;
    const Vector U = Camera.up;
    const Vector R = VEC_Cross(F, U);
    const Vector N = { -F.x, -F.y, -F.z };

    int lastIndex = -1;
    Material* material = nullptr;
    for (int i = 0; i < PFX_ParticleCount; i++)
    {
        const Particle* p = PFX_Particles[i];
        const ParticleTemplate* pt = p->source;
        if (pt->material != lastIndex)
        {
            lastIndex = pt->material;
            material = MTL_Get(lastIndex);
            if (material && material->batchType != MTL_BATCH_PNCT)
                material = nullptr;
        }
        if (!material)
            continue;

        int col = p->frame % pt->columns;
        int row = p->frame / pt->columns;
        float uL = (float)col * pt->cellWidth;
        float uR = (float)(col + 1) * pt->cellWidth;
        float vT = (float)row * pt->cellHeight;
        float vB = (float)(row + 1) * pt->cellHeight;

        float c = cosf(p->angle), s = sinf(p->angle);
        Vector up = { U.x * c + R.x * s, U.y * c + R.y * s, U.z * c + R.z * s };
        Vector right = { R.x * c - U.x * s, R.y * c - U.y * s, R.z * c - U.z * s };
        float h = PFX_Curve(p->normalisedAge, pt->size) * p->size * p->size;
        Vector A = VEC_Scale(up, h);
        Vector B = VEC_Scale(right, h);
        const Vector& P = p->position;

        PNCT_Vect v[4];
        const float u[4] = { uL, uR, uL, uR };
        const float t[4] = { vT, vT, vB, vB };
        const float sa[4] = { -1.0f, -1.0f, 1.0f, 1.0f };
        const float sb[4] = { -1.0f, 1.0f, -1.0f, 1.0f };
        for (int k = 0; k < 4; k++)
        {
            v[k].x = P.x + sa[k] * A.x + sb[k] * B.x;
            v[k].y = P.y + sa[k] * A.y + sb[k] * B.y;
            v[k].z = P.z + sa[k] * A.z + sb[k] * B.z;
            v[k].nx = N.x;
            v[k].ny = N.y;
            v[k].nz = N.z;
            v[k].colour = p->colour;
            v[k].u = u[k];
            v[k].v = t[k];
        }
        material->AddQuad(v[0], v[1], v[2], v[3]);
    }
}
