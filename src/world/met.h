// Tilt meters: posts with a dial showing how far gravity is turned from the level's own; past
// their limit they burst and the attempt fails.
#pragma once
#include <cstdint>

struct Ball;

enum
{
    MET_MAX_METERS = 5
};

struct Meter
{
    float x, z;
    float radius;
    float limit;   // radians, at least 0.01
    uint8_t alarm; // the warning light is red in this flash
};

extern Meter MET_Meters[MET_MAX_METERS];
extern int MET_Count;

// A limit below 0.01 is stored as 0.01; a full table adds nothing.
void MET_Add(float x, float z, float radius, float limit);
void MET_Delete(int index);
bool MET_Collide(Ball* ball);
void MET_Draw();
