// The mesh table: loading BFM images, finding meshes by content id, private copies and freeing.
#include "graphics/mesh.h"

#include <cstring>

#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"
#include "graphics/mtl.h"

MeshSlot MESH_Table[MESH_MAX_SLOTS];
int MESH_Count;

static const char* const MESH_COPY_TAG = "MESH_Copy : Allocating New MESH";

static bool MESH_ValidId(int id)
{
    return id > 0 && id < MESH_MAX_SLOTS;
}

static bool MESH_NameIs(const MeshSlot* slot, const char* id)
{
    return strncmp(slot->name, id, MESH_NAME_SIZE) == 0;
}

static void MESH_SetName(MeshSlot* slot, const char* name)
{
    memset(slot->name, 0, sizeof(slot->name));
    if (name)
        strncpy(slot->name, name, MESH_NAME_SIZE - 1);
}

MeshSlot* MESH_Slot(int id)
{
    if (!MESH_ValidId(id))
        return nullptr;
    MeshSlot* slot = &MESH_Table[id];
    return (slot->state != MESH_STATE_FREE && slot->image) ? slot : nullptr;
}

int MESH_BoneCount(int id)
{
    MeshSlot* slot = MESH_Slot(id);
    return (slot && slot->mesh.bones) ? slot->mesh.boneCount : 0;
}

/*
====================
MESH_Reset

Empties the table. The table owns every image it holds (loaded images are handed over by the
load-once loader), so they are freed with their buffers.
====================
*/
void MESH_Reset()
{
    for (int id = 1; id < MESH_MAX_SLOTS; id++)
    {
        if (MESH_Table[id].image)
            MESH_Free(id);
        MESH_Table[id] = MeshSlot{};
    }
    MESH_Table[0] = MeshSlot{};
    MESH_Count = 0;
}

/*
====================
MESH_NewID
====================
*/
int MESH_NewID()
{
    int id = 1;
    while (id < MESH_MAX_SLOTS - 1 && MESH_Table[id].name[0])
        id++;
    if (id == MESH_MAX_SLOTS - 1)
    {
        LOG_Fatal("Ran out of MeshIDs");
        return 0;
    }
    return id;
}

/*
====================
MESH_Find
====================
*/
int MESH_Find(const char* id)
{
    if (!id || !id[0])
        return 0;
    for (int i = 1; i < MESH_Count && i < MESH_MAX_SLOTS; i++)
    {
        if (MESH_NameIs(&MESH_Table[i], id))
            return i;
    }
    return 0;
}

// An image handed to the loader that it does not keep: the archive's load-once read gave it
// away, so nothing else frees it.
static int MESH_Refuse(void* image)
{
    if (image)
        MEM_Free(image, "MESH_Load");
    return 0;
}

