// The levels replayed in the real game: every level of the list entered through the test seam,
// its solution played from the intro's Play, twice (the second time later, so other random
// numbers and other frames); and one run that walks the menus into the first training level.
// A run passes when the saved profile holds five stars for the level within 85 % of its limit in
// game time and the log has no fatal entry.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/reg.h"
#include "flow/play.h"
#include "flow/plr.h"
#include "level_list.h"
#include "platform/sys.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Frames of the seam's run: start-up opens the title and goes on to the level's intro, whose
// Play is pressed here; the solution's frames count from that press.
constexpr int SEAM_PLAY_FRAME = 267;
constexpr int PLAY_X = 320;
constexpr int PLAY_Y_ONE_LINE = 262, PLAY_Y_PER_LINE = 11; // the Play's centre by description lines
constexpr int PLAY_LINE_CHARS = 60;                        // characters of a description's line
// From the press to the first frame of play that shows the arena whole: the iris open and the GO
// sign gone.
constexpr int SHOT_FRAMES = 190;
constexpr int AFTER_SOLUTION = 40; // frames after the recorded completion before the run closes
constexpr int WITHOUT_END = 600;   // frames after the last event when the script gives no end
constexpr int LATER_SCRIPT = 7, LATER_SOLUTION = 3;
// The walk through the menus: the title is up, then the level select, then the intro.
constexpr int MENU_TITLE_PLAY_FRAME = 127, MENU_SELECT_PLAY_FRAME = 247, MENU_INTRO_PLAY_FRAME = 427;

const char* const PLAYER = "Tester";
constexpr size_t TRAINING_LEVELS = 9; // the first levels of the list, open from the start

std::u16string Wide(const std::string& text)
{
    char16_t wide[4096];
    SYS_Utf8ToUtf16(text.c_str(), wide, 4096);
    return wide;
}

fs::path DataFolder(const fs::path& root)
{
    return root / "data" / "Tarnwick" / "Vortamble";
}

// The profile the run starts with, written by the game's own code: the current player with tips
// off, speed 1, the level's index and every earlier level at five stars.
void WriteProfile(const fs::path& root, const std::vector<ListedLevel>& levels, int index)
{
    fs::create_directories(DataFolder(root) / "Players");
    static PLR_Player player;
    player = PLR_Player{};
    PLR_Defaults(&player);
    std::u16string name = Wide(PLAYER);
    name.copy(player.name, PLR_NAME_SIZE - 1);
    player.tipsOff = 1;
    player.gameSpeed = 1.0f;
    player.PLV = index;
    for (int i = 0; i < index && i < PLR_LEVEL_SLOTS; i++)
    {
        snprintf(player.levelNames[i], PLR_LEVEL_NAME_SIZE, "%s", levels[i].name.c_str());
        player.stars[i] = 5;
        player.times[i] = 1000;
        player.scores[i] = 5000 - 1000 / 3;
    }
    std::u16string folder = Wide((DataFolder(root) / "Players").string());
    folder.copy(PLR_Folder, PLR_PATH_SIZE - 1);
    PLR_Folder[folder.size() < PLR_PATH_SIZE - 1 ? folder.size() : PLR_PATH_SIZE - 1] = 0;
    PLR_Save(&player);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ASSERT_TRUE(REG_Create(APP_REGISTRY_KEY));
    ASSERT_TRUE(REG_WriteWString("CurrentPlayer", name.c_str()));
    SYS_RegClose();
}

struct Solution
{
    std::vector<std::string> lines; // "FRAME rest" with the frame counted from the press of Play
    std::vector<int> frames;
    int end = -1; // "# end FRAME": the frame the records are taken
};

bool ReadSolution(const fs::path& file, Solution* s)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int frame = 0;
        if (sscanf(line.c_str(), "# end %d", &frame) == 1)
            s->end = frame;
        if (line.empty() || line[0] == '#')
            continue;
        char* rest = nullptr;
        long value = strtol(line.c_str(), &rest, 10);
        if (rest == line.c_str())
            return false;
        s->frames.push_back((int)value);
        s->lines.push_back(rest);
    }
    return !s->frames.empty();
}

