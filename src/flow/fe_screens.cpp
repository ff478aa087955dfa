// The screens of the front end: the title with its three branches, the level select, the get-ready
// intro, the instructions, the custom levels, the high scores and the tip pages before a level.
#include "flow/fe.h"

#include <cstdio>
#include <cstring>

#include "audio/mus.h"
#include "core/app.h"
#include "core/mouse.h"
#include "core/time.h"
#include "flow/above.h"
#include "flow/cheat.h"
#include "flow/hs.h"
#include "flow/hud.h"
#include "flow/lset.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "flow/shine.h"
#include "flow/title.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "process/fx_fade.h"
#include "process/proc.h"
#include "ui/gui.h"
#include "ui/pag.h"
#include "ui/txt.h"
#include "world/env.h"
#include "world/lvl.h"

// ---- Shared pieces of the screens -----------------------------------------------------------

// The iris opens over the menus in 0.4 s.
static void fe_OpenIris()
{
    // The closure falls from 1 to 0, so a 0.02 s frame takes off 0.05 and twenty such frames open
    // it fully. The clamp below matters because the last step nearly always overshoots.
    PLAY_IrisClosure -= TIME_FrameSeconds / 0.4f;
    if (PLAY_IrisClosure < 0)
        PLAY_IrisClosure = 0;
}

// The direct change back to the title: no entry actions, fade or profile save.
static void fe_BackToTitle()
{
    AppState = FE_STATE_TITLE;
    MUS_Play("MUS_TITLE", true);
    FE_StateTimer = 0;
}

// Two white quads over the whole screen that darken the scene behind a page.
static void fe_DarkenScene(float multiply, float add)
{
    TEX_Bind(TEX_Find("TEX_FX_WHITE"), 0);
    SPR_SetZ(0.0003f);
    SPR_SetUV(0, 0, 1, 1);
    SPR_SetRect(0, 0, 1, 1);
    RS_SetBlend(3);
    SPR_SetColour(multiply, multiply, multiply, 1.0f);
    SPR_Draw();
    RS_SetBlend(2);
    // The second quad keeps the texture, depth, rectangle and texture coordinates set above; only
    // the blend and the colour differ between the two passes.
    SPR_SetColour(add, add, add, 1.0f);
    SPR_Draw();
}

// A text element's shown text: the text given, its ids and parameters resolved now, so that
// elements of one page can each use the parameters their own way.
static PAG_TextElem* fe_SetText(const char* name, const char16_t* text)
{
    PAG_TextElem* e = PAG_FindText(name, 0);
    if (e)
        TXT_CopyWide(TXT_Get(text ? text : u""), e->text);
    // Null when the page in slot 0 has no element of that name; nothing was written then.
    return e;
}

static void fe_HideText(const char* name, bool hidden)
{
    if (PAG_TextElem* e = PAG_FindText(name, 0))
        e->hidden = hidden;
}

static void fe_DisableText(const char* name, bool disabled)
{
    if (PAG_TextElem* e = PAG_FindText(name, 0))
        e->disabled = disabled;
}

static void fe_HidePicture(const char* name, bool hidden)
{
    if (PAG_PicElem* p = PAG_FindPicture(name, 0))
        p->hidden = hidden;
}

// ---- Title ----------------------------------------------------------------------------------

static void fe_TitlePage()
{
    // The page has to be loaded before its elements are looked up by name, and they have to be
    // changed before PAG_Run handles the page below.
    PAG_Load("PAG_TITLE", 0, true, false, false);
    fe_HideText("editor", !CHEAT_EditorButton);
    TXT_SetParamW(1, PLR_Current ? PLR_Current->name : u"");
    fe_SetText("player", u"T_TITLE01");
    switch (PAG_Run(0))
    {
    case 3:
        // The level select reads this flag to choose the player's stored index and the star rules,
        // so it is set before the state changes.
        FE_CustomSet = 0;
        FE_SetState(FE_STATE_LEVELSELECT);
        break;
    case 4:
        SET_Request(true);
        break;
    case 5:
        AppState = FE_STATE_INSTRUCTIONS;
        FE_InsPage = 0;
        break;
    case 7:
        APP_Quit = 1;
        break;
    case 9:
        FE_PlayerPagesOpen = 1;
        break;
    case 11:
        FE_SetState(FE_STATE_CUSTOM);
        break;
    case 12:
        FE_SetState(FE_STATE_HISCORES);
        break;
    default:
        break;
    }
    if (HUD_MenuPressed)
        SET_Request(true);
}

