// The editor's panels as a player clicks them: the field rows with the step factor and the
// bounds, rows that share ids, the write-back into the selected object, the time limit, the
// detail order buttons, the tool buttons and the environment search.
#include "editor/ed_fixture.h"

namespace {
constexpr float MINUS = 0.79f, PLUS = 0.93f;

struct RowCase
{
    const char* name;
    int kind; // the tool whose object is selected
    int row;
    float x;
    int modifiers;
    float* field;
    float start;
    float expected;
};
} // namespace

// One object of each kind at the centre, the one of the given tool selected.
static void SelectKind(int tool)
{
    switch (tool)
    {
    case ED_TOOL_SPHERES:
        BALL_Add(BALL_TYPE_METAL, 0, 0, 4, false);
        ED_SelectSphere(BALL_Count - 1);
        break;
    case ED_TOOL_CWALLS:
        CWA_Add(0, 0, 15, 2, 0, 0, 0);
        ED_SelectCWall(CWA_Count - 1);
        break;
    case ED_TOOL_CONTAINERS:
        CON_Add(0, 0, 10, 10, 0, 0, "");
        ED_SelectContainer(CON_ContainerCount - 1);
        break;
    case ED_TOOL_DETAILS:
        DTL_Add("TEX_D_ARROW01", 0, 0, 5, 5, 0, 0);
        ED_SelectDetail(DTL_Count - 1);
        break;
    case ED_TOOL_DOORS:
        DOR_Add(0, VEC_Make(-3, 0, 0), VEC_Make(3, 0, 0), 3, 0, 0, false);
        ED_SelectDoorEnd(DOR_Count - 1, 0);
        break;
    case ED_TOOL_PODS:
        POD_Add(0, 0, 0, 10, 0, 0, 1, 1);
        ED_SelectPod(POD_Count - 1);
        break;
    case ED_TOOL_METERS:
        MET_Add(0, 0, 10, 0.1f);
        ED_SelectMeter(MET_Count - 1);
        break;
    default:
        break;
    }
}

// A click on "-" or "+" of a row, plain, with Ctrl (x10) and with Shift (x0.1), and the value
// after the bounds. Rows high in a panel handle their click at once, so a later row with the same
// id is untouched (door On after the door type, detail Rot after A-Speed and A-Type).
TEST_F(EditorTest, FieldRowsStepAndBound)
{
    float doorType = 0;
    const float pi = 3.14159265f;
    const RowCase cases[] = {
        { "radius plain", 1, 1, PLUS, 0, &ED_Radius[1], 4, 4.1f },
        { "radius ctrl", 1, 1, PLUS, 2, &ED_Radius[1], 4, 5 },
        { "radius shift", 1, 1, PLUS, 1, &ED_Radius[1], 4, 4.01f },
        { "radius shift wins", 1, 1, PLUS, 3, &ED_Radius[1], 4, 4.01f },
        { "radius at least 1", 1, 1, MINUS, 0, &ED_Radius[1], 1.05f, 1 },
        { "cwall width at least 0.5", 4, 0, MINUS, 2, &ED_CWallWidth, 1.2f, 0.5f },
        { "cwall gap at most 6", 4, 2, PLUS, 2, &ED_Gap, 5.5f, 6 },
        { "door on time", 7, 1, PLUS, 0, &ED_OnTime, 0, 0.1f },
        { "door off time at least 0", 7, 2, MINUS, 0, &ED_OffTime, 0.05f, 0 },
        { "meter angle", 9, 0, PLUS, 2, &ED_Angle, 0.1f, 1.1f },
        { "meter angle at most pi/2", 9, 0, PLUS, 2, &ED_Angle, 1.1f, 1.5707964f },
        { "animation speed at least 0.01", 6, 3, MINUS, 0, &ED_AnimSpeed, 0.01f, 0.01f },
        { "detail rot wraps", 6, 10, MINUS, 0, &ED_Rot, 0.05f, 0.05f - 0.1f + 2 * pi },
        { "container speed at most 7", 5, 7, PLUS, 2, &ED_Speed, 6.5f, 7 },
        { "container length", 5, 2, MINUS, 1, &ED_Length, 10, 9.99f },
        { "pod pause at least 0.3", 8, 2, MINUS, 2, &ED_Pause, 1, 0.3f },
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LVL_Clear();
        ResetFields();
        SelectKind(c.kind);
        ASSERT_EQ(EditorTool, c.kind);
        float animSpeed = ED_AnimSpeed;
        doorType = (float)ED_DoorType;
        *c.field = c.start;
        KEY_Modifiers = c.modifiers;
        Click(c.x, Row(c.row));
        KEY_Modifiers = 0;
        EXPECT_NEAR(*c.field, c.expected, 1e-4f);
        if (c.kind == ED_TOOL_DOORS)
        {
            EXPECT_EQ((float)ED_DoorType, doorType);
        }
        if (c.field == &ED_Rot)
        {
            EXPECT_EQ(ED_AnimSpeed, animSpeed);
        }
    }

    // Integer rows: the animation type cycles, the amount ignores the step factor and has no bound,
    // the door type stops at its ends.
    struct IntCase
    {
        const char* name;
        int kind, row;
        float x;
        int modifiers;
        int* field;
        int start, expected;
    } ints[] = {
        { "animation type below 0", 6, 4, MINUS, 0, &ED_AnimType, 0, 2 },
        { "animation type above 2", 6, 4, PLUS, 0, &ED_AnimType, 2, 0 },
        { "amount below 0 with ctrl", 8, 3, MINUS, 2, &ED_Amount, 0, -1 },
        { "door type", 7, 0, 0.937f, 0, &ED_DoorType, 0, 1 },
        { "door type at most 1", 7, 0, 0.937f, 0, &ED_DoorType, 1, 1 },
    };
    for (const IntCase& c : ints)
    {
        SCOPED_TRACE(c.name);
        LVL_Clear();
        ResetFields();
        SelectKind(c.kind);
        *c.field = c.start;
        KEY_Modifiers = c.modifiers;
        Click(c.x, Row(c.row));
        KEY_Modifiers = 0;
        EXPECT_EQ(*c.field, c.expected);
    }
}

