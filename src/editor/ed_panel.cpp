// The editor's panels: the parameter panel of the selected object or of the next new one, the
// nine tool buttons, the level panel, the bounds of the fields and their write-back.
#include <cmath>
#include <cstdio>

#include "core/key.h"
#include "editor/ed.h"
#include "flow/fe.h"
#include "platform/wnd.h"
#include "ui/gui.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

static constexpr float ED_PI = 3.14159265f;
static constexpr float ED_TWO_PI = 2.0f * ED_PI;
static constexpr float ED_ROW_Y = 0.05f;
static constexpr float ED_ROW_STEP = 0.033f;
static constexpr float ED_MINUS_X = 0.79f, ED_LABEL_X = 0.86f, ED_PLUS_X = 0.93f;
static constexpr float ED_SLIDER_WIDTH = 0.25f;
static constexpr int ED_SLIDER_STYLE = 2;
static constexpr int ED_PANEL_ID_BASE = 30;

// Ids tell clicks apart by value, and values repeat: 20 is both ED_ID_TYPE_MINUS and
// ED_ID_ENV_PLUS, and ED_ID_TEXT serves both the parameter and the level panel. This works because
// the parameter panel zeroes GUI_ClickedId before the level panel is drawn. A new id must not
// equal one that is still unhandled in the same panel, nor a tool number, since the tool buttons
// use theirs as ids.
enum
{
    ED_ID_TYPE_MINUS = 20,
    ED_ID_TYPE_PLUS = 21,
    ED_ID_RADIUS_MINUS = 22,
    ED_ID_RADIUS_PLUS = 23,
    ED_ID_SET_ALL = 24,
    ED_ID_WIDTH_MINUS = 25,
    ED_ID_WIDTH_PLUS = 26,
    ED_ID_TEXT = 28,
    ED_ID_GAP_MINUS = 30,
    ED_ID_GAP_PLUS = 31,
    ED_ID_ROT_MINUS = 32,
    ED_ID_ROT_PLUS = 33,
    ED_ID_SPEED_MINUS = 34,
    ED_ID_SPEED_PLUS = 35,
    ED_ID_LENGTH_MINUS = 36,
    ED_ID_LENGTH_PLUS = 37,
    ED_ID_ON = 40,
    ED_ID_FIXED = 41,
    ED_ID_PAUSE_MINUS = 42,
    ED_ID_PAUSE_PLUS = 43,
    ED_ID_AMOUNT_MINUS = 44,
    ED_ID_AMOUNT_PLUS = 45,
    ED_ID_CLEAR = 10,
    ED_ID_LOAD = 12,
    ED_ID_SAVE = 13,
    ED_ID_LIMIT_MINUS = 17,
    ED_ID_LIMIT_PLUS = 18,
    ED_ID_ENV_MINUS = 19,
    ED_ID_ENV_PLUS = 20
};

// Indexed by tool number minus one, so the order here must follow the ED_TOOL_ constants.
static const char* const ed_ToolNames[ED_TOOL_SLOTS - 1] = { "SPHERES", "SHAPES",     "WALLS",
                                                             "CWALLS",  "CONTAINERS", "DETAILS",
                                                             "DOORS",   "PODS",       "METERS" };
// Indexed by the environment number; ED_LevelPanel shows a number past the end of this table as
// "ENV n" instead.
static const char* const ed_EnvNames[] = { "Metal", "Hedge", "Sketch", "Snow", "Sweets" };
// Indexed by ED_AnimType, whose range 0 to 2 is kept by ED_ApplyBounds; a fourth name needs the
// limits there and in ed_DetailRows raised too.
static const char* const ed_AnimNames[] = { "A-Type Loop", "A-Type Ping", "A-Type Rand" };

// ED_ParameterPanel sets it back to the top row, and whoever draws a row moves it on. ed_FieldRow
// and ed_Toggle do that themselves, while code that places a bare label or button must call
// ed_NextRow.
static float ed_Y; // the current row's y

// Walks the selection as a plain run of ints starting at sphere. It holds as long as sphere stays
// the first member, the members are all ints and -1 means "none" for each; a member of another
// type would break the scan.
static bool ed_AnySelected()
{
    const int* slot = &ED_Selection.sphere;
    for (int i = 0; i < (int)(sizeof(EditorSelection) / sizeof(int)); i++)
        if (slot[i] != -1)
            return true;
    return false;
}

static void ed_NextRow()
{
    ed_Y += ED_ROW_STEP;
}

// "-", the caption and "+" on the current row; hot keys 0 for none.
static void ed_FieldRow(const char* caption, int minusId, int plusId, int minusKey = 0, int plusKey = 0,
                        float minusX = ED_MINUS_X, float plusX = ED_PLUS_X)
{
    // The ids are only compared later: the row is drawn with the value from before this frame's
    // click, and the caller or ed_LowerClicks changes the field afterwards.
    GUI_Button(nullptr, minusId, "-", minusX, ed_Y, 0, minusKey);
    GUI_Label(caption, ED_LABEL_X, ed_Y);
    GUI_Button(nullptr, plusId, "+", plusX, ed_Y, 0, plusKey);
    ed_NextRow();
}

