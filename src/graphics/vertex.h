// The three vertex formats of the graphics engine. Colours are 32-bit ARGB words (blue in the
// lowest byte); a vertex colour of 0.5 shows a texture unchanged.
#pragma once
#include <cstdint>
#include <cstddef>
#include "platform/gpu.h"

// World position, colour, texture coordinates.
struct PCT_Vect
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// World position, normal, colour, texture coordinates; also the mesh vertex.
struct PNCT_Vect
{
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Screen x and y in pixels of the back buffer from its top-left, depth z 0..1, rhw, colour,
// texture coordinates.
struct PRCT_Vect
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

static_assert(sizeof(PCT_Vect) == 24 && offsetof(PCT_Vect, colour) == 12 && offsetof(PCT_Vect, u) == 16);
static_assert(sizeof(PNCT_Vect) == 36 && offsetof(PNCT_Vect, nx) == 12 && offsetof(PNCT_Vect, colour) == 24 &&
              offsetof(PNCT_Vect, u) == 28);
static_assert(sizeof(PRCT_Vect) == 28 && offsetof(PRCT_Vect, colour) == 16 && offsetof(PRCT_Vect, u) == 20);

// The device format code of each vertex.
enum
{
    PCT_FORMAT = GPU_VF_PCT,
    PNCT_FORMAT = GPU_VF_PNCT,
    PRCT_FORMAT = GPU_VF_PRCT,
};
