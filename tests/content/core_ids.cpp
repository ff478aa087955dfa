// Content that the application core names: the game id and the plain white texture.
#include "content/content_check.h"

static const char* const CORE_IDS[] = {
    "TXT_GAMEID",
    "TEX_FX_WHITE",
};

TEST(ContentIds, Core)
{
    CONTENT_ExpectIds(CORE_IDS);
}

TEST(ContentIds, CoreEntriesHoldWhatTheirTypeNeeds)
{
    EXPECT_EQ(CONTENT_Load("TXT_GAMEID").rfind("#GAMEID VORT", 0), 0u);
    EXPECT_EQ(CONTENT_Load("TEX_FX_WHITE").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}
