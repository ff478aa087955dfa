// Page drawing and running: pictures with their effects and hover images, model placeholders,
// texts and the widgets made from them, the page alpha and the page transform of one run.
#include "ui/pag.h"

#include <cmath>
#include <cstring>

#include "core/cfg.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "ui/gui.h"
#include "ui/txt.h"

// Draws one page slot and turns mouse presses on it into a result id. PAG_Run selects the slot,
// clears the result and draws the pictures and models of layer 0, then the texts and widgets, then
// the pictures and models of layer 1. Pressed pictures and unbound buttons report through
// PAG_DoAction, which writes the shared PAG_Result that PAG_Run returns. Page alpha, transform and
// value bindings must be set before PAG_Run, because it puts them back to rest at its end.
int PAG_Result;
PAG_PicElem* PAG_CurrentPicture;

static const float PAG_TWO_PI = 6.2831855f;
static const float PAG_SQUARE = 1.3333334f;
enum
{
    PAG_TEX_ARROWON = 13,
    PAG_TEX_ARROWOFF = 14
};

// The settings of the next run.
static float pag_Alpha = 1.0f;
static float pag_OffsetX, pag_OffsetY;
static float pag_Scale = 1.0f;
// Both angles are in radians; the first turns the page before scaling and moving, the second
// after.
static float pag_Angle1, pag_Angle2;

void PAG_SetAlpha(float alpha)
{
    pag_Alpha = alpha;
}

void PAG_SetTransform(float offsetX, float offsetY, float scale, float angle1, float angle2, bool flag)
{
    (void)flag;
    pag_OffsetX = offsetX;
    pag_OffsetY = offsetY;
    pag_Scale = scale;
    pag_Angle1 = angle1;
    pag_Angle2 = angle2;
}

void PAG_DoAction(int id)
{
    // Only one id is kept, so if two elements report in the same run, the one drawn later wins.
    PAG_Result = id;
}

// The page transform on the screen quad: turned, scaled about the screen centre, moved, turned.
static void pag_TransformQuad()
{
    // The second turn comes after the move, so it swings the offset round too. PAG_DrawText
    // repeats this order on points; keep the two in step, or texts drift away from their pictures.
    if (pag_Angle1 != 0)
        SPR_RotateAbout(pag_Angle1, 0.5f, 0.5f);
    if (pag_Scale != 1.0f)
        SPR_Scale(pag_Scale, 0.5f, 0.5f);
    if (pag_OffsetX != 0 || pag_OffsetY != 0)
        SPR_Move(pag_OffsetX, pag_OffsetY);
    if (pag_Angle2 != 0)
        SPR_RotateAbout(pag_Angle2, 0.5f, 0.5f);
}

// Turns a point about the screen centre in square space (y measured in widths).
static void pag_TurnPoint(float* x, float* y, float angle)
{
    // Both differences are taken before either coordinate is written, since the new y needs the
    // old x. With a quarter turn, (0.5, 0.9) gives dy = 0.4 / 1.3333 = 0.3 and lands on (0.2,
    // 0.5).
    float dx = *x - 0.5f, dy = (*y - 0.5f) / PAG_SQUARE;
    float c = cosf(angle), s = sinf(angle);
    *x = 0.5f + dx * c - dy * s;
    *y = 0.5f + (dx * s + dy * c) * PAG_SQUARE;
}

static float pag_Wrap(float phase, float range)
{
    // At most one range is added or taken off per call, so steps must stay shorter than the range.
    // With range 1, 1.2 becomes 0.2 and -0.1 becomes 0.9.
    if (phase > range)
        phase -= range;
    else if (phase < 0)
        phase += range;
    return phase;
}

