// Level state: the level's values and their defaults, the snapshot that test play and the Home
// key restore, and the life cycle that clears, starts, snapshots and restores a level.
#include "world/lvl.h"

#include <cstring>

#include "audio/snd.h"
#include "core/key.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/ball_update.h"
#include "world/blast.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

enum
{
    LVL_KEY_SPACE = 0x20
};

Vector LVL_Gravity = { 0, 0, 1 };
Vector LVL_CurrentGravity = { 0, 0, 1 };
float LVL_TimeLimit;
float LVL_Best;
int LVL_Max;
int LVL_Environment;
uint8_t LVL_GridOn;
int ED_GridRings = 4, ED_GridSpokes = 4;
char LVL_Text[LVL_TEXT_SIZE];
float LVL_BackColour[3] = { 0.5f, 0.5f, 0.5f };
float LVL_AmbientColour[3] = { 0.5f, 0.5f, 0.5f };
GoalTerm LVL_GoalTerms[LVL_GOAL_TERMS];
uint8_t LVL_UsesMag;
float LVL_SpeedValue;
char16_t LVL_Name[LVL_NAME_SIZE] = u"MY LEVEL";
char16_t LVL_CustomFolder[LVL_NAME_SIZE] = u"EDITOR";
int LVL_LoopChannels[LVL_LOOP_CHANNELS] = { -1, -1, -1, -1, -1, -1, -1 };

// The level as it was when editing stopped or Home was pressed: the stored gravity and every
// table but the blast marks, with their counts.
struct LevelSnapshot
{
    Vector gravity;
    Ball balls[BALL_CAPACITY];
    int ballCount;
    ShapeBody shapes[SHA_MAX_SHAPES];
    int shapeCount;
    WallLine walls[WALL_CAPACITY];
    int wallCount;
    CurvedWall curvedWalls[CWA_CAPACITY];
    int curvedWallCount;
    Container containers[CON_CAPACITY];
    int containerCount;
    Detail details[DTL_MAX_DETAILS];
    int detailCount;
    Door doors[DOR_CAPACITY];
    int doorCount;
    Pod pods[POD_MAX_PODS];
    int podCount;
    Meter meters[MET_MAX_METERS];
    int meterCount;
};

static LevelSnapshot s_snapshot;

/*
=====================
LVL_Clear

The empty level; its snapshot is taken too, so a restore after a clear gives the empty level.
The gravity in play is left as it is.
=====================
*/
void LVL_Clear()
{
    DTL_Reload(nullptr);
    LVL_Text[0] = 0;
    LVL_Environment = 0;
    ENV_Load(0);
    LVL_Gravity = VEC_Make(0, 0, 1);
    WALL_Count = 0;
    CWA_Count = 0;
    BALL_Count = 0;
    SHA_Count = 0;
    CON_ContainerCount = 0;
    DTL_Count = 0;
    DOR_Count = 0;
    POD_Count = 0;
    MET_Count = 0;
    LVL_TimeLimit = 0;
    LVL_Best = 0;
    LVL_Max = 0;
    for (int c = 0; c < 3; c++)
    {
        LVL_BackColour[c] = 0.5f;
        LVL_AmbientColour[c] = 0.5f;
    }
    ED_GridRings = 4;
    ED_GridSpokes = 4;
    LVL_GridOn = 0;
    BALL_EndProcesses();
    LVL_Snapshot();
}

void LVL_New()
{
    SHA_BuildLinks();
    DTL_Clear();
    LVL_Clear();
    PLAY_ResetLevelState();
}

void LVL_ResetExtras()
{
    BLAST_Clear();
    ED_ClearSelection();
}

/*
=====================
LVL_Start

Makes a loaded or restored level ready to play: clocks, counters, goals and objectives.
=====================
*/
void LVL_Start()
{
    PLAY_GameClock = LVL_TimeLimit + 0.95f;
    PLAY_RealClock = LVL_TimeLimit + 0.95f;
    LVL_SpeedValue = 0;
    LVL_DragUsed = 0;
    LVL_ResetCounters();
    CON_ResetGoals();
    PLAY_ResetLevelState();
    LVL_ParseGoalText(LVL_Text, LVL_GoalTerms, LVL_GOAL_TERMS);
    LVL_UsesMag = 0;
    for (const GoalTerm& term : LVL_GoalTerms)
        if (term.kind == GOAL_MAG)
            LVL_UsesMag = 1;
    HUD_BuildObjectives();
}

