#pragma once
#include <optional>
#include <string>
#include <vector>

#include "scenes/RunOptions.h"

// What the editor's command line asks for.
struct EditorOptions : RunOptions {
    std::string mapsDir;  // empty: the default folder

    static std::optional<EditorOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
