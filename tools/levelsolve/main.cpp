// levelsolve: plays a level file with a script of input (frame 0 is the press of the intro's Play)
// by the world's own code, no window, and searches for scripts that complete a level.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "search.h"
#include "sheet.h"
#include "sim.h"
#include "trace.h"

// Runs one of five commands named by the first argument and turns its outcome into an exit code: 0
// for success, 1 for a failed load, check or search, 2 for a bad command line. The four commands
// that take a level call SIM_Load first, then make a one-frame SIM_Run just to learn the time
// limit. FramesFor turns that limit into the length of the real runs unless --frames sets it.
// SIM_Run starts the level afresh at each call, so a command can run it many times in a row.
static void Usage()
{
    fprintf(stderr,
            "usage: levelsolve play LEVEL SCRIPT [--seeds N] [--shift F] [--frames N]\n"
            "       levelsolve search LEVEL OUT [--beam N] [--steps N] [--seeds N] [--random N] [-v]\n"
            "       levelsolve trace LEVEL [SCRIPT] [--every N] [--frames N] [--seed N]\n"
            "                (objects and their pixels, then the spheres every N frames, default 50)\n"
            "       levelsolve sheet FOLDER OUT.png   (the level shots on one picture)\n"
            "       levelsolve trivial LEVEL   (no input, or one hold of 0.25 to 4 s, must not finish it)\n"
            "Scripts are input lines (FRAME key|keyup|char|move|down|up ARGS), frames counted from\n"
            "the press of the intro's Play, pixels of the 640 x 480 picture.\n");
}

// The run lasts the whole limit in real time plus 100 frames, counted from SIM_PLAY_FRAME. The
// margin leaves room for the opening iris and for the second that a completed level must hold.
// With 10 ms frames a limit of 60 s gives 6000 + 100 frames.
static int FramesFor(float limit)
{
    return SIM_PLAY_FRAME + 100 + (int)(limit * 1000.0f / SIM_FRAME_MS);
}

// The time comes from the real clock in hundredths, so 4207 prints as 42.07 s, while the
// percentage compares the slower game time with the limit.
static void Report(const char* what, const SimResult& r)
{
    if (r.complete)
        printf("%s: complete at frame %d, time %d.%02d s, game time %.2f s of %.0f (%.0f %%), %d stars\n",
               what, r.frame, r.centiseconds / 100, r.centiseconds % 100, (double)r.gameSeconds,
               (double)r.limit, (double)(100.0f * r.gameSeconds / r.limit), r.stars);
    else
        printf("%s: %s, %d of %d goal spheres home\n", what, r.tilt ? "tilted" : "not complete", r.progress,
               r.need);
}

// Works on its own copy, so Play can shift the same script again for each run; an equal shift
// keeps the events in frame order.
static std::vector<WND_ScriptEvent> Shifted(std::vector<WND_ScriptEvent> events, int shift)
{
    for (WND_ScriptEvent& e : events)
        e.frame += shift;
    return events;
}

static int Play(int argc, char** argv)
{
    if (argc < 4)
        return Usage(), 2;
    // A level's random state at the first frame of play depends on its place in the list, so a
    // solution must hold under many.
    int seeds = 12, shift = 3, frames = 0;
    for (int i = 4; i + 1 < argc; i += 2)
    {
        if (!strcmp(argv[i], "--seeds"))
            seeds = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--shift"))
            shift = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--frames"))
            frames = atoi(argv[i + 1]);
        else
            return Usage(), 2;
    }
    std::vector<WND_ScriptEvent> events;
    if (!SIM_Load(argv[2]) || !SIM_ReadScript(argv[3], &events))
        return 1;
    int failed = 0;
    for (int s = 0; s < (seeds < 1 ? 1 : seeds); s++)
        for (int moved : { 0, shift })
        {
            // One frame is enough here: SIM_Run fills in the limit right after loading, before its
            // first frame.
            SimResult probe = SIM_Run({}, 1, 1);
            int n = frames > 0 ? frames : FramesFor(probe.limit);
            // The seeds are spread out but repeatable: s = 0, 1, 2 gives 1, 7920, 15839.
            SimResult r = SIM_Run(Shifted(events, moved), n, 1u + 7919u * (unsigned)s);
            char what[64];
            snprintf(what, sizeof what, "seed %d shift %d", s, moved);
            Report(what, r);
            // A run that completes with fewer than five stars counts as failed too, though its
            // report line says complete.
            failed += !r.complete || r.stars < 5;
            // With a shift of 0 the second run would repeat the first.
            if (!shift)
                break;
        }
    return failed ? 1 : 0;
}

