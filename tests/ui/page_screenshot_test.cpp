// A page with text and widgets drawn by OpenGL under the offscreen video driver, with the game's
// own fonts, language and widget textures; the picture is kept as a test artifact and its glyph
// pixels are checked against where TXT_Measure puts them.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/image_files.h"
#include "ui_fixture.h"
#include "support/present_params.h"

namespace {

// Draws one page on a real OpenGL device and judges it by its pixels. The fixture makes a hidden
// window and device once, points DEV_Device at them and resets sprite, texture, render and page
// state before the test body. The body loads textures, fonts and the page, binds variables, runs a
// single frame and reads the back buffer before the scene ends. It then measures the heading again
// with the page's own box and sizes, and counts bright pixels in each character's cell.
constexpr int W = 800, H = 600;

// "ONA hello" is the name the test finds the heading by. VAL 1 under the check box and VAL 3 under
// the slider must match the slots bound before the run.
const char* const TEST_PAGE =
    "// the whole screen dark blue, a dialog panel, texts in both fonts and the widgets\n"
    "PIC \"TEX_FX_WHITE\" 0.5 0.5 0.5 0.5 0 0 1 1 0.06 0.08 0.14 0 0 0 0 0 0\n"
    "FUL\n"
    "PIC \"dialog\" 0.5 0.56 0.44 0.38 0 0 1 1 0.5 0.5 0.5 -1 0 0 0 0 0\n"
    "TXT \"HELLO WORLD\" 0.32 0.1 0.28 0.05 0 0.5 0.5 0.5 0 1 1.2 108 0 0\n"
    "ONA hello\n"
    "TXT \"T_INS02\" 0.5 0.32 0.4 0.1 0 0.5 0.5 0.5 0 0.4 0.5 106 0 2\n"
    "TXT \"T_PLAY\" 0.3 0.56 0.1 0.05 0 0.5 0.5 0.5 0 0.5 0.5 99 1 0\n"
    "TXT \"T_MAINMENU\" 0.68 0.56 0.1 0.05 0 0.5 0.5 0.5 0 0.5 0.5 99 2 0\n"
    "TXT \"\" 0.16 0.72 0.05 0.05 0 0.5 0.5 0.5 0 0.5 0.5 99 -3 0\n"
    "VAL 1\n"
    "TXT \"T_SETTIPS\" 0.3 0.72 0.1 0.05 0 0.5 0.5 0.5 0 0.25 0.3 108 0 2\n"
    "TXT \"T_SETMUSIC\" 0.66 0.72 0.15 0.05 0 0.5 0.5 0.5 0 0.4 0.4 99 -1 0\n"
    "VAL 3\n"
    "TXT \"Ann\" 0.5 0.86 0.2 0.05 0 0.5 0.5 0.5 0 0.25 0.35 99 -2 2\n"
    "VAL 16\n"
    "TXT \"NEXT\" 0.86 0.86 0.2 0.05 0 0.5 0.5 0.5 2 0.25 0.25 99 4 0\n"
    "END\n";

// The window and its device live for the whole test process, as the game's do.
SDL_Window* g_window = nullptr;
GPU_Device* g_device = nullptr;

class PageScreenshotTest : public UiTest
{
  protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A failed ASSERT below leaves g_device null and skips the test body, though TearDown
        // still runs.
        if (!g_device)
        {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            g_window = SDL_CreateWindow("page", 0, 0, W, H,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
            ASSERT_NE(g_window, nullptr) << SDL_GetError();
            GPU_UseFake(nullptr);
            GPU_Adapter* adapter = GPU_CreateAdapter(g_window);
            ASSERT_NE(adapter, nullptr);
            GPU_PresentParams p = TestPresentParams(W, H, g_window);
            ASSERT_EQ(adapter->CreateDevice(p, &g_device), GPU_OK);
        }
        DEV_Device = g_device;
        CFG_Width = W;
        CFG_Height = H;
        SPR_Init();
        TEX_Init();
        RS_Reset();
        PAG_InitSlots();
    }

