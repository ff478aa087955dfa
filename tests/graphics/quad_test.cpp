// Screen and world quads: colour packing, the setters' geometry, clipping, the mouse tests and
// the immediate draws.
#include "gfx_fixture.h"
#include "image_files.h"

#include <cmath>
#include <numbers>

#include "core/mouse.h"
#include "graphics/quad.h"

namespace {

const float PI = std::numbers::pi_v<float>;

void ExpectCorner(int i, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(ScreenQuad[i].x, x, tolerance) << "corner " << i;
    EXPECT_NEAR(ScreenQuad[i].y, y, tolerance) << "corner " << i;
}

void ExpectUV(int i, float u, float v)
{
    EXPECT_NEAR(ScreenQuad[i].u, u, 1e-6f) << "corner " << i;
    EXPECT_NEAR(ScreenQuad[i].v, v, 1e-6f) << "corner " << i;
}

using QuadTest = GfxTest;

TEST_F(QuadTest, ColourPacking)
{
    struct Case
    {
        float r, g, b, a;
        uint32_t word;
    };
    const Case cases[] = {
        { 1, 1, 1, 1, 0xFFFFFFFF },   { 0.5f, 0.5f, 0.5f, 1, 0xFF7F7F7F },     { 1, 0, 0, 0.5f, 0x7FFF0000 },
        { 0, 0, 1, 0, 0x000000FF },   { 1.1f, -0.1f, 0.5f, 2.0f, 0xFFFF007F }, // clamped, not wrapped
        { NAN, 0, 0, 1, 0xFF000000 },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SPR_PackColour(c.r, c.g, c.b, c.a), c.word)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
        SPR_SetColour(c.r, c.g, c.b, c.a);
        QUAD_SetColour(c.r, c.g, c.b, c.a);
        for (int i = 0; i < 4; i++)
        {
            EXPECT_EQ(ScreenQuad[i].colour, c.word);
            EXPECT_EQ(WorldQuad[i].colour, c.word);
        }
    }
}

TEST_F(QuadTest, RectUVAndDepthInPixels)
{
    SPR_Init();
    SPR_SetRect(0.25f, 0.5f, 0.75f, 1.0f);
    SPR_SetUV(0.1f, 0.2f, 0.3f, 0.4f);
    SPR_SetZ(0.25f);
    ExpectCorner(0, 200, 300);
    ExpectCorner(1, 600, 300);
    ExpectCorner(2, 200, 600);
    ExpectCorner(3, 600, 600);
    ExpectUV(0, 0.1f, 0.2f);
    ExpectUV(1, 0.3f, 0.2f);
    ExpectUV(2, 0.1f, 0.4f);
    ExpectUV(3, 0.3f, 0.4f);
    for (const PRCT_Vect& c : ScreenQuad)
    {
        EXPECT_EQ(c.rhw, 0.5f);
        EXPECT_EQ(c.z, 0.25f);
    }
    SPR_Move(0.1f, -0.5f);
    ExpectCorner(0, 280, 0);
    SPR_SetCorners(0, 0, 1, 0, 0, 0.5f, 1, 1);
    ExpectCorner(2, 0, 300);
    ExpectCorner(3, 800, 600);
    SPR_SetCornerPoints({ 0.5f, 0.5f, 0 }, { 1, 0.5f, 0 }, { 0.5f, 1, 0 }, { 1, 1, 0 });
    ExpectCorner(0, 400, 300);
    SPR_SetCornerUV(1, 2, 3, 4, 5, 6, 7, 8);
    ExpectUV(3, 7, 8);
}

