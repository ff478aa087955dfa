// Floor details: frames from the texture's shape, the three animations, turning (not in the editor
// view), the texture fallback and cut names, binding, reordering and the full table.
#include "pod_fixture.h"

struct DetailTest : KindsTest
{
    // A texture slot filled by hand: a name and the source image's size.
    static int Texture(int slot, const char* name, float width, float height, bool alpha = false)
    {
        TEX_SetSlotName(slot, name);
        TEX_Slots[slot].width = width;
        TEX_Slots[slot].height = height;
        TEX_Slots[slot].hasAlpha = alpha;
        return slot;
    }

    // One detail pass; the frame the single detail showed, read from its texture coordinates.
    static int Frame(const Detail& d)
    {
        DTL_Draw();
        return (int)lroundf(WorldQuad[0].v * (float)d.frames);
    }

    // Frames shown over count passes of one frame time each, from a clock at 0.
    static std::vector<int> Sequence(Detail* d, int count)
    {
        d->clock = 0.0f;
        SetSeconds(d->animSpeed);
        std::vector<int> out;
        for (int i = 0; i < count; i++)
            out.push_back(Frame(*d));
        return out;
    }
};

TEST_F(DetailTest, FramesComeFromTheTexturesHeightOverItsWidth)
{
    Texture(400, "TEX_D_TALL", 64, 256);
    Texture(401, "TEX_D_SHORT", 64, 100);
    Texture(402, "TEX_D_ERROR", 32, 32);
    const struct
    {
        const char* name;
        int texture, frames;
    } cases[] = {
        { "TEX_D_TALL", 400, 4 },
        { "TEX_D_SHORT", 401, 1 },
        { "TEX_D_NOTHING", 402, 1 },
        { "TEX_D_TALL_BUT_NAMED_FAR_TOO_LONG_TO_FIT", 402, 1 },
        { "", 402, 1 },
    };
    for (const auto& c : cases)
    {
        Detail* d = DTL_Add(c.name, 0, 0, 5, 5, 0, 0);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->texture, c.texture) << c.name;
        EXPECT_EQ(d->frames, c.frames) << c.name;
        EXPECT_LT(strlen(d->textureName), (size_t)DTL_NAME_SIZE);
        EXPECT_EQ(strncmp(d->textureName, c.name, DTL_NAME_SIZE - 1), 0);
        EXPECT_GE(d->clock, 0.0f);
        EXPECT_LT(d->clock, 0.25f * (float)c.frames);
    }
    // Without even the error texture there is no image to measure: one frame.
    TEX_SetSlotName(402, "");
    TEX_Slots[402].width = 0;
    Detail* bare = DTL_Add("TEX_D_NOTHING", 0, 0, 5, 5, 0, 0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->texture, 0);
    EXPECT_EQ(bare->frames, 1);
    DTL_Draw();
}

TEST_F(DetailTest, LoopPingAndRandPlayTheirFrames)
{
    Texture(400, "TEX_D_THREE", 64, 192);
    Detail* d = DTL_Add("TEX_D_THREE", 0, 0, 5, 5, 0, 0);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->frames, 3);
    DTL_SetAnim(DTL_ANIM_LOOP, 0.25f);
    EXPECT_EQ(Sequence(d, 7), (std::vector<int>{ 1, 2, 0, 1, 2, 0, 1 }));
    DTL_SetAnim(DTL_ANIM_PING, 0.25f);
    EXPECT_EQ(Sequence(d, 9), (std::vector<int>{ 1, 2, 2, 1, 0, 0, 1, 2, 2 }));
    DTL_SetAnim(DTL_ANIM_RAND, 0.25f);
    SetSeconds(0.1f);
    int previous = -1, changes = 0;
    for (int i = 0; i < 200; i++)
    {
        int f = Frame(*d);
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 3);
        if (f != previous)
            changes++;
        previous = f;
    }
    EXPECT_GT(changes, 50) << "a new frame every frame time, never the same one twice";

    // A speed of 0 counts as a hundredth of a second per frame.
    DTL_SetAnim(DTL_ANIM_LOOP, 0.0f);
    EXPECT_EQ(d->animSpeed, 0.01f);
    d->animSpeed = 0.0f; // as the editor may leave it
    SetSeconds(0.01f);
    d->clock = 0.0f;
    EXPECT_EQ(Frame(*d), 1);
}

