/*
 * Turns a JSON recipe into a draft level in fixed stages: a shape picks the cells, a painter gives
 * each cell a colour index, then specials, removals and single-slot settings alter the balls. One
 * random generator, seeded by the recipe, runs through shape, paint and specials, so an extra draw
 * in one stage changes what the later ones get. Every recipe object is read through a wrapper that
 * records the names asked for, which lets unknown members be reported once reading is done. Errors
 * are thrown from any depth and become a message and a false result in Build.
 */
#include "tools/levelgen/Generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace levelgen {

using Json = nlohmann::json;

namespace {

constexpr double kPi = std::numbers::pi;

// Carries the message for a bad recipe up to Build, which catches it and copies the text to its
// error argument.
struct RecipeError {
    std::string what;
};

// Reads the members of one recipe object and complains about any it did not read.
class Members {
public:
    // Only a reference to the object is kept, so the JSON must outlive this reader.
    Members(const Json& obj, std::string where) : mObj(obj), mWhere(std::move(where)) {
        if (!obj.is_object()) throw RecipeError{mWhere + " is not an object"};
    }
    ~Members() = default;

    bool Has(const char* name) const { return mObj.contains(name); }
    // For required members: a missing one throws, where the typed readers below return a fallback
    // or an empty list.
    const Json& Raw(const char* name) {
        mRead.insert(name);
        auto it = mObj.find(name);
        if (it == mObj.end()) throw RecipeError{mWhere + " needs \"" + name + "\""};
        return *it;
    }
    double Number(const char* name, double fallback) {
        mRead.insert(name);
        auto it = mObj.find(name);
        if (it == mObj.end()) return fallback;
        if (!it->is_number()) throw RecipeError{mWhere + "." + name + " is not a number"};
        return it->get<double>();
    }
    int Int(const char* name, int fallback) {
        double v = Number(name, fallback);
        // Whole numbers written as 3.0 pass and 3.5 fails. The size limit keeps the cast to int in
        // range.
        if (v != std::floor(v) || std::fabs(v) > 1e6) throw RecipeError{mWhere + "." + name + " is not an integer"};
        return static_cast<int>(v);
    }
    bool Bool(const char* name, bool fallback) {
        mRead.insert(name);
        auto it = mObj.find(name);
        if (it == mObj.end()) return fallback;
        if (!it->is_boolean()) throw RecipeError{mWhere + "." + name + " is not true or false"};
        return it->get<bool>();
    }
    std::string Text(const char* name, const std::string& fallback) {
        mRead.insert(name);
        auto it = mObj.find(name);
        if (it == mObj.end()) return fallback;
        if (!it->is_string()) throw RecipeError{mWhere + "." + name + " is not a text"};
        return it->get<std::string>();
    }
    std::vector<int> Ints(const char* name) {
        mRead.insert(name);
        std::vector<int> out;
        auto it = mObj.find(name);
        if (it == mObj.end()) return out;
        if (!it->is_array()) throw RecipeError{mWhere + "." + name + " is not a list"};
        for (const Json& v : *it) {
            // Stricter than Int: a 3.0 in a list is refused, because the JSON value itself must be
            // an integer.
            if (!v.is_number_integer()) throw RecipeError{mWhere + "." + name + " holds a value that is not an integer"};
            out.push_back(v.get<int>());
        }
        return out;
    }
    void Ignore(const char* name) { mRead.insert(name); }
    // Call this after the last read, since a member not yet asked for counts as unknown. Reading a
    // name twice does no harm.
    void CheckAllRead() const {
        for (auto it = mObj.begin(); it != mObj.end(); ++it)
            if (!mRead.count(it.key())) throw RecipeError{mWhere + " has an unknown member \"" + it.key() + "\""};
    }

private:
    const Json& mObj;
    std::string mWhere;
    std::set<std::string> mRead;
};

double AngleDiff(double a, double b) {  // degrees, result in [0, 180]
    // The long way round is folded back: 350 and 10 differ by 340, which becomes 20.
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    // fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become
    // 330.
    return a < 0 ? a + 360.0 : a;
}

// Every slot the starting cluster may use.
std::vector<Cell> AllowedCells(int outer) {
    std::vector<Cell> out;
    // A layer has six sides of layer + 2 slots, so layer 0 has 12 and layer 6 has 48 before the
    // wall test. A larger outer is cut to kMaxLayer; a negative one gives an empty list.
    for (int layer = 0; layer <= std::min(outer, FieldLimits::kMaxLayer); ++layer)
        for (int phase = 0; phase < 6; ++phase)
            for (int index = 0; index <= layer + 1; ++index) {
                Cell c = HexLattice::ToCell({layer, phase, index});
                if (FieldLimits::Fits(c)) out.push_back(c);
            }
    return out;
}

// Layer 0 lies on ring 2. Cells closer to the centre get a negative layer.
int LayerOf(Cell c) { return HexLattice::Ring(c) - 2; }
double Radius(Cell c) { return HexLattice::Position(c).Length(); }

int BallNeighbourCount(const std::set<Cell>& cells, Cell c) {
    int n = 0;
    for (Cell x : HexLattice::Neighbours(c)) n += cells.count(x) ? 1 : 0;
    return n;
}

// Fills notches and trims single spikes, so that grown shapes read as outlines rather than noise.
void Smooth(std::set<Cell>& cells, int outer, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        // Both lists are filled from the state before the pass and applied afterwards, so the
        // visiting order has no effect and a symmetric set stays symmetric.
        std::vector<Cell> add, drop;
        for (Cell c : AllowedCells(outer))
            if (!cells.count(c) && BallNeighbourCount(cells, c) >= 4) add.push_back(c);
        // Layer 0 is exempt because its balls hang on the centre and need no neighbour to stay
        // linked.
        for (Cell c : cells)
            if (LayerOf(c) > 0 && BallNeighbourCount(cells, c) <= 1) drop.push_back(c);
        for (Cell c : add) cells.insert(c);
        for (Cell c : drop) cells.erase(c);
    }
}

