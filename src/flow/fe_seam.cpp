// The test seam of headless runs: a level named by VORTAMBLE_LEVEL is entered straight after
// start-up as the level select's Play enters it, and while it is played the world's state goes to
// the log every 60 frames, so that scripted runs can be compared.
#include "flow/fe.h"

#include <cstdio>
#include <cstring>

#include "core/app.h"
#include "core/log.h"
#include "core/rand.h"
#include "flow/lset.h"
#include "flow/play.h"
#include "platform/sys.h"
#include "ui/txt.h"
#include "world/ball.h"
#include "world/con.h"
#include "world/cwa.h"
#include "world/dor.h"
#include "world/lvl.h"
#include "world/met.h"
#include "world/pod.h"

char16_t FE_SeamLevel[FE_SEAM_PATH_SIZE];
static uint8_t fe_SeamTaken;
static uint8_t fe_SeamActive;
static int fe_SeamFrames;

// The entry of the "Levels" set whose reference is the content id; false when none has it.
static bool fe_SelectArchiveLevel(const char* id)
{
    int set = LSET_FindSetByName(u"Levels");
    if (set < 0)
        return false;
    const LevelSet& s = LSET_Sets[set];
    for (int i = 0; i < s.levelCount; i++)
    {
        const char16_t* file = s.levels[i].file;
        if (file && strcasecmp(TXT_ToNarrowTemp(file), id) == 0)
        {
            LSET_SelectSet(set, i);
            return true;
        }
    }
    return false;
}

/*
=====================
FE_StartSeamLevel

Once, when start-up has opened the title. A "LEV_" content id is a level of the "Levels" set; any
other value is a level file, played as a custom level.
=====================
*/
void FE_StartSeamLevel()
{
    if (fe_SeamTaken)
        return;
    fe_SeamTaken = 1;
    char path[4 * APP_PATH_MAX];
    if (!SYS_StartLevel(path, sizeof path))
        return;
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    if (strncasecmp(base, "LEV_", 4) == 0 && !strchr(base, '.'))
    {
        if (!fe_SelectArchiveLevel(base))
        {
            LOG_Print("Test level %s is in no level set", base);
            return;
        }
        FE_CustomSet = 0;
        FE_SeamLevel[0] = 0;
    }
    else
    {
        SYS_Utf8ToUtf16(path, FE_SeamLevel, FE_SEAM_PATH_SIZE);
        FE_CustomSet = 1;
    }
    LOG_Print("Test level : %s", base);
    fe_SeamActive = 1;
    PLAY_SetMode(PLAY_MODE_PUZZLE);
    FE_RequestState(FE_STATE_GETREADY);
}

// FNV-1a over bytes.
static uint32_t fe_Fnv1a(uint32_t hash, const void* data, size_t size)
{
    const uint8_t* p = (const uint8_t*)data;
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ p[i]) * 16777619u;
    return hash;
}

// A checksum of the world's state: the gravity, the shared random generator and every ball's
// fields (links by index, since addresses differ from run to run). Sound state is left out: voices
// follow the audio thread.
static uint32_t fe_WorldChecksum()
{
    uint32_t h = 2166136261u;
    h = fe_Fnv1a(h, &LVL_CurrentGravity, sizeof LVL_CurrentGravity);
    uint32_t random = MATH_RandState();
    h = fe_Fnv1a(h, &random, sizeof random);
    for (int i = 0; i < BALL_Count; i++)
    {
        const Ball& b = BALL_Balls[i];
        const float values[] = { b.position.x, b.position.z, b.previous.x, b.previous.z, b.velocity.x,
                                 b.velocity.z, b.angle,      b.radius,     b.spin,       b.glowPhase,
                                 b.fuse,       b.dying,      b.absorb };
        const int words[] = { b.type,     b.shape,    b.stopped,   b.followsPointer,
                              b.magnetOn, b.lastHits, b.linkCount, b.group ? BALL_Index(b.group) : -1 };
        h = fe_Fnv1a(h, values, sizeof values);
        h = fe_Fnv1a(h, words, sizeof words);
    }
    for (int i = 0; i < CON_ContainerCount; i++)
    {
        const Container& c = CON_Containers[i];
        const float values[] = { c.rot, c.signSlide };
        const int words[] = { c.countInside, c.previousCount };
        h = fe_Fnv1a(h, values, sizeof values);
        h = fe_Fnv1a(h, words, sizeof words);
    }
    for (int i = 0; i < CWA_Count; i++)
        h = fe_Fnv1a(h, &CWA_Walls[i].rot, sizeof CWA_Walls[i].rot);
    for (int i = 0; i < DOR_Count; i++)
    {
        const Door& d = DOR_Doors[i];
        const float values[] = { d.timer, d.amount, d.leafA.x, d.leafA.z, d.leafB.x, d.leafB.z };
        h = fe_Fnv1a(h, values, sizeof values);
        h = fe_Fnv1a(h, &d.on, sizeof d.on);
    }
    return h;
}

// Each container's count inside, "-" for none.
static const char* fe_Inside()
{
    static char text[CON_CAPACITY * 8 + 2];
    int n = 0;
    text[0] = 0;
    for (int i = 0; i < CON_ContainerCount && n < (int)sizeof text - 8; i++)
        n += snprintf(text + n, sizeof text - (size_t)n, i ? " %d" : "%d", CON_Containers[i].countInside);
    return CON_ContainerCount ? text : "-";
}

/*
=====================
FE_SeamFrame

Every 60 frames of play of the test level, a line with the world's checksum.
=====================
*/
void FE_SeamFrame()
{
    if (!fe_SeamActive || AppState != FE_STATE_PLAYING)
        return;
    if (++fe_SeamFrames % 60 == 0)
        LOG_Print("World frame %d : balls %d : pods %d : meters %d : checksum %08x : inside %s",
                  fe_SeamFrames, BALL_Count, POD_Count, MET_Count, fe_WorldChecksum(), fe_Inside());
}
