// Read-only streams over one byte range of a file, built on the C library's custom streams.
#include "platform/slice.h"

#include <cerrno>
#include <cstdlib>
#include <sys/types.h>

// Presents one byte range of a file as an ordinary read-only stdio stream. SLICE_Open puts the
// file and its range in a heap state, which the stream hands to the callbacks as their cookie.
// Seeking only moves the logical position; the next read brings the real file position into step,
// and closing the stream closes the file and frees the state.
struct SLICE_State
{
    FILE* file;
    int64_t start;
    int64_t size;
    int64_t pos;     // from the start of the range
    int64_t filePos; // where the file's own position is, -1 when unknown
};

static ssize_t SLICE_Read(void* cookie, char* buffer, size_t count)
{
    SLICE_State* s = (SLICE_State*)cookie;
    if (s->pos >= s->size)
        return 0;
    int64_t left = s->size - s->pos;
    if ((int64_t)count > left)
        count = (size_t)left;
    // Sequential reads skip the seek. The initial filePos of -1 matches no position, so the first
    // read with data left seeks to the start of the range.
    if (s->filePos != s->start + s->pos)
    {
        if (fseeko(s->file, (off_t)(s->start + s->pos), SEEK_SET) != 0)
            return -1;
        s->filePos = s->start + s->pos;
    }
    size_t got = fread(buffer, 1, count, s->file);
    s->pos += (int64_t)got;
    s->filePos += (int64_t)got;
    if (got == 0 && ferror(s->file))
        return -1;
    return (ssize_t)got;
}

static int SLICE_Seek(void* cookie, off64_t* offset, int whence)
{
    SLICE_State* s = (SLICE_State*)cookie;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
    {
        errno = EINVAL;
        return -1;
    }
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : s->size;
    int64_t target = base + (int64_t)*offset;
    if (target < 0)
    {
        errno = EINVAL;
        return -1;
    }
    // A target past the end is accepted; reads there return 0, as at end of file.
    s->pos = target;
    *offset = (off64_t)target;
    return 0;
}

static int SLICE_Close(void* cookie)
{
    SLICE_State* s = (SLICE_State*)cookie;
    int result = fclose(s->file);
    free(s);
    return result;
}

/*
==================
SLICE_Open
==================
*/
FILE* SLICE_Open(const char* path, int64_t offset, int64_t size)
{
    if (!path || offset < 0 || size < 0)
        return nullptr;
    FILE* file = fopen(path, "rb");
    if (!file)
        return nullptr;
    SLICE_State* s = (SLICE_State*)malloc(sizeof(SLICE_State));
    if (!s)
    {
        fclose(file);
        return nullptr;
    }
    *s = { file, offset, size, 0, -1 };
    cookie_io_functions_t functions = { SLICE_Read, nullptr, SLICE_Seek, SLICE_Close };
    FILE* stream = fopencookie(s, "r", functions);
    // Without a stream SLICE_Close will not run, so file and state are released here.
    if (!stream)
    {
        fclose(file);
        free(s);
    }
    return stream;
}