// ---- shapes ----------------------------------------------------------------------------------------

std::set<Cell> ShapeRings(Members& m) {
    const int outer = m.Int("outer", 6);
    std::vector<int> layers = m.Ints("layers");
    if (layers.empty()) throw RecipeError{"shape.layers must list at least one layer"};
    const int spokes = m.Int("spokes", 0);
    const double spokeTurn = m.Number("spokeTurn", 0);
    const int spokeWidth = m.Int("spokeWidth", 1);
    const int gapLayer = m.Int("gapLayer", -1), gapEvery = m.Int("gapEvery", 0), gapKeep = m.Int("gapKeep", 0);
    const int gapShift = m.Int("gapShift", 0);
    std::set<Cell> cells;
    for (Cell c : AllowedCells(outer))
        if (std::find(layers.begin(), layers.end(), LayerOf(c)) != layers.end()) cells.insert(c);
    const int top = *std::max_element(layers.begin(), layers.end());
    // Spokes fill every layer up to the highest listed one. They can join rings that do not touch:
    // with layers 0 and 3 and no spokes, Build would prune layer 3 as unlinked.
    for (int s = 0; s < spokes; ++s) {
        const double bearing = spokeTurn + 360.0 * s / spokes;
        for (int layer = 0; layer <= top; ++layer) {
            std::vector<std::pair<double, Cell>> ring;
            for (Cell c : AllowedCells(layer))
                if (LayerOf(c) == layer) ring.push_back({AngleDiff(HexLattice::Bearing(c), bearing), c});
            // Sorts by angle from the spoke, with the cell order settling ties, so the first
            // spokeWidth entries are the cells nearest the spoke.
            std::sort(ring.begin(), ring.end());
            for (int w = 0; w < spokeWidth && w < static_cast<int>(ring.size()); ++w) cells.insert(ring[w].second);
        }
    }
    if (gapLayer >= 0 && gapEvery > 0) {
        for (int phase = 0; phase < 6; ++phase)
            for (int index = 0; index <= gapLayer + 1; ++index) {
                // Numbers the slots around the ring. With gapLayer 2 a side has 4 slots, so phase
                // 1, index 0 is 4. With gapEvery 4, gapKeep 3 and no shift, slots 3, 7, 11 and so
                // on are erased, one per side. This runs after the spokes, so a gap can cut one.
                const int n = phase * (gapLayer + 2) + index + gapShift;
                if (n % gapEvery >= gapKeep) cells.erase(HexLattice::ToCell({gapLayer, phase, index}));
            }
    }
    return cells;
}

