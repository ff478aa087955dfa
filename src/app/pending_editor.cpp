// Stand-ins for the level editor's names that the world reads or calls: until the editor is built
// no level belongs to it, nothing is selected and its parameter fields keep their defaults.
#include "flow/above.h"
#include "ui/above.h"
#include "world/above.h"

uint8_t ED_Active;
uint8_t ED_InEditor;
uint8_t ED_BlinkHidden;
EditorSelection ED_Selection = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
EditorSelection ED_PrevSelection = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
float* ED_DragX;
float* ED_DragZ;
uint8_t ED_Dragging;

int EditorTool = ED_TOOL_SPHERES;
int ED_SphereType = 2;
int ED_ShapeType = 1;
int ED_DoorType;
int ED_PodType;
float ED_Radius[ED_TOOL_SLOTS] = { 0, 4, 6, 2, 15, 10, 6, 3, 10, 10 };
float ED_Width = 5, ED_Height = 5;
float ED_Length = 10;
float ED_CWallWidth = 2;
float ED_Gap;
float ED_Rot;
float ED_Speed;
float ED_OnTime, ED_OffTime;
float ED_Pause = 1;
int ED_Amount = 1;
float ED_Angle = 0.1f;
float ED_Colour[3] = { 0.5f, 0.5f, 0.5f };
float ED_AnimSpeed = 0.1f;
int ED_AnimType;
uint8_t ED_On;
uint8_t ED_Fixed;
char* ED_ContainerText;

// Waits for the editor's selection: forgets the selection and the drag targets.
void ED_ClearSelection()
{
    ED_Selection = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    ED_DragX = nullptr;
    ED_DragZ = nullptr;
}

// Waits for the editor's selection: the nine select functions select nothing yet.
void ED_SelectSphere(int ball)
{
    (void)ball;
}
void ED_SelectShape(int shape)
{
    (void)shape;
}
void ED_SelectWallPoint(int wall, int point)
{
    (void)wall, (void)point;
}
void ED_SelectCWall(int curvedWall)
{
    (void)curvedWall;
}
void ED_SelectContainer(int container)
{
    (void)container;
}
void ED_SelectDetail(int detail)
{
    (void)detail;
}
void ED_SelectDoorEnd(int door, int end)
{
    (void)door, (void)end;
}
void ED_SelectPod(int pod)
{
    (void)pod;
}
void ED_SelectMeter(int meter)
{
    (void)meter;
}

// Waits for the editor: its help page is never asked for.
uint8_t ED_ShowHelp;
// Waits for the editor: its pass does nothing while its view is up.
void ED_Frame() {}
// Waits for the editor: no level object is picked.
void ED_BeginPick() {}
// Waits for the editor: a dialog's action changes nothing and ends the dialog.
bool ED_DialogAction(int state, const char16_t* text)
{
    (void)state, (void)text;
    return true;
}
