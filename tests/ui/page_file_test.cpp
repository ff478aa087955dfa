// Page files: the line format, element defaults, capacities, name rules, loading into slots.
#include <cstring>
#include <string>

#include "ui/pag.h"
#include "ui/txt.h"
#include "ui_fixture.h"

namespace {

// Feeds page text to the PAG reader and checks the elements it leaves in the global slots. Read
// parses a string straight into slot 5, which suits tests of the line format, while tests of names
// and loading pack pages into an archive and go through PAG_Load. An element line starts a text,
// picture or model, and the modifier lines after it, such as ONA or ALP, change that latest
// element, so line order matters. Slots are global, so SetUp initialises them before each test and
// Read does so again before it parses.
class PageFileTest : public UiTest
{
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        PAG_InitSlots();
    }

    // Reads page text into slot 5 straight from memory.
    PAG_Slot* Read(const std::string& page)
    {
        // Starting from empty slots lets a test call this more than once, but a further call also
        // overwrites what an earlier returned pointer shows.
        PAG_InitSlots();
        PAG_SelectSlot(5);
        // fmemopen wants a non-const pointer, though mode "rb" only reads. It gets the exact size,
        // so the string's terminator is not part of the page.
        FILE* f = fmemopen((void*)page.data(), page.size(), "rb");
        PAG_ReadStream(f);
        fclose(f);
        return &PAG_Slots[5];
    }
};

std::u16string Text(const PAG_TextElem& t)
{
    return std::u16string(t.text);
}

// Three texts result: T_TITLE, the TXTX line and T_OK. The lower-case txt line is no keyword and
// the last TXT follows END. After its quoted text a TXT line gives x, y, half width, half height,
// angle, r, g, b, style, size x, size y, justify, kind and font.
const char* const EVERY_KIND = "// a comment line: its first word is no keyword\n"
                               "VAL 3\n" // no element yet: ignored
                               "ALP 0.25\n"
                               "TXT \"T_TITLE\" 0.5 0.2 0.3 0.05 0.1 0.6 0.4 0.2 1 0.8 1.2 99 0 2\n"
                               "ONA heading\n"
                               "ALP 0.75\n"
                               "BLE 2\n"
                               "TXTX \"short line\" 0.4 0.6\n" // only the first three letters count
                               "VAL 4\n"
                               "txt \"not a keyword\" 0 0 0\n"
                               "PIC \"dialog\" 0.5 0.5 0.3 0.3 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\n"
                               "PIC \"Simple\" 0.1 0.2 0.05 0.05 0 0 1 1 0.2 0.3 0.4 2 0.5 1 1 3.5 5\n"
                               "ONA box\n"
                               "PFX 2 0.5 0.25 0 0 0\n"
                               "PFX 3 1.5 0.01\n"
                               "FUL\n"
                               "BLE 3\n" // a picture's blend is not set by BLE
                               "ANI \"skel\" \"walk\" 0.3 0.4 0.1 0.2 0.3 0.7 2 1 3 1.5\n"
                               "ONA model\n"
                               "BGP anything\n"
                               "TXT \"T_OK\" 0.5 0.8 0.1 0.04 0 0.5 0.5 0.5 0 0.3 0.4 99 7 0\n"
                               "VAL 2\n"
                               "END\n"
                               "TXT \"after the end\" 0 0 0\n";

