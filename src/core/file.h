// Files on wide folder and file names: joining, opening, loading and saving whole files.
#pragma once
#include <cstdio>
#include <cstddef>

const char16_t* FILE_Path(const char16_t* folder, const char16_t* name);
FILE* FILE_Open(const char* mode, const char16_t* folder, const char16_t* name);
void FILE_Close(FILE* stream);
bool FILE_Exists(const char16_t* folder, const char16_t* name);
void* FILE_Load(const char16_t* folder, const char16_t* name, int* size);
// Replaces the file whole or not at all (temporary file, sync, rename); false, logged, with the
// old file kept, when it cannot be written.
bool FILE_Save(const char16_t* folder, const char16_t* name, const void* data, int size);
// Removes "<name>.tmp<pid>" files left in a folder by saves whose process no longer runs.
int FILE_RemoveStaleTemps(const char16_t* folder);
bool FILE_Delete(const char16_t* folder, const char16_t* name);
bool FILE_MakeDir(const char16_t* folder, const char16_t* name);
// Reads a quoted string from a stream into a buffer of size bytes (cut to fit).
void FILE_ReadQuoted(FILE* stream, char* buffer, int size);
void FILE_ReadQuotedW(FILE* stream, char16_t* buffer, int count);
// A wide path as the system's UTF-8 form.
void FILE_ToSystem(const char16_t* path, char* out, size_t size);
