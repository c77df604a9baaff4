// effectview: checks effect templates, and draws a contact sheet of effects at chosen moments of
// their lives with the software renderer, for reviewing them by eye.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"
#include "engine/particles/EffectReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleText.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The usage on `out`; the exit code of a run that asked for it (0) or got it for a wrong call (2).
int Usage(FILE* out = stderr) {
    std::fprintf(out,
                 "usage: effectview --check <dir>\n"
                 "           check every <dir>/*.json effect template; fails on any error or warning\n"
                 "       effectview --sheet <out.png> [--resources <dir>] [--effects <dir>] [--only A,B,...]\n"
                 "                  [--times 0.1,0.3,0.6] [--cell <pixels>] [--background <texture>]\n"
                 "                  [--ball <texture>] [--move <name>=<vx>,<vy>] [--turn <name>=<degrees>]\n"
                 "                  [--language <tag>] [--seed <n>]\n"
                 "           one row per effect, one column per moment (seconds after creation)\n");
    return out == stdout ? 0 : 2;
}

// Cuts at each separator and drops empty pieces, so "A,,B," gives A and B, and an empty string
// gives an empty list.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test is <= so that start may equal the size: after a trailing separator one last pass
    // finds an empty piece, drops it and moves start past the end.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Looks in dir itself, not in its subfolders. Errors in opening or stepping through it go to ec
// and end the scan, so a folder that does not exist gives an empty list, which both callers report
// as a failure.
std::vector<fs::path> Templates(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") out.push_back(it->path());
    // Directory order is unspecified; sorting by path keeps the messages of Check and the rows of
    // Sheet in the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// A template passes when it parses, gives no warnings and carries the name of its file. Every file
// is examined even after a failure, so one run reports all the problems.
int Check(const fs::path& dir) {
    std::vector<fs::path> files = Templates(dir);
    // An empty folder fails, so a mistyped path cannot pass as a successful check.
    if (files.empty()) {
        std::fprintf(stderr, "effectview: no templates in %s\n", dir.string().c_str());
        return 1;
    }
    int bad = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EffectReader::Result r = EffectReader::Parse(text, f.stem().string());
        for (const std::string& w : r.warnings) std::fprintf(stderr, "%s: %s\n", f.string().c_str(), w.c_str());
        if (!r.effect) std::fprintf(stderr, "%s: %s\n", f.string().c_str(), r.error.c_str());
        // A file counts once however many warnings it has. The name is compared only for a
        // template that parsed without warnings, so r.effect is set when the else branch reads it.
        if (!r.effect || !r.warnings.empty()) ++bad;
        else if (r.effect->name != f.stem().string()) {
            std::fprintf(stderr, "%s: named \"%s\", but the file is %s\n", f.string().c_str(), r.effect->name.c_str(),
                         f.filename().string().c_str());
            ++bad;
        }
    }
    if (bad) std::fprintf(stderr, "effectview: %d of %zu templates need fixing\n", bad, files.size());
    return bad ? 1 : 0;
}

// Settings of one sheet, with the defaults main keeps when an option is absent. The keys of moves
// and turns, like the entries of only, are file names without the extension.
struct SheetOptions {
    std::string out;
    std::string resources = "resources";
    // When empty, Sheet uses the Effects folder under resources.
    std::string effects;
    std::vector<std::string> only;
    std::vector<float> times{0.1f, 0.3f, 0.6f};
    int cell = 320;
    std::string background;
    std::string ball;
    std::map<std::string, Vec2> moves;
    std::map<std::string, float> turns;
    std::string language;
    uint64_t seed = 20261223;
};

// One effect copy waiting to be created: the simulation frame it starts on and the cell it belongs
// to. Sheet makes one for each pair of effect and moment.
struct Pending {
    int frame;
    int row, col;
    EffectLibrary::Factory factory;
    std::string name;
};

// A created effect that Sheet shifts by velocity, in world units per second, before each step.
struct Moving {
    Ptr<GameObject> fx;
    Vec2 velocity;
};

