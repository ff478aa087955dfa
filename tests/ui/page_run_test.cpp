// Running pages: the ids pressed, bindings, picture buttons, page alpha, the page edit box.
#include <string>

#include "ui_fixture.h"

namespace {

class PageRunTest : public UiDrawTest
{
  protected:
    void Page(const std::string& text, int slot = 0)
    {
        PAG_SelectSlot(slot);
        PAG_ClearSlot(slot);
        FILE* f = fmemopen((void*)text.data(), text.size(), "rb");
        PAG_ReadStream(f);
        fclose(f);
    }

    // One frame with the mouse at (x, y): the page run's result.
    int Run(float x, float y, bool held, bool pressed, int slot = 0)
    {
        Frame(x, y, held, pressed);
        return PAG_Run(slot);
    }

    // Press and release over (x, y): the results of the two frames.
    std::pair<int, int> Click(float x, float y)
    {
        int a = Run(x, y, true, true);
        int b = Run(x, y, false, false);
        return { a, b };
    }
};

// Buttons "AB" at size 1 are 0.1275 half wide and 0.08 half high.
const char* const BUTTONS =
    "TXT \"AB\" 0.25 0.2 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 3 0\n"
    "TXT \"T_OK\" 0.75 0.2 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 3 0\n" // the same id twice
    "TXT \"AB\" 0.25 0.5 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 7 0\n"
    "TXT \"plain\" 0.75 0.5 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 0 0\n"
    "TXT \"AB\" 0.25 0.8 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 -1 0\n" // a slider without a value slot
    "END\n";

TEST_F(PageRunTest, RunReturnsThePressedButtonsKind)
{
    Page(BUTTONS);
    const struct
    {
        float x, y;
        int id;
    } cases[] = { { 0.25f, 0.2f, 3 }, { 0.75f, 0.2f, 3 },  { 0.25f, 0.5f, 7 },
                  { 0.75f, 0.5f, 0 }, { 0.25f, 0.8f, -1 }, { 0.5f, 0.95f, 0 } };
    for (const auto& c : cases)
    {
        auto result = Click(c.x, c.y);
        EXPECT_EQ(result.first, 0) << c.x << "," << c.y; // a button acts on the release
        EXPECT_EQ(result.second, c.id) << c.x << "," << c.y;
    }
    // The label went through the language: "T_OK" reads "AB".
    Run(0, 0, false, false);
    EXPECT_EQ(Glyphs().size(), 2u + 2 + 2 + 5 + 2);
}

TEST_F(PageRunTest, RadioButtonsCheckBoxAndSliderChangeTheirBoundVariables)
{
    Page("TXT \"AB\" 0.2 0.2 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 1 0\nVAL 2\n"
         "TXT \"AB\" 0.5 0.2 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 2 0\nVAL 2\n"
         "TXT \"AB\" 0.8 0.2 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 3 0\nVAL 2\n"
         "TXT \"\" 0.5 0.5 0.1 0.05 0 0.5 0.5 0.5 0 1 1 99 -3 0\nVAL 1\n"
         "TXT \"AB\" 0.5 0.8 0.2 0.05 0 0.5 0.5 0.5 0 1 1 99 -1 0\nVAL 3\n"
         "END\n");
    int size = 2, full = 0;
    float volume = 0.5f;
    auto bind = [&]() {
        PAG_BindInt(2, &size);
        PAG_BindInt(1, &full);
        PAG_BindFloat(3, &volume);
    };
    // The second button is drawn selected (the lower half of the frame).
    bind();
    Run(0, 0, false, false);
    ASSERT_GE(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(quads[5].v[0].v, 0.5f); // after the first frame's three slices and label
    bind();
    Run(0.8f, 0.2f, true, true);
    bind();
    EXPECT_EQ(Run(0.8f, 0.2f, false, false), 0); // a grouped button sets its variable only
    EXPECT_EQ(size, 3);
    bind();
    Run(0.5f, 0.5f, true, true);
    EXPECT_EQ(full, 1);
    bind();
    Run(0.6f, 0.8f, true, true);
    EXPECT_NEAR(volume, (0.6f - 0.3f) / 0.4f + 0.01f, 1e-5f);
    // Runs forget the bindings: an unbound run changes nothing of the screen's.
    Run(0.2f, 0.2f, true, true);
    Run(0.2f, 0.2f, false, false);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(PAG_BoundInt(2), nullptr);
}

TEST_F(PageRunTest, PictureButtonsActOnThePressAndShowTheirHoverHalf)
{
    Page("PIC \"TEX_FX_WHITE\" 0.3 0.5 0.1 0.1 0 0 0.5 1 0.5 0.5 0.5 -1 0 0 0 0 5\n"
         "PIC \"TEX_FX_WHITE\" 0.7 0.5 0.1 0.1 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 -7\n"
         "END\n");
    Run(0, 0, false, false);
    ASSERT_EQ(quads.size(), 1u); // the -7 picture is never drawn
    EXPECT_FLOAT_EQ(quads[0].v[1].u, 0.5f);
    Run(0.3f, 0.5f, false, false);
    EXPECT_FLOAT_EQ(quads[0].v[0].u, 0.5f); // hovered: the right half
    EXPECT_FLOAT_EQ(quads[0].v[1].u, 1.0f);
    EXPECT_EQ(Run(0.3f, 0.5f, true, true), 5);
    EXPECT_EQ(MOUSE_LeftPressed, 1); // not taken
    EXPECT_EQ(Run(0.7f, 0.5f, true, true), 0);
    // Under a widget of the previous frame a picture does not react.
    GUI_MouseOverThisFrame = 1;
    EXPECT_EQ(Run(0.3f, 0.5f, true, true), 0);
}

TEST_F(PageRunTest, PageAlphaLastsOneRun)
{
    Page("PIC \"TEX_FX_WHITE\" 0.3 0.5 0.1 0.1 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\n"
         "PIC \"TEX_FX_WHITE\" 0.7 0.5 0.1 0.1 0 0 1 1 0.5 0.5 0.5 2 0 0 0 0 0\n"
         "END\n");
    PAG_SetAlpha(0.5f);
    Run(0, 0, false, false);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Alpha(), 127); // alpha blending: alpha halved
    EXPECT_EQ(quads[0].Red(), 127);
    EXPECT_EQ(quads[1].Alpha(), 255); // additive: darkened instead
    EXPECT_EQ(quads[1].Red(), 63);
    Run(0, 0, false, false);
    EXPECT_EQ(quads[0].Alpha(), 255);
    EXPECT_EQ(quads[1].Red(), 127);
}

TEST_F(PageRunTest, FullScreenPicturesAndTheTransform)
{
    Page("PIC \"TEX_FX_WHITE\" 0.3 0.5 0.1 0.1 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\nFUL\n"
         "PIC \"TEX_FX_WHITE\" 0.5 0.5 0.1 0.1 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\n"
         "END\n");
    Run(0, 0, false, false);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].Left(), 0.0f, 1e-4f);
    EXPECT_NEAR(quads[0].Right(), 1.0f, 1e-4f);
    PAG_SetTransform(0.1f, 0, 2, 0, 0, false);
    Run(0, 0, false, false);
    // Scaled by 2 about the centre and moved by 0.1: the full-screen picture keeps its rectangle.
    EXPECT_NEAR(quads[0].Left(), 0.5f + 2 * (0.2f - 0.5f) + 0.1f, 1e-4f);
    EXPECT_NEAR(quads[1].Left(), 0.5f + 2 * (0.4f - 0.5f) + 0.1f, 1e-4f);
}

