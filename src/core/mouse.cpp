// Mouse state as fractions of the client area, per-button held and pressed flags, double click.
#include "core/mouse.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/cursor.h"
#include "core/time.h"

float MOUSE_X, MOUSE_Y;
float MOUSE_DX, MOUSE_DY;
uint8_t MOUSE_Outside;
uint8_t MOUSE_LeftHeld, MOUSE_LeftPressed;
uint8_t MOUSE_MiddleHeld, MOUSE_MiddlePressed;
uint8_t MOUSE_RightHeld, MOUSE_RightPressed;
uint8_t MOUSE_DoubleClick;

enum
{
    MOUSE_LEFT,
    MOUSE_MIDDLE,
    MOUSE_RIGHT,
    MOUSE_BUTTONS
};

static const float MOUSE_LIMIT = 100000.0f; // positions beyond it are not believed
static const float MOUSE_DOUBLE_SECONDS = 0.3f;
enum
{
    MOUSE_CLIP_MARGIN = 2
};

struct ButtonState
{
    bool down;     // between its down and up messages
    bool wentDown; // a down message since the last update
    bool heldLast; // held in the last update
};

static ButtonState s_buttons[MOUSE_BUTTONS];
static bool s_pressPending;
static float s_lastX, s_lastY;
static float s_doubleTimer;
static bool s_doubleArmed;

static int ButtonOf(int message, bool* down)
{
    switch (message)
    {
    case WND_LBUTTONDOWN:
        *down = true;
        return MOUSE_LEFT;
    case WND_LBUTTONUP:
        *down = false;
        return MOUSE_LEFT;
    case WND_MBUTTONDOWN:
        *down = true;
        return MOUSE_MIDDLE;
    case WND_MBUTTONUP:
        *down = false;
        return MOUSE_MIDDLE;
    case WND_RBUTTONDOWN:
        *down = true;
        return MOUSE_RIGHT;
    case WND_RBUTTONUP:
        *down = false;
        return MOUSE_RIGHT;
    default:
        return -1;
    }
}

static bool AnyButtonDown()
{
    for (const ButtonState& b : s_buttons)
        if (b.down)
            return true;
    return false;
}

static bool Believable(float x, float y)
{
    return x > -MOUSE_LIMIT && x < MOUSE_LIMIT && y > -MOUSE_LIMIT && y < MOUSE_LIMIT;
}

/*
=====================
MOUSE_Button

The capture is released only when the last held button goes up, so a drag with two buttons keeps
its events when one of them is let go outside the window.
=====================
*/
void MOUSE_Button(int message, intptr_t lparam, bool hasPosition)
{
    bool down = false;
    int button = ButtonOf(message, &down);
    if (button < 0)
        return;
    if (down)
    {
        WND_CaptureMouse(true);
        s_buttons[button].down = true;
        s_buttons[button].wentDown = true;
        if (hasPosition && CFG_Width > 0 && CFG_Height > 0)
        {
            float x = (float)WND_PointX(lparam) / (float)CFG_Width;
            float y = (float)WND_PointY(lparam) / (float)CFG_Height;
            if (Believable(x, y))
            {
                MOUSE_X = x;
                MOUSE_Y = y;
                s_pressPending = true;
            }
        }
    }
    else
    {
        s_buttons[button].down = false;
        if (!AnyButtonDown())
            WND_CaptureMouse(false);
    }
    CURSOR_Update();
}

static void UpdateButton(ButtonState& b, uint8_t* held, uint8_t* pressed)
{
    bool isHeld = b.down || b.wentDown;
    *held = isHeld;
    *pressed = isHeld && !b.heldLast;
    b.heldLast = isHeld;
    b.wentDown = false;
}

/*
=====================
MOUSE_Update

A position that cannot be believed (or read) leaves the position as it was; the buttons are
updated in every case, so that a press is never seen in two frames.
=====================
*/
void MOUSE_Update()
{
    CURSOR_Update();

    if (!CFG_Windowed && APP_HasFocus)
        WND_ClipCursor(true, MOUSE_CLIP_MARGIN, MOUSE_CLIP_MARGIN, CFG_Width - MOUSE_CLIP_MARGIN,
                       CFG_Height - MOUSE_CLIP_MARGIN);
    else
        WND_ClipCursor(false, 0, 0, 0, 0);

    float x = MOUSE_X, y = MOUSE_Y;
    int cx = 0, cy = 0;
    bool read = CFG_Width > 0 && CFG_Height > 0 && WND_CursorPosition(&cx, &cy);
    if (read)
    {
        x = (float)cx / (float)CFG_Width;
        y = (float)cy / (float)CFG_Height;
    }
    if (s_pressPending)
    {
        x = MOUSE_X;
        y = MOUSE_Y;
        s_pressPending = false;
        read = true;
    }
    if (read && Believable(x, y))
    {
        MOUSE_Outside = !(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f);
        MOUSE_X = x;
        MOUSE_Y = y;
    }

    UpdateButton(s_buttons[MOUSE_LEFT], &MOUSE_LeftHeld, &MOUSE_LeftPressed);
    UpdateButton(s_buttons[MOUSE_MIDDLE], &MOUSE_MiddleHeld, &MOUSE_MiddlePressed);
    UpdateButton(s_buttons[MOUSE_RIGHT], &MOUSE_RightHeld, &MOUSE_RightPressed);

    MOUSE_DoubleClick = 0;
    MOUSE_DX = MOUSE_X - s_lastX;
    MOUSE_DY = MOUSE_Y - s_lastY;
    s_lastX = MOUSE_X;
    s_lastY = MOUSE_Y;

    // Two left presses within 0.3 s, with at least one frame without a press between them.
    if (s_doubleTimer > 0.0f)
    {
        if (!MOUSE_LeftPressed)
            s_doubleArmed = true;
        else if (s_doubleArmed)
        {
            MOUSE_DoubleClick = 1;
            s_doubleTimer = 0.0f;
        }
        s_doubleTimer -= TIME_FrameSeconds;
    }
    else if (MOUSE_LeftPressed)
    {
        s_doubleTimer = MOUSE_DOUBLE_SECONDS;
        s_doubleArmed = false;
    }
}

void MOUSE_Reset()
{
    for (ButtonState& b : s_buttons)
        b = ButtonState{};
    MOUSE_LeftHeld = MOUSE_LeftPressed = 0;
    MOUSE_MiddleHeld = MOUSE_MiddlePressed = 0;
    MOUSE_RightHeld = MOUSE_RightPressed = 0;
    MOUSE_DoubleClick = 0;
    s_pressPending = false;
    s_doubleTimer = 0.0f;
    s_doubleArmed = false;
    WND_CaptureMouse(false);
}