// With nothing selected the sphere tool shows its type chooser only, within Metal..Hover.
TEST_F(EditorTest, TypeChooserWithNothingSelected)
{
    ED_SphereType = BALL_TYPE_METAL;
    Click(MINUS, Row(0));
    EXPECT_EQ(ED_SphereType, BALL_TYPE_METAL);
    Click(PLUS, Row(0));
    EXPECT_EQ(ED_SphereType, BALL_TYPE_RED);
    EditorTool = ED_TOOL_SHAPES;
    ED_ShapeType = SHA_TYPE_TSHAPE;
    Click(PLUS, Row(0));
    EXPECT_EQ(ED_ShapeType, SHA_TYPE_TSHAPE);
}

// The fields go into the selected object every frame; a wall point's radius is its own, SET ALL
// gives every point of the wall that radius; a Move sphere switched on starts following at once.
TEST_F(EditorTest, WriteBackIntoTheSelectedObject)
{
    Ball* ball = BALL_Add(BALL_TYPE_MOVE, 10, 10, 4, false);
    ASSERT_NE(ball, nullptr);
    ED_SelectSphere(0);
    ED_Radius[1] = 6;
    ED_On = 1;
    EditorFrame(0, 0, false, false);
    EXPECT_EQ(ball->radius, 6);
    EXPECT_EQ(ball->baseRadius, 6);
    EXPECT_EQ(ball->on, 1);
    EXPECT_EQ(ball->followsPointer, 1) << "the state follows the on flag at once";

    ASSERT_NE(WALL_Add(), nullptr);
    WALL_AddPoint(0, 0, 2);
    WALL_AddPoint(5, 0, 2);
    WALL_AddPoint(9, 0, 2);
    ED_SelectWallPoint(0, 1);
    ED_Radius[3] = 3;
    ED_Colour[2] = 0.8f;
    EditorFrame(0, 0, false, false);
    EXPECT_EQ(WALL_Lines[0].points[0].radius, 2);
    EXPECT_EQ(WALL_Lines[0].points[1].radius, 3);
    EXPECT_EQ(WALL_Lines[0].colour[2], 0.8f);
    Click(0.86f, Row(1)); // SET ALL
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(WALL_Lines[0].points[i].radius, 3);

    MET_Add(0, 0, 10, 0.1f);
    ED_SelectMeter(0);
    ED_Radius[9] = 12;
    ED_Angle = 0.5f;
    POD_Add(0, 20, 0, 10, 0, 0, 1, 1);
    EditorFrame(0, 0, false, false);
    EXPECT_EQ(MET_Meters[0].radius, 12);
    EXPECT_EQ(MET_Meters[0].limit, 0.5f);
    EXPECT_EQ(POD_Pods[0].radius, 10) << "only the selected object changes";

    // Hidden panels write nothing back and leave the level's gravity alone; the limit floor holds.
    KEY_LastKey = 'H';
    EditorFrame(0, 0, false, false);
    ED_Radius[9] = 20;
    LVL_CurrentGravity = VEC_Make(1, 0, 0);
    LVL_Gravity = VEC_Make(0, 0, 1);
    LVL_TimeLimit = 2;
    EditorFrame(0, 0, false, false);
    EXPECT_EQ(MET_Meters[0].radius, 12);
    EXPECT_EQ(LVL_Gravity.z, 1);
    EXPECT_EQ(LVL_TimeLimit, 5);
    KEY_LastKey = 'H';
    EditorFrame(0, 0, false, false);
    EXPECT_EQ(MET_Meters[0].radius, 20);
    EXPECT_EQ(LVL_Gravity.x, 1);
}

