// Content archives: opening and checking the archives, finding entries by content id, reading an
// entry whole or as a stream bounded by the entry.
#include "core/lmo.h"

#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/log.h"
#include "core/mem.h"
#include "core/tok.h"
#include "platform/slice.h"
#include "platform/sys.h"

LMO_Archive LMO_Archives[LMO_MAX_ARCHIVES];
int LMO_ArchiveCount;
char LMO_CurrentCID[LMO_CID_SIZE] = "CID_NULL";
char* LMO_CurrentBuffer;
int LMO_CurrentSize;
bool LMO_CurrentKeep;
int LMO_StepsDone;
int LMO_TotalSteps;
float LMO_LastFraction;

static const char LMO_NOT_MATCHING[] = "LMO file does not match EXE";

/*
==================
LMO_Reset

Forgets every archive and the current entry, and restarts the bulk-load progress.
==================
*/
static void LMO_Reset()
{
    LMO_FreeCurrent();
    for (int i = 0; i < LMO_ArchiveCount; i++)
    {
        fclose(LMO_Archives[i].file);
        MEM_Free(LMO_Archives[i].block, LMO_Archives[i].name);
        LMO_Archives[i] = LMO_Archive{};
    }
    LMO_ArchiveCount = 0;
    LMO_StepsDone = 0;
    LMO_TotalSteps = 0;
    LMO_LastFraction = 0.0f;
}

static void LMO_CollectName(const char* name, void* user)
{
    ((std::vector<std::string>*)user)->push_back(name);
}

/*
==================
LMO_FindArchives

Opens every archive of the current folder, in the order of their lower-cased names, so which
archive overrides which never depends on the file system.
==================
*/
bool LMO_FindArchives()
{
    LMO_Reset();
    std::vector<std::string> names;
    if (SYS_ListFiles(".", "lmo", LMO_CollectName, &names) <= 0)
        return true;
    for (const std::string& utf8 : names)
    {
        // Names longer than an archive's name field stay long here, so the opening skips them.
        char name[256];
        SYS_Utf8ToLatin1(utf8.c_str(), name, sizeof(name));
        size_t length = strlen(name);
        if (length <= 4 || strcasecmp(name + length - 3, "lmo") != 0)
            continue;
        if (!LMO_OpenArchive(name))
            return false;
    }
    return true;
}

/*
==================
LMO_FullPath

The path an archive named relative to the current folder is read from for the rest of the run.
==================
*/
static bool LMO_FullPath(const char* name, char* out, size_t size)
{
    char utf8[LMO_NAME_SIZE * 2];
    SYS_Latin1ToUtf8(name, utf8, sizeof(utf8));
    if (utf8[0] == '/')
        return (size_t)snprintf(out, size, "%s", utf8) < size;
    char folder[LMO_PATH_SIZE];
    if (!SYS_CurrentDir(folder, sizeof(folder)))
        return false;
    return (size_t)snprintf(out, size, "%s/%s", folder, utf8) < size;
}

