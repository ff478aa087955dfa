// A mesh drawn by the real OpenGL device under the offscreen video driver, through the camera,
// the scene light and its chunk material, and read back from the back buffer.
#include <gtest/gtest.h>
#include <SDL.h>

#include <vector>

#include "core/cfg.h"
#include "core/mem.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/mesh.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/tex.h"
#include "mesh_fixtures.h"
#include "process/proc.h"
#include "support/present_params.h"

namespace {

enum
{
    W = 96,
    H = 64
};

ProcTask StillBody()
{
    for (;;)
        co_await PROC_Wait(1);
}

// The one OpenGL context of the test process (another suite may have made it already).
GPU_Device* OpenGLDevice()
{
    static GPU_Device* device = nullptr;
    if (device)
        return device;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window)
        window = SDL_CreateWindow("mesh test", 0, 0, 1, 1,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    GPU_Adapter* adapter = window ? GPU_CreateAdapter(window) : nullptr;
    GPU_PresentParams p = TestPresentParams(W, H, window);
    if (adapter && adapter->CreateDevice(p, &device) == GPU_OK && device->Reset(p) == GPU_OK)
        return device;
    device = nullptr;
    return nullptr;
}

TEST(MeshGLTest, MeshIsDrawnWhereItStands)
{
    GPU_Device* device = OpenGLDevice();
    ASSERT_NE(device, nullptr) << "no OpenGL device under the offscreen driver";
    GPU_Device* saved = DEV_Device;
    DEV_Device = device;
    CFG_Width = W;
    CFG_Height = H;
    MTX_InitIdentity();
    TEX_Init();
    RS_Reset();
    MEM_F_Reset();
    MTL_Init();
    MESH_Reset();
    PROC_InitLists();

    // A quad facing up, left of the middle, and a sphere from the writer, right of it; culling
    // is on, so the quad shows only when its front faces the camera above it.
    int quad = FixtureLoad("BFM_GL_QUAD", BFM_Write(FixtureQuad("TEX_FIXTURE_GL")));
    BfmModel ball;
    ball.materials[0] = "TEX_FIXTURE_GL";
    ball.BeginSubMesh(0);
    BFM_Lathe(ball, BFM_SphereProfile(1.0f, 12), 16, 0xFFAAAAAAu);
    int sphere = FixtureLoad("BFM_GL_BALL", BFM_Write(ball));
    ASSERT_NE(quad, 0);
    ASSERT_NE(sphere, 0);
    Process* a = PROC_Create(StillBody);
    Process* b = PROC_Create(StillBody);
    for (Process* p : { a, b })
    {
        p->state = PROC_STATE_RUNNING;
        p->drawHandler = PROC_DRAW_MESH;
    }
    PROC_SetMesh(a, quad, true);
    PROC_SetMesh(b, sphere, true);
    a->placement.position = Vector{ -2.5f, 0, 0 };
    b->placement.position = Vector{ 2.5f, 0, 0 };

    ASSERT_EQ(device->BeginScene(), GPU_OK);
    DEV_SetViewport(W, H);
    DEV_Clear(true, 0, 0, 255);
    Camera.target = Vector{ 0, 8, 0 };
    CAM_ViewDir = Vector{ 0, -1, 0 };
    CAM_ViewUp = Vector{ 0, 0, 1 };
    CAM_Update();
    RS_SetDefaults();
    Vector down{ 0, -1, 0 };
    LIGHT_SetDirectional(&down, 0.6f, 0.6f, 0.6f, 0.15f, 0.15f, 0.15f, 0);
    PROC_DrawAll();
    MTL_RenderAll();
    device->EndScene();

    std::vector<uint8_t> px((size_t)W * H * 4);
    ASSERT_EQ(device->ReadBackBuffer(px.data(), W, H), GPU_OK);
    auto at = [&](const Vector& world) {
        Vector screen;
        CAM_Project(&world, &screen);
        int x = (int)screen.x, y = (int)screen.y;
        EXPECT_TRUE(x >= 0 && x < W && y >= 0 && y < H);
        return &px[((size_t)y * W + x) * 4];
    };
    auto isBackground = [](const uint8_t* p) { return p[0] < 16 && p[1] < 16 && p[2] > 240; };
    EXPECT_FALSE(isBackground(at(a->placement.position))) << "no quad at its place";
    EXPECT_FALSE(isBackground(at(b->placement.position))) << "no sphere at its place";
    EXPECT_TRUE(isBackground(at(Vector{ 0, 0, 0 })));
    EXPECT_TRUE(isBackground(&px[0]));
    // Lit from above: the quad's face is grey, neither black nor the clear colour.
    const uint8_t* q = at(a->placement.position);
    EXPECT_GT(q[0], 60);
    EXPECT_NEAR(q[0], q[2], 8);

    PROC_DestroyAll();
    MESH_ReleaseAllBuffers();
    MESH_Reset();
    MTL_Init();
    DEV_Device = saved;
}

} // namespace
