// The level stepper of the solver: a level file played by the world's own code without a window
// or sound, its input given by a script whose frame 0 is the press of the intro's Play.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/wnd.h"

// How an attempt is paced after the intro's Play (10 ms frames): the intro fades out, then the
// iris opens while the world already moves; the clocks start once the iris is open.
constexpr int SIM_FRAME_MS = 10;
constexpr int SIM_PLAY_FRAME = 22; // the first frame of play, counted from the press of Play

struct SimResult
{
    bool complete = false;
    bool tilt = false;
    int frame = -1;       // the frame the records were taken, counted from the press of Play
    int centiseconds = 0; // the recorded time
    int stars = 0;
    float gameSeconds = 0; // game time used: the limit less the game clock
    float limit = 0;
    int progress = 0;   // goal spheres inside containers, each goal counted up to its need
    int need = 0;       // goal spheres the containers ask for
    unsigned where = 0; // the spheres' places, rounded to cells: plans that end alike share it
    float distance = 0; // from each unmet container to the nearest sphere that may count
};

// Once, before any level: empty tables, no sound, the 640 x 480 picture of the test runs.
void SIM_Init();
// Reads a level file; false (with a message on standard error) when it cannot be read.
bool SIM_Load(const std::string& path);
// Plays the loaded level from its start with the events (frames from the press of Play) for at
// most frames frames; seed is the shared random generator's state at the first frame of play.
// watch, when given, sees the world after every frame of play.
SimResult SIM_Run(const std::vector<WND_ScriptEvent>& events, int frames, unsigned seed,
                  const std::function<void(int frame)>& watch = nullptr);
// The pixel of the 640 x 480 picture where a floor point shows under the gravity in play now.
void SIM_PixelOf(float x, float z, int* px, int* py);

// Script files: read (false on an unreadable file or a bad line, with a message) and written whole.
bool SIM_ReadScript(const std::string& path, std::vector<WND_ScriptEvent>* events);
// A written script ends with "# end FRAME", the frame the records are taken, when end >= 0.
bool SIM_WriteScript(const std::string& path, const std::vector<WND_ScriptEvent>& events, int end);
std::string SIM_EventLine(const WND_ScriptEvent& e);
