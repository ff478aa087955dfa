// The registry file: the values of the program's one key as a text file of typed values in the
// user's config folder, rewritten whole (SYS_SaveFile) on every write.
//
// Each line holds one value: its type word, its name and its bytes, the name and the bytes with
// every byte outside '!'..'~' and every '%' written as %XX; a DWORD is written as a decimal
// number. Lines starting with '#' and every line that does not read cleanly are skipped.
#include "platform/sys.h"

#include <unistd.h>

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Keeps one registry key in memory as a list of named, typed values and mirrors it to a text file.
// SYS_RegOpen turns the key into a path, makes the folders and loads the file line by line; it has
// to succeed before values can be read or written. Reads are answered from the list alone, without
// touching the disk. A write changes the list first, then saves all of it, and puts the old list
// back if the save fails. The open flag, path and list are file-wide, so one key is open at a
// time.
enum
{
    SYS_REG_MAX_VALUES = 256,
    // Name and data limits count decoded bytes, not the longer %XX text.
    SYS_REG_MAX_NAME = 255,
    SYS_REG_MAX_DATA = 4096,
    SYS_REG_MAX_FILE = 1 << 20,
};

// The data is raw bytes for every type; a DWORD read from the file is held as four bytes, low byte
// first.
struct SYS_RegValue
{
    std::string name;
    SYS_RegType type;
    std::string data;
};

// This flag, not the path, tells whether a key is open: a failed SYS_RegOpen can leave the path
// set.
static bool s_regOpen;
static std::string s_regPath;
static std::vector<SYS_RegValue> s_regValues;

static const struct
{
    SYS_RegType type;
    const char* word;
} s_regTypes[] = {
    { SYS_REG_DWORD, "dword" },
    { SYS_REG_SZ, "sz" },
    { SYS_REG_EXPAND_SZ, "expand_sz" },
    { SYS_REG_BINARY, "binary" },
};

// Null for a type outside the table. SYS_RegWrite refuses such a type, which is why SYS_RegSave
// can append the word unchecked.
static const char* SYS_RegTypeWord(SYS_RegType type)
{
    for (const auto& t : s_regTypes)
        if (t.type == type)
            return t.word;
    return nullptr;
}

// The comparison ends at a zero byte, so names must not contain one; SYS_RegParseLine rejects
// those.
static bool SYS_RegSameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Blanks must be escaped because the parser splits fields at them: "Full Screen" becomes
// "Full%20Screen". The loop takes bytes as unsigned so that those above 0x7F index the digit table
// correctly.
static void SYS_RegEscape(std::string& out, const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : bytes)
    {
        if (c > 0x20 && c < 0x7F && c != '%')
            out += (char)c;
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

static int SYS_RegHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The reverse of SYS_RegEscape: "%41" gives 4 * 16 + 1 = 65, 'A'. Raw bytes that the writer would
// have escaped are refused. On failure the output may hold the part decoded so far.
static bool SYS_RegUnescape(const std::string& text, std::string& bytes, size_t limit)
{
    bytes.clear();
    for (size_t i = 0; i < text.size(); i++)
    {
        unsigned char c = (unsigned char)text[i];
        if (c <= 0x20 || c >= 0x7F)
            return false;
        if (c == '%')
        {
            // An escape cut off by the end of the text, such as "%4", leaves a digit at -1 and
            // fails.
            int high = i + 1 < text.size() ? SYS_RegHexDigit(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? SYS_RegHexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            c = (unsigned char)(high * 16 + low);
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        }
        bytes += (char)c;
        if (bytes.size() > limit)
            return false;
    }
    return true;
}

// One line of the file; false for anything that does not read cleanly.
static bool SYS_RegParseLine(const std::string& line, SYS_RegValue& value)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            i++;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    // Two fields are a value with no bytes, since SYS_RegSave then writes nothing after the name.
    // A carriage return counts as a blank, so CRLF line ends are accepted.
    if (fields.size() < 2 || fields.size() > 3)
        return false;
    bool found = false;
    for (const auto& t : s_regTypes)
        if (fields[0] == t.word)
        {
            value.type = t.type;
            found = true;
        }
    if (!found || !SYS_RegUnescape(fields[1], value.name, SYS_REG_MAX_NAME) || value.name.empty())
        return false;
    if (memchr(value.name.data(), 0, value.name.size()))
        return false;
    std::string text = fields.size() == 3 ? fields[2] : "";
    if (value.type == SYS_REG_DWORD)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        long long number = strtoll(text.c_str(), &end, 10);
        // Both signed and unsigned spellings are accepted: -1 and 4294967295 give the same four FF
        // bytes, and the next save writes either as -1.
        if (!end || *end || errno || number < -2147483648LL || number > 4294967295LL)
            return false;
        uint32_t bits = (uint32_t)(int64_t)number;
        value.data.assign(4, 0);
        // Shifting fixes the byte order whatever the machine: 258 becomes 02 01 00 00.
        for (int b = 0; b < 4; b++)
            value.data[b] = (char)((bits >> (8 * b)) & 0xFF);
        return true;
    }
    return SYS_RegUnescape(text, value.data, SYS_REG_MAX_DATA);
}

