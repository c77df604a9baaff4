// levelgen: first drafts of level maps from shape recipes, and views of the maps for the designer.
// It never runs as part of the build: the committed maps under Assets/Resources/Map are the content.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/field/MapFile.h"
#include "game/flow/GlobalData.h"
#include "tools/levelgen/Draft.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/Play.h"
#include "tools/levelgen/Render.h"
#include "tools/levelgen/Sheet.h"

namespace fs = std::filesystem;
using levelgen::Draft;

namespace {

// The usage on `out`; the exit code of a run that asked for it (0) or got it for a wrong call (2).
int Usage(FILE* out = stderr) {
    std::fprintf(out,
                 "usage: levelgen draft <recipe.json> <out.bytes>         one recipe to one map\n"
                 "       levelgen campaign <campaign.json> <map-dir> [A-B] every recipe of a campaign to <dir>/<level>.bytes\n"
                 "       levelgen stats <map-dir> [A-B]                   balls, colours, kinds and reach per map\n"
                 "       levelgen sheet <map-dir> <out.png> [A-B]         a contact sheet of the maps\n"
                 "       levelgen render <resource-dir> <map-dir> <level> <out.png>\n"
                 "                                                        the map as the game draws it\n"
                 "       levelgen play <resource-dir> <level> <up|spread> <runs> [map-file]\n"
                 "                                                        headless plays with a fixed aim policy\n");
    return out == stdout ? 0 : 2;
}

// Checks the size before reading, so an oversized file is refused without loading it. The map
// limit holds for recipes and campaign files as well, since they are read through here. On failure
// `out` keeps its old value; an empty file counts as read.
bool ReadText(const fs::path& path, std::string& out) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > game::MapFile::kMaxTextBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Replaces an existing file. If it cannot be opened, the stream is already in a failed state, the
// output does nothing and the result is false. Binary mode keeps line ends as they are in the
// text.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Reads "A-B" or a single number: "12-20" gives 12 to 20, and "12" fills just one field of the
// first pattern, so the second one makes it 12 to 12. Negative starts and reversed ranges such as
// "20-12" fail. The outputs may have been changed even then, so callers must not use them after
// false.
bool ParseRange(const std::string& text, int& from, int& to) {
    if (std::sscanf(text.c_str(), "%d-%d", &from, &to) == 2) return from >= 0 && to >= from;
    if (std::sscanf(text.c_str(), "%d", &from) == 1) {
        to = from;
        return from >= 0;
    }
    return false;
}

// Reads <dir>/<level>.bytes, the name Campaign writes, with no zero padding. `out` is assigned
// only after a successful parse, and each error text starts with the file's path.
bool LoadMap(const fs::path& dir, int level, Draft& out, std::string& error) {
    std::string text;
    const fs::path file = dir / (std::to_string(level) + ".bytes");
    if (!ReadText(file, text)) {
        error = file.string() + ": cannot read";
        return false;
    }
    auto content = game::MapFile::Parse(text);
    if (!content.error.empty()) {
        error = file.string() + ": " + content.error;
        return false;
    }
    out = Draft::FromBalls(content.balls);
    return true;
}

// Joins name, "x" and count for each kind, so six balls of a kind named Ice read "Icex6". Plain
// colour balls are left out, and a map with nothing else gets "-" to keep the column filled.
std::string KindsText(const levelgen::DraftStats& s) {
    std::string out;
    for (const auto& [type, n] : s.kinds) {
        if (type == game::EBallType::Color) continue;
        if (!out.empty()) out += " ";
        out += std::string(game::BallTypeName(type)) + "x" + std::to_string(n);
    }
    return out.empty() ? "-" : out;
}

int Draft1(const std::string& recipePath, const std::string& outPath) {
    std::string text;
    // The comma expression prints, then returns 1 in place of fprintf's character count. The other
    // commands report their errors the same way.
    if (!ReadText(recipePath, text)) return std::fprintf(stderr, "levelgen: %s: cannot read\n", recipePath.c_str()), 1;
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    auto recipe = nlohmann::json::parse(text, nullptr, false);
    if (recipe.is_discarded()) return std::fprintf(stderr, "levelgen: %s: not JSON\n", recipePath.c_str()), 1;
    Draft d;
    std::string error;
    // The map is built in memory first, so a bad recipe leaves an existing output file untouched.
    if (!levelgen::Generator::Build(recipe, d, error))
        return std::fprintf(stderr, "levelgen: %s: %s\n", recipePath.c_str(), error.c_str()), 1;
    if (!WriteText(outPath, d.ToMapText())) return std::fprintf(stderr, "levelgen: %s: cannot write\n", outPath.c_str()), 1;
    return 0;
}

// Handles recipes one at a time in file order and stops at the first error, so maps written before
// it stay on disk. If two recipes carry the same level, the later one overwrites the earlier and
// both are counted.
int Campaign(const std::string& path, const fs::path& dir, int from, int to) {
    std::string text;
    if (!ReadText(path, text)) return std::fprintf(stderr, "levelgen: %s: cannot read\n", path.c_str()), 1;
    // The last argument allows comments in a campaign file, which a single recipe read by Draft1
    // may not have.
    auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.contains("levels") || !doc["levels"].is_array())
        return std::fprintf(stderr, "levelgen: %s: expected {\"levels\": [...]}\n", path.c_str()), 1;
    int written = 0;
    for (const auto& recipe : doc["levels"]) {
        // Checked before the range filter, so an entry without a level number ends the run even
        // when just a few levels were asked for.
        if (!recipe.is_object() || !recipe.contains("level") || !recipe["level"].is_number_integer())
            return std::fprintf(stderr, "levelgen: %s: a recipe without a level number\n", path.c_str()), 1;
        const int level = recipe["level"].get<int>();
        // Skipped recipes are not built, so mistakes inside them go unreported.
        if (level < from || level > to) continue;
        Draft d;
        std::string error;
        if (!levelgen::Generator::Build(recipe, d, error))
            return std::fprintf(stderr, "levelgen: level %d: %s\n", level, error.c_str()), 1;
        if (!WriteText(dir / (std::to_string(level) + ".bytes"), d.ToMapText()))
            return std::fprintf(stderr, "levelgen: level %d: cannot write\n", level), 1;
        ++written;
    }
    std::printf("%d maps written\n", written);
    return 0;
}