/*
=====================
FE_TitleScreen

The player pages, else the settings overlay, else the title page. Esc or the menu button opens
the overlay from the title page and closes it from the overlay.
=====================
*/
void FE_TitleScreen()
{
    // No tip has the number -1, so after a visit here FE_IntroPlay finds the level's tip different
    // from the last one and may show it again.
    FE_LastTip = -1;
    fe_OpenIris();
    if (MOUSE_LeftPressed)
        FE_StateTimer = 0;
    TITLE_DrawBackground();
    PROC_DestroyAll();
    float brightness = FX_GetBrightness();
    // The brightness can stay between these bounds for several frames; the flag keeps the shine to
    // a single start.
    if (brightness > 0.5f && brightness < 0.95f && !FE_ShineStarted)
    {
        FE_ShineStarted = 1;
        SHINE_Start();
    }
    if (FE_PlayerPagesOpen)
    {
        if (PLR_RunPages())
        {
            if (FE_FirstPlayer)
            {
                // The import comes before the speed is copied below, since it writes the new
                // player's gameSpeed. Clearing the flag keeps later players from receiving the old
                // progress.
                FE_ImportOldProgress();
                FE_FirstPlayer = 0;
            }
            FE_PlayerPagesOpen = 0;
            if (PLR_Current)
                PLAY_GameSpeed = PLR_Current->gameSpeed;
        }
    }
    else if (SET_IsOpen())
    {
        if (SET_Frame())
            FE_StateTimer = 0;
        if (HUD_MenuPressed)
        {
            SET_Clear();
            FE_StateTimer = 0;
        }
    }
    else
        fe_TitlePage();
}

// ---- Level select ---------------------------------------------------------------------------

static int* fe_PlayerIndex()
{
    if (!PLR_Current)
        return nullptr;
    // A pointer rather than a value, so that the level select can compare the stored index and
    // overwrite it through the same result. It is null while there is no player.
    return FE_CustomSet ? &PLR_Current->CLV : &PLR_Current->PLV;
}

// The best-record line, or what stands in its place; true when the level is locked.
static bool fe_InsText(bool custom, int index, int need)
{
    // Custom levels are never locked. With 10 stars in total and a need of 12, two are missing and
    // the plural text is taken; with a need of 11 it is the singular one. A lock is reported
    // before any best record is looked at.
    bool locked = !custom && need > PLAY_TotalStars;
    if (locked)
    {
        int missing = need - PLAY_TotalStars;
        TXT_SetParamInt(1, missing);
        fe_SetText("ins", missing > 1 ? u"T_ING11B" : u"T_ING11");
        fe_HidePicture("box2", true);
        return true;
    }
    if (PLAY_LevelBest.stars > 0)
    {
        char16_t line[PAG_TEXT_SIZE];
        // Two rounds of filling: the numbers go in here, giving for example "1:05.07" for 1
        // minute, 5 seconds and 7 hundredths, while the ~ marks stay in the line until fe_SetText
        // resolves them with the parameters set below.
        APP_WFormat(line, PAG_TEXT_SIZE, u"~1 : %d:%02d.%02d\n~3 : %d", PLAY_LevelBest.minutes,
                    PLAY_LevelBest.seconds, PLAY_LevelBest.centiseconds, PLAY_LevelBest.score);
        TXT_SetParamW(1, u"T_BT01");
        TXT_SetParamW(2, u"T_BY01");
        TXT_SetParamW(3, u"T_EXTRA01");
        fe_SetText("ins", line);
        fe_HidePicture("box2", false);
        return false;
    }
    // Without a record the box is hidden, and the line holds a blank for a custom level or a hint
    // for the others, with its own wording for the first nine levels.
    fe_HidePicture("box2", true);
    if (custom)
        fe_SetText("ins", u" ");
    else
        fe_SetText("ins", index < 9 ? u"T_ING12B" : u"T_ING12");
    return false;
}

