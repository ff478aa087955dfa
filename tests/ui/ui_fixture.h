// Shared set-up of the user-interface tests: a temporary install and data folder, the log in it,
// recorded message boxes, and archives packed from files written by the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/lmo.h"
#include "core/log.h"
#include "platform/sys.h"

class UiTest : public ::testing::Test
{
  protected:
    std::filesystem::path dir;
    std::filesystem::path oldCwd;
    SYS_Record record{};

    void SetUp() override
    {
        char pattern[] = "/tmp/vortamble-ui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        SYS_Utf8ToUtf16(dir.c_str(), APP_InstallDir, APP_PATH_MAX);
        SYS_Utf8ToUtf16(dir.c_str(), APP_DataDir, APP_PATH_MAX);
        record.answer = SYS_ANSWER_CANCEL;
        SYS_UseRecorder(&record);
        APP_Quit = 0;
        APP_FatalReported = 0;
        LOG_Open();
        oldCwd = std::filesystem::current_path();
        OpenArchives({});
    }

    void TearDown() override
    {
        std::filesystem::current_path(dir);
        std::filesystem::remove_all(dir / "archives");
        std::filesystem::create_directories(dir / "archives");
        std::filesystem::current_path(dir / "archives");
        LMO_FindArchives();
        std::filesystem::current_path(oldCwd);
        LOG_Close(false);
        SYS_UseRecorder(nullptr);
        APP_Quit = 0;
        APP_FatalReported = 0;
        std::filesystem::remove_all(dir);
    }

    void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Packs the given (content id file name, bytes) pairs and the game id into the folder's
    // only archive and opens it; with the game's content, the files go into a second archive
    // beside a copy of the built one.
    void OpenArchives(const std::vector<std::pair<std::string, std::string>>& files, bool withGame = false)
    {
        std::filesystem::path in = dir / "pack";
        std::filesystem::remove_all(in);
        WriteFile(in / "TXT" / "TXT_GAMEID.txt", "#GAMEID VORT\n");
        for (const auto& f : files)
            WriteFile(in / f.first.substr(0, 3) / f.first, f.second);
        std::filesystem::path archives = dir / "archives";
        std::filesystem::remove_all(archives);
        std::filesystem::create_directories(archives);
        if (withGame)
            std::filesystem::copy_file(VORTAMBLE_GAME_DIR "/Vortamble.lmo", archives / "Vortamble.lmo");
        std::string packed = withGame ? "Test.lmo" : "Vortamble.lmo";
        std::string command = std::string(VORTAMBLE_TOOLS_DIR) + "/lmopack pack " +
                              (archives / packed).string() + " " + in.string() + " > /dev/null";
        ASSERT_EQ(system(command.c_str()), 0);
        std::filesystem::current_path(archives);
        ASSERT_TRUE(LMO_FindArchives());
        std::filesystem::current_path(oldCwd);
    }

