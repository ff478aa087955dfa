// Names of the game flow, the editor and the shaped window that the world reads or calls. They are
// defined by those higher layers (each defining module includes this header so the declarations
// are checked); the world never includes a header of theirs.
#pragma once
#include <cstdint>

// ---- Game flow: application state, attempt, interface, tip pages, level sets ----

extern int AppState; // 1 title, 2 playing (editor view when ED_Active), 3 get ready, 6 level select ...
extern int GameMode; // 0 a puzzle level is played, 2 no level (menus)

extern uint8_t PLAY_Paused;
extern float PLAY_TiltTimer;    // 1 down to 0 while a tilt ends the attempt, 0 when not running
extern float PLAY_RestartTimer; // 1 down to 0 while a restart closes the iris, 0 when not running
extern uint8_t PLAY_Complete;
extern float PLAY_GameClock;   // game seconds left
extern float PLAY_RealClock;   // real seconds left
extern float PLAY_IrisClosure; // 0 open .. 1 closed
extern float PLAY_GameSpeed;   // 0..1

bool PLAY_LevelRunning(); // neither end timer runs and the attempt is not complete
void PLAY_ResetLevelState();
void PLAY_SetMode(int mode);

extern float HUD_PauseFade; // 0 while no pause overlay shows
void HUD_BuildObjectives();

enum
{
    FE_TIP_PAGE_SIZE = 32
};
extern char FE_TipPage[FE_TIP_PAGE_SIZE]; // content id of the tip page on show, "" none

extern int LSET_CurrentSetIndex;
extern int LSET_CurrentLevelIndex;
void LSET_DeleteTemp();
// The folder of the current level set (levels of a folder set are "<folder>/<name>.lev"); an
// empty text when no set is current.
const char16_t* LSET_CurrentSetPath();

// ---- Editor: view flags, selection, drag state and parameter fields ----

extern uint8_t ED_Active;      // the editor view is up
extern uint8_t ED_InEditor;    // the level belongs to the editor
extern uint8_t ED_BlinkHidden; // the selected object is in the hidden phase of its blink

// One index per kind of level object, -1 none.
struct EditorSelection
{
    int sphere;
    int shape;
    int curvedWall;
    int wall;
    int wallPoint;
    int container;
    int detail;
    int door;
    int doorEnd; // 0 end A, 1 end B
    int pod;
    int meter;
};

extern EditorSelection ED_Selection;
extern EditorSelection ED_PrevSelection;
extern float* ED_DragX; // the selected object's x and z, null when nothing is selected
extern float* ED_DragZ;
extern uint8_t ED_Dragging;

enum
{
    ED_TOOL_SPHERES = 1,
    ED_TOOL_SHAPES = 2,
    ED_TOOL_WALLS = 3,
    ED_TOOL_CWALLS = 4,
    ED_TOOL_CONTAINERS = 5,
    ED_TOOL_DETAILS = 6,
    ED_TOOL_DOORS = 7,
    ED_TOOL_PODS = 8,
    ED_TOOL_METERS = 9,
    ED_TOOL_SLOTS = 10 // ED_Radius is indexed by tool 1..9
};

extern int EditorTool;
extern int ED_SphereType;
extern int ED_ShapeType;
extern int ED_DoorType;
extern int ED_PodType;
extern float ED_Radius[ED_TOOL_SLOTS];
extern float ED_Width, ED_Height;
extern float ED_Length;
extern float ED_CWallWidth;
extern float ED_Gap;
extern float ED_Rot;
extern float ED_Speed;
extern float ED_OnTime, ED_OffTime;
extern float ED_Pause;
extern int ED_Amount;
extern float ED_Angle;
extern float ED_Colour[3];
extern float ED_AnimSpeed;
extern int ED_AnimType;
extern uint8_t ED_On;
extern uint8_t ED_Fixed;
extern char* ED_ContainerText;

void ED_ClearSelection();
void ED_SelectSphere(int ball);
void ED_SelectShape(int shape);
void ED_SelectWallPoint(int wall, int point);
void ED_SelectCWall(int curvedWall);
void ED_SelectContainer(int container);
void ED_SelectDetail(int detail);
void ED_SelectDoorEnd(int door, int end);
void ED_SelectPod(int pod);
void ED_SelectMeter(int meter);

// ---- Shaped window ----

extern uint8_t WIN_InDisc; // the pointer is over the play disc
void WIN_UpdateRegion(int force);