/*
==================
PAG_ApplyPicEffect

Changes the screen quad of the picture being drawn; advance moves the effect's clock on by the
frame's game seconds.
==================
*/
void PAG_ApplyPicEffect(PAG_PicElem* picture, PAG_PicEffect* effect, bool advance)
{
    if (!picture || !effect)
        return;
    // Without advance the time step is 0, so the effect is applied at its present phase.
    const float dt = advance ? TIME_GameSeconds : 0.0f;
    const float s = effect->speed, p = effect->params[0];
    float* phase = effect->phase;
    switch (effect->type)
    {
    case PAG_FX_ROTATION:
        phase[0] = pag_Wrap(phase[0] + s * dt, PAG_TWO_PI);
        SPR_RotateAbout(phase[0], picture->x, picture->y);
        break;
    case PAG_FX_UVSCROLL:
        // The speed scrolls u and the first parameter scrolls v, each with its own phase.
        phase[0] = pag_Wrap(phase[0] + s * dt, 1.0f);
        phase[1] = pag_Wrap(phase[1] + p * dt, 1.0f);
        for (PRCT_Vect& v : ScreenQuad)
        {
            v.u += phase[0];
            v.v += phase[1];
        }
        break;
    case PAG_FX_WOBBLE:
    {
        // The corners run at different rates, so they drift out of step and the picture bends
        // instead of moving as a whole.
        const float rates[4] = { 1.0f, 1.5f, 0.75f, 1.25f };
        const float W = (float)CFG_Width, H = (float)CFG_Height;
        for (int k = 0; k < 4; k++)
        {
            phase[k] += rates[k] * s * dt;
            if (phase[k] > PAG_TWO_PI)
                phase[k] -= PAG_TWO_PI;
            PRCT_Vect& v = ScreenQuad[k];
            // Each corner is first pushed outwards by p of the screen size and then circles by the
            // same amount, so an unturned quad never shrinks below its rest size. With p = 0.01
            // and a width of 800, a corner lies 0 to 16 pixels outside its rest x.
            v.x += (k & 1 ? 1.0f : -1.0f) * p * W;
            v.y += (k & 2 ? 1.0f : -1.0f) * p * H;
            v.x += p * W * cosf(phase[k]);
            v.y += p * H * sinf(phase[k]);
        }
        break;
    }
    case PAG_FX_BREEZE:
    {
        // The angle depends on speed and position, not on the clock, and lies between 0 and s. At
        // (0.5, 0.5) with s = 0.1 it is 0.1 * cos(2) squared, about 0.017.
        const float a = s * cosf(5 * picture->x - picture->y) * cosf(5 * picture->x - picture->y);
        const float cx = (ScreenQuad[2].x + ScreenQuad[3].x) * 0.5f,
                    cy = (ScreenQuad[2].y + ScreenQuad[3].y) * 0.5f;
        const float c = cosf(a), sn = sinf(a);
        // Only corners 0 and 1 turn, about the midpoint of corners 2 and 3, so that opposite edge
        // stays put while the picture leans.
        for (int k = 0; k < 2; k++)
        {
            PRCT_Vect& v = ScreenQuad[k];
            float dx = v.x - cx, dy = v.y - cy;
            v.x = cx + dx * c - dy * sn;
            v.y = cy + dx * sn + dy * c;
        }
        break;
    }
    default:
        break;
    }
}

