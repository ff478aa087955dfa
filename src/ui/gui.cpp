// The widget core: the per-frame protocol, ids in call order, the look settings, the text button,
// the image button, the check box, the caption label, the panels and the interface sounds.
#include "ui/gui.h"

#include "audio/snd.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/pag.h"
#include "ui/txt.h"

// Runs immediate-mode widgets: one call tests the mouse, updates the shared press, drag and focus
// state, draws the widget and takes the next id. Ids come from call order, and state kept across
// frames names a widget by its id, so the same calls must come in the same order while a press,
// drag or edit lasts. GUI_BeginFrame has to run before the frame's widgets, because it restarts
// the ids and turns last frame's press into a possible click. Look settings are plain globals that
// later widgets read. A result goes through the caller's selection pointer, or into GUI_ClickedId
// when there is none.
int GUI_IdCounter = 1;
// Hover level per id: 1 at rest, eased towards 1.1 while hot, and thrown to 1.4 or 1.7 by a press
// or click. gui_SelectRule reads it to tell a fresh hover from a continuing one.
float GUI_WidgetScales[GUI_MAX_IDS];
// -1 means no press. The second is a copy taken at frame start, so a release can still be matched
// to its widget after GUI_PressedId has been cleared.
int GUI_PressedId = -1, GUI_PressedAtStart = -1;
// Zeroed at frame start, so a widget used without a selection pointer needs a value other than 0
// for its click to be told from no click.
int GUI_ClickedId;
// Set by widgets as they find the mouse over them. Some widgets also test it first, so that where
// they overlap the one called earlier wins.
uint8_t GUI_MouseOverThisFrame;
uint8_t GUI_MouseOverWidget;
uint8_t GUI_HotFlag;
int GUI_EditFocus = -1, GUI_EditCaret = -1;
uint8_t GUI_EditBoxDrawn;
float GUI_CaretTimer;
int GUI_DragSlider = -1;
int GUI_SelectSound, GUI_ClickSound, GUI_TypeSound;
float FE_ScreenPhase;

static const float GUI_SQUARE = 1.3333334f; // y over x for sizes that must look square
static const float GUI_TAU_QUARTER = 1.5707964f;

// Texture slots of the widget pictures.
enum
{
    GUI_TEX_ARROWON = 13,
    GUI_TEX_ARROWOFF = 14,
    GUI_TEX_BAR = 15,
    GUI_TEX_BUTTON = 16,
    GUI_TEX_CHECKBOX = 17
};

static float gui_Alpha = 1.0f;
static float gui_Angle;
static float gui_Scale = 1.0f;
static float gui_Depth = 0.0003f;
static bool gui_Disabled, gui_ClickableWhenDisabled;
static bool gui_MouseBlock;
// Holds a single saved counter, -1 for none, so pushes do not nest: each GUI_PushId needs its
// GUI_PopId before the next push.
static int gui_SavedCounter = -1;

/*
==================
Frame protocol
==================
*/
void GUI_BeginFrame()
{
    gui_Angle = 0;
    gui_Scale = 1.0f;
    GUI_ClickedId = 0;
    GUI_IdCounter = 1;
    // The copy must come before the clearing below. A press on widget 5 sets GUI_PressedId to 5;
    // in the first frame with the button up this copy is 5 while GUI_PressedId becomes -1, and
    // that pair is what GUI_Button takes for a click.
    GUI_PressedAtStart = GUI_PressedId;
    if (!MOUSE_LeftHeld)
        GUI_PressedId = -1;
    // Keeps last frame's complete answer for code that runs before this frame's widgets have been
    // called.
    GUI_MouseOverWidget = GUI_MouseOverThisFrame;
    GUI_MouseOverThisFrame = 0;
    gui_MouseBlock = false;
    // No edit box was drawn since the last frame start, so the focused one is gone. Without this
    // its id would stay focused and pass to an edit box that later gets the same number.
    if (!GUI_EditBoxDrawn)
    {
        GUI_EditFocus = -1;
        GUI_EditCaret = -1;
    }
    GUI_EditBoxDrawn = 0;
    GUI_CaretTimer += TIME_GameSeconds;
    // The timer cycles through 0 to 0.4 seconds; GUI_EditBox shows the caret above 0.2, which
    // gives an even blink.
    if (GUI_CaretTimer > 0.4f)
        GUI_CaretTimer = 0;
}

void GUI_Reset()
{
    gui_Alpha = 1.0f;
    for (float& s : GUI_WidgetScales)
        s = 1.0f;
    GUI_DragSlider = -1;
    GUI_EditFocus = -1;
    GUI_EditCaret = -1;
    GUI_BeginFrame();
}

void GUI_SetSounds(const char* select, const char* click, const char* typing)
{
    // A null name gives sample 0, which gui_Play treats as silence.
    GUI_SelectSound = select ? SND_FindSample(select) : 0;
    GUI_ClickSound = click ? SND_FindSample(click) : 0;
    GUI_TypeSound = typing ? SND_FindSample(typing) : 0;
    GUI_BeginFrame();
    // GUI_Reset begins a frame once more. The second pass copies values the first has already
    // cleared, so GUI_MouseOverWidget ends at 0 and, with the button up, GUI_PressedAtStart ends
    // at -1.
    GUI_Reset();
}

