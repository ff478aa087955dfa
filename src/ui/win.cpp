// The shaped window: the disc and panel outline handed to the window, the mouse-in-disc test and
// the drag of the borderless window.
#include "ui/win.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/mouse.h"
#include "platform/rgn.h"
#include "platform/wnd.h"
#include "ui/above.h"
#include "ui/win_lobes.h"
#include <cmath>

const RGN_Region* WIN_Region;
int WIN_Radius;
int WIN_CentreOffset[2];
uint8_t WIN_InDisc;

static RGN_Region s_shape; // what WIN_Region points to once a shape is applied
static RGN_Region s_lobe;  // one lobe while the shape is built
static uint8_t s_dragging;
static int s_grabX, s_grabY;

/*
=====================
WIN_LobeRegion

The first polygon makes the lobe; the further polygons and the ellipse are added to it, each
polygon filled on its own by the even-odd rule.
=====================
*/
void WIN_LobeRegion(int lobe, RGN_Region* out, float width, float height, int left, int top)
{
    if (!out || lobe < 1 || lobe > WIN_LOBE_COUNT)
        return;
    const WIN_Lobe& table = WIN_Lobes[lobe - 1];
    RGN_Init(out, out->width, out->height);
    int xy[2 * RGN_MAX_POINTS];
    for (int p = 0; p < table.polygonCount; p++)
    {
        int count = table.points[p];
        for (int i = 0; i < count; i++)
        {
            xy[2 * i] = (int)(table.polygons[p][i].u * width + (float)left);
            xy[2 * i + 1] = (int)(table.polygons[p][i].v * height + (float)top);
        }
        RGN_AddPolygon(out, xy, count);
    }
    if (table.hasEllipse)
        RGN_AddEllipse(out, left + (int)(table.ellipse[0] * width), top + (int)(table.ellipse[1] * height),
                       left + (int)(table.ellipse[2] * width), top + (int)(table.ellipse[3] * height));
}

void WIN_LobeRegion1(RGN_Region* out, float width, float height, int left, int top)
{
    WIN_LobeRegion(1, out, width, height, left, top);
}
void WIN_LobeRegion2(RGN_Region* out, float width, float height, int left, int top)
{
    WIN_LobeRegion(2, out, width, height, left, top);
}
void WIN_LobeRegion3(RGN_Region* out, float width, float height, int left, int top)
{
    WIN_LobeRegion(3, out, width, height, left, top);
}
void WIN_LobeRegion4(RGN_Region* out, float width, float height, int left, int top)
{
    WIN_LobeRegion(4, out, width, height, left, top);
}
void WIN_LobeRegion5(RGN_Region* out, float width, float height, int left, int top)
{
    WIN_LobeRegion(5, out, width, height, left, top);
}

void WIN_LobeRect(int lobe, int width, int height, int* left, int* top, float* lobeWidth, float* lobeHeight)
{
    if (lobe < 1 || lobe > WIN_LOBE_COUNT)
        lobe = 1;
    const WIN_Lobe& table = WIN_Lobes[lobe - 1];
    if (left)
        *left = (int)(table.left * (float)width + (float)WIN_CentreOffset[0]);
    if (top)
        *top = (int)(table.top * (float)height + (float)WIN_CentreOffset[1]);
    if (lobeWidth)
        *lobeWidth = table.width * (float)width;
    if (lobeHeight)
        *lobeHeight = table.height * (float)height;
}

/*
=====================
WIN_BuildShape

The disc round the centre (plus the offset) with the radius of half the height, and the five
lobes, whose rectangles are whole pixels of the same size.
=====================
*/
void WIN_BuildShape(RGN_Region* out, int width, int height)
{
    if (!out)
        return;
    float cx = (float)width * 0.5f + (float)WIN_CentreOffset[0];
    float cy = (float)height * 0.5f + (float)WIN_CentreOffset[1];
    float r = (float)(int)((float)height * 0.5f);
    RGN_Init(out, width, height);
    RGN_AddEllipse(out, (int)(cx - r), (int)(cy - r), (int)(cx + r), (int)(cy + r));
    RGN_Init(&s_lobe, width, height);
    for (int lobe = 1; lobe <= WIN_LOBE_COUNT; lobe++)
    {
        int left, top;
        float w, h;
        WIN_LobeRect(lobe, width, height, &left, &top, &w, &h);
        WIN_LobeRegion(lobe, &s_lobe, w, h, left, top);
        RGN_Union(out, s_lobe);
    }
}

/*
=====================
WIN_UpdateRegion

The sizes are the back buffer's, which in a window is the window's own; in a letterboxed full
screen the window is larger, and the disc test must still measure the picture.
=====================
*/
void WIN_UpdateRegion(int force)
{
    int w = CFG_Width, h = CFG_Height;
    WIN_Radius = (int)((float)h * 0.5f);
    if (force || !CFG_Windowed || ED_Active)
    {
        WND_SetShape(nullptr);
        WIN_Region = nullptr;
        return;
    }
    WIN_BuildShape(&s_shape, w, h);
    WND_SetShape(&s_shape);
    WIN_Region = &s_shape;
}

/*
=====================
WIN_ResetRegion

Until the second splash or loading frame has been presented the window is given an empty shape,
so no half-drawn picture is seen.
=====================
*/
void WIN_ResetRegion(int force)
{
    if (APP_FirstFrameDrawn)
    {
        WIN_UpdateRegion(force);
        return;
    }
    RGN_Init(&s_shape, CFG_Width, CFG_Height);
    WND_SetShape(&s_shape);
    WIN_Region = nullptr;
}

/*
=====================
WIN_MouseInDisc

Measured from the centre of the picture without the offset, in full screen too.
=====================
*/
void WIN_MouseInDisc()
{
    float dx = (MOUSE_X - 0.5f) * (float)CFG_Width;
    float dy = (MOUSE_Y - 0.5f) * (float)CFG_Height;
    WIN_InDisc = std::sqrt(dx * dx + dy * dy) < 0.89f * (float)WIN_Radius;
}

/*
=====================
WIN_DragStarts

A right press outside the disc always grabs the window; a left press only where it does not work
a control of the interface and outside the editor view. A full-screen display never moves.
=====================
*/
bool WIN_DragStarts(bool inDisc, bool leftPressed, bool rightPressed, bool controlHot, bool editor,
                    bool windowed)
{
    if (inDisc || !windowed)
        return false;
    return rightPressed || (leftPressed && !controlHot && !editor);
}

bool WIN_Dragging()
{
    return s_dragging != 0;
}

/*
=====================
WIN_DragWindow

The press is not swallowed: the game sees it as a click too. A cursor or window position that
cannot be read skips the step for this frame.
=====================
*/
void WIN_DragWindow()
{
    if (WIN_DragStarts(WIN_InDisc, MOUSE_LeftPressed, MOUSE_RightPressed, HUD_ControlHot, ED_Active,
                       CFG_Windowed))
    {
        int cx, cy, wx, wy;
        if (WND_CursorScreenPosition(&cx, &cy))
        {
            WND_GetPosition(&wx, &wy);
            s_grabX = wx - cx;
            s_grabY = wy - cy;
            s_dragging = 1;
        }
    }
    if (!MOUSE_LeftHeld && !MOUSE_RightHeld)
    {
        s_dragging = 0;
        return;
    }
    int cx, cy;
    if (s_dragging && WND_CursorScreenPosition(&cx, &cy))
        WND_Place(cx + s_grabX, cy + s_grabY, CFG_Width, CFG_Height);
}