TEST_F(PageRunTest, PageEditBoxRefusesFileNameCharactersAndKeepsToItsText)
{
    Page("TXT \"Ann\" 0.5 0.5 0.4 0.05 0 0.5 0.5 0.5 2 1 1 99 -2 0\nONA Name\nVAL 300\nEND\n");
    PAG_TextElem* name = PAG_FindText("Name", 0);
    ASSERT_NE(name, nullptr);
    // The player's name becomes a file name: "/" has no strict form.
    KEY_LastKey = '/';
    KEY_TypedChar[0] = 0;
    KEY_TypedChar[1] = u'/';
    Run(0, 0, false, false);
    EXPECT_EQ(std::u16string(name->text), u"Ann");
    KEY_LastKey = 'B';
    KEY_TypedChar[0] = KEY_TypedChar[1] = u'B';
    Run(0, 0, false, false);
    EXPECT_EQ(std::u16string(name->text), u"AnnB");
    // A maximum length beyond the element's text is held to it, even in a box wide enough.
    name->halfWidth = 1000;
    for (int i = 0; i < PAG_TEXT_SIZE - 1; i++)
        name->text[i] = u'x';
    name->text[PAG_TEXT_SIZE - 1] = 0;
    Run(0, 0, false, false);
    EXPECT_LE(TXT_Length(name->text), PAG_TEXT_SIZE - 1);
    KEY_LastKey = 0;
    KEY_TypedChar[0] = KEY_TypedChar[1] = 0;
}

TEST_F(PageRunTest, ShowLoadsIntoSlotZeroOnce)
{
    OpenArchives({ { "PAG_SHOWN.txt", BUTTONS } });
    EXPECT_EQ(PAG_Show("XXX_SHOWN", true), 0);
    EXPECT_STREQ(PAG_Slots[0].name, "PAG_SHOWN");
    EXPECT_EQ(PAG_Slots[0].textCount, 5);
    MOUSE_X = 0.25f;
    MOUSE_Y = 0.5f;
    MOUSE_LeftHeld = MOUSE_LeftPressed = 1;
    GUI_BeginFrame();
    PAG_Show("PAG_SHOWN", true);
    MOUSE_LeftHeld = MOUSE_LeftPressed = 0;
    GUI_BeginFrame();
    EXPECT_EQ(PAG_Show("PAG_SHOWN", true), 7);
    EXPECT_EQ(PAG_Show("ab", true), 0); // a short name is just "PAG", which is missing
    EXPECT_EQ(APP_Quit, 1);
}

} // namespace
