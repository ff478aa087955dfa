// Level lists: the list file's reader (header words, tags and quoted texts) and the scan of a
// folder of level files that stands in for a missing list.
#include <cstring>
#include <strings.h>

#include "core/app.h"
#include "core/file.h"
#include "core/log.h"
#include "core/mem.h"
#include "flow/lset.h"
#include "platform/sys.h"

enum
{
    LIST_WORD_SIZE = 256,
    DESCRIPTION_SIZE = 256 // wide characters of a made-up description
};

// What a "#NA" or "#DE" applies to at this point of a list.
enum
{
    TARGET_HEADER,   // the set (arcade lists: nothing yet)
    TARGET_LEVEL,    // the last accepted level
    TARGET_REJECTED, // the last level was refused: its texts are skipped
};

static bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The next blank-separated word, cut to fit and read past whole; false at the end of the file.
static bool ReadWord(FILE* stream, char* word, int size)
{
    int c;
    while ((c = fgetc(stream)) != EOF && IsBlank(c))
        ;
    if (c == EOF)
        return false;
    int used = 0;
    while (c != EOF && !IsBlank(c))
    {
        if (used + 1 < size)
            word[used++] = (char)c;
        c = fgetc(stream);
    }
    word[used] = 0;
    return true;
}

static int WideLength(const char16_t* text)
{
    int n = 0;
    while (text && text[n])
        n++;
    return n;
}

static void FreeText(char16_t** text)
{
    if (*text)
        MEM_Free(*text, "LSET");
    *text = nullptr;
}

// Frees whatever an earlier list left in a slot that did not count.
static void FreeSet(LevelSet* set)
{
    FreeText(&set->path);
    FreeText(&set->name);
    FreeText(&set->description);
    if (set->levels)
    {
        for (int i = 0; i < LSET_MAX_LEVELS; i++)
        {
            FreeText(&set->levels[i].file);
            FreeText(&set->levels[i].name);
            FreeText(&set->levels[i].description);
        }
        MEM_Free(set->levels, "LSET");
    }
    *set = LevelSet{};
}

static void FreeArcade(ArcadeEntry* entry)
{
    FreeText(&entry->file);
    FreeText(&entry->name);
    FreeText(&entry->description);
}

// Starts the set in the next free slot; null when every slot holds a set.
static LevelSet* BeginSet(const char16_t* path)
{
    if (LSET_SetCount >= LSET_MAX_SETS)
        return nullptr;
    LevelSet* set = &LSET_Sets[LSET_SetCount];
    FreeSet(set);
    set->levels = (LevelEntry*)MEM_AllocZero(sizeof(LevelEntry) * LSET_MAX_LEVELS, "LSET_Levels");
    if (!set->levels)
        return nullptr;
    set->path = MEM_WStrDup(path ? path : u"");
    return set;
}

// A set counts only when it holds a level; otherwise the next list takes its slot.
static void EndSet(LevelSet* set)
{
    if (set->levelCount > 0)
        LSET_SetCount++;
    else
        FreeSet(set);
}

/*
=====================
LSET_ReadQuoted

Up to and including the first double quote, then up to the next: the end of the file ends the
text as a closing quote would.
=====================
*/
char16_t* LSET_ReadQuoted(FILE* stream, const char16_t* folder, const char16_t* prefix,
                          const char16_t* suffix, bool upper)
{
    char16_t text[LSET_QUOTED_MAX + 1];
    int used = 0, c;
    while ((c = fgetc(stream)) != EOF && c != '"')
        ;
    if (c != EOF)
        while ((c = fgetc(stream)) != EOF && c != '"')
        {
            if (upper && c >= 'a' && c <= 'z')
                c -= 32;
            if (used < LSET_QUOTED_MAX)
                text[used++] = (char16_t)(unsigned char)c;
        }
    text[used] = 0;
    const char16_t* before = folder ? folder : prefix ? prefix : u"";
    const char16_t* after = folder && suffix ? suffix : u"";
    int total = WideLength(before) + used + WideLength(after) + 1;
    char16_t* result = (char16_t*)MEM_Alloc(sizeof(char16_t) * (size_t)total, "LSET_ReadQuoted");
    if (result)
        APP_WFormat(result, total, u"%s%s%s", before, text, after);
    return result;
}

void LSET_SkipQuoted(FILE* stream)
{
    int c;
    while ((c = fgetc(stream)) != EOF && c != '"')
        ;
    if (c != EOF)
        while ((c = fgetc(stream)) != EOF && c != '"')
            ;
}

