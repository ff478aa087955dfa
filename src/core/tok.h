// Token text: one text at a time, read or written: words, "#" keys, quoted strings, wide
// strings as code lists, integers, booleans and floats; the byte scramble of stored files.
#pragma once

enum { TOK_WORD_SIZE = 512 };

void TOK_BeginMem(const char* text, bool commaMode);
bool TOK_BeginFile(const char16_t* path, bool commaMode);
void TOK_BeginWrite(const char16_t* path, int size);
void TOK_End();
bool TOK_FindKey(const char* text, const char* key);
char* TOK_ReadWord(char* buffer = nullptr);
char* TOK_ReadString(char* buffer = nullptr);
char16_t* TOK_ReadWString(char16_t* buffer = nullptr);
int TOK_ReadInt();
bool TOK_ReadBool();
float TOK_ReadFloat();
void TOK_SkipLine();
void TOK_Unscramble();

void TOK_WriteWord(const char* word);
void TOK_WriteString(const char* text);
void TOK_WriteWString(const char16_t* text);
void TOK_WriteInt(int value);
void TOK_WriteBool(bool value);
void TOK_WriteFloat(float value, int decimals);
void TOK_Scramble();