// Prints one row per map that loads. The exit code is 1 if a map has unlinked balls or balls past
// the wall, but the loop goes on so that the table is complete.
int Stats(const fs::path& dir, int from, int to) {
    std::printf("%-5s %5s %5s %6s %5s %6s %6s  %s\n", "level", "balls", "combo", "colors", "layer", "groups", "bigest", "kinds");
    int bad = 0;
    for (int level = from; level <= to; ++level) {
        Draft d;
        std::string error;
        if (!LoadMap(dir, level, d, error)) {
            // The first level of the range has to load; later ones that do not are passed over.
            // For 5-8, a missing 5 ends the command with an error, while a missing 7 merely has no
            // row.
            if (from != to && level > from) continue;
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            return 1;
        }
        const auto s = d.Stats();
        std::printf("%-5d %5d %5d %6zu %5d %6d %6d  %s%s%s\n", level, s.balls, s.comboable, s.colors.size(), s.maxLayer,
                    s.burstableGroups, s.largestGroup, KindsText(s).c_str(), s.unlinked ? "  UNLINKED" : "",
                    s.outside ? "  PAST-WALL" : "");
        bad += (s.unlinked || s.outside) ? 1 : 0;
    }
    return bad ? 1 : 0;
}

// Collects the levels that load and leaves no empty tile for the others, which is why each title
// carries the level number.
int SheetCmd(const fs::path& dir, const std::string& png, int from, int to) {
    std::vector<levelgen::SheetEntry> entries;
    for (int level = from; level <= to; ++level) {
        levelgen::SheetEntry e;
        std::string error;
        if (!LoadMap(dir, level, e.draft, error)) continue;
        const auto s = e.draft.Stats();
        e.title = std::to_string(level) + "  " + std::to_string(s.balls) + "b " + std::to_string(s.colors.size()) + "c";
        entries.push_back(std::move(e));
    }
    std::string error;
    // Fewer than ten maps share a single row. With none, columns is 0 and WriteSheet refuses the
    // call with its own error.
    const int columns = entries.size() >= 10 ? 10 : static_cast<int>(entries.size());
    // Larger sheets get smaller tiles: 20 maps make 3200 x 640 px, 21 maps 2000 x 600 px.
    if (!levelgen::WriteSheet(entries, columns, entries.size() > 20 ? 200 : 320, png, error))
        return std::fprintf(stderr, "levelgen: %s\n", error.c_str()), 1;
    return 0;
}