static void fe_LevelSelectPage(bool custom, int index, int need)
{
    PAG_Load("PAG_GETREADY", 0, true, false, false);
    LevelSet* set = LSET_CurrentSet();
    LevelEntry* entry = LSET_CurrentLevel();
    fe_SetText("name", entry && entry->name ? entry->name : u"");

    fe_HideText("score", custom);
    fe_HideText("stars", custom);
    fe_HidePicture("box1", custom);
    if (!custom)
    {
        // Parameter 1 carries the score, then the star total, then the missing stars and at last
        // the level number. This works only because fe_SetText resolves each text at once, so
        // every value must be set just before its own text.
        TXT_SetParamInt(1, PLAY_TotalScore);
        fe_SetText("score", u"T_ING32");
        TXT_SetParamInt(1, PLAY_TotalStars);
        fe_SetText("stars",
                   PLAY_TotalStars == 0 ? u"T_ING09" : (PLAY_TotalStars == 1 ? u"T_ING10" : u"T_ING09B"));
    }
    bool locked = fe_InsText(custom, index, need);

    // Set again here because fe_InsText may have left the missing stars or a label in parameter 1.
    // The index counts from 0, the shown number from 1.
    TXT_SetParamInt(1, index + 1);
    if (!custom && index < 9)
        fe_SetText("desc", u"T_ING08B");
    else
    {
        TXT_SetParamInt(2, set ? set->levelCount : 0);
        fe_SetText("desc", u"T_ING08");
    }
    fe_DisableText("left", !custom && index == 0);
    fe_DisableText("right", !custom && index == LSET_MAX_LEVELS - 1);
    // The lock takes effect through this flag; the screen's handling of Play does not compare the
    // stars again.
    fe_DisableText("play", locked || !entry);
}

/*
=====================
FE_LevelSelectScreen

Stepping changes the set's current level; the player's index follows it here, and the preview is
read again.
=====================
*/
void FE_LevelSelectScreen()
{
    GUI_SetAlpha(1.0f);
    fe_OpenIris();
    fe_DarkenScene(0.3f, 0.25f);
    int* stored = fe_PlayerIndex();
    // A step made at the end of one frame is noticed here in the next: the new index goes into the
    // player's record and the level is loaded once, after which the two agree and nothing is read
    // again.
    if (stored && *stored != LSET_CurrentLevelIndex)
    {
        *stored = LSET_CurrentLevelIndex;
        FE_LoadLevel();
    }
    bool custom = FE_CustomSet;
    int index = LSET_CurrentLevelIndex;
    int need = 0;
    // Levels past the end of the table need as many stars as its last entry. With the cheat on or
    // no level selected the need stays 0, which locks nothing.
    if (!CHEAT_AllOpen && index >= 0)
        need = LevelUnlockStars[index < LSET_UNLOCK_TABLE ? index : LSET_UNLOCK_TABLE - 1];
    fe_LevelSelectPage(custom, index, need);
    int id = PAG_Run(0);

    if (PLAY_LevelBest.stars > 0)
    {
        PAG_TextElem* ins = PAG_FindText("ins", 0);
        // The stars follow the height of the record text, or the middle of the screen if the page
        // has no such element. The two rows stand at equal distances from the centre, 0.18 to each
        // side.
        float y = (ins ? ins->y : 0.5f) + 0.01f;
        TXT_SetParamInt(1, PLAY_LevelBest.stars);
        TXT_SetParamW(2, PLAY_LevelBest.stars == 1 ? u"T_STARS01B" : u"T_STARS01");
        HUD_DrawStarsRow(PLAY_LevelBest.stars, u"~1 ~2", 0.32f, y, 1.0f, 0.9f);
        HUD_DrawStarsRow(PLAY_LevelBest.stars, u"~1 ~2", 0.68f, y, 1.0f, 0.9f);
    }

    // Checked before the page's result, so a button chosen in the same frame is dropped and the
    // screen is left only once.
    if (HUD_MenuPressed)
    {
        fe_BackToTitle();
        return;
    }
    switch (id)
    {
    case 1:
        PLAY_SetMode(PLAY_MODE_PUZZLE);
        FE_RequestState(FE_STATE_GETREADY);
        break;
    case 2:
        fe_BackToTitle();
        break;
    case 3:
        LSET_StepLevel(-1);
        // Fetched after the step, so that the record drawn in the next frame is that of the level
        // stepped to.
        PLAY_GetLevelBest();
        break;
    case 4:
        LSET_StepLevel(1);
        PLAY_GetLevelBest();
        break;
    default:
        break;
    }
}

// ---- Get ready ------------------------------------------------------------------------------

