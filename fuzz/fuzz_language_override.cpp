// The language as start-up reads it from the archives: the input split in two (see fuzz::Split)
// gives "TXT_LANGUAGE" and its override "TXT_LANGUAGEEX"; the table is sorted, indexed and looked
// up, the language id set and the case tables built.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "ui/txt.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!fuzz::SetUp("language-override"))
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto parts = fuzz::Split(data, size, 2);
    fuzz::ResetFatal();
    if (fuzz::OpenArchives({ { "Vortamble.lmo", fuzz::Archive({ { "TXT_LANGUAGE", parts[0] },
                                                                { "TXT_LANGUAGEEX", parts[1] } }) } }))
    {
        TXT_LoadLanguage();
        char16_t id[4] = { u'T', u'_', 0, 0 };
        for (int c = 1; c < 300; c += 7)
        {
            id[2] = (char16_t)c;
            TXT_Get(id);
        }
        TXT_Get(u"T_LANGUAGE");
        TXT_SetParam(0, "T_LANGUAGE");
        TXT_Get(u"~0~1~~~x");
        char16_t text[] = u"mixed Case ёЖ";
        TXT_ChangeCase(text, 2);
        TXT_FreeLanguage();
    }
    fuzz::CloseArchives();
    return 0;
}
