// The language reader on any bytes, as the loose language file of the install folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/app.h"
#include "core/key.h"
#include "platform/sys.h"
#include "ui/txt.h"

static SYS_Record record;
static std::string path;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/vortamble-fuzz-language-XXXXXX";
    if (!mkdtemp(folder))
        abort();
    SYS_Utf8ToUtf16(folder, APP_InstallDir, APP_PATH_MAX);
    path = std::string(folder) + "/Language.txt";
    record.answer = SYS_ANSWER_CANCEL;
    SYS_UseRecorder(&record);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    APP_Quit = 0;
    APP_FatalReported = 0;
    TXT_LoadLanguage();
    // Look-ups over what was read: every first letter, the parameters and the case tables.
    char16_t id[4] = { u'T', u'_', 0, 0 };
    for (int c = 1; c < 300; c += 7)
    {
        id[2] = (char16_t)c;
        TXT_Get(id);
    }
    TXT_SetParam(0, "T_LANGUAGE");
    TXT_Get(u"~0~1~~~x");
    char16_t text[] = u"mixed Case ёЖ";
    TXT_ChangeCase(text, 2);
    TXT_FreeLanguage();
    return 0;
}
