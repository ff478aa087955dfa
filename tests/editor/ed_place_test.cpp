// Placing in the editor: the grid keys, the snap onto the polar grid, the drawn grid bands, the
// drag in the current gravity's frame, Insert and Delete per tool.
#include "editor/ed_fixture.h"

// G toggles the grid; a digit with exactly Ctrl sets the rings, with any other modifiers the
// spokes; a count of 1 reads back as 0 from the next frame.
TEST_F(EditorTest, GridKeys)
{
    struct
    {
        int key, modifiers;
        int rings, spokes;
    } cases[] = {
        { '7', 0, 4, 7 }, { '7', 2, 7, 4 }, { '7', 1, 4, 7 }, { '7', 3, 4, 7 }, { '0', 2, 0, 4 },
    };
    for (const auto& c : cases)
    {
        ED_GridRings = ED_GridSpokes = 4;
        KEY_LastKey = c.key;
        KEY_Modifiers = c.modifiers;
        ED_GridKeys();
        EXPECT_EQ(ED_GridRings, c.rings) << (char)c.key << " " << c.modifiers;
        EXPECT_EQ(ED_GridSpokes, c.spokes) << (char)c.key << " " << c.modifiers;
    }
    KEY_Modifiers = 0;
    LVL_GridOn = 0;
    KEY_LastKey = 'G';
    ED_GridKeys();
    EXPECT_EQ(LVL_GridOn, 1);
    KEY_LastKey = '1';
    ED_GridKeys();
    EXPECT_EQ(ED_GridSpokes, 1);
    ED_DrawGrid();
    EXPECT_EQ(ED_GridSpokes, 0);
}

TEST_F(EditorTest, SnapToGrid)
{
    struct
    {
        int spokes, rings;
        float x, z, ex, ez;
    } cases[] = {
        { 4, 4, 10, 1, 14.25f, 0 },     // both
        { 4, 4, 0, 0, 0, 0 },           // the centre stays
        { 0, 4, 6, 8, 8.55f, 11.4f },   // spokes off: the angle stays, the distance 10 -> 14.25
        { 0, 0, 3, 4, 3, 4 },           // both off
        { 4, 0, -1, 5, 0, 5.0990195f }, // rings off: onto the +z spoke at the same distance
    };
    for (const auto& c : cases)
    {
        float x = c.x, z = c.z;
        ED_DragX = &x;
        ED_DragZ = &z;
        ED_GridSpokes = c.spokes;
        ED_GridRings = c.rings;
        ED_SnapToGrid();
        EXPECT_NEAR(x, c.ex, 1e-3f) << c.x << "," << c.z << " " << c.spokes << "/" << c.rings;
        EXPECT_NEAR(z, c.ez, 1e-3f) << c.x << "," << c.z << " " << c.spokes << "/" << c.rings;
    }
    ED_ClearSelection();
    ED_SnapToGrid(); // nothing selected: nothing to do
}

// The grid draws spokes and rings as grey bands, turned by the heading.
TEST_F(EditorTest, GridBandsOnTheDevice)
{
    LVL_GridOn = 1;
    ED_GridSpokes = 4;
    ED_GridRings = 3;
    LVL_Heading = 0;
    quads.clear();
    ED_DrawGrid();
    ASSERT_EQ(quads.size(), 4u + 3u * 32u);
    for (const DrawnQuad& q : quads)
    {
        EXPECT_EQ(q.blend, 2);
        EXPECT_EQ(q.Red(), (uint8_t)(0.15f * 255));
    }
    // Spoke 0 runs from the centre to the right off the screen; ring 0 has no size.
    const DrawnQuad& spoke = quads[0];
    EXPECT_NEAR((spoke.v[0].x + spoke.v[1].x) / 2 / CFG_Width, 0.5f, 1e-3f);
    EXPECT_GT(spoke.v[2].x / CFG_Width, 1.0f);
    EXPECT_NEAR(quads[4].v[0].x / CFG_Width, quads[4].v[2].x / CFG_Width, 1e-3f);
    // Turned by a quarter: spoke 0 runs up the screen.
    LVL_Heading = 3.14159265f / 2;
    quads.clear();
    ED_DrawGrid();
    EXPECT_LT(quads[0].v[2].y / CFG_Height, 0.0f);
    // Paused or with the grid off nothing is drawn.
    PLAY_Paused = 1;
    quads.clear();
    ED_DrawGrid();
    EXPECT_TRUE(quads.empty());
    PLAY_Paused = 0;
    LVL_Heading = 0;
}

