// A temporary folder for one test, removed with everything in it afterwards.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys.h"

struct TempFolder
{
    std::string path;

    TempFolder()
    {
        char pattern[] = "/tmp/vortamble-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Join(const std::string& name) const { return path + "/" + name; }

    // The folder (or a file in it) as a wide path.
    std::u16string Wide(const std::string& name = "") const
    {
        std::string full = name.empty() ? path : Join(name);
        char16_t wide[2048];
        SYS_Utf8ToUtf16(full.c_str(), wide, 2048);
        return wide;
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(Join(name), std::ios::binary);
        out.write(bytes.data(), (std::streamsize)bytes.size());
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(Join(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Copies a wide path into one of the program's fixed path buffers.
template <size_t N> inline void SetWidePath(char16_t (&out)[N], const std::u16string& path)
{
    size_t n = path.size() < N - 1 ? path.size() : N - 1;
    for (size_t i = 0; i < n; i++)
        out[i] = path[i];
    out[n] = 0;
}