void GUI_SetAlpha(float alpha)
{
    // Stays in force across frames; GUI_Reset puts it back to 1, but GUI_BeginFrame does not.
    gui_Alpha = alpha;
}

float GUI_GetAlpha()
{
    return gui_Alpha;
}

void GUI_SetAngle(float angle)
{
    // Holds for one widget only, since GUI_NextId sets it back to 0. Set it right before the
    // widget it is meant for.
    gui_Angle = angle;
}

void GUI_SetScale(float scale)
{
    // Holds for all following widgets until the next GUI_BeginFrame.
    gui_Scale = scale;
}

void GUI_SetDepth(float z)
{
    gui_Depth = z;
    // Text gets the same depth as the widget quads. GUI_DrawDialogPanel also takes its depth from
    // the text side.
    TXT_SetDepth(z);
}

void GUI_SetDisabled(bool disabled, bool clickableWhenDisabled)
{
    // Neither GUI_BeginFrame nor GUI_Reset clears these, so the caller must switch them off again.
    // The second flag matters to GUI_Button alone.
    gui_Disabled = disabled;
    gui_ClickableWhenDisabled = clickableWhenDisabled;
}

void GUI_BlockMouse(bool on)
{
    gui_MouseBlock = on;
}

int GUI_NextId()
{
    // Wraps to 0 after the last index of GUI_WidgetScales: with 100 ids, 98 goes to 99 and 99 goes
    // to 0. Widgets read the counter on entry and call this once they are drawn, because it also
    // clears the angle they draw with.
    GUI_IdCounter = GUI_IdCounter >= GUI_MAX_IDS - 1 ? 0 : GUI_IdCounter + 1;
    gui_Angle = 0;
    return GUI_IdCounter;
}

void GUI_PushId(int base)
{
    gui_SavedCounter = GUI_IdCounter;
    // A base outside the table falls back to 0. A fixed base keeps a group's ids the same however
    // many widgets were called before it.
    GUI_IdCounter = base >= 0 && base < GUI_MAX_IDS ? base : 0;
}

void GUI_PopId()
{
    // A pop without a push leaves the counter alone.
    if (gui_SavedCounter >= 0)
        GUI_IdCounter = gui_SavedCounter;
    gui_SavedCounter = -1;
}

static float* gui_Level(int id)
{
    // An id outside the table shares level 0 instead of indexing past the array.
    return &GUI_WidgetScales[id >= 0 && id < GUI_MAX_IDS ? id : 0];
}

// Eases a widget's hover level towards 1.1 while hot, else towards 1.
static void gui_Ease(int id, bool hot)
{
    // The share of the remaining distance covered this frame. At 0.016 s it is 0.32, so a resting
    // level goes from 1.0 to 1.032. Frames of 0.05 s or longer are capped at the full distance, so
    // the level cannot overshoot.
    float rate = TIME_FrameSeconds / 0.05f;
    if (rate > 1)
        rate = 1;
    float* level = gui_Level(id);
    *level += ((hot ? 1.1f : 1.0f) - *level) * rate;
}

// The select sound plays on the first hot frame after rest.
static void gui_SelectRule(int id)
{
    // Must run before gui_Ease, which lifts a hot level past 1.001 and so silences the following
    // frames. After a hover the level has to sink back to within 0.001 of 1 before the sound can
    // play again. A click sets 1.4 or 1.7 beforehand, so the click and select sounds do not play
    // together.
    float level = *gui_Level(id);
    if (level >= 1.0f && level <= 1.001f)
        GUI_PlaySelectSound();
}

static void gui_Write(int* selection, int value)
{
    if (selection)
        *selection = value;
    else
        GUI_ClickedId = value;
}

static bool gui_Inside(float mx, float my, float x, float y, float hw, float hh)
{
    // The edges themselves count as outside, so a widget of zero size is never hit.
    return x - hw < mx && mx < x + hw && y - hh < my && my < y + hh;
}

// A quad from (x0, y0) to (x1, y1) with its texture corners, turned by angle about (cx, cy).
static void gui_Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     float angle, float cx, float cy)
{
    SPR_SetRect(x0, y0, x1, y1);
    SPR_SetUV(u0, v0, u1, v1);
    SPR_SetZ(gui_Depth);
    if (angle != 0)
        SPR_RotateAbout(angle, cx, cy);
    SPR_Draw();
}

