// Widgets through scripted mouse and key states: ids, clicks, presses taken or left, the edit box
// and the slider.
#include <string>

#include "ui_fixture.h"

namespace {

class WidgetTest : public UiDrawTest
{
  protected:
    // Two buttons side by side; "AB" at scale 1 is 0.1275 half wide and 0.08 half high.
    bool A() { return GUI_Button(nullptr, 1, "AB", 0.3f, 0.5f, 0, 0); }
    bool B() { return GUI_Button(nullptr, 2, "AB", 0.7f, 0.5f, 0, 0); }

    void Keys(int key, char16_t typed)
    {
        memset(KEY_Pressed, 0, sizeof(KEY_Pressed));
        KEY_LastKey = key;
        if (key)
            KEY_Pressed[key] = 1;
        KEY_TypedChar[0] = KEY_TypedChar[1] = typed;
    }
};

TEST_F(WidgetTest, IdsFollowTheCallOrder)
{
    Frame(0, 0, false, false);
    EXPECT_EQ(GUI_IdCounter, 1);
    A();
    EXPECT_EQ(GUI_IdCounter, 2);
    int v = 0;
    GUI_CheckBox(&v, 0.1f, 0.1f, 1);
    EXPECT_EQ(GUI_IdCounter, 3);
    GUI_PushId(30);
    B();
    EXPECT_EQ(GUI_IdCounter, 31);
    GUI_PopId();
    EXPECT_EQ(GUI_IdCounter, 3);
    for (int i = 3; i < 99; i++)
        GUI_NextId();
    EXPECT_EQ(GUI_IdCounter, 99);
    EXPECT_EQ(GUI_NextId(), 0); // 1..99, then 0
    EXPECT_EQ(GUI_NextId(), 1);
    Frame(0, 0, false, false);
    EXPECT_EQ(GUI_IdCounter, 1);
}

TEST_F(WidgetTest, ButtonClicksOnReleaseOverTheWidgetWhereThePressBegan)
{
    Frame(0.3f, 0.5f, true, true);
    EXPECT_FALSE(A());
    EXPECT_FALSE(B());
    EXPECT_EQ(GUI_PressedId, 1);
    Frame(0.32f, 0.5f, true, false);
    EXPECT_FALSE(A());
    B();
    Frame(0.32f, 0.5f, false, false);
    EXPECT_TRUE(A());
    EXPECT_EQ(GUI_ClickedId, 1);
    EXPECT_FALSE(B());
    Frame(0.32f, 0.5f, false, false);
    EXPECT_FALSE(A()); // once only

    // Pressed on A, moved onto B, released there: nothing clicks, and B is not hot meanwhile.
    Frame(0.3f, 0.5f, true, true);
    A();
    B();
    Frame(0.7f, 0.5f, true, false);
    A();
    B();
    EXPECT_FALSE(GUI_HotFlag);
    Frame(0.7f, 0.5f, false, false);
    EXPECT_FALSE(A());
    EXPECT_FALSE(B());
    EXPECT_EQ(GUI_ClickedId, 0);
}

TEST_F(WidgetTest, TheFirstOfTwoOverlappingButtonsTakesTheMouse)
{
    for (int frame = 0; frame < 3; frame++)
    {
        Frame(0.3f, 0.5f, frame < 2, frame == 0);
        bool first = A();
        EXPECT_TRUE(GUI_HotFlag);
        bool second = GUI_Button(nullptr, 5, "AB", 0.3f, 0.5f, 0, 0);
        EXPECT_FALSE(GUI_HotFlag);
        EXPECT_FALSE(second);
        EXPECT_EQ(first, frame == 2);
    }
}

TEST_F(WidgetTest, HotKeyAndDisabledButtons)
{
    Frame(0, 0, false, false);
    KEY_LastKey = 'P';
    int selection = 0;
    EXPECT_FALSE(GUI_Button(&selection, 4, "AB", 0.3f, 0.5f, 0, 'P'));
    EXPECT_EQ(selection, 4);
    EXPECT_FALSE(GUI_Button(nullptr, 6, "AB", 0.7f, 0.5f, 0, 'P'));
    EXPECT_EQ(GUI_ClickedId, 6);
    KEY_LastKey = 0;

    const struct
    {
        bool disabled, clickable, clicks;
    } cases[] = { { true, false, false }, { true, true, true }, { false, false, true } };
    for (const auto& c : cases)
    {
        GUI_SetDisabled(c.disabled, c.clickable);
        Frame(0.3f, 0.5f, true, true);
        A();
        Frame(0.3f, 0.5f, false, false);
        EXPECT_EQ(A(), c.clicks);
    }
    // A disabled button draws its frame in grey 0.25 and its text at half alpha.
    GUI_SetDisabled(true, true);
    Frame(0, 0, false, false);
    A();
    ASSERT_GE(quads.size(), 4u);
    EXPECT_EQ(quads[0].Red(), 63);
    EXPECT_EQ(Glyphs()[0].Alpha(), 127);
    GUI_SetDisabled(false, false);
}

TEST_F(WidgetTest, ImageButtonTakesThePressCheckBoxLeavesIt)
{
    Frame(0.5f, 0.5f, true, true);
    EXPECT_TRUE(GUI_ImageButton(nullptr, 9, 14, 13, 0.5f, 0.5f, 0.05f, -1, 0, false, false));
    EXPECT_EQ(MOUSE_LeftPressed, 0);
    EXPECT_EQ(GUI_ClickedId, 9);
    int ticked = 0;
    GUI_CheckBox(&ticked, 0.5f, 0.5f, 1);
    EXPECT_EQ(ticked, 0); // the press was taken

    Frame(0.5f, 0.5f, true, true);
    GUI_CheckBox(&ticked, 0.5f, 0.5f, 1);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(MOUSE_LeftPressed, 1);
    Frame(0.5f, 0.5f, true, true);
    GUI_CheckBox(&ticked, 0.5f, 0.5f, 1);
    EXPECT_EQ(ticked, 0);

    // A selected image button is never hot and keeps the press for what lies under it.
    int selection = 3;
    Frame(0.5f, 0.5f, true, true);
    EXPECT_FALSE(GUI_ImageButton(&selection, 3, 14, 13, 0.5f, 0.5f, 0.05f, -1, 0, false, false));
    EXPECT_EQ(MOUSE_LeftPressed, 1);
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().texture, 13); // drawn with the "on" picture
    EXPECT_TRUE(GUI_ImageButton(&selection, 4, 14, 13, 0.5f, 0.5f, 0.05f, -1, 0, false, false));
    EXPECT_EQ(selection, 4);
}