TEST_F(PageFileTest, EveryElementKindParses)
{
    PAG_Slot* s = Read(EVERY_KIND);
    ASSERT_EQ(s->textCount, 3);
    ASSERT_EQ(s->pictureCount, 2);
    ASSERT_EQ(s->modelCount, 1);

    const PAG_TextElem& a = s->texts[0];
    EXPECT_STREQ(a.name, "heading");
    EXPECT_EQ(Text(a), u"T_TITLE");
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    EXPECT_FLOAT_EQ(a.y, 0.2f);
    EXPECT_FLOAT_EQ(a.halfWidth, 0.3f);
    EXPECT_FLOAT_EQ(a.halfHeight, 0.05f);
    EXPECT_FLOAT_EQ(a.angle, 0.1f);
    EXPECT_FLOAT_EQ(a.r, 0.6f);
    EXPECT_FLOAT_EQ(a.g, 0.4f);
    EXPECT_FLOAT_EQ(a.b, 0.2f);
    EXPECT_EQ(a.style, 1);
    EXPECT_FLOAT_EQ(a.sizeX, 0.8f);
    EXPECT_FLOAT_EQ(a.sizeY, 1.2f);
    // The page writes the letter as its character code: 99 is 'c'.
    EXPECT_EQ(a.justify, 'c');
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.font, 2);
    EXPECT_FLOAT_EQ(a.alpha, 0.75f);
    EXPECT_EQ(a.blend, 2);
    // VAL 3 came before the first element and must not be carried over to it.
    EXPECT_EQ(a.valueSlot, 0);
    EXPECT_EQ(a.charLimit, -1);

    // A short line keeps the defaults of the fields it does not reach.
    const PAG_TextElem& b = s->texts[1];
    EXPECT_EQ(Text(b), u"short line");
    EXPECT_FLOAT_EQ(b.x, 0.4f);
    EXPECT_FLOAT_EQ(b.y, 0.6f);
    EXPECT_FLOAT_EQ(b.halfWidth, 0.2f);
    EXPECT_FLOAT_EQ(b.halfHeight, 0.1f);
    EXPECT_FLOAT_EQ(b.r, 0.5f);
    EXPECT_FLOAT_EQ(b.sizeX, 1.0f);
    // The default is a capital 'C', distinct from the 'c' read above.
    EXPECT_EQ(b.justify, 'C');
    EXPECT_EQ(b.blend, -1);
    // VAL belongs to the latest element, and the unknown txt line after it changes nothing.
    EXPECT_EQ(b.valueSlot, 4);

    const PAG_TextElem& c = s->texts[2];
    EXPECT_EQ(c.kind, 7);
    EXPECT_EQ(c.valueSlot, 2);

    const PAG_PicElem& dialog = s->pictures[0];
    // "dialog" and "Simple" are names the reader knows: they become the numbers 0 and -1 and leave
    // the texture name empty. Other names are kept as text, as OverlongFieldsAreCut shows.
    EXPECT_EQ(dialog.texture, 0);
    EXPECT_STREQ(dialog.textureName, "");
    EXPECT_EQ(dialog.blend, -1);
    const PAG_PicElem& simple = s->pictures[1];
    EXPECT_EQ(simple.texture, -1);
    EXPECT_STREQ(simple.textureName, "");
    EXPECT_STREQ(simple.name, "box");
    EXPECT_FLOAT_EQ(simple.x, 0.1f);
    EXPECT_FLOAT_EQ(simple.b, 0.4f);
    // The 2 comes from the picture's own line; the later BLE 3 leaves it alone.
    EXPECT_EQ(simple.blend, 2);
    EXPECT_FLOAT_EQ(simple.angle, 0.5f);
    EXPECT_EQ(simple.layer, 1);
    // The last number of the line is the action; the 1 and 3.5 before it are the type and speed of
    // the line's own effect.
    EXPECT_EQ(simple.action, 5);
    EXPECT_EQ(simple.fullScreen, 1);
    // The first PFX line replaces the line's own effect; the second fills effect 1.
    EXPECT_EQ(simple.effects[0].type, PAG_FX_UVSCROLL);
    // A PFX line gives type, speed and then parameters, so "2 0.5 0.25" replaces the type 1 and
    // speed 3.5 of the picture line.
    EXPECT_FLOAT_EQ(simple.effects[0].speed, 0.5f);
    EXPECT_FLOAT_EQ(simple.effects[0].params[0], 0.25f);
    EXPECT_EQ(simple.effects[1].type, PAG_FX_WOBBLE);
    EXPECT_FLOAT_EQ(simple.effects[1].speed, 1.5f);
    EXPECT_FLOAT_EQ(simple.effects[1].params[0], 0.01f);
    EXPECT_EQ(simple.effects[2].type, PAG_FX_NONE);

    const PAG_ModelElem& m = s->models[0];
    EXPECT_STREQ(m.name, "model");
    EXPECT_STREQ(m.skeleton, "skel");
    EXPECT_STREQ(m.clip, "walk");
    // After the two quoted names the numbers are x, y, r, g, b, angle, scale, layer, flags and
    // speed.
    EXPECT_FLOAT_EQ(m.x, 0.3f);
    EXPECT_FLOAT_EQ(m.b, 0.3f);
    EXPECT_FLOAT_EQ(m.angle, 0.7f);
    EXPECT_FLOAT_EQ(m.scale, 2.0f);
    EXPECT_EQ(m.layer, 1);
    EXPECT_EQ(m.flags, 3);
    EXPECT_FLOAT_EQ(m.speed, 1.5f);
}

