// Content that the world names: the environments' grounds and materials, the world's looped
// sounds and music stems, the balls' materials, models, effects and sounds; the environment
// materials are world quads with normals, their strip textures square stacks of 32-pixel strips,
// the wall opaque; and every level of the archive reads without an unknown word.
#include "content/content_check.h"

#include <string>
#include <vector>

#include "core/log.h"
#include "core/temp_folder.h"
#include "graphics/mtl.h"
#include "platform/image.h"
#include "process/proc.h"
#include "world/env.h"
#include "world/lvl.h"

static const char* const WORLD_IDS[] = {
    // Environments 0 to 5: every ground, environment 0's materials (the fallback of every other)
    // and each other environment's own wall and container.
    "TEX_E00_GROUND",
    "TEX_E01_GROUND",
    "TEX_E02_GROUND",
    "TEX_E03_GROUND",
    "TEX_E04_GROUND",
    "TEX_E05_GROUND",
    "MTL_E00_CONTAINER",
    "MTL_E00_CROSS3BY3",
    "MTL_E00_LSHAPE5",
    "MTL_E00_TSHAPE5",
    "MTL_E00_LINE5",
    "MTL_E00_WALLJOINT",
    "MTL_E00_WALL",
    "MTL_E00_WALLCAP",
    "MTL_E00_SWITCH",
    "MTL_E00_DOOR",
    "MTL_E00_DOOREND",
    "MTL_E00_DOORENDON",
    "MTL_E00_DOORRAILS",
    "MTL_E01_WALL",
    "MTL_E01_CONTAINER",
    "MTL_E02_WALL",
    "MTL_E02_CONTAINER",
    "MTL_E03_WALL",
    "MTL_E03_CONTAINER",
    "MTL_E04_WALL",
    "MTL_E04_CONTAINER",
    "MTL_E05_WALL",
    "MTL_E05_CONTAINER",
    // The seven looped sounds and the stems of the level music.
    "SND_FORCEFIELD",
    "SND_DOORSLIDE",
    "SND_BLACKHOLE",
    "SND_EYEMOTOR",
    "SND_MOVEDRONE",
    "SND_MAGNETISED",
    "SND_UFOHUM",
    "OGG_M_INTRO",
    "OGG_M_LOOP3",
    "OGG_M_LOOP4",
    "OGG_WM_INTRO",
    "OGG_WM_LOOP2",
    "OGG_WM_LOOP5",
    "OGG_WM_LOOP6",
    "OGG_SD_LOOP4",
    "OGG_SD_LOOP5",
    // Balls: materials, models, effects (the green, blue and yellow effects are made at start-up)
    // and the sounds of the world step and the ball interactions.
    "MTL_BALLS",
    "MTL_BALLGLOW",
    "MTL_BALLELEC",
    "MTL_BLACKHOLE",
    "MTL_GEMTRAIL",
    "BFM_MOVE",
    "BFM_BOMB",
    "BFM_MAGNET",
    "BFM_GEM",
    "BFM_DICE",
    "BFM_UFO",
    "BFM_UFOB",
    "PFX_RED",
    "PFX_BOMB",
    "PFX_STEAM",
    "PFX_BURST",
    "PFX_SHATTER",
    "PFX_POP",
    "MTL_PFX_BLUE",
    "MTL_PFX_GREEN",
    "MTL_FX_GLARE",
    "SND_CLICK01",
    "SND_BOING",
    "SND_GEMSHATTER",
    "SND_BUMP01",
    "SND_BUMP02",
    "SND_BLACKHOLESUCK",
    "SND_FIREICEFIZZ",
    "SND_BUBBLEPOP",
    "SND_ACTIVATE",
    "SND_BOMB",
    "SND_EXPLO",
    "SND_SCORE01",
    "SND_CONCOMPLETE",
    "SND_UFOV1",
    "SND_UFOV2",
    // Containers, walls and doors: the sign and its digits, the shadow, the force field's arrow,
    // the editor's marker and their sounds.
    "MTL_SIGN",
    "MTL_SIGNNOS",
    "MTL_SHADOW",
    "MTL_FORCEARROW",
    "MTL_EDMARK",
    "SND_CONONEIN",
    "SND_CONONEOUT",
    "SND_CONUNCOMPLETE",
    "SND_FORCEON",
    "SND_FORCEOFF",
    // Pods, tilt meters, blast marks and floor details: their materials, the error texture and
    // the editor's default detail beside a few others, the launch effect and the sounds.
    "MTL_POD",
    "MTL_PODMASK",
    "MTL_PODTURRET",
    "MTL_METERN",
    "MTL_METERD",
    "MTL_METERF",
    "MTL_BALLGLOWTOP",
    "MTL_BLASTMARK",
    "TEX_D_ERROR",
    "TEX_D_ARROW01",
    "TEX_D_STAR01",
    "TEX_D_GRATE01",
    "TEX_D_HAZARD01",
    "TEX_D_BEACON01",
    "PFX_PODLAUNCH",
    "SND_PODALARM",
    "SND_PODMECH",
    "SND_PODPOP",
    "SND_METERALARM",
};