// A float field's change by the click of this frame; true when one of the two ids was clicked.
static bool ed_Step(float* field, int minusId, int plusId, float step)
{
    // The step is scaled by ED_Step, which ED_Frame sets from the modifier keys before the panels
    // run. A step of 0.1 moves the field by 0.1 plainly, by 1.0 with Ctrl and by 0.01 with Shift.
    // No limit is applied here; ED_ApplyBounds does that after the clicks.
    if (GUI_ClickedId == minusId)
        *field -= step * ED_Step;
    else if (GUI_ClickedId == plusId)
        *field += step * ED_Step;
    else
        return false;
    return true;
}

// Like ed_Step for whole numbers, but the step is taken as given. Callers that want the modifier
// pass (int)ED_Step: 1 plainly, 10 with Ctrl, and 0 with Shift, where the click still counts as
// taken but the value stays.
static bool ed_StepInt(int* field, int minusId, int plusId, int step)
{
    if (GUI_ClickedId == minusId)
        *field -= step;
    else if (GUI_ClickedId == plusId)
        *field += step;
    else
        return false;
    return true;
}

// An upper row's click is handled as soon as the row is drawn, so a later row may share its ids.
static void ed_Handled()
{
    GUI_ClickedId = 0;
}

// The sliders work directly on ED_Colour, so these rows have no click ids and need no entry in
// ed_LowerClicks; ED_WriteBack carries the colour into the object.
static void ed_ColourRows()
{
    static const char* const names[3] = { "RED", "GREEN", "BLUE" };
    for (int i = 0; i < 3; i++)
    {
        GUI_Slider(&ED_Colour[i], names[i], ED_LABEL_X, ed_Y, ED_SLIDER_WIDTH, ED_SLIDER_STYLE);
        ed_NextRow();
    }
}

// Each tool keeps its own radius, so switching tools brings back that tool's last value. The click
// is left for ed_LowerClicks.
static void ed_RadiusRow()
{
    char caption[32];
    snprintf(caption, sizeof caption, "Radius %0.2f", ED_Radius[EditorTool]);
    ed_FieldRow(caption, ED_ID_RADIUS_MINUS, ED_ID_RADIUS_PLUS, VK_OEM_MINUS, VK_OEM_PLUS);
}

// Only draws. A tool that shows these rows must also be in the list of tools in ed_LowerClicks, or
// its clicks would do nothing.
static void ed_RotSpeedRows()
{
    char caption[32];
    snprintf(caption, sizeof caption, "Rot %0.2f", ED_Rot);
    ed_FieldRow(caption, ED_ID_ROT_MINUS, ED_ID_ROT_PLUS);
    snprintf(caption, sizeof caption, "Speed %0.2f", ED_Speed);
    ed_FieldRow(caption, ED_ID_SPEED_MINUS, ED_ID_SPEED_PLUS);
}

// The flag only picks the caption here. The flip itself is in ed_LowerClicks, which tests the id
// together with the tool.
static void ed_Toggle(int id, uint8_t* flag, const char* onText, const char* offText)
{
    GUI_Button(nullptr, id, *flag ? onText : offText, ED_LABEL_X, ed_Y, 0, 0);
    ed_NextRow();
}