TEST_F(PageFileTest, PictureLineEffectAndDefaults)
{
    PAG_Slot* s = Read("PIC \"dialog\" 0.5 0.5 0.3 0.3 0 0 1 1 0.5 0.5 0.5 -1 0 0 1 2.5 0\n"
                       "PIC \"dialog\"\n");
    ASSERT_EQ(s->pictureCount, 2);
    // With no PFX line following, the picture line's own effect stands: type 1 at speed 2.5.
    EXPECT_EQ(s->pictures[0].effects[0].type, PAG_FX_ROTATION);
    EXPECT_FLOAT_EQ(s->pictures[0].effects[0].speed, 2.5f);
    const PAG_PicElem& d = s->pictures[1];
    EXPECT_FLOAT_EQ(d.y, 0.45f);
    EXPECT_FLOAT_EQ(d.halfHeight, 0.1333333f);
    EXPECT_FLOAT_EQ(d.u2, 1.0f);
    // An unstated blend is 0 for a picture but -1 for a text.
    EXPECT_EQ(d.blend, 0);
    EXPECT_FLOAT_EQ(d.alpha, 1.0f);
}

TEST_F(PageFileTest, FullListsReadIntoTheirLastElement)
{
    std::string page;
    // One line more than fits. Text t99 fills the last place and t100 then replaces it, so the
    // count stays at 100 and the index stays inside the array.
    for (int i = 0; i < PAG_MAX_TEXTS + 1; i++)
        page += "TXT \"t" + std::to_string(i) + "\" 0.1\n";
    for (int i = 0; i < PAG_MAX_MODELS + 1; i++)
        page += "ANI \"s\" \"c\" " + std::to_string(i) + "\n";
    page += "ONA last\n";
    PAG_Slot* s = Read(page);
    EXPECT_EQ(s->textCount, PAG_MAX_TEXTS);
    EXPECT_EQ(Text(s->texts[PAG_MAX_TEXTS - 1]), u"t100");
    EXPECT_EQ(s->modelCount, PAG_MAX_MODELS);
    // Models are numbered through x: the 21st line, with x 20, lands in the 20th place, and ONA
    // then names that same element.
    EXPECT_FLOAT_EQ(s->models[PAG_MAX_MODELS - 1].x, 20.0f);
    EXPECT_STREQ(s->models[PAG_MAX_MODELS - 1].name, "last");
}

