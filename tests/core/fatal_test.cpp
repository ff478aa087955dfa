// The fatal-error path, component reports, invalid resources, support pages, the log hotkey and
// the small name helpers, all with the recording backend in place of boxes, clipboard and browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/log.h"
#include "core/time.h"
#include "platform/sys.h"
#include "temp_folder.h"

namespace {

// Raises errors on purpose and reads back from a SYS_Record what the user would have seen: boxes,
// opened addresses and the clipboard. SetUp opens a real log in a temporary folder and puts the
// process-wide APP flags into the state of a running game, and a test then picks the answer the
// box gives. The error paths clear or set those flags, which is why they are reset on both sides
// of a test. The name, encoding and box tests at the end need no such state and do without the
// fixture.
struct FatalTest : ::testing::Test
{
    TempFolder data;
    SYS_Record record = {};

    void SetUp() override
    {
        APP_RegisterHooks();
        SetWidePath(APP_DataDir, data.Wide());
        // Comes before LOG_Open, because a log that cannot open takes the fatal path and shows
        // boxes.
        SYS_UseRecorder(&record);
        APP_FatalReported = 0;
        APP_Quit = 0;
        APP_Active = 1;
        APP_Ready = 1;
        APP_ReportComponent[0] = 0;
        // 65.5 seconds appears as (1:05) in the report address.
        TIME_RealTime = 65.5f;
        LOG_Open();
    }
    // The recorder is detached after the log is closed and before the record, a member of this
    // fixture, is destroyed.
    void TearDown() override
    {
        LOG_Close(false);
        SYS_UseRecorder(nullptr);
        APP_FatalReported = 0;
        APP_Quit = 0;
        APP_ReportComponent[0] = 0;
        TIME_RealTime = 0.0f;
    }
};

// The fixed start of the report address; the encoded message, the time and the card name follow
// it.
const char REPORT_PAGE[] =
    "https://support.tarnwick.example/Support/Report.htm?Game=Vortamble&Version=1.19.0&Error=";

} // namespace

TEST_F(FatalTest, RunsOnceAndOffersTheReportPage)
{
    record.answer = SYS_ANSWER_OK;
    EXPECT_FALSE(APP_FatalError("Bad mesh # %d : a&b=c?", 3));
    EXPECT_EQ(APP_Quit, 1);
    // The first box states the problem, the second is the report box checked below.
    EXPECT_EQ(record.boxes, 2);
    EXPECT_STREQ(record.lastBoxCaption, "Vortamble Report");
    EXPECT_NE(std::string(record.lastBoxText).find("help@tarnwick.example"), std::string::npos);
    EXPECT_EQ(record.urlsOpened, 1);
    // Spaces and # both become a dash, so " # " turns into three of them, while : & = ? and the
    // brackets of the time become percent escapes. The message can therefore not add a query value
    // of its own before &Card.
    EXPECT_EQ(std::string(record.lastURL),
              std::string(REPORT_PAGE) + "Bad-mesh---3-%3A-a%26b%3Dc%3F-%281%3A05%29&Card=No-Card-Found");
    EXPECT_NE(std::string(record.clipboard).find("Vortamble Report : Bad mesh # 3 : a&b=c?"),
              std::string::npos);
    EXPECT_FALSE(LOG_IsOpen()); // the log stays closed after the clipboard copy

    // A second fatal error still returns false but shows and opens nothing, so the counts stay at
    // 2 and 1.
    EXPECT_FALSE(APP_FatalError("second"));
    EXPECT_EQ(record.boxes, 2);
    EXPECT_EQ(record.urlsOpened, 1);
}

TEST_F(FatalTest, ComponentIsNamedAndCancelOpensNothing)
{
    record.answer = SYS_ANSWER_CANCEL;
    APP_Report("SND01", "SND01 : Failed to Initialise SoundManager : %s", "SYS_E_NODRIVER");
    // The first reported component is kept, since later failures may only follow from it.
    APP_Report("DSU01", "later component");
    EXPECT_STREQ(APP_ReportComponent, "SND01");
    EXPECT_FALSE(APP_FatalError("MESH_Load : MS1"));
    EXPECT_STREQ(record.firstBoxText,
                 "Vortamble has encountered the following problem :    \n\"MESH_Load : MS1 (C:SND01)\"    ");
    EXPECT_EQ(record.urlsOpened, 0);
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_EQ(APP_Active, 0); // in a window with Cancel nothing sets the flags again
    // The clipboard holds the log text, with the component report as well as the fatal message
    // that names it.
    std::string log = record.clipboard;
    EXPECT_NE(log.find(" : Vortamble Report : SND01 : Failed to Initialise SoundManager : SYS_E_NODRIVER\n"),
              std::string::npos);
    EXPECT_NE(log.find(" : Vortamble Report : MESH_Load : MS1 (C:SND01)\n"), std::string::npos);
}