/*
==================
GUI_Button

Clicks on release over the widget where the press began; the width comes from the text.
==================
*/
bool GUI_Button(int* selection, int value, const char* text, float x, float y, float width, int hotKey)
{
    (void)width;
    const int id = GUI_IdCounter;
    const float k = gui_Scale;
    float textWidth = 0;
    // A wide box keeps the measurement from depending on the box left by earlier text.
    TXT_SetBox(0, 0, 3, 1);
    TXT_MeasureA(text, 1.32f, 1.76f, &textWidth, nullptr, nullptr, nullptr, 0);
    // The text is measured unscaled and k is applied here. A text 0.2 wide at scale 1 gives 0.1 +
    // 0.04 + 0.005 = 0.145.
    const float hw = k * (textWidth * 0.5f + 0.04f) + 0.005f;
    const float hh = k * 0.08f;

    // A hot key stores the value as a click would, but the function still returns false. Callers
    // that accept keys must look at the selection or GUI_ClickedId.
    if (hotKey != 0 && hotKey == KEY_LastKey)
        gui_Write(selection, value);
    // Read after the hot key, so a key press shows in the same frame. A mouse click comes later
    // and shows from the next frame.
    const bool selected = selection && *selection == value;

    bool hot = false, clicked = false;
    float mx, my;
    // The mouse is turned into the widget's own frame, so a rotated button can be tested with an
    // upright box.
    SPR_UnrotateMouse(gui_Angle, x, y, &mx, &my);
    if (gui_Inside(mx, my, x, y, hw, hh) && !GUI_MouseOverThisFrame && !gui_MouseBlock)
    {
        // The mouse is claimed even if the button is disabled or another widget holds the press,
        // so widgets called later that respect the flag do not react through it.
        GUI_MouseOverThisFrame = 1;
        // While a press that began on another widget is held, this one stays cold. Its id passes
        // again in the release frame only if the press was its own.
        hot = (GUI_PressedAtStart == -1 || GUI_PressedAtStart == id) &&
              (!gui_Disabled || gui_ClickableWhenDisabled);
    }
    GUI_HotFlag = hot;
    if (hot)
    {
        if (MOUSE_LeftHeld)
        {
            // MOUSE_LeftPressed is required so that a button already held and dragged onto the
            // widget does not begin a press here.
            if (GUI_PressedId == -1 && MOUSE_LeftPressed)
                GUI_PressedId = id;
        }
        else if (GUI_PressedAtStart == id)
        {
            GUI_PlayClickSound();
            *gui_Level(id) = 1.4f;
            gui_Write(selection, value);
            clicked = true;
        }
        gui_SelectRule(id);
        gui_Ease(id, true);
    }
    else
        gui_Ease(id, false);

    GUI_DrawButtonFrame(x, y, hw, hh, gui_Angle, hot, selected, gui_Disabled, selection != nullptr);
    float grey = !hot && selected ? 0.4f : 0.5f;
    TXT_SetColour(grey, grey, grey);
    TXT_SetBox(x, y, -100, -100);
    TXT_SetAngle(gui_Angle, x, y);
    TXT_DrawA(text, gui_Alpha * (gui_Disabled ? 0.5f : 1.0f), 1.32f * k, 1.76f * k, 'c');
    GUI_NextId();
    return clicked;
}

/*
==================
GUI_ImageButton

Acts on the press and takes it, so nothing later in the frame sees it.
==================
*/
bool GUI_ImageButton(int* selection, int value, int offTexture, int onTexture, float x, float y,
                     float halfWidth, float halfHeight, int hotKey, bool mirror, bool turn90)
{
    const int id = GUI_IdCounter;
    float hw = halfWidth * gui_Scale, hh = halfHeight * gui_Scale;
    // A negative half height asks for a picture that looks square: a half width of 0.06 gives
    // 0.08.
    if (hh < 0)
        hh = hw * GUI_SQUARE;
    if (hotKey != 0 && hotKey == KEY_LastKey)
        gui_Write(selection, value);
    const bool selected = selection && *selection == value;
    bool on = selected, pressed = false;

    float mx, my;
    SPR_UnrotateMouse(gui_Angle, x, y, &mx, &my);
    // A selected button ignores the mouse, so it cannot be pressed twice. Unlike GUI_Button, this
    // does not ask whether an earlier widget has claimed the mouse.
    bool over = !gui_Disabled && !gui_MouseBlock && !selected && gui_Inside(mx, my, x, y, hw, hh);
    GUI_HotFlag = over;
    if (over)
    {
        GUI_MouseOverThisFrame = 1;
        on = true;
        if (MOUSE_LeftPressed)
        {
            MOUSE_LeftPressed = 0;
            GUI_PlayClickSound();
            *gui_Level(id) = 1.7f;
            gui_Write(selection, value);
            pressed = true;
        }
        gui_SelectRule(id);
    }
    gui_Ease(id, over);

    RS_SetBlend(-1);
    TEX_Bind(on ? onTexture : offTexture, 0);
    float grey = gui_Disabled ? 0.3f : 0.5f;
    SPR_SetColour(grey, grey, grey, gui_Alpha);
    SPR_SetRect(x - hw, y - hh, x + hw, y + hh);
    // Swapping the u coordinates mirrors the picture left to right; the 0.01 inset keeps sampling
    // off the texture's edge.
    if (mirror)
        SPR_SetUV(0.99f, 0.01f, 0.01f, 0.99f);
    else
        SPR_SetUV(0.01f, 0.01f, 0.99f, 0.99f);
    if (turn90)
        SPR_RotateAbout(GUI_TAU_QUARTER, x, y);
    if (gui_Angle != 0)
        SPR_RotateAbout(gui_Angle, x, y);
    SPR_SetZ(gui_Depth);
    SPR_Draw();
    GUI_NextId();
    return pressed;
}