/*
====================
MESH_Load

The "BFM" loader; it takes over the image, a tracked block, and frees one it does not keep. The
image is checked whole before anything is stored: a refused image leaves the table as it was.
====================
*/
int MESH_Load(const char* id, void* image, int size)
{
    // An empty id counts as none: a slot with an empty name is a free slot to MESH_NewID, which
    // would hand it out again while it holds this image.
    if (!id || !id[0] || !image)
    {
        APP_FatalError("MESH_Load : MS1");
        return MESH_Refuse(image);
    }

    int slot = 0;
    for (int i = 1; i < MESH_Count && i < MESH_MAX_SLOTS; i++)
    {
        if (MESH_Table[i].state != MESH_STATE_FREE && MESH_NameIs(&MESH_Table[i], id))
        {
            slot = i;
            break;
        }
    }
    bool fresh = false;
    if (!slot)
    {
        slot = MESH_NewID();
        if (!slot)
            return MESH_Refuse(image);
        MESH_SetName(&MESH_Table[slot], id);
        fresh = true;
    }
    MeshSlot* s = &MESH_Table[slot];
    if (s->image == image)
        return 0;
    if (s->image)
        return MESH_Refuse(image);

    uint8_t* bytes = (uint8_t*)image;
    MeshImage parsed;
    const char* reason = "";
    if (size >= BFM_AT_VERSION + 1 && bytes[BFM_AT_VERSION] != BFM_VERSION)
    {
        APP_FatalError("Incorrect Version (%s) : MS2", s->name);
        if (fresh)
            MESH_SetName(s, nullptr);
        return MESH_Refuse(image);
    }
    if (!MESH_ParseImage(bytes, size, &parsed, &reason))
    {
        APP_FatalError("Bad Mesh Image (%s) : MS3 : %s", s->name, reason);
        if (fresh)
            MESH_SetName(s, nullptr);
        return MESH_Refuse(image);
    }

    s->image = bytes;
    s->imageSize = size;
    s->state = MESH_STATE_LOADED;
    s->mesh = parsed;
    s->dirty = 1;
    if (MESH_Count < slot + 1)
        MESH_Count = slot + 1;

    // Each named material entry draws through the chunk material of its texture; the index is
    // also written into the image's own table, as the format keeps it there.
    for (int i = 0; i < MESH_MATERIALS; i++)
    {
        if (!s->mesh.materialNames[i])
            continue;
        int material = MTL_ForTexture(s->mesh.materialNames[i], MTL_BATCH_CHUNK);
        s->mesh.materials[i] = material;
        int32_t word = material;
        memcpy(bytes + BFM_AT_MATERIAL_INDICES + 4 * i, &word, 4);
        if (!material)
            LOG_Print("Missing Material : %s", s->mesh.materialNames[i]);
    }
    return slot;
}

// Moves a pointer into one image to the same place in another.
template <typename T> static T* MESH_Rebase(T* p, const uint8_t* from, uint8_t* to)
{
    return p ? (T*)(to + ((const uint8_t*)p - from)) : nullptr;
}

/*
====================
MESH_Copy

A private copy for an object whose mesh will be deformed: the image is copied byte for byte and
every resolved array is moved into the copy.
====================
*/
int MESH_Copy(int id, const char* name)
{
    MeshSlot* source = MESH_Slot(id);
    if (!source)
        return 0;
    int copy = MESH_NewID();
    if (!copy)
        return 0;
    uint8_t* image = (uint8_t*)MEM_Alloc((size_t)source->imageSize, MESH_COPY_TAG);
    if (!image)
        return 0;
    memcpy(image, source->image, (size_t)source->imageSize);

    MeshSlot* s = &MESH_Table[copy];
    *s = *source;
    s->vertexBuffer = nullptr;
    s->indexBuffer = nullptr;
    s->image = image;
    s->dirty = 1;
    // An empty name keeps the copied one, so the slot stays in use.
    if (name && name[0])
        MESH_SetName(s, name);

    const uint8_t* from = source->image;
    MeshImage& m = s->mesh;
    m.vertices = MESH_Rebase(m.vertices, from, image);
    m.indices = MESH_Rebase(m.indices, from, image);
    m.subMeshes = MESH_Rebase(m.subMeshes, from, image);
    for (int i = 0; i < MESH_MATERIALS; i++)
        m.materialNames[i] = MESH_Rebase(m.materialNames[i], from, image);
    m.bones = MESH_Rebase(m.bones, from, image);
    m.skin = MESH_Rebase(m.skin, from, image);
    m.restPositions = MESH_Rebase(m.restPositions, from, image);

    s->state = MESH_STATE_COPY;
    if (MESH_Count < copy + 1)
        MESH_Count = copy + 1;
    return copy;
}

/*
====================
MESH_Free
====================
*/
void MESH_Free(int id)
{
    if (!MESH_ValidId(id))
        return;
    MeshSlot* s = &MESH_Table[id];
    if (s->state == MESH_STATE_FREE && !s->image)
        return;
    MESH_ReleaseBuffers(id);
    if (s->image)
        MEM_Free(s->image, s->state == MESH_STATE_COPY ? MESH_COPY_TAG : "MESH_Free");
    *s = MeshSlot{};
}

void MESH_FreeCopy(int id)
{
    if (MESH_ValidId(id) && MESH_Table[id].state == MESH_STATE_COPY)
        MESH_Free(id);
}
