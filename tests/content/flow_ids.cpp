// Content that the game flow names: the level list with its levels, and the player and settings
// pages with the elements the code looks up; each read with the game's own readers.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/content_check.h"
#include "core/mem.h"
#include "flow/fe.h"
#include "flow/lset.h"
#include "platform/image.h"
#include "platform/sys.h"
#include "ui/pag.h"

// Checks the built archive against the names the game flow code relies on, so a renamed or missing
// entry fails a test rather than a screen. Every test opens the archive first, directly or through
// CONTENT_ExpectIds, which also points the data folder at a scratch folder. Ids are then looked
// up, or entries loaded and passed to the level list, page and image readers. The readers report
// through globals: APP_Quit is cleared before reading and checked afterwards, pages are examined
// in PAG_Slots[0], and the level list in LSET_Sets[0].
static const char* const FLOW_IDS[] = {
    "LED_TUTORIAL",   "PAG_TWWELCOME", "PAG_TWCREATE", "PAG_TWSELECT",       "PAG_TWDELETE",
    "PAG_SETTINGS",   "TEX_FX_WHITE",  "TEX_SURROUND", "TEX_PANEL01",        "TEX_PANEL02",
    "TEX_PANEL03",    "TEX_PANEL04",   "TEX_PANEL05",  "TEX_PANEL01WARNING", "TEX_PANEL02FX",
    "TEX_PANEL04FX",  "TEX_PANEL05FX", "TEX_TOOLTIPS", "TEX_TOOLTIPSTEXT",   "TEX_EYESHADOW",
    "TEX_MENUBUTTON", "SND_TICK",      "SND_EYEMOTOR", "PAG_HSOPTIONS",      "PAG_HSCONFIRM",
    "PAG_HSRESTORE",
};

// CONTENT_ExpectIds opens the archive itself and reports each missing id without stopping, so one
// run lists all of them.
TEST(ContentIds, GameFlow)
{
    CONTENT_ExpectIds(FLOW_IDS);
}

// The closed iris shows a picture of every environment the archive has a ground for.
TEST(ContentIds, IrisPictureOfEveryEnvironment)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    // Environment numbers have two digits, 00 to 99. A number without a ground is skipped, so gaps
    // in the numbering are allowed.
    for (int n = 0; n < 100; n++)
    {
        char ground[32], picture[32];
        snprintf(ground, sizeof ground, "TEX_E%02d_GROUND", n);
        snprintf(picture, sizeof picture, "TEX_E%02d_PIC", n);
        if (LMO_HasCID(ground))
        {
            EXPECT_TRUE(LMO_HasCID(picture)) << picture;
        }
    }
}

// Reads the archive's level list as start-up does, through the temporary file in a data folder
// of this test.
TEST(FlowContent, LevelListNamesLevelsOfTheArchive)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    // This must follow CONTENT_OpenArchive, whose scratch object sets XDG_DATA_HOME; otherwise the
    // data folder could be the user's own.
    char data[1024];
    ASSERT_TRUE(SYS_DataHome(data, sizeof data));
    SYS_MakeDir(data);
    SYS_Utf8ToUtf16(data, APP_DataDir, APP_PATH_MAX);
    APP_Quit = 0;
    LSET_Init("Custom", APP_PRODUCT);
    // With no sets yet, the list loaded below lands at index 0, which the rest of the test reads
    // directly.
    ASSERT_EQ(LSET_SetCount, 0); // no custom levels here
    std::string list = CONTENT_Load("LED_TUTORIAL");
    ASSERT_FALSE(list.empty());
    // The block holds exactly the list's bytes: copy() adds no terminating zero, so the size
    // passed to the reader marks the end.
    char* bytes = (char*)MEM_Alloc(list.size(), "test");
    list.copy(bytes, list.size());
    LSET_LoadFromArchive("LED_TUTORIAL", bytes, (int)list.size());
    EXPECT_EQ(APP_Quit, 0) << "the list holds a tag the reader does not know";
    ASSERT_EQ(LSET_FindSet("LED_TUTORIAL"), 0);
    EXPECT_EQ(LSET_FindSetByName(u"Levels"), 0);
    const LevelSet& set = LSET_Sets[0];
    // An assertion rather than an expectation, because levels 0 and 1 are read next.
    ASSERT_GE(set.levelCount, 2);
    char first[64], second[64];
    SYS_Utf16ToUtf8(set.levels[0].file, first, sizeof first);
    SYS_Utf16ToUtf8(set.levels[1].file, second, sizeof second);
    EXPECT_NE(std::string(first).find("TIP01"), std::string::npos) << first;
    EXPECT_NE(std::string(second).find("TIP02"), std::string::npos) << second;
    for (int i = 0; i < set.levelCount; i++)
    {
        char id[256], name[256];
        SYS_Utf16ToUtf8(set.levels[i].file, id, sizeof id);
        // Both pointers are checked before the name is converted, so an entry without a name stops
        // the test here.
        ASSERT_NE(set.levels[i].name, nullptr) << id;
        ASSERT_NE(set.levels[i].description, nullptr) << id;
        SYS_Utf16ToUtf8(set.levels[i].name, name, sizeof name);
        EXPECT_TRUE(LMO_HasCID(id)) << id;
        EXPECT_LE(strlen(name), 31u) << name;
        // Only printable ASCII passes. Any byte of a multibyte UTF-8 character fails one of the
        // two comparisons whether char is signed or not, so for a passing name the 31 bytes
        // allowed above are also 31 characters.
        for (const char* c = name; *c; c++)
            EXPECT_TRUE(*c >= 0x20 && *c < 0x7F) << name;
        // The type is read through the resolved path, so the temporary file may only be deleted
        // after that check, and it is deleted before the next level is resolved.
        const char16_t* path = LSET_ResolveLevelPath(set.levels[i].file);
        ASSERT_NE(path, nullptr) << id;
        EXPECT_TRUE(LSET_FileIsType(path, "PUZZLE")) << id;
        LSET_DeleteTemp();
    }
}