/*
=====================
FE_TipForReference

The first of "SN08", "TUT03" or "TIP" with a tip's two digits in the reference, letters without
case. A "TIP" with a number no tip has does not stop the scan.
=====================
*/
int FE_TipForReference(const char16_t* reference)
{
    // The numbers have gaps: 3, 12, 14 and 16 are not tips. The results 98 and 99 lie outside this
    // list and come from the two other markers.
    static const int tips[] = { 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 18, 19, 20 };
    if (!reference)
        return -1;
    int length = TXT_Length(reference);
    auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? (char16_t)(c - 32) : c; };
    // Reading past the end counts as no match, so the five-letter word can be tried at any start
    // the loop reaches.
    auto at = [&](int i, const char* word) {
        for (int k = 0; word[k]; k++)
            if (i + k >= length || upper(reference[i + k]) != (char16_t)word[k])
                return false;
        return true;
    };
    auto digit = [&](int i) { return i < length && reference[i] >= u'0' && reference[i] <= u'9'; };
    // The last start is length - 4, where the shortest marker still fits; a reference under four
    // characters never enters the loop. "TIP03_SN08" passes over the unlisted 3 at the start and
    // returns 99 from position 6.
    for (int i = 0; i < length - 3; i++)
    {
        if (at(i, "SN08"))
            return 99;
        if (at(i, "TUT03"))
            return 98;
        if (at(i, "TIP") && digit(i + 3) && digit(i + 4))
        {
            int n = (reference[i + 3] - u'0') * 10 + (reference[i + 4] - u'0');
            for (int tip : tips)
                if (tip == n)
                    return n;
        }
    }
    return -1;
}

// The tip is read out of the current level's file reference; -1 stands for no level as well as for
// no tip.
int FE_TipForLevel()
{
    LevelEntry* entry = LSET_CurrentLevel();
    return entry ? FE_TipForReference(entry->file) : -1;
}

/*
=====================
FE_IntroPlay

The intro's Play: the level's tip page, once per visit of the title, else the GO sign.
=====================
*/
void FE_IntroPlay()
{
    // Makes FE_GetReadyScreen turn its fade round and go on to play, whether or not a tip is shown
    // first.
    FE_GoPressed = 1;
    int tip = FE_TipForLevel();
    // Without a player there is no setting to consult, so tips count as on.
    bool tipsOn = !PLR_Current || !PLR_Current->tipsOff;
    if (tipsOn && tip != -1 && tip != FE_LastTip)
    {
        FE_LastTip = tip;
        // Tip 7 gives "PAG_TIP07". A name in this buffer is what switches FE_TipOverlay on; the GO
        // sign then waits until the overlay has closed.
        snprintf(FE_TipPage, sizeof(FE_TipPage), "PAG_TIP%02d", tip);
        FE_TipFade = 0;
        FE_TipClosing = 0;
    }
    else
        HUD_GoTimer = 0.001f;
}

static void fe_Intro(float alpha)
{
    LevelEntry* entry = LSET_CurrentLevel();
    static char16_t description[PAG_TEXT_SIZE];
    TXT_CopyWide(entry && entry->description ? TXT_Get(entry->description) : u"", description);
    float width = 0, h = 0;
    TXT_SetBox(0.25f, 0, 0.75f, 1);
    // Measured with the same text sizes and box width as the drawing below, since the panel, the
    // headings and the button are all placed from this height.
    TXT_Measure(description, 0.3f, 0.4f, &width, &h, nullptr, nullptr, 0);
    h *= 1.05f;
    // The height is applied both above and below the middle: a measured 0.1 becomes 0.105, the
    // panel runs from 0.33 to 0.67 and the button sits at 0.627.
    GUI_Panel(0, 0, 0.5f - h - 0.065f, 1, 0.5f + h + 0.065f, alpha);
    TXT_SetDepth(0.0003f);
    TXT_SetParamInt(1, LSET_CurrentLevelIndex + 1);
    float y = 0.5f - h - 0.036f;
    TXT_SetBox(0.25f, y, 0.75f, y);
    TXT_Draw(TXT_Get(u"T_LEVEL01"), alpha, 0.4f, 0.5f, 'C');
    y = 0.5f - h - 0.007f;
    TXT_SetBox(0, y, 1, y);
    TXT_Draw(entry && entry->name ? entry->name : u"", alpha, 0.4f, 0.5f, 'C');
    TXT_SetBox(0.25f, 0.5f, 0.75f, 0.5f);
    TXT_Draw(description, alpha, 0.3f, 0.4f, 'C');
    GUI_SetScale(0.35f);
    GUI_SetAlpha(alpha);
    bool go = GUI_Button(nullptr, 1, "T_PLAY", 0.5f, 0.5f + h + 0.022f, 0.14f, 0);
    // Scale and alpha are shared by the whole interface, so they go back to 1 before anything else
    // is drawn.
    GUI_SetScale(1.0f);
    GUI_SetAlpha(1.0f);
    if (go)
        FE_IntroPlay();
}

