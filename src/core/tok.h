// Token text: one text at a time, read or written: words, "#" keys, quoted strings, wide
// strings as code lists, integers, booleans and floats; the byte scramble of stored files.
#pragma once

enum
{
    TOK_WORD_SIZE = 512
};

void TOK_BeginMem(const char* text, bool commaMode);
bool TOK_BeginFile(const char16_t* path, bool commaMode);
// Writing: a text of at most size - 1 bytes; an item that no longer fits is left out whole.
void TOK_BeginWrite(const char16_t* path, int size);
// Ends the current text; a written one is saved whole. False when that save failed.
bool TOK_End();
bool TOK_FindKey(const char* text, const char* key);
// The readers fill the caller's buffer of size characters (with its terminator), or a shared
// buffer of TOK_WORD_SIZE that the next read overwrites; a longer item is cut to fit and read
// past whole.
char* TOK_ReadWord(char* buffer = nullptr, int size = TOK_WORD_SIZE);
char* TOK_ReadString(char* buffer = nullptr, int size = TOK_WORD_SIZE);
char16_t* TOK_ReadWString(char16_t* buffer = nullptr, int size = TOK_WORD_SIZE);
int TOK_ReadInt();
bool TOK_ReadBool();
float TOK_ReadFloat();
void TOK_SkipLine(); // moves past the rest of the current line
void TOK_Unscramble();

void TOK_WriteWord(const char* word);
void TOK_WriteString(const char* text);
void TOK_WriteWString(const char16_t* text);
void TOK_WriteInt(int value);
void TOK_WriteBool(bool value);
void TOK_WriteFloat(float value, int decimals);
void TOK_Scramble();