int RenderCmd(const std::string& resources, const fs::path& dir, int level, const std::string& png) {
    levelgen::RenderRequest req;
    req.resourceDir = resources;
    req.level = level;
    req.pngPath = png;
    const fs::path file = dir / (std::to_string(level) + ".bytes");
    // The text goes on unparsed, so that the game's loader is the one to judge it.
    if (!ReadText(file, req.mapText)) return std::fprintf(stderr, "levelgen: %s: cannot read\n", file.string().c_str()), 1;
    std::string log;
    const bool ok = levelgen::RenderLevel(req, log);
    if (!log.empty()) std::fprintf(stderr, "%s", log.c_str());
    // Stricter than RenderLevel: a warning alone gives exit code 1, although the picture may have
    // been written.
    return ok && log.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Help wins wherever it stands among the arguments, before a command can run.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return Usage(stdout);
    std::vector<std::string> a(argv + 1, argv + argc);
    // The wide default suits campaign, which walks the recipes it has. Stats and sheet try a file
    // for each number in the range, so they lower `to` to the game's level count before reading an
    // explicit range.
    int from = 1, to = 65535;
    if (a.size() == 3 && a[0] == "draft") return Draft1(a[1], a[2]);
    if ((a.size() == 3 || a.size() == 4) && a[0] == "campaign") {
        if (a.size() == 4 && !ParseRange(a[3], from, to)) return Usage();
        return Campaign(a[1], a[2], from, to);
    }
    if ((a.size() == 2 || a.size() == 3) && a[0] == "stats") {
        to = game::GlobalData::sMaxLevelCnt;
        if (a.size() == 3 && !ParseRange(a[2], from, to)) return Usage();
        return Stats(a[1], from, to);
    }
    if ((a.size() == 3 || a.size() == 4) && a[0] == "sheet") {
        to = game::GlobalData::sMaxLevelCnt;
        if (a.size() == 4 && !ParseRange(a[3], from, to)) return Usage();
        return SheetCmd(a[1], a[2], from, to);
    }
    if (a.size() == 5 && a[0] == "render") {
        int level = 0;
        // ParseRange serves as the number parser here and for play; `to` merely takes the unused
        // upper bound.
        if (!ParseRange(a[3], level, to)) return Usage();
        return RenderCmd(a[1], a[2], level, a[4]);
    }
    if ((a.size() == 5 || a.size() == 6) && a[0] == "play") {
        levelgen::PlayRequest req;
        req.resourceDir = a[1];
        // ParseRange lets 0 through, so the run count needs its own test. The policy name is
        // checked later, by PlayLevel.
        if (!ParseRange(a[2], req.level, to) || !ParseRange(a[4], req.runs, to) || req.runs < 1) return Usage();
        req.policy = a[3];
        if (a.size() == 6) req.mapFile = a[5];
        return levelgen::PlayLevel(req);
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    return Usage();
}