// The mouse's move becomes a floor move in the frame of the current gravity: the same move of the
// mouse goes the other way on the floor when gravity is turned round.
TEST_F(EditorTest, DragFollowsTheCurrentGravity)
{
    CFG_Width = 800;
    CFG_Height = 800;
    struct
    {
        Vector gravity;
        float dx, dz;
    } cases[] = {
        { VEC_Make(0, 0, 1), 12.5f, -12.5f },
        { VEC_Make(0, 0, -1), -12.5f, 12.5f },
        { VEC_Make(1, 0, 0), -12.5f, -12.5f },
    };
    for (const auto& c : cases)
    {
        LVL_CurrentGravity = c.gravity;
        float dx, dz;
        ED_DragVector(0.1f, 0.1f, &dx, &dz);
        EXPECT_NEAR(dx, c.dx, 1e-4f) << c.gravity.x << "," << c.gravity.z;
        EXPECT_NEAR(dz, c.dz, 1e-4f) << c.gravity.x << "," << c.gravity.z;
    }
    LVL_CurrentGravity = VEC_Make(0, 0, 1);

    // Ctrl takes the whole wall along; without it only the point moves.
    ASSERT_NE(WALL_Add(), nullptr);
    WALL_AddPoint(0, 0, 2);
    WALL_AddPoint(6, 0, 2);
    ED_SelectWallPoint(0, 1);
    ED_Dragging = 1;
    MOUSE_DX = 0.1f;
    MOUSE_DY = 0;
    ED_Drag();
    EXPECT_NEAR(WALL_Lines[0].points[0].x, 0, 1e-4f);
    EXPECT_NEAR(WALL_Lines[0].points[1].x, 18.5f, 1e-4f);
    KEY_Modifiers = 2;
    ED_Drag();
    KEY_Modifiers = 0;
    EXPECT_NEAR(WALL_Lines[0].points[0].x, 12.5f, 1e-4f);
    EXPECT_NEAR(WALL_Lines[0].points[1].x, 31, 1e-4f);
    MOUSE_DX = 0;
}

// Insert makes one object of the current tool at the pointer from the fields; nothing with a wall
// point selected; a full wall table gets no stray points.
TEST_F(EditorTest, InsertPerTool)
{
    struct
    {
        int tool;
        int* count;
    } cases[] = {
        { 1, &BALL_Count }, { 2, &SHA_Count },          { 3, &WALL_Count },
        { 4, &CWA_Count },  { 5, &CON_ContainerCount }, { 6, &DTL_Count },
        { 7, &DOR_Count },  { 8, &POD_Count },          { 9, &MET_Count },
    };
    for (const auto& c : cases)
    {
        int before = *c.count;
        EditorTool = c.tool;
        ED_Insert(10, -5);
        EXPECT_EQ(*c.count, before + 1) << "tool " << c.tool;
        EXPECT_EQ(ED_Selection.sphere, -1) << "the new object is not selected";
    }
    EXPECT_EQ(BALL_Balls[0].type, BALL_TYPE_METAL);
    EXPECT_EQ(BALL_Balls[0].position.x, 10);
    ASSERT_EQ(WALL_Lines[0].pointCount, 2);
    EXPECT_EQ(WALL_Lines[0].points[0].x, 7);
    EXPECT_EQ(WALL_Lines[0].points[1].x, 13);
    EXPECT_EQ(WALL_Lines[0].points[0].z, -5);
    EXPECT_STREQ(DTL_Details[0].textureName, "TEX_D_ARROW01");

    // A wall point selected: nothing.
    ED_SelectWallPoint(0, 0);
    EditorTool = ED_TOOL_SPHERES;
    int balls = BALL_Count;
    ED_Insert(0, 0);
    EXPECT_EQ(BALL_Count, balls);

    // A selected detail is copied with its texture, colour and animation.
    strcpy(DTL_Details[0].textureName, "TEX_D_STAR01");
    ED_SelectDetail(0);
    ED_Colour[0] = 0.9f;
    ED_AnimType = 1;
    ED_Insert(20, 20);
    ASSERT_EQ(DTL_Count, 2);
    EXPECT_STREQ(DTL_Details[1].textureName, "TEX_D_STAR01");
    EXPECT_EQ(DTL_Details[1].colour[0], 0.9f);
    EXPECT_EQ(DTL_Details[1].animType, 1);

    // A full wall table: the last wall keeps its points.
    while (WALL_Count < WALL_CAPACITY)
    {
        ASSERT_NE(WALL_Add(), nullptr);
        WALL_AddPoint(0, 0, 1);
        WALL_AddPoint(1, 0, 1);
    }
    ED_ClearSelection();
    EditorTool = ED_TOOL_WALLS;
    ED_Insert(0, 0);
    EXPECT_EQ(WALL_Count, (int)WALL_CAPACITY);
    EXPECT_EQ(WALL_Lines[WALL_CAPACITY - 1].pointCount, 2);
}