/*
==================
PAG_DrawPicture
==================
*/
void PAG_DrawPicture(PAG_PicElem* p)
{
    RS_SetBlend(p->blend);
    TEX_Bind(p->texture, 0);
    SPR_SetZ(TXT_GetDepth());
    // With blend -1 the page fade goes into alpha; with other blends it dims the colour and leaves
    // alpha alone, so 0.8 red at page alpha 0.5 is drawn as 0.4.
    if (pag_Alpha == 1.0f)
        SPR_SetColour(p->r, p->g, p->b, p->alpha);
    else if (p->blend == -1)
        SPR_SetColour(p->r, p->g, p->b, p->alpha * pag_Alpha);
    else
        SPR_SetColour(p->r * pag_Alpha, p->g * pag_Alpha, p->b * pag_Alpha, p->alpha);

    // This short path handles the page offset only, so a scaled or turned page takes the general
    // path below. It returns before the effects, the hover image and the press test.
    if (p->fullScreen && pag_Scale == 1.0f && pag_Angle1 == 0 && pag_Angle2 == 0)
    {
        SPR_SetRect(0, 0, 1, 1);
        SPR_Move(pag_OffsetX, pag_OffsetY);
        SPR_DrawFullScreen(0, false, false, p->u2 < p->u1, p->v2 < p->v1);
        return;
    }

    SPR_SetRect(p->x - p->halfWidth, p->y - p->halfHeight, p->x + p->halfWidth, p->y + p->halfHeight);
    if (p->angle != 0)
        SPR_RotateAbout(p->angle, p->x, p->y);
    SPR_SetUV(p->u1, p->v1, p->u2, p->v2);
    // Effects stack in array order. They need the UVs already set, because scrolling adds to them,
    // and must precede the page transform, because rotation pivots on the picture's untransformed
    // centre.
    for (PAG_PicEffect& e : p->effects)
        if (e.type != PAG_FX_NONE)
            PAG_ApplyPicEffect(p, &e, true);
    pag_TransformQuad();

    // Leaving here, after the effects, keeps their phases running although nothing is drawn or
    // pressed.
    if (p->action == PAG_ACTION_INVISIBLE)
        return;
    // A widget that had the mouse in the previous frame blocks both hover and press here. For the
    // hover image, a picture using u 0 to 0.5 shifts to 0.5 to 1.
    if (p->action != 0 && !GUI_MouseOverWidget && p->x - p->halfWidth < MOUSE_X &&
        MOUSE_X < p->x + p->halfWidth && p->y - p->halfHeight < MOUSE_Y && MOUSE_Y < p->y + p->halfHeight)
    {
        // The hover image: the right half of the texture, else its lower half, else a touch larger.
        if (p->u2 == 0.5f)
            for (PRCT_Vect& v : ScreenQuad)
                v.u += 0.5f;
        else if (p->v2 == 0.5f)
            for (PRCT_Vect& v : ScreenQuad)
                v.v += 0.5f;
        else
            SPR_Scale(1.025f, -1, -1);
        if (MOUSE_LeftPressed)
            PAG_DoAction(p->action);
    }
    SPR_Draw();
}

void PAG_DrawPictures(int layer)
{
    PAG_Slot* s = &PAG_Slots[PAG_CurrentSlot];
    for (int i = 0; i < s->pictureCount; i++)
    {
        PAG_PicElem* p = &s->pictures[i];
        if (p->hidden || p->layer != layer)
            continue;
        // Valid only while this picture is being drawn; it is null again after the loop.
        PAG_CurrentPicture = p;
        float x0 = p->x - p->halfWidth, y0 = p->y - p->halfHeight, x1 = p->x + p->halfWidth,
              y1 = p->y + p->halfHeight;
        if (p->texture == -1)
            GUI_Panel(1, x0, y0, x1, y1, p->alpha * pag_Alpha);
        else if (p->texture == 0)
            GUI_Panel(0, x0, y0, x1, y1, p->alpha * pag_Alpha);
        else
            PAG_DrawPicture(p);
    }
    PAG_CurrentPicture = nullptr;
}

/*
==================
PAG_DrawModel

A model element shows as a plain square in its colour.
==================
*/
void PAG_DrawModel(PAG_ModelElem* m)
{
    RS_SetBlend(-1);
    TEX_Bind(TEX_SLOT_WHITE, 0);
    SPR_SetColour(m->r, m->g, m->b, m->alpha);
    // The half height is 4/3 of the half width, which makes the shape square on a 4:3 screen.
    const float hw = 0.05f * m->scale, hh = 0.0666667f * m->scale;
    SPR_SetRect(m->x - hw, m->y - hh, m->x + hw, m->y + hh);
    SPR_SetUV(0, 0, 1, 1);
    if (m->angle != 0)
        SPR_RotateAbout(m->angle, m->x, m->y);
    pag_TransformQuad();
    SPR_SetZ(TXT_GetDepth());
    SPR_Draw();
}