// A file that cannot be opened simply gives an empty list; SYS_RegOpen decides whether to create
// it.
static void SYS_RegLoad()
{
    s_regValues.clear();
    FILE* file = fopen(s_regPath.c_str(), "rb");
    if (!file)
        return;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() < SYS_REG_MAX_FILE)
        text.append(chunk, got);
    fclose(file);
    if (text.size() > SYS_REG_MAX_FILE)
        text.resize(SYS_REG_MAX_FILE);

    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        SYS_RegValue value;
        if (!SYS_RegParseLine(line, value))
            continue;
        bool replaced = false;
        for (auto& old : s_regValues)
            if (SYS_RegSameName(old.name, value.name.c_str()))
            {
                old = value; // a later line of the same name wins
                replaced = true;
            }
        // Once the list is full, new names are dropped, but later lines can still replace values
        // already held.
        if (!replaced && s_regValues.size() < SYS_REG_MAX_VALUES)
            s_regValues.push_back(value);
    }
}

/*
=====================
SYS_RegSave

The whole key, written beside the file and renamed over it, so a crash leaves the old or the
new file, never half of one.
=====================
*/
static bool SYS_RegSave()
{
    // The leading '#' makes SYS_RegLoad skip this line. Only the listed values follow, so other
    // comments and unreadable lines in the old file disappear with the first save.
    std::string text = "# Values of the program's key. One value a line: type, name, bytes (%XX escapes).\n";
    for (const auto& value : s_regValues)
    {
        text += SYS_RegTypeWord(value.type);
        text += ' ';
        SYS_RegEscape(text, value.name);
        text += ' ';
        if (value.type == SYS_REG_DWORD && value.data.size() == 4)
        {
            uint32_t bits = 0;
            for (int b = 0; b < 4; b++)
                bits |= (uint32_t)(unsigned char)value.data[b] << (8 * b);
            text += std::to_string((int32_t)bits);
        }
        else
            SYS_RegEscape(text, value.data);
        text += '\n';
    }
    return SYS_SaveFile(s_regPath.c_str(), text.data(), text.size());
}