TEST_F(PageFileTest, OverlongFieldsAreCut)
{
    std::string longText(400, 'x');
    std::string longName(60, 'n');
    // The picture line has no effect of its own, so speeds 1 to 5 fill effects 0 to 4, and 6 and 7
    // then overwrite effect 4, leaving effect 3 at speed 4.
    PAG_Slot* s = Read("TXT \"" + longText + "\" 0.5\nONA " + longName + "\nPIC \"" + longName + "\"\nONA " +
                       longName + "\nPFX 1 1\nPFX 1 2\nPFX 1 3\nPFX 1 4\nPFX 1 5\nPFX 1 6\nPFX 1 7\n" +
                       "TXT \"q\" " + std::string(300, '7') + "\n");
    EXPECT_EQ(TXT_Length(s->texts[0].text), PAG_TEXT_SIZE - 1);
    EXPECT_EQ(strlen(s->texts[0].name), PAG_TEXT_NAME_SIZE - 1u);
    EXPECT_EQ(strlen(s->pictures[0].name), PAG_PICTURE_NAME_SIZE - 1u);
    EXPECT_EQ(strlen(s->pictures[0].textureName), PAG_TEXTURE_NAME_SIZE - 1u);
    // Further PFX lines overwrite the last effect.
    EXPECT_FLOAT_EQ(s->pictures[0].effects[4].speed, 7.0f);
    EXPECT_FLOAT_EQ(s->pictures[0].effects[3].speed, 4.0f);
    // 300 sevens exceed the range of a float, about 3.4e38. The check accepts infinity as well as
    // a shortened but huge number.
    EXPECT_GT(s->texts[1].x, 1e30f);
}

TEST_F(PageFileTest, NameRules)
{
    OpenArchives({ { "PAG_NAMES.txt",
                     "TXT \"a\"\nONA t:HELP-play\nTXT \"b\"\nONA s:STYLE-big\nTXT \"c\"\nONA t:nodash\n"
                     "PIC \"dialog\"\nONA t:TIP-pic\nEND\n" } });
    // With the third argument true and the fourth false, names lose everything up to the dash:
    // "t:HELP-play" becomes "play".
    ASSERT_TRUE(PAG_Load("PAG_NAMES", 0, true, false, false));
    EXPECT_EQ(PAG_FindText("play", 0), &PAG_Slots[0].texts[0]);
    EXPECT_EQ(PAG_FindText("PLAY", 0), &PAG_Slots[0].texts[0]);
    EXPECT_EQ(PAG_FindText("big", 0), &PAG_Slots[0].texts[1]);
    EXPECT_EQ(PAG_FindPicture("pic", 0), &PAG_Slots[0].pictures[0]);
    // A prefixed name without a dash is left empty.
    EXPECT_STREQ(PAG_Slots[0].texts[2].name, "");
    // That third text has an empty name, yet searching for an empty name must not return it.
    EXPECT_EQ(PAG_FindText("", 0), nullptr);
    EXPECT_EQ(PAG_FindText(nullptr, 0), nullptr);

    // Either a false third argument or a true fourth one keeps the full names, prefix included.
    ASSERT_TRUE(PAG_Load("PAG_NAMES", 1, false, false, false));
    EXPECT_EQ(PAG_FindText("s:STYLE-big", 1), &PAG_Slots[1].texts[1]);
    ASSERT_TRUE(PAG_Load("PAG_NAMES", 2, true, true, false));
    EXPECT_EQ(PAG_FindText("t:HELP-play", 2), &PAG_Slots[2].texts[0]);
}