void PAG_DrawModels(int layer)
{
    PAG_Slot* s = &PAG_Slots[PAG_CurrentSlot];
    for (int i = 0; i < s->modelCount; i++)
        if (!s->models[i].hidden && s->models[i].layer == layer)
            PAG_DrawModel(&s->models[i]);
}

/*
==================
PAG_DrawText

A plain text, or the widget its kind and value slot make of it.
==================
*/
void PAG_DrawText(PAG_TextElem* t)
{
    // Widgets take their input while being drawn, so a hidden one cannot be used either.
    if (t->hidden)
        return;
    float x = t->x, y = t->y, hw = t->halfWidth, hh = t->halfHeight, sx = t->sizeX, sy = t->sizeY;
    if (pag_Angle1 != 0)
        pag_TurnPoint(&x, &y, pag_Angle1);
    if (pag_Scale != 0)
    {
        hw *= pag_Scale;
        hh *= pag_Scale;
        sx *= pag_Scale;
        sy *= pag_Scale;
        // The centre moves towards the screen centre as the sizes shrink: at scale 0.5, x = 0.7
        // becomes 0.6 and a half width of 0.2 becomes 0.1.
        x = 0.5f + (x - 0.5f) * pag_Scale;
        y = 0.5f + (y - 0.5f) * pag_Scale;
    }
    x += pag_OffsetX;
    y += pag_OffsetY;
    if (pag_Angle2 != 0)
        pag_TurnPoint(&x, &y, pag_Angle2);
    const float angle = t->angle + pag_Angle1 + pag_Angle2;
    const char justify = (char)t->justify;

    // Kind 0 with a value slot is not plain text: it goes on to become a button that stands for
    // the value 0.
    if (t->kind == PAG_KIND_TEXT && t->valueSlot == 0)
    {
        TXT_SetFont(t->font);
        TXT_SetBox(x - hw, y - hh, x + hw, y + hh);
        TXT_SetAngle(angle, x, y);
        TXT_SetEffect(t->style, TIME_RealTime);
        if (t->charLimit != -1)
            TXT_SetCharLimit(t->charLimit);
        // The page alpha always reaches TXT_Draw; blends other than -1 have their colour dimmed by
        // it as well.
        if (t->blend == -1)
            TXT_SetColour(t->r, t->g, t->b);
        else
        {
            TXT_SetBlend(t->blend);
            TXT_SetColour(t->r * pag_Alpha, t->g * pag_Alpha, t->b * pag_Alpha);
        }
        TXT_Draw(t->text, t->alpha * pag_Alpha, sx, sy, justify);
        TXT_SetFont(0);
        return;
    }

    GUI_SetAngle(angle);
    GUI_SetScale(sx);
    GUI_SetAlpha(pag_Alpha);
    GUI_SetDisabled(t->disabled, t->clickableWhenDisabled);
    const char* label = TXT_ToNarrowTemp(t->text);
    if (t->kind == PAG_KIND_CHECK)
    {
        // With no variable bound, the widget works on this local, so a change is lost after the
        // call.
        int scratch = 0;
        int* variable = PAG_BoundInt(t->valueSlot);
        GUI_CheckBox(variable ? variable : &scratch, x, y, sx);
    }
    else if (t->kind == PAG_KIND_EDIT)
    {
        TXT_SetFont(t->font);
        TXT_SetBlend(t->blend);
        TXT_SetColour(t->r * pag_Alpha, t->g * pag_Alpha, t->b * pag_Alpha);
        // The typed text must fit the element's own text; a page's edit box holds a player's
        // name, which becomes a file name, so file-name characters are refused.
        int maxLength = t->valueSlot != 0 ? t->valueSlot : PAG_EDIT_DEFAULT_LENGTH;
        // The limit ends up within 1 to 256: slot value 0 gives 16, 300 gives 256 and -5 gives 1.
        // Raising it past PAG_TEXT_SIZE would let typing overrun the element's text.
        if (maxLength > PAG_TEXT_SIZE)
            maxLength = PAG_TEXT_SIZE;
        if (maxLength < 1)
            maxLength = 1;
        // Style 1 hides the text as a password; style 2 turns off focus by clicking.
        GUI_EditBox(t->text, maxLength, x, y, hw, sx, sy, justify, t->style == 1, false, t->style != 2, 0);
        if (t->caseMode != 0)
            TXT_ChangeCase(t->text, t->caseMode);
    }
    else if (t->kind == PAG_KIND_SLIDER && t->valueSlot != 0)
    {
        float scratch = 0.5f;
        float* variable = PAG_BoundFloat(t->valueSlot);
        GUI_Slider(variable ? variable : &scratch, label, x, y, hw, 1);
    }
    else if (t->valueSlot != 0)
    {
        int scratch = 0;
        int* variable = PAG_BoundInt(t->valueSlot);
        // A bound button writes its kind into the variable and sets no page result. The width is
        // doubled because GUI_Button takes the full width.
        GUI_Button(variable ? variable : &scratch, t->kind, label, x, y, hw * 2, 0);
    }
    else
    {
        switch (t->style)
        {
        case 0:
            GUI_Button(nullptr, t->kind, label, x, y, hw * 2, 0);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            // Style 1 mirrors the arrow, 2 leaves it plain, 3 mirrors and turns it, 4 only turns
            // it.
            GUI_ImageButton(nullptr, t->kind, PAG_TEX_ARROWOFF, PAG_TEX_ARROWON, x, y, sx, -1, 0,
                            t->style == 1 || t->style == 3, t->style >= 3);
            break;
        default:
            break;
        }
        if (GUI_ClickedId == t->kind)
        {
            PAG_DoAction(t->kind);
            // Clearing the id stops a later element of the same kind from reporting this click
            // again.
            GUI_ClickedId = 0;
        }
    }
    // Lifts the disabled state so that it does not carry over to widgets drawn after this one.
    GUI_SetDisabled(false, false);
}

