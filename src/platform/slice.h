// Read-only streams over one byte range of a file: reading stops at the end of the range, and
// positions count from its start.
#pragma once
#include <cstdint>
#include <cstdio>

// Opens the range [offset, offset + size) of the file at a UTF-8 path; null when the file cannot
// be opened or the range is negative. The caller closes the stream with fclose.
FILE* SLICE_Open(const char* path, int64_t offset, int64_t size);
