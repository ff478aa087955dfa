// The splash sequence that opens every start of the game, clicked through by the input script of
// a test that starts it: under VORTAMBLE_FIXED_MS its frames are known, so the script presses once
// in each of its three phases and the test's own frames count from the splash's last frame.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

/*
==================
SplashPressFrame

The first frame after the splash's start delay (2 s in full screen, 0.5 s in a window) in which a
press is taken: the frame timer's first interval after its reset counts as 100 ms, every later
one as the fixed step (at most 100 ms; steps of 10 ms or more, so that every pass is a frame).
Half a step to spare keeps off the frame in which the steps' sum meets the delay, which a sum in
single precision puts on either side; a press a frame later still ends the first phase.
==================
*/
inline int SplashPressFrame(double stepMs, bool windowed)
{
    const double step = std::min(stepMs, 100.0) / 1000.0, delay = windowed ? 0.5 : 2.0;
    return (int)std::ceil((delay - 0.1) / step + 0.5) + 1;
}

// A press is taken in the frame after the one whose events bring it, and a button must be seen up
// for a frame between two presses: presses in frames P (the picture before), P + 2 (the maker's
// page, whose first frame P + 1 passes without one) and P + 4 (the picture after, first drawn in
// P + 3); in frame P + 5 no phase is left, and it is the splash's last.
inline int SplashFrames(double stepMs, bool windowed)
{
    return SplashPressFrame(stepMs, windowed) + 5;
}

// The script lines that click through the splash, then put the pointer back where a script that
// never moves it keeps it.
inline std::string SplashClicks(double stepMs, bool windowed)
{
    const int press = SplashPressFrame(stepMs, windowed);
    std::string script;
    for (int frame : { press - 1, press + 1, press + 3 })
    {
        const std::string at = std::to_string(frame);
        script += at + " down left 320 240\n" + at + " up left 320 240\n";
    }
    return script + std::to_string(press + 4) + " move 0 0\n";
}

// A script whose frames count from the splash's last frame (its first event at frame 1 or later)
// as the game reads it: the splash's clicks, then every event line with its frame moved past the
// splash. Other lines are kept as they are.
inline std::string AfterSplash(const std::string& script, double stepMs, bool windowed)
{
    const int frames = SplashFrames(stepMs, windowed);
    std::string out = SplashClicks(stepMs, windowed);
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
    {
        char* rest = nullptr;
        const long frame = strtol(line.c_str(), &rest, 10);
        out += rest != line.c_str() ? std::to_string(frame + frames) + rest + "\n" : line + "\n";
    }
    return out;
}