/*
==================
GUI_CheckBox

Toggles on the press without taking it.
==================
*/
void GUI_CheckBox(int* variable, float x, float y, float size)
{
    const float hw = size * 0.08f, hh = hw * GUI_SQUARE;
    // The raw mouse position is enough here, because the box is always drawn upright.
    if (!GUI_MouseOverThisFrame && !gui_Disabled && !gui_MouseBlock &&
        gui_Inside(MOUSE_X, MOUSE_Y, x, y, hw, hh))
    {
        GUI_MouseOverThisFrame = 1;
        if (MOUSE_LeftPressed && variable)
        {
            GUI_PlayClickSound();
            *variable = *variable == 0 ? 1 : 0;
        }
    }
    RS_SetBlend(-1);
    TEX_Bind(GUI_TEX_CHECKBOX, 0);
    float grey = gui_Alpha * 0.5f;
    SPR_SetColour(grey, grey, grey, 1.0f);
    bool ticked = variable && *variable != 0;
    // The picture uses the left half of the texture: the upper quarter for unticked, the lower for
    // ticked.
    gui_Quad(x - hw, y - hh, x + hw, y + hh, 0, ticked ? 0.5f : 0, 0.5f, ticked ? 1.0f : 0.5f, 0, x, y);
    GUI_NextId();
}

/*
==================
GUI_Label

A caption on a dark box; no input.
==================
*/
void GUI_Label(const char* text, float x, float y)
{
    const float s = gui_Scale;
    float width = 0;
    TXT_SetBox(0, 0, 3, 1);
    TXT_MeasureA(text, 1.76f * s, 2.09f * s, &width, nullptr, nullptr, nullptr, 0);
    const float hw = width * 0.5f + 0.05f * s, hh = 0.08f * s;
    RS_SetBlend(-1);
    TEX_Bind(TEX_SLOT_WHITE, 0);
    SPR_SetColour(0, 0, 0, 0.3f * gui_Alpha);
    gui_Quad(x - hw, y - hh, x + hw, y + hh, 0, 0, 1, 1, 0, x, y);
    TXT_SetColour(0.5f, 0.5f, 0.5f);
    TXT_SetBox(x - 0.5f, y, x + 0.5f, y + 0.5f);
    TXT_SetAngle(gui_Angle, x, y);
    TXT_DrawA(text, gui_Alpha, 1.76f * s, 2.09f * s, 'c');
    // A label takes an id although it has no input, so showing or hiding one shifts the ids of the
    // widgets after it.
    GUI_NextId();
}

/*
==================
Panels
==================
*/
static void gui_Box(float x0, float y0, float x1, float y1, float grey, float alpha)
{
    SPR_SetColour(grey, grey, grey, alpha);
    gui_Quad(x0, y0, x1, y1, 0, 0, 1, 1, 0, 0, 0);
}

void GUI_Panel(int type, float x1, float y1, float x2, float y2, float alpha)
{
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float hw = (x2 - x1) * 0.5f, hh = (y2 - y1) * 0.5f;
    RS_SetBlend(-1);
    TEX_Bind(TEX_SLOT_WHITE, 0);
    switch (type)
    {
    case 0:
        GUI_DrawDialogPanel(cx, cy, hw, hh, alpha);
        break;
    case 1:
    {
        // One pixel in coordinates where the screen spans 0 to 1. The grey box is larger by that
        // much and drawn first, so the black one over it leaves a thin outline.
        float px = 1.0f / (float)CFG_Width, py = 1.0f / (float)CFG_Height;
        gui_Box(x1 - px, y1 - py, x2 + px, y2 + py, 0.3f, alpha);
        gui_Box(x1, y1, x2, y2, 0, alpha);
        break;
    }
    case 2:
    {
        const float gx = 0.002f, gy = 0.0026666669f;
        // Back to front: a faint shadow shifted right and down, a grey rim slightly larger than
        // the panel, then the dark panel itself.
        gui_Box(x1 - gx + 0.004f, y1 - gy + 0.006666667f, x2 + gx + 0.004f, y2 + gy + 0.006666667f, 0,
                alpha * 0.15f);
        gui_Box(x1 - gx, y1 - gy, x2 + gx, y2 + gy, 0.5f, alpha * 0.5f);
        gui_Box(x1, y1, x2, y2, 0, alpha * 0.6f);
        break;
    }
    default:
        break;
    }
}

