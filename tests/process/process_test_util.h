// Test help: a log opened in a temporary data folder, read back line by line.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/log.h"
#include "platform/sys.h"

class ProcessLogCapture
{
public:
    ProcessLogCapture()
    {
        char pattern[] = "/tmp/vortamble_proc_XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
        SYS_Utf8ToUtf16(folder.c_str(), APP_DataDir, APP_PATH_MAX);
        LOG_Close(false);
        LOG_Open();
    }
    ~ProcessLogCapture()
    {
        LOG_Close(false);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The rest of every line that holds the marker, after the marker (closes the log).
    std::vector<std::string> Lines(const std::string& marker)
    {
        LOG_Close(false);
        std::vector<std::string> found;
        std::ifstream in(folder + "/Log.txt");
        std::string line;
        while (std::getline(in, line))
        {
            size_t at = line.find(marker);
            if (at != std::string::npos)
                found.push_back(line.substr(at + marker.size()));
        }
        return found;
    }

private:
    std::string folder;
};