// A word no list may hold. The player's own list only loses the word: a typing slip there must
// not stop the game at every start. An archive's list is the game's own content, so a bad one
// means a broken install.
static void IllegalTag(const char* code, const char* word, bool ownList)
{
    char caption[64];
    APP_Format(caption, sizeof caption, "Illegal Tag : %s", code);
    if (ownList)
        LOG_Print("%s (%s) skipped", caption, word);
    else
        APP_InvalidResources(caption);
}

// "#" and the product name, the header's first word.
static bool IsProductWord(const char* word)
{
    return word[0] == '#' && strcasecmp(word + 1, LSET_ProductName) == 0;
}

// A level reference: the level file in the folder (accepted when it is of the given type), or an
// archive level, always accepted. Null when refused.
static char16_t* ReadReference(FILE* stream, const char16_t* folder, const char* type)
{
    if (!folder)
        return LSET_ReadQuoted(stream, nullptr, u"LEV_", nullptr, true);
    char16_t* file = LSET_ReadQuoted(stream, folder, nullptr, u".lev", false);
    if (file && LSET_FileIsType(file, type))
        return file;
    FreeText(&file);
    return nullptr;
}

// A "#NA" or "#DE" text into its target, or skipped.
static void ReadText(FILE* stream, int target, char16_t** header, char16_t** level)
{
    char16_t** into = target == TARGET_HEADER ? header : target == TARGET_LEVEL ? level : nullptr;
    if (!into)
    {
        LSET_SkipQuoted(stream);
        return;
    }
    FreeText(into);
    *into = LSET_ReadQuoted(stream, nullptr, nullptr, nullptr, false);
}

static void ReadLevelSet(FILE* stream, const char16_t* folder, const char* id)
{
    char16_t idWide[LSET_PATH_SIZE];
    APP_WFormat(idWide, LSET_PATH_SIZE, u"%S", id ? id : "");
    LevelSet* set = BeginSet(folder ? folder : idWide);
    if (!set)
    {
        LOG_Print("LSET_LoadList : no room for the set of %S", folder ? folder : idWide);
        return;
    }
    int target = TARGET_HEADER;
    char word[LIST_WORD_SIZE];
    while (ReadWord(stream, word, sizeof word))
    {
        if (IsProductWord(word))
            continue;
        if (strncmp(word, "#GA", 3) == 0)
            continue;
        LevelEntry* last = set->levelCount > 0 ? &set->levels[set->levelCount - 1] : nullptr;
        if (strncmp(word, "#NA", 3) == 0)
            ReadText(stream, target, &set->name, last ? &last->name : nullptr);
        else if (strncmp(word, "#DE", 3) == 0)
            ReadText(stream, target, &set->description, last ? &last->description : nullptr);
        else if (strncmp(word, "#LE", 3) == 0)
        {
            if (set->levelCount >= LSET_MAX_LEVELS)
                break;
            char16_t* file = ReadReference(stream, folder, "PUZZLE");
            if (!file)
            {
                target = TARGET_REJECTED;
                continue;
            }
            set->levels[set->levelCount++].file = file;
            target = TARGET_LEVEL;
        }
        else if (strncmp(word, "#EN", 3) == 0)
            break;
        else
            IllegalTag("GM01", word, folder != nullptr);
    }
    EndSet(set);
}

static void ReadArcadeList(FILE* stream, const char16_t* folder)
{
    int target = TARGET_REJECTED; // nothing to name before the first level
    char word[LIST_WORD_SIZE];
    while (LSET_ArcadeCount < LSET_MAX_ARCADE && ReadWord(stream, word, sizeof word))
    {
        if (IsProductWord(word) || strncmp(word, "#GA", 3) == 0)
            continue;
        ArcadeEntry* last = LSET_ArcadeCount > 0 ? &LSET_Arcade[LSET_ArcadeCount - 1] : nullptr;
        if (strncmp(word, "#NA", 3) == 0)
            ReadText(stream, target, nullptr, last ? &last->name : nullptr);
        else if (strncmp(word, "#DE", 3) == 0)
            ReadText(stream, target, nullptr, last ? &last->description : nullptr);
        else if (strncmp(word, "#LE", 3) == 0)
        {
            char16_t* file = ReadReference(stream, folder, "ARCADE");
            if (!file)
            {
                target = TARGET_REJECTED;
                continue;
            }
            ArcadeEntry* entry = &LSET_Arcade[LSET_ArcadeCount++];
            FreeArcade(entry);
            entry->file = file;
            target = TARGET_LEVEL;
        }
        else if (strncmp(word, "#EN", 3) == 0)
            break;
        else
            IllegalTag("GM02", word, folder != nullptr);
    }
}

