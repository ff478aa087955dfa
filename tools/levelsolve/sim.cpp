// The solver's level stepper: the world step of a level file under scripted keys and pointer, the
// attempt's clocks, tilt and completion test as a played level has them, and script files.
#include "sim.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/app.h"
#include "core/cfg.h"
#include "core/key.h"
#include "core/mouse.h"
#include "core/time.h"
#include "flow/play.h"
#include "graphics/cam.h"
#include "graphics/dev.h"
#include "graphics/math.h"
#include "graphics/mtl.h"
#include "graphics/tex.h"
#include "platform/sys.h"
#include "process/proc.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/lvl.h"
#include "world/pod.h"

// Steps a level with no window by driving the game's global state directly. SIM_Init comes once,
// then SIM_Load stores the path, and each SIM_Run reads the level again, feeds in the scripted
// events frame by frame and steps the world until it tilts, completes or runs out of frames. The
// world stays as the last run left it, which is what SIM_PixelOf and the search's look at doors
// and spheres depend on. The remaining functions turn events into script lines and back.
static constexpr int PICTURE_W = 640, PICTURE_H = 480;
static std::u16string s_path;

void SIM_Init()
{
    TEX_Init();
    MTL_Init();
    PROC_DestroyAll();
    PROC_InitLists();
    CFG_Width = PICTURE_W;
    CFG_Height = PICTURE_H;
    CFG_NoSound = 1;
    // The viewport has the size of the script's picture, so projected points and scripted pixels
    // share one scale.
    DEV_Viewport = GPU_Viewport{ 0, 0, PICTURE_W, PICTURE_H, 0.0f, 1.0f };
    WIN_InDisc = 1;
    POD_CountTypes(); // as start-up does: without the counts every pod name reads as the first type
    for (int& channel : LVL_LoopChannels)
        channel = -1;
}

// Only checks that the file exists and keeps its path; the level itself is read by sim_Start at
// each run.
bool SIM_Load(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        fprintf(stderr, "levelsolve: no level file \"%s\"\n", path.c_str());
        return false;
    }
    char16_t wide[APP_PATH_MAX];
    SYS_Utf8ToUtf16(path.c_str(), wide, APP_PATH_MAX);
    s_path = wide;
    return true;
}

// The level as the get-ready state leaves it: read afresh, the clocks at the limit, the iris shut.
static void sim_Start(unsigned seed)
{
    // SIM_Run moves this to 2 at SIM_PLAY_FRAME; until then input is taken in but the world does
    // not step.
    AppState = 3;
    GameMode = PLAY_MODE_PUZZLE;
    ED_Active = ED_InEditor = 0;
    PLAY_Paused = 0;
    FE_TipPage[0] = 0;
    HUD_PauseFade = 0;
    // Keys, buttons and turning are globals, so a key still held at the end of one run would
    // otherwise turn the next.
    memset(KEY_Held, 0, sizeof KEY_Held);
    KEY_LastKey = 0;
    KEY_Modifiers = 0;
    MOUSE_X = MOUSE_Y = 0.5f;
    MOUSE_LeftHeld = MOUSE_LeftPressed = MOUSE_RightHeld = MOUSE_RightPressed = 0;
    LVL_DragFlag = LVL_DragUsed = 0;
    LVL_TurnRate = LVL_TurnTarget = 0.0f;
    LVL_Load(s_path.c_str());
    LVL_CurrentGravity = LVL_Gravity;
    LVL_UpdateGravity();
    CAM_Update();
    // Both clocks count down from the limit, so they are set after the level is loaded.
    PLAY_GameClock = PLAY_RealClock = LVL_TimeLimit;
    PLAY_IrisClosure = 1.0f;
    PLAY_CompleteDelay = 0;
    TIME_GameTime = 0;
    // Seeded last, so that random numbers drawn while loading cannot change the state in which
    // play begins.
    MATH_SetRandState(seed);
}

