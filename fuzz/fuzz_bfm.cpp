// Fuzz target for the BFM mesh reader: any bytes are refused or give a mesh whose arrays, as the
// draw, the puppet and the skinning use them, all lie inside the image.
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/mesh.h"
#include "process/pup.h"
#include "process/proc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // Word storage, so that the image starts aligned as an archive buffer does.
    std::vector<uint32_t> words(size / 4 + 1);
    uint8_t* image = (uint8_t*)words.data();
    memcpy(image, data, size);

    MeshImage m;
    const char* reason = nullptr;
    if (!MESH_ParseImage(image, (int)size, &m, &reason))
        return 0;

    // What the draw reads: each sub-mesh's indices and the vertices they name, and its
    // material. Read again after skinning, which writes into the image.
    volatile float sink = 0.0f;
    auto readAsDrawn = [&]() {
        for (int s = 0; s < m.subMeshCount; s++)
        {
            const SubMesh& sub = m.subMeshes[s];
            if (sub.material < 0 || sub.material >= MESH_MATERIALS || !m.materialNames[sub.material])
                __builtin_trap();
            for (int i = sub.firstIndex; i < sub.firstIndex + 3 * sub.primitives; i++)
            {
                if (m.indices[i] >= m.vertexCount)
                    __builtin_trap();
                sink = sink + m.vertices[m.indices[i]].x;
            }
        }
    };
    readAsDrawn();

    // Posing and skinning a private copy of it.
    MeshSlot& slot = MESH_Table[1];
    slot = MeshSlot{};
    strcpy(slot.name, "BFM_FUZZ");
    slot.state = MESH_STATE_COPY;
    slot.image = image;
    slot.imageSize = (int)size;
    slot.mesh = m;
    MESH_Count = 2;

    Process p{};
    p.mesh = 1;
    Process* self = PROC_Self;
    PROC_Self = &p;
    PUP_SetPuppet();
    PUP_Skin();
    PUP_Free(&p);
    PROC_Self = self;
    readAsDrawn();

    MESH_Table[1] = MeshSlot{};
    MESH_Count = 0;
    return 0;
}