TEST_F(WidgetTest, MouseOverWidgetIsThePreviousFramesClaim)
{
    Frame(0.3f, 0.5f, false, false);
    A();
    EXPECT_EQ(GUI_MouseOverWidget, 0);
    Frame(0.3f, 0.5f, false, false);
    EXPECT_EQ(GUI_MouseOverWidget, 1);
    A();
    Frame(0.5f, 0.9f, false, false);
    EXPECT_EQ(GUI_MouseOverWidget, 1);
    A();
    Frame(0.5f, 0.9f, false, false);
    EXPECT_EQ(GUI_MouseOverWidget, 0);
    // The mouse block keeps a widget from claiming the mouse.
    Frame(0.3f, 0.5f, false, false);
    GUI_BlockMouse(true);
    A();
    EXPECT_EQ(GUI_MouseOverThisFrame, 0);
}

TEST_F(WidgetTest, SliderDragFollowsTheMouseOffTheBarAndSaturates)
{
    float value = 0.5f;
    // Bar half width 0.2 at scale 1 about x 0.5: from 0.3 to 0.7.
    Frame(0.5f, 0.5f, true, true);
    GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 0);
    EXPECT_EQ(MOUSE_LeftPressed, 0);
    EXPECT_NEAR(value, 0.51f, 1e-5f);
    Frame(0.9f, 0.95f, true, false); // far off the bar, still held
    GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Frame(0.0f, 0.95f, true, false);
    GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    Frame(0.6f, 0.95f, false, false); // released: the drag is over
    GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(GUI_DragSlider, -1);

    // The disabled setting does not apply to sliders.
    GUI_SetDisabled(true, false);
    Frame(0.6f, 0.5f, true, true);
    GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 0);
    EXPECT_NEAR(value, 0.76f, 1e-5f);
    GUI_SetDisabled(false, false);
}

