// The page reader on any bytes, read into a slot from a stream that ends with the data.
#include <cstdint>
#include <cstdio>

#include "ui/pag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PAG_InitSlots();
    PAG_SelectSlot(3);
    FILE* stream = fmemopen((void*)data, size, "rb");
    if (!stream)
        return 0;
    PAG_ReadStream(stream);
    fclose(stream);
    PAG_FindText("Name", 3);
    PAG_FindPicture("p0", 3);
    return 0;
}
