// Doors and force fields: two posts joined by sliding leaves or by an electric band, switched by
// a cycle or by clicks, with their collision, drawing, lights and sounds.
#pragma once
#include <cstdint>
#include <cstdio>

#include "graphics/vec.h"
#include "world/ball.h"
#include "world/wall.h"

enum
{
    DOR_CAPACITY = 20,
    DOR_TYPES = 2,
    DOR_NORMAL = 0,
    DOR_FORCEFIELD = 1
};

struct Door
{
    int type;    // DOR_NORMAL or DOR_FORCEFIELD
    Vector endA; // the posts, y 0
    Vector endB;
    float radius;  // post size; leaves and rails are 0.75 radius thick, the band radius wide
    float onTime;  // seconds on in the cycle
    float offTime; // seconds off in the cycle; both 0: a manual door
    uint8_t on;
    float timer;        // seconds in the current state of the cycle
    float amount;       // 0..1 toward on
    uint8_t soundState; // a force field's switch-on sound has played, its switch-off not yet
    Vector leafA;       // moving ends of the leaves, as the collision uses them
    Vector leafB;
};

extern Door DOR_Doors[DOR_CAPACITY];
extern int DOR_Count;
extern const char* const DoorType[DOR_TYPES]; // "Normal", "Forcefield"

int DOR_TypeByName(const char* name); // without regard to case; 0 when none matches
// Ignored when the table is full.
void DOR_Add(int type, const Vector& a, const Vector& b, float radius, float onTime, float offTime, bool on);
void DOR_Copy(Door* destination, const Door* source);
void DOR_Delete(int index); // -1 does nothing
bool DOR_Collide(Ball* ball);
// Every door's bounds as it stands now, and DOR_Collide with them, for a pass over many balls
// during which no door moves.
void DOR_FindBounds(WallBounds bounds[DOR_CAPACITY]);
bool DOR_CollideWithin(Ball* ball, const WallBounds bounds[DOR_CAPACITY]);
void DOR_Draw();
// The level file's "DOR" lines, each after a "SON" line when the door is on, in table order.
void DOR_Write(FILE* file);
