// Stand-ins for the game world: no level exists until the world is built. The level values here
// are the ones start-up writes; the level state will own them.
#include "app/pending_world.h"

int LVL_Environment;
int LVL_LoopChannels[LVL_LOOP_CHANNELS];
char16_t LVL_Name[LVL_NAME_SIZE] = u"MY LEVEL";

// Waits for the environments: finds the environments the archives hold.
void ENV_DetectEnvironments() {}

// Waits for the environments: loads an environment's materials and textures.
void ENV_Load(int environment)
{
    (void)environment;
}

// Waits for the pods: counts the pod types.
void POD_CountTypes() {}
// Waits for the world step: the working gravity of this frame.
void LVL_UpdateGravity() {}
// Waits for the world step: the scene light.
void LVL_SetLight() {}
