// The objectives text of a level: English sentences built from the containers' goals and the
// level's goal terms, or the level's description in other languages.
#include "flow/hud.h"

#include "flow/lset.h"
#include "ui/txt.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/lvl.h"

// Turns goal terms and container goals into one block of text, written into a caller's buffer and
// normally into HUD_Objectives. A cursor passes through helpers that each append a kind of
// sentence: containers first, then clearing, ranges, single terms and magnets. A sentence with
// placeholders takes its values from the text module's shared numbered parameters, so these are
// set just before it is fetched. English is composed here, while any other language id copies the
// level's description instead.
char16_t HUD_Objectives[HUD_OBJECTIVES_SIZE];

enum
{
    // Bounds both the lists of distinct type names and the number of goal terms that are read,
    // because the used flags have this size.
    HUD_MAX_NAMES = 32
};

struct hud_Text
{
    char16_t* out;
    // Capacity of out in characters, including the terminating zero.
    int count;
    // Characters written so far, without the terminator; also the index where the next append
    // starts.
    int length;
};

static void hud_Append(hud_Text* t, const char16_t* s)
{
    // A null text appends nothing, and a text that does not fit is cut. One place stays free for
    // the terminator, so count must be at least 1.
    for (; s && *s && t->length < t->count - 1; s++)
        t->out[t->length++] = *s;
    t->out[t->length] = 0;
}

// A sentence through the text parameters.
static void hud_AppendFormat(hud_Text* t, const char16_t* format)
{
    hud_Append(t, TXT_Get(format));
}

// Only the types a goal can name have a name here; "Null", the end marker and others none.
static const char16_t* hud_TypeName(int type)
{
    // The range test comes before the table is indexed. Callers take a null name to mean that the
    // goal is left out of the text.
    if (type < 1 || type >= BALL_TYPE_MAX)
        return nullptr;
    return BALL_Types[type].wideName;
}

// Names joined by ", " with " and " before the last.
static void hud_AppendNames(hud_Text* t, const int* types, int n)
{
    for (int i = 0; i < n; i++)
    {
        // Three names give "A, B and C" and two give "A and B"; the first has no separator.
        if (i > 0)
            hud_Append(t, i == n - 1 ? u" and " : u", ");
        hud_Append(t, hud_TypeName(types[i]));
    }
}

// Adds a type once, in order of first appearance, and returns the new length. When the list is
// full the type is dropped and the length stays as it was.
static int hud_AddType(int* types, int n, int type)
{
    for (int i = 0; i < n; i++)
        if (types[i] == type)
            return n;
    if (n < HUD_MAX_NAMES)
        types[n++] = type;
    return n;
}

/*
=====================
hud_Containers

One sentence over every container that has a goal: its type alone, or the list of types.
=====================
*/
static void hud_Containers(hud_Text* t, const GoalTerm* goals, int count)
{
    int types[HUD_MAX_NAMES];
    int n = 0, withFirst = 0, sumFirst = 0;
    for (int i = 0; i < count; i++)
    {
        if (!hud_TypeName(goals[i].ballType))
            continue;
        n = hud_AddType(types, n, goals[i].ballType);
        // types[0] is valid here because the call above has stored at least one type. The two sums
        // matter only when a single type is found, and then they cover every named goal.
        if (goals[i].ballType == types[0])
        {
            withFirst++;
            sumFirst += goals[i].count;
        }
    }
    if (n == 0)
        return;
    if (n == 1)
    {
        TXT_SetParamW(1, hud_TypeName(types[0]));
        // Singular or plural follows the totals: one container wanting 3 gives "spheres in the
        // container", two wanting 1 and 2 give "spheres in the containers".
        if (sumFirst == 1)
            hud_AppendFormat(t, u"Place the ~1 sphere in the container. ");
        else if (withFirst == 1)
            hud_AppendFormat(t, u"Place the ~1 spheres in the container. ");
        else
            hud_AppendFormat(t, u"Place the ~1 spheres in the containers. ");
        return;
    }
    hud_Append(t, u"Place the ");
    hud_AppendNames(t, types, n);
    hud_Append(t, u" spheres into their containers. ");
}

static void hud_ClearAll(hud_Text* t, const GoalTerm* terms, int count)
{
    int types[HUD_MAX_NAMES];
    int n = 0;
    // An exact count of zero means none may remain. hud_Term writes nothing for that case, so the
    // goal is not stated twice.
    for (int i = 0; i < count; i++)
        if (terms[i].kind == 0 && terms[i].count == 0 && hud_TypeName(terms[i].ballType))
            n = hud_AddType(types, n, terms[i].ballType);
    if (n == 0)
        return;
    hud_Append(t, u"Clear all ");
    hud_AppendNames(t, types, n);
    hud_Append(t, u" spheres. ");
}

