/*
 * Recolours an ARGB32 cairo image in place to show it as a viewer with one kind of dichromacy
 * would see it. Each visible pixel is un-premultiplied, decoded to linear light, multiplied by the
 * matrix for the chosen deficiency, then encoded and premultiplied again. The two name functions
 * convert between the enum and its lower-case text, and the lookup compares against the other's
 * strings so both stay in step.
 */
#include "ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace assetgen {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Dichromat simulation matrices at full severity, applied to linear RGB (Machado, Oliveira and
// Fernandes, 2009).
const Matrix& MatrixOf(Deficiency d) {
    // Each row sums to 1 within rounding, so greys and white keep their colour.
    static const Matrix kProtan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    static const Matrix kDeutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    static const Matrix kTritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    switch (d) {
        case Deficiency::Protanopia: return kProtan;
        case Deficiency::Deuteranopia: return kDeutan;
        case Deficiency::Tritanopia: break;
    }
    return kTritan;
}

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToSrgb(double c) {
    // The matrices have negative entries, so a saturated colour can leave the range 0 to 1 and
    // must be clamped before encoding.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

}  // namespace

std::optional<Deficiency> DeficiencyByName(std::string_view name) {
    for (Deficiency d : {Deficiency::Protanopia, Deficiency::Deuteranopia, Deficiency::Tritanopia})
        if (name == DeficiencyName(d)) return d;
    return std::nullopt;
}

const char* DeficiencyName(Deficiency d) {
    switch (d) {
        case Deficiency::Protanopia: return "protanopia";
        case Deficiency::Deuteranopia: return "deuteranopia";
        case Deficiency::Tritanopia: break;
    }
    return "tritanopia";
}

void SimulateColourVision(cairo_surface_t* surface, Deficiency d) {
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return;
    // Pending drawing must reach memory before the pixels are read directly; the mark_dirty call
    // at the end tells cairo they changed.
    cairo_surface_flush(surface);
    const Matrix& m = MatrixOf(d);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Skipping clear pixels also avoids dividing by zero alpha.
            if (a == 0) continue;
            // Cairo keeps premultiplied colour: un-premultiply, simulate, premultiply again.
            double rgb[3] = {((p >> 16) & 0xff) / double(a), ((p >> 8) & 0xff) / double(a), (p & 0xff) / double(a)};
            double lin[3];
            for (int i = 0; i < 3; ++i) lin[i] = ToLinear(std::min(1.0, rgb[i]));
            uint32_t out = a << 24;
            for (int i = 0; i < 3; ++i) {
                const double v = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
                const auto c = static_cast<uint32_t>(std::lround(ToSrgb(v) * a));
                // Shifts of 16, 8 and 0 place red, green and blue; the cap at alpha keeps the
                // pixel valid as premultiplied colour.
                out |= std::min<uint32_t>(c, a) << (16 - 8 * i);
            }
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace assetgen