// This frame's events: keys held, the pointer, presses for this frame only.
static void sim_Input(const std::vector<WND_ScriptEvent>& events, size_t* next, int frame)
{
    MOUSE_LeftPressed = MOUSE_RightPressed = 0;
    KEY_LastKey = 0;
    // Takes every event due by this frame and moves on for good, so the list must be in frame
    // order: an early event placed behind a later one would wait for it.
    for (; *next < events.size() && events[*next].frame <= frame; (*next)++)
    {
        const WND_ScriptEvent& e = events[*next];
        switch (e.kind)
        {
        case WND_SCRIPT_KEY:
        case WND_SCRIPT_KEYUP:
        {
            uint8_t down = e.kind == WND_SCRIPT_KEY;
            // The key's state lasts until its release event, unlike KEY_LastKey, which is cleared
            // each frame. The mask keeps the index within 0 to 255.
            KEY_Held[e.key & 0xFF] = down;
            if (down)
                KEY_LastKey = e.key;
            if (e.key == VK_CONTROL)
                KEY_Modifiers = down ? (KEY_Modifiers | 2) : (KEY_Modifiers & ~2);
            break;
        }
        case WND_SCRIPT_MOVE:
        case WND_SCRIPT_DOWN:
        case WND_SCRIPT_UP:
            // Presses and releases carry a position as well and move the pointer without a move
            // event. Pixel 320 of 640 becomes 0.5.
            MOUSE_X = (float)e.x / PICTURE_W;
            MOUSE_Y = (float)e.y / PICTURE_H;
            if (e.kind == WND_SCRIPT_DOWN)
            {
                // For pointer events the key field holds the button, 0 for left and 1 for right;
                // others have no effect here.
                if (e.key == 0)
                    MOUSE_LeftHeld = MOUSE_LeftPressed = 1;
                else if (e.key == 1)
                    MOUSE_RightHeld = MOUSE_RightPressed = 1;
            }
            else if (e.kind == WND_SCRIPT_UP)
            {
                if (e.key == 0)
                    MOUSE_LeftHeld = 0;
                else if (e.key == 1)
                    MOUSE_RightHeld = 0;
            }
            break;
        default:
            break;
        }
    }
}

static void sim_Progress(SimResult* r)
{
    r->progress = r->need = 0;
    // An FNV-1a hash over the spheres' cells in list order. The search treats plans with equal
    // progress and an equal hash as copies and keeps one.
    r->where = 2166136261u;
    for (int b = 0; b < BALL_Count; b++)
    {
        // Cells are 6 units wide, so small differences in place vanish. Rounding down keeps the
        // two sides of zero apart: 13 gives cell 2, 1 gives 0 and -1 gives -1.
        int cell[2] = { (int)floorf(BALL_Balls[b].position.x / 6.0f),
                        (int)floorf(BALL_Balls[b].position.z / 6.0f) };
        for (int c : cell)
            r->where = (r->where ^ (unsigned)c) * 16777619u;
    }
    r->distance = 0;
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        const GoalTerm& g = CON_Containers[i].goal;
        if (g.kind == GOAL_COUNT || g.kind == GOAL_MORE)
        {
            // "More than" needs one extra sphere: a count of 3 becomes 4.
            int need = g.count + (g.kind == GOAL_MORE);
            int inside = CON_Containers[i].countInside;
            r->need += need;
            // Capped at the need, so that spheres too many in one container cannot make up for a
            // shortage in another: 5 inside with 3 needed adds 3.
            r->progress += inside < need ? inside : need;
            if (inside >= need)
                continue;
            // How far the nearest sphere that may count is from the pen: the search's slope.
            float nearest = 2.0f * LVL_ARENA_RADIUS;
            for (int b = 0; b < BALL_Count; b++)
            {
                const Ball& ball = BALL_Balls[b];
                // Holes do not count, and a negative ballType in the goal accepts a sphere of any
                // type. If none qualifies, the arena's diameter stands as the distance.
                if (ball.isHole || (g.ballType >= 0 && ball.type != g.ballType))
                    continue;
                float dx = ball.position.x - CON_Containers[i].x, dz = ball.position.z - CON_Containers[i].z;
                float d = sqrtf(dx * dx + dz * dz);
                nearest = d < nearest ? d : nearest;
            }
            r->distance += nearest;
        }
    }
}

