// The built effects drawn by the OpenGL device under the offscreen video driver, from the game's
// archive with the game's own loaders: each shows something, in its own colours, without a
// missing texture. With VORTAMBLE_EFFECT_SHOTS=FOLDER each picture is also written there as
// FOLDER/<effect>.png: three copies of the effect side by side, started 0.2 s apart, so one
// picture shows it young, midway and late.
#include <gtest/gtest.h>
#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/content_check.h"
#include "core/cfg.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/temp_folder.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/mtl.h"
#include "graphics/mtx.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "process/pfx.h"
#include "process/proc.h"
#include "support/present_params.h"

namespace {

enum
{
    W = 800,
    H = 600
};

SDL_Window* g_window = nullptr;
GPU_Device* g_device = nullptr;
TempFolder* g_data = nullptr;

void LoadTexture(const char* cid, void* data, int size)
{
    TEX_Load_MEM(cid, data, size);
}

void LoadMaterial(const char* cid, void* data, int)
{
    MTL_Load_MEM(cid, (char*)data);
}

void LoadEffect(const char* cid, void* data, int size)
{
    PFX_Register(cid, data, size);
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < H; y++)
        png_write_row(png, &rgba[(size_t)y * W * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

struct Picture
{
    int lit = 0;                // pixels clearly off the floor colour
    double r = 0, g = 0, b = 0; // their mean change from the floor colour
};

const uint8_t FLOOR[3] = { 60, 64, 70 };

class EffectShots : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        if (!CONTENT_OpenArchive() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        g_window = SDL_CreateWindow("effects", 0, 0, W, H,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        GPU_Adapter* adapter = g_window ? GPU_CreateAdapter(g_window) : nullptr;
        GPU_PresentParams params = TestPresentParams(W, H, g_window);
        if (!adapter || adapter->CreateDevice(params, &g_device) != GPU_OK)
            return;

        g_data = new TempFolder();
        SetWidePath(APP_DataDir, g_data->Wide());
        LOG_Open();
        CFG_Width = W;
        CFG_Height = H;
        DEV_Device = g_device;
        MTX_InitIdentity();
        SPR_Init();
        TEX_Init();
        RS_Reset();
        MEM_F_Init();
        MTL_Init();
        PFX_Reset();
        LMO_LoadType("TEX", LoadTexture, false);
        LMO_LoadType("MTL", LoadMaterial, true);
        MTL_ParseAll();
        LMO_LoadType("PFX", LoadEffect, true);
        static const char* const variants[3][2] = { { "PFX_GREEN", "MTL_PFX_GREEN" },
                                                    { "PFX_BLUE", "MTL_PFX_BLUE" },
                                                    { "PFX_YELLOW", "MTL_PFX_YELLOW" } };
        for (const auto& v : variants)
        {
            PFX_Load("PFX_RED", v[0]);
            PFX_ReplaceMaterial(PFX_Find(v[0]), MTL_Find("MTL_PFX_RED"), MTL_Find(v[1]));
        }
        // The device starts with lighting on, as the game's first frame does until its batches
        // have been drawn once; the pictures are of the frames after that.
        DrawFrame();
    }

    static void TearDownTestSuite()
    {
        PFX_Reset();
        MTL_Init();
        TEX_Init();
        DEV_Device = nullptr;
        if (g_data)
        {
            LOG_Close(false);
            delete g_data;
            g_data = nullptr;
        }
    }

    void SetUp() override { ASSERT_NE(g_device, nullptr) << "no OpenGL device or no archive"; }

    // One frame: the floor colour, the camera over the arena, the effects' quads drawn.
    static void DrawFrame()
    {
        MEM_F_Reset();
        g_device->BeginScene();
        DEV_SetViewport(W, H);
        DEV_Clear(true, FLOOR[0], FLOOR[1], FLOOR[2]);
        Camera.target = Vector{ 0.0f, 150.0f, 0.0f };
        CAM_ViewDir = Vector{ 0.0f, -1.0f, 0.0f };
        CAM_ViewUp = Vector{ 0.0f, 0.0f, 1.0f };
        CAM_Update();
        RS_SetDefaults();
        PFX_Draw();
        MTL_RenderAll();
        g_device->EndScene();
    }

    // How the game starts an effect: at a place with up the gravity and forward straight up, on
    // a ball's process, or from a pod with up straight up and forward the launch direction.
    enum Start
    {
        AT_PLACE,
        ON_PROCESS,
        FROM_POD
    };

    // Three copies of the effect across the view, started 0.2 s apart, drawn 0.1 s after the last
    // started; attached ones follow a still process at each place.
    static Picture Shoot(const char* effect, Start start)
    {
        int slot = PFX_Find(effect);
        EXPECT_NE(slot, 0) << effect;
        static Process holders[3];
        int ids[3] = {};
        const float dt = 1.0f / 60.0f;
        const Vector gravity = { 0.0f, 0.0f, 1.0f };
        const Vector up = { 0.0f, 1.0f, 0.0f };
        PFX_SetGravity(gravity);
        for (int copy = 0; copy < 3; copy++)
        {
            Vector at = { 40.0f - 40.0f * (float)copy, 0.0f, 0.0f };
            if (start == ON_PROCESS)
            {
                holders[copy] = Process{};
                holders[copy].state = PROC_STATE_RUNNING;
                holders[copy].placement.position = at;
                holders[copy].placement.up = up;
                holders[copy].placement.forward = gravity;
                ids[copy] = PFX_AttachIndex(slot, &holders[copy]);
            }
            else if (start == FROM_POD)
                ids[copy] = PFX_StartIndex(slot, at, up, Vector{ 0.7f, 0.0f, 0.7f });
            else
                ids[copy] = PFX_StartIndex(slot, at, gravity, up);
            for (int frame = 0; copy < 2 && frame < 12; frame++)
                PFX_Update(dt);
        }
        for (int frame = 0; frame < 6; frame++)
            PFX_Update(dt);
        DrawFrame();
        for (int id : ids)
            PFX_Stop(id);

        std::vector<uint8_t> rgba((size_t)W * H * 4);
        EXPECT_EQ(g_device->ReadBackBuffer(rgba.data(), W, H), GPU_OK);
        if (const char* folder = getenv("VORTAMBLE_EFFECT_SHOTS"))
            WritePng(std::string(folder) + "/" + effect + ".png", rgba);
        Picture pic;
        for (int i = 0; i < W * H; i++)
        {
            int dr = rgba[i * 4] - FLOOR[0], dg = rgba[i * 4 + 1] - FLOOR[1], db = rgba[i * 4 + 2] - FLOOR[2];
            if (abs(dr) + abs(dg) + abs(db) > 30)
            {
                pic.lit++;
                pic.r += dr;
                pic.g += dg;
                pic.b += db;
            }
        }
        if (pic.lit)
        {
            pic.r /= pic.lit;
            pic.g /= pic.lit;
            pic.b /= pic.lit;
        }
        return pic;
    }
};

TEST_F(EffectShots, EveryEffectLoadsWithItsTextures)
{
    for (const char* id : { "PFX_RED", "PFX_GREEN", "PFX_BLUE", "PFX_YELLOW", "PFX_BOMB", "PFX_POP",
                            "PFX_BURST", "PFX_SHATTER", "PFX_STEAM", "PFX_PODLAUNCH" })
        EXPECT_NE(PFX_Find(id), 0) << id;
    std::string log = g_data->Read("Log.txt");
    EXPECT_EQ(log.find("Missing Texture"), std::string::npos) << log;
    EXPECT_EQ(log.find("malformed"), std::string::npos) << log;
}

// The cluster bursts show the colour of their ball type.
TEST_F(EffectShots, ClusterBurstsShowTheirColour)
{
    struct Case
    {
        const char* id;
        int channel; // 0 red, 1 green, 2 blue, 3 red and green over blue
    };
    for (Case c :
         { Case{ "PFX_RED", 0 }, Case{ "PFX_GREEN", 1 }, Case{ "PFX_BLUE", 2 }, Case{ "PFX_YELLOW", 3 } })
    {
        Picture pic = Shoot(c.id, AT_PLACE);
        EXPECT_GT(pic.lit, 500) << c.id;
        double rgb[3] = { pic.r, pic.g, pic.b };
        if (c.channel < 3)
        {
            for (int k = 0; k < 3; k++)
            {
                if (k != c.channel)
                {
                    EXPECT_GT(rgb[c.channel], rgb[k]) << c.id;
                }
            }
        }
        else
        {
            EXPECT_GT(pic.r, pic.b) << c.id;
            EXPECT_GT(pic.g, pic.b) << c.id;
        }
    }
}

TEST_F(EffectShots, EachEffectShows)
{
    struct Case
    {
        const char* id;
        Start start;
        int least; // lit pixels
    };
    for (Case c : { Case{ "PFX_BOMB", AT_PLACE, 4000 }, Case{ "PFX_POP", AT_PLACE, 300 },
                    Case{ "PFX_BURST", AT_PLACE, 500 }, Case{ "PFX_SHATTER", AT_PLACE, 500 },
                    Case{ "PFX_STEAM", ON_PROCESS, 500 }, Case{ "PFX_PODLAUNCH", FROM_POD, 300 } })
    {
        Picture pic = Shoot(c.id, c.start);
        EXPECT_GT(pic.lit, c.least) << c.id;
    }
}

} // namespace