/*
=====================
LVL_ResetCounters
=====================
*/
void LVL_ResetCounters()
{
    for (int row = 0; row < BALL_TYPE_MAX; row++)
    {
        BALL_Types[row].count = 0;
        BALL_Types[row].clusterTimer = 0;
    }
    for (float& timer : BALL_ClusterTimers)
        timer = 0;
    BALL_Relink();
    ED_BlinkHidden = 0;
    POD_Reset();
    DTL_ResetAnims();
    BALL_MetalConnected = 0;
    for (int i = 0; i < BALL_Count; i++)
        BALL_ResetState(&BALL_Balls[i]);
    BALL_ClearPairRetests();
}

/*
=====================
LVL_Snapshot
=====================
*/
void LVL_Snapshot()
{
    LVL_Start();
    LevelSnapshot& s = s_snapshot;
    s.gravity = LVL_Gravity;
    memcpy(s.balls, BALL_Balls, sizeof s.balls);
    s.ballCount = BALL_Count;
    memcpy(s.shapes, SHA_Shapes, sizeof s.shapes);
    s.shapeCount = SHA_Count;
    memcpy(s.walls, WALL_Lines, sizeof s.walls);
    s.wallCount = WALL_Count;
    memcpy(s.curvedWalls, CWA_Walls, sizeof s.curvedWalls);
    s.curvedWallCount = CWA_Count;
    memcpy(s.containers, CON_Containers, sizeof s.containers);
    s.containerCount = CON_ContainerCount;
    memcpy(s.details, DTL_Details, sizeof s.details);
    s.detailCount = DTL_Count;
    memcpy(s.doors, DOR_Doors, sizeof s.doors);
    s.doorCount = DOR_Count;
    memcpy(s.pods, POD_Pods, sizeof s.pods);
    s.podCount = POD_Count;
    memcpy(s.meters, MET_Meters, sizeof s.meters);
    s.meterCount = MET_Count;
}

/*
=====================
LVL_Restore

Everything that moved, burst or was collected since the snapshot comes back; the model balls
get their processes anew.
=====================
*/
void LVL_Restore()
{
    BALL_EndProcesses();
    const LevelSnapshot& s = s_snapshot;
    LVL_Gravity = s.gravity;
    memcpy(BALL_Balls, s.balls, sizeof s.balls);
    BALL_Count = s.ballCount;
    memcpy(SHA_Shapes, s.shapes, sizeof s.shapes);
    SHA_Count = s.shapeCount;
    memcpy(WALL_Lines, s.walls, sizeof s.walls);
    WALL_Count = s.wallCount;
    memcpy(CWA_Walls, s.curvedWalls, sizeof s.curvedWalls);
    CWA_Count = s.curvedWallCount;
    memcpy(CON_Containers, s.containers, sizeof s.containers);
    CON_ContainerCount = s.containerCount;
    memcpy(DTL_Details, s.details, sizeof s.details);
    DTL_Count = s.detailCount;
    memcpy(DOR_Doors, s.doors, sizeof s.doors);
    DOR_Count = s.doorCount;
    memcpy(POD_Pods, s.pods, sizeof s.pods);
    POD_Count = s.podCount;
    memcpy(MET_Meters, s.meters, sizeof s.meters);
    MET_Count = s.meterCount;
    LVL_Start();
    for (int i = 0; i < BALL_Count; i++)
    {
        int type = BALL_Balls[i].type;
        if (type >= 0 && type < BALL_TYPE_ROWS && BALL_Types[type].model)
            BALL_StartProcess(i);
    }
}

/*
=====================
LVL_ToggleTestPlay

Space in the editor's level switches between editing and playing the same level; leaving play
puts back the level as editing left it.
=====================
*/
void LVL_ToggleTestPlay()
{
    if (!ED_InEditor || KEY_LastKey != LVL_KEY_SPACE)
        return;
    LVL_ResetExtras();
    LVL_TurnAmount = 0;
    LVL_CurrentGravity = LVL_Gravity;
    if (ED_Active)
    {
        LVL_Snapshot();
        ED_Active = 0;
        PLAY_SetMode(0);
        WIN_UpdateRegion(0);
    }
    else
    {
        LVL_Restore();
        ED_Active = 1;
        WIN_UpdateRegion(0);
    }
}

void LVL_StopLoopSounds()
{
    static const int order[LVL_LOOP_CHANNELS] = { LVL_LOOP_MOVEDRONE,  LVL_LOOP_MAGNETISED,
                                                  LVL_LOOP_FORCEFIELD, LVL_LOOP_DOORSLIDE,
                                                  LVL_LOOP_BLACKHOLE,  LVL_LOOP_EYEMOTOR,
                                                  LVL_LOOP_UFOHUM };
    for (int element : order)
        SND_RequestChannel(LVL_LoopChannels[element], 0, -1);
}