SimResult SIM_Run(const std::vector<WND_ScriptEvent>& events, int frames, unsigned seed,
                  const std::function<void(int frame)>& watch)
{
    sim_Start(seed);
    SimResult r;
    // Set before the loop, so even a run of one frame reports the limit.
    r.limit = LVL_TimeLimit;
    size_t next = 0;
    float scale = 1.0f; // the game speed of 1 slows game time to 0.8 of real time after one frame
    for (int frame = 0; frame < frames; frame++)
    {
        if (frame == SIM_PLAY_FRAME)
            AppState = 2;
        sim_Input(events, &next, frame);
        if (AppState != 2)
            continue;
        TIME_FrameSeconds = SIM_FRAME_MS / 1000.0f;
        TIME_GameSeconds = TIME_FrameSeconds * scale;
        TIME_GameTime += TIME_GameSeconds;
        TIME_Scale = scale;
        scale = 0.8f;
        // As the game's frame: the gravity goes to the camera, the processes run, then the world.
        LVL_UpdateGravity();
        CAM_Update();
        PROC_RunAll();
        LVL_Frame();
        // Time starts to count only when the iris is fully open, and stops once PLAY_Complete is
        // set. The game clock loses the scaled time, the real clock the full frame.
        if (PLAY_IrisClosure == 0 && !PLAY_Complete)
        {
            PLAY_GameClock -= TIME_GameSeconds;
            PLAY_RealClock -= TIME_FrameSeconds;
        }
        // The watcher sees the world after its step, before tilt and completion are tested.
        if (watch)
            watch(frame);
        // Tested before completion, so a run that tilts is not reported as complete.
        if (PLAY_TiltTimer > 0)
        {
            r.tilt = true;
            r.frame = frame;
            break;
        }
        // Both tests are called outside the condition below, so that its short circuit cannot skip
        // either of them on a frame; the containers are counted before the goals are checked.
        bool containers = CON_Count();
        bool goals = LVL_CheckGoals();
        bool complete =
            PLAY_Complete || (PLAY_LevelRunning() && PLAY_IrisClosure < 0.01f && containers && goals);
        if (!complete)
        {
            // Opens from 1 to 0 in half a second. The clamp matters, because the clocks above wait
            // for exactly 0.
            PLAY_IrisClosure -= 2.0f * TIME_FrameSeconds;
            if (PLAY_IrisClosure < 0)
                PLAY_IrisClosure = 0;
            continue;
        }
        // More than a second of completed frames must add up before the run ends, so r.frame lies
        // after the moment the goals were met.
        PLAY_CompleteDelay += TIME_FrameSeconds;
        if (PLAY_CompleteDelay > 1.0f)
        {
            r.complete = true;
            r.frame = frame;
            // The limit less what is left on the real clock: 60 s with 17.93 s left gives 4207.
            r.centiseconds = (int)(100.0f * LVL_TimeLimit - 100.0f * PLAY_RealClock);
            r.stars = PLAY_StarsFromTime();
            break;
        }
    }
    r.gameSeconds = LVL_TimeLimit - PLAY_GameClock;
    sim_Progress(&r);
    return r;
}

// Projects a floor point with the camera of the current world, so call it after the SIM_Run whose
// view is wanted. The result can lie outside the picture; the search checks for that before it
// clicks.
void SIM_PixelOf(float x, float z, int* px, int* py)
{
    LVL_UpdateGravity();
    CAM_Update();
    Vector world{ x, 0.0f, z }, screen{};
    CAM_ProjectNormalised(&screen, &world);
    *px = (int)(screen.x * PICTURE_W + 0.5f);
    *py = (int)(screen.y * PICTURE_H + 0.5f);
}