std::set<Cell> ShapeFlower(Members& m, bool pointed) {
    const int petals = m.Int("petals", 6);
    const int core = m.Int("core", 0);
    const int outer = m.Int("outer", 4);
    const double sharp = m.Number("sharpness", 1.0);
    const double turn = m.Number("turn", 0);
    const double waist = m.Number("waist", core + 2);  // radius between the petals
    if (petals < 1 || petals > 12) throw RecipeError{"shape.petals must be 1..12"};
    std::set<Cell> cells;
    // The outer layer's ring number plus some slack, so that the cell at the end of a petal axis
    // is still reached: outer 4 gives 6.3.
    const double tip = outer + 2 + 0.3;
    for (Cell c : AllowedCells(outer)) {
        if (LayerOf(c) <= core) {
            cells.insert(c);
            continue;
        }
        const double rel = HexLattice::Bearing(c) - turn;
        double f;
        if (pointed) {
            const double period = 360.0 / petals;
            // With 6 petals the period is 60: a rel of 50 becomes 80, then 20, then -10, which is
            // 10 degrees short of the axis at 60, and f is 1 - 10/30, about 0.67.
            const double x = std::fmod(Wrap360(rel + period / 2), period) - period / 2;  // off the nearest petal axis
            f = 1.0 - std::fabs(x) / (period / 2);
        } else {
            // The absolute value doubles the peaks of the cosine, hence the halved angle. With 6
            // petals f is 1 at 0 and 60 degrees and 0 at 30.
            f = std::fabs(std::cos(petals * rel * kPi / 360.0));
        }
        // Runs from the waist between petals to the tip on an axis. With waist 2, tip 6.3 and f
        // 0.5, sharpness 1 reaches 4.15 and sharpness 2 only 3.075, so higher values give thinner
        // petals. The clamp at 0 matters because pow of a negative base with a fractional exponent
        // is NaN.
        const double reach = waist + (tip - waist) * std::pow(std::max(0.0, f), sharp);
        if (Radius(c) <= reach) cells.insert(c);
    }
    return cells;
}

std::set<Cell> ShapeSpiral(Members& m) {
    const int arms = m.Int("arms", 3);
    const int core = m.Int("core", 0);
    const int outer = m.Int("outer", 5);
    const double twist = m.Number("twist", 20);
    const double width = m.Number("width", 1.6);
    const double turn = m.Number("turn", 0);
    if (arms < 1 || arms > 12) throw RecipeError{"shape.arms must be 1..12"};
    std::set<Cell> cells;
    const double start = core + 2;
    for (Cell c : AllowedCells(outer)) {
        if (LayerOf(c) <= core) {
            cells.insert(c);
            continue;
        }
        const double r = Radius(c);
        for (int j = 0; j < arms; ++j) {
            // The arm's axis turns by twist degrees for each unit of radius beyond the core, so
            // all arms start at their even spacing.
            const double axis = turn + 360.0 * j / arms + twist * (r - start);
            // Width across the arm: an arm that winds steeply is narrower than its arc along the ring.
            const double slope = r * twist * kPi / 180.0;
            // The arc length is divided by the slant of the arm. At radius 5 with twist 20 the
            // slope is about 1.75 and the divisor about 2.01, so an arc of 1.6 counts as about
            // 0.80 across.
            const double across = AngleDiff(HexLattice::Bearing(c), axis) * kPi / 180.0 * r / std::sqrt(1 + slope * slope);
            if (across <= width / 2) {
                cells.insert(c);
                break;
            }
        }
    }
    return cells;
}

// Grows a cluster from the centre one orbit at a time; `weight` ranks the free cells.
std::set<Cell> Grow(Rng& rng, const Symmetry& sym, int core, int outer, int target,
                    const std::function<double(Cell)>& weight) {
    std::set<Cell> cells;
    const auto allowed = AllowedCells(outer);
    const std::set<Cell> allowedSet(allowed.begin(), allowed.end());
    for (Cell c : allowed)
        if (LayerOf(c) <= core) cells.insert(c);
    // Reached when core is negative: a random orbit on layer 0 then gives growth a start that is
    // linked to the centre.
    if (cells.empty()) {
        std::vector<Cell> first;
        for (Cell c : allowed)
            if (LayerOf(c) == 0) first.push_back(c);
        for (Cell x : sym.Orbit(first[rng.Below(static_cast<int>(first.size()))])) cells.insert(x);
    }
    // Whole orbits are added, so the result can pass the target: at 59 of 60, an orbit of six ends
    // at 65. A filled core that already exceeds the target is left as it is.
    while (static_cast<int>(cells.size()) < target) {
        std::vector<std::pair<Cell, double>> frontier;
        double total = 0;
        for (Cell c : allowed) {
            if (cells.count(c)) continue;
            // A free slot on layer 0 touches the centre and is open to growth even without a ball
            // beside it.
            bool touches = LayerOf(c) == 0;
            for (Cell n : HexLattice::Neighbours(c)) touches = touches || cells.count(n);
            if (!touches) continue;
            // Each ball already beside the cell raises its chance, which favours filled areas over
            // thin threads.
            double w = weight(c) * (1 + BallNeighbourCount(cells, c));
            frontier.push_back({c, w});
            total += w;
        }
        if (frontier.empty()) break;
        double pick = rng.Unit() * total;
        // Weighted draw: pick is reduced by each weight until it reaches zero. The last cell is
        // the default in case rounding leaves a small remainder after the whole list.
        Cell chosen = frontier.back().first;
        for (auto& [c, w] : frontier) {
            pick -= w;
            if (pick <= 0) {
                chosen = c;
                break;
            }
        }
        for (Cell x : sym.Orbit(chosen))
            if (allowedSet.count(x)) cells.insert(x);
    }
    return cells;
}

