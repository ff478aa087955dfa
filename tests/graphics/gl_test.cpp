// The OpenGL device under the offscreen video driver: clears, textured quads read back from the
// back buffer, the doubled modulation, blending, depth, culling, lighting and pixel centres.
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstring>
#include <cstdlib>
#include <vector>
#include "platform/gpu.h"
#include "graphics/vertex.h"
#include "support/present_params.h"

namespace {

// Draws small scenes on an OpenGL device and checks the pixels read back from its back buffer. One
// hidden window and one device serve the whole suite. SetUp resets that device, opens a scene and
// sets the common states, so the tests count on Reset to undo what an earlier one changed, such as
// the viewport or depth writes. A test then clears, draws and reads while the scene is still open,
// and TearDown ends the scene and releases the textures made through the fixture.
enum
{
    W = 64,
    H = 48
};

// Stays null when any step of the suite's setup fails; SetUp turns that into a failure of each
// test.
GPU_Device* g_device = nullptr;
SDL_Window* g_window = nullptr;

class GLDeviceTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // The device outlives the suite, so a repeated run in the same process uses it again.
        if (g_device)
            return;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        // The window can be 1 x 1 and hidden because the size of the back buffer comes from the
        // present parameters.
        g_window = SDL_CreateWindow("gl test", 0, 0, 1, 1,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        GPU_Adapter* adapter = g_window ? GPU_CreateAdapter(g_window) : nullptr;
        if (adapter)
            adapter->CreateDevice(TestPresentParams(W, H, g_window), &g_device);
    }

    void SetUp() override
    {
        ASSERT_NE(g_device, nullptr) << "no OpenGL device under the offscreen driver";
        // Also restores the size after the test that resets to 32 x 16.
        ASSERT_EQ(g_device->Reset(TestPresentParams(W, H, g_window)), GPU_OK);
        ASSERT_EQ(g_device->BeginScene(), GPU_OK);
        // The states the program's frames start from: modulate 2x, blending on, one/zero.
        g_device->SetStageState(0, GPU_TSS_COLOUR_OP, GPU_TOP_MODULATE_2X);
        g_device->SetStageState(0, GPU_TSS_ALPHA_OP, GPU_TOP_MODULATE);
        g_device->SetRenderState(GPU_RS_ALPHA_BLEND, 1);
        g_device->SetRenderState(GPU_RS_LIGHTING, 0);
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at its first check, so the device may be null
        // here.
        if (g_device)
        {
            g_device->EndScene();
            for (GPU_Texture* t : textures)
                g_device->ReleaseTexture(t);
        }
    }

    // Makes a texture of a single colour, so the texture coordinates and filtering cannot affect
    // the result. Pixels are given as four bytes in the order red, green, blue, alpha, also for
    // the format without alpha. The fixture owns the texture until TearDown.
    GPU_Texture* Texture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a, GPU_Format format)
    {
        std::vector<uint8_t> px((size_t)w * h * 4);
        for (int i = 0; i < w * h; i++)
        {
            px[i * 4 + 0] = r;
            px[i * 4 + 1] = g;
            px[i * 4 + 2] = b;
            px[i * 4 + 3] = a;
        }
        GPU_Texture* t = nullptr;
        EXPECT_EQ(g_device->CreateTexture(w, h, format, px.data(), &t), GPU_OK);
        textures.push_back(t);
        return t;
    }

    // A screen rectangle in pixels at depth z, as a two-triangle strip.
    void ScreenQuad(float x0, float y0, float x1, float y1, float z, uint32_t colour)
    {
        // Top left, top right, bottom left, bottom right: the strip's first triangle then runs
        // clockwise on screen, so the quad survives the culling that is on by default.
        PRCT_Vect v[4] = {
            { x0, y0, z, 0.5f, colour, 0, 0 },
            { x1, y0, z, 0.5f, colour, 1, 0 },
            { x0, y1, z, 0.5f, colour, 0, 1 },
            { x1, y1, z, 0.5f, colour, 1, 1 },
        };
        g_device->SetVertexFormat(PRCT_FORMAT);
        ASSERT_EQ(g_device->DrawPrimitiveUP(GPU_PT_TRIANGLE_STRIP, 2, v, sizeof(PRCT_Vect)), GPU_OK);
    }

    // Returns the whole picture as tightly packed rows of four bytes per pixel.
    std::vector<uint8_t> Read()
    {
        std::vector<uint8_t> px(W * H * 4);
        EXPECT_EQ(g_device->ReadBackBuffer(px.data(), W, H), GPU_OK);
        return px;
    }

    // The pointer leads into px and is good only while that vector lives. Pixel (5, 10) starts at
    // byte (10 x 64 + 5) x 4 = 2580.
    static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) { return &px[(y * W + x) * 4]; }

    std::vector<GPU_Texture*> textures;
};