TEST_F(WidgetTest, SliderStepButtons)
{
    const struct
    {
        int modifiers;
        float start, expect;
    } cases[] = { { 0, 0.5f, 0.6f }, { 2, 0.5f, 0.51f }, { 0, 0.95f, 1.0f } };
    for (const auto& c : cases)
    {
        float value = c.start;
        KEY_Modifiers = c.modifiers;
        // The "+" button of style 2 sits at 0.5 + (0.2 + 0.07).
        Frame(0.77f, 0.5f, true, true);
        GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 2);
        Frame(0.77f, 0.5f, false, false);
        GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 2);
        EXPECT_NEAR(value, c.expect, 1e-5f);
    }
    // Style 1: the right arrow acts on the press.
    float value = 0.2f;
    KEY_Modifiers = 0;
    Frame(0.77f, 0.5f, true, true);
    GUI_Slider(&value, "AB", 0.5f, 0.5f, 0.2f, 1);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
}

TEST_F(WidgetTest, EditBoxTypesEndsAndKeepsItsLength)
{
    char16_t text[8] = u"AB";
    // A greedy box has the keyboard at once, its caret at the end.
    Frame(0, 0, false, false);
    Keys('C', u'C');
    EXPECT_FALSE(GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, false, 0));
    EXPECT_EQ(std::u16string(text), u"ABC");
    Frame(0, 0, false, false);
    Keys('D', u'D');
    GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, false, 0);
    EXPECT_EQ(std::u16string(text), u"ABCD");
    Frame(0, 0, false, false);
    Keys('E', u'E'); // length 4 is the most a box of 5 holds
    GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, false, 0);
    EXPECT_EQ(std::u16string(text), u"ABCD");
    Frame(0, 0, false, false);
    Keys(VK_LEFT, 0);
    GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, false, 0);
    Frame(0, 0, false, false);
    Keys(VK_BACK, 0);
    GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, false, 1);
    EXPECT_EQ(std::u16string(text), u"ABD");
    Frame(0, 0, false, false);
    Keys(VK_RETURN, 0);
    EXPECT_TRUE(GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, true, 0));
    EXPECT_EQ(GUI_EditFocus, -1);
    // A frame without any edit box drops the focus.
    Keys(0, 0);
    Frame(0, 0, false, false);
    GUI_EditBox(text, 5, 0.5f, 0.5f, 0.4f, 1, 1, 'c', false, false, false, 0);
    EXPECT_EQ(GUI_EditFocus, 1);
    Frame(0, 0, false, false);
    Frame(0, 0, false, false);
    EXPECT_EQ(GUI_EditFocus, -1);
}

TEST_F(WidgetTest, EditBoxCutsItsTextToTheBoxMeasuredOnOneLine)
{
    // Whatever box the text drawing was left with, the text is measured unwrapped.
    for (float leftOverBox : { 0.05f, 1.0f })
    {
        char16_t text[8] = u"ABCD";
        TXT_SetBox(0, 0, leftOverBox, 1);
        Frame(0, 0, false, false);
        // Room for (0.1 - 0.01) x 2 = 0.18: two glyphs of 0.0625.
        GUI_EditBox(text, 8, 0.5f, 0.5f, 0.1f, 1, 1, 'c', false, false, true, 0);
        EXPECT_EQ(std::u16string(text), u"AB");
    }
}

TEST_F(WidgetTest, PasswordBoxShowsDashes)
{
    char16_t text[8] = u"ABC";
    Frame(0, 0, false, false);
    GUI_EditBox(text, 8, 0.5f, 0.5f, 0.4f, 1, 1, 'c', true, false, true, 0);
    std::vector<DrawnQuad> g = Glyphs();
    ASSERT_EQ(g.size(), 3u);
    for (const DrawnQuad& q : g)
        EXPECT_NEAR(q.v[0].u, 32.0f / 512, 1e-6f); // the "-" glyph
    EXPECT_EQ(std::u16string(text), u"ABC");
}