/*
=====================
FE_GetReadyScreen

The intro fades in until Play, then out into play. A custom level has no intro and starts by
itself.
=====================
*/
void FE_GetReadyScreen()
{
    ENV_PlayMusic();
    float step = TIME_FrameSeconds / 0.2f;
    if (!FE_GoPressed)
    {
        FE_IntroFade += step;
        if (FE_IntroFade > 1.0f)
            FE_IntroFade = 1.0f;
    }
    else
    {
        FE_IntroFade -= step;
        // The state changes only once the fade has dropped below 0, and the return keeps the intro
        // from being drawn again after that.
        if (FE_IntroFade < 0)
        {
            FE_IntroFade = 0;
            FE_SetState(FE_STATE_PLAYING);
            return;
        }
    }
    float alpha = FX_GetBrightness() * FE_IntroFade;
    if (FE_StateTimer > 0.5f)
    {
        // The flag allows one announcement per visit and is cleared during the first half second
        // of the next. It is set for every language, though the voice plays only for language 0.
        if (!FE_GetReadySaid)
        {
            FE_GetReadySaid = 1;
            if (TXT_LanguageId == 0)
                PLAY_InterfaceSound("SND_V_GETREADY");
        }
    }
    else
        FE_GetReadySaid = 0;
    if (FE_CustomSet)
    {
        // The fade above runs for custom levels too, though nothing is drawn with it. Play is set
        // off here after 0.7 s, and the 0.2 s fade-out then leads into the playing state.
        if (FE_StateTimer > 0.7f && !FE_GoPressed)
        {
            FE_GoPressed = 1;
            HUD_GoTimer = 0.001f;
        }
        return;
    }
    fe_Intro(alpha);
}

/*
=====================
FE_TipOverlay

The tip page and its menu over the first moments of play; game time stands still while it shows.
=====================
*/
void FE_TipOverlay()
{
    if (!FE_TipPage[0])
        return;
    // The tip is chosen while the intro still fades out; until play begins the page stays undrawn
    // and game time is held.
    if (AppState != FE_STATE_PLAYING)
    {
        TIME_Scale = 0;
        return;
    }
    // A fade takes half a second. It advances by the frame time and not by game time, which is
    // stopped while the page shows.
    float step = 2.0f * TIME_FrameSeconds;
    if (FE_TipClosing)
    {
        FE_TipFade -= step;
        if (FE_TipFade <= 0)
        {
            // A full fade makes the multiplication below hold game time for this one frame more.
            // From the next frame the empty page name ends the function at its top and the scale
            // is left alone.
            FE_TipFade = 1.0f;
            FE_TipPage[0] = 0;
            HUD_GoTimer = 0.001f;
        }
        // Time comes back gradually as the page goes: at a fade of 0.25 the scale is multiplied by
        // 0.75.
        TIME_Scale *= 1.0f - FE_TipFade;
    }
    else
    {
        FE_TipFade += step;
        if (FE_TipFade > 1.0f)
            FE_TipFade = 1.0f;
        TIME_Scale = 0;
    }
    // Asked again because closing may just have emptied the name, and there is then no page to
    // load.
    if (!FE_TipPage[0])
        return;
    fe_DarkenScene(FE_TipFade * 0.3f, FE_TipFade * 0.25f);
    PAG_SetAlpha(FE_TipFade);
    PAG_Load(FE_TipPage, 0, true, false, false);
    int result = PAG_Run(0);
    PAG_Load("PAG_TIPMENU", 1, true, false, false);
    int menu = PAG_Run(1);
    PAG_SetAlpha(1.0f);
    // Both pages run each frame, in slots 0 and 1; an answer from the tip page itself goes before
    // one from the menu.
    if (!result)
        result = menu;
    // Either answer closes the tip; 2 also turns tips off for the player.
    if (result == 1 || result == 2)
        FE_TipClosing = 1;
    if (result == 2)
    {
        if (PLR_Current)
            PLR_Current->tipsOff = 1;
        SET_StoreVolumes();
    }
}

