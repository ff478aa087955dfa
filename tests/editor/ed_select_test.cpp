// Selecting level objects: what each select function stores and loads, the press that selects
// and the second press that drags, the Ctrl filter and the order in which kinds win a press.
#include "editor/ed_fixture.h"

// One object of every kind with values off the defaults, each select function on it: the tool,
// the slot, the drag targets, the fields it loads, and whether it used up the press.
TEST_F(EditorTest, SelectFunctionsStoreLoadAndTakeThePress)
{
    Ball* ball = BALL_Add(BALL_TYPE_BOMB, 1, 2, 3.5f, true);
    ASSERT_NE(ball, nullptr);
    ShapeBody* shape = SHA_Add(SHA_TYPE_LINE, -10, 5, 2.5f, 0.7f, 1.5f);
    ASSERT_NE(shape, nullptr);
    shape->fixed = 1;
    shape->colour[0] = 0.9f;
    ASSERT_NE(WALL_Add(), nullptr);
    WALL_AddPoint(0, 0, 1.5f);
    WALL_AddPoint(6, 0, 2.5f);
    WALL_Lines[0].colour[1] = 0.2f;
    CurvedWall* cwall = CWA_Add(4, 4, 12, 1.5f, 0.8f, 0.3f, -2);
    ASSERT_NE(cwall, nullptr);
    Container* con = CON_Add(-5, -5, 8, 12, 0.4f, 0.5f, "");
    ASSERT_NE(con, nullptr);
    Detail* detail = DTL_Add("TEX_D_ARROW01", 7, 8, 3, 4, 0.2f, 0.1f);
    ASSERT_NE(detail, nullptr);
    detail->animSpeed = 0.3f;
    detail->animType = 2;
    DOR_Add(1, VEC_Make(-3, 0, 9), VEC_Make(3, 0, 9), 2.5f, 1.5f, 2.5f, true);
    POD_Add(2, 20, 0, 7, 1.1f, 0.2f, 2.0f, 4);
    MET_Add(-20, 0, 6, 0.4f);
    ASSERT_EQ(DOR_Count, 1);
    ASSERT_EQ(POD_Count, 1);
    ASSERT_EQ(MET_Count, 1);

    struct Case
    {
        const char* name;
        void (*select)();
        int tool;
        const int EditorSelection::*slot;
        float *x, *z;
        bool takesPress;
        bool (*loaded)();
    } cases[] = {
        { "sphere", [] { ED_SelectSphere(0); }, 1, &EditorSelection::sphere, &ball->position.x,
          &ball->position.z, true,
          [] { return ED_SphereType == BALL_TYPE_BOMB && ED_Radius[1] == 3.5f && ED_On == 1; } },
        { "shape", [] { ED_SelectShape(0); }, 2, &EditorSelection::shape, &shape->x, &shape->z, true,
          [] {
              return ED_ShapeType == SHA_TYPE_LINE && ED_Radius[2] == 2.5f && ED_Rot == 0.7f &&
                     ED_Speed == 1.5f && ED_Fixed == 1 && ED_Colour[0] == 0.9f;
          } },
        { "wall point", [] { ED_SelectWallPoint(0, 1); }, 3, &EditorSelection::wallPoint,
          &WALL_Lines[0].points[1].x, &WALL_Lines[0].points[1].z, true,
          [] { return ED_Radius[3] == 2.5f && ED_Colour[1] == 0.2f && ED_Selection.wall == 0; } },
        { "curved wall", [] { ED_SelectCWall(0); }, 4, &EditorSelection::curvedWall, &cwall->x, &cwall->z,
          true,
          [] {
              return ED_Radius[4] == 12 && ED_CWallWidth == 1.5f && ED_Gap == 0.8f && ED_Rot == 0.3f &&
                     ED_Speed == -2;
          } },
        { "container", [] { ED_SelectContainer(0); }, 5, &EditorSelection::container, &con->x, &con->z, true,
          [] { return ED_Radius[5] == 8 && ED_Length == 12 && ED_Rot == 0.4f && ED_Speed == 0.5f; } },
        { "detail", [] { ED_SelectDetail(0); }, 6, &EditorSelection::detail, &detail->x, &detail->z, false,
          [] {
              return ED_Width == 3 && ED_Height == 4 && ED_Rot == 0.2f && ED_AnimSpeed == 0.3f &&
                     ED_AnimType == 2;
          } },
        { "door end B", [] { ED_SelectDoorEnd(0, 1); }, 7, &EditorSelection::doorEnd, &DOR_Doors[0].endB.x,
          &DOR_Doors[0].endB.z, true,
          [] {
              return ED_DoorType == 1 && ED_Radius[7] == 2.5f && ED_OnTime == 1.5f && ED_OffTime == 2.5f &&
                     ED_On == 1 && ED_Selection.door == 0;
          } },
        { "pod", [] { ED_SelectPod(0); }, 8, &EditorSelection::pod, &POD_Pods[0].x, &POD_Pods[0].z, true,
          [] {
              return ED_PodType == 2 && ED_Radius[8] == 7 && ED_Rot == 1.1f && ED_Pause == 2.0f &&
                     ED_Amount == 4;
          } },
        { "meter", [] { ED_SelectMeter(0); }, 9, &EditorSelection::meter, &MET_Meters[0].x, &MET_Meters[0].z,
          true, [] { return ED_Radius[9] == 6 && ED_Angle == 0.4f; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetFields();
        MOUSE_LeftPressed = 1;
        c.select();
        EXPECT_EQ(EditorTool, c.tool);
        EXPECT_NE(ED_Selection.*c.slot, -1);
        EXPECT_EQ(ED_DragX, c.x);
        EXPECT_EQ(ED_DragZ, c.z);
        EXPECT_TRUE(c.loaded());
        EXPECT_EQ(MOUSE_LeftPressed, c.takesPress ? 0 : 1);
        EXPECT_EQ(ED_Dragging, 0) << "a first pick never drags";
    }
    // An index outside the table selects nothing.
    ResetFields();
    ED_SelectSphere(BALL_Count);
    ED_SelectMeter(-1);
    ED_SelectWallPoint(0, 2);
    EXPECT_EQ(ED_DragX, nullptr);
    EXPECT_EQ(ED_Selection.sphere, -1);
}

// The first press on an object selects it and never moves it; a press on the selected object
// drags it until the button is up; a press on empty floor leaves nothing selected.
TEST_F(EditorTest, PressSelectsThenSecondPressDrags)
{
    Ball* ball = BALL_Add(BALL_TYPE_METAL, 0, 0, 4, false);
    ASSERT_NE(ball, nullptr);
    PressOnFloor(0, 0);
    ED_SelectSphere(0);
    EXPECT_EQ(ED_Selection.sphere, 0);
    EXPECT_EQ(ED_Dragging, 0);
    MOUSE_DX = 0.1f;
    ED_Drag();
    EXPECT_EQ(ball->position.x, 0.0f) << "the selecting press does not move it";

    MOUSE_LeftHeld = 0;
    MOUSE_LeftPressed = 0;
    ED_BeginPick();
    PressOnFloor(0, 0);
    ED_SelectSphere(0);
    EXPECT_EQ(ED_Dragging, 1);
    ED_Drag();
    EXPECT_NE(ball->position.x, 0.0f);

    MOUSE_LeftHeld = 0;
    MOUSE_LeftPressed = 0;
    ED_BeginPick();
    EXPECT_EQ(ED_Dragging, 0) << "released";
    PressOnFloor(30, 30);
    EXPECT_EQ(ED_Selection.sphere, -1) << "a press on empty floor drops the selection";
    EXPECT_EQ(ED_PrevSelection.sphere, 0);
    MOUSE_DX = 0;
}

// Ctrl restricts picking to the current tool's kind: with METERS a wall point over a meter is
// passed over; with DETAILS a ball above a detail does not take the detail's selection away.
TEST_F(EditorTest, CtrlPicksOnlyTheCurrentToolsKind)
{
    ASSERT_NE(WALL_Add(), nullptr);
    WALL_AddPoint(0, 0, 2);
    WALL_AddPoint(6, 0, 2);
    MET_Add(0, 0, 5, 0.3f);
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 0, 0, 4, false), nullptr);
    ASSERT_NE(DTL_Add("TEX_D_ARROW01", 0, 0, 5, 5, 0, 0), nullptr);
    KEY_Modifiers = 2;

    EditorTool = ED_TOOL_METERS;
    PressOnFloor(0, 0);
    ED_SelectWallPoint(0, 0);
    EXPECT_EQ(ED_Selection.wall, -1);
    EXPECT_EQ(MOUSE_LeftPressed, 1) << "the refused pick leaves the press to later objects";
    ED_SelectMeter(0);
    EXPECT_EQ(ED_Selection.meter, 0);

    EditorTool = ED_TOOL_DETAILS;
    PressOnFloor(0, 0);
    ED_SelectDetail(0);
    ED_SelectSphere(0);
    EXPECT_EQ(ED_Selection.detail, 0) << "the ball drawn later must not clear the detail";
    EXPECT_EQ(ED_Selection.sphere, -1);
    EXPECT_EQ(EditorTool, ED_TOOL_DETAILS);
    KEY_Modifiers = 0;

    // Without Ctrl any other kind drawn later replaces a detail.
    PressOnFloor(0, 0);
    ED_SelectDetail(0);
    ED_SelectSphere(0);
    EXPECT_EQ(ED_Selection.detail, -1);
    EXPECT_EQ(ED_Selection.sphere, 0);
    EXPECT_EQ(EditorTool, ED_TOOL_SPHERES);
}
