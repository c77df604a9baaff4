#pragma once
// Sizes and colours shared by the art modules.
#include <array>
#include <string_view>

#include "Painter.h"

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

// Sprites use 100 texture pixels per world unit. A ball texture is one lattice spacing wide, so
// the field's measured diameter D is 0.40 world units.
constexpr int kBallPx = 40;
// The centre piece covers lattice rings 0 and 1: radius 1.5 D.
constexpr int kCenterPx = 3 * kBallPx;

struct BallColor {
    std::string_view name;  // member name of the colour enumeration; also the resource name
    int r, g, b;            // reference colour
};

// Index = numeric value of the colour enumeration (0 .. 10).
inline constexpr std::array<BallColor, 11> kBallColors{{
    {"Rand", 0, 0, 0},
    {"Green", 99, 208, 72},
    {"Red", 255, 67, 89},
    {"Purple", 121, 72, 241},
    {"Yellow", 239, 236, 78},
    {"DeepBlue", 26, 56, 191},
    {"Blue", 59, 148, 235},
    {"Brown", 119, 81, 85},
    {"Orange", 240, 134, 51},
    {"Pink", 242, 193, 192},
    {"White", 255, 255, 255},
}};

inline Rgba RefColor(const BallColor& c) { return Rgb255(c.r, c.g, c.b); }

// Deep-sea palette.
namespace pal {
inline const Rgba Abyss = Hex(0x060d24);
inline const Rgba Navy = Hex(0x0b1f4a);
inline const Rgba DeepTeal = Hex(0x0d4a6b);
inline const Rgba Teal = Hex(0x1689a0);
inline const Rgba Aqua = Hex(0x4fd6d9);
inline const Rgba Foam = Hex(0xc8f6f4);
inline const Rgba Sand = Hex(0xd9c38f);
inline const Rgba Coral = Hex(0xff7a6b);
inline const Rgba Gold = Hex(0xffc940);
inline const Rgba GoldDark = Hex(0xc7841c);
inline const Rgba Brass = Hex(0xd9a441);
inline const Rgba PanelTop = Hex(0x1d5d8f);
inline const Rgba PanelBottom = Hex(0x123a6b);
inline const Rgba PanelRim = Hex(0x7fe3f0);
inline const Rgba Ink = Hex(0x071634);
}  // namespace pal

// A fish facing right, centred at the origin, `len` pixels from snout to tail tip.
struct FishLook {
    Rgba body{1.0, 0.55, 0.15, 1};
    Rgba belly{1.0, 0.85, 0.55, 1};
    Rgba fin{1.0, 0.45, 0.1, 1};
    Rgba stripe{1, 1, 1, 0};        // alpha 0: no stripes
    int stripes = 0;
    double height = 0.62;           // body height relative to length
    double tail = 0.0;              // tail swing, -1..1
    double fins = 0.0;              // pectoral fin phase, -1..1
    double eyeOpen = 1.0;           // 0 closed .. 1 open
    double mouth = 0.0;             // 0 smile .. 1 round "o"
    double dorsal = 1.0;            // dorsal fin size
    double eyeSize = 1.0;
    bool cute = true;               // big eye with shine
};
void DrawFish(cairo_t* cr, double len, const FishLook& look);
// The colour-blind symbol of a ball colour (enumeration value 1..10; others draw nothing), centred at
// cx, cy with radius r; dark on light bodies, light on dark ones.
void ColourSymbol(cairo_t* cr, double cx, double cy, double r, int colourIndex, bool lightBody);
// The orange, white-striped fish trapped in the centre.
FishLook ClownFishLook();

}  // namespace assetgen
