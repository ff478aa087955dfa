// Values of the program's registry key, stored in the registry file of the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>

bool REG_Create(const char* subKey);
bool REG_ReadDWORD(const char* name, int* value);
bool REG_WriteDWORD(const char* name, int value);
bool REG_ReadBool(const char* name, uint8_t* value);
bool REG_WriteBool(const char* name, bool value);
bool REG_ReadData(const char* name, void* buffer, size_t size);
bool REG_ReadFloat(const char* name, float* value);
bool REG_ReadWString(const char* name, char16_t* out, int limit);
bool REG_WriteWString(const char* name, const char16_t* text);
