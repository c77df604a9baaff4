#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the editor's command line asks for.
struct EditorOptions {
    bool headless = false;
    std::string mapsDir;  // empty: the default folder
    std::string dataDir;
    std::string script;
    std::string report;
    std::string screenshot;
    int64_t frames = 0;  // 0: until the window closes
    uint64_t seed = 20261223;
    int width = 640;
    int height = 960;
    bool showHelp = false;
    bool showVersion = false;

    static std::optional<EditorOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
