// Content archives: the ".lmo" files of the current folder, entries found by content id, read
// whole (with the load-once rule) or as a stream that ends with the entry, the content-type
// table and the bulk load with its loading bar.
#pragma once
#include <cstdint>
#include <cstdio>
#include "core/lmo_format.h"

enum
{
    LMO_MAX_ARCHIVES = 10,
    LMO_NAME_SIZE = 64,      // an archive's file name: at most 63 characters
    LMO_PATH_SIZE = 2048,    // the full path an archive is read from (UTF-8)
    LMO_MAX_FILE_TYPES = 40, // rows of the content-type table, the end row included
};

// A loader of the content-type table gets the entry just read: its content id, its data (with a
// NUL after it) and its size. A load-once loader owns the data for the rest of the run.
typedef void (*LMO_Loader)(const char* cid, void* data, int size);

struct LMO_Archive
{
    char name[LMO_NAME_SIZE]; // as listed in the current folder
    char path[LMO_PATH_SIZE]; // the same file, fixed when it was opened
    FILE* file;               // kept open for the entries' reads
    uint8_t* block;           // the directory block: header and entries, for the whole run
    LMO_Entry* entries;       // block + LMO_HEADER_SIZE
    int count;
    bool main; // named after the product
};

struct LMO_FileType
{
    const char* prefix; // three characters; null ends the table
    LMO_Loader loader;  // null: the entries are only counted
    bool once;
};

// The open archives, in opening order.
extern LMO_Archive LMO_Archives[LMO_MAX_ARCHIVES];
extern int LMO_ArchiveCount;
// The content-type table in bulk-load order.
extern LMO_FileType LMO_FileTypes[LMO_MAX_FILE_TYPES];
// The entry read last ("CID_NULL" when none): its buffer, size and whether its loader keeps it.
extern char LMO_CurrentCID[LMO_CID_SIZE];
extern char* LMO_CurrentBuffer;
extern int LMO_CurrentSize;
extern bool LMO_CurrentKeep;
// Bulk-load progress.
extern int LMO_StepsDone;
extern int LMO_TotalSteps;
extern float LMO_LastFraction;

bool LMO_FindArchives();
bool LMO_OpenArchive(const char* name);
void LMO_AddFileType(const char* prefix, LMO_Loader loader, bool once);
bool LMO_FindCID(const char* cid, LMO_Archive** archive, LMO_Entry** entry);
bool LMO_HasCID(const char* cid);
char* LMO_LoadCID(const char* cid, bool once);
char* LMO_LoadFrom(const char* cid, LMO_Archive* archive, bool once);
char* LMO_ReadEntry(LMO_Archive* archive, LMO_Entry* entry, bool once);
void LMO_FreeCurrent();
void LMO_ClearLoaded(const char* cid);
FILE* LMO_OpenCID(const char* mode, const char* cid);
bool LMO_LoadAll();
bool LMO_LoadType(const char* prefix, LMO_Loader loader, bool once);

// The loaders of the table's rows belong to the modules above the archives; start-up hands each
// row its loader by prefix (false when no row has it), and the hooks of the bulk load: the
// loading screen before the first entry and at each step, and the material definitions parsed
// at the marker row and listed at the end.
bool LMO_SetLoader(const char* prefix, LMO_Loader loader);
void LMO_SetLoadingHooks(void (*start)(), void (*progress)(float fraction, uint8_t quiet));
void LMO_SetMaterialHooks(void (*parseAll)(), void (*logIds)());
