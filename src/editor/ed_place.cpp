// The hands-on half of the editor: the press that selects and the second press that drags, the
// grid keys, the polar grid and the snap onto it, dragging, settling a sphere, Insert and Delete.
#include <cmath>
#include <cstring>

#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "editor/ed.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/gui.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

static constexpr float ED_PI = 3.14159265f;
static constexpr int ED_MOD_SHIFT = 1, ED_MOD_CTRL = 2;
static constexpr int ED_KEY_G = 'G', ED_KEY_S = 'S';
static constexpr float ED_DRAG_SCALE = 125.0f;
static constexpr float ED_GRID_HALF_WIDTH = 0.0025f;
static constexpr float ED_GRID_GREY = 0.15f;
static constexpr float ED_GRID_DEPTH = 0.0003f;
static constexpr float ED_GRID_RING_SPAN = 0.345f; // of the screen width
static constexpr int ED_RING_BANDS = 32;
static constexpr float ED_INSERT_HALF_SPAN = 3.0f; // a new wall's or door's ends lie this far apart

/*
=====================
ED_BeginPick

Every frame before the drawing passes pick: a press off the widgets remembers the selection and
drops it, so the pass that finds the same object again starts a drag; a released button ends it.
=====================
*/
void ED_BeginPick()
{
    if (MOUSE_LeftPressed && !GUI_MouseOverWidget)
    {
        ED_PrevSelection = ED_Selection;
        ED_ClearSelection();
    }
    if (!MOUSE_LeftHeld)
        ED_Dragging = 0;
}

void ED_GridKeys()
{
    int key = KEY_LastKey;
    if (key == ED_KEY_G)
        LVL_GridOn = !LVL_GridOn;
    else if (key >= '0' && key <= '9')
    {
        if (KEY_Modifiers == ED_MOD_CTRL)
            ED_GridRings = key - '0';
        else
            ED_GridSpokes = key - '0';
    }
    else if (key == ED_KEY_S)
        ED_SnapToGrid();
}

/*
=====================
ED_DrawGrid

Spokes turn with the view's heading and run off the screen; rings are 32 straight bands each.
A count of 1 means off and reads back as 0.
=====================
*/
void ED_DrawGrid()
{
    if (ED_GridSpokes == 1)
        ED_GridSpokes = 0;
    if (ED_GridRings == 1)
        ED_GridRings = 0;
    if (!ED_Active || !LVL_GridOn || AppState != 2 || PLAY_Paused)
        return;
    TEX_Bind(TEX_Find("TEX_FX_WHITE"), 0);
    RS_SetBlend(2);
    const float aspect = CFG_Height > 0 ? (float)CFG_Width / (float)CFG_Height : 1.0f;
    const float k = 2.0f * aspect;
    auto band = [](float x0, float y0, float x1, float y1) {
        SPR_SetLine(x0, y0, x1, y1, ED_GRID_HALF_WIDTH);
        SPR_SetZ(ED_GRID_DEPTH);
        SPR_SetColour(ED_GRID_GREY, ED_GRID_GREY, ED_GRID_GREY, 1.0f);
        SPR_SetUV(0, 0, 1, 1);
        SPR_Draw();
    };
    const int spokes = ED_GridSpokes;
    for (int i = 0; i < spokes; i++)
    {
        float a = 2.0f * ED_PI * (float)i / (float)spokes - LVL_Heading;
        band(0.5f, 0.5f, 0.5f + 2.0f * cosf(a), 0.5f + k * sinf(a));
    }
    const int rings = ED_GridRings;
    for (int i = 0; i < rings; i++)
    {
        float e = ED_GRID_RING_SPAN * (float)i / (float)rings;
        float f = e * aspect;
        for (int j = 0; j < ED_RING_BANDS; j++)
        {
            float a0 = (float)j * ED_PI / 16.0f, a1 = (float)(j + 1) * ED_PI / 16.0f;
            band(0.5f + e * cosf(a0), 0.5f + f * sinf(a0), 0.5f + e * cosf(a1), 0.5f + f * sinf(a1));
        }
    }
}