TEST_F(QuadTest, ScaleAndRotate)
{
    SPR_SetRect(0.25f, 0.25f, 0.75f, 0.75f); // 200..600 x 150..450, mean (400, 300)
    SPR_Scale(0.5f, -1, -1);
    ExpectCorner(0, 300, 225);
    ExpectCorner(3, 500, 375);
    SPR_Scale(2.0f, 0, 0); // about the top-left of the screen
    ExpectCorner(0, 600, 450);

    // With y growing downwards a positive quarter turn is clockwise: left-top goes to right-top.
    CFG_Width = 600; // a square screen, so the quad is square in pixels
    SPR_SetCorners(0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f);
    const PRCT_Vect before[4] = { ScreenQuad[0], ScreenQuad[1], ScreenQuad[2], ScreenQuad[3] };
    SPR_Rotate(PI / 2);
    const float cx = 225, cy = 225;
    for (int i = 0; i < 4; i++)
    {
        float dx = before[i].x - cx, dy = before[i].y - cy;
        ExpectCorner(i, cx - dy, cy + dx);
    }
    EXPECT_NEAR(ScreenQuad[0].x, before[1].x, 1e-3f);
    EXPECT_NEAR(ScreenQuad[0].y, before[1].y, 1e-3f);
    CFG_Width = 800;

    // The mouse turned back about the same centre lands on the unturned point.
    SPR_SetRect(0.1f, 0.1f, 0.2f, 0.2f);
    SPR_RotateAbout(0.6f, 0.5f, 0.5f);
    MOUSE_X = ScreenQuad[3].x / 800.0f;
    MOUSE_Y = ScreenQuad[3].y / 600.0f;
    float ux, uy;
    SPR_UnrotateMouse(0.6f, 0.5f, 0.5f, &ux, &uy);
    // Unturning works in fractions, so an unequal aspect only matches a turn made in fractions.
    const float c = cosf(-0.6f), s = sinf(-0.6f), dx = MOUSE_X - 0.5f, dy = MOUSE_Y - 0.5f;
    EXPECT_NEAR(ux, 0.5f + dx * c - dy * s, 1e-6f);
    EXPECT_NEAR(uy, 0.5f + dx * s + dy * c, 1e-6f);
    CFG_Width = CFG_Height = 600;
    SPR_SetRect(0.1f, 0.1f, 0.2f, 0.2f);
    SPR_RotateAbout(0.6f, 0.5f, 0.5f);
    MOUSE_X = ScreenQuad[3].x / 600.0f;
    MOUSE_Y = ScreenQuad[3].y / 600.0f;
    SPR_UnrotateMouse(0.6f, 0.5f, 0.5f, &ux, &uy);
    EXPECT_NEAR(ux, 0.2f, 1e-5f);
    EXPECT_NEAR(uy, 0.2f, 1e-5f);
}

TEST_F(QuadTest, LineBand)
{
    SPR_SetLine(0.25f, 0.5f, 0.75f, 0.5f, 0.01f); // horizontal: half-width 0.01 of the width
    ExpectCorner(0, 200, 308);
    ExpectCorner(1, 200, 292);
    ExpectCorner(2, 600, 308);
    ExpectCorner(3, 600, 292);
    SPR_SetLine(0.5f, 0.25f, 0.5f, 0.75f, 0.01f); // vertical: half-width 0.01 of the height
    ExpectCorner(0, 394, 150);
    ExpectCorner(1, 406, 150);
    ExpectCorner(3, 406, 450);
    // Two equal points give a quad shrunk to the point, never NaN.
    SPR_SetLine(0.5f, 0.5f, 0.5f, 0.5f, 0.01f);
    for (int i = 0; i < 4; i++)
        ExpectCorner(i, 400, 300, 0);
}

