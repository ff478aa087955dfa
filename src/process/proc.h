// Processes: game objects whose bodies run as coroutines, the one process list, the scheduler
// that gives each body one turn a frame in creation order, and the draw pass.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "graphics/mtx.h"

struct Process;
struct Puppet;

enum
{
    PROC_PARAM_WORDS = 14,

    // Process states.
    PROC_STATE_NEW = 1,   // created, body not started
    PROC_STATE_DYING = 2, // killed, waiting to be destroyed
    PROC_STATE_RUNNING = 3,

    PROC_KILL_PASSES = 4, // a killed process is destroyed in the fourth pass after its last turn

    // Draw handlers (index into ProcessDrawHandler).
    PROC_DRAW_NONE = 0,
    PROC_DRAW_MESH = 1,   // MESH_DrawProcess
    PROC_DRAW_PUPPET = 2, // PUP_Draw
    PROC_DRAW_HANDLERS = 3,

    PROC_FLAG_HIDDEN = 1, // flag bit 0: not drawn
};

// The coroutine a body returns. A body is written as
//     ProcTask MY_Body() { Process* self = PROC_Self; ... co_await PROC_Wait(1); ... co_await PROC_Kill(); }
// Nothing of it runs before the scheduler's first turn for its process; its frame (its locals)
// is one tracked block that never moves, so locals and pointers to them survive every wait.
struct ProcTask
{
    struct promise_type
    {
        Process* self = nullptr; // the process whose body this is, set before the first turn

        ProcTask get_return_object() noexcept
        {
            return ProcTask{ std::coroutine_handle<promise_type>::from_promise(*this) };
        }
        // A frame that cannot be allocated (a fatal report has been made) gives an empty task.
        static ProcTask get_return_object_on_allocation_failure() noexcept { return ProcTask{}; }
        static void* operator new(size_t size) noexcept;
        static void operator delete(void* frame, size_t size) noexcept;

        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        // A body must end with PROC_Kill; one that runs off its end is ended the same way.
        void return_void() noexcept;
        void unhandled_exception() noexcept { std::terminate(); }
    };

    std::coroutine_handle<promise_type> handle;
};

typedef ProcTask (*ProcBodyFn)();
typedef std::coroutine_handle<ProcTask::promise_type> ProcHandle;

// co_await PROC_Wait(n): ends the body's turn; it continues here n passes later (n <= 1: next).
struct [[nodiscard]] ProcWaitAwaiter
{
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(ProcHandle body) const noexcept;
    void await_resume() const noexcept {}
};

// co_await PROC_Kill(): the body's process becomes dying and the body never continues.
struct [[nodiscard]] ProcKillAwaiter
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(ProcHandle body) const noexcept;
    void await_resume() const noexcept {}
};

// One parameter word: each body and its creator agree on what a word holds. Words are wide
// enough for a pointer.
union ProcParam
{
    int32_t i;
    float f;
    void* p;
};

// Tint, the bytes of a packed ARGB value (128 each is neutral).
struct ProcTint
{
    uint8_t blue, green, red, alpha;
};

struct Process
{
    Transform placement;
    Process* next;
    Process* prev;
    int mesh;  // mesh id, 0 none; may be a private copy made by PROC_SetMesh
    int state; // PROC_STATE_*
    int wait;  // passes still to wait
    ProcBodyFn body;
    ProcHandle context; // where the body continues; null until its first turn
    void* stackCopy;    // the body's frame (a tracked block), null until its first turn
    int stackSize;      // bytes in the frame
    Puppet* puppet;
    ProcTint tint;
    int drawHandler; // PROC_DRAW_*
    int flags;       // PROC_FLAG_*
    ProcParam params[PROC_PARAM_WORDS];
};

// The head of the process list: a ring in creation order, the head linked to itself when empty.
// The head is never run or drawn.
extern Process PROC_List;
extern Process* PROC_Self; // the process being run or drawn
extern Process* PROC_LastCreated;
extern int PROC_MaxStackUsed; // the largest body frame at a wait since start or PROC_DestroyAll

typedef void (*ProcDrawFn)();
// The draw handlers by index (none, mesh, puppet).
extern ProcDrawFn ProcessDrawHandler[PROC_DRAW_HANDLERS];

void PROC_InitLists();
// A new process (tracked, zero-filled, "New Object") appended to the list: state new, wait 0,
// tint 128 x 4, default placement. Null for no body.
Process* PROC_Create(ProcBodyFn body);
ProcWaitAwaiter PROC_Wait(int frames);
ProcKillAwaiter PROC_Kill();
// Marks another process dying (state 2, wait 4) and returns it; null and the head are left alone.
Process* PROC_Kill(Process* process);
void PROC_SetMesh(Process* process, int id, bool withPuppet);
// Advances iterator (null to start) to the next process of list whose body is the given one;
// at the end sets it to null and returns false.
bool PROC_FindNext(Process* list, Process** iterator, ProcBodyFn body);
void PROC_RunAll();
void PROC_DrawAll();
void PROC_DestroyAll();
// Draws a mesh with PROC_Self's placement; the draw handler of plain meshes.
void MESH_Draw(int id);
void MESH_DrawProcess();