void PAG_DrawTexts()
{
    PAG_Slot* s = &PAG_Slots[PAG_CurrentSlot];
    for (int i = 0; i < s->textCount; i++)
        PAG_DrawText(&s->texts[i]);
}

/*
==================
PAG_Run

Draws the slot and returns the id pressed on it this frame. The page alpha and transform go back
to rest, and the value bindings are forgotten: the screen binds again before its next run.
==================
*/
int PAG_Run(int slot)
{
    // Must come first, since the drawing functions read their elements from PAG_CurrentSlot.
    PAG_SelectSlot(slot);
    PAG_Result = 0;
    PAG_DrawPictures(0);
    PAG_DrawModels(0);
    PAG_DrawTexts();
    TXT_SetFont(0);
    PAG_DrawPictures(1);
    PAG_DrawModels(1);
    int result = PAG_Result;
    pag_Alpha = 1.0f;
    pag_OffsetX = pag_OffsetY = 0;
    pag_Scale = 1.0f;
    pag_Angle1 = pag_Angle2 = 0;
    PAG_ClearBindings();
    return result;
}

/*
==================
PAG_Show

Loads the named page into slot 0 (its first three letters become "PAG") and runs it.
==================
*/
int PAG_Show(const char* name, bool resetWidgets)
{
    char cid[PAG_SLOT_NAME_SIZE] = "PAG";
    // "xyzMAIN" becomes "PAGMAIN". At most 28 characters follow the prefix, which with the end
    // mark fills the 32 bytes; a null name or one of up to three characters leaves just "PAG".
    if (name && strlen(name) > 3)
        snprintf(cid + 3, sizeof(cid) - 3, "%.28s", name + 3);
    // The page is loaded on every call, and slot 0 is run whatever the load returns; only the
    // widget reset depends on it.
    if (PAG_Load(cid, 0, true, false, false) && resetWidgets)
        GUI_Reset();
    return PAG_Run(0);
}