// Each page through the page reader, with the elements the code relies on and their kinds.
TEST(FlowContent, PlayerAndSettingsPages)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    // CONTENT_Load returns its own copy, so the text stays intact while the page loads below use
    // the archive.
    const std::string language = CONTENT_Load("TXT_LANGUAGE");
    // Button counts are indexed by kind, so element 0 of each array is a filler that is never
    // compared. An empty name list means that no element is looked up by name.
    const struct
    {
        const char* page;
        const char* names; // named texts with their kinds, "name:kind"
        int pictures;      // pictures "box1" .. "boxN"
        int buttons[4];    // buttons of ids 1, 2 and 3
    } pages[] = {
        { "PAG_TWWELCOME", "Name:-2 create:1 cancel:2", 0, { 0, 1, 1, 0 } },
        { "PAG_TWCREATE", "Name:-2 create:1 cancel:2", 0, { 0, 1, 1, 0 } },
        { "PAG_TWSELECT", "title:0 heading:0 name:0 create:1 delete:2 select:3", 3, { 0, 1, 1, 1 } },
        { "PAG_TWDELETE", "Name:0", 0, { 0, 1, 1, 0 } },
        { "PAG_SETTINGS", "", 0, { 0, 1, 0, 0 } },
        { "PAG_HSOPTIONS", "info1:0 info2:0 submit:1", 0, { 0, 1, 1, 1 } },
        { "PAG_HSCONFIRM", "info1:0", 0, { 0, 1, 1, 0 } },
        { "PAG_HSRESTORE", "info1:0", 0, { 0, 1, 1, 0 } },
    };
    APP_Quit = 0;
    for (const auto& p : pages)
    {
        // Every page goes into slot 0 after a reset, so the lookups and counts below concern this
        // page alone.
        PAG_InitSlots();
        ASSERT_TRUE(PAG_Load(p.page, 0, true, false, false)) << p.page;
        ASSERT_EQ(APP_Quit, 0) << p.page;
        std::string names = p.names;
        // Splits the list at single spaces. For "Name:-2 create:1 cancel:2" the first space is at
        // 7, giving "Name:-2" and a new start at 8; the last item finds no space, so the start
        // moves to the size, 25, and the loop ends.
        for (size_t at = 0; at < names.size();)
        {
            size_t end = names.find(' ', at);
            std::string item = names.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? names.size() : end + 1;
            std::string name = item.substr(0, item.find(':'));
            PAG_TextElem* t = PAG_FindText(name.c_str(), 0);
            ASSERT_NE(t, nullptr) << p.page << " " << name;
            // The number may be negative, as in "Name:-2". Each item needs its colon: without one,
            // npos + 1 wraps to 0 and std::stoi throws on the name itself.
            EXPECT_EQ(t->kind, std::stoi(item.substr(item.find(':') + 1))) << p.page << " " << name;
            if (t->kind == PAG_KIND_EDIT)
            {
                // For an edit field the value slot acts as a name length limit, not a binding, so
                // it must lie between 2 and 28. The binding count below leaves edit fields out for
                // the same reason.
                EXPECT_GT(t->valueSlot, 1) << p.page;
                EXPECT_LE(t->valueSlot, 28) << "longer names would give profile files the loader skips";
            }
        }
        for (int i = 1; i <= p.pictures; i++)
            EXPECT_NE(PAG_FindPicture(("box" + std::to_string(i)).c_str(), 0), nullptr)
                << p.page << " box" << i;
        // Buttons and bound widgets by kind and value slot; every language id in the language file.
        int buttons[4] = {}, bound[6][4] = {};
        const PAG_Slot& slot = PAG_Slots[0];
        for (int i = 0; i < slot.textCount; i++)
        {
            const PAG_TextElem& t = slot.texts[i];
            // Value slot 0 marks a plain button, counted by its kind. A slot from 1 to 5 marks a
            // widget bound to a setting, counted by slot and by the kind without its sign, so
            // kinds 3 and -3 share column 3.
            if (t.valueSlot == 0 && t.kind >= 1 && t.kind <= 3)
                buttons[t.kind]++;
            if (t.kind != PAG_KIND_EDIT && t.valueSlot >= 1 && t.valueSlot <= 5)
                bound[t.valueSlot][t.kind < 0 ? -t.kind : t.kind]++;
            char text[PAG_TEXT_SIZE];
            SYS_Utf16ToUtf8(t.text, text, sizeof text);
            if (text[0] == 'T' && text[1] == '_')
            {
                // The newline and tab make the whole id match at the start of a line: T_A is not
                // found in a line for T_AB. An id on the very first line would not match, having
                // no newline before it.
                EXPECT_NE(language.find(std::string("\n") + text + "\t"), std::string::npos)
                    << p.page << " " << text;
            }
        }
        for (int id = 1; id <= 3; id++)
            EXPECT_EQ(buttons[id], p.buttons[id]) << p.page << " buttons of id " << id;
        std::string page = p.page;
        if (page == "PAG_SETTINGS")
        {
            EXPECT_EQ(bound[1][3], 1) << "full screen check box";
            // The three size buttons share value slot 2 and may differ in kind, so their columns
            // are added up.
            EXPECT_EQ(bound[2][0] + bound[2][1] + bound[2][2], 3) << "three size buttons";
            EXPECT_EQ(bound[3][1], 1) << "effects slider";
            EXPECT_EQ(bound[4][1], 1) << "music slider";
            EXPECT_EQ(bound[5][3], 1) << "tips check box";
        }
    }
}