// The time limit moves by the integer part of the step: nothing with Shift, 10 with Ctrl, and
// never stays below 5.
TEST_F(EditorTest, TimeLimitButtons)
{
    LVL_TimeLimit = 20;
    KEY_Modifiers = 1;
    Click(0.18f, 0.85f);
    EXPECT_EQ(LVL_TimeLimit, 20);
    KEY_Modifiers = 2;
    Click(0.18f, 0.85f);
    EXPECT_EQ(LVL_TimeLimit, 30);
    Click(0.04f, 0.85f);
    Click(0.04f, 0.85f);
    Click(0.04f, 0.85f);
    KEY_Modifiers = 0;
    EXPECT_EQ(LVL_TimeLimit, 5);
    Click(0.18f, 0.85f);
    EXPECT_EQ(LVL_TimeLimit, 6);
}

// TOP on the last detail and BOTTOM on the first change nothing; TOP on the first moves it to the
// end and the selection and its drag targets follow it.
TEST_F(EditorTest, DetailOrderButtonsKeepTheSelection)
{
    for (int i = 0; i < 3; i++)
        ASSERT_NE(DTL_Add("TEX_D_ARROW01", (float)i, 0, 5, 5, 0, 0), nullptr);
    const float TOP = Row(1), BOTTOM = Row(2);
    ED_SelectDetail(2);
    Click(0.86f, TOP);
    EXPECT_EQ(ED_Selection.detail, 2);
    EXPECT_EQ(DTL_Details[2].x, 2);
    ED_SelectDetail(0);
    Click(0.86f, BOTTOM);
    EXPECT_EQ(ED_Selection.detail, 0);
    EXPECT_EQ(DTL_Details[0].x, 0);
    Click(0.86f, TOP);
    EXPECT_EQ(ED_Selection.detail, 2);
    EXPECT_EQ(DTL_Details[2].x, 0);
    EXPECT_EQ(DTL_Details[0].x, 1);
    EXPECT_EQ(ED_DragX, &DTL_Details[2].x);
}

// A tool button of another kind drops the selection; the panel then shows the new tool's chooser.
TEST_F(EditorTest, ToolButtonDropsTheSelection)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 0, 0, 4, false), nullptr);
    ED_SelectSphere(0);
    Click(0.1f, Row(0)); // SPHERES again
    EXPECT_EQ(ED_Selection.sphere, 0);
    Click(0.1f, Row(1)); // SHAPES
    EXPECT_EQ(EditorTool, ED_TOOL_SHAPES);
    EXPECT_EQ(ED_Selection.sphere, -1);
    EXPECT_EQ(ED_DragX, nullptr);
}

