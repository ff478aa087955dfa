// Stand-ins for the game world (level state, environments, gravity, light, pods) that start-up
// and the frame call until the world is built.
#pragma once
#include <cstdint>

enum
{
    LVL_LOOP_CHANNELS = 7,
    LVL_NAME_SIZE = 32
};

extern int LVL_Environment;
extern int LVL_LoopChannels[LVL_LOOP_CHANNELS];
extern char16_t LVL_Name[LVL_NAME_SIZE];

void ENV_DetectEnvironments();
void ENV_Load(int environment);
void POD_CountTypes();
void LVL_UpdateGravity();
void LVL_SetLight();
