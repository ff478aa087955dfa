// The balls' per-frame pass, their drawing, bomb explosions, flood fills and colour clusters.
#pragma once
#include <cstdint>

#include "world/ball.h"

enum
{
    BALL_CLUSTER_COLOURS = 4 // Red, Green, Blue, Yellow
};

constexpr float BALL_EXPLOSION_RADIUS = 15.0f;

// Real seconds that all balls of one colour have touched as one group, for Red, Green, Blue and
// Yellow; the type row's clusterTimer holds the previous frame's value.
extern float BALL_ClusterTimers[BALL_CLUSTER_COLOURS];
extern uint8_t BALL_MetalConnected; // every Metal and Magnet ball of this frame touch as one group
extern int BALL_FillMark;
extern int BALL_FillList[BALL_CAPACITY]; // ball indices the last flood fill reached
extern int BALL_FillCount;
extern uint8_t BALL_ClusterTick; // a cluster counts this frame: tick
extern float BALL_ClusterTickTimer;

// The per-frame pass over every ball: type lists, clicks, drawing, dying, fuses, pointer
// following and the frame's velocity; removes what burst, exploded or was swallowed.
void BALL_UpdateAll();
// Draws one ball; true when a black hole has just swallowed it (the caller removes it). queue:
// a pod's waiting ball, which never flashes with its cluster.
bool BALL_Draw(Ball* ball, BallType* type, uint8_t queue);
// Pops the free balls within radius of (x, 0, z) and lights the bombs within 1.5 x radius.
// ball: the exploding ball's index (not touched), loop: the caller's loop position; both may be
// null, and both move back by one for each ball deleted before *ball.
void BALL_Explode(float x, float z, float radius, int* ball, int* loop);
// Flood fills from the k-th ball of a type's list, and of the Metal balls followed by the
// Magnet balls; the reached indices end in BALL_FillList.
void BALL_FloodColour(int row, int k);
void BALL_FloodMetal(int k);
// One colour's cluster: a group of all its balls that holds for a second bursts.
void BALL_CheckCluster(int row, float* timer);
// BALL_Delete's part for the type lists: the deleted index leaves its list, those above move
// down.
void BALL_DropFromTypeLists(int index);