TEST_F(PageFileTest, LoadingIntoSlots)
{
    OpenArchives({ { "PAG_ONE.txt", "TXT \"one\"\nEND\n" },
                   // Without END and without a last line end; the entry after it holds page lines.
                   { "PAG_OPEN.txt", "TXT \"open\"\nTXT \"cut" },
                   { "PAG_OPEO.txt", "\"\nTXT \"leaked\"\n" } });
    EXPECT_TRUE(PAG_Load("PAG_ONE", 0, true, false, false));
    EXPECT_STREQ(PAG_Slots[0].name, "PAG_ONE");
    // Serves as a marker: reading the page again would put the default x back.
    PAG_Slots[0].texts[0].x = 0.25f;
    // The page the slot holds is not read again, whatever the case of its name.
    EXPECT_FALSE(PAG_Load("pag_one", 0, true, false, false));
    EXPECT_FLOAT_EQ(PAG_Slots[0].texts[0].x, 0.25f);
    EXPECT_NE(LogText().find("Loading Page : PAG_ONE"), std::string::npos);

    // An empty id empties the slot, name included, so the page loads anew afterwards.
    EXPECT_FALSE(PAG_Load("", 0, true, false, false));
    EXPECT_EQ(PAG_Slots[0].textCount, 0);
    EXPECT_STREQ(PAG_Slots[0].name, "");
    EXPECT_TRUE(PAG_Load("PAG_ONE", 0, true, false, false));
    EXPECT_EQ(PAG_Slots[0].textCount, 1);

    EXPECT_TRUE(PAG_Load("PAG_OPEN", 1, true, false, false));
    // The unclosed "cut" still counts as a text, ending where its entry ends. A third text would
    // mean that the reader had run on into the next entry.
    ASSERT_EQ(PAG_Slots[1].textCount, 2);
    EXPECT_EQ(Text(PAG_Slots[1].texts[1]), u"cut");

    // The last argument makes a page optional: when missing, it counts as loaded with an empty
    // slot and no quit. Without it, below, the same missing page stops the program, so APP_Quit
    // has to be checked in between.
    EXPECT_TRUE(PAG_Load("PAG_NONE", 2, true, false, true));
    EXPECT_EQ(PAG_Slots[2].textCount, 0);
    EXPECT_EQ(APP_Quit, 0);
    EXPECT_FALSE(PAG_Load("PAG_NONE", 3, true, false, false));
    EXPECT_NE(LogText().find("LMO : Can't read PAG_NONE"), std::string::npos);
    EXPECT_EQ(APP_Quit, 1);

    EXPECT_FALSE(PAG_Load("PAG_ONE", PAG_MAX_SLOTS, true, false, false));
    EXPECT_FALSE(PAG_Load("PAG_ONE", -1, true, false, false));
}

TEST_F(PageFileTest, BindingsOfOneSlotAreOneKind)
{
    int i = 0;
    float f = 0;
    PAG_BindInt(3, &i);
    EXPECT_EQ(PAG_BoundInt(3), &i);
    // Binding a float drops the int bound to the same slot, so at most one kind is set there.
    PAG_BindFloat(3, &f);
    EXPECT_EQ(PAG_BoundInt(3), nullptr);
    EXPECT_EQ(PAG_BoundFloat(3), &f);
    // 10 and -1 lie outside the slots; the bindings are ignored and reading one back gives null.
    PAG_BindInt(10, &i);
    PAG_BindInt(-1, &i);
    EXPECT_EQ(PAG_BoundInt(10), nullptr);
    PAG_ClearBindings();
    EXPECT_EQ(PAG_BoundFloat(3), nullptr);
}

TEST_F(PageFileTest, ElementsAppendToTheCurrentSlot)
{
    PAG_SelectSlot(7);
    PAG_TextElem* t = PAG_NewText();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PAG_Slots[7].textCount, 1);
    EXPECT_EQ(std::u16string(t->text), u"NEW TEXT");
    PAG_SelectSlot(99); // out of range keeps the current slot
    // Lands in slot 7, because the refused selection of 99 left it current.
    EXPECT_NE(PAG_NewPicture(), nullptr);
    EXPECT_EQ(PAG_Slots[7].pictureCount, 1);
    // A picture made in code starts with texture 1, unlike the 0 and -1 that the two known names
    // give.
    EXPECT_EQ(PAG_Slots[7].pictures[0].texture, 1);
    PAG_ClearSlot(7);
    EXPECT_EQ(PAG_Slots[7].textCount, 0);
}

} // namespace