static int Search(int argc, char** argv)
{
    if (argc < 4)
        return Usage(), 2;
    SearchOptions options;
    for (int i = 4; i < argc; i++)
    {
        // An option that needs a value but stands last fails this test and ends in the usage text.
        bool value = i + 1 < argc;
        if (!strcmp(argv[i], "-v"))
            options.verbose = true;
        else if (!strcmp(argv[i], "--beam") && value)
            options.beam = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--steps") && value)
            options.steps = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--seeds") && value)
            options.seeds = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--random") && value)
            options.random = (unsigned)atoi(argv[++i]);
        else
            return Usage(), 2;
    }
    if (!SIM_Load(argv[2]))
        return 1;
    std::vector<WND_ScriptEvent> events;
    if (!SEARCH_Solve(options, &events))
    {
        printf("no solution found\n");
        return 1;
    }
    SimResult probe = SIM_Run({}, 1, 1);
    // The plan is replayed under seed 1, the one the search ranks its plans with, to get the frame
    // and the time for the report.
    SimResult found = SIM_Run(events, FramesFor(probe.limit), 1);
    // The end frame goes into the script as a line starting with #, which SIM_ReadScript skips, so
    // the file can be given to play as it is.
    if (!SIM_WriteScript(argv[3], events, found.frame + 3))
        return 1;
    Report("found", found);
    return 0;
}

// The objects with their pixels at the first frame of play, then the spheres every few frames.
static int Trace(int argc, char** argv)
{
    if (argc < 3)
        return Usage(), 2;
    int first = 3, every = 50, frames = 0;
    unsigned seed = 1;
    std::vector<WND_ScriptEvent> events;
    // A third argument that does not start with a dash is the script; without one the trace runs
    // with no input.
    if (argc > 3 && argv[3][0] != '-')
    {
        if (!SIM_ReadScript(argv[3], &events))
            return 1;
        first = 4;
    }
    for (int i = first; i < argc; i++)
    {
        bool value = i + 1 < argc;
        if (!strcmp(argv[i], "--every") && value)
            every = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--frames") && value)
            frames = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--seed") && value)
            seed = (unsigned)atoi(argv[++i]);
        else
            return Usage(), 2;
    }
    if (!SIM_Load(argv[2]))
        return 1;
    SimResult probe = SIM_Run({}, 1, 1);
    TRACE_Run(events, frames > 0 ? frames : FramesFor(probe.limit), every < 1 ? 1 : every, seed);
    return 0;
}

// No input and every single hold of Left or Right from 0.25 to 4 s must leave the level unfinished.
static int Trivial(int argc, char** argv)
{
    if (argc < 3)
        return Usage(), 2;
    if (!SIM_Load(argv[2]))
        return 1;
    SimResult probe = SIM_Run({}, 1, 1);
    const int frames = FramesFor(probe.limit);
    int finished = 0;
    SimResult idle = SIM_Run({}, frames, 1);
    if (idle.complete)
    {
        Report("no input", idle);
        finished++;
    }
    // That makes 76 lengths for each key, 152 runs besides the idle one, all under seed 1.
    for (int key : { (int)VK_LEFT, (int)VK_RIGHT })
        for (int hold = 25; hold <= 400; hold += 5)
        {
            WND_ScriptEvent down{}, up{};
            down.frame = SIM_PLAY_FRAME;
            down.kind = WND_SCRIPT_KEY;
            down.key = key;
            // The release copies the press so that both name the same key; only the frame and the
            // kind change.
            up = down;
            up.frame = SIM_PLAY_FRAME + hold;
            up.kind = WND_SCRIPT_KEYUP;
            SimResult r = SIM_Run({ down, up }, frames, 1);
            if (r.complete)
            {
                char what[64];
                snprintf(what, sizeof what, "%s held %d frames", key == VK_LEFT ? "LEFT" : "RIGHT", hold);
                Report(what, r);
                finished++;
            }
        }
    printf(finished ? "finished by waiting or one hold\n" : "no single hold finishes it\n");
    return finished ? 1 : 0;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage(), 2;
    SIM_Init();
    if (!strcmp(argv[1], "play"))
        return Play(argc, argv);
    if (!strcmp(argv[1], "search"))
        return Search(argc, argv);
    if (!strcmp(argv[1], "trace"))
        return Trace(argc, argv);
    if (!strcmp(argv[1], "trivial"))
        return Trivial(argc, argv);
    if (!strcmp(argv[1], "sheet") && argc == 4)
        return SHEET_Write(argv[2], argv[3]) ? 0 : 1;
    Usage();
    return 2;
}