TEST_F(WidgetTest, ClickPlacesTheCaretAtTheNearestBoundary)
{
    char16_t text[8] = u"ABCD";
    // Left-justified box from 0.3: the text starts at 0.31; boundaries every 0.0625.
    Frame(0.5f, 0.5f, true, true);
    GUI_EditBox(text, 8, 0.5f, 0.5f, 0.2f, 1, 1, 'l', false, false, true, 0);
    EXPECT_EQ(GUI_EditFocus, 1);
    EXPECT_EQ(GUI_EditCaret, 4);
    Frame(0.31f + 0.0625f * 1.4f, 0.5f, true, true);
    GUI_EditBox(text, 8, 0.5f, 0.5f, 0.2f, 1, 1, 'l', false, false, true, 0);
    EXPECT_EQ(GUI_EditCaret, 1);
    Frame(0.9f, 0.9f, true, true); // a press elsewhere takes the focus away
    GUI_EditBox(text, 8, 0.5f, 0.5f, 0.2f, 1, 1, 'l', false, false, true, 0);
    EXPECT_EQ(GUI_EditFocus, -1);
}

// Two boxes on one screen share the caret: only the focused box may clamp it, whichever box is
// drawn first.
TEST_F(WidgetTest, OnlyTheFocusedBoxClampsTheSharedCaret)
{
    struct Row
    {
        const char* name;
        bool longFirst;
    };
    for (const Row& row : { Row{ "long box first", true }, Row{ "short box first", false } })
    {
        SCOPED_TRACE(row.name);
        char16_t longText[16] = u"ABCDEFG";
        char16_t shortText[8] = u"AB";
        auto draw = [&](bool press) {
            Frame(0.5f, 0.3f, press, press);
            auto longBox = [&]() {
                GUI_EditBox(longText, 16, 0.5f, 0.3f, 0.4f, 1, 1, 'l', false, false, true, 0);
            };
            auto shortBox = [&]() {
                GUI_EditBox(shortText, 8, 0.5f, 0.7f, 0.4f, 1, 1, 'l', false, false, true, 0);
            };
            if (row.longFirst)
            {
                longBox();
                shortBox();
            }
            else
            {
                shortBox();
                longBox();
            }
        };
        GUI_EditFocus = -1;
        draw(true); // a click on the long box gives it the focus, its caret at the end
        ASSERT_EQ(GUI_EditCaret, 7);
        draw(false);
        draw(false);
        EXPECT_EQ(GUI_EditCaret, 7) << "the short box left the long box's caret alone";
    }
}

TEST_F(WidgetTest, EditKeysMoveTheCaretOverLines)
{
    char16_t text[32] = u"abc\nde\nfghi";
    const struct
    {
        int key, from, to;
    } cases[] = {
        { VK_UP, 9, 6 },                     // column 2 of the last line to the end of "de"
        { VK_UP, 5, 1 },    { VK_UP, 1, 0 }, // no line above: the start
        { VK_DOWN, 2, 6 },                   // column 2 of "abc" to the end of "de"
        { VK_DOWN, 8, 11 },                  // no line below: the end
        { VK_HOME, 9, 7 },  { VK_END, 4, 6 },     { VK_PRIOR, 9, 0 },
        { VK_NEXT, 1, 11 }, { VK_RIGHT, 11, 11 }, { VK_LEFT, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Keys(c.key, 0);
        int caret = c.from;
        EXPECT_FALSE(GUI_EditKeys(text, 32, true, false, &caret, 0));
        EXPECT_EQ(caret, c.to) << "key " << c.key << " from " << c.from;
    }
    Keys(VK_RETURN, 0);
    int caret = 3;
    EXPECT_FALSE(GUI_EditKeys(text, 32, true, false, &caret, 0));
    EXPECT_EQ(std::u16string(text), u"abc\n\nde\nfghi");
    Keys(VK_DELETE, 0);
    caret = 0;
    GUI_EditKeys(text, 32, true, false, &caret, 1);
    EXPECT_EQ(std::u16string(text), u"BC\n\nDE\nFGHI");
    // The strict form of a typed character is 0 for file-name characters.
    Keys('/', 0);
    KEY_TypedChar[1] = u'/';
    caret = 0;
    GUI_EditKeys(text, 32, false, false, &caret, 0);
    EXPECT_EQ(text[0], u'B');
    GUI_EditKeys(text, 32, false, true, &caret, 0);
    EXPECT_EQ(text[0], u'/');
}

TEST_F(WidgetTest, SoundsNeedTheirSamples)
{
    GUI_SetSounds(nullptr, nullptr, nullptr);
    EXPECT_FALSE(GUI_PlayClickSound());
    EXPECT_FALSE(GUI_PlaySelectSound());
    EXPECT_FALSE(GUI_PlayTypeSound());
}

} // namespace
