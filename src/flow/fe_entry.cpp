// The one-line text entry of the editor dialogs and the dialogs themselves: title, entry field,
// action and cancel buttons, and what Return and an empty text do in each.
#include "flow/fe.h"

#include "core/app.h"
#include "core/key.h"
#include "flow/above.h"
#include "process/fx_fade.h"
#include "ui/gui.h"
#include "ui/txt.h"

enum
{
    FE_KEY_BACKSPACE = 0x08,
    FE_KEY_RETURN = 0x0D,
    FE_KEY_SPACE = 0x20
};

char16_t FE_TextEntry[FE_TEXT_ENTRY_SIZE];
int FE_TextEntryLength;

/*
=====================
FE_TypeTextEntry

Keys of one frame are taken in a fixed order (letters, digits, blank) while there is room, so the
field never holds more than maxChars - 1 characters however many keys come at once.
=====================
*/
void FE_TypeTextEntry(int maxChars)
{
    if (maxChars > FE_TEXT_ENTRY_SIZE)
        maxChars = FE_TEXT_ENTRY_SIZE;
    int keys[26 + 10 + 1];
    int n = 0;
    for (int k = 'A'; k <= 'Z'; k++)
        keys[n++] = k;
    for (int k = '0'; k <= '9'; k++)
        keys[n++] = k;
    keys[n++] = FE_KEY_SPACE;
    for (int i = 0; i < n && FE_TextEntryLength < maxChars - 1; i++)
        if (KEY_Pressed[keys[i]])
            FE_TextEntry[FE_TextEntryLength++] = (char16_t)keys[i];
    if (KEY_Pressed[FE_KEY_BACKSPACE] && FE_TextEntryLength > 0)
        FE_TextEntryLength--;
    FE_TextEntry[FE_TextEntryLength] = 0;
}

/*
=====================
FE_DrawTextEntry

The caret blinks eight times a second; while hidden it is still laid out, so the text stays put.
=====================
*/
void FE_DrawTextEntry(float y, float size, const char* prefix, int maxChars, float alpha)
{
    GUI_Panel(0, 0, y - 0.06f, 1, y + 0.06f, alpha);
    TXT_SetBox(-0.5f, y, 1.5f, y + 1.0f);
    FE_TypeTextEntry(maxChars);
    char16_t shown[FE_TEXT_ENTRY_SIZE + 64];
    bool caret = (((int)(FE_StateTimer * 16.0f)) & 8) == 0 && !FE_RequestPending;
    if (prefix)
        APP_WFormat(shown, FE_TEXT_ENTRY_SIZE + 64, u"%S-%s%s", prefix, FE_TextEntry, caret ? u"_" : u"~H1_");
    else
        APP_WFormat(shown, FE_TEXT_ENTRY_SIZE + 64, u"%s%s", FE_TextEntry, caret ? u"_" : u"~H1_");
    TXT_Draw(shown, alpha, size * 1.5f, size * 1.7f, 'c');
}

void FE_SetTextEntry(const char* text)
{
    TXT_ToWide(text ? text : "", FE_TextEntry);
    FE_TextEntryLength = TXT_Length(FE_TextEntry);
}

void FE_SetTextEntryW(const char16_t* text)
{
    TXT_CopyWide(text ? text : u"", FE_TextEntry);
    FE_TextEntryLength = TXT_Length(FE_TextEntry);
}

struct fe_Dialog
{
    int state;
    const char* title;
    int limit; // 0: no entry field
    const char* action;
    bool returnNeedsText;
    bool returnAccepts;
};

static const fe_Dialog fe_Dialogs[] = {
    { FE_STATE_SAVE, "SAVE", 20, "SAVE", true, true },
    { FE_STATE_LOAD, "LOAD", 20, "LOAD", true, true },
    { FE_STATE_SCRIPT, "SCRIPT", 16, "SET", false, true },
    { FE_STATE_ARENASCRIPT, "ARENA SCRIPT", 32, "SET", false, true },
    { FE_STATE_DETAIL, "DETAIL TEXTURE", 16, "SET", false, true },
    { FE_STATE_CLEAR, "CLEAR THE LEVEL ?", 0, "CLEAR", false, false },
};

/*
=====================
FE_DialogResult

The id a dialog's keys give this frame: Return acts as the action button where the dialog allows.
=====================
*/
int FE_DialogResult(int state)
{
    for (const fe_Dialog& d : fe_Dialogs)
        if (d.state == state)
        {
            if (!d.returnAccepts || !KEY_Pressed[FE_KEY_RETURN])
                return 0;
            return d.returnNeedsText && FE_TextEntryLength == 0 ? 0 : 1;
        }
    return 0;
}

/*
=====================
FE_DialogScreen

Any id ends the dialog with the direct change back to play, after the editor's action for id 1.
=====================
*/
void FE_DialogScreen()
{
    const fe_Dialog* d = nullptr;
    for (const fe_Dialog& row : fe_Dialogs)
        if (row.state == AppState)
            d = &row;
    if (!d)
        return;
    bool clear = d->limit == 0;
    FX_DrawOverlay(0.2f, 0.0003f);
    TXT_SetColour(0.5f, 0, 0);
    TXT_SetBox(0.5f, clear ? 0.45f : 0.3f, -100.0f, -100.0f);
    TXT_DrawA(d->title, 1.0f, 0.8f, 1.0f, 'c');
    if (!clear)
        FE_DrawTextEntry(0.5f, 0.6f, nullptr, d->limit, 1.0f);
    int id = FE_DialogResult(AppState);
    GUI_SetScale(0.4f);
    float ay = clear ? 0.55f : 0.7f;
    GUI_SetDisabled(d->returnNeedsText && FE_TextEntryLength == 0, false);
    if (GUI_Button(nullptr, 1, d->action, clear ? 0.6f : 0.4f, ay, 0.2f, 0))
        id = 1;
    GUI_SetDisabled(false, false);
    if (GUI_Button(nullptr, 2, "CANCEL", clear ? 0.4f : 0.6f, ay, 0.2f, 0))
        id = 2;
    GUI_SetScale(1.0f);
    if (id == 1 && !ED_DialogAction(d->state, FE_TextEntry))
        id = 0;
    if (id != 0)
        AppState = FE_STATE_PLAYING;
}
