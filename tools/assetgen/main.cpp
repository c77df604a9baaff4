// assetgen: draws every picture of the game.
//   assetgen --out DIR            writes DIR/<path>.png for every picture and DIR/assets-manifest.txt
//   assetgen --sheet FILE         writes a contact sheet of every picture
//   assetgen --filter PREFIX ...  limits --sheet to paths that start with PREFIX (repeatable)
//   assetgen --thumb N            box size of each picture on the sheet (default 150)
//   assetgen --preview FILE       writes a mock play screen composed of the pictures
//   assetgen --cvd NAME           shows the sheet as seen with protanopia, deuteranopia or tritanopia
//   assetgen --list               prints every path with its pixel size
#include <fontconfig/fontconfig.h>
#include <string_view>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AssetRegistry.h"
#include "ColourVision.h"
#include "ContactSheet.h"
#include "Preview.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// The usage on `out`; the exit code of a run that asked for it (0) or got it for a wrong call (2).
int Usage(FILE* out = stderr) {
    std::fprintf(out, "usage: assetgen [--out DIR] [--sheet FILE] [--filter PREFIX]... [--thumb N] [--preview FILE] [--cvd NAME] [--list]\n");
    return out == stdout ? 0 : 2;
}

bool Matches(const std::string& path, const std::vector<std::string>& filters) {
    if (filters.empty()) return true;
    for (const auto& f : filters)
        if (path.rfind(f, 0) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return Usage(stdout);
    std::string outDir, sheetFile, previewFile;
    std::vector<std::string> filters;
    bool list = false;
    int thumb = 150;
    std::optional<Deficiency> cvd;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (a == "--sheet" && i + 1 < argc) sheetFile = argv[++i];
        else if (a == "--filter" && i + 1 < argc) filters.emplace_back(argv[++i]);
        else if (a == "--list") list = true;
        else if (a == "--cvd" && i + 1 < argc) {
            cvd = DeficiencyByName(argv[++i]);
            if (!cvd) return Usage();
        }
        else if (a == "--preview" && i + 1 < argc) previewFile = argv[++i];
        else if (a == "--thumb" && i + 1 < argc) thumb = std::atoi(argv[++i]);
        else return Usage();
    }
    if (outDir.empty() && sheetFile.empty() && previewFile.empty() && !list) return Usage();

    AssetRegistry reg;
    try {
        RegisterAll(reg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    const auto& assets = reg.Assets();
    if (list) {
        for (const auto& a : assets) std::printf("%s %dx%d\n", a.path.c_str(), a.width, a.height);
        if (outDir.empty() && sheetFile.empty() && previewFile.empty()) return 0;
    }
    if (!previewFile.empty() && !WritePreview(reg, previewFile)) {
        std::fprintf(stderr, "assetgen: cannot write the preview %s\n", previewFile.c_str());
        return 1;
    }
    if (outDir.empty() && sheetFile.empty()) {
        cairo_debug_reset_static_data();
        FcFini();
        return 0;
    }

    std::vector<const AssetDef*> todo;
    for (const auto& a : assets)
        if (!outDir.empty() || Matches(a.path, filters)) todo.push_back(&a);

    // The font machinery is warmed up once before the workers share it.
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_t* cr = cairo_create(s);
        DrawText(cr, "Aa", 4, 4, TextStyle{});
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }

    std::vector<cairo_surface_t*> images(todo.size(), nullptr);
    std::vector<std::string> errors(todo.size());
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) {
            const AssetDef& def = *todo[i];
            images[i] = AssetRegistry::Render(def);
            if (!outDir.empty()) {
                const fs::path file = fs::path(outDir) / (def.path + ".png");
                std::error_code ec;
                fs::create_directories(file.parent_path(), ec);
                if (cairo_surface_write_to_png(images[i], file.c_str()) != CAIRO_STATUS_SUCCESS)
                    errors[i] = "cannot write " + file.string();
            }
            if (sheetFile.empty()) {
                cairo_surface_destroy(images[i]);
                images[i] = nullptr;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < workers; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    int failures = 0;
    for (const auto& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "assetgen: %s\n", e.c_str());
            ++failures;
        }

    if (!outDir.empty() && failures == 0) {
        const fs::path manifest = fs::path(outDir) / "assets-manifest.txt";
        std::ofstream out(manifest, std::ios::trunc);
        for (const auto& a : assets) out << a.path << '\n';
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", manifest.c_str());
            ++failures;
        }
    }

    if (!sheetFile.empty()) {
        std::vector<ContactSheet::Entry> entries;
        for (size_t i = 0; i < todo.size(); ++i)
            if (Matches(todo[i]->path, filters)) entries.push_back({todo[i], images[i]});
        if (cvd)
            for (auto& e : entries) SimulateColourVision(e.image, *cvd);
        if (!ContactSheet::Write(entries, sheetFile, thumb)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", sheetFile.c_str());
            ++failures;
        }
    }
    for (auto* s : images)
        if (s) cairo_surface_destroy(s);
    // Releases the font caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return failures == 0 ? 0 : 1;
}