// ---- Instructions, custom levels, high scores -----------------------------------------------

void FE_InstructionsScreen()
{
    TITLE_DrawBackground();
    GUI_Panel(0, 0, 0.3f, 1, 0.76f, 0.7f);
    int logo = TEX_Find("TEX_LOGO01");
    if (logo > 0)
    {
        TEX_Bind(logo, 0);
        RS_SetBlend(-1);
        SPR_SetRect(0.3f, 0.03f, 0.7f, 0.35f);
        SPR_SetUV(0, 0, 1, 1);
        SPR_SetColour(0.5f, 0.5f, 0.5f, 1.0f);
        SPR_Scale(0.85f, -1, -1);
        SPR_Rotate(-0.1f);
        SPR_Draw();
    }
    TXT_SetBox(0.47f, 0.27f, 1.0f, 0.35f);
    TXT_Draw(TXT_Get(u"T_ING01"), 1.0f, 0.45f, 0.6f, 'l');
    char page[PAG_SLOT_NAME_SIZE];
    snprintf(page, sizeof(page), "PAG_INS%02d", FE_InsPage + 1);
    PAG_Show(page, true);
    GUI_Panel(0, 0, 0.787f, 1, 0.914f, 1.0f);
    GUI_SetScale(0.3f);
    bool back = GUI_Button(nullptr, 1, "T_ICS02", 0.4f, 0.82f, 0.15f, 0);
    bool forward = GUI_Button(nullptr, 2, "T_ICS03", 0.6f, 0.82f, 0.15f, 0);
    char pager[16];
    snprintf(pager, sizeof(pager), "%d/%d", FE_InsPage + 1, FE_INS_PAGES);
    TXT_SetBox(0.5f, 0.82f, -100.0f, -100.0f);
    TXT_DrawA(pager, 1.0f, 0.3f, 0.4f, 'c');
    bool menu = GUI_Button(nullptr, 3, "T_MAINMENU", 0.5f, 0.88f, 0.25f, 0);
    GUI_SetScale(1.0f);
    // The pages form a ring: back from the first leads to the last, and forward from the last to
    // the first. The page is already drawn, so the change shows in the next frame.
    if (back)
        FE_InsPage = FE_InsPage == 0 ? FE_INS_PAGES - 1 : FE_InsPage - 1;
    if (forward)
        FE_InsPage = FE_InsPage == FE_INS_PAGES - 1 ? 0 : FE_InsPage + 1;
    if (menu)
        fe_BackToTitle();
}

void FE_CustomScreen()
{
    TITLE_DrawBackground();
    PAG_Load("PAG_CUSTOM", 0, true, false, false);
    // A negative index means that no set named "Custom" exists, so there is nothing to select.
    fe_DisableText("cus", LSET_FindSetByName(u"Custom") < 0);
    switch (PAG_Run(0))
    {
    case 1:
        fe_BackToTitle();
        break;
    case 2:
        // The editor works inside the playing state, so its flags are raised before that state is
        // requested, and the level is then cleared.
        ED_InEditor = 1;
        ED_ShowHelp = 1;
        ED_Active = 1;
        FE_RequestState(FE_STATE_PLAYING);
        LVL_Clear();
        break;
    case 3:
        FE_CustomSet = 1;
        FE_SetState(FE_STATE_LEVELSELECT);
        break;
    default:
        break;
    }
}

void FE_HighScoreScreen()
{
    TITLE_DrawBackground();
    // The list is built anew in every frame. Without this the same entry would be added again each
    // time until the list was full.
    HS_ClearPending();
    int stars = 0, scores = 0;
    if (PLR_Current)
        for (int i = 0; i < PLR_LEVEL_SLOTS; i++)
        {
            stars += PLR_Current->stars[i];
            scores += PLR_Current->scores[i];
        }
    // A player without stars or scores adds no entry, and HS_RunDialogs disables its submit
    // element while the list is empty.
    if (stars != 0 || scores != 0)
    {
        char text[16];
        snprintf(text, sizeof(text), "%d", stars);
        HS_AddPending("Main", scores, text);
    }
    if (HS_RunDialogs(true))
        fe_BackToTitle();
}