TEST_F(QuadTest, ClipKeepsTheTextureInProportion)
{
    struct Case
    {
        const char* name;
        float box[4];
        bool outside;
        float x[2], y[2]; // left and right x, top and bottom y afterwards
        float u[2], v[2];
    };
    // The quad spans 100..300 x 100..300 pixels with u and v 0..1.
    const Case cases[] = {
        { "exactly on the box",
          { 100, 100, 300, 300 },
          false,
          { 100, 300 },
          { 100, 300 },
          { 0, 1 },
          { 0, 1 } },
        { "wholly right of the box",
          { 310, 0, 400, 400 },
          true,
          { 100, 300 },
          { 100, 300 },
          { 0, 1 },
          { 0, 1 } },
        { "wholly below", { 0, 301, 400, 400 }, true, { 100, 300 }, { 100, 300 }, { 0, 1 }, { 0, 1 } },
        { "left quarter", { 150, 0, 400, 400 }, false, { 150, 300 }, { 100, 300 }, { 0.25f, 1 }, { 0, 1 } },
        { "bottom half", { 0, 0, 400, 200 }, false, { 100, 300 }, { 100, 200 }, { 0, 1 }, { 0, 0.5f } },
        { "all four edges",
          { 150, 150, 250, 250 },
          false,
          { 150, 250 },
          { 150, 250 },
          { 0.25f, 0.75f },
          { 0.25f, 0.75f } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SPR_SetCorners(100 / 800.0f, 100 / 600.0f, 300 / 800.0f, 100 / 600.0f, 100 / 800.0f, 300 / 600.0f,
                       300 / 800.0f, 300 / 600.0f);
        SPR_SetUV(0, 0, 1, 1);
        EXPECT_EQ(SPR_Clip(c.box[0], c.box[1], c.box[2], c.box[3]), c.outside);
        ExpectCorner(0, c.x[0], c.y[0]);
        ExpectCorner(3, c.x[1], c.y[1]);
        ExpectCorner(1, c.x[1], c.y[0]);
        ExpectCorner(2, c.x[0], c.y[1]);
        ExpectUV(0, c.u[0], c.v[0]);
        ExpectUV(3, c.u[1], c.v[1]);
    }
}

TEST_F(QuadTest, PointAtAndMouseHit)
{
    SPR_SetRect(0.25f, 0.25f, 0.75f, 0.75f);
    SPR_SetZ(0.5f);
    Vector p;
    SPR_PointAt(&p, 0.5f, 0.25f);
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.y, 0.375f, 1e-6f);
    EXPECT_EQ(p.z, 0.5f);

    struct Case
    {
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        { 0.5f, 0.5f, true },   { 0.25f, 0.5f, false }, { 0.75f, 0.5f, false }, { 0.5f, 0.25f, false },
        { 0.5f, 0.75f, false }, { 0.26f, 0.74f, true }, { 0.1f, 0.5f, false },
    };
    for (const Case& c : cases)
    {
        MOUSE_X = c.x;
        MOUSE_Y = c.y;
        EXPECT_EQ(SPR_HitMouse(), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(QuadTest, DrawsAreStripsFromUserMemory)
{
    SPR_Draw();
    QUAD_Draw();
    auto draws = Calls(GPU_CALL_DRAW_UP);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->a, (uint32_t)GPU_PT_TRIANGLE_STRIP);
    EXPECT_EQ(draws[0]->b, 2u);
    EXPECT_EQ(draws[0]->c, 28u);
    EXPECT_EQ(draws[0]->object, (const void*)ScreenQuad);
    EXPECT_EQ(draws[1]->c, 36u);
    EXPECT_EQ(draws[1]->object, (const void*)WorldQuad);
    EXPECT_EQ(record->primitivesDrawn, 4);
    EXPECT_EQ(record->vertexFormat, (uint32_t)PNCT_FORMAT);
}

TEST_F(QuadTest, FullScreenPicture)
{
    int picture = TEX_FreeSlot();
    TEX_SetSlotName(picture, "TEX_PICTURE");
    TEX_Slots[picture].width = 1024;
    TEX_Slots[picture].height = 768;
    struct Case
    {
        int w, h;
        uint32_t filterDuringDraw;
    };
    const Case cases[] = { { 1024, 768, GPU_FILTER_POINT }, { 800, 600, GPU_FILTER_LINEAR } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.w);
        CFG_Width = c.w;
        CFG_Height = c.h;
        RS_SetFiltering(true);
        RS_SetClamp(1);
        uint32_t filter = 0, addressU = 0, addressV = 0;
        onCall = [&](const GPU_FakeCall& call) {
            if (call.call == GPU_CALL_DRAW_UP)
            {
                filter = record->stageState[GPU_TSS_MIN_FILTER];
                addressU = record->stageState[GPU_TSS_ADDRESS_U];
                addressV = record->stageState[GPU_TSS_ADDRESS_V];
            }
        };
        SPR_DrawFullScreen(picture, true, true, false, false);
        EXPECT_EQ(filter, c.filterDuringDraw);
        EXPECT_EQ(addressU, (uint32_t)GPU_ADDRESS_WRAP);
        EXPECT_EQ(addressV, (uint32_t)GPU_ADDRESS_CLAMP);
        EXPECT_TRUE(RS_IsFiltering());
        EXPECT_EQ(RS_GetClamp(), 1);
        EXPECT_EQ(ScreenQuad[0].colour, 0xFF7F7F7Fu);
        ExpectCorner(0, 0, -0.001f * c.h);
        ExpectCorner(3, (float)c.w, c.h * 0.999f);
        ExpectUV(0, 0, 0);
        ExpectUV(3, 1, 1);
    }
    onCall = nullptr;
    // Mirrored both ways: u and v run backwards and the nudge goes down.
    SPR_DrawFullScreen(picture, false, true, true, true);
    ExpectUV(0, 1, 1);
    ExpectUV(3, 0, 0);
    ExpectCorner(0, 0, 0.001f * CFG_Height);
}

TEST_F(QuadTest, WorldQuadSetters)
{
    QUAD_SetRect(-1, 1, 1, -1, 2);
    EXPECT_EQ(WorldQuad[1].x, 1);
    EXPECT_EQ(WorldQuad[1].y, 1);
    EXPECT_EQ(WorldQuad[2].y, -1);
    EXPECT_EQ(WorldQuad[3].z, 2);
    QUAD_SetNormal({ 0, 0, -1 });
    EXPECT_EQ(WorldQuad[2].nz, -1);
    QUAD_SetUV(0, 0, 1, 1);
    EXPECT_EQ(WorldQuad[3].u, 1);
    EXPECT_EQ(WorldQuad[1].v, 0);

    // A quarter turn about y around the mean: x := cx + dz, z := cz - dx.
    QUAD_SetCorners({ 1, 0, 0 }, { 2, 0, 0 }, { 1, 0, 1 }, { 2, 0, 1 });
    QUAD_RotateY(PI / 2, -1, -1); // mean (1.5, 0.5)
    EXPECT_NEAR(WorldQuad[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].x, 1.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].z, 0.0f, 1e-5f);
    QUAD_RotateZ(PI / 2, 0, 0); // about the origin: x := -y, y := x
    EXPECT_NEAR(WorldQuad[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].y, 1.0f, 1e-5f);
    QUAD_MoveBy({ 1, 2, 3 });
    QUAD_Move(1, 1);
    EXPECT_NEAR(WorldQuad[1].x, 2.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].y, 4.0f, 1e-5f);
    EXPECT_NEAR(WorldQuad[1].z, 3.0f, 1e-5f);
    QUAD_SetCornerUV(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(WorldQuad[2].u, 5);
    EXPECT_EQ(WorldQuad[2].v, 6);
}

} // namespace