TEST_F(FatalTest, LongMessagesStayBounded)
{
    record.answer = SYS_ANSWER_OK;
    // The name is exactly 63 characters long and must be kept whole.
    APP_Report("ComponentWithAVeryLongNameThatFillsTheWholeSixtyThreeCharacters", "x");
    EXPECT_EQ(strlen(APP_ReportComponent), 63u);
    // The message has to be cut, and the checks below show that only it gives way: the address
    // keeps its start and its card name, and the box keeps the component and the closing quote.
    std::string huge(3000, 'm');
    EXPECT_FALSE(APP_FatalError("%s", huge.c_str()));
    std::string url = record.lastURL;
    EXPECT_LE(url.size(), 511u);
    EXPECT_EQ(url.compare(0, strlen(REPORT_PAGE), REPORT_PAGE), 0);
    std::string card = "&Card=No-Card-Found";
    EXPECT_EQ(url.substr(url.size() - card.size()), card);
    EXPECT_NE(std::string(record.firstBoxText).find(" (C:" + std::string(APP_ReportComponent) + ")\"    "),
              std::string::npos);
}

TEST_F(FatalTest, FatalBeforeTheLogCanOpen)
{
    // SetUp has already opened a log, which must be closed before opening can be tried in a folder
    // that does not exist.
    LOG_Close(false);
    SetWidePath(APP_DataDir, data.Wide("missing/folder"));
    LOG_Open(); // fails into the fatal path, whose own log reopening fails again
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_EQ(record.boxes, 2);
    EXPECT_FALSE(LOG_IsOpen());
}

TEST_F(FatalTest, SettingsThatCannotBeSaved)
{
    // Changed only after SetUp opened the log, so that saving the settings is the first thing to
    // fail.
    SetWidePath(APP_DataDir, data.Wide("missing/folder"));
    record.answer = SYS_ANSWER_CANCEL;
    CFG_SaveSettings();
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_NE(std::string(record.firstBoxText).find("\"Unable To Save Settings : ST1\""), std::string::npos);
}

TEST_F(FatalTest, InvalidResourcesOnce)
{
    APP_InvalidResources("Illegal Tag : AR01");
    EXPECT_EQ(APP_Quit, 1);
    EXPECT_EQ(APP_Active, 0); // sound is silenced and full screen left, as on the fatal path
    EXPECT_EQ(APP_Ready, 0);
    // Unlike the fatal path this one shows a single box, with the reason as its caption.
    EXPECT_EQ(record.boxes, 1);
    EXPECT_STREQ(record.lastBoxCaption, "Illegal Tag : AR01");
    EXPECT_STREQ(record.lastBoxText,
                 "Vortamble has detected invalid resources in the installation path.\n"
                 "Please download the lastest version from support.tarnwick.example and reinstall.");
    APP_InvalidResources("Invalid LMO Files Found : LM89");
    EXPECT_EQ(record.boxes, 1);
    LOG_Close(false);
    EXPECT_NE(data.Read("Log.txt").find(" : Get Latest Version : Illegal Tag : AR01\n"), std::string::npos);
}

TEST_F(FatalTest, SupportPages)
{
    // Only a path that starts with a slash is put behind the support address. Here ? and = keep
    // their meaning and stay, unlike in an encoded query value, while quotes and bytes outside
    // plain text become escapes such as %E9.
    struct Case
    {
        const char* path;
        const char* address; // null: nothing is opened
    } cases[] = {
        { "/Vortamble/Editor.htm", "https://support.tarnwick.example/Vortamble/Editor.htm" },
        { "/a b#c?d=\"e\"", "https://support.tarnwick.example/a-b-c?d=%22e%22" },
        { "/caf\xE9\x01", "https://support.tarnwick.example/caf%E9%01" },
        { "http://elsewhere.example/", nullptr },
        { "; rm -rf /", nullptr },
    };
    for (const Case& c : cases)
    {
        // The count runs on through the cases, so each one is measured against its own start.
        int opened = record.urlsOpened;
        APP_OpenURL("%s", c.path);
        EXPECT_EQ(record.urlsOpened, opened + (c.address ? 1 : 0)) << c.path;
        // After a refused path lastURL still holds the address of an earlier case.
        if (c.address)
        {
            EXPECT_STREQ(record.lastURL, c.address);
        }
        // Opening a page interrupts the game only for a moment, so both flags are set again
        // afterwards.
        EXPECT_EQ(APP_Active, 1);
        EXPECT_EQ(APP_Ready, 1);
    }
}

