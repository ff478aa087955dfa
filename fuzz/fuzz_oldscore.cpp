// Fuzzes the old score files' reader: any bytes as the file, read into the record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "flow/oldscore.h"
#include "platform/sys.h"

static std::string s_file;
static char16_t s_path[512];

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/vortamble-fuzz-oldscore-XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    s_file = std::string(pattern) + "/Level.sco";
    SYS_Utf8ToUtf16(s_file.c_str(), s_path, 512);
    OLDSCORE_SetGameId("VORT");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen(s_file.c_str(), "wb");
    if (!f)
        abort();
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);
    if (OLDSCORE_Read(s_path))
    {
        // An accepted record is of this game and its texts end within their fields.
        if (memcmp(OLDSCORE_Record.gameId, "VORT", 4) != 0)
            abort();
        if (strnlen(OLDSCORE_Record.entry.stars, OLDSCORE_STARS_SIZE) >= OLDSCORE_STARS_SIZE ||
            strnlen(OLDSCORE_Record.entry.name, OLDSCORE_NAME_SIZE) >= OLDSCORE_NAME_SIZE)
            abort();
    }
    return 0;
}