// Besides returning the cells, this fills sym, which Build later hands to the placement of
// specials.
std::set<Cell> ShapeSymmetric(Members& m, Rng& rng, Symmetry& sym) {
    sym.fold = m.Int("fold", 3);
    sym.mirror = m.Bool("mirror", true);
    if (sym.fold != 1 && sym.fold != 2 && sym.fold != 3 && sym.fold != 6)
        throw RecipeError{"shape.fold must be 1, 2, 3 or 6"};
    const int target = m.Int("balls", 60);
    const int core = m.Int("core", 0);
    const int outer = m.Int("outer", 5);
    const double compact = m.Number("compact", 0.5);
    const int smooth = m.Int("smooth", 2);
    // With compact 0.5, a cell at radius 2 weighs about 2.7 times one at radius 4; 0 removes the
    // preference for the centre. Smoothing follows, so the final count can differ from balls.
    auto cells = Grow(rng, sym, core, outer, target, [&](Cell c) { return std::exp(-compact * Radius(c)); });
    Smooth(cells, outer, smooth);
    return cells;
}

std::set<Cell> ShapeCluster(Members& m, Rng& rng) {
    const int target = m.Int("balls", 60);
    const int core = m.Int("core", 0);
    const int outer = m.Int("outer", 5);
    const double compact = m.Number("compact", 0.4);
    const double pull = m.Number("pull", 1.5);
    const int lobes = m.Int("lobes", 2);
    const int smooth = m.Int("smooth", 2);
    std::vector<double> dirs;
    // The fallback is computed before the call, so a random number is drawn even if lean is given,
    // and setting lean does not shift the later draws.
    const double lean = m.Number("lean", rng.Unit() * 360.0);
    // Lobes are spread evenly, then each is moved by up to 35 degrees either way.
    for (int i = 0; i < lobes; ++i) dirs.push_back(lean + i * (360.0 / std::max(1, lobes)) + (rng.Unit() - 0.5) * 70.0);
    auto weight = [&](Cell c) {
        double w = 0;
        // The pull is strongest along a lobe's direction and weakest opposite. At 1.5 the factors
        // are about 4.5 and 0.22, a ratio of about 20.
        for (double d : dirs) w += std::exp(pull * std::cos((HexLattice::Bearing(c) - d) * kPi / 180.0));
        return w * std::exp(-compact * Radius(c));
    };
    auto cells = Grow(rng, Symmetry{}, core, outer, target, weight);
    Smooth(cells, outer, smooth);
    return cells;
}

// ---- paint ---------------------------------------------------------------------------------------------

using Painter = std::function<int(Cell)>;  // colour index before wrapping

int MapClass(int cls, const std::vector<int>& order, int offset) {
    // The remainder of a negative class is negative, so the size is added before the second
    // remainder: class -1 with three entries picks entry 2. The offset plays no part when an order
    // is given.
    if (!order.empty()) return order[((cls % static_cast<int>(order.size())) + static_cast<int>(order.size())) % order.size()];
    return cls + offset;
}

