// For tests that run one of the project's programs: runs it with arguments and extra environment
// variables, without a shell, and gives its exit status and standard output.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/splash_script.h"

struct RunResult
{
    int status;      // the exit status, -1 when the program did not exit normally
    std::string out; // what it wrote to standard output
};

// Starts a program as RunProgram runs it, without waiting for it; -1 when it cannot start.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& scratch, const std::string& folder = std::string(),
                          const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    std::filesystem::path outFile = scratch / "run_stdout.txt";
    std::filesystem::path errFile = scratch / "run_stderr.txt";
    pid_t pid = fork();
    if (pid == 0)
    {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for a program that StartProgram started with the same scratch folder.
inline RunResult FinishProgram(pid_t pid, const std::filesystem::path& scratch)
{
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return { -1, std::string() };
    std::ifstream in(scratch / "run_stdout.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str() };
}

// Standard output and errors go through files in scratch; the program starts in folder (the
// current folder when empty).
inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& scratch, const std::string& folder = std::string(),
                            const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    return FinishProgram(StartProgram(program, arguments, scratch, folder, environment), scratch);
}

// The settings of the smallest picture the device allows (full screen 640 x 480: a window is
// never smaller than 800 x 600), written into the data folder under root unless the test wrote
// its own, so that a software-rendered run draws as few pixels as it can.
inline void WriteSmallestSettings(const std::filesystem::path& root)
{
    std::filesystem::path folder = root / "data/Tarnwick/Vortamble";
    std::filesystem::create_directories(folder);
    if (!std::filesystem::exists(folder / "Settings.txt"))
        std::ofstream(folder / "Settings.txt") << "#WINDOWED(0)\n#WIDTH(640)\n#HEIGHT(480)\n";
}

// The drivers a started game runs with: headless video and sound, and no leak check (in a
// sanitizer build the video driver's own leaks would decide the exit status). Without the leak
// check the game needs no full unwinder on every allocation, so it may draw with Mesa's
// compiling rasteriser even in a sanitizer build, whose tests otherwise draw with the slow one
// that compiles nothing (the full unwinder deadlocks in the compiler's registration of its code).
// Two drawing threads per game: several games run at once, and a rasteriser with a thread per
// core in each of them spends more on switching than on drawing.
inline std::vector<std::pair<std::string, std::string>> GameDrivers()
{
    return {
        { "ASAN_OPTIONS", "detect_leaks=0" }, { "LSAN_OPTIONS", "fast_unwind_on_malloc=1" },
        { "GALLIUM_DRIVER", "llvmpipe" },     { "LP_NUM_THREADS", "2" },
        { "SDL_VIDEODRIVER", "offscreen" },   { "SDL_AUDIODRIVER", "dummy" },
    };
}

// How a run under GameEnvironment meets the splash sequence at its start.
enum class GameSplash
{
    ClickedThrough, // the script clicks through it; the run's frames count from its last frame
    Shown,          // left to run by its timers (or the test's own clicks)
};

// Under VORTAMBLE_FIXED_MS, the run's script (VORTAMBLE_INPUT, none when not given) is rewritten
// into root as one that clicks through the splash first, and the frames of the script, of
// VORTAMBLE_FRAMES and of VORTAMBLE_SCREENSHOT_FRAME are moved past the splash. The settings file
// under root tells whether the game starts in a window.
inline void ClickThroughSplash(const std::filesystem::path& root,
                               std::vector<std::pair<std::string, std::string>>& env)
{
    // The last setting of a name is the one the run gets.
    auto find = [&](const char* name) -> std::string* {
        for (auto it = env.rbegin(); it != env.rend(); ++it)
            if (it->first == name)
                return &it->second;
        return nullptr;
    };
    const std::string* step = find("VORTAMBLE_FIXED_MS");
    if (!step || atof(step->c_str()) <= 0)
        return;
    std::ifstream settingsFile(root / "data/Tarnwick/Vortamble/Settings.txt", std::ios::binary);
    std::stringstream settings;
    settings << settingsFile.rdbuf();
    const bool windowed = settings.str().find("#WINDOWED(1)") != std::string::npos;
    const double ms = atof(step->c_str());

    std::string script;
    if (std::string* input = find("VORTAMBLE_INPUT"))
    {
        std::ifstream in(*input, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    const std::filesystem::path file = root / "input_after_splash.txt";
    std::ofstream(file, std::ios::binary) << AfterSplash(script, ms, windowed);
    if (std::string* input = find("VORTAMBLE_INPUT"))
        *input = file.string();
    else
        env.push_back({ "VORTAMBLE_INPUT", file.string() });
    for (const char* name : { "VORTAMBLE_FRAMES", "VORTAMBLE_SCREENSHOT_FRAME" })
        if (std::string* value = find(name); value && atoi(value->c_str()) > 0)
            *value = std::to_string(atoi(value->c_str()) + SplashFrames(ms, windowed));
}

// The variables a test runs the game with: the drivers of GameDrivers, its data and settings
// folders under root (with the smallest picture's settings); then extra. Unless
// the splash is to be shown, a run under the fixed clock clicks through it, and the frames extra
// gives count from its last frame (see ClickThroughSplash).
inline std::vector<std::pair<std::string, std::string>>
GameEnvironment(const std::filesystem::path& root,
                const std::vector<std::pair<std::string, std::string>>& extra = {},
                GameSplash splash = GameSplash::ClickedThrough)
{
    WriteSmallestSettings(root);
    std::vector<std::pair<std::string, std::string>> env = GameDrivers();
    env.push_back({ "XDG_DATA_HOME", (root / "data").string() });
    env.push_back({ "XDG_CONFIG_HOME", (root / "config").string() });
    env.insert(env.end(), extra.begin(), extra.end());
    if (splash == GameSplash::ClickedThrough)
        ClickThroughSplash(root, env);
    return env;
}

// The log of a game run with GameEnvironment(root); empty when it wrote none.
inline std::string GameLog(const std::filesystem::path& root)
{
    std::ifstream in(root / "data/Tarnwick/Vortamble/Log.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The world's lines of a game run's log (from "World frame" on), in order: what the level seam
// logs every 60 frames of play.
inline std::vector<std::string> WorldLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
    {
        size_t at = line.find("World frame ");
        if (at != std::string::npos)
            lines.push_back(line.substr(at));
    }
    return lines;
}
