// Blast marks: scorch decals left on the floor by explosions, fading out over seven game seconds.
#pragma once

#include "graphics/vec.h"

enum
{
    BLAST_MAX_MARKS = 20
};

struct BlastMark
{
    float x, y, z;
    float size;  // half-extent
    float angle; // radians
    float age;   // game seconds; 0 = free slot
};

extern BlastMark BLAST_Marks[BLAST_MAX_MARKS];

void BLAST_Clear();
// Takes the first slot younger than 0.1 s; the mark is dropped when every slot is in use.
void BLAST_Add(const Vector& position, float size);
// Ages, fades and draws the live marks (to "MTL_BLASTMARK").
void BLAST_Draw();