// Groups orbits of cells into random patches, colours the patches, and returns a painter that
// looks each cell up in the finished table.
Painter PaintPatches(Members& m, const std::set<Cell>& cells, Rng& rng, int colorCount) {
    const int minSize = std::max(1, m.Int("min", 3));
    const int maxSize = std::max(minSize, m.Int("max", 6));
    Symmetry sym{m.Int("fold", 1), m.Bool("mirror", false)};
    // Each turn of a symmetric pattern may move the colours on by `shift`, like a pinwheel.
    const int shift = m.Int("shift", 0);
    const std::vector<int> order = m.Ints("order");
    // Colours are handled as positions in order when it is given; MapClass turns them into colour
    // indexes at the end.
    const int colours = order.empty() ? colorCount : static_cast<int>(order.size());
    // Orbits are the units of growth, so that symmetric shapes get symmetric colours.
    std::map<Cell, int> orbitOf;
    std::vector<std::vector<Cell>> orbits;
    for (Cell c : cells) {
        if (orbitOf.count(c)) continue;
        // Images that fall outside the shape are skipped, so a shape without this symmetry still
        // works. The first entry is c itself, on which the turn table below relies.
        std::vector<Cell> orbit;
        for (Cell x : sym.Orbit(c))
            if (cells.count(x) && !orbitOf.count(x)) {
                orbitOf[x] = static_cast<int>(orbits.size());
                orbit.push_back(x);
            }
        orbits.push_back(orbit);
    }
    const int n = static_cast<int>(orbits.size());
    std::vector<std::set<int>> adjacent(n);
    for (int i = 0; i < n; ++i)
        for (Cell c : orbits[i])
            for (Cell x : HexLattice::Neighbours(c)) {
                auto it = orbitOf.find(x);
                if (it != orbitOf.end() && it->second != i) adjacent[i].insert(it->second);
            }
    // Sizes count the balls of one image of a patch, so that symmetric patches read as groups.
    const int images = std::max(1, sym.fold) * (sym.mirror ? 2 : 1);
    // With fold 3 and mirror there are 6 images: a full orbit of 6 weighs 1, and an orbit of 3 on
    // a mirror axis would round down to 0 and is raised to 1.
    auto weightOf = [&](int orbit) { return std::max(1, static_cast<int>(orbits[orbit].size()) / images); };
    std::vector<int> patchOf(n, -1);
    std::vector<std::vector<int>> patches;
    std::vector<int> todo(n);
    for (int i = 0; i < n; ++i) todo[i] = i;
    // Shuffles the starting points, so patches do not follow the order of the cells.
    for (int i = n - 1; i > 0; --i) std::swap(todo[i], todo[rng.Below(i + 1)]);
    for (int start : todo) {
        if (patchOf[start] >= 0) continue;
        const int id = static_cast<int>(patches.size());
        const int want = minSize + rng.Below(maxSize - minSize + 1);
        std::vector<int> patch{start};
        patchOf[start] = id;
        int size = weightOf(start);
        // Spreads breadth first from the start. A patch hemmed in by others runs out of neighbours
        // and stays below the wanted size, even below min.
        for (size_t k = 0; k < patch.size() && size < want; ++k) {
            std::vector<int> next(adjacent[patch[k]].begin(), adjacent[patch[k]].end());
            for (int i = static_cast<int>(next.size()) - 1; i > 0; --i) std::swap(next[i], next[rng.Below(i + 1)]);
            for (int o : next) {
                if (patchOf[o] >= 0 || size >= want) continue;
                patchOf[o] = id;
                patch.push_back(o);
                size += weightOf(o);
            }
        }
        patches.push_back(patch);
    }
    // Colour the patches so that touching patches differ, spreading the colours evenly.
    std::vector<int> colourOf(patches.size(), -1);
    std::vector<int> used(colours, 0);
    for (size_t p = 0; p < patches.size(); ++p) {
        // Only neighbours that already have a colour restrict the choice; later patches will take
        // this one into account in turn.
        std::set<int> banned;
        for (int o : patches[p])
            for (int a : adjacent[o])
                if (patchOf[a] != static_cast<int>(p) && colourOf[patchOf[a]] >= 0) banned.insert(colourOf[patchOf[a]]);
        int best = -1;
        for (int c = 0; c < colours; ++c) {
            if (banned.count(c)) continue;
            // Takes the colour that covers the fewest balls so far, and settles ties at random.
            if (best < 0 || used[c] < used[best] || (used[c] == used[best] && rng.Below(2))) best = c;
        }
        // Every colour is taken by a neighbour, so the patch has to match one of them.
        if (best < 0) best = rng.Below(colours);
        colourOf[p] = best;
        for (int o : patches[p]) used[best] += static_cast<int>(orbits[o].size());
    }
    std::map<Cell, int> turnOf;  // how many turns of the symmetry lead from the orbit's first cell to a cell
    for (int i = 0; i < n; ++i) {
        const int f = std::max(1, sym.fold);
        for (int k = 0; k < f; ++k) {
            const Cell r = HexLattice::Rotate(orbits[i].front(), k * 6 / f);
            // emplace keeps the first entry, so a cell reached by several turns gets the smallest
            // turn number. A mirrored cell shares the number of the turn it comes from.
            turnOf.emplace(r, k);
            if (sym.mirror) turnOf.emplace(HexLattice::Mirror(r), k);
        }
    }
    std::map<Cell, int> colourOfCell;
    for (int i = 0; i < n; ++i)
        for (Cell c : orbits[i]) {
            auto t = turnOf.find(c);
            const int k = t == turnOf.end() ? 0 : t->second;
            // With 3 colours and shift 1, a patch of colour 2 shows 0 after one turn. A negative
            // shift can give a negative value, which is wrapped by MapClass or by Build.
            colourOfCell[c] = MapClass((colourOf[patchOf[i]] + k * shift) % colours, order, 0);
        }
    // The table is captured by copy because the painter is used after this function has returned.
    return [colourOfCell](Cell c) {
        auto it = colourOfCell.find(c);
        return it == colourOfCell.end() ? 0 : it->second;
    };
}