// A macro, so that a failure is reported at the line of the test that used it. Alpha is not
// compared, and p is evaluated three times, so it must have no side effects.
#define EXPECT_RGB(p, r, g, b, tol)                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        EXPECT_NEAR((p)[0], (r), (tol)) << "red";                                                            \
        EXPECT_NEAR((p)[1], (g), (tol)) << "green";                                                          \
        EXPECT_NEAR((p)[2], (b), (tol)) << "blue";                                                           \
    } while (0)

TEST_F(GLDeviceTest, ClearFillsTheViewportOnlyAndReadsBackTopRowFirst)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Covers rows 0 to 9. The first clear has already blackened the whole buffer, so any row the
    // second clear must not touch shows as black.
    GPU_Viewport top = { 0, 0, W, 10, 0.0f, 1.0f };
    ASSERT_EQ(g_device->SetViewport(top), GPU_OK);
    g_device->Clear(GPU_CLEAR_TARGET, 0xFF2040C0, 1.0f, 0);
    auto px = Read();
    EXPECT_RGB(At(px, 5, 2), 0x20, 0x40, 0xC0, 0);
    // Row 9 is the last inside the viewport and row 10 the first outside.
    EXPECT_RGB(At(px, 5, 9), 0x20, 0x40, 0xC0, 0);
    EXPECT_RGB(At(px, 5, 10), 0, 0, 0, 0);
    // OpenGL counts rows from the bottom, so a missing flip would put the coloured band here
    // instead.
    EXPECT_RGB(At(px, 5, H - 1), 0, 0, 0, 0);
}

// Texture times twice the vertex colour: grey 0x7F shows the texture (nearly) unchanged,
// white doubles it up to full intensity.
TEST_F(GLDeviceTest, StageZeroModulatesTheTextureByTwiceTheVertexColour)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    g_device->SetTexture(0, Texture(4, 4, 100, 50, 200, 255, GPU_FORMAT_XRGB8));
    ScreenQuad(0, 0, 32, 48, 0.5f, 0xFF7F7F7F);
    ScreenQuad(32, 0, 64, 48, 0.5f, 0xFFFFFFFF);
    auto px = Read();
    // 100 x 2 x 127 / 255 = 99.6, hence nearly unchanged.
    EXPECT_RGB(At(px, 10, 20), 100, 50, 200, 2);
    // Red and green double to 200 and 100; blue would reach 400 and is held at 255.
    EXPECT_RGB(At(px, 50, 20), 200, 100, 255, 2);
}

TEST_F(GLDeviceTest, UnboundStageReadsWhite)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    g_device->SetTexture(0, nullptr);
    ScreenQuad(0, 0, W, H, 0.5f, 0xFF402010);
    auto px = Read();
    // White times twice the vertex colour is just the doubled colour: 0x40, 0x20 and 0x10 become
    // 0x80, 0x40 and 0x20.
    EXPECT_RGB(At(px, 30, 30), 0x80, 0x40, 0x20, 1);
}