// The shown text of a text id of the English language file, or the text itself when it is no id.
std::string ShownText(const std::string& id)
{
    std::istringstream in(ReadWhole(fs::path(VORTAMBLE_SOURCE_DIR) / "content/TXT/TXT_LANGUAGE.txt"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(id + "\t", 0) == 0)
        {
            size_t open = line.find('"'), close = line.rfind('"');
            if (open != std::string::npos && close > open)
                return line.substr(open + 1, close - open - 1);
        }
    return id;
}

// The intro's Play lies below the description, one line's half height lower for each line: the
// press aims where the description's lines put it, then tries the column below and above.
std::string PlayPresses(int frame, const std::string& description)
{
    std::string text = ShownText(description);
    int lines = 0;
    for (size_t at = 0;;)
    {
        size_t next = text.find("~~", at);
        size_t length = (next == std::string::npos ? text.size() : next) - at;
        lines += length == 0 ? 1 : (int)((length + PLAY_LINE_CHARS - 1) / PLAY_LINE_CHARS);
        if (next == std::string::npos)
            break;
        at = next + 2;
    }
    const int aim = PLAY_Y_ONE_LINE + PLAY_Y_PER_LINE * (lines - 1);
    std::string script;
    for (int y : { aim, aim + 10, aim - 10, aim + 20, aim + 30 })
    {
        script += std::to_string(frame) + " down left " + std::to_string(PLAY_X) + " " + std::to_string(y) +
                  "\n" + std::to_string(frame + 1) + " up left " + std::to_string(PLAY_X) + " " +
                  std::to_string(y) + "\n";
        frame += 2;
    }
    return script;
}

// The time limit a level file gives (the reader takes BEST off it and keeps at least 10 s).
float LimitOf(const fs::path& file)
{
    std::istringstream in(ReadWhole(file));
    std::string word;
    float limit = 30.0f, best = 0.0f;
    while (in >> word)
        if (word == "TIME")
            in >> limit;
        else if (word == "BEST")
            in >> best;
    limit -= best;
    return limit < 10.0f ? 10.0f : limit;
}

struct Outcome
{
    int stars = 0;
    int centiseconds = 0;
    std::string log;
    int status = -1;
};

// A run of the real game made ready: its folder with the profile and the script, its variables.
struct GameRun
{
    fs::path root;
    int index;
    std::vector<std::pair<std::string, std::string>> environment;
};

GameRun PrepareRun(const fs::path& root, const std::vector<ListedLevel>& levels, int index,
                   const std::string& script, int frames, int shotFrame, const fs::path& shot, bool seam)
{
    fs::remove_all(root);
    fs::create_directories(root);
    WriteProfile(root, levels, index);
    std::ofstream(root / "input.txt") << script;
    std::vector<std::pair<std::string, std::string>> extra = {
        { "VORTAMBLE_FIXED_MS", "10" },
        { "VORTAMBLE_INPUT", (root / "input.txt").string() },
        { "VORTAMBLE_FRAMES", std::to_string(frames) },
        { "VORTAMBLE_SCREENSHOT", shot.string() },
        { "VORTAMBLE_SCREENSHOT_FRAME", std::to_string(shotFrame) },
    };
    if (seam)
        extra.push_back({ "VORTAMBLE_LEVEL", "LEV_" + levels[index].reference });
    return GameRun{ root, index, GameEnvironment(root, extra) };
}

// Starts the game of a run without waiting for it; its output goes to files in the run's folder.
pid_t StartGame(const GameRun& run)
{
    const std::string out = (run.root / "run_stdout.txt").string(),
                      err = (run.root / "run_stderr.txt").string();
    pid_t pid = fork();
    if (pid == 0)
    {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(VORTAMBLE_GAME_DIR) != 0)
            _exit(126);
        for (const auto& [name, value] : run.environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(VORTAMBLE_GAME_DIR "/vortamble", VORTAMBLE_GAME_DIR "/vortamble", (char*)nullptr);
        _exit(127);
    }
    return pid;
}

int WaitGame(pid_t pid)
{
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The run's records of its level: the first free slot of the profile written, since the earlier
// levels fill the ones before it.
Outcome FinishRun(const GameRun& run, int status)
{
    Outcome o;
    o.status = status;
    o.log = GameLog(run.root);
    static PLR_Player player;
    player = PLR_Player{};
    fs::path profile = DataFolder(run.root) / "Players" / (std::string(PLAYER) + ".Plr");
    if (PLR_Read(Wide(profile.string()).c_str(), &player) && run.index < PLR_LEVEL_SLOTS)
    {
        o.stars = player.stars[run.index];
        o.centiseconds = player.times[run.index];
    }
    return o;
}

std::vector<ListedLevel> ReplayedLevels()
{
    std::vector<ListedLevel> levels = ReadLevelList(LevelListFile());
#ifdef VORTAMBLE_LEVELS_TRAINING_ONLY
    // The sanitizer build replays the training levels only: the rest is the same code over
    // other tables, and its runs are several times slower.
    if (levels.size() > TRAINING_LEVELS)
        levels.resize(TRAINING_LEVELS);
#endif
    return levels;
}

void ExpectFiveStars(const ListedLevel& level, const Outcome& o, const char* which)
{
    float limit = LimitOf(LevelFile(level.reference));
    float gameSeconds = 0.8f * o.centiseconds / 100.0f;
    printf("%s %s: %d stars, time %s, game time %.2f s of %.0f (%.0f %%)\n", level.reference.c_str(), which,
           o.stars, PLAY_FormatTime(o.centiseconds), (double)gameSeconds, (double)limit,
           (double)(100.0f * gameSeconds / limit));
    EXPECT_EQ(o.status, 0) << which << "\n" << o.log;
    EXPECT_EQ(o.log.find("FATAL"), std::string::npos) << which << "\n" << o.log;
    EXPECT_EQ(o.stars, 5) << which << "\n" << o.log;
    EXPECT_GT(o.centiseconds, 0) << which;
    EXPECT_LE(gameSeconds, 0.85f * limit) << which;
}

// One level's two runs.
void ReplayTwice(const ListedLevel& level)
{
    const std::vector<ListedLevel> levels = ReadLevelList(LevelListFile());
    Solution solution;
    const fs::path file = fs::path(VORTAMBLE_TEST_DATA) / "levels" / (level.reference + ".txt");
    ASSERT_TRUE(ReadSolution(file, &solution)) << "no solution " << file;
    const fs::path root =
        fs::temp_directory_path() / ("vortamble_level_" + level.reference + "_" + std::to_string(getpid()));
    const fs::path shots = fs::path(VORTAMBLE_GAME_DIR).parent_path() / "level-shots";
    fs::create_directories(shots);
    // Both runs at once: the first, and the later one whose script and solution start later.
    std::vector<GameRun> runs;
    for (int later : { 0, 1 })
    {
        const int play = SEAM_PLAY_FRAME + (later ? LATER_SCRIPT : 0);
        const int start = play + (later ? LATER_SOLUTION : 0);
        std::string script = PlayPresses(play, level.description);
        for (size_t i = 0; i < solution.lines.size(); i++)
            script += std::to_string(start + solution.frames[i]) + solution.lines[i] + "\n";
        int end = solution.end >= 0 ? solution.end + AFTER_SOLUTION : solution.frames.back() + WITHOUT_END;
        fs::path shot = later ? root / "later.png" : shots / (level.reference + ".png");
        runs.push_back(PrepareRun(root / (later ? "later" : "first"), levels, level.index, script,
                                  start + end, play + SHOT_FRAMES, shot, true));
    }
    pid_t first = StartGame(runs[0]), later = StartGame(runs[1]);
    int firstStatus = WaitGame(first), laterStatus = WaitGame(later);
    ExpectFiveStars(level, FinishRun(runs[0], firstStatus), "first run");
    ExpectFiveStars(level, FinishRun(runs[1], laterStatus), "later run");
    fs::remove_all(root);
}

// The menus by clicks: the title's Play, the level select's Play, the intro's Play, then the first
// training level's solution.
TEST(GameRunLevels, TheMenusLeadIntoTheFirstTrainingLevel)
{
    const std::vector<ListedLevel> levels = ReadLevelList(LevelListFile());
    ASSERT_FALSE(levels.empty());
    const ListedLevel& level = levels[0];
    Solution solution;
    ASSERT_TRUE(
        ReadSolution(fs::path(VORTAMBLE_TEST_DATA) / "levels" / (level.reference + ".txt"), &solution));
    const fs::path root = fs::temp_directory_path() / ("vortamble_level_menus_" + std::to_string(getpid()));
    auto click = [](int frame, int x, int y) {
        return std::to_string(frame) + " down left " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(frame + 1) + " up left " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    std::string script = click(MENU_TITLE_PLAY_FRAME, 320, 192) + click(MENU_SELECT_PLAY_FRAME, 320, 406) +
                         PlayPresses(MENU_INTRO_PLAY_FRAME, level.description);
    for (size_t i = 0; i < solution.lines.size(); i++)
        script += std::to_string(MENU_INTRO_PLAY_FRAME + solution.frames[i]) + solution.lines[i] + "\n";
    int end = solution.end >= 0 ? solution.end + AFTER_SOLUTION : solution.frames.back() + WITHOUT_END;
    GameRun run = PrepareRun(root, levels, 0, script, MENU_INTRO_PLAY_FRAME + end,
                             MENU_INTRO_PLAY_FRAME + SHOT_FRAMES, root / "shot.png", false);
    Outcome o = FinishRun(run, WaitGame(StartGame(run)));
    ExpectFiveStars(level, o, "through the menus");
    size_t title = o.log.find("Loading Page : PAG_TITLE");
    EXPECT_NE(title, std::string::npos) << o.log;
    EXPECT_NE(o.log.find("Loading Page : PAG_GETREADY", title), std::string::npos) << "no level select\n"
                                                                                   << o.log;
    fs::remove_all(root);
}

// Each level is a test of its own, GameRunLevel.<REF>, registered before the tests run.
class GameRunLevel : public ::testing::Test
{
  public:
    explicit GameRunLevel(ListedLevel level) : level(std::move(level)) {}
    void TestBody() override { ReplayTwice(level); }

  private:
    ListedLevel level;
};

const bool registered = [] {
    for (const ListedLevel& level : ReplayedLevels())
    {
        std::string name;
        for (char c : level.reference)
            name += isalnum((unsigned char)c) ? c : '_';
        ::testing::RegisterTest("GameRunLevel", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [=]() -> ::testing::Test* { return new GameRunLevel(level); });
    }
    return true;
}();

} // namespace