Painter MakePainter(const Json& spec, const std::string& where, const std::set<Cell>& cells, Rng& rng, int colorCount) {
    Members m(spec, where);
    const std::string kind = m.Text("kind", "");
    Painter p;
    if (kind == "solid") {
        const int color = m.Int("color", 0);
        p = [color](Cell) { return color; };
    } else if (kind == "rings") {
        const int width = std::max(1, m.Int("width", 1));
        const int offset = m.Int("offset", 0);
        const std::vector<int> order = m.Ints("order");
        // Integer division makes bands: with width 2, layers 0 and 1 are class 0, and layers 2 and
        // 3 are class 1.
        p = [=](Cell c) { return MapClass(LayerOf(c) / width, order, offset); };
    } else if (kind == "sectors") {
        const int count = std::max(1, m.Int("count", colorCount));
        const double turn = m.Number("turn", 0);
        const double twist = m.Number("twist", 0);
        const double layerTwist = m.Number("layerTwist", 0);
        const int offset = m.Int("offset", 0);
        const std::vector<int> order = m.Ints("order");
        p = [=](Cell c) {
            const double period = 360.0 / count;
            // Half a period is added so that the first sector is centred on turn. With six
            // sectors, bearing 350 becomes 380, wraps to 20 and gives sector 0; bearing 40 becomes
            // 70 and gives sector 1.
            const double rel = HexLattice::Bearing(c) - turn + period / 2 - twist * (Radius(c) - 2) - layerTwist * LayerOf(c);
            // The remainder covers a quotient that rounding lifts to count itself.
            return MapClass(static_cast<int>(Wrap360(rel) / period) % count, order, offset);
        };
    } else if (kind == "stripes") {
        const double angle = m.Number("angle", 0) * kPi / 180.0;
        const double width = std::max(0.5, m.Number("width", 2));
        const int offset = m.Int("offset", 0);
        const std::vector<int> order = m.Ints("order");
        p = [=](Cell c) {
            Point q = HexLattice::Position(c);
            double t = q.x * std::cos(angle) + q.y * std::sin(angle);
            // The added 1000 keeps band numbers positive on both sides of the centre: with width
            // 2, t = -0.5 gives 999 and t = 0.5 gives 1000. Without an order the colour follows
            // from that number, so band 1000 gets index 1 of three colours.
            return MapClass(static_cast<int>(std::floor(t / width + 1000.0)), order, offset);
        };
    } else if (kind == "patches") {
        p = PaintPatches(m, cells, rng, colorCount);
    } else if (kind == "split") {
        const int layer = m.Int("layer", 0);
        // Both painters are built over the full set of cells and may both draw random numbers,
        // whichever cells they end up colouring. Either can be another split.
        Painter inside = MakePainter(m.Raw("inside"), where + ".inside", cells, rng, colorCount);
        Painter outside = MakePainter(m.Raw("outside"), where + ".outside", cells, rng, colorCount);
        p = [=](Cell c) { return LayerOf(c) <= layer ? inside(c) : outside(c); };
    } else {
        throw RecipeError{where + ".kind must be solid, rings, sectors, stripes, patches or split"};
    }
    m.CheckAllRead();
    return p;
}

// ---- specials ------------------------------------------------------------------------------------------

game::EBallType ParseType(const std::string& name, const std::string& where) {
    for (int t = 0; t < game::kBallTypeCount; ++t)
        if (game::BallTypeName(static_cast<game::EBallType>(t)) == name) return static_cast<game::EBallType>(t);
    throw RecipeError{where + ": unknown ball kind \"" + name + "\""};
}

game::EColorType ParseColor(const std::string& name, const std::string& where) {
    // The search starts at 1, so the colour with value 0 cannot be named in a recipe.
    for (int c = 1; c < game::kColorTypeCount; ++c)
        if (game::ColorTypeName(static_cast<game::EColorType>(c)) == name) return static_cast<game::EColorType>(c);
    throw RecipeError{where + ": unknown colour \"" + name + "\""};
}

