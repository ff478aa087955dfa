// Content that the ball processes name: their models, each accepted by the mesh loader, and the
// textures that every model names.
#include <cstring>

#include "content/content_check.h"
#include "core/mem.h"
#include "graphics/mesh.h"
#include "graphics/mtl.h"
#include "graphics/tex.h"

// Looks up the ball models in the archive, then passes each through the mesh loader and checks its
// sub-meshes, its lack of bones and its material names.
static const char* const MESH_IDS[] = {
    "BFM_MOVE", "BFM_BOMB", "BFM_MAGNET", "BFM_GEM", "BFM_DICE", "BFM_UFO", "BFM_UFOB",
};

TEST(ContentIds, Process)
{
    CONTENT_ExpectIds(MESH_IDS);
}

TEST(ContentIds, ModelsLoadAndNameTexturesThatExist)
{
    TEX_Init();
    MTL_Init();
    MESH_Reset();
    for (const char* id : MESH_IDS)
    {
        SCOPED_TRACE(id);
        std::string bytes = CONTENT_Load(id);
        ASSERT_FALSE(bytes.empty());
        // The loader is handed a block of its own from MEM_Alloc, because the string's buffer is
        // gone at the end of each pass.
        void* image = MEM_Alloc(bytes.size(), "content test");
        memcpy(image, bytes.data(), bytes.size());
        int mesh = MESH_Load(id, image, (int)bytes.size());
        ASSERT_NE(mesh, 0);
        const MeshImage& m = MESH_Table[mesh].mesh;
        EXPECT_GT(m.subMeshCount, 0);
        EXPECT_EQ(m.bones, nullptr);
        for (int i = 0; i < MESH_MATERIALS; i++)
        {
            // Slots without a name are skipped; a named one must exist in the archive and have got
            // a material number.
            if (!m.materialNames[i])
                continue;
            EXPECT_TRUE(LMO_HasCID(m.materialNames[i])) << m.materialNames[i];
            EXPECT_NE(m.materials[i], 0);
        }
    }
    MESH_Reset();
    MTL_Init();
}
