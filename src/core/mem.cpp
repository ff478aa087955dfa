// Tracked heap blocks (caller names for the memory log, out of memory is fatal) and the frame
// allocator of chained 1024-byte blocks that every frame reuses.
#include "core/mem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/app.h"
#include "core/cfg.h"
#include "core/log.h"

enum
{
    MEM_F_ALIGN = 16
};

struct MEM_F_Buffer
{
    unsigned char* data;
    int used;
    MEM_F_Buffer* next;
    alignas(MEM_F_ALIGN) unsigned char bytes[MEM_F_BLOCK_SIZE];
};

static int s_liveBlocks;
static MEM_F_Buffer* s_firstBuffer;
static MEM_F_Buffer* s_currentBuffer;

/*
=====================
MEM_Alloc

A failed allocation goes to the fatal-error path, which ends the run; the caller gets null.
=====================
*/
void* MEM_Alloc(size_t size, const char* caller)
{
    void* block = malloc(size ? size : 1);
    if (!block)
    {
        if (caller)
            APP_FatalError("No Memory : ME1 : Size %llu : Caller \"%s\"", (unsigned long long)size, caller);
        else
            APP_FatalError("No Memory : ME0 : Size %llu", (unsigned long long)size);
        return nullptr;
    }
    s_liveBlocks++;
    if (CFG_LogMem)
    {
        if (caller)
            LOG_Print("%s allocated %llu bytes at %lld", caller, (unsigned long long)size,
                      (long long)(intptr_t)block);
        else
            LOG_Print("'Unknown' allocated %llu bytes at %lld", (unsigned long long)size,
                      (long long)(intptr_t)block);
    }
    return block;
}

/*
=====================
MEM_AllocZero
=====================
*/
void* MEM_AllocZero(size_t size, const char* caller)
{
    void* block = MEM_Alloc(size, caller);
    if (block)
        memset(block, 0, size);
    return block;
}

/*
=====================
MEM_Free
=====================
*/
void MEM_Free(void* block, const char* caller)
{
    if (!block)
    {
        if (CFG_LogMem)
        {
            if (caller)
                LOG_Fatal("%s : Cannot free NULL memory", caller);
            else
                LOG_Fatal("Cannot free NULL memory");
        }
        return;
    }
    if (CFG_LogMem)
    {
        if (caller)
            LOG_Print("%s freed %lld", caller, (long long)(intptr_t)block);
        else
            LOG_Print("'Unknown' freed at %lld", (long long)(intptr_t)block);
    }
    s_liveBlocks--;
    free(block);
}

/*
=====================
MEM_StrDup

An empty text has no copy.
=====================
*/
char* MEM_StrDup(const char* text)
{
    if (!text || !text[0])
        return nullptr;
    size_t length = strlen(text);
    char* copy = (char*)MEM_AllocZero(length + 1, nullptr);
    if (copy)
        memcpy(copy, text, length + 1);
    return copy;
}

/*
=====================
MEM_WStrDup
=====================
*/
char16_t* MEM_WStrDup(const char16_t* text)
{
    if (!text || !text[0])
        return nullptr;
    size_t length = 0;
    while (text[length])
        length++;
    char16_t* copy = (char16_t*)MEM_AllocZero(2 * (length + 1), nullptr);
    if (copy)
        memcpy(copy, text, 2 * (length + 1));
    return copy;
}

int MEM_LiveBlocks()
{
    return s_liveBlocks;
}

/*
=====================
MEM_F_NewBuffer
=====================
*/
static MEM_F_Buffer* MEM_F_NewBuffer(MEM_F_Buffer* previous)
{
    MEM_F_Buffer* buffer = (MEM_F_Buffer*)MEM_Alloc(sizeof(MEM_F_Buffer), "New MEM_F_Buffer");
    if (!buffer)
        return nullptr;
    buffer->data = buffer->bytes;
    buffer->used = 0;
    buffer->next = nullptr;
    if (previous)
        previous->next = buffer;
    return buffer;
}

/*
=====================
MEM_F_Init
=====================
*/
void MEM_F_Init()
{
    if (s_firstBuffer)
        return;
    s_firstBuffer = MEM_F_NewBuffer(nullptr);
    s_currentBuffer = s_firstBuffer;
}

/*
=====================
MEM_F_Reset

Start of a frame: every block is empty again and filling starts at the first.
=====================
*/
void MEM_F_Reset()
{
    for (MEM_F_Buffer* buffer = s_firstBuffer; buffer; buffer = buffer->next)
        buffer->used = 0;
    s_currentBuffer = s_firstBuffer;
}

/*
=====================
MEM_F_Alloc

Each request starts 16-byte aligned within its block (so that batched vertices and records
are properly aligned); the size itself is not rounded, so 1023 bytes fit an empty block. A
request never spans two blocks.
=====================
*/
void* MEM_F_Alloc(int size)
{
    if (size >= MEM_F_BLOCK_SIZE)
    {
        LOG_Fatal("MEM_F_Alloc : Trying to allocate too much at once");
        return nullptr;
    }
    if (size <= 0)
        return nullptr;
    if (!s_firstBuffer)
        MEM_F_Init();
    if (!s_currentBuffer)
        return nullptr;

    int start = (s_currentBuffer->used + MEM_F_ALIGN - 1) & ~(MEM_F_ALIGN - 1);
    if (start + size >= MEM_F_BLOCK_SIZE)
    {
        MEM_F_Buffer* next = s_currentBuffer->next;
        if (!next)
            next = MEM_F_NewBuffer(s_currentBuffer);
        if (!next)
            return nullptr;
        s_currentBuffer = next;
        start = 0;
    }
    s_currentBuffer->used = start + size;
    return s_currentBuffer->data + start;
}
