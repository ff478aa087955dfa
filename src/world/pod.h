// Pods: round launchers on the floor that shoot balls of their type's list into the level, turn,
// and burst when their mouth stays blocked.
#pragma once
#include <cstdint>

#include "world/ball.h"

enum
{
    POD_MAX_PODS = 5,
    POD_TYPE_ROWS = 13, // 12 named rows and the unnamed end row
    POD_MAX_TYPE_BALLS = 10,
    POD_QUEUE_LENGTH = 3
};

struct PodType
{
    const char* name;                  // null ends the table
    int32_t balls[POD_MAX_TYPE_BALLS]; // ball types, ended by BALL_TYPE_MAX
    int32_t count;                     // filled by POD_CountTypes
};

struct Pod
{
    int32_t type; // row of POD_Types
    float x, z;
    float radius;
    float rot;   // 0..2 pi: the queue lies along rot, launches leave toward rot + pi
    float speed; // radians per game second
    float launchTimer;
    float pause; // seconds between launches
    float launchFlash;
    float pressure; // grows while a due launch is blocked; above 1 the pod bursts
    float alarmTimer;
    int32_t amount;                  // balls to launch in all, 0 without end
    int32_t launched;                // since level start
    int32_t queue[POD_QUEUE_LENGTH]; // ball types, the front one first
    uint8_t used[POD_MAX_TYPE_BALLS];
    uint8_t mechanismPlayed;
    int justLaunched; // ball index of the last launch, which the body lets out; -1 none
    // The queued balls' drawing records (glow phase, angle, spin persist between frames); they are
    // not in the ball table and not in the level file.
    Ball queueBalls[POD_QUEUE_LENGTH];
};

extern PodType POD_Types[POD_TYPE_ROWS];
extern int POD_TypeCount;
extern Pod POD_Pods[POD_MAX_PODS];
extern int POD_Count;

void POD_CountTypes();
int POD_TypeByName(const char* name); // without regard to case; 0 ("Metal") when none matches
int POD_PickContent(Pod* pod);
void POD_Add(int type, float x, float z, float radius, float rot, float speed, float pause, int amount);
void POD_Reset();
void POD_Delete(int index);
bool POD_Collide(Ball* ball);
void POD_Draw();
// BALL_Delete tells the pods which ball went, so that their just-launched indices follow the table.
void POD_BallDeleted(int index);