TEST(ContentIds, World)
{
    CONTENT_ExpectIds(WORLD_IDS);
}

// An image entry of the archive, decoded; false when it is missing or refused.
static bool DecodeEntry(const std::string& id, IMG_Image* image)
{
    std::string bytes = CONTENT_Load(id.c_str());
    *image = {};
    return !bytes.empty() && IMG_Decode(bytes.data(), (int)bytes.size(), image);
}

// The environments with content of their own.
static const char* const ENV_PREFIXES[] = { "MTL_E00_", "MTL_E01_", "MTL_E02_",
                                            "MTL_E03_", "MTL_E04_", "MTL_E05_" };

TEST(ContentIds, EnvironmentMaterialsAndTextures)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    TempFolder data;
    SetWidePath(APP_DataDir, data.Wide());
    LOG_Open();
    MTL_Init();
    for (const char* prefix : ENV_PREFIXES)
        for (const char* name : ENV_MaterialNames)
        {
            std::string id = std::string(prefix) + name;
            if (!LMO_HasCID(id.c_str()))
                continue;
            // The material keeps the entry's block, read afresh as its loader gets it.
            LMO_ClearLoaded(id.c_str());
            char* text = LMO_LoadCID(id.c_str(), true);
            ASSERT_NE(text, nullptr) << id;
            EXPECT_NE(MTL_Load_MEM(id.c_str(), text), 0) << id;
        }
    MTL_ParseAll();
    // Environment 0 has them all; the others' own are world quads too, or they would be ignored.
    for (const char* prefix : ENV_PREFIXES)
        for (const char* name : ENV_MaterialNames)
        {
            std::string id = std::string(prefix) + name;
            Material* m = MTL_Get(MTL_Find(id.c_str()));
            if (!m && id.compare(0, 8, "MTL_E00_") != 0)
                continue;
            ASSERT_NE(m, nullptr) << id;
            EXPECT_EQ(m->batchType, MTL_BATCH_PNCT) << id;
        }
    LOG_Close(false);
    MTL_Init();

    IMG_Image image;
    for (const char* ground : { "TEX_E00_GROUND", "TEX_E01_GROUND", "TEX_E02_GROUND", "TEX_E03_GROUND",
                                "TEX_E04_GROUND", "TEX_E05_GROUND" })
    {
        ASSERT_TRUE(DecodeEntry(ground, &image)) << ground;
        EXPECT_EQ(image.width, image.height) << ground;
        // Inside the arena's rim the ground is near mid grey, so that the level's colour (drawn
        // at twice the texture colour) shows as that colour.
        double sum[3] = { 0, 0, 0 };
        int n = 0;
        const int half = image.width / 2;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++)
            {
                int dx = x - half, dy = y - half;
                if (dx * dx + dy * dy > half * half * 8 / 10)
                    continue;
                for (int c = 0; c < 3; c++)
                    sum[c] += image.rgba[((size_t)y * image.width + x) * 4 + c] / 255.0;
                n++;
            }
        for (int c = 0; c < 3; c++)
        {
            EXPECT_GT(sum[c] / n, 0.3) << ground << " channel " << c;
            EXPECT_LT(sum[c] / n, 0.55) << ground << " channel " << c;
            EXPECT_NEAR(sum[c] / sum[1], 1.0, 0.08) << ground << " channel " << c;
        }
        IMG_Free(&image);
    }
    // Strip textures: square, so that their width and their height give the same strip count.
    for (const char* strip : { "TEX_E00_WALL", "TEX_E01_WALL", "TEX_E02_WALL", "TEX_E03_WALL", "TEX_E04_WALL",
                               "TEX_E05_WALL", "TEX_E00_WALLCAP", "TEX_E00_WALLJOINT" })
    {
        ASSERT_TRUE(DecodeEntry(strip, &image)) << strip;
        EXPECT_EQ(image.width, image.height) << strip;
        EXPECT_EQ(image.height % ENV_STRIP_PIXELS, 0) << strip;
        IMG_Free(&image);
    }
    // The cap shares the wall's strips; the walls are opaque, so they cast shadows.
    ASSERT_TRUE(DecodeEntry("TEX_E00_WALL", &image));
    int wallHeight = image.height;
    EXPECT_FALSE(image.hasAlpha);
    IMG_Free(&image);
    ASSERT_TRUE(DecodeEntry("TEX_E00_WALLCAP", &image));
    EXPECT_EQ(image.height, wallHeight);
    IMG_Free(&image);
    for (const char* wall :
         { "TEX_E01_WALL", "TEX_E02_WALL", "TEX_E03_WALL", "TEX_E04_WALL", "TEX_E05_WALL" })
    {
        ASSERT_TRUE(DecodeEntry(wall, &image)) << wall;
        EXPECT_FALSE(image.hasAlpha) << wall;
        EXPECT_EQ(image.height, wallHeight) << wall; // the cap they share is environment 0's
        IMG_Free(&image);
    }
}