void GUI_DrawDialogPanel(float x, float y, float halfWidth, float halfHeight, float alpha)
{
    const float x0 = x - halfWidth, x1 = x + halfWidth, y0 = y - halfHeight, y1 = y + halfHeight;
    const float z = TXT_GetDepth();
    // Over a picture with alpha of at most 0.5 the panel uses fixed colours and ignores the alpha
    // argument.
    const bool overPicture = PAG_CurrentPicture && PAG_CurrentPicture->alpha <= 0.5f;
    RS_SetBlend(-1);
    TEX_Bind(TEX_SLOT_WHITE, 0);
    if (overPicture)
        SPR_SetColour(0.8f, 0.8f, 0.8f, 0.9f);
    else
        SPR_SetColour(0.5f, 0.5f, 0.5f, alpha * 0.5f);
    SPR_SetRect(x0, y0, x1, y1);
    // Texture coordinates come from screen position, not from the panel's corners, so the pattern
    // stays fixed to the screen whatever the panel's size, and FE_ScreenPhase shifts it
    // vertically.
    SPR_SetUV(x0 * 5, y0 * 3.7593985f + FE_ScreenPhase, x1 * 5, y1 * 3.7593985f + FE_ScreenPhase);
    SPR_SetZ(z);
    SPR_Draw();

    // The border: four strips in subtractive blending.
    const float bx = 0.005f, by = 0.006666667f;
    const float grey = overPicture ? 0.25f : alpha * 0.2f;
    RS_SetBlend(3);
    SPR_SetColour(grey, grey, grey, 1.0f);
    // Top and bottom strips include the corners and the side strips stop short of them.
    // Overlapping strips would subtract twice and darken the corners.
    const float strips[4][4] = { { x0 - bx, y0 - by, x1 + bx, y0 },
                                 { x0 - bx, y1, x1 + bx, y1 + by },
                                 { x0 - bx, y0, x0, y1 },
                                 { x1, y0, x1 + bx, y1 } };
    for (const auto& s : strips)
    {
        SPR_SetRect(s[0], s[1], s[2], s[3]);
        SPR_SetUV(0, 0, 1, 1);
        SPR_SetZ(z);
        SPR_Draw();
    }
    RS_SetBlend(-1);
}

/*
==================
GUI_DrawButtonFrame

Three slices of "TEX_BUTTON": two caps as wide as the half height looks and a stretched middle;
the upper half of the texture at rest, the lower half hot or selected.
==================
*/
void GUI_DrawButtonFrame(float x, float y, float halfWidth, float halfHeight, float angle, bool hot,
                         bool selected, bool disabled, bool hasSelection)
{
    RS_SetBlend(-1);
    TEX_Bind(GUI_TEX_BUTTON, 0);
    float grey = disabled ? 0.25f : (hasSelection && (selected || !hot)) ? 0.4f : 0.5f;
    SPR_SetColour(grey, grey, grey, gui_Alpha);
    // With the usual half height of 0.08 a cap is 0.06 wide. A button too narrow for that gets
    // caps of its half width each, which meet in the centre and leave the middle slice empty.
    float cap = halfHeight * 0.75f;
    if (halfWidth < cap + 0.01f)
        cap = halfWidth;
    const bool lower = hot || (selected && hasSelection);
    const float v0 = lower ? 0.5f : 0.0f, v1 = lower ? 1.0f : 0.5f;
    const float left = x - halfWidth, right = x + halfWidth, top = y - halfHeight, bottom = y + halfHeight;
    // All three slices turn about the same centre, so they stay joined when rotated.
    gui_Quad(left, top, left + cap, bottom, 0, v0, 0.25f, v1, angle, x, y);
    gui_Quad(left + cap, top, right - cap, bottom, 0.25f, v0, 0.75f, v1, angle, x, y);
    gui_Quad(right - cap, top, right, bottom, 0.75f, v0, 1.0f, v1, angle, x, y);
}

/*
==================
Sounds
==================
*/
static bool gui_Play(int sample)
{
    if (!sample)
        return false;
    int voice = SND_Play(sample, false, 22050.0f, 1.0f, 0.0f);
    if (!voice)
        return false;
    SND_SetType(1, voice);
    return true;
}

bool GUI_PlaySelectSound()
{
    return gui_Play(GUI_SelectSound);
}

bool GUI_PlayClickSound()
{
    return gui_Play(GUI_ClickSound);
}

bool GUI_PlayTypeSound()
{
    return gui_Play(GUI_TypeSound);
}

/*
==================
GUI_EditKeys

This frame's keys on the text: Return, the caret keys, then one edit, then the case mode.
==================
*/
static int gui_LineStart(const char16_t* text, int at)
{
    while (at > 0 && text[at - 1] != u'\n')
        at--;
    return at;
}

static int gui_LineEnd(const char16_t* text, int length, int at)
{
    while (at < length && text[at] != u'\n')
        at++;
    return at;
}

