// The language file: reading it into the sorted entry table, id look-ups, the text parameters,
// case changes, the characters a name may hold and the narrow/wide conversions.
#include "ui/txt.h"

#include <algorithm>
#include <cstring>

#include "core/app.h"
#include "core/file.h"
#include "core/key.h"
#include "core/lmo.h"
#include "core/log.h"
#include "core/mem.h"

TXT_Entry* TXT_Entries;
int TXT_EntryCount;
int TXT_LanguageId;
uint8_t TXT_LooseLanguage;
char16_t TXT_Params[TXT_PARAM_COUNT][TXT_PARAM_SIZE];

static int txt_Capacity;  // entries the table holds
static int txt_PairCount; // "T_" pairs counted in the main file
static TXT_Entry* txt_FirstLetter[256];
static char16_t* txt_Upper; // tracked "Uppercase Table"
static char16_t* txt_Lower; // tracked "Lowercase Table"
static char16_t txt_Result[TXT_RESULT_SIZE];
static char16_t txt_ExpandSource[TXT_RESULT_SIZE];
static char16_t txt_WideTemp[TXT_TEMP_SIZE];
static char txt_NarrowTemp[TXT_TEMP_SIZE];
static char16_t txt_Line[TXT_LINE_SIZE];

static const char16_t txt_LooseName[] = u"Language.txt";

// Small letters with their capitals, grouped by the languages they serve; a pair that two
// languages share stands in both groups.
static const char16_t txt_CasePairs[][2] = {
    // English
    { u'a', u'A' },
    { u'b', u'B' },
    { u'c', u'C' },
    { u'd', u'D' },
    { u'e', u'E' },
    { u'f', u'F' },
    { u'g', u'G' },
    { u'h', u'H' },
    { u'i', u'I' },
    { u'j', u'J' },
    { u'k', u'K' },
    { u'l', u'L' },
    { u'm', u'M' },
    { u'n', u'N' },
    { u'o', u'O' },
    { u'p', u'P' },
    { u'q', u'Q' },
    { u'r', u'R' },
    { u's', u'S' },
    { u't', u'T' },
    { u'u', u'U' },
    { u'v', u'V' },
    { u'w', u'W' },
    { u'x', u'X' },
    { u'y', u'Y' },
    { u'z', u'Z' },
    // French
    { u'à', u'À' },
    { u'â', u'Â' },
    { u'ç', u'Ç' },
    { u'é', u'É' },
    { u'è', u'È' },
    { u'ê', u'Ê' },
    { u'ë', u'Ë' },
    { u'î', u'Î' },
    { u'ï', u'Ï' },
    { u'ô', u'Ô' },
    { u'û', u'Û' },
    { u'ù', u'Ù' },
    { u'ü', u'Ü' },
    { u'ÿ', u'Ÿ' },
    // German
    { u'ä', u'Ä' },
    { u'ö', u'Ö' },
    { u'ü', u'Ü' },
    // Russian
    { u'а', u'А' },
    { u'б', u'Б' },
    { u'в', u'В' },
    { u'г', u'Г' },
    { u'д', u'Д' },
    { u'е', u'Е' },
    { u'ж', u'Ж' },
    { u'з', u'З' },
    { u'и', u'И' },
    { u'й', u'Й' },
    { u'к', u'К' },
    { u'л', u'Л' },
    { u'м', u'М' },
    { u'н', u'Н' },
    { u'о', u'О' },
    { u'п', u'П' },
    { u'р', u'Р' },
    { u'с', u'С' },
    { u'т', u'Т' },
    { u'у', u'У' },
    { u'ф', u'Ф' },
    { u'х', u'Х' },
    { u'ц', u'Ц' },
    { u'ч', u'Ч' },
    { u'ш', u'Ш' },
    { u'щ', u'Щ' },
    { u'ъ', u'Ъ' },
    { u'ы', u'Ы' },
    { u'ь', u'Ь' },
    { u'э', u'Э' },
    { u'ю', u'Ю' },
    { u'я', u'Я' },
    { u'ё', u'Ё' },
    // Spanish
    { u'ñ', u'Ñ' },
    { u'á', u'Á' },
    { u'é', u'É' },
    { u'í', u'Í' },
    { u'ó', u'Ó' },
    { u'ú', u'Ú' },
    { u'ü', u'Ü' },
    // Swedish
    { u'å', u'Å' },
    { u'ä', u'Ä' },
    { u'ö', u'Ö' },
    // Danish and Norwegian
    { u'æ', u'Æ' },
    { u'ø', u'Ø' },
    { u'å', u'Å' },
    // Portuguese
    { u'ã', u'Ã' },
    { u'õ', u'Õ' },
    { u'á', u'Á' },
    { u'â', u'Â' },
    { u'ç', u'Ç' },
    { u'é', u'É' },
    { u'ê', u'Ê' },
    { u'í', u'Í' },
    { u'ó', u'Ó' },
    { u'ô', u'Ô' },
    { u'ú', u'Ú' },
    // Dutch
    { u'ĳ', u'Ĳ' },
    { u'ë', u'Ë' },
    { u'ï', u'Ï' },
};