static int64_t LMO_FileSize(FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    int64_t size = (int64_t)ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

/*
==================
LMO_ReadDirectory

Reads and checks the header and directory of an open archive file into a new tracked block.
Null for a wrong magic, a count or directory size that does not fit the file, an entry whose id
has no end or whose data lies outside the file, or a short read.
==================
*/
static uint8_t* LMO_ReadDirectory(FILE* file, const char* caller, int32_t* count)
{
    int64_t fileSize = LMO_FileSize(file);
    uint8_t header[LMO_HEADER_SIZE];
    int32_t dirSize = 0;
    if (fileSize < LMO_HEADER_SIZE || fread(header, 1, sizeof(header), file) != sizeof(header))
        return nullptr;
    LMO_Scramble(header);
    if (!LMO_CheckHeader(header, fileSize, count, &dirSize))
        return nullptr;

    uint8_t* block = (uint8_t*)MEM_Alloc((size_t)dirSize, caller);
    if (!block)
        return nullptr;
    int32_t again = 0, againSize = 0;
    bool ok = fseeko(file, 0, SEEK_SET) == 0 && fread(block, 1, (size_t)dirSize, file) == (size_t)dirSize;
    if (ok)
    {
        LMO_Scramble(block);
        ok = LMO_CheckHeader(block, fileSize, &again, &againSize) && again == *count &&
             againSize == dirSize &&
             LMO_CheckEntries((const LMO_Entry*)(block + LMO_HEADER_SIZE), *count, fileSize);
    }
    if (!ok)
    {
        MEM_Free(block, caller);
        return nullptr;
    }
    return block;
}

/*
==================
LMO_HasGameId

The archive's "TXT_GAMEID" text names this game.
==================
*/
static bool LMO_HasGameId(LMO_Archive* archive)
{
    char* text = LMO_LoadFrom("TXT_GAMEID", archive, false);
    if (!text)
        return false;
    bool ok = false;
    if (TOK_FindKey(text, "GAMEID"))
    {
        const char* word = TOK_ReadWord();
        ok = word && strcasecmp(word, "VORT") == 0;
    }
    TOK_End();
    return ok;
}

/*
==================
LMO_OpenArchive

Opens and checks one archive of the current folder. False stops start-up: a bad archive, a wrong
game id or one archive too many. A file that cannot be opened, or whose name does not fit, is
skipped.
==================
*/
bool LMO_OpenArchive(const char* name)
{
    if (LMO_ArchiveCount >= LMO_MAX_ARCHIVES)
        return APP_FatalError("LMO : Too many LMO files found !");
    if (!name || !name[0])
        return true;
    if (strlen(name) >= LMO_NAME_SIZE)
    {
        LOG_Print("LMO : Skipping %s : the name is longer than %d characters", name, LMO_NAME_SIZE - 1);
        return true;
    }

    LMO_Archive* archive = &LMO_Archives[LMO_ArchiveCount];
    *archive = LMO_Archive{};
    strcpy(archive->name, name);
    if (!LMO_FullPath(name, archive->path, sizeof(archive->path)))
        return true;
    FILE* file = fopen(archive->path, "rb");
    if (!file)
        return true;
    // Entries are read whole, straight into their buffers.
    setvbuf(file, nullptr, _IONBF, 0);
    int32_t count = 0;
    uint8_t* block = LMO_ReadDirectory(file, archive->name, &count);
    if (!block)
    {
        fclose(file);
        return APP_FatalError(LMO_NOT_MATCHING);
    }

    archive->file = file;
    archive->block = block;
    archive->entries = (LMO_Entry*)(block + LMO_HEADER_SIZE);
    archive->count = count;
    for (int i = 0; i < count; i++)
        archive->entries[i].loaded = 0;

    if (!LMO_HasGameId(archive))
    {
        APP_InvalidResources("Invalid LMO Files Found : LM89");
        fclose(file);
        MEM_Free(block, archive->name);
        *archive = LMO_Archive{};
        return false;
    }

    char mainName[LMO_NAME_SIZE];
    APP_Format(mainName, sizeof(mainName), "%s.lmo", APP_PRODUCT);
    archive->main = strcasecmp(name, mainName) == 0;
    if (archive->main)
        LMO_TotalSteps += count;
    LMO_ArchiveCount++;
    return true;
}

/*
==================
LMO_FindCID

The first entry, archives in opening order and entries in directory order, whose id equals cid
exactly. Either out pointer may be null.
==================
*/
bool LMO_FindCID(const char* cid, LMO_Archive** archive, LMO_Entry** entry)
{
    if (!cid)
        return false;
    for (int a = 0; a < LMO_ArchiveCount; a++)
    {
        LMO_Archive* ar = &LMO_Archives[a];
        for (int i = 0; i < ar->count; i++)
        {
            if (strcmp(ar->entries[i].cid, cid) == 0)
            {
                if (archive)
                    *archive = ar;
                if (entry)
                    *entry = &ar->entries[i];
                return true;
            }
        }
    }
    return false;
}

bool LMO_HasCID(const char* cid)
{
    return LMO_FindCID(cid, nullptr, nullptr);
}

char* LMO_LoadCID(const char* cid, bool once)
{
    LMO_Archive* archive;
    LMO_Entry* entry;
    if (!LMO_FindCID(cid, &archive, &entry))
        return nullptr;
    return LMO_ReadEntry(archive, entry, once);
}

char* LMO_LoadFrom(const char* cid, LMO_Archive* archive, bool once)
{
    if (!cid || !archive)
        return nullptr;
    for (int i = 0; i < archive->count; i++)
        if (strcmp(archive->entries[i].cid, cid) == 0)
            return LMO_ReadEntry(archive, &archive->entries[i], once);
    return nullptr;
}

/*
==================
LMO_FreeCurrent

Drops the current entry; its buffer is freed unless a load-once loader owns it.
==================
*/
void LMO_FreeCurrent()
{
    if (LMO_CurrentBuffer && !LMO_CurrentKeep)
        MEM_Free(LMO_CurrentBuffer, "LMO_FreeCurrent");
    strcpy(LMO_CurrentCID, "CID_NULL");
    LMO_CurrentBuffer = nullptr;
    LMO_CurrentSize = 0;
    LMO_CurrentKeep = false;
}

/*
==================
LMO_ReadEntry

Reads an entry whole into a new tracked buffer with a NUL after it, which becomes the current
entry. A load-once entry is given out only once; a short read (an archive cut short after it was
opened) gives null rather than a partly filled buffer. The archive's file stays open from its
opening, so the bulk load costs no more than reading the file once.
==================
*/
char* LMO_ReadEntry(LMO_Archive* archive, LMO_Entry* entry, bool once)
{
    LMO_FreeCurrent();
    if (!archive || !archive->file || !entry || entry->loaded)
        return nullptr;
    char* buffer = (char*)MEM_Alloc((size_t)entry->size + 1, entry->cid);
    bool ok = buffer && fseeko(archive->file, entry->offset, SEEK_SET) == 0 &&
              fread(buffer, 1, (size_t)entry->size, archive->file) == (size_t)entry->size;
    clearerr(archive->file);
    if (!ok)
    {
        if (buffer)
            MEM_Free(buffer, entry->cid);
        return nullptr;
    }
    if (once)
        entry->loaded = 1;
    buffer[entry->size] = 0;
    strcpy(LMO_CurrentCID, entry->cid);
    LMO_CurrentBuffer = buffer;
    LMO_CurrentSize = entry->size;
    LMO_CurrentKeep = once;
    return buffer;
}

void LMO_ClearLoaded(const char* cid)
{
    LMO_Entry* entry;
    if (LMO_FindCID(cid, nullptr, &entry))
        entry->loaded = 0;
}

// Read modes only: "r" with at most a "b" or "t" after it, in either case.
static bool LMO_IsReadMode(const char* mode)
{
    if (!mode || (mode[0] != 'r' && mode[0] != 'R'))
        return false;
    for (const char* c = mode + 1; *c; c++)
        if (!strchr("bBtT", *c))
            return false;
    return true;
}

/*
==================
LMO_OpenCID

A read-only stream over the entry alone: it starts at the entry's first byte and ends after its
last, so a reader that reads to the end of the stream reads just this entry. The current entry's
size becomes the entry's size.
==================
*/
FILE* LMO_OpenCID(const char* mode, const char* cid)
{
    if (!LMO_IsReadMode(mode))
    {
        APP_FatalError("LMO_OpenCID used with illegal permissions : %s", cid ? cid : "");
        return nullptr;
    }
    LMO_Archive* archive;
    LMO_Entry* entry;
    if (!LMO_FindCID(cid, &archive, &entry))
    {
        LOG_Print("LMO_OpenCID : Could Not Find The CID (%s)", cid ? cid : "");
        return nullptr;
    }
    FILE* stream = SLICE_Open(archive->path, entry->offset, entry->size);
    if (!stream)
    {
        LOG_Print("LMO_OpenCID : Could Load The Lmo (%s)", archive->name);
        return nullptr;
    }
    LMO_CurrentSize = entry->size;
    return stream;
}
