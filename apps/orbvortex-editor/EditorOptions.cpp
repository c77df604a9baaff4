/*
 * Turns the map editor's arguments into an EditorOptions. The options shared through RunOptions
 * are registered first, then --maps-dir; a failed parse gives nullopt and leaves the reason in
 * `error`.
 */
#include "EditorOptions.h"

#include "engine/platform/CommandLine.h"

const char* EditorOptions::Usage() {
    return "usage: orbvortex-editor [--maps-dir DIR] [--data-dir DIR] [--size WxH] [--seed S]\n"
           "                        [--headless] [--script FILE] [--report FILE] [--frames N] [--screenshot FILE]\n"
           "                        [--version]\n";
}

std::optional<EditorOptions> EditorOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    EditorOptions o;
    engine::CommandLine line;
    o.AddTo(line);
    line.Text("--maps-dir", o.mapsDir);
    if (!line.Parse(args, error)) return std::nullopt;
    return o;
}
