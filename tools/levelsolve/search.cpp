// The solver's search: a beam of plans, each a list of held turns and clicks (on manual doors and
// on spheres a click works: Stop, Bomb, Move, Magnet) with waits
// between them, grown by one action at a time and ranked by the goal spheres they bring home.
#include "search.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "sim.h"
#include "world/ball.h"
#include "world/dor.h"

namespace {

enum
{
    ACT_LEFT,
    ACT_RIGHT,
    ACT_CLICK,
    ACT_CLICK_BALL
};

struct Action
{
    int kind;
    int wait;   // frames before it
    int hold;   // frames a key is held
    int target; // the manual door or the sphere clicked
};

struct Plan
{
    std::vector<Action> actions;
    std::vector<WND_ScriptEvent> events;
    int end = 0; // the frame after the last action
    double score = 0;
    SimResult result;
};

constexpr int START_FRAME = SIM_PLAY_FRAME + 2;
constexpr int CLICK_SETTLE = 40; // a turn eases out before the door under the pointer is known
constexpr int HOLDS[] = { 10, 20, 35, 50, 75, 110, 160 };
constexpr int WAITS[] = { 0, 50, 120, 250 };

WND_ScriptEvent Event(int frame, WND_ScriptKind kind, int key, int x = 0, int y = 0)
{
    WND_ScriptEvent e{};
    e.frame = frame;
    e.kind = kind;
    e.key = key;
    e.x = x;
    e.y = y;
    return e;
}

int FramesFor(float limit)
{
    return SIM_PLAY_FRAME + 100 + (int)(limit * 1000.0f / SIM_FRAME_MS);
}

// A click at the pixel of a floor point: the pointer moves there, then the button goes down and up.
bool ClickAt(Plan* out, int t, float fx, float fz)
{
    int x = 0, y = 0;
    SIM_PixelOf(fx, fz, &x, &y);
    if (x < 0 || y < 0 || x >= 640 || y >= 480)
        return false;
    out->events.push_back(Event(t, WND_SCRIPT_MOVE, 0, x, y));
    out->events.push_back(Event(t + 1, WND_SCRIPT_DOWN, 0, x, y));
    out->events.push_back(Event(t + 2, WND_SCRIPT_UP, 0, x, y));
    out->end = t + 3;
    return true;
}

// The plan's events with one more action; false when a click finds nothing to click where it aims.
bool Extend(const Plan& from, const Action& a, Plan* out)
{
    *out = from;
    out->actions.push_back(a);
    int t = from.end + a.wait;
    if (a.kind == ACT_CLICK_BALL)
    {
        // The sphere's place as the press finds it: the world after the frame before the press.
        t += CLICK_SETTLE;
        SIM_Run(out->events, t + 1, 1);
        if (a.target >= BALL_Count)
            return false;
        const Ball& b = BALL_Balls[a.target];
        if (b.type <= 0 || b.type >= BALL_TYPE_ROWS || BALL_Types[b.type].behaviour == BALL_BEHAVE_NONE)
            return false;
        return ClickAt(out, t, b.position.x, b.position.z);
    }
    if (a.kind == ACT_CLICK)
    {
        t += CLICK_SETTLE;
        SIM_Run(out->events, t, 1);
        if (a.target >= DOR_Count)
            return false;
        return ClickAt(out, t, DOR_Doors[a.target].endA.x, DOR_Doors[a.target].endA.z);
    }
    int key = a.kind == ACT_LEFT ? VK_LEFT : VK_RIGHT;
    out->events.push_back(Event(t, WND_SCRIPT_KEY, key));
    out->events.push_back(Event(t + a.hold, WND_SCRIPT_KEYUP, key));
    out->end = t + a.hold;
    return true;
}

double Score(const SimResult& r)
{
    if (r.tilt)
        return -1e9;
    if (r.complete)
        return 1e7 - r.frame;
    return r.progress * 1000.0 - r.distance * 5.0 - r.frame * 0.01;
}

std::vector<WND_ScriptEvent> Shifted(std::vector<WND_ScriptEvent> events, int shift)
{
    for (WND_ScriptEvent& e : events)
        e.frame += shift;
    return events;
}

// Five stars within 85 % of the limit under every seed, as planned and moved by the shift.
bool Holds(const SearchOptions& o, const Plan& plan, float limit)
{
    for (int s = 0; s < o.seeds; s++)
        for (int shift : { 0, o.shift })
        {
            SimResult r = SIM_Run(Shifted(plan.events, shift), FramesFor(limit), 1u + 7919u * (unsigned)s);
            if (!r.complete || r.stars < 5 || r.gameSeconds > 0.85f * limit)
                return false;
        }
    return true;
}

} // namespace