    std::string LogText()
    {
        std::ifstream in(dir / "Log.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The UTF-8 byte-order mark that a language file begins with.
inline const std::string BOM = "\xEF\xBB\xBF";

// ---- Drawing over the recording device ------------------------------------------------------
#include <memory>

#include "core/cfg.h"
#include "core/key.h"
#include "core/mem.h"
#include "core/mouse.h"
#include "core/time.h"
#include "graphics/dev.h"
#include "graphics/rs.h"
#include "graphics/spr.h"
#include "graphics/tex.h"
#include "platform/gpu.h"
#include "ui/gui.h"
#include "ui/pag.h"
#include "ui/txt.h"
#include "support/present_params.h"

// One quad drawn: its corners, the texture bound and the blend mode.
struct DrawnQuad
{
    PRCT_Vect v[4];
    int texture;
    int blend;
    float Left() const { return v[0].x / CFG_Width; }
    float Top() const { return v[0].y / CFG_Height; }
    float Right() const { return v[3].x / CFG_Width; }
    float Bottom() const { return v[3].y / CFG_Height; }
    uint8_t Red() const { return (uint8_t)(v[0].colour >> 16); }
    uint8_t Green() const { return (uint8_t)(v[0].colour >> 8); }
    uint8_t Blue() const { return (uint8_t)v[0].colour; }
    uint8_t Alpha() const { return (uint8_t)(v[0].colour >> 24); }
};

// A test font in slot 0: every glyph 32 x 40 pixels of a 512 atlas, advancing 32, its top 20
// above the reference line; the blank advances half that. Slot 1 is its extend font with "Ä".
class UiDrawTest : public UiTest
{
  protected:
    std::unique_ptr<GPU_FakeRecord> record = std::make_unique<GPU_FakeRecord>();
    std::vector<DrawnQuad> quads;
    static constexpr float ADVANCE = 32.0f / 512.0f; // a glyph's advance at size 1, scale 1
    static constexpr float BLANK = ADVANCE / 2;

    void SetUp() override
    {
        UiTest::SetUp();
        CFG_Width = 800;
        CFG_Height = 600;
        record->onCall = [](const GPU_FakeCall& call, void* user) {
            if (call.call != GPU_CALL_DRAW_UP)
                return;
            DrawnQuad q;
            memcpy(q.v, ScreenQuad, sizeof(q.v));
            q.texture = TEX_GetBound(0);
            q.blend = RS_GetBlend();
            ((UiDrawTest*)user)->quads.push_back(q);
        };
        record->user = this;
        GPU_UseFake(record.get());
        GPU_Adapter* adapter = GPU_CreateAdapter(nullptr);
        ASSERT_NE(adapter, nullptr);
        GPU_PresentParams params = TestPresentParams(CFG_Width, CFG_Height);
        DEV_Device = nullptr;
        ASSERT_EQ(adapter->CreateDevice(params, &DEV_Device), GPU_OK);
        DEV_Device->BeginScene();
        SPR_Init();
        TEX_Init();
        RS_Reset();
        WriteFile(dir / "Language.txt", BOM + "T_LANGUAGE\t\"EN\"\nT_OK\t\"AB\"\n");
        TXT_LoadLanguage();
        MakeTestFont(1.0f, 0.1f);
        TXT_ResetState();
        TXT_SetDepth(0.0003f);
        GUI_SetDepth(0.0003f);
        PAG_InitSlots();
        PAG_ClearBindings();
        ResetInput();
        TIME_FrameSeconds = TIME_GameSeconds = 0.02f;
        GUI_Reset();
    }

    void TearDown() override
    {
        TXT_FreeFonts();
        TXT_FreeLanguage();
        TEX_Init();
        if (DEV_Device)
            DEV_Device->EndScene();
        DEV_Device = nullptr;
        GPU_UseFake(nullptr);
        ResetInput();
        UiTest::TearDown();
    }

    static std::string GlyphText(const std::vector<int>& codes)
    {
        std::string text;
        int n = 0;
        for (int c : codes)
        {
            int u = (n % 16) * 32, v = (n / 16) * 40;
            text +=
                std::to_string(c) + ",32,40,0,20,32,0," + std::to_string(u) + "," + std::to_string(v) + "\n";
            n++;
        }
        return text + "-1,-1,-1,-1,-1,-1,-1,-1,-1\n";
    }

    void MakeTestFont(float scale, float lineHeight)
    {
        TXT_FreeFonts();
        std::vector<int> codes = { ' ', '-', '?' };
        for (int c = 'A'; c <= 'Z'; c++)
            codes.push_back(c);
        for (int c = 'a'; c <= 'z'; c++)
            codes.push_back(c);
        for (int c = '0'; c <= '9'; c++)
            codes.push_back(c);
        ASSERT_TRUE(TXT_ReadGlyphs(&TXT_Fonts[0], GlyphText(codes).c_str(), 512, 512, 0, false));
        TXT_Fonts[0].texture = 18;
        TXT_Fonts[0].scale = scale;
        TXT_Fonts[0].lineHeight = lineHeight;
        // The blank's advance is half the mean, and every glyph (the blank included in the
        // mean) advances 32: set it exactly to half a glyph.
        TXT_Fonts[0].glyphs[0].advance = BLANK;
        ASSERT_TRUE(TXT_ReadGlyphs(&TXT_Fonts[1], GlyphText({ ' ', 0xC4 }).c_str(), 512, 512, 0, true));
        TXT_Fonts[1].texture = 19;
        TXT_Fonts[1].scale = scale;
        TXT_Fonts[0].extend = &TXT_Fonts[1];
        TXT_SetFont(0);
    }

    static void ResetInput()
    {
        MOUSE_X = MOUSE_Y = 0.0f;
        MOUSE_LeftHeld = MOUSE_LeftPressed = 0;
        memset(KEY_Pressed, 0, sizeof(KEY_Pressed));
        KEY_LastKey = 0;
        KEY_Modifiers = 0;
        KEY_TypedChar[0] = KEY_TypedChar[1] = 0;
    }

    // Starts a frame with the mouse at (x, y), the quads of the last frame forgotten.
    void Frame(float x, float y, bool held, bool pressed)
    {
        MOUSE_X = x;
        MOUSE_Y = y;
        MOUSE_LeftHeld = held;
        MOUSE_LeftPressed = pressed;
        quads.clear();
        GUI_BeginFrame();
    }

    // The glyph quads (those bound to a font texture) drawn since the last clear.
    std::vector<DrawnQuad> Glyphs() const
    {
        std::vector<DrawnQuad> out;
        for (const DrawnQuad& q : quads)
            if (q.texture == 18 || q.texture == 19)
                out.push_back(q);
        return out;
    }
};
