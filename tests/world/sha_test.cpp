// Shapes: the links of the types, making and deleting shapes with their member balls, the rigid
// correction (free, driven and fixed), the bars, and the editor view placing a shape by its record.
#include "pod_fixture.h"

// Holds shapes to their contract: a shape record owns balls in the shared ball table, and an
// update moves those balls back onto a rigid layout. Tests add a shape, disturb its balls or its
// record, run Update, and compare the result with ExpectOnLayout, which computes the layout
// independently from the type table. In play the balls determine the record's centre; in the
// editor view the record determines the balls.
struct ShapeTest : KindsTest
{
    Material* cross = nullptr;

    void SetUp() override
    {
        KindsTest::SetUp();
        cross = Quads("MTL_E00_CROSS3BY3", "SHADOW");
        ENV_Materials[ENV_CROSS3BY3] = cross;
    }

    // The pointers lead into the ball table itself, so moving a ball through them moves the real
    // member. Deleting balls shifts the table, after which they must be fetched again.
    static std::vector<Ball*> Members(const ShapeBody& s)
    {
        std::vector<Ball*> out;
        for (int k = 0; k < s.memberCount; k++)
            out.push_back(&BALL_Balls[s.members[k]]);
        return out;
    }

    static float Distance(const Ball* a, const Ball* b)
    {
        return hypotf(a->position.x - b->position.x, a->position.z - b->position.z);
    }

    // Every member where the rigid layout about the record's centre and angle puts it.
    static void ExpectOnLayout(const ShapeBody& s, float tolerance = 1e-3f)
    {
        const ShapeType& t = SHA_Types[s.type];
        const Vector d = { cosf(s.angle), 0.0f, sinf(s.angle) };
        // At angle 0, d is the world's +x and r its -z, so a member's gz runs along x and its gx
        // runs backwards along z.
        const Vector r = { d.z, 0.0f, -d.x };
        std::vector<Ball*> m = Members(s);
        for (size_t k = 0; k < m.size(); k++)
        {
            // Offsets count from the centroid, since the record's centre is the mean of the
            // members and not the table's origin. In an L of size 3, a member with gx -2 lies (-2
            // + 10/9) * 3, about -2.67, along r.
            float gx = (t.members[k].gx - t.centroidX) * s.size,
                  gz = (t.members[k].gz - t.centroidZ) * s.size;
            EXPECT_NEAR(m[k]->position.x, s.x + gx * r.x + gz * d.x, tolerance) << "member " << k;
            EXPECT_NEAR(m[k]->position.z, s.z + gx * r.z + gz * d.z, tolerance) << "member " << k;
        }
    }

    void Update()
    {
        SHA_Update();
        EndFrame();
    }
};

TEST_F(ShapeTest, LinksAndCentroidsOfEveryType)
{
    // A row of five members gives 5 * 4 / 2 = 10 pairs. The line has no second row, hence 0. The
    // L's centroid comes from five members at gx -2 and four at -1, 0, 1 and 2: a sum of -10 over
    // nine members.
    const struct
    {
        int type;
        int xLinks, zLinks;
        float cx, cz;
    } cases[] = {
        { SHA_TYPE_CROSS, 10, 10, 0.0f, 0.0f },
        { SHA_TYPE_LSHAPE, 10, 10, -10.0f / 9.0f, -10.0f / 9.0f },
        { SHA_TYPE_LINE, 10, 0, 0.0f, 0.0f },
        { SHA_TYPE_TSHAPE, 10, 10, 0.0f, -10.0f / 9.0f },
    };
    SHA_BuildLinks(); // a second run gives the same result
    for (const auto& c : cases)
    {
        const ShapeType& t = SHA_Types[c.type];
        EXPECT_EQ(t.xLinkCount, c.xLinks) << t.name;
        EXPECT_EQ(t.zLinkCount, c.zLinks) << t.name;
        EXPECT_FLOAT_EQ(t.centroidX, c.cx) << t.name;
        EXPECT_FLOAT_EQ(t.centroidZ, c.cz) << t.name;
        for (int k = 0; k < t.xLinkCount; k++)
        {
            const ShapeMember& a = t.members[t.xLinks[k].first];
            const ShapeMember& b = t.members[t.xLinks[k].second];
            // An x link joins two members of equal gx, the one with the lower gz first. The fixed
            // order gives the link a direction, from which an angle can be read without a
            // half-turn ambiguity.
            EXPECT_EQ(a.gx, b.gx);
            EXPECT_LT(a.gz, b.gz);
        }
        for (int k = 0; k < t.zLinkCount; k++)
            EXPECT_LT(t.members[t.zLinks[k].first].gx, t.members[t.zLinks[k].second].gx);
    }
    EXPECT_EQ(SHA_TypeByName("lshape"), SHA_TYPE_LSHAPE);
    EXPECT_EQ(SHA_TypeByName("TSHAPE"), SHA_TYPE_TSHAPE);
    EXPECT_EQ(SHA_TypeByName("Null"), SHA_TYPE_NULL);
    // An unknown name gives the same result as the null type, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(SHA_TypeByName("Square"), SHA_TYPE_NULL);
}