// Lays out a grid with a row per effect and a column per moment, runs the engine in steps of 1/60
// s, and takes one screenshot at the end. All cells share one scene, so each copy's start is
// delayed until its age at that screenshot matches its column.
int Sheet(const SheetOptions& o) {
    Engine::Init({.headless = true, .seed = o.seed});
    Resources::SetRoot(o.resources);
    ParticleText::SetLanguage(o.language);

    fs::path dir = o.effects.empty() ? fs::path(o.resources) / "Effects" : fs::path(o.effects);
    std::vector<std::pair<std::string, EffectLibrary::Factory>> effects;
    for (const fs::path& f : Templates(dir)) {
        std::string name = f.stem().string();
        if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), name) == o.only.end()) continue;
        // A template that yields no factory gets no row, and the rest are still drawn. The row
        // count is taken from this list afterwards, so the grid has no gap.
        if (auto make = EffectLibrary::LoadTemplate(f.string())) effects.emplace_back(name, std::move(make));
    }
    if (effects.empty() || o.times.empty()) {
        std::fprintf(stderr, "effectview: nothing to draw\n");
        return 1;
    }
    const int rows = static_cast<int>(effects.size()), cols = static_cast<int>(o.times.size());
    const int width = cols * o.cell, height = rows * o.cell;
    if (!RenderSystem::Init(RenderMode::Software, width, height)) return 1;

    // With the default cell of 320 pixels a unit is 3.2. Every offset inside a cell that should
    // scale with --cell has to be a multiple of it.
    const float unit = o.cell / 100.0f;  // a cell in world units at 100 pixels per unit
    // Columns run to the right and rows downwards from the world origin, hence the minus on y.
    // With 320-pixel cells the first centre is (1.6, -1.6).
    auto centre = [&](int r, int c) { return Vec3{(c + 0.5f) * unit, -(r + 0.5f) * unit, 0}; };

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    // The grid starts at the origin, so its middle is half its size: pixels / 100 / 2. The
    // orthographic size is half the visible height, so height / 200 makes the view fit the grid
    // exactly; 640 pixels give 3.2, a view 6.4 units high.
    camObj->transform()->SetPosition({width / 200.0f, -height / 200.0f, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->SetOrthographicSize(height / 200.0f);
    cam->SetBackgroundColor({0.03f, 0.11f, 0.24f, 1});

    std::shared_ptr<Sprite> bg = o.background.empty() ? nullptr : Resources::Load<Sprite>(o.background);
    std::shared_ptr<Sprite> ball = o.ball.empty() ? nullptr : Resources::Load<Sprite>(o.ball);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (bg) {
                GameObject* b = GameObject::Create("bg");
                // Depth sets the layers as seen from the camera at z -10: background at 20, ball
                // at 0.02, effect at -0.05, label at -5. Keep the effect's offset below the ball's
                // so that it stays in front.
                b->transform()->SetPosition(centre(r, c) + Vec3{0, 0, 20});
                Vec2 s = bg->size();
                // The larger ratio covers the whole cell without distorting the picture. For a 6.4
                // by 1.6 sprite and a unit of 3.2 the ratios are 0.5 and 2, and 2 is used.
                float k = std::max(unit / s.x, unit / s.y);
                b->transform()->SetLocalScale({k, k, 1});
                b->AddComponent<SpriteRenderer>()->SetSprite(bg);
            }
            if (ball) {
                GameObject* b = GameObject::Create("ball");
                b->transform()->SetPosition(centre(r, c) + Vec3{0, 0, 0.02f});
                b->AddComponent<SpriteRenderer>()->SetSprite(ball);
            }
            GameObject* label = GameObject::Create("label");
            label->transform()->SetPosition(centre(r, c) + Vec3{-unit * 0.48f, unit * 0.48f, -5});
            auto* text = label->AddComponent<TextMesh>();
            char buf[128];
            // snprintf cuts a long effect name to fit buf, which may also drop the time from the
            // label.
            std::snprintf(buf, sizeof buf, "%s  %.2f s", effects[static_cast<size_t>(r)].first.c_str(),
                          static_cast<double>(o.times[static_cast<size_t>(c)]));
            text->SetText(buf);
            text->SetFontSize(13);
            text->SetCharacterSize(0.1f);
            text->SetColor({1, 1, 1, 0.7f});
        }

    // Copies start at staggered frames so that every column reaches its moment on the last frame.
    const float maxTime = *std::max_element(o.times.begin(), o.times.end());
    // At least one frame is run, so the scene is stepped before the screenshot even when the
    // longest time rounds to zero frames.
    const int frames = std::max(1, static_cast<int>(std::lround(maxTime * 60.0f)));
    std::vector<Pending> pending;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With the times 0.1, 0.3 and 0.6 there are 36 frames, and the copies start on frames
            // 30, 18 and 0. They then live through 6, 18 and 36 steps.
            int start = frames - static_cast<int>(std::lround(o.times[static_cast<size_t>(c)] * 60.0f));
            pending.push_back({std::max(0, start), r, c, effects[static_cast<size_t>(r)].second,
                               effects[static_cast<size_t>(r)].first});
        }
    std::vector<Moving> moving;
    for (int f = 0; f < frames; ++f) {
        for (const Pending& p : pending) {
            if (p.frame != f) continue;
            GameObject* fx = p.factory();
            if (!fx) continue;
            // The time left until the screenshot. It counts the step of the current frame too,
            // since creation comes before Engine::Step in the loop.
            float age = (frames - f) / 60.0f;
            Vec3 at = centre(p.row, p.col) + Vec3{0, 0, -0.05f};
            if (auto m = o.moves.find(p.name); m != o.moves.end()) {
                // Starts the copy behind the centre by the distance it will travel. At 2 units per
                // second and an age of 0.1 s it begins 0.2 to the left, and six moves of 2/60
                // cover that distance.
                at = at - Vec3{m->second.x, m->second.y, 0} * age;
                moving.push_back({fx, m->second});
            }
            fx->transform()->SetPosition(at);
            if (auto t = o.turns.find(p.name); t != o.turns.end()) fx->transform()->SetEulerAngles({0, 0, t->second});
        }
        // Has to follow creation within the same frame: a new copy needs its first move now, or it
        // would end one move short.
        for (Moving& m : moving)
            if (m.fx) m.fx->transform()->Translate(Vec3{m.velocity.x, m.velocity.y, 0} / 60.0f);
        Engine::Step(1.0f / 60.0f);
    }
    // The picture must be taken before Shutdown ends the engine that holds the scene.
    bool ok = RenderSystem::Screenshot(o.out);
    Engine::Shutdown();
    if (ok) std::printf("effectview: wrote %s (%d × %d)\n", o.out.c_str(), width, height);
    return ok ? 0 : 1;
}

}  // namespace

