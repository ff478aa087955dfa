// Tracked blocks and the frame allocator: block boundaries, alignment and reuse after a reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/mem.h"

TEST(FrameMemory, BlockBoundaries)
{
    MEM_F_Init();
    MEM_F_Reset();
    unsigned char* whole = (unsigned char*)MEM_F_Alloc(1023);
    EXPECT_NE(whole, nullptr); // 1023 bytes fit an empty block
    EXPECT_EQ(MEM_F_Alloc(1024), nullptr);
    EXPECT_EQ(MEM_F_Alloc(5000), nullptr);
    EXPECT_EQ(MEM_F_Alloc(0), nullptr);
    EXPECT_EQ(MEM_F_Alloc(-8), nullptr);

    MEM_F_Reset();
    unsigned char* a = (unsigned char*)MEM_F_Alloc(512);
    unsigned char* b = (unsigned char*)MEM_F_Alloc(512);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a, whole);                 // the first block again
    EXPECT_TRUE(b < a || b >= a + 1024); // the second one came from another block
}

TEST(FrameMemory, StartsAreAlignedAndBlocksReused)
{
    MEM_F_Init();
    const int sizes[] = { 1, 3, 17, 100, 5, 700, 64, 900, 15, 1000, 2 };
    std::vector<void*> first;
    MEM_F_Reset();
    for (int size : sizes)
    {
        void* p = MEM_F_Alloc(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((uintptr_t)p % 16, 0u) << size;
        first.push_back(p);
    }
    for (size_t i = 0; i < first.size(); i++) // requests never overlap
        for (size_t j = i + 1; j < first.size(); j++)
        {
            unsigned char* x = (unsigned char*)first[i];
            unsigned char* y = (unsigned char*)first[j];
            EXPECT_TRUE(x + sizes[i] <= y || y + sizes[j] <= x);
        }

    // The next frame with the same requests gets the same memory and makes no new block.
    int blocks = MEM_LiveBlocks();
    MEM_F_Reset();
    for (size_t i = 0; i < first.size(); i++)
        EXPECT_EQ(MEM_F_Alloc(sizes[i]), first[i]);
    EXPECT_EQ(MEM_LiveBlocks(), blocks);
}

TEST(TrackedMemory, CopiesAndCounts)
{
    int before = MEM_LiveBlocks();
    EXPECT_EQ(MEM_StrDup(""), nullptr);
    EXPECT_EQ(MEM_WStrDup(u""), nullptr);
    EXPECT_EQ(MEM_LiveBlocks(), before);

    char* narrow = MEM_StrDup("abc");
    char16_t* wide = MEM_WStrDup(u"\u20ACd");
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(narrow, "abc");
    EXPECT_EQ(std::u16string(wide), u"\u20ACd");
    unsigned char* zeroed = (unsigned char*)MEM_AllocZero(64, "test");
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(zeroed[i], 0);
    EXPECT_EQ(MEM_LiveBlocks(), before + 3);

    MEM_Free(narrow, "test");
    MEM_Free(wide, "test");
    MEM_Free(zeroed, nullptr);
    MEM_Free(nullptr, "test"); // frees nothing
    EXPECT_EQ(MEM_LiveBlocks(), before);
}
