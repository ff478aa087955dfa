// The editor's selection: the selected object, the one before the last press, the drag targets,
// the parameter fields and the nine select functions the drawing passes call on a hit.
#include "core/key.h"
#include "core/mouse.h"
#include "editor/ed.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

// Range-checks an index handed in for a hit, makes that object the only selection and copies its
// values into the shared parameter fields. Each select function passes through ed_Begin, which may
// refuse, then loads its fields, then finishes in ed_End, which aims the drag pointers at the
// object's own coordinates. ED_PrevSelection is only read here; comparing it with the new pick
// decides whether a drag starts. In a selection -1 stands for none, since 0 is a valid index.
static constexpr EditorSelection ED_NONE = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
static constexpr int ED_MOD_CTRL = 2;

EditorSelection ED_Selection = ED_NONE;
EditorSelection ED_PrevSelection = ED_NONE;
// Both point straight into the selected object's array element, or are null after a clear, so they
// hold only while that element stays in place.
float* ED_DragX;
float* ED_DragZ;
uint8_t ED_Dragging;

int EditorTool = ED_TOOL_SPHERES;
int ED_SphereType = BALL_TYPE_METAL;
int ED_ShapeType = SHA_TYPE_CROSS;
int ED_DoorType = DOR_NORMAL;
int ED_PodType;
// One radius per tool, indexed by the tool number, so picking a pod leaves the sphere radius
// alone. ED_Rot, ED_Speed and ED_Colour have no such slots and are overwritten by the next pick
// that loads them.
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

/*
=====================
ED_ClearSelection
=====================
*/
void ED_ClearSelection()
{
    // ED_PrevSelection, ED_Dragging and the parameter fields are left alone; ed_End still needs
    // the previous selection after this clear.
    ED_Selection = ED_NONE;
    ED_DragX = nullptr;
    ED_DragZ = nullptr;
}

/*
=====================
ed_Begin

The common head of a select function. With Ctrl held only the current tool's kind can be
selected; the test comes before the selection is cleared, so a refused object leaves a detail
selected beneath it.
=====================
*/
static bool ed_Begin(int tool)
{
    // A bit test, so Ctrl counts even when other modifier bits are set with it.
    if ((KEY_Modifiers & ED_MOD_CTRL) && EditorTool != tool)
        return false;
    ED_ClearSelection();
    // The tool follows the pick: without Ctrl, hitting a door while the wall tool is current
    // switches to the door tool.
    EditorTool = tool;
    return true;
}

// The common tail: a re-pick of the object selected before the press drags it; the press is used.
static void ed_End(bool same, float* x, float* z, bool takePress)
{
    // The flag is only ever raised here; picking a different object leaves it as it was.
    if (same)
        ED_Dragging = 1;
    ED_DragX = x;
    ED_DragZ = z;
    if (takePress)
        MOUSE_LeftPressed = 0;
}

static void ed_LoadColour(const float* colour)
{
    for (int i = 0; i < 3; i++)
        ED_Colour[i] = colour[i];
}

void ED_SelectSphere(int ball)
{
    // The order matters: ed_Begin clears the selection, so it must run last. With BALL_Count at 5,
    // index 5 returns with the old selection intact, while 4 goes on.
    if (ball < 0 || ball >= BALL_Count || !ed_Begin(ED_TOOL_SPHERES))
        return;
    Ball& b = BALL_Balls[ball];
    ED_Selection.sphere = ball;
    ED_SphereType = b.type;
    ED_Radius[ED_TOOL_SPHERES] = b.radius;
    ED_On = b.on;
    ed_End(ED_PrevSelection.sphere == ball, &b.position.x, &b.position.z, true);
}

void ED_SelectShape(int shape)
{
    if (shape < 0 || shape >= SHA_Count || !ed_Begin(ED_TOOL_SHAPES))
        return;
    ShapeBody& s = SHA_Shapes[shape];
    ED_Selection.shape = shape;
    ED_ShapeType = s.type;
    // A shape's size shares the radius table, in the slot of the shape tool.
    ED_Radius[ED_TOOL_SHAPES] = s.size;
    ED_Rot = s.angle;
    ED_Speed = s.speed;
    ED_Fixed = s.fixed;
    ed_LoadColour(s.colour);
    ed_End(ED_PrevSelection.shape == shape, &s.x, &s.z, true);
}