TEST_F(GLDeviceTest, AlphaBlendingMixesByTheTexturesAlpha)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    g_device->SetRenderState(GPU_RS_SRC_BLEND, GPU_BLEND_SRC_ALPHA);
    g_device->SetRenderState(GPU_RS_DEST_BLEND, GPU_BLEND_INV_SRC_ALPHA);
    g_device->SetTexture(0, Texture(2, 2, 0, 0, 255, 128, GPU_FORMAT_ARGB8));
    ScreenQuad(0, 0, W, H, 0.5f, 0xFF7F7F7F); // alpha: texture 128 x vertex 1.0
    auto px = Read();
    // Alpha is modulated without doubling, so it stays at 128 / 255 = 0.502. The red background
    // keeps 255 x 0.498 = 127, and the blue adds 254 x 0.502 = 127.5.
    EXPECT_RGB(At(px, 30, 30), 127, 0, 127, 3);
}

TEST_F(GLDeviceTest, OpaqueTextureFormatIgnoresStoredAlpha)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    g_device->SetRenderState(GPU_RS_SRC_BLEND, GPU_BLEND_SRC_ALPHA);
    g_device->SetRenderState(GPU_RS_DEST_BLEND, GPU_BLEND_INV_SRC_ALPHA);
    // The stored alpha is 0. If it were used, the quad would vanish and the background would stay
    // red; read as opaque, it hides the background completely.
    g_device->SetTexture(0, Texture(2, 2, 0, 0, 255, 0, GPU_FORMAT_XRGB8));
    ScreenQuad(0, 0, W, H, 0.5f, 0xFF7F7F7F);
    auto px = Read();
    EXPECT_RGB(At(px, 30, 30), 0, 0, 254, 2);
}

// A nearer quad hides a farther one drawn after it; with the depth test off the later one wins;
// with depth writes off nothing is recorded, and the clear still resets depth.
TEST_F(GLDeviceTest, DepthTestWritesAndClearIgnoresTheWriteSwitch)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ScreenQuad(0, 0, W, H, 0.2f, 0xFF007F00);  // green, near
    ScreenQuad(0, 0, 32, H, 0.6f, 0xFF7F0000); // red, far: hidden
    g_device->SetRenderState(GPU_RS_DEPTH_TEST, 0);
    ScreenQuad(32, 0, W, H, 0.6f, 0xFF00007F); // blue, far, no depth test: drawn
    auto px = Read();
    // The far red quad was drawn later over this pixel, so green here proves the depth test.
    EXPECT_RGB(At(px, 10, 10), 0, 254, 0, 2);
    EXPECT_RGB(At(px, 50, 10), 0, 0, 254, 2);

    g_device->SetRenderState(GPU_RS_DEPTH_TEST, 1);
    g_device->SetRenderState(GPU_RS_DEPTH_WRITE, 0);
    // OpenGL's own clear obeys the depth write switch, so the device has to turn writes on for it.
    // Otherwise the 0.2 left by the green quad would remain at this pixel and hide the red quad at
    // 0.6.
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ScreenQuad(0, 0, W, H, 0.2f, 0xFF007F00); // near, but writes no depth
    ScreenQuad(0, 0, W, H, 0.6f, 0xFF7F0000); // far: passes against the cleared 1.0
    px = Read();
    EXPECT_RGB(At(px, 10, 10), 254, 0, 0, 2);
}

// Pre-transformed pixel coordinates name pixel centres: a rectangle from 10 to 30 covers the
// pixels 10 to 29.
TEST_F(GLDeviceTest, ScreenPixelsAreCoveredExactly)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ScreenQuad(10, 20, 30, 40, 0.5f, 0xFF7F7F7F);
    auto px = Read();
    // The first and last covered pixels, at opposite corners of the rectangle.
    EXPECT_RGB(At(px, 10, 20), 254, 254, 254, 2);
    EXPECT_RGB(At(px, 29, 39), 254, 254, 254, 2);
    // One pixel outside on each of the four sides; a shift of the whole rectangle by one pixel
    // would colour at least one of them.
    EXPECT_RGB(At(px, 9, 25), 0, 0, 0, 0);
    EXPECT_RGB(At(px, 30, 25), 0, 0, 0, 0);
    EXPECT_RGB(At(px, 15, 19), 0, 0, 0, 0);
    EXPECT_RGB(At(px, 15, 40), 0, 0, 0, 0);
}

