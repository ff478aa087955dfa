// Shared set-up of the screen and attempt tests: the drawing fixture, one "Levels" set of three
// entries, a current player whose profile is saved into the test folder, and the front end's and
// the attempt's state put back as a fresh start has it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/time.h"
#include "flow/above.h"
#include "flow/fe.h"
#include "flow/hud.h"
#include "flow/lset.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "flow/set.h"
#include "flow_fixture.h"
#include "process/fx_fade.h"
#include "world/lvl.h"

class PlayTest : public UiDrawTest
{
  protected:
    PLR_Player player{};
    std::vector<std::u16string> texts; // the entries' references, names and descriptions
    LevelEntry entries[LSET_MAX_LEVELS]{};

    void SetUp() override
    {
        UiDrawTest::SetUp();
        player = PLR_Player{};
        player.version = 1;
        CopyWide(player.name, u"Tester");
        player.gameSpeed = 1.0f;
        PLR_Current = &player;
        std::filesystem::create_directories(dir / "Players");
        CopyWide(PLR_Folder, W16((dir / "Players").string()));
        UseSet({ { u"LEV_ONE", u"First roll", u"Roll it home." },
                 { u"LEV_TWO", u"Second", u"" },
                 { u"LEV_TIP04A", u"Third", u"" } });
        AppState = 0;
        FE_RequestPending = 0;
        FE_RequestTarget = 0;
        FE_CustomSet = 0;
        FE_TipPage[0] = 0;
        FE_LastTip = -1;
        FE_TextEntryLength = 0;
        FE_TextEntry[0] = 0;
        GameMode = PLAY_MODE_MENUS;
        PLAY_Paused = 0;
        PLAY_IrisClosure = 0;
        PLAY_ResetLevelState();
        PLAY_ContinueTimer = 0;
        HUD_PauseFade = 0;
        HUD_PauseExitFade = 0;
        HUD_GoTimer = 0;
        HUD_MenuPressed = 0;
        ED_Active = ED_InEditor = 0;
        APP_HasFocus = 1;
        FX_SetFade(1.0f);
        SET_Clear();
        TXT_LanguageId = 0;
    }

    void TearDown() override
    {
        PLR_Current = nullptr;
        PLR_Folder[0] = 0;
        LSET_SetCount = 0;
        LSET_Sets[0] = LevelSet{};
        AppState = 0;
        UiDrawTest::TearDown();
    }

    struct Entry
    {
        std::u16string file, name, description;
    };

    // The set "Levels" with these entries (an empty name or description is none), level 0 current.
    void UseSet(const std::vector<Entry>& list)
    {
        texts.clear();
        texts.reserve(list.size() * 3 + 2);
        texts.push_back(u"Levels");
        for (size_t i = 0; i < list.size(); i++)
        {
            texts.push_back(list[i].file);
            entries[i].file = texts.back().data();
            texts.push_back(list[i].name);
            entries[i].name = list[i].name.empty() ? nullptr : texts.back().data();
            texts.push_back(list[i].description);
            entries[i].description = list[i].description.empty() ? nullptr : texts.back().data();
        }
        LSET_Sets[0] = LevelSet{};
        LSET_Sets[0].name = texts[0].data();
        LSET_Sets[0].levelCount = (int)list.size();
        LSET_Sets[0].levels = entries;
        LSET_SetCount = 1;
        LSET_CurrentSetIndex = 0;
        LSET_CurrentLevelIndex = 0;
    }

    // One frame of the attempt's end pass and pause toggle, with real and game seconds dt.
    void EndPass(float dt)
    {
        TIME_FrameSeconds = TIME_GameSeconds = dt;
        GUI_BeginFrame();
        HUD_AttemptEnd();
        HUD_PauseToggle();
    }

    bool ProfileSaved() const { return std::filesystem::exists(dir / "Players" / "Tester.Plr"); }
};
