/*
 * Turns the game's arguments into an AppOptions. Parse binds each option name to a field or a
 * small check, then lets the command line fill them in; the result is handed out only when the
 * whole line was accepted.
 */
#include "AppOptions.h"

#include "engine/platform/CommandLine.h"
#include "engine/platform/DateTime.h"

const char* AppOptions::Usage() {
    return "usage: orbvortex [--headless] [--frames N] [--screenshot FILE] [--seed S] [--data-dir DIR]\n"
           "                 [--level N] [--map-file PATH] [--script FILE] [--report FILE] [--max-frames F]\n"
           "                 [--size WxH] [--renderer software|accelerated] [--show-fps] [--version]\n"
           "                 [--now YYYY-MM-DDTHH:MM:SS[+HH:MM]] [--offline] [--verbose] [--record FILE]\n"
           "       orbvortex [--headless] [--report FILE] --replay FILE   play a recorded level again\n"
           "       orbvortex [--data-dir DIR] --progress   print the stored progress as JSON\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    // The registered options write straight into `o`, so it must outlive `line`. Defaults stand
    // for options not given: --level takes 1 to 65535, so a level of 0 means that it was left out.
    AppOptions o;
    engine::CommandLine line;
    o.AddTo(line);
    line.Flag("--progress",
              [&o] {
                  // Printing the progress needs no window, so the flag implies --headless.
                  o.progress = true;
                  o.headless = true;
              })
        .Flag("--show-fps", o.showFps)
        .Flag("--offline", o.offline)
        .Flag("--verbose", o.verbose)
        .Number<int64_t>("--max-frames", o.maxFrames, 0, INT64_MAX)
        .Number("--level", o.level, 1, 65535, "a level number 1..65535")
        .Value("--now", "YYYY-MM-DDTHH:MM:SS with an optional zone",
               [&o](const std::string& v) {
                   // Stored before it is checked, which does no harm: a refused value fails the
                   // parse and `o` is dropped.
                   o.now = v;
                   return engine::DateTime::ParseIso8601(v).has_value();
               })
        .Value("--renderer", "software or accelerated",
               [&o](const std::string& v) {
                   o.renderer = v;
                   return v == "software" || v == "accelerated";
               })
        .Text("--map-file", o.mapFile)
        .Text("--record", o.record)
        .Text("--replay", o.replay);
    if (!line.Parse(args, error)) return std::nullopt;
    return o;
}
