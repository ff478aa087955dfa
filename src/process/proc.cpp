// The process list, process creation and destruction, the scheduler and the draw pass.
#include "process/proc.h"

#include <new>

#include "core/log.h"
#include "core/mem.h"
#include "graphics/mesh.h"
#include "process/pup.h"
#include "process/pfx.h"

Process PROC_List;
Process* PROC_Self;
Process* PROC_LastCreated;
int PROC_MaxStackUsed;

ProcDrawFn ProcessDrawHandler[PROC_DRAW_HANDLERS] = { nullptr, MESH_DrawProcess, PUP_Draw };

// The frame that the last promise operator new made, picked up by PROC_Start right after the
// body's call returns its (suspended) coroutine.
static void* s_newFrame;
static int s_newFrameSize;
// Set while a body runs its turn: destroying processes under a running body would free the
// frame it is running in, and a pass started from a body would resume it inside its own turn.
static bool s_inBody;

static void PROC_SetHeadTint(Process* head)
{
    head->tint.blue = 128;
    head->tint.green = 128;
    head->tint.red = 128;
    head->tint.alpha = 128;
}

/*
====================
ProcTask::promise_type::operator new

A body's frame is a tracked block; its size is the body's stack use.
====================
*/
void* ProcTask::promise_type::operator new(size_t size) noexcept
{
    void* frame = MEM_Alloc(size, nullptr);
    s_newFrame = frame;
    s_newFrameSize = frame ? (int)size : 0;
    return frame;
}

void ProcTask::promise_type::operator delete(void* frame, size_t) noexcept
{
    MEM_Free(frame, nullptr);
}

static void PROC_MarkDying(Process* p)
{
    p->state = PROC_STATE_DYING;
    p->wait = PROC_KILL_PASSES;
}

/*
====================
ProcTask::promise_type::return_void

A body that runs off its end has no turn left: it dies as if it had called PROC_Kill.
====================
*/
void ProcTask::promise_type::return_void() noexcept
{
    if (self)
        PROC_MarkDying(self);
}

void ProcWaitAwaiter::await_suspend(ProcHandle body) const noexcept
{
    Process* p = body.promise().self;
    if (p->stackSize > PROC_MaxStackUsed)
        PROC_MaxStackUsed = p->stackSize;
    p->wait = frames;
}

void ProcKillAwaiter::await_suspend(ProcHandle body) const noexcept
{
    PROC_MarkDying(body.promise().self);
}

ProcWaitAwaiter PROC_Wait(int frames)
{
    return ProcWaitAwaiter{ frames };
}

ProcKillAwaiter PROC_Kill()
{
    return ProcKillAwaiter{};
}

Process* PROC_Kill(Process* process)
{
    if (process && process != &PROC_List)
        PROC_MarkDying(process);
    return process;
}

/*
====================
PROC_InitLists
====================
*/
void PROC_InitLists()
{
    PROC_List = Process{};
    PROC_List.next = &PROC_List;
    PROC_List.prev = &PROC_List;
    PROC_SetHeadTint(&PROC_List);
    PROC_Self = nullptr;
    PROC_LastCreated = nullptr;
}

static void PROC_EnsureList()
{
    if (!PROC_List.next)
        PROC_InitLists();
}

/*
====================
PROC_Create

Appends the new process just before the head, so the list stays in creation order. Its body
does not start here: the scheduler starts it on its first turn.
====================
*/
Process* PROC_Create(ProcBodyFn body)
{
    if (!body)
        return nullptr;
    PROC_EnsureList();

    void* block = MEM_AllocZero(sizeof(Process), "New Object");
    if (!block)
        return nullptr;
    Process* p = new (block) Process{};

    p->placement.position = Vector{ 0.0f, 0.0f, 0.0f };
    p->placement.up = Vector{ 0.0f, 1.0f, 0.0f };
    p->placement.forward = Vector{ 0.0f, 0.0f, 1.0f };
    p->placement.scale = Vector{ 1.0f, 1.0f, 1.0f };
    p->placement.matrixValid = 0;
    p->state = PROC_STATE_NEW;
    p->wait = 0;
    p->body = body;
    p->tint = ProcTint{ 128, 128, 128, 128 };

    p->prev = PROC_List.prev;
    p->next = &PROC_List;
    PROC_List.prev->next = p;
    PROC_List.prev = p;

    PROC_LastCreated = p;
    return p;
}