// A "more than a" and a "less than b" of one type make a range; paired in slot order.
static void hud_Pairs(hud_Text* t, const GoalTerm* terms, int count, bool* used)
{
    for (int i = 0; i < count; i++)
    {
        if (used[i] || (terms[i].kind != 1 && terms[i].kind != 2) || !hud_TypeName(terms[i].ballType))
            continue;
        for (int j = i + 1; j < count; j++)
        {
            // Kinds 1 (less than) and 2 (more than) add up to 3, so 3 minus one gives the other.
            if (used[j] || terms[j].ballType != terms[i].ballType || terms[j].kind != 3 - terms[i].kind)
                continue;
            const GoalTerm& more = terms[i].kind == 2 ? terms[i] : terms[j];
            const GoalTerm& less = terms[i].kind == 1 ? terms[i] : terms[j];
            // Both limits are exclusive but the sentence names an inclusive range: more than 2 and
            // less than 6 becomes between 3 and 5.
            TXT_SetParamInt(1, more.count + 1);
            TXT_SetParamInt(2, less.count - 1);
            TXT_SetParamW(3, hud_TypeName(more.ballType));
            hud_AppendFormat(t, u" There must be between ~1 and ~2 ~3 spheres.");
            // Marks both terms so that hud_Term does not repeat them and no later term pairs with
            // either.
            used[i] = used[j] = true;
            break;
        }
    }
}

static void hud_Term(hud_Text* t, const GoalTerm& term)
{
    const char16_t* name = hud_TypeName(term.ballType);
    if (!name)
        return;
    // Texts in one take only the name, as ~1; texts in many take the count as ~1 and the name as
    // ~2. If both stay null, nothing is written.
    const char16_t* one = nullptr;
    const char16_t* many = nullptr;
    switch (term.kind)
    {
    case 0:
        if (term.count == 1)
            one = u" There must be exactly 1 ~1 sphere.";
        else if (term.count > 1)
            many = u" There must be exactly ~1 ~2 spheres.";
        break;
    case 1:
        // Less than 1 can only mean none, so it is worded as clearing.
        if (term.count == 1)
            one = u" Clear all ~1 spheres.";
        else
            many = u" There must be less than ~1 ~2 spheres.";
        break;
    case 2:
        // More than 0 is worded as at least 1.
        if (term.count == 0)
            one = u" There must be at least 1 ~1 sphere.";
        else if (term.count == 1)
            one = u" There must be more than 1 ~1 sphere.";
        else
            many = u" There must be more than ~1 ~2 spheres.";
        break;
    default:
        break;
    }
    if (one)
    {
        TXT_SetParamW(1, name);
        hud_AppendFormat(t, one);
    }
    else if (many)
    {
        TXT_SetParamInt(1, term.count);
        TXT_SetParamW(2, name);
        hud_AppendFormat(t, many);
    }
}

/*
=====================
HUD_BuildObjectivesFrom
=====================
*/
void HUD_BuildObjectivesFrom(const GoalTerm* terms, int termCount, const GoalTerm* containerGoals,
                             int containerCount, char16_t* out, int count)
{
    if (!out || count < 1)
        return;
    hud_Text t = { out, count, 0 };
    // Keeps the buffer a valid empty text even if no helper appends anything.
    out[0] = 0;
    bool used[HUD_MAX_NAMES] = {};
    if (termCount > HUD_MAX_NAMES)
        termCount = HUD_MAX_NAMES;
    hud_Containers(&t, containerGoals, containerCount);
    hud_ClearAll(&t, terms, termCount);
    // Must run before the loop over single terms, which skips what was paired here.
    hud_Pairs(&t, terms, termCount, used);
    bool magnets = false;
    for (int i = 0; i < termCount; i++)
    {
        if (!used[i])
            hud_Term(&t, terms[i]);
        // Kind 3 has no sentence of its own in hud_Term; however many such terms there are, one
        // sentence follows the loop.
        magnets = magnets || terms[i].kind == 3;
    }
    if (magnets)
        hud_Append(&t, u" All magnets and metal spheres must be magnetised and linked together.");
    if (t.length == 0)
        hud_Append(&t, u"This level has no objectives.");
}

/*
=====================
HUD_BuildObjectives

Run at every level start, after the goal terms are parsed.
=====================
*/
void HUD_BuildObjectives()
{
    HUD_Objectives[0] = 0;
    // Language id 0 is English, the only one for which sentences are built.
    if (TXT_LanguageId != 0)
    {
        LevelEntry* entry = LSET_CurrentLevel();
        // The key T_LDNA stands in when there is no current level or its description is null.
        const char16_t* text = entry && entry->description ? entry->description : u"T_LDNA";
        TXT_CopyWide(TXT_Get(text), HUD_Objectives);
        return;
    }
    GoalTerm goals[CON_CAPACITY];
    int count = CON_ContainerCount < CON_CAPACITY ? CON_ContainerCount : CON_CAPACITY;
    for (int i = 0; i < count; i++)
        goals[i] = CON_Containers[i].goal;
    HUD_BuildObjectivesFrom(LVL_GoalTerms, LVL_GOAL_TERMS, goals, count, HUD_Objectives, HUD_OBJECTIVES_SIZE);
}
