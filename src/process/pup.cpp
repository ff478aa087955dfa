// Puppets: setting a game object's bone instances, posing children on their parents, the bone
// matrices, skinning the object's mesh copy, drawing and freeing.
#include "process/pup.h"

#include "core/mem.h"
#include "graphics/pan.h"
#include "process/proc.h"

Matrix PUP_BoneMatrices[MESH_MAX_BONES];

static const char* const PUP_TAG = "PUP_SetPuppet";
static const char* const PUP_INSTANCES_TAG = "Puppet Indys";

void PUP_Reset()
{
    PAN_Clear();
}

int PUP_LoadFile(const char*, void*, int)
{
    return 0;
}

/*
====================
PUP_SetPuppet

Gives PROC_Self bone instances in the rest pose of its mesh's bones.
====================
*/
void PUP_SetPuppet()
{
    Process* p = PROC_Self;
    if (!p)
        return;
    if (p->drawHandler == PROC_DRAW_PUPPET && p->puppet)
        return;
    MeshSlot* slot = MESH_Slot(p->mesh);
    int bones = MESH_BoneCount(p->mesh);
    if (!slot || bones < 1)
        return;
    // A puppet left from an earlier mesh is not lost.
    if (p->puppet)
        PUP_Free(p);

    Puppet* puppet = (Puppet*)MEM_AllocZero(sizeof(Puppet), PUP_TAG);
    if (!puppet)
        return;
    BoneInstance* instances =
        (BoneInstance*)MEM_AllocZero(sizeof(BoneInstance) * (size_t)(bones + 1), PUP_INSTANCES_TAG);
    if (!instances)
    {
        MEM_Free(puppet, PUP_TAG);
        return;
    }
    p->drawHandler = PROC_DRAW_PUPPET;
    puppet->instances = instances;
    puppet->instanceCount = bones;
    p->puppet = puppet;

    for (int i = 0; i < bones; i++)
    {
        Bone* bone = &slot->mesh.bones[i];
        BoneInstance& in = instances[i];
        in.bone = bone;
        in.position = bone->restPosition;
        in.up = bone->restUp;
        in.forward = bone->restForward;
        in.scale = Vector{ 1.0f, 1.0f, 1.0f };
        in.lengthFactor = 1.0f;
    }
    PUP_UpdateBones(p);
}

void PUP_Rebind(Process* process)
{
    if (!process || !process->puppet)
        return;
    MeshSlot* slot = MESH_Slot(process->mesh);
    Puppet* puppet = process->puppet;
    int bones = MESH_BoneCount(process->mesh);
    if (!slot || bones == 0)
        return;
    if (bones > puppet->instanceCount)
        bones = puppet->instanceCount;
    for (int i = 0; i < bones; i++)
        puppet->instances[i].bone = &slot->mesh.bones[i];
}

/*
====================
PUP_Free
====================
*/
void PUP_Free(Process* process)
{
    if (!process || !process->puppet)
        return;
    Puppet* puppet = process->puppet;
    if (puppet->instances)
        MEM_Free(puppet->instances, PUP_INSTANCES_TAG);
    MEM_Free(puppet, PUP_TAG);
    process->puppet = nullptr;
    if (process->drawHandler == PROC_DRAW_PUPPET)
        process->drawHandler = PROC_DRAW_MESH;
}

void PUP_BoneEnd(const BoneInstance* instance, Vector* out)
{
    float reach = instance->bone->length * instance->scale.z * instance->lengthFactor;
    *out = VEC_Add(instance->position, VEC_Scale(instance->up, reach));
}

/*
====================
PUP_BoneMatrix

The inverse rest pose (move by -rest position, turn into the bone's frame) followed by the
instance's pose (turn, scale, move).
====================
*/
void PUP_BoneMatrix(Matrix* out, Bone* bone, BoneInstance* instance)
{
    Matrix inverseRest, pose;
    MTX_BasisUpForwardRT(&inverseRest, &bone->restUp, &bone->restForward);
    Vector back = VEC_Scale(bone->restPosition, -1.0f);
    MTX_PreTranslate(&inverseRest, &back);

    MTX_BasisUpForwardR(&pose, &instance->up, &instance->forward);
    MTX_PostScale(&pose, &instance->scale);
    MTX_PostTranslate(&pose, &instance->position);

    MTX_Multiply(&pose, out, &inverseRest);
}

