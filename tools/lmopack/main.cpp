// lmopack: packs content files into an archive, lists an archive's entries and extracts one.
//   lmopack pack OUT.lmo INPUT...    files, or folders whose files are taken recursively
//   lmopack list FILE                one line per entry: id, offset, size
//   lmopack extract FILE ID [OUT]    the entry's bytes into OUT, or to standard output
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/lmo_format.h"

namespace fs = std::filesystem;

static bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), f)) > 0)
        out.insert(out.end(), chunk, chunk + got);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

static bool WriteWholeFile(FILE* f, const std::vector<uint8_t>& data)
{
    return data.empty() || fwrite(data.data(), 1, data.size(), f) == data.size();
}

/*
==================
IsContentId

A three-letter upper-case type, "_", and a name of letters, digits, "_" or "-"; at most 31
characters in all.
==================
*/
static bool IsContentId(const std::string& id)
{
    if (id.size() < 5 || id.size() > LMO_CID_MAX)
        return false;
    for (int i = 0; i < 3; i++)
        if (id[i] < 'A' || id[i] > 'Z')
            return false;
    if (id[3] != '_')
        return false;
    for (size_t i = 4; i < id.size(); i++)
    {
        char c = id[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok)
            return false;
    }
    return true;
}

struct PackInput
{
    std::string id;
    std::string path;
};

// Adds a file, or every file below a folder (names starting with "." are left out).
static bool CollectInput(const std::string& argument, std::vector<PackInput>& inputs)
{
    std::error_code error;
    fs::path path(argument);
    if (fs::is_directory(path, error))
    {
        for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        {
            std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.')
            {
                if (it->is_directory(error))
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(error))
                inputs.push_back({ it->path().stem().string(), it->path().string() });
        }
        if (error)
        {
            fprintf(stderr, "lmopack: %s: %s\n", argument.c_str(), error.message().c_str());
            return false;
        }
        return true;
    }
    if (fs::is_regular_file(path, error))
    {
        inputs.push_back({ path.stem().string(), argument });
        return true;
    }
    fprintf(stderr, "lmopack: %s: not a file or folder\n", argument.c_str());
    return false;
}

/*
==================
Pack

Entries go in content-id order, so the same files give the same archive byte for byte, whatever
order they were named or listed in, and each type's entries keep their order (and so their slots
in the bulk load) from one build to the next.
==================
*/
static int Pack(const std::string& outPath, const std::vector<std::string>& arguments)
{
    std::vector<PackInput> inputs;
    for (const std::string& argument : arguments)
        if (!CollectInput(argument, inputs))
            return 1;

    bool bad = false;
    for (const PackInput& in : inputs)
    {
        if (!IsContentId(in.id))
        {
            fprintf(stderr,
                    "lmopack: %s: \"%s\" is not a content id (a three-letter upper-case type, \"_\" and a "
                    "name of letters, digits, \"_\" or \"-\"; at most %d characters)\n",
                    in.path.c_str(), in.id.c_str(), (int)LMO_CID_MAX);
            bad = true;
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](const PackInput& a, const PackInput& b) {
        return a.id != b.id ? a.id < b.id : a.path < b.path;
    });
    for (size_t i = 1; i < inputs.size(); i++)
    {
        if (inputs[i].id == inputs[i - 1].id)
        {
            fprintf(stderr, "lmopack: %s and %s both give the id %s\n", inputs[i - 1].path.c_str(),
                    inputs[i].path.c_str(), inputs[i].id.c_str());
            bad = true;
        }
    }
    bool hasGameId =
        std::any_of(inputs.begin(), inputs.end(), [](const PackInput& in) { return in.id == "TXT_GAMEID"; });
    if (!hasGameId)
    {
        fprintf(stderr, "lmopack: no input gives TXT_GAMEID, without which the game refuses the archive\n");
        bad = true;
    }
    if (bad)
        return 1;

    std::vector<LMO_Input> entries(inputs.size());
    for (size_t i = 0; i < inputs.size(); i++)
    {
        entries[i].cid = inputs[i].id;
        if (!ReadWholeFile(inputs[i].path, entries[i].data))
        {
            fprintf(stderr, "lmopack: %s: cannot read\n", inputs[i].path.c_str());
            return 1;
        }
    }
    std::vector<uint8_t> image;
    if (!LMO_WriteImage(entries, image))
    {
        fprintf(stderr, "lmopack: %s: the archive would pass the format's limit of 2 GB\n", outPath.c_str());
        return 1;
    }

    // Written beside the target and renamed over it, so a failed run never leaves half an archive.
    std::error_code error;
    fs::path target(outPath);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    std::string temporary = outPath + ".tmp";
    FILE* f = fopen(temporary.c_str(), "wb");
    bool ok = f && WriteWholeFile(f, image);
    if (f && fclose(f) != 0)
        ok = false;
    if (ok)
        fs::rename(temporary, target, error);
    if (!ok || error)
    {
        fs::remove(temporary, error);
        fprintf(stderr, "lmopack: %s: cannot write\n", outPath.c_str());
        return 1;
    }
    return 0;
}

