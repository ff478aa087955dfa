// High scores: the pending entries, the submission scrambled into the page's address, and the
// options, confirm and return-to-full-screen dialogs.
#include "flow/hs.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "graphics/dev.h"
#include "flow/hud.h"
#include "ui/gui.h"
#include "ui/pag.h"
#include "ui/txt.h"
#include <cstdio>
#include <cstring>

HS_PendingScore HS_Pending[HS_MAX_PENDING];
int HS_PendingCount;
uint8_t HS_ConfirmOpen;
uint8_t HS_RestoreOpen;
uint8_t HS_SubmitMode;

// What the high-score server expects: the version line, the check value's start, the fixed byte
// and the scramble of the payload (top bit set in every byte).
static const int s_versionLine = 2;
static const uint8_t s_checkStart = 0x5A;
static const uint8_t s_fixedByte = 0x3C;
static const uint8_t s_scramble[100] = {
    0xF4, 0xA2, 0xAC, 0x9D, 0x8E, 0xDB, 0xA0, 0xC8, 0x98, 0xD9, 0xAF, 0xB3, 0xE4, 0x8F, 0xD7, 0xE3, 0x91,
    0x8B, 0xC8, 0x85, 0x84, 0xC9, 0xA5, 0xFE, 0xFF, 0xE1, 0xA0, 0xF1, 0x86, 0xB2, 0xDD, 0x99, 0xEA, 0xBF,
    0xAD, 0xCD, 0x96, 0xAF, 0xB9, 0xDE, 0xEC, 0xF8, 0x9D, 0x9A, 0xC2, 0xBD, 0xF1, 0xD7, 0x99, 0xC3, 0xB1,
    0xD7, 0x8D, 0xC7, 0xC9, 0xB9, 0x9C, 0xC3, 0x96, 0xA7, 0xE7, 0xDF, 0xE9, 0xC5, 0xAE, 0xF0, 0xE2, 0xBD,
    0xA8, 0xBE, 0xA0, 0xDE, 0xC1, 0xA6, 0xF1, 0xD0, 0xBA, 0xB8, 0xC1, 0xED, 0xC9, 0xD0, 0xB4, 0xB7, 0xEE,
    0xC8, 0x84, 0x99, 0xD4, 0xAE, 0x87, 0xA0, 0x98, 0xD2, 0xC5, 0xC5, 0xD8, 0x83, 0xDF, 0xEE,
};
// The whole address must fit the 511 characters that the browser is handed.
static const int s_addressMax = 511;

void HS_ClearPending()
{
    HS_PendingCount = 0;
}

/*
=====================
HS_AddPending
=====================
*/
void HS_AddPending(const char* table, int score, const char* extra)
{
    if (HS_PendingCount >= HS_MAX_PENDING)
        return;
    HS_PendingScore& e = HS_Pending[HS_PendingCount];
    snprintf(e.table, sizeof e.table, "%s", table ? table : "");
    snprintf(e.extra, sizeof e.extra, "%s", extra && extra[0] ? extra : "---");
    for (char* c = e.extra; *c; c++)
        if (*c == ' ')
            *c = '-';
    e.score = score;
    HS_PendingCount++;
}

/*
=====================
HS_WebPagePath

The submission is the plain text scrambled byte by byte and written in hexadecimal, after a check
value and the fixed byte, and closed by "00". Entries go in whole, and only while the address
still fits: an address cut short would lose its closing mark and entries without a word.
=====================
*/
void HS_WebPagePath(char* out, int size)
{
    if (!out || size <= 0)
        return;
    snprintf(out, (size_t)size, "/HighScores/%s.htm", APP_PRODUCT);
    if (HS_PendingCount == 0)
        return;

    char plain[HS_PLAIN_SIZE];
    int length = snprintf(plain, sizeof plain, "%s\n%d\n", APP_PRODUCT, s_versionLine);
    // https:// + host + page + "?submit=" + check + fixed byte + payload + "00"
    int fixedPart = (int)(strlen("https://") + strlen(APP_SupportSite) + strlen(out)) + 8 + 4 + 2;
    for (int i = 0; i < HS_PendingCount; i++)
    {
        char line[3 * HS_TEXT_SIZE + 16];
        int n = snprintf(line, sizeof line, "%s %d %s\n", HS_Pending[i].table, HS_Pending[i].score,
                         HS_Pending[i].extra);
        if (n <= 0 || length + n >= (int)sizeof plain || fixedPart + 2 * (length + n) > s_addressMax)
            break;
        memcpy(plain + length, line, (size_t)n + 1);
        length += n;
    }

    uint8_t check = s_checkStart;
    for (int i = 0; i < length; i++)
        check = (uint8_t)(check + (int8_t)plain[i]);
    int used = (int)strlen(out);
    auto put = [&](const char* text) {
        int n = snprintf(out + used, (size_t)(size - used), "%s", text);
        used = n < 0 ? used : (used + n < size ? used + n : size - 1);
    };
    put("?submit=");
    put(APP_HexByte(check));
    put(APP_HexByte(s_fixedByte));
    for (int i = 0; i < length; i++)
        put(APP_HexByte((uint8_t)((uint8_t)plain[i] ^ s_scramble[i % 100])));
    put("00");
}