// The clicks of the rows below the upper ones, handled together after the panel.
static void ed_LowerClicks()
{
    int tool = EditorTool;
    // The tests on the tool below mirror the rows ed_SelectedRows draws. They are needed where two
    // tools share an id for different fields, as the length ids do for containers and details.
    ed_Step(&ED_Radius[tool], ED_ID_RADIUS_MINUS, ED_ID_RADIUS_PLUS, 0.1f);
    if (tool == ED_TOOL_CWALLS)
        ed_Step(&ED_Gap, ED_ID_GAP_MINUS, ED_ID_GAP_PLUS, 0.1f);
    if (tool == ED_TOOL_SHAPES || tool == ED_TOOL_CWALLS || tool == ED_TOOL_CONTAINERS ||
        tool == ED_TOOL_DETAILS || tool == ED_TOOL_PODS)
    {
        ed_Step(&ED_Rot, ED_ID_ROT_MINUS, ED_ID_ROT_PLUS, 0.1f);
        ed_Step(&ED_Speed, ED_ID_SPEED_MINUS, ED_ID_SPEED_PLUS, 0.1f);
    }
    if (tool == ED_TOOL_CONTAINERS)
        ed_Step(&ED_Length, ED_ID_LENGTH_MINUS, ED_ID_LENGTH_PLUS, 0.1f);
    if (tool == ED_TOOL_DETAILS)
    {
        ed_Step(&ED_Width, ED_ID_WIDTH_MINUS, ED_ID_WIDTH_PLUS, 0.1f);
        // Details have no length, so their height row borrows the length ids.
        ed_Step(&ED_Height, ED_ID_LENGTH_MINUS, ED_ID_LENGTH_PLUS, 0.1f);
    }
    if (tool == ED_TOOL_PODS)
    {
        ed_Step(&ED_Pause, ED_ID_PAUSE_MINUS, ED_ID_PAUSE_PLUS, 0.1f);
        // The amount goes by 1 whatever modifier is held, unlike the fields that pass through
        // ed_Step.
        ed_StepInt(&ED_Amount, ED_ID_AMOUNT_MINUS, ED_ID_AMOUNT_PLUS, 1);
    }
    if ((tool == ED_TOOL_SPHERES || tool == ED_TOOL_DOORS) && GUI_ClickedId == ED_ID_ON)
        ED_On = !ED_On;
    if (tool == ED_TOOL_SHAPES && GUI_ClickedId == ED_ID_FIXED)
        ED_Fixed = !ED_Fixed;
    // ED_WriteBack gives the radius to the selected point alone; this button gives it to the whole
    // wall. The index is checked here because a selection that has gone stale is dropped only
    // later in the frame, by ED_WriteBack.
    if (tool == ED_TOOL_WALLS && GUI_ClickedId == ED_ID_SET_ALL && ED_Selection.wall >= 0 &&
        ED_Selection.wall < WALL_Count)
    {
        WallLine& w = WALL_Lines[ED_Selection.wall];
        for (int i = 0; i < w.pointCount; i++)
            w.points[i].radius = ED_Radius[ED_TOOL_WALLS];
    }
    // The dialog starts with the container's present text, and ED_SetContainerText later writes
    // the result through this same pointer.
    if (GUI_ClickedId == ED_ID_TEXT && tool == ED_TOOL_CONTAINERS && ED_ContainerText)
    {
        FE_SetTextEntry(ED_ContainerText);
        FE_SetState(FE_STATE_SCRIPT);
    }
    // The index is kept in ED_TextureDetail because ED_SetDetailTexture prefers it to the
    // selection. The dialog shows the name without its six characters "TEX_D_", so "TEX_D_ARROW01"
    // is edited as "ARROW01", and ED_SetDetailTexture puts the prefix back.
    if (GUI_ClickedId == ED_ID_TEXT && tool == ED_TOOL_DETAILS && ED_Selection.detail >= 0)
    {
        ED_TextureDetail = ED_Selection.detail;
        FE_SetTextEntry(DTL_Details[ED_Selection.detail].textureName + 6);
        FE_SetState(FE_STATE_DETAIL);
    }
}

// The selection follows a detail that moved to another place in the table.
static void ed_ReselectDetail(int index)
{
    ED_Selection.detail = index;
    // The drag pointers aim into the table itself. Left as they were, they would move whichever
    // detail now occupies the old place.
    ED_DragX = &DTL_Details[index].x;
    ED_DragZ = &DTL_Details[index].z;
}

// Four rows here and the rotation row at the end share the rotation ids. Each of the four handles
// and clears its click before the next is drawn, so whatever is left for ed_LowerClicks belongs to
// the rotation row. The caller must have checked that the selected index is in the table.
static void ed_DetailRows()
{
    char caption[48];
    // Good for the caption below only: TOP and BOTTOM reorder the table, after which this
    // reference may name another detail.
    const Detail& d = DTL_Details[ED_Selection.detail];
    // An empty name has no prefix to skip, and adding 6 would point past its end.
    snprintf(caption, sizeof caption, "TEX : ~C090%s", d.textureName[0] ? d.textureName + 6 : "");
    GUI_Button(nullptr, ED_ID_TEXT, caption, ED_LABEL_X, ed_Y, 0, 0);
    ed_NextRow();

    GUI_Button(nullptr, ED_ID_ROT_MINUS, "TOP", ED_LABEL_X, ed_Y, 0, 0);
    ed_NextRow();
    // Must come before BOTTOM is drawn. With the click still set, the test after BOTTOM would also
    // succeed and send the detail straight back down.
    if (GUI_ClickedId == ED_ID_ROT_MINUS)
    {
        ed_ReselectDetail(DTL_ToTop(ED_Selection.detail));
        ed_Handled();
    }
    GUI_Button(nullptr, ED_ID_ROT_MINUS, "BOTTOM", ED_LABEL_X, ed_Y, 0, 0);
    ed_NextRow();
    if (GUI_ClickedId == ED_ID_ROT_MINUS)
    {
        ed_ReselectDetail(DTL_ToBottom(ED_Selection.detail));
        ed_Handled();
    }
    snprintf(caption, sizeof caption, "A-Speed %0.2f", ED_AnimSpeed);
    ed_FieldRow(caption, ED_ID_ROT_MINUS, ED_ID_ROT_PLUS);
    // The finer base step suits the small range: 0.01 plainly, 0.1 with Ctrl.
    if (ed_Step(&ED_AnimSpeed, ED_ID_ROT_MINUS, ED_ID_ROT_PLUS, 0.01f))
        ed_Handled();
    // The fallback serves the name lookup only and leaves the field itself unchanged.
    int type = ED_AnimType >= 0 && ED_AnimType <= 2 ? ED_AnimType : 0;
    ed_FieldRow(ed_AnimNames[type], ED_ID_ROT_MINUS, ED_ID_ROT_PLUS);
    // The result may lie outside 0 to 2 for a moment; ED_ApplyBounds wraps it before ED_WriteBack
    // stores it.
    if (ed_StepInt(&ED_AnimType, ED_ID_ROT_MINUS, ED_ID_ROT_PLUS, (int)ED_Step))
        ed_Handled();

    // From here on the ids no longer clash, so the clicks wait for ed_LowerClicks.
    snprintf(caption, sizeof caption, "Width %0.1f", ED_Width);
    ed_FieldRow(caption, ED_ID_WIDTH_MINUS, ED_ID_WIDTH_PLUS, VK_OEM_MINUS, VK_OEM_PLUS);
    snprintf(caption, sizeof caption, "Height %0.1f", ED_Height);
    ed_FieldRow(caption, ED_ID_LENGTH_MINUS, ED_ID_LENGTH_PLUS);
    ed_ColourRows();
    ed_RotSpeedRows();
}

