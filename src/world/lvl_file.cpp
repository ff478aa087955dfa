// The level file: a text of tag words with their arguments, read into the level through each
// kind's add function and written back from the tables in a fixed order.
#include "world/lvl.h"

#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/app.h"
#include "core/file.h"
#include "core/log.h"
#include "world/above.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/dtl.h"
#include "world/env.h"
#include "world/met.h"
#include "world/pod.h"
#include "world/sha.h"
#include "world/wall.h"

enum
{
    LVL_SYSTEM_PATH = 4 * APP_PATH_MAX
};

// ---- Reading ----

static bool LVL_IsSeparator(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/*
=====================
LVL_ReadWord

The next word up to a blank, tab or line end, kept to LVL_WORD_SIZE - 1 characters and read past
whole; the separator after it stays unread. False at the end of the file.
=====================
*/
static bool LVL_ReadWord(FILE* file, char* word)
{
    int c;
    while ((c = fgetc(file)) != EOF && LVL_IsSeparator(c))
        ;
    int used = 0;
    while (c != EOF && !LVL_IsSeparator(c))
    {
        if (used + 1 < LVL_WORD_SIZE)
            word[used++] = (char)c;
        c = fgetc(file);
    }
    if (c != EOF)
        ungetc(c, file);
    word[used] = 0;
    return used > 0;
}

// A number word in the C locale's form; anything unreadable or not finite is 0, and the rest is
// kept within the file's bound.
static float LVL_ReadFloat(FILE* file)
{
    char word[LVL_WORD_SIZE];
    if (!LVL_ReadWord(file, word))
        return 0;
    const char* text = word[0] == '+' ? word + 1 : word;
    const char* end = word + strlen(word);
    float value = 0;
    auto result = std::from_chars(text, end, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond a float's range (or below its smallest step): its size decides.
        double wide = 0;
        if (std::from_chars(text, end, wide).ec != std::errc() || !std::isfinite(wide))
            return 0;
        value = fabs(wide) < 1.0 ? 0.0f : (wide < 0 ? -LVL_FILE_NUMBER_LIMIT : LVL_FILE_NUMBER_LIMIT);
    }
    else if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    if (value > LVL_FILE_NUMBER_LIMIT)
        return LVL_FILE_NUMBER_LIMIT;
    if (value < -LVL_FILE_NUMBER_LIMIT)
        return -LVL_FILE_NUMBER_LIMIT;
    return value;
}

// An integer word; the digits after a point are dropped and a value out of range saturates.
static int LVL_ReadInt(FILE* file)
{
    char word[LVL_WORD_SIZE];
    if (!LVL_ReadWord(file, word))
        return 0;
    const char* text = word[0] == '+' ? word + 1 : word;
    const char* end = word + strlen(word);
    long long value = 0;
    auto result = std::from_chars(text, end, value);
    if (result.ec == std::errc::result_out_of_range)
        return text[0] == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

static int LVL_Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

struct LevelReader
{
    FILE* file;
    const char16_t* path;
    bool son, fix;
    float* rgb;  // where an "RGB" line goes: the last colourable object's colour, or null
    bool anim;   // an "ANIM" line sets the last detail's animation
    char* scr;   // where an "SCR" text goes, null to drop it
    int scrSize; // with its terminator
    bool illegalLogged;
};

// The stored gravity is a unit direction on the floor; a vector within reading precision of
// unit length is kept as written.
static Vector LVL_FloorDirection(float x, float z)
{
    Vector v = VEC_Make(x, 0, z);
    float length = VEC_Length(&v);
    if (!(length > 1e-6f) || !std::isfinite(length))
        return VEC_Make(0, 0, 1);
    if (fabsf(length - 1) > 0.001f)
        v = VEC_Scale(v, 1.0f / length);
    return v;
}

static void LVL_ReadObject(LevelReader& r, const char* tag)
{
    FILE* f = r.file;
    char name[LVL_WORD_SIZE];
    if (!strcmp(tag, "BAL"))
    {
        float x = LVL_ReadFloat(f), z = LVL_ReadFloat(f);
        LVL_ReadWord(f, name);
        float radius = LVL_ReadFloat(f);
        BALL_Add(BALL_TypeByName(name), x, z, radius, r.son);
        r.son = false;
        r.scr = nullptr;
    }
    else if (!strcmp(tag, "SHA"))
    {
        float x = LVL_ReadFloat(f), z = LVL_ReadFloat(f);
        LVL_ReadWord(f, name);
        float size = LVL_ReadFloat(f), angle = LVL_ReadFloat(f), speed = LVL_ReadFloat(f);
        ShapeBody* shape = SHA_Add(SHA_TypeByName(name), x, z, size, angle, speed);
        if (shape)
        {
            shape->fixed = r.fix;
        }
        r.rgb = shape ? shape->colour : nullptr;
        r.fix = false;
        r.scr = nullptr;
    }
    else if (!strcmp(tag, "WAL"))
    {
        WallLine* wall = WALL_Add();
        r.rgb = wall ? wall->colour : nullptr;
    }
    else if (!strcmp(tag, "WPT"))
    {
        float x = LVL_ReadFloat(f), z = LVL_ReadFloat(f), radius = LVL_ReadFloat(f);
        WALL_AddPoint(x, z, radius);
    }
    else if (!strcmp(tag, "CWA"))
    {
        float v[7];
        for (float& value : v)
            value = LVL_ReadFloat(f);
        CurvedWall* wall = CWA_Add(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        r.rgb = wall ? wall->colour : nullptr;
    }
    else if (!strcmp(tag, "CON"))
    {
        float v[6];
        for (float& value : v)
            value = LVL_ReadFloat(f);
        Container* container = CON_Add(v[0], v[1], v[2], v[3], v[4], v[5], nullptr);
        r.rgb = container ? container->colour : nullptr;
        r.scr = container ? container->goalText : nullptr;
        r.scrSize = CON_GOAL_SIZE;
    }
    else if (!strcmp(tag, "DTL"))
    {
        LVL_ReadWord(f, name);
        float v[6];
        for (float& value : v)
            value = LVL_ReadFloat(f);
        Detail* detail = DTL_Add(name, v[0], v[1], v[2], v[3], v[4], v[5]);
        r.rgb = detail ? detail->colour : nullptr;
        r.anim = detail != nullptr;
    }
    else if (!strcmp(tag, "DOR"))
    {
        LVL_ReadWord(f, name);
        float v[7];
        for (float& value : v)
            value = LVL_ReadFloat(f);
        DOR_Add(DOR_TypeByName(name), VEC_Make(v[0], 0, v[1]), VEC_Make(v[2], 0, v[3]), v[4], v[5], v[6],
                r.son);
        r.son = false;
    }
    else if (!strcmp(tag, "POD"))
    {
        LVL_ReadWord(f, name);
        float v[6];
        for (float& value : v)
            value = LVL_ReadFloat(f);
        int amount = LVL_ReadInt(f);
        POD_Add(POD_TypeByName(name), v[0], v[1], v[2], v[3], v[4], v[5], amount);
        r.son = false;
    }
    else if (!strcmp(tag, "MET"))
    {
        float x = LVL_ReadFloat(f), z = LVL_ReadFloat(f), radius = LVL_ReadFloat(f), limit = LVL_ReadFloat(f);
        MET_Add(x, z, radius, limit);
    }
}

/*
=====================
LVL_ReadTag

One tag and its arguments; false when reading stops. A tag is the word's first three
characters, so "METERS" reads as "MET"; case matters.
=====================
*/
static bool LVL_ReadTag(LevelReader& r, const char* word)
{
    FILE* f = r.file;
    char tag[4] = { 0 };
    memcpy(tag, word, strnlen(word, 3));

    static const char* const objects[] = { "BAL", "SHA", "WAL", "WPT", "CWA",
                                           "CON", "DTL", "DOR", "POD", "MET" };
    for (const char* object : objects)
        if (!strcmp(tag, object))
        {
            LVL_ReadObject(r, tag);
            return true;
        }

    if (!strcmp(tag, "END"))
        return false;
    if (!strcmp(tag, "PUZ") || !strcmp(tag, "ARC"))
        return true;
    if (!strcmp(tag, "///"))
    {
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n' && c != '\r')
            ;
        return true;
    }
    if (!strcmp(tag, "SON"))
        r.son = true;
    else if (!strcmp(tag, "FIX"))
        r.fix = true;
    else if (!strcmp(tag, "RGB"))
    {
        float red = LVL_ReadFloat(f), green = LVL_ReadFloat(f), blue = LVL_ReadFloat(f);
        if (r.rgb)
        {
            r.rgb[0] = red;
            r.rgb[1] = green;
            r.rgb[2] = blue;
        }
    }
    else if (!strcmp(tag, "ANI"))
    {
        int type = LVL_ReadInt(f);
        float speed = LVL_ReadFloat(f);
        if (r.anim)
            DTL_SetAnim(type, speed);
    }
    else if (!strcmp(tag, "SCR"))
    {
        char text[LVL_TEXT_SIZE];
        FILE_ReadQuoted(f, text, r.scr ? r.scrSize : (int)sizeof text);
        if (r.scr)
            memcpy(r.scr, text, strlen(text) + 1);
        r.scr = nullptr;
        if (feof(f))
            return false;
    }
    else if (!strcmp(tag, "GRV"))
    {
        float x = LVL_ReadFloat(f);
        LVL_ReadFloat(f);
        float z = LVL_ReadFloat(f);
        LVL_Gravity = LVL_FloorDirection(x, z);
        LVL_CurrentGravity = LVL_Gravity;
    }
    else if (!strcmp(tag, "TIM"))
    {
        LVL_TimeLimit = LVL_ReadFloat(f);
        PLAY_GameClock = LVL_TimeLimit;
        PLAY_RealClock = LVL_TimeLimit;
        LVL_Best = 0.3f * LVL_TimeLimit;
    }
    else if (!strcmp(tag, "BES"))
        LVL_Best = LVL_ReadFloat(f);
    else if (!strcmp(tag, "ENV"))
        LVL_Environment = LVL_ReadInt(f);
    else if (!strcmp(tag, "MAX"))
        LVL_Max = LVL_ReadInt(f);
    else if (!strcmp(tag, "GRI"))
    {
        LVL_GridOn = LVL_ReadInt(f) != 0;
        ED_GridRings = LVL_Clamp(LVL_ReadInt(f), 0, LVL_GRID_MAX);
        ED_GridSpokes = LVL_Clamp(LVL_ReadInt(f), 0, LVL_GRID_MAX);
    }
    else if (!strcmp(tag, "BGC") || !strcmp(tag, "AMB"))
    {
        float* colour = tag[0] == 'B' ? LVL_BackColour : LVL_AmbientColour;
        for (int c = 0; c < 3; c++)
            colour[c] = LVL_ReadFloat(f);
    }
    else if (!r.illegalLogged)
    {
        // A word that is no tag: the file is damaged or from elsewhere. It is named once and
        // passed over, so whatever else the file holds still loads.
        char path[LVL_SYSTEM_PATH];
        FILE_ToSystem(r.path, path, sizeof path);
        LOG_Fatal("Illegal Tag : AR01 : \"%s\" in \"%s\"", word, path);
        r.illegalLogged = true;
    }
    return true;
}

/*
=====================
LVL_Load

Reads a level, replacing the current one. A file that cannot be opened leaves the cleared level
(environment 1, the shortest time limit).
=====================
*/
void LVL_Load(const char16_t* path)
{
    BALL_EndProcesses();
    LVL_Clear();
    LVL_ResetExtras();
    LVL_Environment = 1;
    DTL_Reload(nullptr);

    FILE* file = path && path[0] ? FILE_Open("rb", nullptr, path) : nullptr;
    if (file)
    {
        LevelReader reader = {};
        reader.file = file;
        reader.path = path;
        reader.scr = LVL_Text;
        reader.scrSize = LVL_TEXT_SIZE;
        char word[LVL_WORD_SIZE];
        while (LVL_ReadWord(file, word) && LVL_ReadTag(reader, word))
            ;
        fclose(file);
    }
    else
    {
        char system[LVL_SYSTEM_PATH] = "";
        if (path)
            FILE_ToSystem(path, system, sizeof system);
        LOG_Print("Level file not found : \"%s\"", system);
    }

    LVL_TimeLimit -= LVL_Best;
    if (!(LVL_TimeLimit >= (float)LVL_MIN_TIME_LIMIT))
        LVL_TimeLimit = (float)LVL_MIN_TIME_LIMIT;
    LVL_Best = 0;
    LVL_Max = 0;
    ENV_Load(LVL_Environment);
    LVL_Start();
    LSET_DeleteTemp();
}

// ---- Names and paths ----

bool LVL_NameIsSafe(const char16_t* name)
{
    if (!name || !name[0])
        return false;
    int length = 0;
    for (; name[length]; length++)
    {
        char16_t c = name[length];
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7f)
            return false;
        if (c == u'.' && name[length + 1] == u'.')
            return false;
    }
    return length < LVL_NAME_SIZE;
}

static size_t LVL_WideLength(const char16_t* text)
{
    size_t n = 0;
    while (text[n])
        n++;
    return n;
}

static void LVL_CopyName(char16_t* destination, const char16_t* source)
{
    int n = 0;
    for (; source[n] && n + 1 < LVL_NAME_SIZE; n++)
        destination[n] = source[n];
    destination[n] = 0;
}

// "<folder>/<name>.lev"; false when it does not fit.
static bool LVL_FilePath(char16_t* out, const char16_t* folder, const char16_t* name)
{
    char16_t file[LVL_NAME_SIZE + 8];
    APP_WFormat(file, LVL_NAME_SIZE + 8, u"%s.lev", name);
    const char16_t* path = FILE_Path(folder, file);
    if (!path[0])
        return false;
    memcpy(out, path, (LVL_WideLength(path) + 1) * sizeof(char16_t));
    return true;
}

static bool LVL_CustomPath(char16_t* out, const char16_t* name)
{
    char16_t folder[APP_PATH_MAX];
    const char16_t* custom = FILE_Path(APP_DataDir, u"Custom");
    if (!custom[0])
        return false;
    memcpy(folder, custom, (LVL_WideLength(custom) + 1) * sizeof(char16_t));
    return LVL_FilePath(out, folder, name);
}

static void LVL_LogRefused(const char* what, const char16_t* name)
{
    char text[LVL_SYSTEM_PATH] = "";
    if (name)
        FILE_ToSystem(name, text, sizeof text);
    LOG_Print("%s : level name refused : \"%s\"", what, text);
}

/*
=====================
LVL_LoadByName

A level of the player's own folder when a custom folder is named, else of the current level
set's folder. A name that could reach outside the folder is refused: the level is then the
cleared one, as for a missing file.
=====================
*/
void LVL_LoadByName(const char16_t* name, const char16_t* customFolder)
{
    if (!LVL_NameIsSafe(name) || !customFolder || (customFolder[0] && !LVL_NameIsSafe(customFolder)))
    {
        LVL_LogRefused("LVL_LoadByName", name);
        LVL_Load(nullptr);
        return;
    }
    LVL_CopyName(LVL_Name, name);
    LVL_CopyName(LVL_CustomFolder, customFolder);
    char16_t path[APP_PATH_MAX];
    bool fits =
        customFolder[0] ? LVL_CustomPath(path, name) : LVL_FilePath(path, LSET_CurrentSetPath(), name);
    LVL_Load(fits ? path : nullptr);
}

// ---- Writing ----

static bool LVL_IsDefaultColour(float r, float g, float b)
{
    // Compared as written, so a colour that only reads back as the default is left out the
    // first time already and a second save writes the same bytes.
    char text[64];
    snprintf(text, sizeof text, "%f %f %f", r, g, b);
    return !strcmp(text, "0.500000 0.500000 0.500000");
}

static int LVL_Saturate(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return (int)value;
}

void LVL_WriteColour(FILE* f, const float* colour)
{
    if (!LVL_IsDefaultColour(colour[0], colour[1], colour[2]))
        fprintf(f, "RGB %f %f %f\n", colour[0], colour[1], colour[2]);
}

static void LVL_WriteHeader(FILE* f)
{
    fprintf(f, "PUZZLE%f\n\n", 1.0);
    fprintf(f, "GRV %f %f %f\n", LVL_Gravity.x, LVL_Gravity.y, LVL_Gravity.z);
    fprintf(f, "TIME %d\n", LVL_Saturate(LVL_TimeLimit));
    fprintf(f, "BEST %d\n", LVL_Saturate(LVL_Best));
    fprintf(f, "ENV %d\n", LVL_Environment);
    fprintf(f, "GRID %d %d %d\n", LVL_GridOn ? 1 : 0, ED_GridRings, ED_GridSpokes);
    if (LVL_Text[0])
        fprintf(f, "SCR \"%s\"\n", LVL_Text);
    if (!LVL_IsDefaultColour(LVL_BackColour[0], LVL_BackColour[1], LVL_BackColour[2]))
        fprintf(f, "BGC %f %f %f\n", LVL_BackColour[0], LVL_BackColour[1], LVL_BackColour[2]);
    if (!LVL_IsDefaultColour(LVL_AmbientColour[0], LVL_AmbientColour[1], LVL_AmbientColour[2]))
        fprintf(f, "AMB %f %f %f\n", LVL_AmbientColour[0], LVL_AmbientColour[1], LVL_AmbientColour[2]);
}

static void LVL_WriteBalls(FILE* f)
{
    for (int i = 0; i < BALL_Count; i++)
    {
        const Ball& ball = BALL_Balls[i];
        if (ball.shape != -1)
            continue;
        if (ball.on)
            fprintf(f, "SON\n");
        int type = ball.type >= 0 && ball.type < BALL_TYPE_ROWS ? ball.type : BALL_TYPE_NULL;
        fprintf(f, "BAL %f %f %s %f\n", ball.position.x, ball.position.z, BALL_Types[type].name, ball.radius);
    }
}

static void LVL_WriteShapes(FILE* f)
{
    for (int i = 0; i < SHA_Count; i++)
    {
        const ShapeBody& shape = SHA_Shapes[i];
        if (shape.fixed)
            fprintf(f, "FIX\n");
        int type = shape.type >= 0 && shape.type < SHA_TYPE_ROWS ? shape.type : SHA_TYPE_NULL;
        fprintf(f, "SHA %f %f %s %f %f %f\n", shape.x, shape.z,
                SHA_Types[type].name ? SHA_Types[type].name : "Null", shape.size, shape.angle, shape.speed);
        LVL_WriteColour(f, shape.colour);
    }
}

static void LVL_WriteDetails(FILE* f)
{
    for (int i = 0; i < DTL_Count; i++)
    {
        const Detail& d = DTL_Details[i];
        fprintf(f, "DTL %s %f %f %f %f %f %f\n", d.textureName[0] ? d.textureName : "-", d.x, d.z, d.width,
                d.height, d.rot, d.speed);
        LVL_WriteColour(f, d.colour);
        if (d.frames >= 2)
            fprintf(f, "ANIM %d %f\n", d.animType, d.animSpeed);
    }
}

static void LVL_WritePods(FILE* f)
{
    for (int i = 0; i < POD_Count; i++)
    {
        const Pod& pod = POD_Pods[i];
        int type = pod.type >= 0 && pod.type < POD_TYPE_ROWS && POD_Types[pod.type].name ? pod.type : 0;
        fprintf(f, "POD %s %f %f %f %f %f %f %d\n", POD_Types[type].name, pod.x, pod.z, pod.radius, pod.rot,
                pod.speed, pod.pause, pod.amount);
    }
}

static void LVL_WriteMeters(FILE* f)
{
    for (int i = 0; i < MET_Count; i++)
    {
        const Meter& m = MET_Meters[i];
        fprintf(f, "METER %f %f %f %f\n", m.x, m.z, m.radius, m.limit);
    }
}

// The whole level in the writer's order.
static void LVL_WriteLevel(FILE* f)
{
    LVL_WriteHeader(f);
    LVL_WriteBalls(f);
    LVL_WriteShapes(f);
    WALL_Write(f);
    CWA_Write(f);
    CON_Write(f);
    LVL_WriteDetails(f);
    DOR_Write(f);
    LVL_WritePods(f);
    LVL_WriteMeters(f);
    fprintf(f, "END\n");
}

/*
=====================
LVL_Save

The level goes to a temporary file beside the old one, which is replaced only once the new one
is written whole; a failure leaves the old file and is logged.
=====================
*/
bool LVL_Save(const char16_t* name, const char16_t* customFolder)
{
    (void)customFolder;
    if (!LVL_NameIsSafe(name))
    {
        LVL_LogRefused("LVL_Save", name);
        return false;
    }
    LVL_CopyName(LVL_Name, name);
    char16_t path[APP_PATH_MAX];
    if (!LVL_CustomPath(path, name))
    {
        LOG_Print("LVL_Save : path too long");
        return false;
    }
    char target[LVL_SYSTEM_PATH], temporary[LVL_SYSTEM_PATH + 16];
    FILE_ToSystem(path, target, sizeof target);
    snprintf(temporary, sizeof temporary, "%s.tmp", target);

    FILE* file = fopen(temporary, "wb");
    if (!file)
    {
        LOG_Print("LVL_Save : cannot create \"%s\"", temporary);
        return false;
    }
    LVL_WriteLevel(file);
    bool ok = !ferror(file);
    ok = fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (!ok || rename(temporary, target) != 0)
    {
        unlink(temporary);
        LOG_Print("LVL_Save : cannot write \"%s\"", target);
        return false;
    }
    return true;
}
