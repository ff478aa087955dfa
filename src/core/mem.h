// Tracked heap blocks with the caller's name, and the frame allocator: chained 1024-byte blocks
// handed out during one frame and all reused after the reset at the start of the next.
#pragma once
#include <cstddef>

enum
{
    MEM_F_BLOCK_SIZE = 1024
};

void* MEM_Alloc(size_t size, const char* caller);
void* MEM_AllocZero(size_t size, const char* caller);
void MEM_Free(void* block, const char* caller);
char* MEM_StrDup(const char* text);
char16_t* MEM_WStrDup(const char16_t* text);
int MEM_LiveBlocks(); // tracked blocks not yet freed (for tests and the shutdown log)

void MEM_F_Init();
void MEM_F_Reset();
void* MEM_F_Alloc(int size);