TEST_F(DetailTest, DetailsTurnOutsideTheEditorViewAndAnimateInIt)
{
    Texture(400, "TEX_D_FOUR", 64, 256);
    Detail* d = DTL_Add("TEX_D_FOUR", 0, 0, 5, 5, 0.5f, 2.0f);
    ASSERT_NE(d, nullptr);
    SetSeconds(0.1f);
    DTL_Draw();
    EXPECT_FLOAT_EQ(d->rot, 0.7f);
    ED_Active = 1;
    float clock = d->clock;
    DTL_Draw();
    EXPECT_FLOAT_EQ(d->rot, 0.7f);
    EXPECT_NE(d->clock, clock);
}

TEST_F(DetailTest, DrawingBindsEachTextureOnceForARunOfDetails)
{
    Texture(400, "TEX_D_A", 32, 32, true);
    int plain = Texture(401, "TEX_D_B", 32, 32, false);
    DTL_Add("TEX_D_A", 0, 0, 5, 5, 0, 0);
    DTL_Add("TEX_D_A", 9, 0, 5, 5, 0, 0);
    DTL_Add("TEX_D_B", 0, 9, 2, 3, 0, 0);
    DTL_SetColour(1.0f, 0.0f, 0.5f);
    DTL_Draw();
    EXPECT_EQ(Calls(GPU_CALL_SET_TEXTURE).size(), 2u);
    EXPECT_EQ(TEX_GetBound(0), plain);
    EXPECT_EQ(RS_GetBlend(), 0);
    EXPECT_EQ(Calls(GPU_CALL_DRAW_UP).size(), 3u);
    EXPECT_EQ(Red(WorldQuad[0].colour), 255);
    EXPECT_EQ(Green(WorldQuad[0].colour), 0);
    // The last quad: 2 by 3 half-extents about (0, 9), not turned.
    EXPECT_FLOAT_EQ(WorldQuad[0].x, 2.0f);
    EXPECT_FLOAT_EQ(WorldQuad[0].z, 6.0f);
    EXPECT_FLOAT_EQ(WorldQuad[3].x, -2.0f);
    EXPECT_FLOAT_EQ(WorldQuad[3].z, 12.0f);

    // The selected detail blinks out in the editor view.
    GPU_FakeClearCalls(record.get());
    ED_Active = 1;
    ED_Selection.detail = 1;
    ED_BlinkHidden = 1;
    DTL_Draw();
    EXPECT_EQ(Calls(GPU_CALL_DRAW_UP).size(), 2u);
}

TEST_F(DetailTest, ToBottomAndToTopReorderAndAFullTableRefuses)
{
    for (int i = 0; i < 4; i++)
        DTL_Add("TEX_D_X", (float)i, 0, 1, 1, 0, 0);
    auto order = [] {
        std::vector<int> out;
        for (int i = 0; i < DTL_Count; i++)
            out.push_back((int)DTL_Details[i].x);
        return out;
    };
    EXPECT_EQ(DTL_ToBottom(0), 0);
    EXPECT_EQ(DTL_ToTop(3), 3);
    EXPECT_EQ(order(), (std::vector<int>{ 0, 1, 2, 3 }));
    EXPECT_EQ(DTL_ToBottom(2), 0);
    EXPECT_EQ(order(), (std::vector<int>{ 2, 0, 1, 3 }));
    EXPECT_EQ(DTL_ToTop(1), 3);
    EXPECT_EQ(order(), (std::vector<int>{ 2, 1, 3, 0 }));
    DTL_Delete(1);
    DTL_Delete(-1);
    EXPECT_EQ(order(), (std::vector<int>{ 2, 3, 0 }));

    while (DTL_Count < DTL_MAX_DETAILS)
        ASSERT_NE(DTL_Add("TEX_D_X", 0, 0, 1, 1, 0, 0), nullptr);
    Detail* last = &DTL_Details[DTL_MAX_DETAILS - 1];
    EXPECT_EQ(DTL_Add("TEX_D_X", 0, 0, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(DTL_LastAdded, nullptr);
    DTL_SetColour(0.9f, 0.9f, 0.9f);
    DTL_SetAnim(DTL_ANIM_RAND, 3.0f);
    EXPECT_EQ(last->colour[0], 0.5f);
    EXPECT_EQ(last->animType, DTL_ANIM_LOOP);
    EXPECT_EQ(last->animSpeed, 0.25f);
}
