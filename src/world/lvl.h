// Level state: the level's values, its looped sounds, the life cycle that clears, starts, snapshots
// and restores a level, the level file, and the state of the world step.
#pragma once
#include <cstdint>
#include <cstdio>
#include "graphics/mtx.h"
#include "graphics/vec.h"

class Material;

enum
{
    LVL_TEXT_SIZE = 32,      // goal text, 31 characters
    LVL_NAME_SIZE = 32,      // level name and custom folder name, 31 wide characters
    LVL_GOAL_TERMS = 5,      // terms of the level's goal text
    LVL_LOOP_CHANNELS = 7,   // the world's looped sounds
    LVL_MIN_TIME_LIMIT = 10, // a level read from a file has at least this many seconds
    LVL_GRID_MAX = 9,        // grid rings and spokes run 0..9
    LVL_WORD_SIZE = 64,      // a level file's words keep 63 characters
    LVL_MAX_SUBSTEPS = 20,   // physics sub-steps per frame
    LVL_BALL_SLOTS = 100     // sub-step buffers, one per ball slot
};

constexpr float LVL_ARENA_RADIUS = 57.0f;

// Elements of LVL_LoopChannels (each holds the ambience channel made at start-up for its sound).
enum
{
    LVL_LOOP_FORCEFIELD = 0, // "SND_FORCEFIELD": force fields that are on
    LVL_LOOP_DOORSLIDE = 1,  // "SND_DOORSLIDE": door leaves moving
    LVL_LOOP_BLACKHOLE = 2,  // "SND_BLACKHOLE": a black hole drawn
    LVL_LOOP_EYEMOTOR = 3,   // "SND_EYEMOTOR": the interface's eye (interface volume)
    LVL_LOOP_MOVEDRONE = 4,  // "SND_MOVEDRONE": a Move ball following the pointer
    LVL_LOOP_MAGNETISED = 5, // "SND_MAGNETISED": a magnet that is on
    LVL_LOOP_UFOHUM = 6      // "SND_UFOHUM": a Hover ball present
};

// Kinds of a goal term.
enum
{
    GOAL_NONE = -1,
    GOAL_COUNT = 0, // a plain count: at least that many
    GOAL_LESS = 1,  // less than
    GOAL_MORE = 2,  // more than
    GOAL_MAG = 3    // every Metal ball joined to a magnet
};

// One term of a goal text; -1 in a field is none.
struct GoalTerm
{
    int kind;
    int count;
    int ballType;
};

// ---- Level values ----

extern Vector LVL_Gravity;        // the stored gravity direction on the floor plane ("GRV")
extern Vector LVL_CurrentGravity; // gravity in play, turned by the player
extern float LVL_TimeLimit;       // seconds
extern float LVL_Best;            // seconds taken off the limit when a file is read
extern int LVL_Max;
extern int LVL_Environment;
extern uint8_t LVL_GridOn;
extern int ED_GridRings, ED_GridSpokes;
extern char LVL_Text[LVL_TEXT_SIZE];
extern float LVL_BackColour[3];    // the ground disc
extern float LVL_AmbientColour[3]; // kept and written back only
extern GoalTerm LVL_GoalTerms[LVL_GOAL_TERMS];
extern uint8_t LVL_UsesMag;
extern float LVL_SpeedValue;
extern char16_t LVL_Name[LVL_NAME_SIZE];         // "MY LEVEL" at start
extern char16_t LVL_CustomFolder[LVL_NAME_SIZE]; // "EDITOR" at start; empty for a level set's folder
extern int LVL_LoopChannels[LVL_LOOP_CHANNELS];  // channel handles, by the LVL_LOOP_ elements

// Materials of every environment, looked up on every environment load; null unless the material
// exists and is a world-quad batch with normals.
extern Material* LVL_MtlBalls;
extern Material* LVL_MtlBallGlow;
extern Material* LVL_MtlBallElec;
extern Material* LVL_MtlBlackHole;
extern Material* LVL_MtlEdMark;

// ---- Life cycle ----

void LVL_Clear();
void LVL_New();
void LVL_ResetExtras();
void LVL_Start();
void LVL_ResetCounters();
void LVL_Snapshot();
void LVL_Restore();
void LVL_ToggleTestPlay();
void LVL_StopLoopSounds();

// ---- Level file ----

void LVL_Load(const char16_t* path);
void LVL_LoadByName(const char16_t* name, const char16_t* customFolder);
// False (and a log entry) when the name is refused or the file could not be written whole.
bool LVL_Save(const char16_t* name, const char16_t* customFolder);
// A level name or folder name that may become part of a path: no '/', '\', "..", control
// characters, and shorter than LVL_NAME_SIZE.
bool LVL_NameIsSafe(const char16_t* name);
// Numbers of a level file are kept within this bound, so that the squares of distances the
// collisions take stay finite.
constexpr float LVL_FILE_NUMBER_LIMIT = 1e6f;
// Writes "RGB r g b" unless the colour writes as the default 0.5 0.5 0.5.
void LVL_WriteColour(FILE* file, const float* colour);

// ---- Goals (lvl_goals.cpp) ----

void LVL_ParseGoalText(const char* text, GoalTerm* terms, int count);
bool LVL_TestGoals(const GoalTerm* terms, int count);
bool LVL_CheckGoals();

// ---- World step (lvl_frame.cpp) ----

extern float PointerFloorPoint[2]; // x, z of the pointer on the floor plane
extern float LVL_Heading;
extern Matrix LVL_GravityFrame;
extern float LVL_TurnTarget, LVL_TurnRate; // rad/s
extern uint8_t LVL_DragFlag;
extern uint8_t LVL_DragUsed;
extern Vector LVL_DragStart, LVL_DragCurrent, LVL_DragGravity, LVL_DragPointer;
extern float LVL_TurnAmount; // this frame's turn in radians x 100
extern float LVL_ClickPhase;
extern float LVL_BumpCooldown, LVL_BumpCount;
extern uint8_t LVL_BumpQuiet;

void LVL_Frame();
void LVL_UpdateGravity();
void LVL_SetLight();
bool PointerInRadius(const Vector* position, float radius);