void PlaceSpecials(const Json& list, Draft& d, Rng& rng, const Symmetry& shapeSym, const std::vector<game::EColorType>& colors) {
    if (!list.is_array()) throw RecipeError{"specials is not a list"};
    int n = 0;
    for (const Json& spec : list) {
        const std::string where = "specials[" + std::to_string(n++) + "]";
        Members m(spec, where);
        const game::EBallType type = ParseType(m.Text("type", ""), where);
        const int count = m.Int("count", 1);
        const std::string place = m.Text("where", "any");
        const int layer = m.Int("layer", -1);
        // Stones and bombs on the ring around the centre could never fall: keep them off it unless asked.
        const bool fixedKind = type == game::EBallType::Stone || type == game::EBallType::Bomb;
        const int minLayer = m.Int("minLayer", fixedKind ? 1 : 0), maxLayer = m.Int("maxLayer", FieldLimits::kMaxLayer);
        // An entry follows the symmetry of the shape unless it sets its own.
        Symmetry sym{m.Int("fold", shapeSym.fold), m.Bool("mirror", shapeSym.mirror)};
        const int color = m.Int("color", -1);
        m.CheckAllRead();
        if (color >= static_cast<int>(colors.size())) throw RecipeError{where + ".color is not a colour of the level"};

        double maxRadius = 0;
        for (const auto& [c, b] : d.balls) maxRadius = std::max(maxRadius, Radius(c));
        auto candidate = [&](Cell c) {
            auto it = d.balls.find(c);
            // Only plain colour balls qualify, so an entry never replaces a special placed by an
            // earlier one.
            if (it == d.balls.end() || it->second.type != game::EBallType::Color) return false;
            const int l = LayerOf(c);
            if (l < minLayer || l > maxLayer) return false;
            // A ball is exposed if it has an empty neighbour cell outside the centre; a hole
            // inside the cluster counts too.
            bool exposed = false;
            for (Cell x : HexLattice::Neighbours(c)) exposed = exposed || (HexLattice::Ring(x) >= 2 && !d.Has(x));
            if (place == "rim") return exposed;
            if (place == "buried") return !exposed;
            // For a farthest ball at radius 6.0, tips are the balls from 5.2 outwards.
            if (place == "tips") return Radius(c) >= maxRadius - 0.8;
            if (place == "ring") return l == layer;
            if (place == "any") return true;
            throw RecipeError{where + ".where must be any, rim, buried, tips or ring"};
        };
        std::vector<std::vector<Cell>> orbits;
        std::set<Cell> seen;
        for (const auto& [c, b] : d.balls) {
            if (seen.count(c)) continue;
            std::vector<Cell> orbit;
            // An orbit is taken whole or not at all: one image that is missing or fails the test
            // rules out the rest.
            bool ok = true;
            for (Cell x : sym.Orbit(c)) {
                if (seen.count(x)) continue;
                seen.insert(x);
                orbit.push_back(x);
                ok = ok && candidate(x);
            }
            if (ok && !orbit.empty()) orbits.push_back(orbit);
        }
        for (int i = static_cast<int>(orbits.size()) - 1; i > 0; --i) std::swap(orbits[i], orbits[rng.Below(i + 1)]);
        int placed = 0;
        for (const auto& orbit : orbits) {
            // An orbit that would exceed the count is skipped, as a smaller one may still fit. For
            // count 4 and orbits of 3, 3 and 1, the first and last are used; with orbits of 3
            // only, the entry ends at 3 and throws.
            if (placed + static_cast<int>(orbit.size()) > count) continue;
            for (Cell x : orbit) {
                d.balls[x].type = type;
                if (color >= 0) d.balls[x].color = colors[color];
            }
            placed += static_cast<int>(orbit.size());
            if (placed == count) break;
        }
        if (placed < count) throw RecipeError{where + ": only " + std::to_string(placed) + " of " + std::to_string(count) + " places found (set a smaller fold, or mirror false, for fewer)"};
    }
}

}  // namespace

std::vector<Cell> Symmetry::Orbit(Cell c) const {
    std::vector<Cell> out;
    const int f = std::max(1, fold);
    for (int k = 0; k < f; ++k) {
        // Turns are counted in sixths, so fold 3 uses 0, 2 and 4. The steps are equal only for
        // folds that divide 6.
        Cell r = HexLattice::Rotate(c, k * 6 / f);
        for (Cell x : {r, HexLattice::Mirror(r)}) {
            // A cell on a mirror axis meets itself again, so its orbit is shorter and holds no
            // duplicates.
            if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
            if (!mirror) break;
        }
    }
    return out;
}

