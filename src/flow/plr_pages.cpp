// The player pages of the title: create (or welcome), select with the list of players, and
// delete; they run one frame at a time until a player is chosen.
#include <initializer_list>

#include "core/app.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/reg.h"
#include "flow/plr.h"
#include "platform/wnd.h"
#include "ui/gui.h"
#include "ui/pag.h"
#include "ui/txt.h"

enum
{
    SELECT_BOXES = 10 // pictures "box1" .. "box10" frame the list
};

static void CopyName(char16_t* to, int size, const char16_t* from)
{
    int n = 0;
    for (; from && from[n] && n + 1 < size; n++)
        to[n] = from[n];
    to[n] = 0;
}

// Leading blanks go and every two blanks in a row become one.
static void TidyName(const char16_t* typed, char16_t* name)
{
    int n = 0;
    for (int i = 0; typed[i] && n + 1 < PLR_NAME_SIZE; i++)
    {
        if (typed[i] == u' ' && (n == 0 || name[n - 1] == u' '))
            continue;
        name[n++] = typed[i];
    }
    name[n] = 0;
}

static void SetDisabled(const char* name, bool disabled)
{
    if (PAG_TextElem* t = PAG_FindText(name, PAG_CurrentSlot))
        t->disabled = disabled ? 1 : 0;
}

static void RemovePending()
{
    PLR_Remove(PLR_Pending, false);
    PLR_Pending = nullptr;
}

// The create page; true when a player was chosen.
static bool RunCreatePage()
{
    TXT_SetParam(1, APP_PRODUCT);
    PAG_Load(PLR_FirstRun ? "PAG_TWWELCOME" : "PAG_TWCREATE", PAG_CurrentSlot, true, false, false);
    PAG_TextElem* edit = PAG_FindText("Name", PAG_CurrentSlot);
    if (edit)
        CopyName(edit->text, PAG_TEXT_SIZE, PLR_Pending->name);
    SetDisabled("cancel", PLR_Count < 2);
    SetDisabled("create", PLR_Pending->name[0] == 0);
    int id = PAG_Run(PAG_CurrentSlot);
    if (edit)
        TidyName(edit->text, PLR_Pending->name);
    bool acceptable = PLR_Pending->name[0] != 0 && !PLR_NameTaken(PLR_Pending);
    SetDisabled("create", !acceptable);
    if (acceptable && id == 0 && KEY_Pressed[VK_RETURN])
    {
        id = 1;
        GUI_PlayClickSound();
    }
    bool chosen = false;
    if (id == 1)
    {
        // The pending record is the table's last, so the first of the name is another one.
        PLR_Player* existing = PLR_Find(PLR_Pending->name);
        if (existing && existing != PLR_Pending)
        {
            int index = PLR_Index(existing);
            RemovePending();
            PLR_Current = &PLR_Players[index];
            chosen = true;
        }
        else if (PLR_Pending->name[0] == 0)
            RemovePending();
        else
        {
            PLR_Current = PLR_Pending;
            PLR_Save(PLR_Current);
            PLR_Activate();
            chosen = true;
        }
        PLR_Pending = nullptr;
        GUI_Reset();
        if (chosen)
            PLR_FirstRun = 0;
    }
    else if (id == 2)
    {
        GUI_Reset();
        RemovePending();
    }
    return chosen;
}

// Makes room for one line per player: what lies above the list moves up, what lies below moves
// down, and a frame around it grows.
static void LayOutSelectPage()
{
    PAG_TextElem* name = PAG_FindText("name", PAG_CurrentSlot);
    if (!name)
        return;
    float d = name->sizeY * 0.06f * (float)(PLR_Count - 1) * 0.5f;
    for (int i = 1; i <= SELECT_BOXES; i++)
    {
        char box[16];
        APP_Format(box, sizeof box, "box%d", i);
        PAG_PicElem* picture = PAG_FindPicture(box, PAG_CurrentSlot);
        if (!picture)
            continue;
        if (name->y >= picture->y - picture->halfHeight && name->y <= picture->y + picture->halfHeight)
            picture->halfHeight += d;
        else if (picture->y > name->y)
            picture->y += d;
        else
            picture->y -= d;
    }
    for (const char* up : { "title", "heading", "name" })
        if (PAG_TextElem* t = PAG_FindText(up, PAG_CurrentSlot))
            t->y -= d;
    for (const char* down : { "create", "delete", "select" })
        if (PAG_TextElem* t = PAG_FindText(down, PAG_CurrentSlot))
            t->y += d;
    name->text[0] = 0;
}

