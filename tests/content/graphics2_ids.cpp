// Content that the materials, quads and fades name, and every texture and material entry of the
// archive read with the game's own readers.
#include "content/content_check.h"

#include <string>
#include <vector>

#include "core/log.h"
#include "core/temp_folder.h"
#include "graphics/mtl.h"
#include "platform/image.h"

static const char* const GRAPHICS2_IDS[] = {
    "TEX_FX_WHITE", // the fades and every textureless draw
};

TEST(ContentIds, Graphics2)
{
    CONTENT_ExpectIds(GRAPHICS2_IDS);
}

static std::vector<std::string> s_refused;
static int s_read;

static void CheckImage(const char* cid, void* data, int size)
{
    IMG_Image image;
    s_read++;
    if (!IMG_Decode(data, size, &image))
        s_refused.push_back(std::string(cid) + ": " + IMG_ErrorText(image.error));
    IMG_Free(&image);
}

static void CheckMaterial(const char* cid, void* data, int)
{
    s_read++;
    if (MTL_Load_MEM(cid, (char*)data) == 0)
        s_refused.push_back(std::string(cid) + ": no material");
}

TEST(ContentIds, EveryTextureDecodes)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    s_refused.clear();
    s_read = 0;
    LMO_LoadType("TEX", CheckImage, false);
    EXPECT_GT(s_read, 0);
    EXPECT_TRUE(s_refused.empty()) << s_refused.front();
}

// Each material entry makes a material, with a known render order and class word.
TEST(ContentIds, EveryMaterialLoads)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    TempFolder data;
    SetWidePath(APP_DataDir, data.Wide());
    LOG_Open();
    APP_Quit = 0;
    MTL_Init();
    s_refused.clear();
    s_read = 0;
    LMO_LoadType("MTL", CheckMaterial, true);
    MTL_ParseAll();
    LOG_Close(false);
    EXPECT_TRUE(s_refused.empty()) << s_refused.front();
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_EQ(data.Read("Log.txt").find("Material Order Not Found"), std::string::npos)
        << data.Read("Log.txt");
    MTL_Init();
}
