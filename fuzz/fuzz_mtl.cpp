// Fuzz target: material definition texts through the loader and the material step.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/app.h"
#include "core/mem.h"
#include "graphics/mtl.h"
#include "graphics/spr.h"
#include "platform/sys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SYS_Record record;
    SYS_UseRecorder(&record); // an unrecognised class word raises the fatal path's boxes
    if (size > 4096)
        return 0;
    MTL_Init();
    char* text = (char*)MEM_Alloc(size + 1, "fuzz_mtl");
    memcpy(text, data, size);
    text[size] = 0;
    int index = MTL_Load_MEM("MTL_FUZZ", text);
    MTL_ParseAll();
    if (Material* m = MTL_Get(index))
    {
        m->AddQuadArray(ScreenQuad);
        m->Discard();
    }
    APP_FatalReported = 0;
    APP_Quit = 0;
    return 0;
}
