// Blast marks: ageing and fading, the free slots, the full table and a missing material.
#include "pod_fixture.h"

TEST_F(KindsTest, BlastMarksFadeFromFiveToSevenSecondsAndFreeTheirSlot)
{
    Material* marks = Quads("MTL_BLASTMARK", "DETAIL");
    BLAST_Add(Vector{ 3, 0, 4 }, 15);
    SetSeconds(0.0f);
    BLAST_Draw();
    EXPECT_EQ(BLAST_Marks[0].age, 0.1f) << "paused: no ageing";
    std::vector<PNCT_Vect> c = Corners(marks);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(hypotf(c[0].x - c[1].x, c[0].z - c[1].z), 30.0f, 1e-3f);
    EXPECT_NEAR((c[0].x + c[3].x) / 2.0f, 3.0f, 1e-4f);
    EndFrame();
    const struct
    {
        float age;
        float brightness;
    } cases[] = { { 4.0f, 0.3f }, { 6.0f, 0.15f }, { 7.0f, 0.0f } };
    for (const auto& k : cases)
    {
        BLAST_Marks[0].age = k.age;
        BLAST_Draw();
        c = Corners(marks);
        ASSERT_EQ(c.size(), 4u) << k.age;
        EXPECT_NEAR(Red(c[0].colour), k.brightness * 255.0f, 1.0f) << k.age;
        EndFrame();
    }
    SetSeconds(0.02f);
    BLAST_Marks[0].age = 7.0f;
    BLAST_Draw();
    EXPECT_EQ(BLAST_Marks[0].age, 0.0f) << "freed once past seven seconds";
    EXPECT_EQ(QuadCount(marks), 0);

    // The 21st mark while twenty are live is dropped.
    for (int i = 0; i < BLAST_MAX_MARKS; i++)
        BLAST_Add(Vector{ (float)i, 0, 0 }, 5);
    BLAST_Add(Vector{ 99, 0, 0 }, 5);
    for (const BlastMark& m : BLAST_Marks)
        EXPECT_NE(m.x, 99.0f);
    // Without its material a mark still ages out.
    MTL_Init();
    for (BlastMark& m : BLAST_Marks)
        m.age = 6.99f;
    BLAST_Draw();
    for (const BlastMark& m : BLAST_Marks)
        EXPECT_EQ(m.age, 0.0f);
}
