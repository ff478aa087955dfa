// Stand-ins for the parts of the game world not built yet: no ball touches another, nothing keeps
// balls in the arena, no ball has a model process, no goal text is parsed and the world step does
// nothing. The level values here are the ones start-up writes; the level state will own them.
#include "app/pending_world.h"
#include "world/above.h"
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

// ---- Stand-ins for the world's names that the game flow calls ----

float LVL_TimeLimit;
Ball BALL_Balls[BALL_CAPACITY];
int BALL_Count;
int CollisionFlags;
Material* ENV_Materials[ENV_MATERIALS];
Material* LVL_MtlBalls;

// Waits for the level state: the empty level has no time limit and no level objects.
void LVL_Clear()
{
    LVL_TimeLimit = 0;
    BALL_Count = 0;
}
// Waits for the level state: a fresh level is the empty one.
void LVL_New()
{
    LVL_Clear();
    PLAY_ResetLevelState();
}
// Waits for the level file: no level is read; the level stays empty.
void LVL_Load(const char16_t* path)
{
    (void)path;
    LVL_New();
}
// Waits for the world's loop sounds: none sounds yet.
void LVL_StopLoopSounds() {}
// Waits for the editor's test play: there is no editor level to toggle.
void LVL_ToggleTestPlay() {}
// Waits for the environments: no ground disc is drawn and no music cue is chosen.
void ENV_DrawGround() {}
void ENV_PlayMusic() {}
// Waits for the environments: no material exists.
Material* ENV_QuadMaterial(const char* id)
{
    (void)id;
    return nullptr;
}
// Waits for the ball collisions: nothing touches a ball.
bool BALL_HitCapsule(Ball* ball, float x0, float z0, float r0, float x1, float z1, float r1)
{
    (void)ball, (void)x0, (void)z0, (void)r0, (void)x1, (void)z1, (void)r1;
    return false;
}
bool BALL_HitPost(Ball* ball, const Vector* centre, float r)
{
    (void)ball, (void)centre, (void)r;
    return false;
}
