// Blast marks: a fixed table of scorch decals, aged and drawn once per frame.
#include "world/blast.h"

#include "core/time.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/quad.h"

static const float BLAST_NEW_AGE = 0.1f; // the age of a new mark; a younger slot is free
static const float BLAST_FADE_START = 5.0f;
static const float BLAST_LIFE = 7.0f;
static const float BLAST_BRIGHTNESS = 0.3f;
static const float BLAST_FULL_TURN = 6.2831855f;

BlastMark BLAST_Marks[BLAST_MAX_MARKS];

void BLAST_Clear()
{
    for (BlastMark& m : BLAST_Marks)
        m.age = 0.0f;
}

/*
=====================
BLAST_Add

Only a free slot is taken, so a burst of explosions never wipes the marks already on the floor.
=====================
*/
void BLAST_Add(const Vector& position, float size)
{
    for (BlastMark& m : BLAST_Marks)
    {
        if (m.age >= BLAST_NEW_AGE)
            continue;
        m.x = position.x;
        m.y = position.y;
        m.z = position.z;
        m.size = size;
        m.angle = MATH_RandFloat(0.0f, BLAST_FULL_TURN);
        m.age = BLAST_NEW_AGE;
        return;
    }
}

/*
=====================
BLAST_Draw

Marks age even when their material is missing, so they still vanish on time. The brightness
holds until the fade starts and reaches 0 at the end of the life; the material subtracts it
from the floor, so 0 leaves the floor as it was.
=====================
*/
void BLAST_Draw()
{
    Material* material = MTL_Get(MTL_Find("MTL_BLASTMARK"));
    if (material && material->batchType != MTL_BATCH_PNCT)
        material = nullptr;
    QUAD_SetNormal(Vector{ 0.0f, 1.0f, 0.0f });
    for (BlastMark& m : BLAST_Marks)
    {
        if (m.age == 0.0f)
            continue;
        m.age += TIME_GameSeconds;
        if (m.age > BLAST_LIFE)
        {
            m.age = 0.0f;
            continue;
        }
        float b = BLAST_BRIGHTNESS;
        if (m.age > BLAST_FADE_START)
            b = BLAST_BRIGHTNESS * (BLAST_LIFE - m.age) / (BLAST_LIFE - BLAST_FADE_START);
        if (b < 0.0f)
            b = 0.0f;
        if (!material)
            continue;
        const float s = m.size;
        QUAD_SetCorners(Vector{ m.x - s, m.y, m.z + s }, Vector{ m.x + s, m.y, m.z + s },
                        Vector{ m.x - s, m.y, m.z - s }, Vector{ m.x + s, m.y, m.z - s });
        QUAD_SetCornerUV(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        QUAD_SetColour(b, b, b, 1.0f);
        QUAD_RotateY(m.angle, m.x, m.z);
        material->AddQuadArray(WorldQuad);
    }
}