// One line per player in the look of the "name" element; a press picks a player, a double click
// chooses one. True when a player was chosen.
static bool RunPlayerList()
{
    PAG_TextElem* t = PAG_FindText("name", PAG_CurrentSlot);
    if (!t)
        return false;
    bool chosen = false;
    for (int i = 0; i < PLR_Count; i++)
    {
        PLR_Player* player = &PLR_Players[i];
        float y = t->y - t->sizeY * 0.006f + (float)i * t->sizeY * 0.06f;
        float shade = player == PLR_Current ? 1.0f : 0.5f;
        TXT_SetFont(t->font);
        TXT_SetBox(t->x - t->halfWidth, y - t->halfHeight, t->x + t->halfWidth, y + t->halfHeight);
        TXT_SetAngle(t->angle, t->x, y);
        if (t->blend != -1)
            TXT_SetBlend(t->blend);
        TXT_SetColour(t->r * shade, t->g * shade, t->b * shade);
        TXT_Draw(player->name, t->alpha, t->sizeX, t->sizeY, 'C');
        TXT_SetFont(0);
        bool over = MOUSE_X >= t->x - 0.5f && MOUSE_X <= t->x + 0.5f && MOUSE_Y >= y - 0.025f &&
                    MOUSE_Y <= y + 0.025f;
        if (!over)
            continue;
        if (MOUSE_LeftPressed && player != PLR_Current)
        {
            PLR_Save(nullptr);
            PLR_Current = player;
            GUI_PlayClickSound();
        }
        if (MOUSE_DoubleClick)
        {
            PLR_Current = player;
            chosen = true;
        }
    }
    return chosen;
}

// The select page; true when a player was chosen.
static bool RunSelectPage()
{
    if (PAG_Load("PAG_TWSELECT", PAG_CurrentSlot, true, false, false))
        LayOutSelectPage();
    SetDisabled("create", PLR_Count >= PLR_MAX_PLAYERS);
    int id = PAG_Run(PAG_CurrentSlot);
    bool chosen = RunPlayerList();
    if (id == 1)
    {
        GUI_Reset();
        PLR_Save(nullptr);
        PLR_Pending = PLR_New();
        if (PLR_Pending)
            PLR_Current = PLR_Pending;
    }
    else if (id == 2)
    {
        GUI_Reset();
        if (PLR_Current)
            PLR_DeleteMode = 1;
    }
    else if (id == 3)
    {
        GUI_Reset();
        if (PLR_Current)
            chosen = true;
    }
    return chosen;
}

static void RunDeletePage()
{
    if (PAG_Load("PAG_TWDELETE", PAG_CurrentSlot, true, false, false))
        if (PAG_TextElem* name = PAG_FindText("Name", PAG_CurrentSlot))
            CopyName(name->text, PAG_TEXT_SIZE, PLR_Current ? PLR_Current->name : u"");
    int id = PAG_Run(PAG_CurrentSlot);
    if (id == 1)
    {
        GUI_Reset();
        if (PLR_Current)
            PLR_Remove(PLR_Current, true);
        PLR_DeleteMode = 0;
    }
    else if (id == 2)
    {
        GUI_Reset();
        PLR_DeleteMode = 0;
    }
}

/*
=====================
PLR_RunPages

One frame of the player pages; true when a player has been chosen.
=====================
*/
bool PLR_RunPages()
{
    if (PLR_Count == 0 && !PLR_Pending)
    {
        PLR_Pending = PLR_New();
        if (PLR_Pending && PLR_UseUserName)
            PLR_DefaultName(PLR_Pending->name);
    }
    PLR_UseUserName = 0;

    bool chosen = false;
    if (PLR_Pending)
        chosen = RunCreatePage();
    else if (!PLR_DeleteMode)
        chosen = RunSelectPage();
    else
        RunDeletePage();

    if (!PLR_Current && !PLR_Pending && PLR_Count > 0)
    {
        PLR_Current = &PLR_Players[0];
        REG_WriteWString("CurrentPlayer", PLR_Current->name);
    }
    if (chosen)
    {
        MOUSE_LeftPressed = 0;
        MOUSE_DoubleClick = 0;
        PLR_Activate();
    }
    return chosen;
}