TEST_F(GLDeviceTest, CullingRemovesCounterClockwiseTriangles)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    g_device->SetVertexFormat(PRCT_FORMAT);
    // Clockwise on screen (y grows downwards): kept. Its mirror image: removed.
    PRCT_Vect cw[3] = { { 2, 2, 0.5f, 0.5f, 0xFF7F7F7F, 0, 0 },
                        { 30, 2, 0.5f, 0.5f, 0xFF7F7F7F, 0, 0 },
                        { 2, 40, 0.5f, 0.5f, 0xFF7F7F7F, 0, 0 } };
    // Runs down the left edge and then up to the right corner, which is counter-clockwise on
    // screen.
    PRCT_Vect ccw[3] = { { 34, 2, 0.5f, 0.5f, 0xFF7F7F7F, 0, 0 },
                         { 34, 40, 0.5f, 0.5f, 0xFF7F7F7F, 0, 0 },
                         { 62, 2, 0.5f, 0.5f, 0xFF7F7F7F, 0, 0 } };
    ASSERT_EQ(g_device->DrawPrimitiveUP(GPU_PT_TRIANGLE_LIST, 1, cw, sizeof(PRCT_Vect)), GPU_OK);
    ASSERT_EQ(g_device->DrawPrimitiveUP(GPU_PT_TRIANGLE_LIST, 1, ccw, sizeof(PRCT_Vect)), GPU_OK);
    auto px = Read();
    EXPECT_RGB(At(px, 6, 6), 254, 254, 254, 2);
    EXPECT_RGB(At(px, 38, 6), 0, 0, 0, 0);
    // The same triangle is drawn once more with culling off. Its appearance shows that it was
    // missing before because of its winding and not because of bad coordinates.
    g_device->SetRenderState(GPU_RS_CULL_MODE, GPU_CULL_NONE);
    ASSERT_EQ(g_device->DrawPrimitiveUP(GPU_PT_TRIANGLE_LIST, 1, ccw, sizeof(PRCT_Vect)), GPU_OK);
    px = Read();
    EXPECT_RGB(At(px, 38, 6), 254, 254, 254, 2);
}