TEST_F(ShapeTest, ACrossOfSizeSixHasNineBallsSixApartUnderAThirtyUnitPlate)
{
    ShapeBody* s = SHA_Add(SHA_TYPE_CROSS, 10, 5, 6, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SHA_Last, s);
    SHA_SetColour(0.2f, 0.4f, 0.6f);
    ASSERT_EQ(BALL_Count, 9);
    std::vector<Ball*> m = Members(*s);
    for (Ball* b : m)
    {
        EXPECT_EQ(b->radius, 3.0f);
        EXPECT_EQ(b->shape, 0);
        EXPECT_EQ(b->type, BALL_TYPE_SHAPE);
        EXPECT_TRUE(b->spriteHidden) << "the plate shows the shape";
    }
    EXPECT_NEAR(m[0]->position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(m[0]->position.z, 5.0f, 1e-5f);
    EXPECT_NEAR(Distance(m[0], m[1]), 6.0f, 1e-4f);
    EXPECT_NEAR(Distance(m[1], m[2]), 6.0f, 1e-4f);
    EXPECT_NEAR(Distance(m[0], m[7]), 6.0f, 1e-4f);
    // Members 2 and 4 are the two ends of one bar, four spacings of 6 apart. The plate adds a ball
    // radius of 3 at each end, which makes 30.
    EXPECT_NEAR(Distance(m[2], m[4]), 24.0f, 1e-4f);

    Update();
    // This second update is not followed by EndFrame, so the plate's corners can still be read.
    // Exactly four corners means that one plate was drawn.
    SHA_Update();
    std::vector<PNCT_Vect> c = Corners(cross);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(hypotf(c[0].x - c[1].x, c[0].z - c[1].z), 30.0f, 1e-3f);
    EXPECT_NEAR(hypotf(c[0].x - c[2].x, c[0].z - c[2].z), 30.0f, 1e-3f);
    // Corners 0 and 3 lie diagonally opposite, so their midpoint is the plate's centre.
    EXPECT_NEAR((c[0].x + c[3].x) / 2.0f, 10.0f, 1e-3f);
    EXPECT_NEAR((c[0].z + c[3].z) / 2.0f, 5.0f, 1e-3f);
    EXPECT_EQ(Red(c[0].colour), (uint8_t)lroundf(0.2f * 255.0f));
}

TEST_F(ShapeTest, ShovedMembersReturnToTheRigidLayoutAboutTheirMean)
{
    for (int type : { SHA_TYPE_CROSS, SHA_TYPE_LINE, SHA_TYPE_LSHAPE })
    {
        // Emptying both tables gives each type a fresh start, with no balls left from the previous
        // one.
        BALL_Count = 0;
        SHA_Count = 0;
        ShapeBody* s = SHA_Add(type, -5, 8, 4, 0.7f, 0.0f);
        ASSERT_NE(s, nullptr);
        std::vector<Ball*> m = Members(*s);
        float mx = 0, mz = 0;
        for (Ball* b : m)
        {
            b->position.x += MATH_RandFloat(-0.6f, 1.2f);
            b->position.z += MATH_RandFloat(-0.6f, 1.2f);
            // The mean is taken after the shove, because the correction must keep the members' new
            // mean and not return them to where the shape was added.
            mx += b->position.x / (float)m.size();
            mz += b->position.z / (float)m.size();
        }
        Update();
        EXPECT_NEAR(s->x, mx, 1e-4f) << SHA_Types[type].name;
        EXPECT_NEAR(s->z, mz, 1e-4f) << SHA_Types[type].name;
        EXPECT_NEAR(s->angle, 0.7f, 0.2f) << SHA_Types[type].name;
        ExpectOnLayout(*s);
        // Once on the layout it stays there, angle and all.
        float angle = s->angle;
        Update();
        EXPECT_NEAR(s->angle, angle, 1e-4f);
        ExpectOnLayout(*s);
    }
}

TEST_F(ShapeTest, AFreeShapeTurnsWithAPushOnAnArmAndAFixedDrivenOneSpinsInPlace)
{
    ShapeBody* s = SHA_Add(SHA_TYPE_CROSS, 0, 0, 4, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    // At angle 0 the table's +z axis is the world's +x: member 8 is the tip of that arm, and a
    // push across it turns the shape toward +z.
    BALL_Balls[s->members[8]].position.z += 2.0f;
    Update();
    // A positive angle turns d from +x toward +z, the way the tip was pushed. The bounds check the
    // direction and rough size of the turn, not an exact angle.
    EXPECT_GT(s->angle, 0.02f);
    EXPECT_LT(s->angle, 0.5f);
    ExpectOnLayout(*s);

    ShapeBody* f = SHA_Add(SHA_TYPE_LINE, 20, 20, 3, 0.5f, 1.0f);
    ASSERT_NE(f, nullptr);
    f->fixed = 1;
    SetSeconds(0.02f);
    // 400 frames of 0.02 s make 8 seconds, more than a full turn, so a wrapped angle would fail.
    // Without the fixed centre the drift would add up to 400 * 0.3 = 120 units.
    for (int n = 0; n < 400; n++)
    {
        for (int k = 0; k < f->memberCount; k++)
            BALL_Balls[f->members[k]].position.x += 0.3f; // drift that the fixed centre undoes
        Update();
    }
    EXPECT_NEAR(f->angle, 0.5f + 8.0f, 1e-3f) << "one radian per second, not wrapped";
    EXPECT_EQ(f->x, 20.0f);
    EXPECT_EQ(f->z, 20.0f);
    ExpectOnLayout(*f);
}

TEST_F(ShapeTest, CoincidingMembersKeepTheAngle)
{
    ShapeBody* s = SHA_Add(SHA_TYPE_TSHAPE, 3, 3, 2, 1.2f, 0.0f);
    ASSERT_NE(s, nullptr);
    // With all members on one point, no link has a direction to measure. The old angle must
    // survive, and the members must still spread out again from it.
    for (Ball* b : Members(*s))
        b->position = Vector{ 3, 0, 3 };
    Update();
    EXPECT_FLOAT_EQ(s->angle, 1.2f);
    ExpectOnLayout(*s);
}

TEST_F(ShapeTest, BarsStopFreeBallsButNotTheirOwnMembers)
{
    ShapeBody* s = SHA_Add(SHA_TYPE_CROSS, 0, 0, 4, 0.0f, 0.0f);
    ASSERT_NE(s, nullptr);
    // At angle 0 the bar 6-8 runs along the world's x axis from (-8, 0) to (8, 0), through
    // members 5 and 6 at x -4 and -8: a ball crossing it between them is held on its side.
    Ball* free = BALL_Add(BALL_TYPE_METAL, -6, 0, 1, false);
    ASSERT_NE(free, nullptr);
    free->previous = Vector{ -6, 0, 3 };
    free->position = Vector{ -6, 0, 0.5f };
    SHA_Collide(free);
    // The bar's half-width 2 plus the ball's radius 1 gives 3. Round members alone would let the
    // ball sink to about 2.24 midway between them, so this value shows a flat bar.
    EXPECT_NEAR(fabsf(free->position.z), 2.0f + 1.0f, 1e-3f);
    EXPECT_GT(free->position.z, 0.0f);

    Ball* own = &BALL_Balls[s->members[1]];
    Vector before = own->position;
    SHA_Collide(own);
    EXPECT_EQ(own->position.x, before.x);
    EXPECT_EQ(own->position.z, before.z);
}

TEST_F(ShapeTest, DeletingTheFirstOfTwoShapesRenumbersTheSecond)
{
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 30, 30, 1, false), nullptr);
    ASSERT_NE(SHA_Add(SHA_TYPE_LINE, 0, 0, 2, 0, 0), nullptr);
    ASSERT_NE(BALL_Add(BALL_TYPE_METAL, -30, 30, 1, false), nullptr);
    ASSERT_NE(SHA_Add(SHA_TYPE_CROSS, 20, 0, 2, 0, 0), nullptr);
    ASSERT_EQ(BALL_Count, 16);
    // Before this the table holds a metal ball, five line members, a metal ball and nine cross
    // members. Removing the line moves the second metal ball from 6 to 1 and lowers the cross's
    // member indices by five, and the cross itself becomes shape 0.
    SHA_Delete(0);
    EXPECT_EQ(SHA_Count, 1);
    EXPECT_EQ(BALL_Count, 11);
    EXPECT_EQ(SHA_Shapes[0].type, SHA_TYPE_CROSS);
    // The link is checked from both sides: here by the balls that name the shape, below by the
    // members the shape lists.
    int owned = 0;
    for (int i = 0; i < BALL_Count; i++)
        owned += BALL_Balls[i].shape == 0;
    EXPECT_EQ(owned, 9);
    for (int k = 0; k < SHA_Shapes[0].memberCount; k++)
    {
        const Ball& b = BALL_Balls[SHA_Shapes[0].members[k]];
        EXPECT_EQ(b.shape, 0);
        EXPECT_EQ(b.type, BALL_TYPE_SHAPE);
    }
    EXPECT_EQ(BALL_Balls[0].shape, -1);
    EXPECT_EQ(BALL_Balls[1].shape, -1);
    Update();
    ExpectOnLayout(SHA_Shapes[0]);
    SHA_Delete(-1);
    EXPECT_EQ(SHA_Count, 1);
}

