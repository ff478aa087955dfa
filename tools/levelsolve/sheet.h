// The level-shots sheet: every picture of a folder on one picture, written whole.
#pragma once
#include <string>

bool SHEET_Write(const std::string& folder, const std::string& out);