/*
====================
PROC_Start

The body's first turn: make its coroutine (which allocates its frame and stops before the
first statement), then run it until it waits or kills itself.
====================
*/
static void PROC_Start(Process* p)
{
    s_newFrame = nullptr;
    s_newFrameSize = 0;
    ProcTask task = p->body();
    if (!task.handle)
    {
        // The frame could not be allocated (already reported as fatal): the process ends.
        PROC_MarkDying(p);
        return;
    }
    p->context = task.handle;
    p->stackCopy = s_newFrame;
    p->stackSize = s_newFrameSize;
    task.handle.promise().self = p;

    s_inBody = true;
    task.handle.resume();
    s_inBody = false;
}

static void PROC_Resume(Process* p)
{
    if (!p->context || p->context.done())
        return;
    s_inBody = true;
    p->context.resume();
    s_inBody = false;
}

/*
====================
PROC_Destroy

Destroys PROC_Self: its puppet, the effects that follow it, its frame, its private mesh copy,
its place in the list, its record. PROC_Self is left as it is; callers go on by a link they
remembered.
====================
*/
static void PROC_Destroy()
{
    Process* p = PROC_Self;
    PUP_Free(p);
    PFX_StopForProcess(p);
    if (p->context)
    {
        p->context.destroy();
        p->context = nullptr;
    }
    p->stackCopy = nullptr;
    p->stackSize = 0;
    MESH_FreeCopy(p->mesh);
    p->mesh = 0;

    p->prev->next = p->next;
    p->next->prev = p->prev;
    p->next = nullptr;
    p->prev = nullptr;
    if (PROC_LastCreated == p)
        PROC_LastCreated = nullptr;

    p->~Process();
    MEM_Free(p, "New Object");
}

/*
====================
PROC_RunAll

One scheduler pass. Each process's next link is read before its turn, so a process appended by
the last process's body first runs in the next pass, and one appended by any earlier body runs
in this pass.
====================
*/
void PROC_RunAll()
{
    PROC_EnsureList();
    if (s_inBody)
        return; // a body's turn is part of a pass already
    Process* p = PROC_List.next;
    while (p != &PROC_List)
    {
        Process* next = p->next;
        p->wait -= 1;
        if (p->wait <= 0)
        {
            PROC_Self = p;
            switch (p->state)
            {
            case PROC_STATE_NEW:
                p->state = PROC_STATE_RUNNING;
                PROC_Start(p);
                break;
            case PROC_STATE_DYING:
                PROC_Destroy();
                break;
            case PROC_STATE_RUNNING:
                PROC_Resume(p);
                break;
            default:
                break;
            }
        }
        p = next;
    }
    PROC_Self = nullptr;
}

/*
====================
PROC_DrawAll

Calls the draw handler of every running, visible process; PROC_Self is the process drawn.
====================
*/
void PROC_DrawAll()
{
    PROC_EnsureList();
    for (PROC_Self = PROC_List.next; PROC_Self != &PROC_List; PROC_Self = PROC_Self->next)
    {
        Process* p = PROC_Self;
        if (p->state != PROC_STATE_RUNNING || (p->flags & PROC_FLAG_HIDDEN))
            continue;
        if (p->drawHandler > PROC_DRAW_NONE && p->drawHandler < PROC_DRAW_HANDLERS)
            ProcessDrawHandler[p->drawHandler]();
    }
    PROC_Self = &PROC_List;
}

/*
====================
PROC_DestroyAll

Destroys every process at once, in any state. The stack line is logged only when there was
something to report: the title screen calls this every frame, and a line per frame would fill
the log's entry limit within seconds and lose every later entry.
====================
*/
void PROC_DestroyAll()
{
    PROC_EnsureList();
    if (s_inBody)
    {
        LOG_Print("PROC_DestroyAll : called from a process body, ignored");
        return;
    }
    bool any = PROC_List.next != &PROC_List;
    if (any || PROC_MaxStackUsed != 0)
        LOG_Print("Maximum Stack Used : %d", PROC_MaxStackUsed);
    PROC_MaxStackUsed = 0;

    while (PROC_List.next != &PROC_List)
    {
        PROC_Self = PROC_List.next;
        PROC_Destroy();
    }
    PROC_Self = &PROC_List;
}

/*
====================
PROC_FindNext
====================
*/
bool PROC_FindNext(Process* list, Process** iterator, ProcBodyFn body)
{
    if (!list || !iterator || !list->next)
        return false;
    Process* p = *iterator ? (*iterator)->next : list->next;
    for (; p && p != list; p = p->next)
    {
        if (p->body == body)
        {
            *iterator = p;
            return true;
        }
    }
    *iterator = nullptr;
    return false;
}
