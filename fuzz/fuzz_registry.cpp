// Fuzzes the registry file reader: any file contents, then every kind of value read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app.h"
#include "core/reg.h"
#include "platform/sys.h"

// Set-up fixes one file path inside a scratch folder; each input then overwrites that file, opens
// the registry over it and asks for the same few names as every value type, whatever was stored.
static std::string s_file;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/vortamble-fuzz-registry-XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    // Must come before the first SYS_RegOpen, so that the key's folders are made under the scratch
    // folder, where s_file points.
    setenv("XDG_CONFIG_HOME", pattern, 1);
    s_file = std::string(pattern) + "/Tarnwick/Vortamble/Registry.txt";
    if (!SYS_RegOpen(APP_REGISTRY_KEY)) // makes the folders
        abort();
    SYS_RegClose();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = fopen(s_file.c_str(), "wb");
    if (!file)
        abort();
    fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes, so the open below finds the whole input on disk.
    fclose(file);

    if (!SYS_RegOpen(APP_REGISTRY_KEY))
        return 0;
    static const char* const names[] = {
        "CurrentPlayer", "EdName", "C01", "GameSpeed", "PlayLevel", "a", "A"
    };
    for (const char* name : names)
    {
        int number = 0;
        uint8_t flag = 0;
        float value = 0.0f;
        char16_t text[32];
        unsigned char raw[16];
        REG_ReadDWORD(name, &number);
        REG_ReadBool(name, &flag);
        REG_ReadFloat(name, &value);
        // The limit of 31 leaves one of the 32 units spare; the next call tries a limit of zero.
        REG_ReadWString(name, text, 31);
        REG_ReadWString(name, text, 0);
        REG_ReadData(name, raw, sizeof raw);
    }
    SYS_RegClose();
    return 0;
}