// The digit strip holds 16 square cells side by side; the shadow is darkest at its centre,
// which is all a wall segment's shadow samples.
TEST(ContentIds, SignDigitsAndShadowLayout)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    IMG_Image image;
    ASSERT_TRUE(DecodeEntry("TEX_SIGNNOS", &image));
    EXPECT_EQ(image.width, 16 * image.height);
    IMG_Free(&image);
    ASSERT_TRUE(DecodeEntry("TEX_SHADOW", &image));
    ASSERT_TRUE(image.hasAlpha);
    auto alpha = [&](int x, int y) { return image.rgba[((size_t)y * image.width + x) * 4 + 3]; };
    const int c = image.width / 2;
    EXPECT_GT(alpha(c, c), 0);
    EXPECT_GE(alpha(c, c), alpha(c / 2, c));
    EXPECT_EQ(alpha(0, 0), 0);
    IMG_Free(&image);
}

// An animated detail stacks square frames top to bottom; the scorch is subtracted from the floor,
// so it is black wherever nothing burnt, its corners included.
TEST(ContentIds, DetailFramesAndScorchLayout)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    IMG_Image image;
    ASSERT_TRUE(DecodeEntry("TEX_D_BEACON01", &image));
    EXPECT_EQ(image.height, 4 * image.width);
    IMG_Free(&image);
    ASSERT_TRUE(DecodeEntry("TEX_BLASTMARK", &image));
    const uint8_t* corner = &image.rgba[0];
    const uint8_t* centre = &image.rgba[((size_t)(image.height / 2) * image.width + image.width / 2) * 4];
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
    EXPECT_GT(centre[0], 100);
    IMG_Free(&image);
}

static std::vector<std::string> s_levels;

static void KeepLevel(const char* cid, void* data, int size)
{
    s_levels.push_back(std::string(cid) + '\n' + std::string((const char*)data, (size_t)size));
}

// Every level of the archive reads without a word that is no tag.
TEST(ContentIds, ArchiveLevelsAreClean)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    s_levels.clear();
    LMO_LoadType("LEV", KeepLevel, false);
    TempFolder data;
    SetWidePath(APP_DataDir, data.Wide());
    LOG_Open();
    PROC_InitLists();
    for (const std::string& level : s_levels)
    {
        size_t cut = level.find('\n');
        data.Write("level.lev", level.substr(cut + 1));
        size_t mark = data.Read("Log.txt").size();
        LVL_Load(data.Wide("level.lev").c_str());
        EXPECT_EQ(data.Read("Log.txt").find("Illegal Tag", mark), std::string::npos) << level.substr(0, cut);
    }
    PROC_DestroyAll();
    LOG_Close(false);
}