// World quads through identity transforms (the projection's 0..1 depth), lit by one directional
// light from above: vertex colour x (light ambient + diffuse x cos), then doubled.
TEST_F(GLDeviceTest, WorldQuadsAreLitByTheDirectionalLightAndDepthTested)
{
    // With identity transforms the vertex positions are already clip coordinates: x from -1 to 0
    // covers the left 32 of the 64 columns, and z is the depth itself.
    float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    for (int t = 0; t < GPU_TS_COUNT; t++)
        g_device->SetTransform((GPU_TransformType)t, identity);
    g_device->SetRenderState(GPU_RS_CULL_MODE, GPU_CULL_NONE);
    // Takes the ambient factor from the vertex colour too, so that the light's 0.15 is scaled by
    // it in the same way as the diffuse 0.6.
    g_device->SetRenderState(GPU_RS_AMBIENT_SOURCE, GPU_MS_COLOUR1);
    g_device->SetRenderState(GPU_RS_LIGHTING, 1);
    g_device->SetRenderState(GPU_RS_NORMALIZE_NORMALS, 1);
    GPU_Light light = {};
    light.type = GPU_LIGHT_DIRECTIONAL;
    light.diffuse[0] = light.diffuse[1] = light.diffuse[2] = 0.6f;
    light.ambient[0] = light.ambient[1] = light.ambient[2] = 0.15f;
    light.direction[2] = 1.0f; // travelling away from the viewer, onto quads that face it
    light.range = 10000.0f;
    ASSERT_EQ(g_device->SetLight(0, light), GPU_OK);
    ASSERT_EQ(g_device->EnableLight(0, true), GPU_OK);
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);

    // Fills four strip corners over the full height, with the normal (0, 0, -1). Against a light
    // travelling along (0, 0, 1) the cosine is 1, so the diffuse part counts in full.
    auto quad = [](float x0, float x1, float z, uint32_t colour, PNCT_Vect* v) {
        const float xs[4] = { x0, x1, x0, x1 }, ys[4] = { 1, 1, -1, -1 };
        for (int i = 0; i < 4; i++)
            v[i] = { xs[i], ys[i], z, 0, 0, -1, colour, 0, 0 };
    };
    PNCT_Vect nearQuad[4], farQuad[4];
    quad(-1, 0, 0.3f, 0xFF7F7F7F, nearQuad);
    // Drawn second and over the full width, so only the depth test keeps it off the left half.
    quad(-1, 1, 0.7f, 0xFF00007F, farQuad); // the right half shows; the left is behind
    g_device->SetVertexFormat(PNCT_FORMAT);
    ASSERT_EQ(g_device->DrawPrimitiveUP(GPU_PT_TRIANGLE_STRIP, 2, nearQuad, sizeof(PNCT_Vect)), GPU_OK);
    ASSERT_EQ(g_device->DrawPrimitiveUP(GPU_PT_TRIANGLE_STRIP, 2, farQuad, sizeof(PNCT_Vect)), GPU_OK);
    auto px = Read();
    // 0.498 x (0.15 + 0.6) x 2 x 255 = 190.5
    EXPECT_RGB(At(px, 10, 24), 190, 190, 190, 3);
    // Only blue is set in the far quad, and it gets the same light: the distance does not weaken a
    // directional light.
    EXPECT_RGB(At(px, 50, 24), 0, 0, 190, 3);

    // Pre-transformed vertices are never lit.
    ScreenQuad(0, 0, 8, 8, 0.1f, 0xFF7F7F7F);
    px = Read();
    // Lighting is still on, and a lit quad would give 190; 254 is the vertex colour with nothing
    // but the doubling.
    EXPECT_RGB(At(px, 4, 4), 254, 254, 254, 2);
}