/*
====================
PUP_PoseChildren

Places every child of bone a by its attachment kind, then its own children. The loader refuses
images whose parent links form a loop, so this ends.
====================
*/
void PUP_PoseChildren(int a, Process* process)
{
    if (!process || !process->puppet)
        return;
    MeshSlot* slot = MESH_Slot(process->mesh);
    Puppet* puppet = process->puppet;
    int bones = MESH_BoneCount(process->mesh);
    if (bones > puppet->instanceCount)
        bones = puppet->instanceCount;
    if (!slot || a < 0 || a >= bones)
        return;
    BoneInstance* in = puppet->instances;
    for (int i = 0; i < bones; i++)
    {
        Bone* bone = &slot->mesh.bones[i];
        uint32_t word = bone->parent;
        if (word == BONE_ROOT || (int)(word & BONE_PARENT_INDEX) != a)
            continue;
        switch (word & BONE_KIND_MASK)
        {
        case BONE_AT_END:
            PUP_BoneEnd(&in[a], &in[i].position);
            break;
        case BONE_AT_PARENT:
            in[i].position = in[a].position;
            break;
        case BONE_CARRIED:
        {
            Matrix m;
            PUP_BoneMatrix(&m, in[a].bone, &in[a]);
            MTX_TransformPointSafe(&m, &bone->restPosition, &in[i].position);
            break;
        }
        default:
            break;
        }
        PUP_PoseChildren(i, process);
    }
}

void PUP_UpdateBones(Process* process)
{
    if (!process)
        process = PROC_Self;
    if (process && process->mesh && process->puppet)
        PUP_PoseChildren(0, process);
}

/*
====================
PUP_Skin

Linear blend skinning of PROC_Self's mesh copy from its rest positions; normals, colours and
texture coordinates stay. A shared (loaded) mesh is never deformed.
====================
*/
void PUP_Skin()
{
    Process* p = PROC_Self;
    if (!p || !p->puppet)
        return;
    MeshSlot* slot = MESH_Slot(p->mesh);
    if (!slot || slot->state != MESH_STATE_COPY || !slot->mesh.bones)
        return;
    MeshImage& m = slot->mesh;
    int bones = m.boneCount < p->puppet->instanceCount ? m.boneCount : p->puppet->instanceCount;
    for (int i = 0; i < bones; i++)
        PUP_BoneMatrix(&PUP_BoneMatrices[i], &m.bones[i], &p->puppet->instances[i]);

    for (int v = 0; v < m.vertexCount; v++)
    {
        const SkinWeight& w = m.skin[v];
        Vector sum{ 0.0f, 0.0f, 0.0f };
        for (int j = 0; j < MESH_SKIN_LINKS; j++)
        {
            int b = w.bone[j];
            if (b == -1)
                break;
            if (b < 0 || b >= bones)
                continue;
            Vector moved;
            MTX_TransformPointSafe(&PUP_BoneMatrices[b], &m.restPositions[v], &moved);
            sum = VEC_Add(sum, VEC_Scale(moved, w.weight[j]));
        }
        m.vertices[v].x = sum.x;
        m.vertices[v].y = sum.y;
        m.vertices[v].z = sum.z;
    }
    slot->dirty = 1;
}

/*
====================
PUP_Draw

Draw handler 2.
====================
*/
void PUP_Draw()
{
    Process* p = PROC_Self;
    if (!p || !p->puppet || !p->puppet->instances || !p->mesh)
        return;
    PUP_Skin();
    if (!(p->flags & PROC_FLAG_HIDDEN))
        MESH_Draw(p->mesh);
}

/*
====================
PUP_UpdateAll

The per-frame animation step of the objects that draw as puppets. No puppet is ever bound to
an animation, so every puppet keeps its pose; like the walk over the list, it leaves PROC_Self
on the head record.
====================
*/
void PUP_UpdateAll()
{
    PROC_Self = &PROC_List;
}
