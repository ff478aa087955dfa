// The editor's pass of a frame, the blink of the selection, the help page, the texts the dialogs
// set and the actions of the editor's dialogs.
#include <cerrno>
#include <cstring>

#include "core/app.h"
#include "core/file.h"
#include "core/key.h"
#include "core/log.h"
#include "core/reg.h"
#include "core/time.h"
#include "editor/ed.h"
#include "flow/fe.h"
#include "graphics/dev.h"
#include "graphics/tex.h"
#include "platform/wnd.h"
#include "ui/gui.h"
#include "ui/pag.h"
#include "ui/txt.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/dtl.h"
#include "world/lvl.h"

uint8_t ED_Active;
uint8_t ED_InEditor;
uint8_t ED_ShowHelp;
uint8_t ED_HidePanel;
float ED_BlinkPhase;
uint8_t ED_BlinkHidden;
float ED_Step = 1.0f;
int ED_TextureDetail = -1;

const char* const ED_HelpPath = "/Vortamble/Editor.htm";

static constexpr int ED_KEY_H = 'H';
static constexpr int ED_MIN_TIME_LIMIT = 5;

/*
=====================
ED_Frame

Once a frame in the playing state while the editor view is up, after the interface.
=====================
*/
void ED_Frame()
{
    ED_BlinkPhase += 2.0f * TIME_FrameSeconds;
    if (ED_BlinkPhase > 1.0f)
        ED_BlinkPhase -= 1.0f;
    ED_BlinkHidden = ED_BlinkPhase > 0.8f;

    ED_DrawGrid();
    BALL_ClearLinks();
    GUI_SetDepth(0.0001f);

    ED_Step = 1.0f;
    if (KEY_Modifiers & 2)
        ED_Step = 10.0f;
    if (KEY_Modifiers & 1)
        ED_Step = 0.1f;

    if (!ED_Active)
        return;

    ED_GridKeys();
    if (KEY_LastKey == ED_KEY_H)
        ED_HidePanel = !ED_HidePanel;

    if (!ED_HidePanel)
    {
        ED_Panels();
        LVL_Gravity = LVL_CurrentGravity;
    }

    LVL_Best = 0;
    LVL_Max = 0;
    if (LVL_TimeLimit < ED_MIN_TIME_LIMIT)
        LVL_TimeLimit = ED_MIN_TIME_LIMIT;

    // An object being dragged follows the pointer; the same press must not also turn the view,
    // or the object would run away from the pointer.
    if (ED_Dragging)
        LVL_DragFlag = 0;
    ED_Drag();
    ED_Settle();
    if (KEY_LastKey == VK_INSERT)
        ED_Insert(PointerFloorPoint[0], PointerFloorPoint[1]);
    if (KEY_LastKey == VK_DELETE)
        ED_Delete();

    if (ED_ShowHelp)
    {
        int id = PAG_Show("PAG_EDITOR", true);
        if (id == 1)
            ED_ShowHelp = 0;
        else if (id == 2)
        {
            SetToWindowed();
            APP_OpenURL("%s", ED_HelpPath);
        }
    }
}

// ---- Texts set by the dialogs ----

static void ed_CopyText(char* destination, int size, const char* text)
{
    int n = 0;
    for (; text && text[n] && n + 1 < size; n++)
        destination[n] = text[n];
    destination[n] = 0;
}

void ED_SetContainerText(const char* text)
{
    if (ED_ContainerText)
        ed_CopyText(ED_ContainerText, CON_GOAL_SIZE, text);
}

void ED_SetLevelText(const char* text)
{
    ed_CopyText(LVL_Text, LVL_TEXT_SIZE, text);
}

