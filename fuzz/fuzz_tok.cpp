// Fuzzes the token reader: any text, read item after item in an order chosen by the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/tok.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the comma mode and the readers; the rest is the text.
    uint8_t plan = data[0];
    std::vector<char> text(data + 1, data + size);
    text.push_back(0);

    TOK_BeginMem(text.data(), plan & 1);
    TOK_Unscramble();
    char small[5];
    char16_t wide[3];
    for (int step = 0; step < 4096; step++)
    {
        switch ((plan + step) % 9)
        {
        case 0:
            if (!TOK_ReadWord())
                goto done;
            break;
        case 1:
            TOK_ReadString();
            break;
        case 2:
            TOK_ReadWString();
            break;
        case 3:
            TOK_ReadInt();
            break;
        case 4:
            TOK_ReadFloat();
            break;
        case 5:
            TOK_ReadBool();
            break;
        case 6:
            TOK_ReadString(small, sizeof small);
            break;
        case 7:
            TOK_ReadWString(wide, 3);
            break;
        case 8:
            if (!TOK_ReadWord(small, sizeof small))
                goto done;
            break;
        }
    }
done:
    TOK_End();
    if (TOK_FindKey(text.data(), "WIDTH"))
        TOK_ReadInt();
    TOK_End();
    return 0;
}