// Reads and checks an archive with the same checks as the game; the entries are copied out of
// the image into aligned records.
static bool OpenImage(const std::string& path, std::vector<uint8_t>& image, std::vector<LMO_Entry>& entries)
{
    if (!ReadWholeFile(path, image))
    {
        fprintf(stderr, "lmopack: %s: cannot read\n", path.c_str());
        return false;
    }
    int32_t count = 0, dirSize = 0;
    bool ok = image.size() >= LMO_HEADER_SIZE;
    if (ok)
    {
        LMO_Scramble(image.data());
        ok = LMO_CheckHeader(image.data(), (int64_t)image.size(), &count, &dirSize);
    }
    if (ok)
    {
        entries.resize((size_t)count);
        if (count > 0)
            memcpy(entries.data(), image.data() + LMO_HEADER_SIZE, (size_t)count * sizeof(LMO_Entry));
        ok = LMO_CheckEntries(entries.data(), count, (int64_t)image.size());
    }
    if (!ok)
        fprintf(stderr, "lmopack: %s: not a valid archive\n", path.c_str());
    return ok;
}

static int List(const std::string& path)
{
    std::vector<uint8_t> image;
    std::vector<LMO_Entry> entries;
    if (!OpenImage(path, image, entries))
        return 1;
    for (const LMO_Entry& e : entries)
        printf("%-31s %10d %10d\n", e.cid, (int)e.offset, (int)e.size);
    return 0;
}

static int Extract(const std::string& path, const std::string& id, const char* outPath)
{
    std::vector<uint8_t> image;
    std::vector<LMO_Entry> entries;
    if (!OpenImage(path, image, entries))
        return 1;
    for (const LMO_Entry& e : entries)
    {
        if (id != e.cid)
            continue;
        std::vector<uint8_t> data(image.begin() + e.offset, image.begin() + e.offset + e.size);
        FILE* f = outPath ? fopen(outPath, "wb") : stdout;
        bool ok = f && WriteWholeFile(f, data);
        if (outPath && f && fclose(f) != 0)
            ok = false;
        if (!ok)
        {
            fprintf(stderr, "lmopack: %s: cannot write\n", outPath ? outPath : "standard output");
            return 1;
        }
        return 0;
    }
    fprintf(stderr, "lmopack: %s: no entry %s\n", path.c_str(), id.c_str());
    return 1;
}

int main(int argc, char** argv)
{
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "pack" && argc >= 4)
        return Pack(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (command == "list" && argc == 3)
        return List(argv[2]);
    if (command == "extract" && (argc == 4 || argc == 5))
        return Extract(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    fprintf(stderr, "usage: lmopack pack OUT.lmo INPUT...   (files, or folders taken recursively)\n"
                    "       lmopack list FILE\n"
                    "       lmopack extract FILE ID [OUT]\n");
    return 2;
}