/*
=====================
HS_OpenWebPage
=====================
*/
void HS_OpenWebPage()
{
    char path[HS_PLAIN_SIZE * 2 + 64];
    HS_WebPagePath(path, sizeof path);
    HS_ClearPending();
    APP_OpenURL("%s", path);
}

static void ShowText(const char* element, const char* id, int slot)
{
    PAG_TextElem* t = PAG_FindText(element, slot);
    if (!t)
        return;
    int i = 0;
    for (; id[i] && i < PAG_TEXT_SIZE - 1; i++)
        t->text[i] = (char16_t)(unsigned char)id[i];
    t->text[i] = 0;
}

static void Darken(bool dim)
{
    if (dim)
        HUD_DrawFade(0.2f, 0.0003f, 0.0f, 0.0f, 1.0f, 1.0f);
}

/*
=====================
HS_RunDialogs

The options page stays under a dialog but does not answer the mouse while the dialog is up; Esc
closes the dialog on top first.
=====================
*/
bool HS_RunDialogs(bool dim)
{
    bool leave = false;
    bool dialog = HS_ConfirmOpen || HS_RestoreOpen;
    GUI_BlockMouse(dialog);

    TXT_SetParam(1, APP_PRODUCT);
    if (PAG_Load("PAG_HSOPTIONS", 0, true, false, false))
    {
        ShowText("info1", "T_HS_03", 0);
        ShowText("info2", "T_HS_04", 0);
        if (PAG_TextElem* submit = PAG_FindText("submit", 0))
            submit->disabled = HS_PendingCount == 0 ? 1 : 0;
    }
    if (!(!dim && dialog))
    {
        int id = PAG_Run(0);
        if (id == 1 || id == 2)
        {
            HS_ConfirmOpen = 1;
            HS_SubmitMode = id == 1 ? 1 : 0;
        }
        else if (id == 3)
        {
            GUI_Reset();
            leave = true;
        }
    }

    if (HS_ConfirmOpen)
    {
        Darken(dim);
        GUI_BlockMouse(false);
        TXT_SetParam(1, APP_PRODUCT);
        if (PAG_Load("PAG_HSCONFIRM", 1, true, false, false))
            ShowText("info1", "T_HS_07", 1);
        int id = PAG_Run(1);
        if (id == 1)
        {
            GUI_Reset();
            HS_ConfirmOpen = 0;
            HS_RestoreOpen = CFG_Windowed ? 0 : 1;
            if (!HS_SubmitMode)
                HS_ClearPending();
            HS_OpenWebPage();
        }
        else if (id == 2)
        {
            GUI_Reset();
            HS_ConfirmOpen = 0;
        }
    }

    if (HS_RestoreOpen)
    {
        Darken(dim);
        GUI_BlockMouse(false);
        if (PAG_Load("PAG_HSRESTORE", 1, true, false, false))
            ShowText("info1", "T_HS_08", 1);
        int id = PAG_Run(1);
        if (id == 1)
        {
            GUI_Reset();
            HS_RestoreOpen = 0;
            CFG_Windowed = 0;
            DEV_Reset("HighScores");
        }
        else if (id == 2)
        {
            GUI_Reset();
            HS_RestoreOpen = 0;
        }
    }

    if (KEY_LastKey == 27)
    {
        KEY_LastKey = 0;
        if (HS_RestoreOpen)
            HS_RestoreOpen = 0;
        else if (HS_ConfirmOpen)
            HS_ConfirmOpen = 0;
        else
            leave = true;
    }
    return leave;
}