// The screens' pages with the elements and button kinds the code looks up, a tip page for every
// tip the level list's references pick, and the title textures; the mask must leave the arena's
// ellipse clear and cover everything outside it.
TEST(FlowContent, ScreenPagesTipsAndTitleTextures)
{
    ASSERT_TRUE(CONTENT_OpenArchive());
    static const char* const textures[] = { "TEX_TITLE01", "TEX_TITLE02",     "TEX_MASK",       "TEX_SHINE",
                                            "TEX_LOGO01",  "TEX_LOADINGBACK", "TEX_LOADINGBAR", "TEX_GO" };
    for (const char* id : textures)
        EXPECT_TRUE(LMO_HasCID(id)) << id;

    // Unlike the table of the previous test, this one asks only whether a button kind occurs, not
    // how often. The editor's pause page must also lack kinds 4 and 5, which the game's pause page
    // has.
    const struct
    {
        const char* page;
        const char* texts; // named texts with their kinds, "name:kind"
        const char* pictures;
        std::vector<int> kinds; // button kinds the page must hold
        std::vector<int> absent;
    } pages[] = {
        { "PAG_TITLE", "editor:11 player:0", "", { 3, 4, 5, 7, 9, 11, 12 }, {} },
        { "PAG_GETREADY",
          "name:0 score:0 stars:0 ins:0 desc:0 left:3 right:4 play:1",
          "box1 box2",
          { 1, 2, 3, 4 },
          {} },
        { "PAG_CUSTOM", "cus:3", "", { 1, 2, 3 }, {} },
        { "PAG_TIPMENU", "", "", { 1, 2 }, {} },
        { "PAG_PAUSE", "", "", { 1, 2, 3, 4, 5 }, {} },
        { "PAG_EDPAUSE", "", "", { 1, 2, 3 }, { 4, 5 } },
    };
    APP_Quit = 0;
    for (const auto& p : pages)
    {
        PAG_InitSlots();
        ASSERT_TRUE(PAG_Load(p.page, 0, true, false, false)) << p.page;
        std::string texts = p.texts;
        for (size_t at = 0; at < texts.size();)
        {
            size_t end = texts.find(' ', at);
            std::string item = texts.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? texts.size() : end + 1;
            std::string name = item.substr(0, item.find(':'));
            PAG_TextElem* t = PAG_FindText(name.c_str(), 0);
            ASSERT_NE(t, nullptr) << p.page << " " << name;
            EXPECT_EQ(t->kind, std::stoi(item.substr(item.find(':') + 1))) << p.page << " " << name;
        }
        std::string pictures = p.pictures;
        // Picture names carry no kind, so each piece between spaces is a whole name: "box1 box2"
        // splits at 4 and continues at 5.
        for (size_t at = 0; at < pictures.size();)
        {
            size_t end = pictures.find(' ', at);
            std::string name = pictures.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? pictures.size() : end + 1;
            EXPECT_NE(PAG_FindPicture(name.c_str(), 0), nullptr) << p.page << " " << name;
        }
        // Looks at every text element of the page whatever its value slot, so a bound widget of
        // that kind counts too.
        auto has = [&](int kind) {
            for (int i = 0; i < PAG_Slots[0].textCount; i++)
                if (PAG_Slots[0].texts[i].kind == kind)
                    return true;
            return false;
        };
        for (int kind : p.kinds)
            EXPECT_TRUE(has(kind)) << p.page << " kind " << kind;
        for (int kind : p.absent)
            EXPECT_FALSE(has(kind)) << p.page << " kind " << kind;
    }
    for (int i = 1; i <= 14; i++)
    {
        char id[32];
        snprintf(id, sizeof id, "PAG_INS%02d", i);
        EXPECT_TRUE(LMO_HasCID(id)) << id;
    }

    // A tip page for each tip a reference of the list picks.
    std::string list = CONTENT_Load("LED_TUTORIAL");
    // Takes the first quoted string after each "#LE" and moves on by the tag's three characters.
    // In #LE "ABC" the quotes are at 4 and 8, so 8 - 4 - 1 = 3 characters are copied.
    for (size_t at = list.find("#LE"); at != std::string::npos; at = list.find("#LE", at + 3))
    {
        size_t open = list.find('"', at), close = list.find('"', open + 1);
        ASSERT_NE(close, std::string::npos);
        char16_t reference[64];
        SYS_Utf8ToUtf16(list.substr(open + 1, close - open - 1).c_str(), reference, 64);
        int tip = FE_TipForReference(reference);
        // A negative result means the reference picks no tip, so no page is needed. Tip 3 would
        // need PAG_TIP03.
        if (tip < 0)
            continue;
        char id[32];
        snprintf(id, sizeof id, "PAG_TIP%02d", tip);
        EXPECT_TRUE(LMO_HasCID(id)) << id;
    }

    std::string mask = CONTENT_Load("TEX_MASK");
    IMG_Image image = {};
    ASSERT_TRUE(IMG_Decode(mask.data(), (int)mask.size(), &image));
    // Takes a position as fractions of the picture, each from 0 to below 1, so the checks hold at
    // any size. Pixels are four bytes with alpha last: in a 64 by 32 picture the centre is row 16,
    // column 32, at byte (16 * 64 + 32) * 4 + 3 = 4227.
    auto alpha = [&](float x, float y) {
        return image.rgba[((size_t)(y * image.height) * image.width + (size_t)(x * image.width)) * 4 + 3];
    };
    EXPECT_EQ(alpha(0.5f, 0.5f), 0);
    // Alpha 0 leaves the arena visible and 255 hides it. Together with the check at 0.35, this
    // puts the ellipse's edge between 0.33 and 0.35 of the width from the centre; downwards only
    // the clear side is tested, at 0.44 of the height.
    EXPECT_EQ(alpha(0.5f + 0.33f, 0.5f), 0) << "just inside the ellipse across";
    EXPECT_EQ(alpha(0.5f, 0.5f - 0.44f), 0) << "just inside the ellipse down";
    EXPECT_EQ(alpha(0.5f + 0.35f, 0.5f), 255);
    EXPECT_EQ(alpha(0.02f, 0.02f), 255);
    IMG_Free(&image);
}