bool GUI_EditKeys(char16_t* text, int maxLength, bool multiLine, bool allowFileChars, int* caret,
                  int caseMode)
{
    if (!text || !caret)
        return false;
    // Return has its own test, so it is handled even when KEY_LastKey is 0.
    if (KEY_LastKey == 0 && !KEY_Pressed[VK_RETURN])
        return false;
    int length = TXT_Length(text);
    // The stored caret may be -1 or lie beyond a text that has since become shorter.
    int c = *caret < 0 ? 0 : *caret > length ? length : *caret;

    char16_t typed = KEY_TypedChar[allowFileChars ? 1 : 0];
    if (KEY_Pressed[VK_RETURN])
    {
        // In a single-line text Return ends the edit before any other key is looked at. This is
        // the only path that returns true; edits return false.
        if (!multiLine)
        {
            *caret = c;
            return true;
        }
        // In a multi-line text Return becomes an ordinary typed character and obeys the same
        // length limit below.
        typed = u'\n';
    }

    if (KEY_Pressed[VK_PRIOR])
        c = 0;
    if (KEY_Pressed[VK_NEXT])
        c = length;
    if (KEY_Pressed[VK_LEFT] && c > 0)
        c--;
    if (KEY_Pressed[VK_RIGHT] && c < length)
        c++;
    if (KEY_Pressed[VK_HOME])
        c = gui_LineStart(text, c);
    if (KEY_Pressed[VK_END])
        c = gui_LineEnd(text, length, c);
    if (KEY_Pressed[VK_UP] || KEY_Pressed[VK_DOWN])
    {
        int start = gui_LineStart(text, c), column = c - start;
        if (KEY_Pressed[VK_UP])
        {
            if (start == 0)
                c = 0;
            else
            {
                // The column is kept, but not past the end of the line above. In "ab\ncdef" with
                // the caret at 6, start is 3 and column 3; 0 + 3 is not below 2, so the caret
                // lands at 2, after "ab".
                int prev = gui_LineStart(text, start - 1);
                c = prev + column < start - 1 ? prev + column : start - 1;
            }
        }
        else
        {
            int end = gui_LineEnd(text, length, c);
            // On the last line there is nothing below, so Down goes to the end of the text.
            if (end >= length)
                c = length;
            else
            {
                int next = end + 1, nextEnd = gui_LineEnd(text, length, next);
                c = next + column < nextEnd ? next + column : nextEnd;
            }
        }
    }

    // One edit per call: Delete wins over Backspace, and Backspace over a typed character. The
    // shifts below also move the terminator, so the text stays closed.
    if (KEY_Pressed[VK_DELETE])
    {
        if (c < length)
            for (int i = c; i < length; i++)
                text[i] = text[i + 1];
    }
    else if (!KEY_Pressed[VK_BACK])
    {
        // maxLength counts the terminator: with 8, typing stops at 7 characters. The shift starts
        // at length + 1 to carry the terminator along.
        if (typed && length < maxLength - 1)
        {
            for (int i = length + 1; i > c; i--)
                text[i] = text[i - 1];
            text[c++] = typed;
        }
    }
    else if (c > 0)
    {
        for (int i = c - 1; i < length; i++)
            text[i] = text[i + 1];
        c--;
    }
    TXT_ChangeCase(text, caseMode);
    *caret = c;
    return false;
}