/*
=====================
ED_SetDetailTexture

Acts on the detail whose texture button opened the dialog. Its frame count follows the new
texture at once, so a level saved before the next start keeps its animation.
=====================
*/
void ED_SetDetailTexture(const char* text)
{
    int index = ED_TextureDetail >= 0 ? ED_TextureDetail : ED_Selection.detail;
    if (index < 0 || index >= DTL_Count)
        return;
    Detail& d = DTL_Details[index];
    char id[DTL_NAME_SIZE + 8];
    snprintf(id, sizeof id, "TEX_D_%s", text ? text : "");
    int texture = strlen(id) < DTL_NAME_SIZE ? TEX_Find(id) : 0;
    if (texture <= 0)
    {
        snprintf(id, sizeof id, "TEX_D_ERROR");
        texture = TEX_Find(id);
    }
    ed_CopyText(d.textureName, DTL_NAME_SIZE, id);
    d.texture = texture;
    float width = 0.0f, height = 0.0f;
    if (texture > 0 && texture < TEX_MAX_SLOTS)
    {
        width = TEX_Slots[texture].width;
        height = TEX_Slots[texture].height;
    }
    d.frames = width > 0.0f ? (int)(height / width) : 1;
    if (d.frames < 1)
        d.frames = 1;
}

// ---- Dialog actions ----

bool ED_NameIsValid(const char16_t* name)
{
    if (!name)
        return false;
    int length = 0;
    bool letters = false;
    for (; name[length]; length++)
    {
        char16_t c = name[length];
        bool ok =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ';
        if (!ok || length >= ED_NAME_MAX)
            return false;
        if (c != u' ')
            letters = true;
    }
    return letters;
}

static void ed_LogName(const char* what, const char16_t* name)
{
    char text[64] = "";
    if (name)
        TXT_ToNarrow(name, text);
    LOG_Print("Editor : %s \"%s\"", what, text);
}

static bool ed_Save(const char16_t* name)
{
    if (!ED_NameIsValid(name))
    {
        ed_LogName("level name refused", name);
        return false;
    }
    FILE_MakeDir(APP_DataDir, u"Custom");
    if (!LVL_Save(name, LVL_CustomFolder))
    {
        int error = errno;
        char text[64] = "";
        TXT_ToNarrow(name, text);
        char folder[1024] = "";
        FILE_ToSystem(FILE_Path(APP_DataDir, u"Custom"), folder, sizeof folder);
        LOG_Fatal("Editor : level \"%s\" not saved in \"%s\" : %s", text, folder, strerror(error));
        return false;
    }
    REG_WriteWString("EdName", name);
    return true;
}

static bool ed_Load(const char16_t* name)
{
    if (!ED_NameIsValid(name))
    {
        ed_LogName("level name refused", name);
        return false;
    }
    char16_t file[ED_NAME_MAX + 8];
    APP_WFormat(file, ED_NAME_MAX + 8, u"%s.lev", name);
    const char16_t* folder = LVL_CustomFolder[0] ? FILE_Path(APP_DataDir, u"Custom") : LSET_CurrentSetPath();
    char16_t copy[APP_PATH_MAX];
    int n = 0;
    for (; folder[n] && n + 1 < APP_PATH_MAX; n++)
        copy[n] = folder[n];
    copy[n] = 0;
    if (!FILE_Exists(copy, file))
    {
        ed_LogName("no level of that name", name);
        return false;
    }
    LVL_LoadByName(name, LVL_CustomFolder);
    REG_WriteWString("EdName", name);
    return true;
}

/*
=====================
ED_DialogAction

The action button of an editor dialog with the entry's text. False keeps the dialog open: a
refused name, a missing level or a failed write changes nothing.
=====================
*/
bool ED_DialogAction(int state, const char16_t* text)
{
    bool done = true;
    switch (state)
    {
    case FE_STATE_SAVE:
        done = ed_Save(text);
        break;
    case FE_STATE_LOAD:
        done = ed_Load(text);
        break;
    case FE_STATE_SCRIPT:
        ED_SetContainerText(TXT_ToNarrowTemp(text ? text : u""));
        break;
    case FE_STATE_ARENASCRIPT:
        ED_SetLevelText(TXT_ToNarrowTemp(text ? text : u""));
        break;
    case FE_STATE_DETAIL:
        ED_SetDetailTexture(TXT_ToNarrowTemp(text ? text : u""));
        ED_TextureDetail = -1;
        break;
    case FE_STATE_CLEAR:
        LVL_Clear();
        break;
    default:
        break;
    }
    return done;
}