// The rows of the selected object for the current tool; the upper rows handle their clicks here.
static void ed_SelectedRows()
{
    char caption[48];
    switch (EditorTool)
    {
    case ED_TOOL_SPHERES:
    {
        // A placed sphere shows its type as a plain label without "-" and "+", and ED_WriteBack
        // does not store it, so the type is fixed once the sphere exists. Shapes below work the
        // same way. An out-of-range type falls back to a valid row of the name table.
        int type = ED_SphereType > 0 && ED_SphereType < BALL_TYPE_MAX ? ED_SphereType : BALL_TYPE_METAL;
        snprintf(caption, sizeof caption, "TYPE : %s", BALL_Types[type].name);
        GUI_Label(caption, ED_LABEL_X, ed_Y);
        ed_NextRow();
        ed_RadiusRow();
        // A type without a behaviour gets no switch, as there is nothing to turn on or off.
        if (BALL_Types[type].behaviour != BALL_BEHAVE_NONE)
            ed_Toggle(ED_ID_ON, &ED_On, "~C090On", "~C900Off");
        break;
    }
    case ED_TOOL_SHAPES:
    {
        int type = ED_ShapeType > 0 && ED_ShapeType < SHA_TYPE_ROWS ? ED_ShapeType : SHA_TYPE_CROSS;
        snprintf(caption, sizeof caption, "TYPE : %s", SHA_Types[type].name);
        GUI_Label(caption, ED_LABEL_X, ed_Y);
        ed_NextRow();
        ed_RadiusRow();
        ed_ColourRows();
        ed_RotSpeedRows();
        ed_Toggle(ED_ID_FIXED, &ED_Fixed, "~C090Fixed", "~C900Free");
        break;
    }
    case ED_TOOL_WALLS:
        ed_RadiusRow();
        GUI_Button(nullptr, ED_ID_SET_ALL, "SET ALL", ED_LABEL_X, ed_Y, 0, 0);
        ed_NextRow();
        ed_ColourRows();
        break;
    case ED_TOOL_CWALLS:
        snprintf(caption, sizeof caption, "Width %0.2f", ED_CWallWidth);
        ed_FieldRow(caption, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
        // ed_LowerClicks does not look at the type ids, so a row that borrows them must change its
        // field here or the click is lost.
        if (ed_Step(&ED_CWallWidth, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 0.1f))
            ed_Handled();
        ed_RadiusRow();
        snprintf(caption, sizeof caption, "Gap %0.1f", ED_Gap);
        ed_FieldRow(caption, ED_ID_GAP_MINUS, ED_ID_GAP_PLUS);
        ed_ColourRows();
        ed_RotSpeedRows();
        break;
    case ED_TOOL_CONTAINERS:
    {
        // Points at the container's own buffer, not a copy, so the dialog's text lands in the
        // record directly and ED_WriteBack has no text to store.
        if (ED_Selection.container >= 0 && ED_Selection.container < CON_ContainerCount)
            ED_ContainerText = CON_Containers[ED_Selection.container].goalText;
        const char* text = ED_ContainerText && ED_ContainerText[0] ? ED_ContainerText : "NULL";
        // The caption holds 47 characters, 11 of them taken by the lead-in, so at most 36 of the
        // text are shown; the text itself is not cut.
        snprintf(caption, sizeof caption, "COM : ~C090%s", text);
        GUI_Button(nullptr, ED_ID_TEXT, caption, ED_LABEL_X, ed_Y, 0, 0);
        ed_NextRow();
        ed_RadiusRow();
        snprintf(caption, sizeof caption, "Length %0.1f", ED_Length);
        ed_FieldRow(caption, ED_ID_LENGTH_MINUS, ED_ID_LENGTH_PLUS);
        ed_ColourRows();
        ed_RotSpeedRows();
        break;
    }
    case ED_TOOL_DETAILS:
        // ed_DetailRows indexes the table without a check of its own, so this test has to stay in
        // front of it.
        if (ED_Selection.detail >= 0 && ED_Selection.detail < DTL_Count)
            ed_DetailRows();
        break;
    case ED_TOOL_DOORS:
    {
        int type = ED_DoorType >= 0 && ED_DoorType < DOR_TYPES ? ED_DoorType : DOR_NORMAL;
        snprintf(caption, sizeof caption, "TYPE %s", DoorType[type]);
        ed_FieldRow(caption, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 0, 0, 0.783f, 0.937f);
        // Type, on time and off time share one pair of ids. If the click were not cleared after
        // the row it belongs to, one press on "+" here would also raise both times below.
        if (ed_StepInt(&ED_DoorType, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, (int)ED_Step))
            ed_Handled();
        snprintf(caption, sizeof caption, "On %0.1f", ED_OnTime);
        ed_FieldRow(caption, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
        if (ed_Step(&ED_OnTime, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 0.1f))
            ed_Handled();
        snprintf(caption, sizeof caption, "Off %0.1f", ED_OffTime);
        ed_FieldRow(caption, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
        if (ed_Step(&ED_OffTime, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 0.1f))
            ed_Handled();
        ed_RadiusRow();
        ed_Toggle(ED_ID_ON, &ED_On, "~C090On", "~C900Off");
        break;
    }
    case ED_TOOL_PODS:
    {
        int type = ED_PodType >= 0 && ED_PodType < POD_TypeCount ? ED_PodType : 0;
        // The pod types are counted at run time. With none loaded, type is 0 but there is no row 0
        // to read, so the name stays empty.
        snprintf(caption, sizeof caption, "TYPE %s", POD_TypeCount > 0 ? POD_Types[type].name : "");
        ed_FieldRow(caption, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
        if (ed_StepInt(&ED_PodType, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, (int)ED_Step))
            ed_Handled();
        ed_RadiusRow();
        snprintf(caption, sizeof caption, "Pause %0.1f", ED_Pause);
        ed_FieldRow(caption, ED_ID_PAUSE_MINUS, ED_ID_PAUSE_PLUS);
        // An amount of 0 stands for no limit and is shown as a word, not as a number.
        if (ED_Amount == 0)
            snprintf(caption, sizeof caption, "Infinite");
        else
            snprintf(caption, sizeof caption, "Amount %d", ED_Amount);
        ed_FieldRow(caption, ED_ID_AMOUNT_MINUS, ED_ID_AMOUNT_PLUS);
        ed_RotSpeedRows();
        break;
    }
    case ED_TOOL_METERS:
        snprintf(caption, sizeof caption, "ANG : %0.2f", ED_Angle);
        ed_FieldRow(caption, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
        if (ed_Step(&ED_Angle, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 0.1f))
            ed_Handled();
        ed_RadiusRow();
        break;
    default:
        break;
    }
}

/*
=====================
ED_ParameterPanel

With nothing selected only the sphere and shape tools show a type chooser; with an object selected
its rows follow, widget identities counted from 30 so that the shared ids stay values.
=====================
*/
void ED_ParameterPanel()
{
    // Cleared each time so that no pointer to an earlier container survives. ed_SelectedRows sets
    // it again for a selected container, and ED_SetContainerText does nothing while it is null.
    ED_ContainerText = nullptr;
    ed_Y = ED_ROW_Y;
    if (!ed_AnySelected())
    {
        if (EditorTool == ED_TOOL_SPHERES)
        {
            int type = ED_SphereType > 0 && ED_SphereType < BALL_TYPE_MAX ? ED_SphereType : BALL_TYPE_METAL;
            ed_FieldRow(BALL_Types[type].name, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
            // The limits are applied on the spot because ED_ApplyBounds leaves the sphere and
            // shape types alone. The chooser stops at its ends instead of wrapping: "+" on
            // BALL_TYPE_HOVER gives one more and is set back to BALL_TYPE_HOVER. The step is 1
            // with any modifier.
            if (ed_StepInt(&ED_SphereType, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 1))
            {
                ED_SphereType = ED_SphereType < BALL_TYPE_METAL ? BALL_TYPE_METAL : ED_SphereType;
                ED_SphereType = ED_SphereType > BALL_TYPE_HOVER ? BALL_TYPE_HOVER : ED_SphereType;
            }
        }
        else if (EditorTool == ED_TOOL_SHAPES)
        {
            int type = ED_ShapeType > 0 && ED_ShapeType < SHA_TYPE_ROWS ? ED_ShapeType : SHA_TYPE_CROSS;
            ed_FieldRow(SHA_Types[type].name, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS);
            if (ed_StepInt(&ED_ShapeType, ED_ID_TYPE_MINUS, ED_ID_TYPE_PLUS, 1))
            {
                ED_ShapeType = ED_ShapeType < SHA_TYPE_CROSS ? SHA_TYPE_CROSS : ED_ShapeType;
                ED_ShapeType = ED_ShapeType > SHA_TYPE_TSHAPE ? SHA_TYPE_TSHAPE : ED_ShapeType;
            }
        }
        // Needed before the level panel runs: a leftover click of 20, the type "-", would be read
        // there as the environment's "+".
        GUI_ClickedId = 0;
        return;
    }
    GUI_PushId(ED_PANEL_ID_BASE);
    ed_SelectedRows();
    GUI_PopId();
    // Runs after the rows because it draws nothing and needs only the clicked value, which the
    // pushed base does not alter.
    ed_LowerClicks();
    GUI_ClickedId = 0;
}

static float ed_Clamp(float value, float low, float high)
{
    return value < low ? low : value > high ? high : value;
}

// Called after the parameter panel's clicks and before ED_WriteBack, so a value stepped too far is
// corrected before it reaches the object.
void ED_ApplyBounds()
{
    // Covers the radius of every tool, not just the current one. The negated comparison also
    // catches a NaN, for which a plain "< 1.0f" would be false and leave it in place; the other
    // minimum checks written this way do the same.
    for (int tool = ED_TOOL_SPHERES; tool < ED_TOOL_SLOTS; tool++)
        if (!(ED_Radius[tool] >= 1.0f))
            ED_Radius[tool] = 1.0f;
    if (!(ED_CWallWidth >= 0.5f))
        ED_CWallWidth = 0.5f;
    if (!(ED_Width >= 0.5f))
        ED_Width = 0.5f;
    if (!(ED_Height >= 0.5f))
        ED_Height = 0.5f;
    if (!(ED_Length >= 0.5f))
        ED_Length = 0.5f;
    ED_Gap = ed_Clamp(ED_Gap, 0.0f, 6.0f);
    // Wraps instead of stopping, so rotation can be stepped round without end: 0.05 less 0.1 is
    // -0.05 and becomes about 6.23. One correction is enough for a click, as the largest step, 1.0
    // with Ctrl, is less than a full turn.
    if (ED_Rot < 0.0f)
        ED_Rot += ED_TWO_PI;
    else if (ED_Rot > ED_TWO_PI)
        ED_Rot -= ED_TWO_PI;
    ED_Speed = ed_Clamp(ED_Speed, -7.0f, 7.0f);
    if (!(ED_OnTime >= 0.0f))
        ED_OnTime = 0.0f;
    if (!(ED_OffTime >= 0.0f))
        ED_OffTime = 0.0f;
    if (!(ED_Pause >= 0.3f))
        ED_Pause = 0.3f;
    ED_Angle = ed_Clamp(ED_Angle, 0.01f, 1.5707964f);
    // An animation speed of 0 would divide the detail's clock by zero.
    ED_AnimSpeed = ed_Clamp(ED_AnimSpeed, 0.01f, 5.0f);
    // Wraps to the opposite end whatever the overshoot: 2 plus 1 gives 0, 0 minus 1 gives 2, and 1
    // plus 10 with Ctrl also gives 0.
    if (ED_AnimType < 0)
        ED_AnimType = 2;
    else if (ED_AnimType > 2)
        ED_AnimType = 0;
    // Door and pod types stop at their ends, so a Ctrl step of 10 that overshoots lands on the
    // first or last type.
    ED_DoorType = ED_DoorType < 0 ? 0 : ED_DoorType > DOR_TYPES - 1 ? DOR_TYPES - 1 : ED_DoorType;
    // With no pod types loaded the last index would be -1; 0 keeps the field from going negative.
    int podLast = POD_TypeCount > 0 ? POD_TypeCount - 1 : 0;
    ED_PodType = ED_PodType < 0 ? 0 : ED_PodType > podLast ? podLast : ED_PodType;
}

static void ed_CopyColour(float* destination)
{
    for (int i = 0; i < 3; i++)
        destination[i] = ED_Colour[i];
}

/*
=====================
ED_WriteBack

The fields go into the selected object every frame, so a change shows and plays at once. A
selection whose record no longer exists is dropped.
=====================
*/
void ED_WriteBack()
{
    const EditorSelection& s = ED_Selection;
    // The tool serves as an index into ED_Radius, so an out-of-range tool falls back to the sphere
    // slot.
    int tool = EditorTool >= ED_TOOL_SPHERES && EditorTool < ED_TOOL_SLOTS ? EditorTool : ED_TOOL_SPHERES;
    // The radius comes from the current tool's slot, not from the kind of object selected, so tool
    // and selection have to match. ED_Panels sees to that by dropping the selection when a tool
    // button changes the tool.
    float radius = ED_Radius[tool];
    // An unselected kind holds -1 and passes these tests. One stale index drops the whole
    // selection and nothing is stored this frame. The wall point test must stay last: it reads the
    // wall's record, and by then the wall index is known to be below the count.
    if ((s.sphere >= BALL_Count) || (s.shape >= SHA_Count) || (s.curvedWall >= CWA_Count) ||
        (s.wall >= WALL_Count) || (s.container >= CON_ContainerCount) || (s.detail >= DTL_Count) ||
        (s.door >= DOR_Count) || (s.pod >= POD_Count) || (s.meter >= MET_Count) ||
        (s.wall >= 0 && s.wallPoint >= WALL_Lines[s.wall].pointCount))
    {
        ED_ClearSelection();
        return;
    }
    if (s.sphere >= 0)
    {
        Ball& b = BALL_Balls[s.sphere];
        b.radius = b.baseRadius = radius;
        // Reset only when the switch really changes. As this runs every frame, an unconditional
        // call would reset the sphere over and over.
        if (b.on != ED_On)
        {
            b.on = ED_On;
            BALL_ResetState(&b);
        }
    }
    if (s.container >= 0)
    {
        Container& c = CON_Containers[s.container];
        c.radius = radius;
        c.rot = ED_Rot;
        c.speed = ED_Speed;
        c.length = ED_Length;
        ed_CopyColour(c.colour);
    }
    if (s.detail >= 0)
    {
        Detail& d = DTL_Details[s.detail];
        d.width = ED_Width;
        d.height = ED_Height;
        d.rot = ED_Rot;
        d.speed = ED_Speed;
        ed_CopyColour(d.colour);
        d.animSpeed = ED_AnimSpeed;
        d.animType = ED_AnimType;
    }
    if (s.shape >= 0)
    {
        ShapeBody& b = SHA_Shapes[s.shape];
        b.size = radius;
        b.angle = ED_Rot;
        b.speed = ED_Speed;
        b.fixed = ED_Fixed;
        ed_CopyColour(b.colour);
    }
    // The radius belongs to the one selected point, while the colour belongs to the whole wall.
    if (s.wall >= 0 && s.wallPoint >= 0)
    {
        WallLine& w = WALL_Lines[s.wall];
        w.points[s.wallPoint].radius = radius;
        ed_CopyColour(w.colour);
    }
    if (s.curvedWall >= 0)
    {
        CurvedWall& c = CWA_Walls[s.curvedWall];
        c.radius = radius;
        c.width = ED_CWallWidth;
        c.gap = ED_Gap;
        c.rot = ED_Rot;
        c.speed = ED_Speed;
        ed_CopyColour(c.colour);
    }
    if (s.door >= 0)
    {
        Door& d = DOR_Doors[s.door];
        d.radius = radius;
        d.on = ED_On;
        d.onTime = ED_OnTime;
        d.offTime = ED_OffTime;
        // Unlike spheres and shapes, a placed door can change its type, and so can a pod below.
        d.type = ED_DoorType;
    }
    if (s.pod >= 0)
    {
        Pod& p = POD_Pods[s.pod];
        p.radius = radius;
        p.rot = ED_Rot;
        p.speed = ED_Speed;
        p.pause = ED_Pause;
        p.type = ED_PodType;
        p.amount = ED_Amount;
    }
    if (s.meter >= 0)
    {
        Meter& m = MET_Meters[s.meter];
        m.radius = radius;
        m.limit = ED_Angle;
    }
}

// Steps in the given direction past environments that are not there, round the ends of the list,
// and returns the current one if none is found within the search limit. The remainder of a
// negative number is negative in C++, hence the added count: with a count of 5, going back from 0
// gives -1, then 4.
int ED_NextEnvironment(int current, int direction)
{
    for (int step = 1; step <= ED_ENV_SEARCH_STEPS; step++)
    {
        int e = ((current + direction * step) % ENV_COUNT + ENV_COUNT) % ENV_COUNT;
        if (ENV_Exists[e])
            return e;
    }
    return current;
}

/*
=====================
ED_LevelPanel

The time limit (shown as "Best"), the level's goal, the environment, CLEAR, LOAD, SAVE and the
colours; its clicks are handled right after its widgets.
=====================
*/
void ED_LevelPanel()
{
    char caption[64];
    GUI_Button(nullptr, ED_ID_LIMIT_MINUS, "-", 0.04f, 0.85f, 0, 0);
    // The cast drops any fraction, so a limit of 30.5 reads as 30.
    snprintf(caption, sizeof caption, "Best %d", (int)LVL_TimeLimit);
    GUI_Label(caption, 0.11f, 0.85f);
    GUI_Button(nullptr, ED_ID_LIMIT_PLUS, "+", 0.18f, 0.85f, 0, 0);

    // A long text is shortened in the caption only; 52 characters of it fit after the lead-in.
    snprintf(caption, sizeof caption, "COM : ~C090%s", LVL_Text[0] ? LVL_Text : "NULL");
    GUI_Button(nullptr, ED_ID_TEXT, caption, 0.11f, 0.883f, 0, 0);

    GUI_Button(nullptr, ED_ID_ENV_MINUS, "-", 0.04f, 0.916f, 0, 0);
    // The size of the name table is checked apart from ENV_COUNT, so an environment without a name
    // here still gets a readable caption.
    if (LVL_Environment >= 0 && LVL_Environment < (int)(sizeof ed_EnvNames / sizeof ed_EnvNames[0]))
        snprintf(caption, sizeof caption, "%s", ed_EnvNames[LVL_Environment]);
    else
        snprintf(caption, sizeof caption, "ENV %d", LVL_Environment);
    GUI_Label(caption, 0.11f, 0.916f);
    GUI_Button(nullptr, ED_ID_ENV_PLUS, "+", 0.18f, 0.916f, 0, 0);

    GUI_Button(nullptr, ED_ID_CLEAR, "CLEAR", 0.91f, 0.65f, 0, 0);
    GUI_Button(nullptr, ED_ID_LOAD, "LOAD", 0.91f, 0.683f, 0, 0);
    GUI_Button(nullptr, ED_ID_SAVE, "SAVE", 0.91f, 0.716f, 0, 0);
    static const char* const back[3] = { "RED", "GREEN", "BLUE" };
    static const char* const ambient[3] = { "AMB R", "AMB G", "AMB B" };
    // The two groups form one column: these rows stand at 0.782, 0.815 and 0.848, and the ambient
    // ones go on from 0.881. The sliders change the level's colours directly, without
    // ED_WriteBack.
    for (int i = 0; i < 3; i++)
        GUI_Slider(&LVL_BackColour[i], back[i], 0.91f, 0.782f + 0.033f * i, ED_SLIDER_WIDTH, ED_SLIDER_STYLE);
    for (int i = 0; i < 3; i++)
        GUI_Slider(&LVL_AmbientColour[i], ambient[i], 0.91f, 0.881f + 0.033f * i, ED_SLIDER_WIDTH,
                   ED_SLIDER_STYLE);

    // The limit moves in whole numbers: 1 plainly, 10 with Ctrl, and 0 with Shift. It is not
    // bounded here; ED_Frame raises it to its minimum after the panels, so 8 less 10 gives -2 and
    // ends as 5.
    int step = (int)ED_Step;
    switch (GUI_ClickedId)
    {
    case ED_ID_LIMIT_MINUS:
        LVL_TimeLimit -= (float)step;
        break;
    case ED_ID_LIMIT_PLUS:
        LVL_TimeLimit += (float)step;
        break;
    case ED_ID_TEXT:
        FE_SetTextEntry(LVL_Text);
        FE_SetState(FE_STATE_ARENASCRIPT);
        break;
    case ED_ID_ENV_MINUS:
    case ED_ID_ENV_PLUS:
    {
        int e = ED_NextEnvironment(LVL_Environment, GUI_ClickedId == ED_ID_ENV_MINUS ? -1 : 1);
        // When no other environment is found the same number comes back, and loading it again is
        // skipped.
        if (e != LVL_Environment)
        {
            LVL_Environment = e;
            ENV_Load(e);
        }
        break;
    }
    // Nothing is cleared yet. The button only opens the dialog, and ED_DialogAction calls
    // LVL_Clear once it is confirmed; LOAD and SAVE likewise wait for their dialogs, which start
    // with the level's present name.
    case ED_ID_CLEAR:
        FE_SetState(FE_STATE_CLEAR);
        break;
    case ED_ID_LOAD:
        FE_SetTextEntryW(LVL_Name);
        FE_SetState(FE_STATE_LOAD);
        break;
    case ED_ID_SAVE:
        FE_SetTextEntryW(LVL_Name);
        FE_SetState(FE_STATE_SAVE);
        break;
    default:
        break;
    }
    GUI_ClickedId = 0;
}

/*
=====================
ED_Panels

A tool button of another kind than the selected object's drops the selection; a select function
that changed the tool earlier in the frame does not.
=====================
*/
void ED_Panels()
{
    GUI_SetAlpha(1.0f);
    GUI_SetScale(0.2f);
    // The order matters: clicks change the fields, the bounds correct them, and only then does
    // ED_WriteBack at the end store them in the object.
    ED_ParameterPanel();
    ED_ApplyBounds();

    // Taken right before the buttons, so the comparison sees only a change made by them.
    int before = EditorTool;
    for (int n = ED_TOOL_SPHERES; n < ED_TOOL_SLOTS; n++)
        GUI_Button(&EditorTool, n, ed_ToolNames[n - 1], 0.1f, ED_ROW_Y + ED_ROW_STEP * (float)(n - 1), 0, 0);
    // Has to happen before ED_WriteBack, which would otherwise put the new tool's radius into the
    // object of the old kind.
    if (EditorTool != before)
        ED_ClearSelection();

    ED_LevelPanel();
    // Asked again here because a tool button may have just dropped the selection.
    if (ed_AnySelected())
        ED_WriteBack();
    // The panels draw at a scale of 0.2; it is set back so that what is drawn next, such as the
    // help page, does not inherit it.
    GUI_SetScale(1.0f);
}