TEST_F(ShapeTest, AShapeIsMadeWholeOrNotAtAll)
{
    for (int i = 0; i < 92; i++)
        ASSERT_NE(BALL_Add(BALL_TYPE_METAL, 40, 0, 1, false), nullptr);
    // Nine more balls would make 101, which is refused, while the line's five below fit at 97. The
    // unchanged count shows that no partly made shape stays behind.
    EXPECT_EQ(SHA_Add(SHA_TYPE_CROSS, 0, 0, 2, 0, 0), nullptr);
    EXPECT_EQ(BALL_Count, 92);
    EXPECT_EQ(SHA_Count, 0);
    EXPECT_EQ(SHA_Last, nullptr);
    SHA_SetColour(0.1f, 0.1f, 0.1f); // changes no shape
    ShapeBody* line = SHA_Add(SHA_TYPE_LINE, 0, 0, 2, 0, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(BALL_Count, 97);
    // The colour set while there was no last shape is not saved up for the next one.
    EXPECT_EQ(line->colour[0], 0.5f);

    BALL_Count = 0;
    SHA_Count = 0;
    // Five lines use 25 balls, far from the ball limit, so the refusal of the sixth comes from the
    // shape table.
    for (int i = 0; i < 5; i++)
        ASSERT_NE(SHA_Add(SHA_TYPE_LINE, (float)i * 10.0f - 20.0f, 0, 2, 0, 0), nullptr);
    EXPECT_EQ(SHA_Add(SHA_TYPE_LINE, 0, 30, 2, 0, 0), nullptr) << "five shapes at most";
    EXPECT_EQ(BALL_Count, 25);
}

TEST_F(ShapeTest, InTheEditorViewTheRecordPlacesTheShape)
{
    ShapeBody* s = SHA_Add(SHA_TYPE_LSHAPE, 0, 0, 3, 0.3f, 2.0f);
    ASSERT_NE(s, nullptr);
    ED_Active = 1;
    // The members still stand around the origin here. In play their mean would pull the record
    // back, so this shows that the editor's values win, and the second update shows that they
    // hold.
    s->x = 12.0f;
    s->z = -7.0f;
    Update();
    Update();
    EXPECT_EQ(s->angle, 0.3f) << "no turning in the editor view";
    EXPECT_EQ(s->x, 12.0f);
    ExpectOnLayout(*s);
}