TEST_F(FatalTest, LogHotkey)
{
    // The modifiers must equal 3 exactly: 7 has one bit too many and 2 has one too few.
    struct Case
    {
        int modifiers, key;
        bool quits;
    } cases[] = { { 3, VK_F5, true }, { 7, VK_F5, false }, { 3, VK_F4, false }, { 2, VK_F5, false } };
    for (const Case& c : cases)
    {
        APP_Quit = 0;
        KEY_Modifiers = c.modifiers;
        KEY_LastKey = c.key;
        APP_CheckLogHotkey();
        EXPECT_EQ(APP_Quit, c.quits ? 1 : 0) << c.modifiers << " " << c.key;
    }
    // TearDown does not reset the key state, so it is cleared here for later tests.
    KEY_Modifiers = 0;
    KEY_LastKey = 0;
    EXPECT_FALSE(LOG_IsOpen());
    EXPECT_NE(std::string(record.clipboard).find("// Closing Log"), std::string::npos);
}

TEST(Names, ResultCodesAndHexBytes)
{
    EXPECT_STREQ(APP_DXErrorName(SYS_E_DEVICELOST), "SYS_E_DEVICELOST");
    EXPECT_STREQ(APP_DXErrorName(0), "SYS_OK");
    EXPECT_STREQ(APP_DXErrorName(12345), "Unknown result 12345");
    EXPECT_STREQ(APP_HexByte(0), "00");
    EXPECT_STREQ(APP_HexByte(0xAB), "AB");
    EXPECT_STREQ(APP_HexByte(7), "07");
}

TEST(Encoding, QueryValues)
{
    char out[16] = "a=";
    // The result is the whole length with the "a=" already there: 7 plain characters and two
    // escapes of 3 make 13.
    EXPECT_EQ(APP_URLEncode(out, sizeof out, "x y#z&%"), 13);
    EXPECT_STREQ(out, "a=x-y-z%26%25");
    // Room for 4 characters and the terminator: after "ab" the 3 characters of %26 do not fit, and
    // the c behind it is dropped too.
    char small[5] = "";
    APP_URLEncode(small, sizeof small, "ab&c"); // only whole escapes are appended
    EXPECT_STREQ(small, "ab");
}

TEST(Boxes, WithoutADisplayTheDefaultAnswers)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // No recorder, so these calls reach the real backend, which has no screen to ask on.
    SYS_UseRecorder(nullptr);
    EXPECT_EQ(SYS_MessageBox("text", "caption", SYS_BOX_WARNING, SYS_BOX_OK), SYS_ANSWER_OK);
    EXPECT_EQ(SYS_MessageBox("text", "caption", SYS_BOX_INFORMATION, SYS_BOX_OKCANCEL), SYS_ANSWER_CANCEL);
    // Both addresses are refused, the first for its scheme and the second for its raw space.
    EXPECT_FALSE(SYS_OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(SYS_OpenURL("https://x.example/a b"));
}

// The fatal path reaches the layers above the foundation only through the spine's hooks: the
// frames stop and the sound update hears it before full screen is left and the box is shown.
std::vector<std::string> g_hookCalls;

TEST_F(FatalTest, StepsOutThroughTheHooksInOrder)
{
    g_hookCalls.clear();
    // Writes a different word while either flag is still set, so a plain "sound" proves that both
    // were cleared before the hook ran.
    APP_SetHook(APP_HOOK_UPDATE_SOUND,
                [](int) { g_hookCalls.push_back(APP_Active || APP_Ready ? "sound while active" : "sound"); });
    APP_SetHook(APP_HOOK_SET_TO_WINDOWED, [](int) { g_hookCalls.push_back("windowed"); });
    APP_SetAdapterNameSource([]() { return "Test Card"; });
    record.answer = SYS_ANSWER_OK;
    APP_FatalError("MESH_Load : %s", "MS1");
    // The box, then the report page, which steps out again before it opens.
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{ "sound", "windowed", "sound", "windowed" }));
    EXPECT_NE(std::string(record.lastURL).find("&Card=Test-Card"), std::string::npos) << record.lastURL;
    EXPECT_TRUE(APP_RunFailed()) << "a run that a fatal error ended exits with status 1";

    g_hookCalls.clear();
    APP_Quit = 0;
    APP_InvalidResources("AR01");
    // One pair only, as no page is opened after this box.
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{ "sound", "windowed" }));
    EXPECT_TRUE(APP_RunFailed());
    // The fixture does not reset this flag or the hooks, so both are restored here for the tests
    // that follow.
    APP_Failed = 0;
    APP_RegisterHooks();
}
