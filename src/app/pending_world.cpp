// Stand-ins for the parts of the game world not built yet: no ball touches another, nothing keeps
// balls in the arena, no ball has a model process, no goal text is parsed and the world step does
// nothing. The level values here are the ones start-up writes; the level state will own them.
#include "app/pending_world.h"
#include "world/ball.h"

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

// The world step's state, until the step is built.
float PointerFloorPoint[2];
float LVL_Heading;
Matrix LVL_GravityFrame;
float LVL_TurnTarget, LVL_TurnRate;
uint8_t LVL_DragFlag;
uint8_t LVL_DragUsed;
Vector LVL_DragStart, LVL_DragCurrent, LVL_DragGravity, LVL_DragPointer;
float LVL_TurnAmount;
float LVL_ClickPhase;
float LVL_BumpCooldown, LVL_BumpCount;
uint8_t LVL_BumpQuiet;

// Waits for the world step: nothing moves or is drawn.
void LVL_Frame() {}

// Waits for the world step: the pointer's floor point is not known, so nothing is under it.
bool PointerInRadius(const Vector* position, float radius)
{
    (void)position, (void)radius;
    return false;
}

// Waits for the world step: the arena's edge holds no ball yet.
void BALL_KeepInArena(Ball* ball)
{
    (void)ball;
}

// Waits for the ball interactions: balls pass through one another.
void BALL_Collide(Ball* ball, float scale, bool probe)
{
    (void)ball, (void)scale, (void)probe;
}

// Waits for the ball processes: a model ball's process ends at once.
ProcTask BALL_Process()
{
    co_await PROC_Kill();
}

// Waits for the goals: every term of a goal text is none.
void LVL_ParseGoalText(const char* text, GoalTerm* terms, int count)
{
    (void)text;
    for (int i = 0; i < count; i++)
        terms[i] = { GOAL_NONE, -1, -1 };
}

// Waits for the goals: terms that are all none hold.
bool LVL_TestGoals(const GoalTerm* terms, int count)
{
    (void)terms, (void)count;
    return true;
}

// Waits for the goals: the level's goals hold.
bool LVL_CheckGoals()
{
    return true;
}
