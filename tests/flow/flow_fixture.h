// Shared set-up of the game-flow tests: the user-interface test folder (data folder, log,
// recorded message boxes, archives) and text helpers between wide and UTF-8 strings.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/ui_fixture.h"

inline std::u16string W16(const std::string& text)
{
    char16_t wide[4096];
    SYS_Utf8ToUtf16(text.c_str(), wide, 4096);
    return wide;
}

inline std::string U8(const char16_t* text)
{
    if (!text)
        return "(none)";
    char out[4096];
    SYS_Utf16ToUtf8(text, out, sizeof out);
    return out;
}

template <size_t N> inline void CopyWide(char16_t (&out)[N], const std::u16string& text)
{
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(out, n);
    out[n] = 0;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