// Use out only when this returns true: an error in a late stage leaves it partly built, while one
// before the clear leaves its old balls in place.
bool Generator::Build(const Json& recipe, Draft& out, std::string& error) {
    try {
        Members m(recipe, "recipe");
        m.Ignore("level");
        m.Ignore("note");
        Rng rng(static_cast<uint32_t>(m.Int("seed", 1)));
        std::vector<game::EColorType> colors;
        const Json& names = m.Raw("colors");
        if (!names.is_array() || names.empty()) throw RecipeError{"colors must list at least one colour"};
        for (const Json& n : names) {
            if (!n.is_string()) throw RecipeError{"colors holds a value that is not a colour name"};
            colors.push_back(ParseColor(n.get<std::string>(), "colors"));
        }

        Symmetry sym;
        std::set<Cell> cells;
        {
            Members s(m.Raw("shape"), "shape");
            const std::string kind = s.Text("kind", "");
            if (kind == "rings") {
                cells = ShapeRings(s);
                sym = {6, true};
            } else if (kind == "flower" || kind == "star") {
                const int petals = s.Int("petals", 6);
                cells = ShapeFlower(s, kind == "star");
                // Finds the largest fold that divides both 6 and the petal count: 12 gives 6, 9
                // gives 3, 4 gives 2 and 5 gives 1.
                sym = {petals % 6 == 0 ? 6 : petals % 3 == 0 ? 3 : petals % 2 == 0 ? 2 : 1, false};
            } else if (kind == "spiral") {
                const int arms = s.Int("arms", 3);
                cells = ShapeSpiral(s);
                sym = {arms % 6 == 0 ? 6 : arms % 3 == 0 ? 3 : arms % 2 == 0 ? 2 : 1, false};
            } else if (kind == "symmetric") {
                cells = ShapeSymmetric(s, rng, sym);
            } else if (kind == "cluster") {
                cells = ShapeCluster(s, rng);
            } else {
                throw RecipeError{"shape.kind must be rings, flower, star, spiral, symmetric or cluster"};
            }
            // This override affects only the placement of specials; the cells are already chosen,
            // and patches read their own fold and mirror.
            if (s.Has("symmetry")) {
                Members y(s.Raw("symmetry"), "shape.symmetry");
                sym = {y.Int("fold", sym.fold), y.Bool("mirror", sym.mirror)};
                y.CheckAllRead();
            }
            s.CheckAllRead();
        }

        Painter paint = [](Cell) { return 0; };
        if (m.Has("paint")) paint = MakePainter(m.Raw("paint"), "paint", cells, rng, static_cast<int>(colors.size()));
        out.balls.clear();
        const int nc = static_cast<int>(colors.size());
        // Painters may return any integer. The double remainder brings it into range: with three
        // colours, 4 becomes 1 and -1 becomes 2.
        for (Cell c : cells) out.balls[c] = {game::EBallType::Color, colors[((paint(c) % nc) + nc) % nc]};
        // Loose balls go before the specials are placed, so that none of the requested count is
        // spent on balls that would vanish.
        out.RemoveUnlinked();

        if (m.Has("specials")) PlaceSpecials(m.Raw("specials"), out, rng, sym, colors);

        if (m.Has("remove")) {
            const Json& list = m.Raw("remove");
            if (!list.is_array()) throw RecipeError{"remove is not a list"};
            for (const Json& id : list) {
                auto slot = id.is_string() ? HexLattice::ParseId(id.get<std::string>()) : std::nullopt;
                if (!slot) throw RecipeError{"remove holds something that is not a slot id"};
                // Erasing a slot that holds no ball does nothing. As set comes later, it can fill
                // a removed slot again.
                out.balls.erase(HexLattice::ToCell(*slot));
            }
        }
        if (m.Has("set")) {
            const Json& list = m.Raw("set");
            if (!list.is_array()) throw RecipeError{"set is not a list"};
            int n = 0;
            for (const Json& e : list) {
                const std::string where = "set[" + std::to_string(n++) + "]";
                Members b(e, where);
                auto slot = HexLattice::ParseId(b.Text("slot", ""));
                if (!slot) throw RecipeError{where + ".slot is not a slot id"};
                const Cell cell = HexLattice::ToCell(*slot);
                // Unlike the shapes, set can name any slot, so the limit has to be tested here.
                if (!FieldLimits::Fits(cell)) throw RecipeError{where + ".slot " + slot->Id() + " is past the wall limit"};
                // An existing ball keeps whatever the entry does not mention; a new one starts as
                // a plain ball of the first colour.
                DraftBall ball = out.balls.count(cell) ? out.balls[cell] : DraftBall{game::EBallType::Color, colors[0]};
                if (b.Has("type")) ball.type = ParseType(b.Text("type", ""), where);
                const int color = b.Int("color", -1);
                if (color >= nc) throw RecipeError{where + ".color is not a colour of the level"};
                if (color >= 0) ball.color = colors[color];
                b.CheckAllRead();
                out.balls[cell] = ball;
            }
        }
        // Removals can cut balls off and set can add isolated ones, so both are pruned here,
        // before the test for an empty map.
        out.RemoveUnlinked();
        m.CheckAllRead();
        if (out.balls.empty()) throw RecipeError{"the recipe makes an empty map"};
        return true;
    } catch (const RecipeError& e) {
        error = e.what;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return false;
}

}  // namespace levelgen
