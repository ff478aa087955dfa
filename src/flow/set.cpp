// The settings overlay: its page bound to copies of the live settings each frame, every change
// applied in the frame it is made, and the store when the overlay closes.
#include "flow/set.h"

#include "audio/snd.h"
#include "core/cfg.h"
#include "flow/plr.h"
#include "graphics/dev.h"
#include "ui/gui.h"
#include "ui/pag.h"

int SET_Requested;

// The copies the page edits. They outlive the frame's page run, which forgets its bindings.
static int s_fullScreen;
static int s_size;
static float s_effects;
static float s_music;
static int s_tips;

// The three screen sizes of the size buttons, by the value they write.
static const struct
{
    int width, height;
    const char* reason;
} SET_SIZES[] = {
    { 640, 480, "Options:640" },
    { 800, 600, "Options:800" },
    { 1024, 768, "Options:1024" },
};
static const int SET_SIZE_COUNT = (int)(sizeof SET_SIZES / sizeof SET_SIZES[0]);

void SET_Clear()
{
    SET_Requested = 0;
}

bool SET_IsOpen()
{
    return SET_Requested != 0;
}

void SET_Request(bool open)
{
    SET_Requested = open ? 1 : 0;
    if (!open)
        SET_StoreVolumes();
}

/*
=====================
SET_StoreVolumes

The display settings go to their file; the volumes go with the current player's profile.
=====================
*/
void SET_StoreVolumes()
{
    CFG_SaveSettings();
    if (PLR_Current)
    {
        PLR_Current->effectVolume = SND_EffectVolume;
        PLR_Current->musicVolume = SND_MusicVolume;
    }
}

/*
=====================
SET_Frame

The page's close button clears the request inside the run; that is what stores.
=====================
*/
bool SET_Frame()
{
    int before = SET_Requested;
    if (SET_Requested)
        SET_Run();
    GUI_ClickedId = 0;
    if (SET_Requested != before)
    {
        SET_StoreVolumes();
        return true;
    }
    return false;
}

/*
=====================
SET_Run

The page always shows the live state; a display mode change and a size change in one frame
reset the device twice, the mode first.
=====================
*/
void SET_Run()
{
    s_fullScreen = CFG_Windowed ? 0 : 1;
    s_size = 0;
    for (int i = 0; i < SET_SIZE_COUNT; i++)
        if (CFG_Width == SET_SIZES[i].width)
            s_size = i;
    s_effects = SND_EffectVolume;
    s_music = SND_MusicVolume;
    // Without a player there is no flag to show or keep: tips show as on.
    s_tips = PLR_Current && PLR_Current->tipsOff ? 0 : 1;

    PAG_BindInt(1, &s_fullScreen);
    PAG_BindInt(2, &s_size);
    PAG_BindFloat(3, &s_effects);
    PAG_BindFloat(4, &s_music);
    PAG_BindInt(5, &s_tips);
    if (PAG_Show("PAG_SETTINGS", true) == 1)
        SET_Requested = 0;

    if (PLR_Current)
        PLR_Current->tipsOff = s_tips == 0 ? 1 : 0;
    if (s_music != SND_MusicVolume)
        SND_SetMusicVolume(s_music);
    if (s_effects != SND_EffectVolume)
        SND_SetEffectVolume(s_effects);

    if (s_fullScreen == 1 && CFG_Windowed)
    {
        CFG_Windowed = 0;
        DEV_Reset("Options:FullScreen");
    }
    else if (s_fullScreen == 0 && !CFG_Windowed)
    {
        CFG_Windowed = 1;
        DEV_Reset("Options:Windowed");
    }
    if (s_size >= 0 && s_size < SET_SIZE_COUNT && CFG_Width != SET_SIZES[s_size].width)
    {
        CFG_Width = SET_SIZES[s_size].width;
        CFG_Height = SET_SIZES[s_size].height;
        DEV_Reset(SET_SIZES[s_size].reason);
    }
}