/*
=====================
ED_SnapToGrid

The selected position goes to the nearest spoke and ring of the grid fixed on the floor: angles
from +x towards +z, rings every 57 / rings units.
=====================
*/
void ED_SnapToGrid()
{
    if (!ED_DragX || !ED_DragZ)
        return;
    float x = *ED_DragX, z = *ED_DragZ;
    float d = sqrtf(x * x + z * z);
    float t = atan2f(z, x);
    if (t < 0.0f)
        t += 2.0f * ED_PI;
    if (ED_GridSpokes > 1)
    {
        float s = 2.0f * ED_PI / (float)ED_GridSpokes;
        t = s * truncf((t + s / 2.0f) / s);
    }
    if (ED_GridRings > 1)
    {
        float s = LVL_ARENA_RADIUS / (float)ED_GridRings;
        d = s * truncf((d + s / 2.0f) / s);
    }
    *ED_DragX = cosf(t) * d;
    *ED_DragZ = sinf(t) * d;
}

void ED_DragVector(float mouseDX, float mouseDY, float* dx, float* dz)
{
    const float aspect = CFG_Height > 0 ? (float)CFG_Width / (float)CFG_Height : 1.0f;
    float mx = -mouseDX * ED_DRAG_SCALE * aspect;
    float mz = -mouseDY * ED_DRAG_SCALE;
    Vector up = VEC_Make(0, 1, 0);
    Vector right = VEC_Cross(LVL_CurrentGravity, up);
    VEC_Normalise(&right);
    Vector ahead = VEC_Cross(up, right);
    VEC_Normalise(&ahead);
    *dx = mx * right.x + mz * ahead.x;
    *dz = mx * right.z + mz * ahead.z;
}

/*
=====================
ED_Drag

The dragged object follows the mouse in the frame of the current gravity; with Ctrl a selected
wall point takes its whole wall along.
=====================
*/
void ED_Drag()
{
    if (!ED_DragX || !ED_DragZ || !ED_Dragging)
        return;
    float dx, dz;
    ED_DragVector(MOUSE_DX, MOUSE_DY, &dx, &dz);
    int wall = ED_Selection.wall;
    if ((KEY_Modifiers & ED_MOD_CTRL) && wall >= 0 && wall < WALL_Count)
    {
        WallLine& w = WALL_Lines[wall];
        for (int i = 0; i < w.pointCount; i++)
        {
            w.points[i].x += dx;
            w.points[i].z += dz;
        }
        return;
    }
    *ED_DragX += dx;
    *ED_DragZ += dz;
}

// With Shift the selected sphere is pushed out of whatever it overlaps, at rest.
void ED_Settle()
{
    int index = ED_Selection.sphere;
    if (!(KEY_Modifiers & ED_MOD_SHIFT) || index < 0 || index >= BALL_Count)
        return;
    Ball* b = &BALL_Balls[index];
    b->previous = b->position;
    b->velocity = VEC_Make(0, 0, 0);
    BALL_Separate(b);
    BALL_KeepInArena(b);
    SHA_Collide(b);
    CON_Collide(b);
    WALL_Collide(b);
    CWA_Collide(b);
}