void ED_SelectWallPoint(int wall, int point)
{
    // The wall index is tested before WALL_Lines[wall] is read for its point count.
    if (wall < 0 || wall >= WALL_Count || point < 0 || point >= WALL_Lines[wall].pointCount ||
        !ed_Begin(ED_TOOL_WALLS))
        return;
    WallLine& w = WALL_Lines[wall];
    WallPoint& p = w.points[point];
    ED_Selection.wall = wall;
    ED_Selection.wallPoint = point;
    ED_Radius[ED_TOOL_WALLS] = p.radius;
    // The colour belongs to the whole line, the radius to the single point.
    ed_LoadColour(w.colour);
    // Both indices must match: going from point 0 to point 1 of the same wall is a new pick, not a
    // drag.
    ed_End(ED_PrevSelection.wall == wall && ED_PrevSelection.wallPoint == point, &p.x, &p.z, true);
}

void ED_SelectCWall(int curvedWall)
{
    if (curvedWall < 0 || curvedWall >= CWA_Count || !ed_Begin(ED_TOOL_CWALLS))
        return;
    CurvedWall& c = CWA_Walls[curvedWall];
    ED_Selection.curvedWall = curvedWall;
    ED_Radius[ED_TOOL_CWALLS] = c.radius;
    ED_CWallWidth = c.width;
    ED_Gap = c.gap;
    ED_Rot = c.rot;
    ED_Speed = c.speed;
    ed_LoadColour(c.colour);
    ed_End(ED_PrevSelection.curvedWall == curvedWall, &c.x, &c.z, true);
}

void ED_SelectContainer(int container)
{
    if (container < 0 || container >= CON_ContainerCount || !ed_Begin(ED_TOOL_CONTAINERS))
        return;
    Container& c = CON_Containers[container];
    ED_Selection.container = container;
    ED_Radius[ED_TOOL_CONTAINERS] = c.radius;
    ED_Length = c.length;
    ED_Rot = c.rot;
    ED_Speed = c.speed;
    ed_LoadColour(c.colour);
    ed_End(ED_PrevSelection.container == container, &c.x, &c.z, true);
}

// Details leave the press to the objects drawn after them, so the one on top stays selected.
void ED_SelectDetail(int detail)
{
    if (detail < 0 || detail >= DTL_Count || !ed_Begin(ED_TOOL_DETAILS))
        return;
    Detail& d = DTL_Details[detail];
    ED_Selection.detail = detail;
    // Details load a width and height and leave the radius table untouched.
    ED_Width = d.width;
    ED_Height = d.height;
    ED_Rot = d.rot;
    ED_Speed = d.speed;
    ed_LoadColour(d.colour);
    ED_AnimSpeed = d.animSpeed;
    ED_AnimType = d.animType;
    ed_End(ED_PrevSelection.detail == detail, &d.x, &d.z, false);
}

void ED_SelectDoorEnd(int door, int end)
{
    if (door < 0 || door >= DOR_Count || (end != 0 && end != 1) || !ed_Begin(ED_TOOL_DOORS))
        return;
    Door& d = DOR_Doors[door];
    ED_Selection.door = door;
    ED_Selection.doorEnd = end;
    ED_DoorType = d.type;
    ED_Radius[ED_TOOL_DOORS] = d.radius;
    ED_OnTime = d.onTime;
    ED_OffTime = d.offTime;
    ED_On = d.on;
    // This must be a reference: ed_End keeps the addresses of its x and z, which have to be those
    // of the door itself.
    Vector& p = end == 0 ? d.endA : d.endB;
    ed_End(ED_PrevSelection.door == door && ED_PrevSelection.doorEnd == end, &p.x, &p.z, true);
}

void ED_SelectPod(int pod)
{
    if (pod < 0 || pod >= POD_Count || !ed_Begin(ED_TOOL_PODS))
        return;
    Pod& p = POD_Pods[pod];
    ED_Selection.pod = pod;
    ED_PodType = p.type;
    ED_Radius[ED_TOOL_PODS] = p.radius;
    ED_Rot = p.rot;
    ED_Speed = p.speed;
    ED_Pause = p.pause;
    ED_Amount = p.amount;
    ed_End(ED_PrevSelection.pod == pod, &p.x, &p.z, true);
}

void ED_SelectMeter(int meter)
{
    if (meter < 0 || meter >= MET_Count || !ed_Begin(ED_TOOL_METERS))
        return;
    Meter& m = MET_Meters[meter];
    ED_Selection.meter = meter;
    ED_Radius[ED_TOOL_METERS] = m.radius;
    // The limit goes to ED_Angle, so the ED_Rot left by an earlier pick survives.
    ED_Angle = m.limit;
    ed_End(ED_PrevSelection.meter == meter, &m.x, &m.z, true);
}
