// The game's level list as the levels' tests read it: each entry's reference, name id and
// description id, in list order, and the level file of a reference.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ListedLevel
{
    int index;
    std::string reference; // "L000TIP01"
    std::string name;      // the name's text id or text
    std::string description;
};

// The quoted text after a tag at the start of a line, or "" when the line is not that tag.
inline std::string TagText(const std::string& line, const char* tag)
{
    if (line.rfind(tag, 0) != 0)
        return std::string();
    size_t open = line.find('"');
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The entries of the list file; the set's own "#NA" and "#DE" come before the first "#LE".
inline std::vector<ListedLevel> ReadLevelList(const std::filesystem::path& file)
{
    std::vector<ListedLevel> levels;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string text;
        if (!(text = TagText(line, "#LE ")).empty())
            levels.push_back(ListedLevel{ (int)levels.size(), text, std::string(), std::string() });
        else if (!levels.empty() && !(text = TagText(line, "#NA ")).empty())
            levels.back().name = text;
        else if (!levels.empty() && !(text = TagText(line, "#DE ")).empty())
            levels.back().description = text;
    }
    return levels;
}

inline std::filesystem::path LevelListFile()
{
    return std::filesystem::path(VORTAMBLE_SOURCE_DIR) / "content/LED/LED_TUTORIAL.txt";
}

// The level file of a reference: "LEV_<REF>" with the extension the content folder gives it.
inline std::filesystem::path LevelFile(const std::string& reference)
{
    std::filesystem::path folder = std::filesystem::path(VORTAMBLE_SOURCE_DIR) / "content/LEV";
    for (const char* ext : { ".lev", ".txt" })
    {
        std::filesystem::path p = folder / ("LEV_" + reference + ext);
        if (std::filesystem::exists(p))
            return p;
    }
    return folder / ("LEV_" + reference + ".lev");
}

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