// --- Through materials on the OpenGL device --------------------------------------------------

#include <SDL.h>

#include "graphics/cam.h"
#include "graphics/quad.h"
#include "support/present_params.h"

namespace {

enum
{
    GL_W = 64,
    GL_H = 48
};

// A 1 x 1 24-bit BMP of one colour, as a texture entry would hold it.
std::vector<uint8_t> OnePixelBMP(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> f(58, 0);
    f[0] = 'B';
    f[1] = 'M';
    f[2] = 58;
    f[10] = 54;
    f[14] = 40;
    f[18] = 1;
    f[22] = 1;
    f[26] = 1;
    f[28] = 24;
    f[54] = b;
    f[55] = g;
    f[56] = r;
    return f;
}

struct MaterialGLTest : ::testing::Test
{
    static SDL_Window* window;
    static GPU_Device* device;

    static void SetUpTestSuite()
    {
        if (device || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("materials", 0, 0, 1, 1,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        GPU_UseFake(nullptr);
        GPU_Adapter* adapter = window ? GPU_CreateAdapter(window) : nullptr;
        GPU_PresentParams p = TestPresentParams(GL_W, GL_H, window);
        if (adapter)
            adapter->CreateDevice(p, &device);
    }

    void SetUp() override
    {
        ASSERT_NE(device, nullptr) << "no OpenGL device under the offscreen driver";
        DEV_Device = device;
        CFG_Width = GL_W;
        CFG_Height = GL_H;
        DEV_Viewport = GPU_Viewport{ 0, 0, GL_W, GL_H, 0.0f, 1.0f };
        device->SetViewport(DEV_Viewport);
        MTX_InitIdentity();
        SPR_Init();
        TEX_Init();
        MTL_Init();
        MEM_F_Reset();
        RS_Reset();
        device->BeginScene();
        RS_SetDefaults();
        device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    void TearDown() override
    {
        if (!device)
            return;
        device->EndScene();
        MTL_Init();
        for (int i = 1; i < TEX_MAX_SLOTS; i++)
            if (TEX_HasTexture(i))
                TEX_Release(i);
        DEV_Device = nullptr;
    }

    static int Material(const char* id, const char* text) { return MTL_Load_MEM(id, MEM_StrDup(text)); }

    std::vector<uint8_t> Read()
    {
        std::vector<uint8_t> px(GL_W * GL_H * 4);
        EXPECT_EQ(device->ReadBackBuffer(px.data(), GL_W, GL_H), GPU_OK);
        return px;
    }
    static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) { return &px[(y * GL_W + x) * 4]; }
};

SDL_Window* MaterialGLTest::window = nullptr;
GPU_Device* MaterialGLTest::device = nullptr;

#define EXPECT_PIXEL(p, r, g, b, tol)                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        EXPECT_NEAR((p)[0], (r), (tol)) << "red";                                                            \
        EXPECT_NEAR((p)[1], (g), (tol)) << "green";                                                          \
        EXPECT_NEAR((p)[2], (b), (tol)) << "blue";                                                           \
    } while (0)

// Screen quads batched in one material: grey vertices show the texture unchanged, white ones
// double it; a nearer quad of an earlier material hides a farther one drawn after it; an alpha
// material mixes with what is below.
TEST_F(MaterialGLTest, ScreenQuadsThroughMaterials)
{
    std::vector<uint8_t> image = OnePixelBMP(100, 50, 120);
    ASSERT_NE(TEX_Load_MEM("TEX_GLTEST", image.data(), (int)image.size()), 0);
    Material("MTL_GL_OPAQUE", "#MRM(QUAD_PRCT) #ORDER(OPAQUE) #TEX0(TEX_GLTEST)");
    Material("MTL_GL_LATE", "#MRM(QUAD_PRCT) #ORDER(DECAL)");
    Material("MTL_GL_ALPHA", "#MRM(QUAD_PRCT) #ORDER(ALPHA) #BLEND(BLEND_ALPHA) #NOZBUFFER");
    MTL_ParseAll();

    SPR_SetZ(0.5f);
    SPR_SetUV(0, 0, 1, 1);
    SPR_SetRect(0, 0, 0.5f, 0.5f);
    SPR_SetColour(0.5f, 0.5f, 0.5f, 1);
    MTL_Get(MTL_Find("MTL_GL_OPAQUE"))->AddQuadArray(ScreenQuad);
    SPR_SetRect(0.5f, 0, 1, 0.5f);
    SPR_SetColour(1, 1, 1, 1);
    MTL_Get(MTL_Find("MTL_GL_OPAQUE"))->AddQuadArray(ScreenQuad);
    // Farther than the opaque quads and drawn after them: hidden above, shown below.
    SPR_SetZ(0.8f);
    SPR_SetRect(0, 0, 1, 1);
    SPR_SetColour(0, 0.5f, 0, 1);
    MTL_Get(MTL_Find("MTL_GL_LATE"))->AddQuadArray(ScreenQuad);
    // Half-transparent red over the bottom right quarter.
    SPR_SetRect(0.5f, 0.5f, 1, 1);
    SPR_SetColour(0.5f, 0, 0, 0.5f);
    MTL_Get(MTL_Find("MTL_GL_ALPHA"))->AddQuadArray(ScreenQuad);
    MTL_RenderAll();

    auto px = Read();
    EXPECT_PIXEL(At(px, 10, 10), 100, 50, 120, 2);
    EXPECT_PIXEL(At(px, 50, 10), 200, 100, 240, 2);
    EXPECT_PIXEL(At(px, 10, 40), 0, 254, 0, 2);
    EXPECT_PIXEL(At(px, 50, 40), 127, 127, 0, 3);
}

// One DXT1 block. Colour 0 blue below colour 1 red: three colours and transparent black; texels 0
// and 1 of each row take colour 0, texels 2 and 3 the transparent one.
const image_files::Bytes kHalfTransparentDXT1 = { 0x1F, 0x00, 0x00, 0xF8, 0xF0, 0xF0, 0xF0, 0xF0 };

// A DXT1 texture does not count as having alpha, yet its transparent texels cut holes under the
// alpha test: the left half of the texture is blue, the right half transparent black.
TEST_F(MaterialGLTest, TransparentTexelsOfDXT1AreCutByTheAlphaTest)
{
    const image_files::Bytes file = image_files::MakeDDS(4, 4, "DXT1", kHalfTransparentDXT1);
    int texture = TEX_Load_MEM("TEX_GLDXT1", file.data(), (int)file.size());
    ASSERT_NE(texture, 0);
    EXPECT_EQ(TEX_Slots[texture].hasAlpha, 0);
    Material("MTL_GL_DXT1", "#MRM(QUAD_PRCT) #ORDER(ALPHA) #TEX0(TEX_GLDXT1) #BLEND(BLEND_ALPHA)");
    MTL_ParseAll();

    device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0);
    SPR_SetZ(0.5f);
    SPR_SetRect(0, 0, 1, 1);
    SPR_SetUV(0, 0, 1, 1);
    SPR_SetColour(0.5f, 0.5f, 0.5f, 1);
    MTL_Get(MTL_Find("MTL_GL_DXT1"))->AddQuadArray(ScreenQuad);
    MTL_RenderAll();