bool SEARCH_Solve(const SearchOptions& o, std::vector<WND_ScriptEvent>* events)
{
    std::mt19937 random(o.random);
    SimResult probe = SIM_Run({}, 1, 1);
    const float limit = probe.limit;
    std::vector<int> manualDoors, clickableBalls;
    for (int i = 0; i < DOR_Count; i++)
        if (DOR_Doors[i].onTime == 0 && DOR_Doors[i].offTime == 0)
            manualDoors.push_back(i);
    for (int i = 0; i < BALL_Count; i++)
        if (BALL_Balls[i].type > 0 && BALL_Balls[i].type < BALL_TYPE_ROWS &&
            BALL_Types[BALL_Balls[i].type].behaviour != BALL_BEHAVE_NONE)
            clickableBalls.push_back(i);

    std::vector<Action> moves;
    for (int wait : WAITS)
    {
        for (int hold : HOLDS)
            for (int kind : { ACT_LEFT, ACT_RIGHT })
                moves.push_back(Action{ kind, wait, hold, -1 });
        for (int door : manualDoors)
            moves.push_back(Action{ ACT_CLICK, wait, 0, door });
        for (int ball : clickableBalls)
            moves.push_back(Action{ ACT_CLICK_BALL, wait, 0, ball });
    }

    Plan empty;
    empty.end = START_FRAME;
    std::vector<Plan> beam = { empty };
    for (int step = 0; step < o.steps; step++)
    {
        std::vector<Plan> grown;
        for (const Plan& p : beam)
            for (const Action& a : moves)
            {
                Plan q;
                if (!Extend(p, a, &q))
                    continue;
                q.result = SIM_Run(q.events, q.end + o.settle, 1);
                q.score = Score(q.result) + std::uniform_real_distribution<double>(0.0, 1.0)(random);
                if (q.result.tilt)
                    continue;
                grown.push_back(std::move(q));
            }
        std::sort(grown.begin(), grown.end(), [](const Plan& a, const Plan& b) { return a.score > b.score; });
        for (const Plan& q : grown)
        {
            if (!q.result.complete)
                break;
            if (Holds(o, q, limit))
            {
                *events = q.events;
                if (o.verbose)
                    fprintf(stderr, "step %d: solved at frame %d\n", step + 1, q.result.frame);
                return true;
            }
        }
        // Keep the best plans, at most one per outcome (goal spheres home and the spheres' places), so
        // that the beam spreads over the arena instead of filling with copies.
        beam.clear();
        for (const Plan& q : grown)
        {
            if ((int)beam.size() >= o.beam)
                break;
            bool copy = false;
            for (const Plan& b : beam)
                copy |= b.result.progress == q.result.progress && b.result.where == q.result.where;
            if (!copy)
                beam.push_back(q);
        }
        if (o.verbose && !beam.empty())
            fprintf(stderr, "step %d: %zu plans, best %d of %d home, %.1f away\n", step + 1, grown.size(),
                    beam[0].result.progress, beam[0].result.need, (double)beam[0].result.distance);
        if (beam.empty())
            return false;
    }
    return false;
}
