// Content the level editor names: its help page read with the page reader, the detail textures
// Insert and the texture dialog fall back on, the marker material and the grid's texture.
#include <string>

#include "content/content_check.h"
#include "core/app.h"
#include "platform/sys.h"
#include "ui/pag.h"

static const char* const EDITOR_IDS[] = {
    "PAG_EDITOR",    "PAG_EDPAUSE",    "TEX_D_ERROR",    "TEX_D_ARROW01", "TEX_D_RING01", "TEX_D_STAR01",
    "TEX_D_GRATE01", "TEX_D_HAZARD01", "TEX_D_BEACON01", "MTL_EDMARK",    "TEX_FX_WHITE", "TEX_BUTTON",
};

TEST(ContentIds, Editor)
{
    CONTENT_ExpectIds(EDITOR_IDS);
}

// The help page: a close button (1) and a web button (2), every text a language id of the
// language file, and everything inside the middle half of the screen, over the arena.
TEST(EditorContent, HelpPage)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    const std::string language = CONTENT_Load("TXT_LANGUAGE");
    PAG_InitSlots();
    APP_Quit = 0;
    ASSERT_TRUE(PAG_Load("PAG_EDITOR", 0, true, false, false));
    ASSERT_EQ(APP_Quit, 0);
    const PAG_Slot& slot = PAG_Slots[0];
    int buttons[3] = {};
    for (int i = 0; i < slot.textCount; i++)
    {
        const PAG_TextElem& t = slot.texts[i];
        char text[PAG_TEXT_SIZE];
        SYS_Utf16ToUtf8(t.text, text, sizeof text);
        EXPECT_EQ(std::string(text).rfind("T_", 0), 0u) << text;
        EXPECT_NE(language.find(std::string("\n") + text + "\t"), std::string::npos) << text;
        EXPECT_GE(t.x - t.halfWidth, 0.25f - 1e-4f) << text;
        EXPECT_LE(t.x + t.halfWidth, 0.75f + 1e-4f) << text;
        if (t.kind >= 1 && t.kind <= 2)
            buttons[t.kind]++;
    }
    EXPECT_EQ(buttons[1], 1);
    EXPECT_EQ(buttons[2], 1);
    for (int i = 0; i < slot.pictureCount; i++)
    {
        EXPECT_GE(slot.pictures[i].x - slot.pictures[i].halfWidth, 0.25f - 1e-4f);
        EXPECT_LE(slot.pictures[i].x + slot.pictures[i].halfWidth, 0.75f + 1e-4f);
    }
}
