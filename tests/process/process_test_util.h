// Test help: a log opened in a temporary data folder, read back line by line.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/log.h"
#include "core/temp_folder.h"

class ProcessLogCapture
{
  public:
    ProcessLogCapture()
    {
        SetWidePath(APP_DataDir, data.Wide());
        LOG_Close(false);
        LOG_Open();
    }
    ~ProcessLogCapture() { LOG_Close(false); }

    // The rest of every line that holds the marker, after the marker (closes the log).
    std::vector<std::string> Lines(const std::string& marker)
    {
        LOG_Close(false);
        std::vector<std::string> found;
        std::istringstream in(data.Read("Log.txt"));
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
    TempFolder data;
};