    void TearDown() override
    {
        TXT_FreeFonts();
        TXT_FreeLanguage();
        TEX_Init();
        // Only the shared pointer is cleared; g_device keeps the device for a later SetUp.
        DEV_Device = nullptr;
        UiTest::TearDown();
    }
};

TEST_F(PageScreenshotTest, PageWithTextAndWidgets)
{
    OpenArchives({ { "PAG_UITEST.txt", TEST_PAGE } }, true);
    // A texture that fails to load stops the test here with its id, not later as missing glyph
    // pixels.
    for (const char* id : { "TEX_FX_WHITE", "TEX_ARROWON", "TEX_ARROWOFF", "TEX_BAR", "TEX_BUTTON",
                            "TEX_CHECKBOX", "TEX_FONT_GAME", "TEX_FONT_GAME_256", "TEX_FONT_GAME_128",
                            "TEX_FONT_ARIAL", "TEX_FONT_ARIAL_256", "TEX_FONT_ARIAL_128" })
        ASSERT_NE(LMO_LoadTexture(id), 0) << id;
    TXT_Init();
    ASSERT_EQ(APP_Quit, 0);
    ASSERT_NE(TXT_CurrentFont, nullptr);
    ASSERT_TRUE(PAG_Load("PAG_UITEST", 0, true, false, false));

    int ticked = 1;
    float music = 0.6f;
    // The lowest text boxes end at 0.86 + 0.05 = 0.91, so a mouse at 0.99 hovers over none of
    // them.
    MOUSE_X = MOUSE_Y = 0.99f;
    MOUSE_LeftHeld = MOUSE_LeftPressed = 0;
    TIME_FrameSeconds = TIME_GameSeconds = 0.02f;
    GUI_Reset();
    ASSERT_TRUE(DEV_BeginScene());
    DEV_SetViewport(-1, -1);
    DEV_Clear(true, 0, 0, 0);
    RS_SetDefaults();
    GUI_BeginFrame();
    // A page run forgets its bindings, so they are made just before it.
    PAG_BindInt(1, &ticked);
    PAG_BindFloat(3, &music);
    PAG_Run(0);
    std::vector<uint8_t> rgba((size_t)W * H * 4);
    ASSERT_EQ(DEV_Device->ReadBackBuffer(rgba.data(), W, H), GPU_OK);
    DEV_EndScene();

    // The picture, kept beside the build's install folder.
    std::filesystem::path artifacts =
        std::filesystem::path(VORTAMBLE_GAME_DIR).parent_path() / "test-artifacts";
    std::filesystem::create_directories(artifacts);
    // The window shows colour only: the back buffer's alpha is left out.
    image_files::Bytes rows;
    for (size_t i = 0; i < rgba.size(); i += 4)
        rows.insert(rows.end(), { rgba[i], rgba[i + 1], rgba[i + 2] });
    image_files::Bytes png = image_files::MakePNG(W, H, PNG_COLOR_TYPE_RGB, 8, rows);
    std::ofstream(artifacts / "ui_page.png", std::ios::binary)
        .write((const char*)png.data(), (std::streamsize)png.size());

    // All three channels must pass 160, about 0.63 of full; the backdrop's strongest is 0.14.
    // There is no bounds check, so callers must stay inside the picture.
    auto bright = [&](int x, int y) {
        const uint8_t* p = &rgba[((size_t)y * W + x) * 4];
        return p[0] > 160 && p[1] > 160 && p[2] > 160;
    };
    // Takes fractions of the screen, cut down to whole pixels. The end is exclusive, so
    // neighbouring cells share no column.
    auto count = [&](float x0, float x1, float y0, float y1) {
        int n = 0;
        for (int y = (int)(y0 * H); y < (int)(y1 * H); y++)
            for (int x = (int)(x0 * W); x < (int)(x1 * W); x++)
                n += bright(x, y);
        return n;
    };

    // The heading, measured as the page drew it: font 0, its box, left-justified at the top.
    PAG_TextElem* hello = PAG_FindText("hello", 0);
    ASSERT_NE(hello, nullptr);
    TXT_SetFont(0);
    TXT_SetBox(hello->x - hello->halfWidth, hello->y - hello->halfHeight, hello->x + hello->halfWidth,
               hello->y + hello->halfHeight);
    // The 11 characters use entries 0 to 10, the line's end is entry 11 and -1 follows, so 32 is
    // ample.
    float positions[32];
    float width = 0;
    TXT_Measure(hello->text, hello->sizeX, hello->sizeY, &width, nullptr, positions, nullptr, 32);
    const float left = hello->x - hello->halfWidth, lineY = hello->y - hello->halfHeight;
    // Glyphs straddle the line at the box's top edge, so the strip reaches 0.3 line heights both
    // above and below it.
    const float band = TXT_CurrentFont->lineHeight * hello->sizeY * TXT_CurrentFont->scale * 0.3f;
    const std::u16string text = hello->text;
    // Text index and position index agree only while the heading has no "~" codes, which take no
    // position. The last character's right edge is the line's end.
    for (size_t i = 0; i < text.size(); i++)
    {
        float x0 = left + positions[i], x1 = left + positions[i + 1];
        int n = count(x0, x1, lineY - band, lineY + band);
        if (text[i] == u' ')
            EXPECT_EQ(n, 0) << "the blank at " << i;
        else
            EXPECT_GT(n, 6) << "glyph " << i << " between " << x0 << " and " << x1;
    }
    // Nothing past the end of the line, nor before its start.
    EXPECT_EQ(count(left + width + 0.01f, left + width + 0.1f, lineY - band, lineY + band), 0);
    // The box starts at 0.04, so this covers columns 0 to about 28, stopping 4 pixels short of the
    // first glyph.
    EXPECT_EQ(count(left - 0.04f, left - 0.005f, lineY - band, lineY + band), 0);
}

} // namespace
