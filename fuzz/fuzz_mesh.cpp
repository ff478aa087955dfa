// A mesh entry's bytes through the archive's "BFM" loader (version check, parse, materials by
// texture), then a private copy of it; both drawn on the recording device, the copy posed and
// skinned, and everything freed again.
#include <cstdint>
#include <cstring>

#include "core/lmo.h"
#include "core/mem.h"
#include "fuzz_support.h"
#include "graphics/mesh.h"
#include "graphics/mtl.h"
#include "graphics/tex.h"
#include "process/proc.h"
#include "process/pup.h"

static LMO_Loader s_loadMesh;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::SetUp("mesh"))
        abort();
    for (int row = 0; row < LMO_MAX_FILE_TYPES && LMO_FileTypes[row].prefix; row++)
        if (strcmp(LMO_FileTypes[row].prefix, "BFM") == 0)
            s_loadMesh = LMO_FileTypes[row].loader;
    if (!s_loadMesh)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzz::Device();
    fuzz::ResetFatal();
    TEX_Init();
    MTL_Init();
    MESH_Reset();

    // The loader takes over a tracked block, as the bulk load hands it an entry's buffer.
    void* block = MEM_Alloc(size + 1, "LMO entry");
    if (!block)
        return 0;
    memcpy(block, data, size);
    s_loadMesh("BFM_FUZZ", block, (int)size);

    int id = MESH_Find("BFM_FUZZ");
    Process p{};
    Process* self = PROC_Self;
    PROC_Self = &p;
    if (id)
    {
        p.mesh = id;
        MESH_Draw(id);
        int copy = MESH_Copy(id, "BFM_FUZZCOPY");
        if (copy)
        {
            p.mesh = copy;
            PUP_SetPuppet();
            PUP_Skin();
            MESH_Draw(copy);
        }
        // The frame's batches are rendered before anything they name goes.
        MTL_RenderAll();
        if (copy)
        {
            PUP_Free(&p);
            MESH_FreeCopy(copy);
        }
    }
    MTL_DiscardAll();
    PROC_Self = self;
    MESH_Reset();
    MTL_Init();
    TEX_Init();
    return 0;
}