/*
==================
GUI_EditBox

Edits the text in place; true in the frame in which Return ends the edit. The text is shortened
until it fits the box, measured on one line whatever the box of the text before.
==================
*/
bool GUI_EditBox(char16_t* text, int maxLength, float x, float y, float halfWidth, float sizeX, float sizeY,
                 char justify, bool password, bool allowFileChars, bool focusByClick, int caseMode)
{
    if (!text)
        return false;
    const int id = GUI_IdCounter;
    GUI_EditBoxDrawn = 1;
    const float h = 0.04f * sizeY;
    const float x0 = x - halfWidth, x1 = x + halfWidth, y0 = y - h, y1 = y + h;
    // Without focusByClick the box takes focus whenever it lacks it, also in the frame after
    // Return or a click elsewhere. With it, the box draws its own panel and waits for a click.
    if (focusByClick)
        GUI_Panel(1, x0, y0, x1, y1, 1.0f);
    else if (GUI_EditFocus != id)
    {
        GUI_EditFocus = id;
        GUI_EditCaret = TXT_Length(text);
    }

    // What the box shows: the text, or one "-" per character of a password.
    static char16_t shown[GUI_EDIT_PASSWORD_MAX + 1];
    static float positions[GUI_EDIT_PASSWORD_MAX + 3];
    int length = TXT_Length(text);
    const bool masked = password && length < GUI_EDIT_PASSWORD_MAX;
    auto refresh = [&]() -> const char16_t* {
        if (!masked)
            return text;
        // Must be rebuilt after each change of length, since the masked text is a separate copy
        // with its own terminator.
        for (int i = 0; i < length; i++)
            shown[i] = u'-';
        shown[length] = 0;
        return shown;
    };
    const char16_t* display = refresh();
    TXT_SetBox(0, 0, 1000.0f, 1.0f);
    float width = 0;
    TXT_Measure(display, sizeX, sizeY, &width, nullptr, nullptr, nullptr, 0);
    // Characters are dropped from the end of the caller's text, so an edit that makes it too wide
    // is cut back the next time the box is drawn. A half width of 0.2 leaves 0.38 for the text.
    while (length > 0 && width > (halfWidth - 0.01f) * 2)
    {
        text[--length] = 0;
        display = refresh();
        TXT_Measure(display, sizeX, sizeY, &width, nullptr, nullptr, nullptr, 0);
    }
    // The caret is the focused box's: another box drawn after it must not move it.
    if (GUI_EditFocus == id && GUI_EditCaret > length)
        GUI_EditCaret = length;
    const int positionCount = (int)(sizeof(positions) / sizeof(positions[0]));
    TXT_Measure(display, sizeX, sizeY, nullptr, nullptr, positions, nullptr, positionCount);
    float caretHeight = 0;
    // Letters with ascenders and descenders give a caret height that does not depend on the
    // content, even when it is empty.
    TXT_Measure(u"PpQq", sizeX, sizeY, nullptr, &caretHeight, nullptr, nullptr, 0);
    const int measured = length < positionCount - 1 ? length : positionCount - 2;

    char upper = justify >= 'a' && justify <= 'z' ? (char)(justify - 32) : justify;
    TXT_SetBox(x0 + 0.01f, y0, x1 - 0.01f, y1);
    TXT_Draw(display, gui_Alpha, sizeX, sizeY, upper);
    // Read right after the draw, because it belongs to the text drawn last. The caret and the
    // click test below both measure from it.
    const float lineX = TXT_LineStartX;

    bool focused = GUI_EditFocus == id;
    if (focused && GUI_CaretTimer > 0.2f && GUI_EditCaret >= 0)
    {
        int at = GUI_EditCaret < measured ? GUI_EditCaret : measured;
        float cx = lineX + (at > 0 ? positions[at] : 0.0f) + 0.002f;
        RS_SetBlend(3);
        TEX_Bind(TEX_SLOT_WHITE, 0);
        float grey = gui_Alpha * 0.5f;
        SPR_SetColour(grey, grey, grey, 1.0f);
        gui_Quad(cx, y - 0.4f * caretHeight + 0.0015f, cx + 0.004f, y + 0.4f * caretHeight - 0.0015f, 0, 0, 1,
                 1, 0, 0, 0);
    }

    if (MOUSE_LeftPressed)
    {
        bool usable = !gui_Disabled && !gui_MouseBlock;
        if (usable && gui_Inside(MOUSE_X, MOUSE_Y, x, y, halfWidth, h))
        {
            // The first click only takes focus and puts the caret at the end; a click in a box
            // that was already focused places the caret.
            if (!focused)
            {
                GUI_EditFocus = id;
                GUI_EditCaret = length;
            }
            else
            {
                // The nearest character boundary.
                int best = 0;
                // With boundaries 0, 0.02 and 0.05 from the line start, a click at 0.03 picks
                // index 1. On a tie the left one stays.
                float bestDistance = 1e30f;
                for (int i = 0; i <= measured; i++)
                {
                    float bx = lineX + (i > 0 ? positions[i] : 0.0f);
                    float d = bx > MOUSE_X ? bx - MOUSE_X : MOUSE_X - bx;
                    if (d < bestDistance)
                    {
                        bestDistance = d;
                        best = i;
                    }
                }
                GUI_EditCaret = best;
            }
        }
        else if (focused)
            GUI_EditFocus = -1;
    }
    if (!gui_Disabled && !gui_MouseBlock && gui_Inside(MOUSE_X, MOUSE_Y, x, y, halfWidth, h))
        GUI_MouseOverThisFrame = 1;

    bool ended = false;
    // The global is tested again instead of focused, so a box that gained focus from this frame's
    // click also gets this frame's keys, and one that lost it does not.
    if (GUI_EditFocus == id)
    {
        int caret = GUI_EditCaret;
        if (GUI_EditKeys(text, maxLength, false, allowFileChars, &caret, caseMode))
        {
            GUI_EditFocus = -1;
            ended = true;
        }
        GUI_EditCaret = caret;
        // The sound follows a change of length, so moving the caret is silent.
        if (TXT_Length(text) != length)
            GUI_PlayTypeSound();
    }
    GUI_NextId();
    return ended;
}

