// Giving a process a mesh: private copies of meshes with bones and the puppet that goes with them;
// drawing a process's mesh with its placement.
#include "process/proc.h"

#include <cstring>

#include "graphics/mesh.h"
#include "process/pup.h"

// Two ids name the same mesh when they are equal or their slots hold the same name in the same
// state.
static bool PROC_SameMesh(int a, int b)
{
    if (a == b)
        return true;
    if (a <= 0 || b <= 0 || a >= MESH_MAX_SLOTS || b >= MESH_MAX_SLOTS)
        return false;
    const MeshSlot& sa = MESH_Table[a];
    const MeshSlot& sb = MESH_Table[b];
    return sa.state == sb.state && strncmp(sa.name, sb.name, MESH_NAME_SIZE) == 0;
}

// PUP_SetPuppet works on PROC_Self; it is pointed at the process for the call.
static void PROC_SetPuppetOn(Process* p)
{
    Process* self = PROC_Self;
    PROC_Self = p;
    PUP_SetPuppet();
    PROC_Self = self;
}

/*
====================
PROC_SetMesh

A mesh with bones becomes a private copy that the process owns; the previous copy is freed
last, after the puppet has been kept, remade or freed.
====================
*/
void PROC_SetMesh(Process* p, int id, bool withPuppet)
{
    if (!p || p == &PROC_List || id < 0 || id >= MESH_MAX_SLOTS)
        return;
    // An id whose slot holds no mesh is no mesh: kept, it would name whatever copy later takes
    // the slot, and this process would free that copy, which another process owns.
    if (!MESH_Slot(id))
        id = 0;
    if (PROC_SameMesh(id, p->mesh))
        return;

    int previous = p->mesh;
    int previousBones = MESH_BoneCount(previous);
    if (id == 0)
    {
        p->mesh = 0;
        if (previousBones > 0)
            PUP_Free(p);
        MESH_FreeCopy(previous);
        return;
    }

    p->mesh = id;
    int bones = MESH_BoneCount(id);
    if (bones > 0)
    {
        p->mesh = MESH_Copy(id, nullptr);
        if (withPuppet)
        {
            if (previous == 0)
                PROC_SetPuppetOn(p);
            else if (previousBones != bones)
            {
                PUP_Free(p);
                PROC_SetPuppetOn(p);
            }
        }
        // A kept puppet must not point into the copy about to be freed.
        PUP_Rebind(p);
    }
    else if (previousBones > 0)
        PUP_Free(p);

    MESH_FreeCopy(previous);
}

/*
====================
MESH_Draw

Queues every sub-mesh of the mesh, with PROC_Self's world matrix, into the chunk material of its
entry.
====================
*/
void MESH_Draw(int id)
{
    if (!PROC_Self)
        return;
    MESH_DrawWithWorld(id, PROC_Self->placement.GetMatrix());
}

/*
====================
MESH_DrawProcess

Draw handler 1.
====================
*/
void MESH_DrawProcess()
{
    if (PROC_Self && MESH_Slot(PROC_Self->mesh))
        MESH_Draw(PROC_Self->mesh);
}