// Help wins wherever it stands. Otherwise the first argument picks the mode: --check takes a
// folder and nothing more, --sheet takes its output file and then pairs of option and value.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return Usage(stdout);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--check") return Check(args[1]);
    if (args.size() < 2 || args[0] != "--sheet") return Usage();
    SheetOptions o;
    o.out = args[1];
    // Steps by two, so a value is never read as an option. A last option without its value is not
    // visited here; the parity test after the loop rejects it.
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
        const std::string& k = args[i];
        const std::string& v = args[i + 1];
        if (k == "--resources") o.resources = v;
        else if (k == "--effects") o.effects = v;
        else if (k == "--only") o.only = Split(v, ',');
        else if (k == "--times") {
            // The given moments replace the defaults instead of adding to them. A value with no
            // pieces, such as ",", leaves the list empty, and Sheet then reports that there is
            // nothing to draw.
            o.times.clear();
            for (const std::string& t : Split(v, ',')) o.times.push_back(std::strtof(t.c_str(), nullptr));
        } else if (k == "--cell") o.cell = std::clamp(std::atoi(v.c_str()), 64, 1024);
        else if (k == "--background") o.background = v;
        else if (k == "--ball") o.ball = v;
        else if (k == "--language") o.language = v;
        else if (k == "--seed") o.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (k == "--move" || k == "--turn") {
            // The value is split at the first '=', so an effect name cannot contain one. Repeating
            // the option for the same name overwrites the earlier value.
            size_t eq = v.find('=');
            if (eq == std::string::npos) return Usage();
            std::vector<std::string> nums = Split(v.substr(eq + 1), ',');
            if (k == "--move" && nums.size() == 2)
                o.moves[v.substr(0, eq)] = {std::strtof(nums[0].c_str(), nullptr), std::strtof(nums[1].c_str(), nullptr)};
            else if (k == "--turn" && nums.size() == 1)
                o.turns[v.substr(0, eq)] = std::strtof(nums[0].c_str(), nullptr);
            else
                return Usage();
        } else
            return Usage();
    }
    if ((args.size() - 2) % 2 != 0) return Usage();
    return Sheet(o);
}