/*
=====================
SYS_RegOpen

"Software\Maker\Product" is the file <config home>/Maker/Product/Registry.txt; the folders and
the file are made when missing.
=====================
*/
bool SYS_RegOpen(const char* subKey)
{
    // Closing first means that a failed open leaves no key open, not the previous one.
    SYS_RegClose();
    if (!subKey)
        return false;
    char home[2048];
    if (!SYS_ConfigHome(home, sizeof home))
        return false;
    std::string key = subKey;
    const char prefix[] = "Software\\";
    // The prefix is matched with case; a key without it is used whole.
    if (key.compare(0, sizeof prefix - 1, prefix) == 0)
        key = key.substr(sizeof prefix - 1);
    std::string path = home;
    // SYS_MakeDir makes one level, so the folder above the config home must already exist.
    if (!SYS_MakeDir(path.c_str()))
        return false;
    size_t start = 0;
    int levels = 0;
    // The last part moves start past the size and ends the loop: for "Maker\Product" (13
    // characters) start goes 0, 6, 14. With "<=", an empty key or a trailing backslash still
    // yields an empty part, which is refused below.
    while (start <= key.size())
    {
        size_t end = key.find('\\', start);
        if (end == std::string::npos)
            end = key.size();
        std::string part = key.substr(start, end - start);
        start = end + 1;
        // Each part becomes a folder name, so parts that would stay in place, climb up or add
        // levels are refused. Folders already made for earlier parts remain.
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos)
            return false;
        path += "/" + part;
        if (!SYS_MakeDir(path.c_str()))
            return false;
        levels++;
    }
    if (levels == 0)
        return false;
    s_regPath = path + "/Registry.txt";
    SYS_RegLoad();
    // Only a missing file is written here; an existing one stays as it is until the first
    // SYS_RegWrite.
    if (access(s_regPath.c_str(), F_OK) != 0 && !SYS_RegSave())
    {
        s_regValues.clear();
        return false;
    }
    s_regOpen = true;
    return true;
}

bool SYS_RegIsOpen()
{
    return s_regOpen;
}

bool SYS_RegFolder(char* out, size_t size)
{
    if (!s_regOpen || !out || size == 0)
        return false;
    size_t slash = s_regPath.rfind('/');
    // The folder's length must be below size to leave room for the terminator.
    if (slash == std::string::npos || slash == 0 || slash >= size)
        return false;
    memcpy(out, s_regPath.c_str(), slash);
    out[slash] = 0;
    return true;
}

// Nothing needs flushing, as each successful write has already saved the file.
void SYS_RegClose()
{
    s_regOpen = false;
    s_regValues.clear();
    s_regPath.clear();
}

/*
=====================
SYS_RegRead

The value's bytes; fails when the key is closed, the value is absent or it is longer than size.
=====================
*/
bool SYS_RegRead(const char* name, void* data, size_t size, size_t* read, SYS_RegType* type)
{
    if (read)
        *read = 0;
    if (!s_regOpen || !name)
        return false;
    for (const auto& value : s_regValues)
    {
        if (!SYS_RegSameName(value.name, name))
            continue;
        // A null buffer passes only for an empty value. The count stays 0 on failure, so a caller
        // cannot learn the needed size this way.
        if (value.data.size() > size || (!data && !value.data.empty()))
            return false;
        if (!value.data.empty())
            memcpy(data, value.data.data(), value.data.size());
        if (read)
            *read = value.data.size();
        if (type)
            *type = value.type;
        return true;
    }
    return false;
}

bool SYS_RegWrite(const char* name, SYS_RegType type, const void* data, size_t size)
{
    // Name and data limits match those of SYS_RegParseLine, so a saved line is not refused for its
    // length when loaded.
    if (!s_regOpen || !name || !name[0] || strlen(name) > SYS_REG_MAX_NAME || size > SYS_REG_MAX_DATA ||
        (size && !data) || !SYS_RegTypeWord(type) || (type == SYS_REG_DWORD && size != 4))
        return false;
    // Kept so that a failed save can restore the list and memory does not drift from the file.
    std::vector<SYS_RegValue> before = s_regValues;
    SYS_RegValue* slot = nullptr;
    for (auto& value : s_regValues)
        if (SYS_RegSameName(value.name, name))
            slot = &value;
    if (!slot)
    {
        if (s_regValues.size() >= SYS_REG_MAX_VALUES)
            return false;
        s_regValues.push_back({ name, type, "" });
        // Taken after the push, which may move the elements.
        slot = &s_regValues.back();
    }
    // An existing value may change type, but keeps the spelling of its name.
    slot->type = type;
    if (size)
        slot->data.assign((const char*)data, size);
    else
        slot->data.clear();
    if (!SYS_RegSave())
    {
        s_regValues = before;
        return false;
    }
    return true;
}
