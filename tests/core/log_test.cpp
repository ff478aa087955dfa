// Log.txt: the head, the entry forms, the entry limit and the length limit, the memory log, the
// clipboard copy, and the clock text. The entry counter lives for the whole run, so each log
// test runs in a fresh process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/app.h"
#include "core/cfg.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/time.h"
#include "platform/sys.h"
#include "temp_folder.h"

namespace {

// Runs the log functions against a real Log.txt in a temporary data folder and checks the text
// they leave there. Five tests hand a body to InFreshProcess; the body opens the log, writes
// entries, closes or copies it, then reads the file back and compares or searches it. The verdict
// travels as the body's bool, which becomes the exit code the parent checks, because a gtest
// failure raised inside the child would not reach the parent. The clock test works in the test
// process itself and puts the shared TIME_RealTime back.
const char RULE[] = "\n//---------------------------------------------";

// Runs the body in a new process (the test program started again for this test alone) with
// the data folder in a temporary folder; the body reports failures on stderr and returns false.
void InFreshProcess(const std::function<bool(TempFolder&)>& body)
{
    // The threadsafe style starts the program again instead of only forking; a plain fork would
    // inherit the entry count this process had reached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves through _exit, which flushes no stdio buffers, so stderr is flushed first.
    // Only exit code 0 passes, so a crash in the body fails the test as well.
    EXPECT_EXIT(
        {
            TempFolder folder;
            SetWidePath(APP_DataDir, folder.Wide());
            bool ok = body(folder);
            fflush(stderr);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Gives a bool instead of a gtest failure, so a body can combine several checks into its one
// return value.
bool Same(const std::string& got, const std::string& expected, const char* what)
{
    if (got == expected)
        return true;
    fprintf(stderr, "%s:\n--- got ---\n%s\n--- expected ---\n%s\n", what, got.c_str(), expected.c_str());
    return false;
}

} // namespace

TEST(Log, HeadAndEntryForms)
{
    InFreshProcess([](TempFolder& folder) {
        // 187.25 seconds are 3 minutes and 7.25 seconds, hence the 03:07.25 stamps. It is set
        // before LOG_Open because the head itself ends with a stamped line.
        TIME_RealTime = 187.25f;
        LOG_Open();
        LOG_Print("plain %d", 1);
        LOG_Fatal("refused %s", "x");
        LOG_Header("Section");
        LOG_NewLine();
        // With true the closing banner is written; with false the file ends at the last entry, as
        // the length test relies on.
        LOG_Close(true);
        std::string log = folder.Read("Log.txt");
        std::string head = std::string(RULE) + "\n// Vortamble Log Created" + RULE + "\n\n" +
                           "03:07.25 : Vortamble v1.19.0 (Tarnwick)\n";
        // Only the text entries carry the clock; the FATAL frames and the banners do not. The lone
        // line break before the closing banner comes from LOG_NewLine.
        std::string tail = "03:07.25 : plain 1\n"
                           "\n*************************** \\/ FATAL \\/ ***************************\n"
                           "03:07.25 : refused x"
                           "\n*************************** /\\ FATAL /\\ ***************************\n" +
                           std::string(RULE) + "\n// Section" + RULE + "\n\n" + "\n" + RULE +
                           "\n// Closing Log" + RULE + "\n\n";
        bool ok = Same(log.substr(0, head.size()), head, "head");
        // The size check keeps the subtraction from wrapping around when the log is too short.
        // Same stands before && so that it still runs, and prints its mismatch, after the head has
        // failed.
        ok = Same(log.size() >= tail.size() ? log.substr(log.size() - tail.size()) : log, tail, "entries") &&
             ok;
        return ok;
    });
}

TEST(Log, EntryLimit)
{
    InFreshProcess([](TempFolder& folder) {
        LOG_Reopen(); // one entry: the "Log Continued" banner
        // With the banner as entry 1, the number in the text is also the entry's position: e999 is
        // the 999th entry and the last one kept.
        for (int i = 2; i <= 1001; i++)
            LOG_Print("e%d", i);
        // Even the closing banner asked for here must stay out, since the limit line has to be the
        // last text in the file.
        LOG_Close(true);
        std::string log = folder.Read("Log.txt");
        std::string limit = "\n*** Log file limit reached ***\n";
        bool ok = true;
        if (log.find("00:00.00 : e999\n") == std::string::npos)
        {
            fprintf(stderr, "the 999th entry is missing\n");
            ok = false;
        }
        if (log.size() < limit.size() || log.substr(log.size() - limit.size()) != limit ||
            log.find("e1000") != std::string::npos)
        {
            fprintf(stderr, "the log does not end with the limit line after entry 999:\n%s\n",
                    log.substr(log.size() > 200 ? log.size() - 200 : 0).c_str());
            ok = false;
        }
        return ok;
    });
}

TEST(Log, LengthLimit)
{
    InFreshProcess([](TempFolder& folder) {
        LOG_Open();
        // 511 characters is the longest text that fits; 32 + 480 = 512 is one too many. The b run
        // marks exactly the part of the refused text that the notice quotes.
        std::string fits(511, 'a');
        std::string tooLong = std::string(32, 'b') + std::string(480, 'c');
        LOG_Print("%s", fits.c_str());
        LOG_Fatal("%s", tooLong.c_str());
        LOG_Header("%s", tooLong.c_str());
        LOG_Close(false);
        std::string log = folder.Read("Log.txt");
        std::string notice = "\n*** Log file entry exceeded limit (" + std::string(32, 'b') + ") ***\n";
        // Counted back from the end: two notices, the 511 letters, and 12 for the 11 characters of
        // clock prefix plus the line break. The refused fatal and header entries leave only their
        // notices, with no frame or banner around them.
        return Same(log.substr(log.size() - 2 * notice.size() - 12 - 511),
                    "00:00.00 : " + fits + "\n" + notice + notice, "limits");
    });
}

TEST(Log, MemoryLogAndClipboard)
{
    InFreshProcess([](TempFolder& folder) {
        SYS_Record record = {};
        // The recorder catches the copied text in record.clipboard, so the test needs no real
        // clipboard.
        SYS_UseRecorder(&record);
        LOG_Open();
        CFG_LogMem = 1;
        void* block = MEM_Alloc(10, "Tester");
        MEM_Free(block, "Tester");
        MEM_Free(nullptr, "Tester");
        CFG_LogMem = 0;
        bool ok = true;
        if (!LOG_CopyToClipboard())
        {
            fprintf(stderr, "the copy failed\n");
            ok = false;
        }
        // A successful copy leaves the log closed, so this entry must be dropped and the file must
        // still equal the copied text.
        LOG_Print("after the copy");
        std::string log = folder.Read("Log.txt");
        ok = Same(record.clipboard, log, "clipboard") && ok;
        // The block address changes from run to run, so only the fixed text before it is searched
        // for.
        for (const char* expected :
             { "Tester allocated 10 bytes at ", "Tester freed ", "Tester : Cannot free NULL memory" })
            if (log.find(expected) == std::string::npos)
            {
                fprintf(stderr, "missing: %s\n", expected);
                ok = false;
            }
        if (log.find("after the copy") != std::string::npos || LOG_IsOpen())
        {
            fprintf(stderr, "the log was written after a successful copy\n");
            ok = false;
        }
        return ok;
    });
}

TEST(Log, ClipboardOutOfReachReopensTheLog)
{
    InFreshProcess([](TempFolder& folder) {
        SYS_UseRecorder(nullptr); // no recorder and no video driver: no clipboard
        LOG_Open();
        bool ok = true;
        // The copy is evaluated first, so LOG_IsOpen sees the state that the failed copy left.
        if (LOG_CopyToClipboard() || !LOG_IsOpen())
        {
            fprintf(stderr, "the copy should fail and leave the log open\n");
            ok = false;
        }
        LOG_Close(false);
        std::string log = folder.Read("Log.txt");
        // After the failure the log is taken up again with its banner, and the reason follows as
        // an ordinary stamped entry.
        std::string expected =
            std::string(RULE) + "\n// Log Continued" + RULE + "\n\n00:00.00 : Couldn't open clipboard\n";
        return Same(log.substr(log.size() > expected.size() ? log.size() - expected.size() : 0), expected,
                    "reopened log") &&
               ok;
    });
}

TEST(Log, ClockText)
{
    // Hundredths are rounded but whole seconds are cut: 59.996 becomes 60.00 and so 01:00.00, yet
    // stays 0:59. Minutes do not roll over into hours, so 6000.5 seconds show 100 minutes, and
    // negative time shows as zero.
    struct Case
    {
        float seconds;
        const char* hundredths;
        const char* whole;
    } cases[] = {
        { 0.0f, "00:00.00", "0:00" },       { 187.25f, "03:07.25", "3:07" },
        { 59.996f, "01:00.00", "0:59" }, // rounding to hundredths carries into the minutes
        { 6000.5f, "100:00.50", "100:00" }, { -3.0f, "00:00.00", "0:00" },
    };
    float saved = TIME_RealTime;
    for (const Case& c : cases)
    {
        TIME_RealTime = c.seconds;
        EXPECT_STREQ(APP_ClockText(true), c.hundredths) << c.seconds;
        EXPECT_STREQ(APP_ClockText(false), c.whole) << c.seconds;
    }
    // Reached even after a mismatch, because EXPECT_STREQ records the failure and goes on.
    TIME_RealTime = saved;
}