/*
=====================
LSET_LoadList

The header's two words say whose list it is and what kind; a level set is then read again from
the start.
=====================
*/
void LSET_LoadList(const char16_t* path, const char16_t* folder, const char* id, const char16_t* scanName)
{
    if (!folder && !id)
        return;
    FILE* stream = path ? FILE_Open("r", path, nullptr) : nullptr;
    if (!stream)
    {
        if (scanName && folder)
            LSET_ScanFolder(folder, scanName);
        return;
    }
    char first[LIST_WORD_SIZE], second[LIST_WORD_SIZE];
    if (!ReadWord(stream, first, sizeof first) || strcasecmp(first + 1, LSET_ProductName) != 0)
    {
        FILE_Close(stream);
        return;
    }
    if (!ReadWord(stream, second, sizeof second))
        second[0] = 0;
    if (second[0] && strcasecmp(second + 1, "GAME") == 0)
    {
        rewind(stream);
        ReadLevelSet(stream, folder, id);
    }
    else
        ReadArcadeList(stream, folder);
    FILE_Close(stream);
}

// ---- Folder scan ----------------------------------------------------------------------------

struct ScanState
{
    const char16_t* folder;
    const char16_t* name;
    LevelSet* set;
    bool full; // no slot was free
};

static void Describe(char16_t** into, const char16_t* name)
{
    *into = (char16_t*)MEM_Alloc(sizeof(char16_t) * DESCRIPTION_SIZE, "LSET_ScanFolder");
    if (*into)
        APP_WFormat(*into, DESCRIPTION_SIZE, u"No description has been given for '%s'.", name);
}

static void ScanOne(const char* fileName, void* user)
{
    ScanState* scan = (ScanState*)user;
    char16_t name[LSET_PATH_SIZE];
    SYS_Utf8ToUtf16(fileName, name, LSET_PATH_SIZE);
    if (WideLength(name) >= LSET_SCAN_NAME_MAX)
        return;
    // A double quote would end the level's name early wherever it is stored as a quoted text.
    if (strchr(fileName, '"'))
    {
        LOG_Print("LSET_ScanFolder : %s skipped (a name may not hold '\"')", fileName);
        return;
    }
    char16_t path[LSET_PATH_SIZE];
    if (APP_WFormat(path, LSET_PATH_SIZE, u"%s%s", scan->folder, name) >= LSET_PATH_SIZE - 1)
        return;
    if (LSET_FileIsType(path, "ARCADE"))
    {
        if (LSET_ArcadeCount < LSET_MAX_ARCADE)
        {
            ArcadeEntry* entry = &LSET_Arcade[LSET_ArcadeCount++];
            FreeArcade(entry);
            entry->file = MEM_WStrDup(path);
        }
        return;
    }
    if (!LSET_FileIsType(path, "PUZZLE") || scan->full)
        return;
    if (!scan->set)
    {
        scan->set = BeginSet(scan->folder);
        if (!scan->set)
        {
            scan->full = true;
            return;
        }
        scan->set->name = MEM_WStrDup(scan->name);
        Describe(&scan->set->description, scan->name);
    }
    LevelSet* set = scan->set;
    if (set->levelCount >= LSET_MAX_LEVELS)
        return;
    for (int i = 0; name[i]; i++)
        if (name[i] == u'.')
        {
            name[i] = 0;
            break;
        }
    LevelEntry* entry = &set->levels[set->levelCount++];
    entry->file = MEM_WStrDup(path);
    entry->name = MEM_WStrDup(name);
    Describe(&entry->description, name);
}

/*
=====================
LSET_ScanFolder

Every level file of the folder, in the order of their lower-cased names: puzzle levels make a
set, arcade levels arcade entries.
=====================
*/
void LSET_ScanFolder(const char16_t* folder, const char16_t* name)
{
    if (!folder || !name)
        return;
    char system[2048];
    FILE_ToSystem(folder, system, sizeof system);
    ScanState scan = { folder, name, nullptr, false };
    SYS_ListFiles(system, "lev", ScanOne, &scan);
    if (scan.set)
        EndSet(scan.set);
}