// Delete removes the selected object of each kind and drops the selection; a wall loses only its
// selected point while it keeps two, else the whole wall goes.
TEST_F(EditorTest, DeletePerKindAndWallPoints)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 0, 0, 4, false), nullptr);
    ASSERT_NE(SHA_Add(SHA_TYPE_CROSS, 20, 0, 6, 0, 0), nullptr);
    CWA_Add(0, 0, 15, 2, 0, 0, 0);
    CON_Add(0, 0, 10, 10, 0, 0, "");
    DTL_Add("TEX_D_ARROW01", 0, 0, 5, 5, 0, 0);
    DOR_Add(0, VEC_Make(-3, 0, 0), VEC_Make(3, 0, 0), 3, 0, 0, false);
    POD_Add(0, 0, 0, 10, 0, 0, 1, 1);
    MET_Add(0, 0, 10, 0.1f);
    struct
    {
        const char* name;
        void (*select)();
        int* count;
    } cases[] = {
        { "sphere", [] { ED_SelectSphere(0); }, &BALL_Count },
        { "shape with its balls", [] { ED_SelectShape(0); }, &SHA_Count },
        { "curved wall", [] { ED_SelectCWall(0); }, &CWA_Count },
        { "container", [] { ED_SelectContainer(0); }, &CON_ContainerCount },
        { "detail", [] { ED_SelectDetail(0); }, &DTL_Count },
        { "door", [] { ED_SelectDoorEnd(0, 1); }, &DOR_Count },
        { "pod", [] { ED_SelectPod(0); }, &POD_Count },
        { "meter", [] { ED_SelectMeter(0); }, &MET_Count },
    };
    for (const auto& c : cases)
    {
        c.select();
        int before = *c.count;
        KEY_LastKey = VK_DELETE;
        ED_Delete();
        EXPECT_EQ(*c.count, before - 1) << c.name;
        EXPECT_EQ(ED_DragX, nullptr) << c.name;
        EXPECT_EQ(KEY_LastKey, 0) << c.name;
    }
    EXPECT_EQ(BALL_Count, 0) << "the shape's member balls went with it";

    ASSERT_NE(WALL_Add(), nullptr);
    WALL_AddPoint(0, 0, 1);
    WALL_AddPoint(5, 0, 2);
    WALL_AddPoint(9, 0, 3);
    ED_SelectWallPoint(0, 1);
    ED_Delete();
    ASSERT_EQ(WALL_Count, 1);
    ASSERT_EQ(WALL_Lines[0].pointCount, 2);
    EXPECT_EQ(WALL_Lines[0].points[1].x, 9);
    ED_SelectWallPoint(0, 0);
    ED_Delete();
    EXPECT_EQ(WALL_Count, 0);
    ED_Delete(); // nothing selected
}

// Shift settles the selected sphere: it comes to rest outside the sphere it overlapped and inside
// the arena; without Shift or without a sphere selected nothing moves.
TEST_F(EditorTest, ShiftSettlesTheSelectedSphere)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 0, 0, 4, false), nullptr);
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 1, 0, 4, false), nullptr);
    ED_SelectSphere(1);
    BALL_Balls[1].velocity = VEC_Make(5, 0, 5);
    ED_Settle();
    EXPECT_EQ(BALL_Balls[1].position.x, 1) << "no Shift";
    KEY_Modifiers = 1;
    ED_Settle();
    KEY_Modifiers = 0;
    const Ball& a = BALL_Balls[0];
    const Ball& b = BALL_Balls[1];
    float d = std::hypot(a.position.x - b.position.x, a.position.z - b.position.z);
    EXPECT_GE(d, 8 - 1e-3f);
    EXPECT_EQ(b.velocity.x, 0);
    EXPECT_EQ(b.velocity.z, 0);
}
