// The real program, started headless with temporary data and config folders: a normal run to
// its closing log, the quit keys from scripted input, a close during the splash, and a start-up
// that cannot make its window.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "support/run_program.h"
#include "support/splash_script.h"

extern char** environ;

namespace {

struct ProgramRun
{
    bool finished = false; // ended by itself within the time allowed
    int status = -1;       // its exit status
};

// Starts the game with the given variables in place of this process's own (and without any of
// the seams or folders of this process), and waits at most the given seconds for it to end.
ProgramRun Start(const std::vector<std::string>& variables, int seconds)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; e++)
    {
        std::string entry = *e;
        bool given = false;
        for (const std::string& v : variables)
            given |= entry.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
        if (given || entry.rfind("VORTAMBLE_", 0) == 0 || entry.rfind("XDG_", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.insert(env.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = VORTAMBLE_GAME_DIR "/vortamble";
    char* argv[] = { program.data(), nullptr };
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return run;
    for (int waited = 0; waited < seconds * 100; waited++)
    {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            run.finished = true;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        struct timespec pause = { 0, 10 * 1000 * 1000 };
        nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return run;
}

// A run that has not ended after this long hangs; no run of these tests comes near it, even in a
// sanitizer build drawing in software on a loaded machine.
const int kHangSeconds = 900;

class Program : public ::testing::Test
{
  protected:
    std::string home;

    void SetUp() override
    {
        char pattern[] = "/tmp/vortamble-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        // The smallest picture the device allows: full screen 640 x 480.
        std::filesystem::create_directories(home + "/data/Tarnwick/Vortamble");
        std::ofstream(home + "/data/Tarnwick/Vortamble/Settings.txt")
            << "#WINDOWED(0)\n#WIDTH(640)\n#HEIGHT(480)\n";
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    // The drivers every started game runs with, and the data and settings folders under home.
    std::vector<std::string> Headless() const
    {
        std::vector<std::string> env;
        for (const auto& [name, value] : GameDrivers())
            env.push_back(name + "=" + value);
        env.push_back("XDG_DATA_HOME=" + home + "/data");
        env.push_back("XDG_CONFIG_HOME=" + home + "/config");
        return env;
    }
    std::string Log() const
    {
        std::ifstream in(home + "/data/Tarnwick/Vortamble/Log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(Program, RunsHeadlessToItsClosingLog)
{
    std::vector<std::string> env = Headless();
    // The splash sequence, clicked through, and the loading screen come before the main loop.
    std::ofstream(home + "/input.txt") << SplashClicks(10, false);
    env.push_back("VORTAMBLE_INPUT=" + home + "/input.txt");
    env.push_back("VORTAMBLE_FRAMES=" + std::to_string(SplashFrames(10, false) + 107));
    env.push_back("VORTAMBLE_FIXED_MS=10");
    ProgramRun run = Start(env, kHangSeconds);
    ASSERT_TRUE(run.finished) << "the program ends after its frames";
    EXPECT_EQ(run.status, 0);

    std::string log = Log();
    for (const char* line : { "// Vortamble Log Created", "Vortamble v1.19.0 (Tarnwick)", "Install Dir = \"",
                              "Data Dir = \"", "// Closing Log" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("Data Dir = \"" + home + "/data/Tarnwick/Vortamble\""), std::string::npos) << log;
    EXPECT_LT(log.find("Install Dir"), log.find("Closing Log"));
}

TEST_F(Program, ScriptedQuitKeysEndTheRun)
{
    static const char* const scripts[] = {
        // After the splash sequence and the loading screen, in the main loop.
        "207 key ALT\n207 key F4\n208 keyup F4\n208 keyup ALT\n", // the quit command
        "207 key SHIFT\n207 key CONTROL\n207 key F5\n",           // the log hotkey
    };
    for (const char* text : scripts)
    {
        std::string script = home + "/input.txt";
        std::ofstream(script) << AfterSplash(text, 10, false);
        std::vector<std::string> env = Headless();
        env.push_back("VORTAMBLE_INPUT=" + script);
        env.push_back("VORTAMBLE_FIXED_MS=10");
        ProgramRun run = Start(env, kHangSeconds);
        ASSERT_TRUE(run.finished) << text;
        EXPECT_EQ(run.status, 0) << text;
        EXPECT_NE(Log().find("Closing Log"), std::string::npos) << text;
    }
}

TEST_F(Program, StartUpWithoutAWindowStopsWithStatusOne)
{
    std::vector<std::string> env = Headless();
    for (std::string& variable : env)
        if (variable.rfind("SDL_VIDEODRIVER=", 0) == 0)
            variable = "SDL_VIDEODRIVER=no-such-driver";
    env.push_back("VORTAMBLE_FRAMES=30");
    ProgramRun run = Start(env, kHangSeconds);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    std::string log = Log();
    EXPECT_NE(log.find("Can't create the window"), std::string::npos) << log;
    EXPECT_EQ(log.find("Closing Log"), std::string::npos) << "a stopped start-up does not close its log";
}

TEST_F(Program, ClosedDuringTheSplashEndsWithStatusZero)
{
    std::vector<std::string> env = Headless();
    env.push_back("VORTAMBLE_FIXED_MS=10");
    env.push_back("VORTAMBLE_FRAMES=3"); // the close comes while the splash shows its first pictures
    ProgramRun run = Start(env, kHangSeconds);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0) << "a close by the user is not a failed start-up";
    std::string log = Log();
    EXPECT_EQ(log.find("Closing Log"), std::string::npos) << "start-up stopped before the main loop";
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
}