// The environment search steps over missing numbers, wraps within 0..99 and ends after 100 tries.
TEST_F(EditorTest, EnvironmentSearch)
{
    struct
    {
        std::vector<int> present;
        int current, direction, expected;
    } cases[] = {
        { { 0, 3, 7 }, 3, 1, 7 }, { { 0, 3, 7 }, 7, 1, 0 }, { { 0, 3, 7 }, 0, -1, 7 },
        { { 3 }, 3, 1, 3 },       { {}, 4, 1, 4 },          { {}, 4, -1, 4 },
    };
    for (const auto& c : cases)
    {
        memset(ENV_Exists, 0, sizeof ENV_Exists);
        for (int e : c.present)
            ENV_Exists[e] = 1;
        EXPECT_EQ(ED_NextEnvironment(c.current, c.direction), c.expected) << c.current << " " << c.direction;
    }
}

// Each kind takes the fields the panel edits: a table of kinds, each selected, its fields changed
// and one frame run.
TEST_F(EditorTest, WriteBackPerKind)
{
    ASSERT_NE(SHA_Add(SHA_TYPE_CROSS, 20, 0, 6, 0, 0), nullptr);
    CWA_Add(0, 0, 15, 2, 0, 0, 0);
    CON_Add(0, 0, 10, 10, 0, 0, "");
    DTL_Add("TEX_D_ARROW01", 0, 0, 5, 5, 0, 0);
    DOR_Add(0, VEC_Make(-3, 0, 0), VEC_Make(3, 0, 0), 3, 0, 0, false);
    POD_Add(0, 0, 0, 10, 0, 0, 1, 1);
    struct
    {
        const char* name;
        void (*select)();
        bool (*took)();
    } cases[] = {
        { "shape", [] { ED_SelectShape(0); },
          [] {
              const ShapeBody& s = SHA_Shapes[0];
              return s.size == 7 && s.angle == 1 && s.speed == 2 && s.fixed == 1 && s.colour[1] == 0.25f;
          } },
        { "curved wall", [] { ED_SelectCWall(0); },
          [] {
              const CurvedWall& c = CWA_Walls[0];
              return c.radius == 7 && c.width == 3 && c.gap == 1.5f && c.rot == 1 && c.speed == 2 &&
                     c.colour[1] == 0.25f;
          } },
        { "container", [] { ED_SelectContainer(0); },
          [] {
              const Container& c = CON_Containers[0];
              return c.radius == 7 && c.length == 12 && c.rot == 1 && c.speed == 2 && c.colour[1] == 0.25f;
          } },
        { "detail", [] { ED_SelectDetail(0); },
          [] {
              const Detail& d = DTL_Details[0];
              return d.width == 3 && d.height == 4 && d.rot == 1 && d.speed == 2 && d.colour[1] == 0.25f &&
                     d.animSpeed == 0.5f && d.animType == 1;
          } },
        { "door", [] { ED_SelectDoorEnd(0, 0); },
          [] {
              const Door& d = DOR_Doors[0];
              return d.radius == 7 && d.on == 1 && d.onTime == 1.5f && d.offTime == 2.5f && d.type == 1;
          } },
        { "pod", [] { ED_SelectPod(0); },
          [] {
              const Pod& p = POD_Pods[0];
              return p.radius == 7 && p.rot == 1 && p.speed == 2 && p.pause == 0.5f && p.amount == 3;
          } },
    };
    for (const auto& c : cases)
    {
        c.select();
        ED_Radius[EditorTool] = 7;
        ED_Rot = 1;
        ED_Speed = 2;
        ED_Fixed = 1;
        ED_Colour[1] = 0.25f;
        ED_CWallWidth = 3;
        ED_Gap = 1.5f;
        ED_Length = 12;
        ED_Width = 3;
        ED_Height = 4;
        ED_AnimSpeed = 0.5f;
        ED_AnimType = 1;
        ED_On = 1;
        ED_OnTime = 1.5f;
        ED_OffTime = 2.5f;
        ED_DoorType = 1;
        ED_Pause = 0.5f;
        ED_Amount = 3;
        EditorFrame(0, 0, false, false);
        EXPECT_TRUE(c.took()) << c.name;
    }
}
