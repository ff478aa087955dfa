// Up to three archives opened together as start-up finds them (the input split in three, see
// fuzz::Split): "Vortamble.lmo", the main one, with "Addon.lmo" before it and "Zextra.lmo"
// after it in the opening order. Every id of every archive is then looked up (the first
// archive that holds it wins) and read whole and through its stream.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::SetUp("lmo-set"))
        abort();
    return 0;
}

static void ReadEverything()
{
    for (int a = 0; a < LMO_ArchiveCount; a++)
    {
        LMO_Archive* archive = &LMO_Archives[a];
        for (int i = 0; i < archive->count; i++)
        {
            const char* cid = archive->entries[i].cid;
            LMO_HasCID(cid);
            if (LMO_LoadCID(cid, false))
                LMO_FreeCurrent();
            if (FILE* stream = LMO_OpenCID("rb", cid))
            {
                char buffer[256];
                while (fread(buffer, 1, sizeof buffer, stream) > 0)
                {
                }
                fclose(stream);
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 21))
        return 0;
    auto parts = fuzz::Split(data, size, 3);
    static const char* const names[] = { "Addon.lmo", "Vortamble.lmo", "Zextra.lmo" };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> archives;
    for (int i = 0; i < 3; i++)
        if (!parts[i].empty())
            archives.emplace_back(names[i], parts[i]);
    fuzz::ResetFatal();
    if (fuzz::OpenArchives(archives))
        ReadEverything();
    fuzz::CloseArchives();
    return 0;
}
