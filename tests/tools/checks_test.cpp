// The tree's own checks in scripts/test: an include that runs back up a layer, and a file that
// differs from .clang-format, each make their check fail and name the file; the tree as it is
// passes both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

struct Checks : ::testing::Test
{
    fs::path root;

    void SetUp() override
    {
        char pattern[] = "/tmp/vortamble-checks-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    RunResult Check(const char* script, const fs::path& folder)
    {
        return RunProgram("/bin/bash",
                          { VORTAMBLE_SOURCE_DIR "/scripts/" + std::string(script), folder.string() }, root);
    }
    std::string Errors() const
    {
        std::ifstream in(root / "run_stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(Checks, AnUpwardIncludeFailsTheLayerCheck)
{
    struct Row
    {
        const char* file;
        const char* include;
        bool passes;
    };
    const Row rows[] = {
        { "src/world/lvl.cpp", "graphics/cam.h", true },  // down
        { "src/world/lvl.cpp", "world/ball.h", true },    // its own folder
        { "src/app/app_main.cpp", "editor/ed.h", true },  // the spine is on top
        { "src/core/cfg.cpp", "graphics/dev.h", false },  // up one layer
        { "src/world/lvl.cpp", "flow/play.h", false },    // up
        { "src/audio/snd.cpp", "process/proc.h", false }, // beside, not below
        { "src/graphics/dev.cpp", "app/pending_flow.h", false },
        { "src/ui/gui.cpp", "nowhere/x.h", false }, // a folder that is no layer
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.file) + " -> " + row.include);
        fs::remove_all(root / "src");
        Write(row.file, std::string("#include \"") + row.include + "\"\n#include <cstdio>\n");
        RunResult run = Check("check-layers", root / "src");
        EXPECT_EQ(run.status == 0, row.passes);
        if (!row.passes)
        {
            EXPECT_NE(Errors().find(row.file), std::string::npos) << Errors();
        }
    }
    EXPECT_EQ(Check("check-layers", VORTAMBLE_SOURCE_DIR "/src").status, 0) << Errors();
}

TEST_F(Checks, AMisformattedFileFailsTheFormatCheck)
{
    Write("tidy/good.cpp", "int Add(int a, int b)\n{\n    return a + b;\n}\n");
    EXPECT_EQ(Check("check-format", root / "tidy").status, 0) << Errors();

    Write("tidy/bad.cpp", "int Add(int a,int b){ return a+b; }\n");
    RunResult run = Check("check-format", root / "tidy");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(Errors().find("bad.cpp"), std::string::npos) << Errors();
    EXPECT_EQ(Errors().find("good.cpp"), std::string::npos) << Errors();
}