bool SIM_ReadScript(const std::string& path, std::vector<WND_ScriptEvent>* events)
{
    std::ifstream in(path);
    if (!in)
    {
        fprintf(stderr, "levelsolve: cannot read \"%s\"\n", path.c_str());
        return false;
    }
    events->clear();
    std::string line;
    for (int number = 1; std::getline(in, line); number++)
    {
        // Blank lines and lines starting with # are skipped, among them the end line that
        // SIM_WriteScript adds.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        WND_ScriptEvent e{};
        if (!WND_ParseScriptLine(line.c_str(), &e))
        {
            fprintf(stderr, "levelsolve: %s:%d: not an input line: %s\n", path.c_str(), number, line.c_str());
            return false;
        }
        size_t at = events->size();
        events->push_back(e);
        // Slides the event back past later frames, since sim_Input needs them in order: 10, 30, 20
        // becomes 10, 20, 30. Events of the same frame keep their order in the file, so a press
        // stays ahead of its release.
        while (at > 0 && (*events)[at - 1].frame > e.frame)
        {
            (*events)[at] = (*events)[at - 1];
            at--;
        }
        (*events)[at] = e;
    }
    return true;
}

static const char* sim_KeyName(int key)
{
    // The buffer is shared, so a name returned from it lasts only until the next call.
    static char number[8];
    switch (key)
    {
    case VK_LEFT:
        return "LEFT";
    case VK_RIGHT:
        return "RIGHT";
    case VK_CONTROL:
        return "CONTROL";
    case VK_HOME:
        return "HOME";
    default:
        // The key codes of letters and digits equal their ASCII characters; keys without a name
        // here are written as numbers.
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        {
            number[0] = (char)key;
            number[1] = 0;
            return number;
        }
        snprintf(number, sizeof number, "%d", key);
        return number;
    }
}

std::string SIM_EventLine(const WND_ScriptEvent& e)
{
    static const char* const buttons[] = { "left", "right", "middle" };
    char line[96];
    // Worked out for all kinds of event, so a key code such as 37 must not index the table; it
    // falls back to entry 0, which key lines do not use.
    const char* button = buttons[e.key >= 0 && e.key < 3 ? e.key : 0];
    switch (e.kind)
    {
    case WND_SCRIPT_KEY:
        snprintf(line, sizeof line, "%d key %s", e.frame, sim_KeyName(e.key));
        break;
    case WND_SCRIPT_KEYUP:
        snprintf(line, sizeof line, "%d keyup %s", e.frame, sim_KeyName(e.key));
        break;
    case WND_SCRIPT_CHAR:
        snprintf(line, sizeof line, "%d char %s", e.frame, e.text);
        break;
    case WND_SCRIPT_MOVE:
        snprintf(line, sizeof line, "%d move %d %d", e.frame, e.x, e.y);
        break;
    case WND_SCRIPT_DOWN:
        snprintf(line, sizeof line, "%d down %s %d %d", e.frame, button, e.x, e.y);
        break;
    case WND_SCRIPT_UP:
        snprintf(line, sizeof line, "%d up %s %d %d", e.frame, button, e.x, e.y);
        break;
    }
    return line;
}

bool SIM_WriteScript(const std::string& path, const std::vector<WND_ScriptEvent>& events, int end)
{
    // The block closes the stream before the rename, which Windows can refuse for a file still
    // open.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const WND_ScriptEvent& e : events)
            out << SIM_EventLine(e) << '\n';
        // A negative end leaves this line out.
        if (end >= 0)
            out << "# end " << end << '\n';
        // Flushed before the test, so that an error in writing the buffered lines shows up while
        // the old script is still in place.
        out.flush();
        if (!out)
        {
            std::filesystem::remove(temp);
            fprintf(stderr, "levelsolve: cannot write \"%s\"\n", path.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error)
    {
        std::filesystem::remove(temp);
        fprintf(stderr, "levelsolve: cannot write \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}