TEST_F(GLDeviceTest, IndexedDrawsFromBuffersAndRefusesIndicesOutOfRange)
{
    g_device->Clear(GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    GPU_VertexBuffer* vb = nullptr;
    GPU_IndexBuffer* ib = nullptr;
    ASSERT_EQ(g_device->CreateVertexBuffer(4 * sizeof(PRCT_Vect), PRCT_FORMAT, &vb), GPU_OK);
    // Six indices of two bytes each.
    ASSERT_EQ(g_device->CreateIndexBuffer(6 * 2, &ib), GPU_OK);
    void* data = nullptr;
    // The pointer is for use between lock and unlock, so the vertices are copied in before the
    // unlock below.
    ASSERT_EQ(g_device->LockVertexBuffer(vb, &data), GPU_OK);
    PRCT_Vect v[4] = { { 0, 0, 0.5f, 0.5f, 0xFF7F0000, 0, 0 },
                       { 64, 0, 0.5f, 0.5f, 0xFF7F0000, 0, 0 },
                       { 0, 48, 0.5f, 0.5f, 0xFF7F0000, 0, 0 },
                       { 64, 48, 0.5f, 0.5f, 0xFF7F0000, 0, 0 } };
    memcpy(data, v, sizeof v);
    g_device->UnlockVertexBuffer(vb);
    ASSERT_EQ(g_device->LockIndexBuffer(ib, &data), GPU_OK);
    // Two triangles that share the edge between corners 1 and 2, both clockwise so that neither is
    // culled.
    const uint16_t idx[6] = { 0, 1, 2, 2, 1, 3 };
    memcpy(data, idx, sizeof idx);
    g_device->UnlockIndexBuffer(ib);

    g_device->SetVertexFormat(PRCT_FORMAT);
    g_device->SetStreamSource(vb, sizeof(PRCT_Vect));
    g_device->SetIndices(ib, 0);
    EXPECT_EQ(g_device->DrawIndexedPrimitive(GPU_PT_TRIANGLE_LIST, 0, 4, 0, 2), GPU_OK);
    // Three vertices allow indices 0 to 2, but the list uses 3.
    EXPECT_EQ(g_device->DrawIndexedPrimitive(GPU_PT_TRIANGLE_LIST, 0, 3, 0, 2), GPU_ERR_INVALID_CALL);
    // Starting at index 2, two triangles need entries up to 2 + 6 = 8, and the buffer has six.
    EXPECT_EQ(g_device->DrawIndexedPrimitive(GPU_PT_TRIANGLE_LIST, 0, 4, 2, 2), GPU_ERR_INVALID_CALL);
    // A base of 1 is added to each index, so index 3 asks for vertex 4, one past the last of the
    // four.
    g_device->SetIndices(ib, 1);
    EXPECT_EQ(g_device->DrawIndexedPrimitive(GPU_PT_TRIANGLE_LIST, 0, 4, 0, 2), GPU_ERR_INVALID_CALL);
    auto px = Read();
    // The picture still shows the one accepted draw after the three refused ones.
    EXPECT_RGB(At(px, 30, 30), 254, 0, 0, 2);
    g_device->ReleaseVertexBuffer(vb);
    g_device->ReleaseIndexBuffer(ib);
}

TEST_F(GLDeviceTest, ResetChangesTheBackBufferSizeInTheMiddleOfAScene)
{
    // SetUp has already begun a scene, so this reset comes in the middle of one.
    ASSERT_EQ(g_device->Reset(TestPresentParams(32, 16, g_window)), GPU_OK);
    g_device->Clear(GPU_CLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    std::vector<uint8_t> px(32 * 16 * 4);
    ASSERT_EQ(g_device->ReadBackBuffer(px.data(), 32, 16), GPU_OK);
    // The last pixel of the last row, at byte (15 x 32 + 31) x 4 = 2044, shows that the clear
    // reached the new far corner.
    EXPECT_RGB(&px[(15 * 32 + 31) * 4], 0, 255, 0, 0);
    // A size other than the back buffer's is refused. The refusal must come before anything is
    // written, since px holds 2048 bytes and 64 x 48 would need 12288.
    EXPECT_EQ(g_device->ReadBackBuffer(px.data(), W, H), GPU_ERR_INVALID_CALL);
    EXPECT_EQ(g_device->EndScene(), GPU_OK); // the scene begun before the reset is still open
    // Opens a scene again, because TearDown ends one.
    EXPECT_EQ(g_device->BeginScene(), GPU_OK);
}

TEST_F(GLDeviceTest, TexturesLargerThanTheDriverAllowsAreRefused)
{
    GPU_Caps caps;
    ASSERT_EQ(g_device->GetCaps(&caps), GPU_OK);
    EXPECT_GE(caps.maxTextureWidth, 64);
    EXPECT_EQ(caps.maxActiveLights, GPU_MAX_LIGHTS);
    uint8_t px[4] = { 0 };
    GPU_Texture* t = nullptr;
    // One column more than the limit. px holds a single pixel, so the size has to be refused
    // before the pixels are read.
    EXPECT_EQ(g_device->CreateTexture(caps.maxTextureWidth + 1, 1, GPU_FORMAT_ARGB8, px, &t),
              GPU_ERR_INVALID_CALL);
    // A refused call must not leave a texture in the output, as nothing here would release it.
    EXPECT_EQ(t, nullptr);
    // The size is fine this time, so the refusal is down to the format alone.
    EXPECT_EQ(g_device->CreateTexture(1, 1, GPU_FORMAT_RGB8, px, &t), GPU_ERR_INVALID_CALL);
}

} // namespace
