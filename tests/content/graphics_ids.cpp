// Content that the device's texture table relies on: "TEX_FX_WHITE", which every draw of texture
// 0 binds, is opaque white; and no entry takes a name of the reusable pools, whose slots the
// page and temporary-texture code release and overwrite.
#include "content/content_check.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/image.h"

static const char* const GRAPHICS_IDS[] = {
    "TEX_FX_WHITE",
};

TEST(ContentIds, Graphics)
{
    CONTENT_ExpectIds(GRAPHICS_IDS);
}

TEST(ContentIds, WhiteTextureIsOpaqueWhite)
{
    std::string file = CONTENT_Load("TEX_FX_WHITE");
    IMG_Image image = {};
    ASSERT_TRUE(IMG_Decode(file.data(), (int)file.size(), &image));
    EXPECT_FALSE(image.hasAlpha);
    size_t notWhite = 0;
    for (size_t i = 0; i < (size_t)image.width * image.height * 4; i++)
        notWhite += image.rgba[i] != 255;
    EXPECT_EQ(notWhite, 0u);
    IMG_Free(&image);
}

static std::vector<std::string> s_poolNames;

static void CheckName(const char* cid, void*, int)
{
    char name[32];
    for (int i = 0; i <= 40; i++)
    {
        snprintf(name, sizeof name, "TEX_T_%02d", i);
        if (std::string(cid) == name)
            s_poolNames.push_back(cid);
        snprintf(name, sizeof name, "TEX_T_PAGE%02d", i);
        if (i <= 34 && std::string(cid) == name)
            s_poolNames.push_back(cid);
    }
}

TEST(ContentIds, NoTextureTakesAPoolName)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    s_poolNames.clear();
    LMO_LoadType("TEX", CheckName, false);
    EXPECT_TRUE(s_poolNames.empty()) << s_poolNames.front();
}
