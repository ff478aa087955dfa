// Puppets: the bone instances of a game object whose mesh has bones, posed from the bones' rest
// pose and their parent links, and the skinning that deforms the object's private mesh copy.
#pragma once
#include "graphics/mesh.h"
#include "graphics/mtx.h"

struct Process;

// One bone of a puppet: the bone record of the object's current mesh and its pose.
struct BoneInstance
{
    Bone* bone;
    Vector position;
    Vector up;
    Vector forward;
    Vector scale;
    float lengthFactor;
};

// A game object's puppet. No puppet is ever bound to an animation, so it has no animation
// player and stays in the pose its bone links give it.
struct Puppet
{
    BoneInstance* instances; // one per bone, with room for one more
    int instanceCount;
};

// The skinning matrices, rebuilt by every PUP_Skin.
extern Matrix PUP_BoneMatrices[MESH_MAX_BONES];

void PUP_Reset();
void PUP_SetPuppet();
void PUP_Free(Process* process);
void PUP_Draw();
void PUP_UpdateBones(Process* process);
void PUP_PoseChildren(int parent, Process* process);
void PUP_BoneMatrix(Matrix* out, Bone* bone, BoneInstance* instance);
void PUP_BoneEnd(const BoneInstance* instance, Vector* out);
void PUP_Skin();
void PUP_UpdateAll();
// Points a kept puppet's instances at the bones of the object's current mesh (after its mesh
// changed), so none is left pointing into a freed copy.
void PUP_Rebind(Process* process);
// The "PUP" loader: the entry is read and left unused.
int PUP_LoadFile(const char* id, void* data, int size);
