#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A typeface at any pixel size over SDL_ttf: a regular and a bold face, and a fallback face that
// supplies glyphs the primary one lacks (CJK). Glyphs are rendered once into shared atlas textures.
class Font {
public:
    static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kDefaultFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    struct Glyph {
        std::shared_ptr<Texture> page;  // null for glyphs with no pixels (space) or none at all
        Rect src;                       // pixels in the page
        float advance = 0;              // pen movement, pixels
        float top = 0;                  // offset of the bitmap's top below the line's top
        bool found = false;             // some face has it
    };
    struct Metrics {
        float ascent = 0;      // baseline below the line's top
        float lineHeight = 0;  // line to line
    };

    // DejaVu Sans (regular, bold) with WenQuanYi Micro Hei as fallback; one per run. A missing font file
    // logs an error once; a font without any face measures text as empty.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> Load(const std::string& regular, const std::string& bold,
                                      const std::string& fallback);
    ~Font();

    bool valid() const { return !mFaces[0].path.empty() && mOpened; }
    // Sizes are clamped to 1..300 pixels.
    Metrics GetMetrics(int pixelSize, bool bold);
    Glyph GetGlyph(char32_t codepoint, int pixelSize, bool bold);
    bool HasGlyph(char32_t codepoint);
    // Drops every cached glyph and atlas page (layouts already made keep their pages).
    void ClearCache();
    size_t atlasPageCount() const { return mPages.size(); }

private:
    Font() = default;
    enum FaceKind { kRegular = 0, kBold = 1, kFallback = 2 };
    struct Face {
        std::string path;
        std::map<int, TTF_Font*> bySize;
    };
    // key = pixel size << 1 | emboldened
    TTF_Font* Open(FaceKind kind, int key);
    bool Pack(int w, int h, std::shared_ptr<Texture>& page, int& x, int& y);

    Face mFaces[3];
    bool mOpened = false;
    std::unordered_map<uint64_t, Glyph> mGlyphs;
    std::map<std::pair<int, bool>, Metrics> mMetrics;
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfY = 0, shelfH = 0, cursorX = 0;
    };
    std::vector<Page> mPages;
};

}  // namespace engine