/*
=====================
ED_Insert

One object of the current tool at the floor point, made from the fields; with an object of the
kind selected it is a copy of its parameters. A full table adds nothing.
=====================
*/
void ED_Insert(float px, float pz)
{
    if (ED_Selection.wall >= 0 || ED_Selection.wallPoint >= 0)
        return;
    const float* c = ED_Colour;
    switch (EditorTool)
    {
    case ED_TOOL_SPHERES:
        BALL_Add(ED_SphereType, px, pz, ED_Radius[ED_TOOL_SPHERES], ED_On);
        break;
    case ED_TOOL_SHAPES:
        if (SHA_Add(ED_ShapeType, px, pz, ED_Radius[ED_TOOL_SHAPES], ED_Rot, ED_Speed) &&
            ED_Selection.shape >= 0)
            SHA_SetColour(c[0], c[1], c[2]);
        break;
    case ED_TOOL_WALLS:
        // Points only go to a wall that was made: a full table must not lengthen the last wall.
        if (WALL_Add())
        {
            WALL_AddPoint(px - ED_INSERT_HALF_SPAN, pz, ED_Radius[ED_TOOL_WALLS]);
            WALL_AddPoint(px + ED_INSERT_HALF_SPAN, pz, ED_Radius[ED_TOOL_WALLS]);
        }
        break;
    case ED_TOOL_CWALLS:
        if (CWA_Add(px, pz, ED_Radius[ED_TOOL_CWALLS], ED_CWallWidth, ED_Gap, ED_Rot, ED_Speed) &&
            ED_Selection.curvedWall >= 0)
            CWA_SetColour(c[0], c[1], c[2]);
        break;
    case ED_TOOL_CONTAINERS:
        if (CON_Add(px, pz, ED_Radius[ED_TOOL_CONTAINERS], ED_Length, ED_Rot, ED_Speed, ""))
            CON_SetColour(c[0], c[1], c[2]);
        break;
    case ED_TOOL_DETAILS:
    {
        int selected = ED_Selection.detail;
        if (selected >= 0 && selected < DTL_Count)
        {
            char name[DTL_NAME_SIZE];
            memcpy(name, DTL_Details[selected].textureName, sizeof name);
            name[DTL_NAME_SIZE - 1] = 0;
            if (DTL_Add(name, px, pz, ED_Width, ED_Height, ED_Rot, ED_Speed))
            {
                DTL_SetColour(c[0], c[1], c[2]);
                DTL_SetAnim(ED_AnimType, ED_AnimSpeed);
            }
        }
        else
            DTL_Add("TEX_D_ARROW01", px, pz, ED_Width, ED_Height, ED_Rot, ED_Speed);
        break;
    }
    case ED_TOOL_DOORS:
        DOR_Add(ED_DoorType, VEC_Make(px - ED_INSERT_HALF_SPAN, 0, pz),
                VEC_Make(px + ED_INSERT_HALF_SPAN, 0, pz), ED_Radius[ED_TOOL_DOORS], ED_OnTime, ED_OffTime,
                ED_On);
        break;
    case ED_TOOL_PODS:
        POD_Add(ED_PodType, px, pz, ED_Radius[ED_TOOL_PODS], ED_Rot, ED_Speed, ED_Pause, ED_Amount);
        break;
    case ED_TOOL_METERS:
        MET_Add(px, pz, ED_Radius[ED_TOOL_METERS], ED_Angle);
        break;
    default:
        break;
    }
}

// Without its selected point a wall of more than two points keeps the rest, in order.
static void ed_DeleteWallPoint(int wall, int point)
{
    if (wall < 0 || wall >= WALL_Count)
        return;
    WallLine& w = WALL_Lines[wall];
    if (w.pointCount <= 2)
    {
        WALL_Remove(wall);
        return;
    }
    if (point < 0 || point >= w.pointCount)
        return;
    memmove(&w.points[point], &w.points[point + 1], sizeof(WallPoint) * (size_t)(w.pointCount - 1 - point));
    w.pointCount--;
}

/*
=====================
ED_Delete

Removes the selected object, looking at the kinds in a fixed order; the selection goes with it.
=====================
*/
void ED_Delete()
{
    const EditorSelection s = ED_Selection;
    if (s.sphere >= 0)
        BALL_Delete(s.sphere);
    else if (s.curvedWall >= 0)
        CWA_Delete(s.curvedWall);
    else if (s.pod >= 0)
        POD_Delete(s.pod);
    else if (s.meter >= 0)
        MET_Delete(s.meter);
    else if (s.shape >= 0)
        SHA_Delete(s.shape);
    else if (s.detail >= 0)
        DTL_Delete(s.detail);
    else if (s.door >= 0)
        DOR_Delete(s.door);
    else if (s.wall >= 0)
        ed_DeleteWallPoint(s.wall, s.wallPoint);
    else if (s.container >= 0)
        CON_Delete(s.container);
    else
        return;
    ED_ClearSelection();
    KEY_LastKey = 0;
}