    auto px = Read();
    EXPECT_PIXEL(At(px, 10, GL_H / 2), 0, 0, 254, 3);
    EXPECT_PIXEL(At(px, GL_W - 10, GL_H / 2), 0, 255, 0, 0);
}

// A world quad on the floor under the camera covers the middle of the picture.
TEST_F(MaterialGLTest, WorldQuadThroughTheCamera)
{
    Material("MTL_GL_FLOOR", "#MRM(QUAD_PNCT) #ORDER(GROUND) #UNLIT");
    MTL_ParseAll();
    LIGHT_SetLighting(true); // as the level does every frame, so the material's switch counts
    Camera.target = { 0, 150, 0 };
    CAM_ViewDir = { 0, -1, 0 };
    CAM_ViewUp = { 0, 0, 1 };
    CAM_Update();
    // Front faces are clockwise as seen from above: left-top (-20, 20), right-top (20, 20).
    QUAD_SetCorners({ -20, 0, 20 }, { 20, 0, 20 }, { -20, 0, -20 }, { 20, 0, -20 });
    QUAD_SetNormal({ 0, 1, 0 });
    QUAD_SetColour(0.5f, 0.25f, 0, 1);
    QUAD_SetUV(0, 0, 1, 1);
    MTL_Get(MTL_Find("MTL_GL_FLOOR"))->AddQuadArray(WorldQuad);
    MTL_RenderAll();
    auto px = Read();
    EXPECT_PIXEL(At(px, GL_W / 2, GL_H / 2), 254, 127, 0, 3);
    EXPECT_PIXEL(At(px, 1, 1), 0, 0, 0, 0);
}

// The scene light is given in world space, whatever the view: a light shining straight down
// lights the floor fully under the camera that looks down, one along the floor not at all.
TEST_F(MaterialGLTest, TheLightShinesInWorldSpace)
{
    Material("MTL_GL_LITFLOOR", "#MRM(QUAD_PNCT) #ORDER(GROUND)");
    MTL_ParseAll();
    Camera.target = { 0, 150, 0 };
    CAM_ViewDir = { 0, -1, 0 };
    CAM_ViewUp = { 0, 0, 1 };
    CAM_Update();
    const struct
    {
        const char* name;
        Vector direction;
        int expected;
    } cases[] = { { "down", { 0, -1, 0 }, 127 },
                  { "along x", { 1, 0, 0 }, 0 },
                  { "along -z", { 0, 0, -1 }, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        LIGHT_SetLighting(true);
        LIGHT_SetDirectional(&c.direction, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0);
        QUAD_SetCorners({ -20, 0, 20 }, { 20, 0, 20 }, { -20, 0, -20 }, { 20, 0, -20 });
        QUAD_SetNormal({ 0, 1, 0 });
        QUAD_SetColour(0.5f, 0.5f, 0.5f, 1);
        QUAD_SetUV(0, 0, 1, 1);
        MTL_Get(MTL_Find("MTL_GL_LITFLOOR"))->AddQuadArray(WorldQuad);
        MTL_RenderAll();
        auto px = Read();
        EXPECT_PIXEL(At(px, GL_W / 2, GL_H / 2), c.expected, c.expected, c.expected, 3);
    }
    LIGHT_SetLighting(false);
}

} // namespace