/*
==================
GUI_Slider

A value 0..1 set by dragging the bar (the drag keeps the slider until the button is up) or by
its step buttons.
==================
*/
void GUI_Slider(float* value, const char* label, float x, float y, float halfWidth, int style)
{
    const int id = GUI_IdCounter;
    const float k = gui_Scale;
    float v = value ? *value : 0.0f;
    if (halfWidth < 0)
    {
        float width = 0;
        TXT_SetBox(0, 0, 3, 1);
        TXT_MeasureA(label, 1.3f * k, 1.6f * k, &width, nullptr, nullptr, nullptr, 0);
        halfWidth = width + 0.04f;
    }
    const float w = k * halfWidth, h = k * 0.08f;

    float mx, my;
    SPR_UnrotateMouse(gui_Angle, x, y, &mx, &my);
    // The drag test keeps the slider active after the mouse has left the bar, until the button is
    // released.
    bool active =
        !gui_MouseBlock && (gui_Inside(mx, my, x, y, w, h) || (MOUSE_LeftHeld && GUI_DragSlider == id));
    if (active)
    {
        GUI_MouseOverThisFrame = 1;
        if (MOUSE_LeftPressed)
        {
            // The press is taken, so the arrow buttons below and later widgets do not act on it
            // too.
            MOUSE_LeftPressed = 0;
            *gui_Level(id) = 1.4f;
            GUI_DragSlider = id;
        }
        // The drag ends before the value is computed, so the release frame leaves the value as it
        // was.
        if (!MOUSE_LeftHeld && GUI_DragSlider == id)
            GUI_DragSlider = -1;
        if (GUI_DragSlider == id && w > 0)
        {
            // With x 0.5, w 0.2 and the mouse at 0.5, this gives 0.2 / 0.4 + 0.01 = 0.51. The test
            // for w above guards the division.
            v = (mx - (x - w)) / (2 * w) + 0.01f;
            v = v < 0 ? 0 : v > 1 ? 1 : v;
        }
        gui_SelectRule(id);
        gui_Ease(id, true);
    }
    else
    {
        gui_Ease(id, false);
        if (GUI_DragSlider == id)
            GUI_DragSlider = -1;
    }

    // Where the filled part ends: for x 0.5, w 0.2 and v 0.25 it is 0.3 + 0.1 = 0.4.
    const float split = x - w + 2 * w * v;
    float grey = gui_Alpha * 0.5f;
    if (style == 3 || style == 4)
    {
        RS_SetBlend(-1);
        TEX_Bind(TEX_SLOT_WHITE, 0);
        SPR_SetColour(0.3f, 0.3f, 0.3f, 1.0f);
        gui_Quad(x - w, y - h, split, y + h, 0, 0, 1, 1, 0, 0, 0);
        SPR_SetColour(0.15f, 0.15f, 0.15f, 1.0f);
        gui_Quad(split, y - h, x + w, y + h, 0, 0, 1, 1, 0, 0, 0);
    }
    else if (TEX_Slots[GUI_TEX_BAR].hasAlpha)
    {
        RS_SetBlend(-1);
        TEX_Bind(GUI_TEX_BAR, 0);
        SPR_SetColour(grey, grey, grey, 1.0f);
        // The filled part shows the texture's lower half and the rest its upper half. Using v as
        // the u coordinate uncovers the picture instead of stretching it.
        gui_Quad(x - w, y - h, split, y + h, 0, 0.5f, v, 1.0f, 0, 0, 0);
        gui_Quad(split, y - h, x + w, y + h, v, 0, 1.0f, 0.5f, 0, 0, 0);
    }
    else
    {
        GUI_DrawButtonFrame(x, y, w, h, 0, false, false, false, false);
        RS_SetBlend(2);
        TEX_Bind(GUI_TEX_BAR, 0);
        SPR_SetColour(grey, grey, grey, 1.0f);
        gui_Quad(x - w, y - h, split, y + h, 0, 0, v, 1.0f, 0, 0, 0);
    }

    TXT_SetBox(x, y, -100, -100);
    TXT_SetColour(0.5f, 0.5f, 0.5f);
    TXT_DrawA(label, gui_Alpha, 0.99f * k, 1.43f * k, 'c');
    // Called before the step buttons so that each gets an id of its own; they are also drawn
    // unrotated.
    GUI_NextId();

    const float step = (KEY_Modifiers & 2) ? 0.01f : 0.1f;
    if (style == 1)
    {
        const float dx = (0.07f + halfWidth) * k;
        // The left arrow is the right arrow's picture mirrored. A step changes v after the bar is
        // drawn, so it shows in the next frame.
        if (GUI_ImageButton(nullptr, 0, GUI_TEX_ARROWOFF, GUI_TEX_ARROWON, x - dx, y, 0.06f, -1, 0, true,
                            false))
            v -= step;
        if (GUI_ImageButton(nullptr, 0, GUI_TEX_ARROWOFF, GUI_TEX_ARROWON, x + dx, y, 0.06f, -1, 0, false,
                            false))
            v += step;
    }
    else if (style == 2 || style == 3)
    {
        const float dx = k * (halfWidth + 0.07f);
        if (GUI_Button(nullptr, 0, "-", x - dx, y, 0, 0))
            v -= step;
        if (GUI_Button(nullptr, 0, "+", x + dx, y, 0, 0))
            v += step;
    }
    // Clamped again because a step can leave the range: 0.95 + 0.1 becomes 1.
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    if (value)
        *value = v;
}