// The characters a name may hold.
static const char16_t txt_NameChars[] = u" !$&'()+,-./:;=?_@\"\\"
                                        u"0123456789"
                                        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                        u"¡«»¿"
                                        u"ÀÁÂÃÄÅÆÇÈÉÊËÍÎÏÑÓÔÕÖØÙÚÛÜß"
                                        u"àáâãäåæçèéêëíîïñóôõöøùúûüÿ"
                                        u"ĲĳœŸ"
                                        u"ЁАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяё"
                                        u"‘’“”„…";

// The characters refused where a name becomes a file name.
static const char16_t txt_FileNameExclusions[] = u"\\/:*?<>|\"‘’“”„…";

static const struct
{
    char code[3];
    int id;
} txt_Languages[] = {
    { "EN", 0 }, { "GE", 1 }, { "FR", 2 }, { "SP", 3 }, { "IT", 4 },
    { "DU", 5 }, { "BR", 6 }, { "SW", 7 }, { "DA", 8 }, { "RU", 9 },
};

/*
==================
Small wide-text helpers
==================
*/
int TXT_Length(const char16_t* text)
{
    int n = 0;
    if (text)
        while (text[n])
            n++;
    return n;
}

static char16_t txt_FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? (char16_t)(c + 32) : c;
}

// Compares two ids with ASCII letters folded to small.
static int txt_CompareIds(const char16_t* a, const char16_t* b)
{
    for (;; a++, b++)
    {
        char16_t ca = txt_FoldAscii(*a), cb = txt_FoldAscii(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

static bool txt_InList(const char16_t* list, int c)
{
    for (; *list; list++)
        if (*list == c)
            return true;
    return false;
}

/*
==================
TXT_ToWide / TXT_ToNarrow / TXT_CopyWide
==================
*/
void TXT_ToWide(const char* src, char16_t* dst, int count)
{
    if (!dst || count <= 0)
        return;
    int n = 0;
    if (src)
        for (; src[n] && n < count - 1; n++)
            dst[n] = (unsigned char)src[n];
    dst[n] = 0;
}

void TXT_ToNarrow(const char16_t* src, char* dst, int count)
{
    if (!dst || count <= 0)
        return;
    int n = 0;
    if (src)
        for (; *src && n < count - 1; src++)
            if (*src < 256)
                dst[n++] = (char)*src;
    dst[n] = 0;
}

void TXT_CopyWide(const char16_t* src, char16_t* dst, int count)
{
    if (!dst || count <= 0)
        return;
    int n = 0;
    if (src)
        for (; src[n] && n < count - 1; n++)
            dst[n] = src[n];
    dst[n] = 0;
}

const char16_t* TXT_ToWideTemp(const char* text)
{
    TXT_ToWide(text, txt_WideTemp);
    return txt_WideTemp;
}

const char* TXT_ToNarrowTemp(const char16_t* text)
{
    TXT_ToNarrow(text, txt_NarrowTemp);
    return txt_NarrowTemp;
}

/*
==================
TXT_IsNameChar

The character itself when a name may hold it (and, unless file-name characters are allowed, it
is not one a file name refuses); else 0.
==================
*/
char16_t TXT_IsNameChar(int c, bool allowFileChars)
{
    if (c <= 0 || c > 0xFFFF || !txt_InList(txt_NameChars, c))
        return 0;
    if (!allowFileChars && txt_InList(txt_FileNameExclusions, c))
        return 0;
    return (char16_t)c;
}

/*
==================
TXT_ChangeCase

Mode 1 upper case, 2 capitals at the start and after each blank with small letters elsewhere,
3 lower case; other modes change nothing. Returns the length.
==================
*/
int TXT_ChangeCase(char16_t* text, int mode)
{
    if (!text)
        return 0;
    int n = TXT_Length(text);
    if (mode < 1 || mode > 3 || !txt_Upper || !txt_Lower)
        return n;
    for (int i = 0; i < n; i++)
    {
        const char16_t* table = txt_Lower;
        if (mode == 1 || (mode == 2 && (i == 0 || text[i - 1] == u' ')))
            table = txt_Upper;
        char16_t c = text[i];
        if (c < TXT_CASE_TABLE_SIZE && table[c])
            text[i] = table[c];
    }
    return n;
}

int TXT_ChangeCaseA(char* text, int mode)
{
    if (!text)
        return 0;
    if (mode < 1 || mode > 3 || !txt_Upper || !txt_Lower)
        return (int)strlen(text);
    // Each byte is widened, changed and written back; a result at or above 256 has no narrow
    // form and is dropped, so the text never grows.
    int n = 0;
    bool afterBlank = true;
    for (const char* p = text; *p; p++)
    {
        char16_t c = (unsigned char)*p;
        const char16_t* table = (mode == 1 || (mode == 2 && afterBlank)) ? txt_Upper : txt_Lower;
        afterBlank = c == u' ';
        if (table[c])
            c = table[c];
        if (c < 256)
            text[n++] = (char)c;
    }
    text[n] = 0;
    return n;
}

static void txt_BuildCaseTables()
{
    MEM_Free(txt_Upper, "Uppercase Table");
    MEM_Free(txt_Lower, "Lowercase Table");
    txt_Upper = (char16_t*)MEM_AllocZero(TXT_CASE_TABLE_SIZE * sizeof(char16_t), "Uppercase Table");
    txt_Lower = (char16_t*)MEM_AllocZero(TXT_CASE_TABLE_SIZE * sizeof(char16_t), "Lowercase Table");
    if (!txt_Upper || !txt_Lower)
        return;
    for (const auto& pair : txt_CasePairs)
    {
        txt_Upper[pair[0]] = pair[1];
        txt_Lower[pair[1]] = pair[0];
    }
}

/*
==================
TXT_CheckBOM / TXT_ReadChar
==================
*/
bool TXT_CheckBOM(FILE* stream)
{
    if (!stream)
        return false;
    return fgetc(stream) == 0xEF && fgetc(stream) == 0xBB && fgetc(stream) == 0xBF;
}

// One character decoded from UTF-8; -1 at the end, for a NUL and for a lead byte that is not
// UTF-8. Continuation bytes are not checked; a character above U+FFFF keeps its low 16 bits.
int TXT_ReadChar(FILE* stream)
{
    int c = fgetc(stream);
    if (c == EOF)
        return -1;
    int more, code;
    if (c < 0x80)
        more = 0, code = c;
    else if ((c & 0xE0) == 0xC0)
        more = 1, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        more = 2, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        more = 3, code = c & 0x07;
    else
        return -1;
    for (int i = 0; i < more; i++)
    {
        int d = fgetc(stream);
        if (d == EOF)
            return -1;
        code = (code << 6) | (d & 0x3F);
    }
    code &= 0xFFFF;
    return code ? code : -1;
}

/*
==================
Entry table
==================
*/
void TXT_FreeLanguage()
{
    if (TXT_Entries)
    {
        for (int i = 0; i < txt_Capacity; i++)
            if (TXT_Entries[i].text)
                MEM_Free(TXT_Entries[i].text, "Language Entry");
        MEM_Free(TXT_Entries, "Language Entry Table");
    }
    TXT_Entries = nullptr;
    TXT_EntryCount = 0;
    txt_Capacity = 0;
    txt_PairCount = 0;
    memset(txt_FirstLetter, 0, sizeof(txt_FirstLetter));
}

static int txt_CountPairs(const char* data, int size)
{
    int pairs = 0;
    for (int i = 0; i + 1 < size; i++)
        if (data[i] == 'T' && data[i + 1] == '_')
            pairs++;
    return pairs;
}

static char16_t* txt_CopyText(const char16_t* text, int length)
{
    char16_t* copy = (char16_t*)MEM_Alloc((length + 1) * sizeof(char16_t), "Language Entry");
    if (copy)
    {
        memcpy(copy, text, length * sizeof(char16_t));
        copy[length] = 0;
    }
    return copy;
}

// Stores one entry read from the file; false ends the reading.
static bool txt_StoreEntry(const char16_t* id, const char16_t* text, int length, bool override)
{
    if (!override)
    {
        if (TXT_EntryCount >= txt_PairCount || TXT_EntryCount >= txt_Capacity)
        {
            APP_FatalError("Read too many language entries");
            return false;
        }
        TXT_Entry* e = &TXT_Entries[TXT_EntryCount];
        e->text = txt_CopyText(text, length);
        if (!e->text)
            return false;
        memcpy(e->id, id, sizeof(e->id));
        TXT_EntryCount++;
        return true;
    }
    for (int i = 0; i < TXT_EntryCount; i++)
    {
        TXT_Entry* e = &TXT_Entries[i];
        if (e->text && txt_CompareIds(e->id, id) == 0)
        {
            char16_t* copy = txt_CopyText(text, length);
            if (!copy)
                return false;
            MEM_Free(e->text, "Language Entry");
            e->text = copy;
            return true;
        }
    }
    APP_FatalError("Could not find a language entry : %S", id);
    return false;
}

/*
==================
TXT_ReadLanguageStream

Outside an entry "/" starts a comment to the line end and "T_" starts an entry; everything else
is skipped. An entry is its id up to a blank or tab, anything up to the first double quote, and
the rest of that line cut at its last double quote. The stream ends the reading; an entry cut off
by the end keeps what a complete line would give.
==================
*/
void TXT_ReadLanguageStream(FILE* stream, bool override)
{
    if (!stream || !TXT_Entries)
        return;
    for (;;)
    {
        int c = TXT_ReadChar(stream);
        if (c < 0)
            return;
        if (c == '/')
        {
            do
                c = TXT_ReadChar(stream);
            while (c >= 0 && c != '\n' && c != '\r');
            if (c < 0)
                return;
            continue;
        }
        if (c != 'T')
            continue;
        c = TXT_ReadChar(stream);
        if (c < 0)
            return;
        if (c != '_')
            continue;

        // The id: ASCII, kept as low bytes, cut at 15 characters.
        char16_t id[TXT_ID_SIZE] = {};
        int idLength = 0;
        for (;;)
        {
            c = TXT_ReadChar(stream);
            if (c < 0)
                return;
            if (c == ' ' || c == '\t')
                break;
            if (idLength < TXT_ID_SIZE - 1)
                id[idLength++] = (char16_t)(c & 0xFF);
        }
        do
            c = TXT_ReadChar(stream);
        while (c >= 0 && c != '"');
        if (c < 0)
            return;

        // The text: the rest of the line, cut at its last double quote.
        int length = 0, lastQuote = -1;
        bool ended = false, quoteBeyond = false;
        for (;;)
        {
            c = TXT_ReadChar(stream);
            if (c < 0)
            {
                ended = true;
                break;
            }
            if (c == '\n' || c == '\r')
                break;
            if (length < TXT_LINE_SIZE - 1)
            {
                if (c == '"')
                    lastQuote = length;
                txt_Line[length++] = (char16_t)c;
            }
            else if (c == '"')
                quoteBeyond = true;
        }
        // A line longer than the line buffer is cut at the buffer's end when its last double
        // quote lies beyond it.
        if (quoteBeyond)
            lastQuote = length;
        if (lastQuote < 0)
        {
            APP_FatalError("Invalid String Detected : %S", id);
            return;
        }
        if (!txt_StoreEntry(id, txt_Line, lastQuote, override) || ended)
            return;
    }
}

/*
==================
TXT_ReadLanguage
==================
*/
void TXT_ReadLanguage(const char* cid, bool override)
{
    FILE* stream = nullptr;
    if (override)
    {
        if (!LMO_HasCID(cid))
            return;
        stream = LMO_OpenCID("rb", cid);
        if (!stream)
            return;
    }
    else
    {
        if (!TXT_LooseLanguage)
            stream = LMO_OpenCID("rb", cid);
        else
            stream = FILE_Open("rb", APP_InstallDir, txt_LooseName);
        if (!stream)
        {
            APP_FatalError("Unable to open language file.");
            return;
        }
    }
    if (!TXT_CheckBOM(stream))
        APP_FatalError("Language file is not UTF8.");
    else
        TXT_ReadLanguageStream(stream, override);
    fclose(stream);
}

static void txt_SortAndIndex()
{
    // Stable, so entries with equal ids keep their file order and the first one is found.
    std::stable_sort(TXT_Entries, TXT_Entries + TXT_EntryCount,
                     [](const TXT_Entry& a, const TXT_Entry& b) { return txt_CompareIds(a.id, b.id) < 0; });
    memset(&TXT_Entries[TXT_EntryCount], 0, sizeof(TXT_Entry));
    int real = TXT_EntryCount;
    TXT_EntryCount++;
    memset(txt_FirstLetter, 0, sizeof(txt_FirstLetter));
    for (int i = 0; i < real; i++)
    {
        char16_t first = TXT_Entries[i].id[0];
        if (first < 256 && !txt_FirstLetter[first])
            txt_FirstLetter[first] = &TXT_Entries[i];
    }
}

static void txt_SetLanguageId()
{
    int modifiers = KEY_Modifiers;
    KEY_Modifiers = 0;
    const char16_t* text = TXT_Get(u"T_LANGUAGE");
    KEY_Modifiers = modifiers;
    if (!text || !text[0])
        return;
    for (const auto& l : txt_Languages)
        if (text[0] == (char16_t)l.code[0] && text[1] == (char16_t)l.code[1])
            TXT_LanguageId = l.id;
}

/*
==================
TXT_LoadLanguage

The main file from the archives, else the loose Language.txt of the install folder; then the
override from the archives; then the sorted table, its index, the language id and the case
tables.
==================
*/
void TXT_LoadLanguage()
{
    TXT_FreeLanguage();
    TXT_LooseLanguage = 0;

    int size = 0;
    const char* data = (const char*)LMO_LoadCID("TXT_LANGUAGE", false);
    char* loose = nullptr;
    if (data)
        size = LMO_CurrentSize;
    else
    {
        loose = (char*)FILE_Load(APP_InstallDir, txt_LooseName, &size);
        if (!loose)
        {
            LOG_Fatal("Could not find main language file.");
            APP_Failed = 1;
            APP_Quit = 1;
            return;
        }
        TXT_LooseLanguage = 1;
        data = loose;
    }
    txt_PairCount = txt_CountPairs(data, size);
    if (loose)
        MEM_Free(loose, "FILE_Load");
    else
        LMO_FreeCurrent();

    txt_Capacity = txt_PairCount + TXT_SPARE_ENTRIES;
    TXT_Entries = (TXT_Entry*)MEM_AllocZero(sizeof(TXT_Entry) * txt_Capacity, "Language Entry Table");
    if (!TXT_Entries)
    {
        txt_Capacity = 0;
        return;
    }
    TXT_ReadLanguage("TXT_LANGUAGE", false);
    TXT_ReadLanguage("TXT_LANGUAGEEX", true);
    txt_SortAndIndex();
    txt_SetLanguageId();
    txt_BuildCaseTables();
}

/*
==================
TXT_FindEntry
==================
*/
TXT_Entry* TXT_FindEntry(const char16_t* text)
{
    if (!text || text[0] != u'T' || text[1] != u'_' || !TXT_Entries)
        return nullptr;
    const char16_t* id = text + 2;
    char16_t first = id[0];
    if (first >= 256)
        return nullptr;
    TXT_Entry* e = txt_FirstLetter[first];
    if (!e)
        return nullptr;
    TXT_Entry* end = TXT_Entries + TXT_EntryCount;
    for (; e < end && e->text && e->id[0] == first; e++)
        if (txt_CompareIds(e->id, id) == 0)
            return e;
    return nullptr;
}

/*
==================
TXT_ExpandParams

"~N" becomes parameter N, "~~" stays as it is, "~" before anything else is an ordinary
character. The copy is cut to the result buffer.
==================
*/
const char16_t* TXT_ExpandParams(const char16_t* text)
{
    if (!text)
        return nullptr;
    // The source may be the result of the previous call.
    if (text >= txt_Result && text < txt_Result + TXT_RESULT_SIZE)
    {
        TXT_CopyWide(text, txt_ExpandSource);
        text = txt_ExpandSource;
    }
    int n = 0;
    const int room = TXT_RESULT_SIZE - 1;
    while (*text && n < room)
    {
        if (text[0] == u'~' && text[1] >= u'0' && text[1] <= u'9')
        {
            for (const char16_t* p = TXT_Params[text[1] - u'0']; *p && n < room; p++)
                txt_Result[n++] = *p;
            text += 2;
        }
        else if (text[0] == u'~' && text[1] == u'~')
        {
            txt_Result[n++] = u'~';
            if (n < room)
                txt_Result[n++] = u'~';
            text += 2;
        }
        else
            txt_Result[n++] = *text++;
    }
    txt_Result[n] = 0;
    return txt_Result;
}

/*
==================
TXT_Get

An id is replaced by its entry's text (unless the translator holds Shift and Ctrl over a loose
language file); then the parameters are expanded.
==================
*/
const char16_t* TXT_Get(const char16_t* text)
{
    if (!text)
        return nullptr;
    if (text[0] == u'T' && text[1] == u'_' && !(TXT_LooseLanguage && (KEY_Modifiers & 3) == 3))
    {
        TXT_Entry* e = TXT_FindEntry(text);
        if (e)
            text = e->text;
    }
    return TXT_ExpandParams(text);
}

/*
==================
TXT_SetParam / TXT_SetParamW / TXT_SetParamInt
==================
*/
void TXT_SetParamW(int index, const char16_t* text)
{
    if (index < 0 || index >= TXT_PARAM_COUNT)
        return;
    const char16_t* value = TXT_Get(text);
    TXT_CopyWide(value ? value : u"", TXT_Params[index]);
}

void TXT_SetParam(int index, const char* text)
{
    if (!text)
    {
        TXT_SetParamW(index, nullptr);
        return;
    }
    char16_t wide[TXT_TEMP_SIZE];
    TXT_ToWide(text, wide);
    TXT_SetParamW(index, wide);
}

void TXT_SetParamInt(int index, int value)
{
    if (index < 0 || index >= TXT_PARAM_COUNT)
        return;
    APP_WFormat(TXT_Params[index], TXT_PARAM_SIZE, u"%d", value);
}
