/*
 * Renders glyphs through SDL_ttf on first use and packs them into shared atlas pages. GetGlyph
 * looks in the glyph cache, picks a face through Open, renders the character and lets Pack find
 * room for it. Open keeps one handle per face, size and bold flag until the font is destroyed.
 * Glyphs share ownership of their page, so clearing the cache does not invalidate glyphs already
 * handed out.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kPageSize = 1024;
constexpr int kMaxPages = 8;
// Empty pixels kept to the right of and below each glyph, so neighbours in the atlas do not touch.
constexpr int kPad = 1;

bool EnsureTtf() {
    // Runs once; a failed start is remembered and not tried again.
    static bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("Render:Cannot start SDL_ttf: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ok;
}

int ClampSize(int size) { return std::clamp(size, 1, 300); }

uint64_t GlyphKey(char32_t cp, int size, bool bold) {
    // Bit 0 is bold, the size starts at bit 1 and the code point at bit 20. Sizes up to 300 stay
    // well below bit 20, so the fields cannot overlap. 'A' (65) at size 16 in bold gives 68157440
    // + 32 + 1 = 68157473.
    return (static_cast<uint64_t>(cp) << 20) | (static_cast<uint64_t>(size) << 1) | (bold ? 1u : 0u);
}

}  // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(kDefaultRegular, kDefaultBold, kDefaultFallback);
    return font;
}

// Returns an object even when nothing could be loaded; callers check valid(). A face whose file is
// missing keeps an empty path, which Open turns into null.
std::shared_ptr<Font> Font::Load(const std::string& regular, const std::string& bold, const std::string& fallback) {
    auto f = std::shared_ptr<Font>(new Font());
    if (!EnsureTtf()) return f;
    const std::string* paths[3] = {&regular, &bold, &fallback};
    for (int i = 0; i < 3; ++i) {
        std::error_code ec;
        if (paths[i]->empty()) continue;
        if (!std::filesystem::is_regular_file(*paths[i], ec)) {
            Log::Error("Render:No font file " + *paths[i]);
            continue;
        }
        f->mFaces[i].path = *paths[i];
    }
    if (f->mFaces[kRegular].path.empty()) {
        // Without the regular face, the bold or the fallback face stands in.
        for (int i : {kBold, kFallback})
            if (!f->mFaces[i].path.empty()) {
                f->mFaces[kRegular].path = f->mFaces[i].path;
                break;
            }
    }
    // Opening size 16 tests the file, and the handle stays cached for later use, as in HasGlyph.
    f->mOpened = !f->mFaces[kRegular].path.empty() && f->Open(kRegular, 16 << 1) != nullptr;
    if (!f->mOpened && !f->mFaces[kRegular].path.empty())
        Log::Error("Render:Cannot open font " + f->mFaces[kRegular].path + ": " + TTF_GetError());
    return f;
}

Font::~Font() {
    // Once SDL_ttf has shut down, its fonts must not be closed any more.
    if (TTF_WasInit() == 0) return;
    for (Face& face : mFaces)
        for (auto& [size, font] : face.bySize)
            if (font) TTF_CloseFont(font);
}

TTF_Font* Font::Open(FaceKind kind, int key) {
    Face& face = mFaces[kind];
    auto it = face.bySize.find(key);
    if (it != face.bySize.end()) return it->second;
    TTF_Font* f = nullptr;
    // Key 33 means size 16 emboldened, key 32 plain size 16.
    int size = key >> 1;
    bool bold = key & 1;
    if (!face.path.empty()) {
        f = TTF_OpenFontIndex(face.path.c_str(), size, 0);
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // Failures are stored as null as well, so a file that cannot be opened is tried once per key.
    face.bySize[key] = f;
    return f;
}

Font::Metrics Font::GetMetrics(int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = mMetrics.find(key); it != mMetrics.end()) return it->second;
    Metrics m;
    // Bold text takes the regular face's metrics too, so mixed styles share one line height and
    // baseline. Without a usable face, the zeros are returned and cached.
    if (TTF_Font* f = Open(kRegular, pixelSize << 1)) {
        m.ascent = static_cast<float>(TTF_FontAscent(f));
        m.lineHeight = static_cast<float>(std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)));
    }
    mMetrics[key] = m;
    return m;
}

bool Font::HasGlyph(char32_t codepoint) {
    for (FaceKind k : {kRegular, kFallback})
        if (TTF_Font* f = Open(k, 16 << 1))
            if (TTF_GlyphIsProvided32(f, codepoint)) return true;
    return false;
}

void Font::ClearCache() {
    // Glyphs and pages go together, because a cached glyph points at a rectangle in a page.
    mGlyphs.clear();
    mPages.clear();
}

// Fills the last page in rows (shelves), each as tall as its tallest glyph. With the cursor at
// 1010, a 20-pixel glyph needs 1031 > 1024 and starts the next shelf. The first pass tries the
// current page and the second a fresh one, which has room for whatever passed the size check.
bool Font::Pack(int w, int h, std::shared_ptr<Texture>& page, int& x, int& y) {
    if (w + kPad > kPageSize || h + kPad > kPageSize) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!mPages.empty()) {
            Page& p = mPages.back();
            if (p.cursorX + w + kPad > kPageSize) {  // next shelf
                p.shelfY += p.shelfH;
                p.shelfH = 0;
                p.cursorX = 0;
            }
            if (p.shelfY + h + kPad <= kPageSize) {
                x = p.cursorX;
                y = p.shelfY;
                p.cursorX += w + kPad;
                p.shelfH = std::max(p.shelfH, h + kPad);
                page = p.texture;
                return true;
            }
        }
        if (static_cast<int>(mPages.size()) >= kMaxPages) ClearCache();  // layouts made earlier keep their pages
        auto tex = Texture::Create(kPageSize, kPageSize, "FontAtlas");
        if (!tex) return false;
        mPages.push_back({tex});
    }
    return false;
}

Font::Glyph Font::GetGlyph(char32_t codepoint, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    uint64_t key = GlyphKey(codepoint, pixelSize, bold);
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;

    Glyph g;
    int sizeKey = (pixelSize << 1) | (bold ? 1 : 0);
    TTF_Font* primary = nullptr;
    // A real bold face is opened plain, at key 32 for size 16, so it is not emboldened a second
    // time; the regular face gets key 33.
    if (bold && !mFaces[kBold].path.empty())
        primary = Open(kBold, pixelSize << 1);
    else
        primary = Open(kRegular, sizeKey);  // regular face, emboldened by SDL_ttf when asked
    TTF_Font* use = primary;
    if (primary && !TTF_GlyphIsProvided32(primary, codepoint)) {
        TTF_Font* fb = Open(kFallback, sizeKey);
        // If the fallback lacks the character too, the primary face stays in use and found ends up
        // false.
        if (fb && TTF_GlyphIsProvided32(fb, codepoint)) use = fb;
    }
    if (use) {
        g.found = TTF_GlyphIsProvided32(use, codepoint) != 0;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(use, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
            g.advance = static_cast<float>(advance);
        // The rendered cell's top sits at the face's ascent above the baseline; line up baselines.
        g.top = static_cast<float>(TTF_FontAscent(primary) - TTF_FontAscent(use));
        // Blank characters keep their advance but take no atlas space.
        bool blank = codepoint == ' ' || codepoint == '\t' || codepoint == 0x3000 || maxx <= minx;
        if (!blank) {
            SDL_Surface* s = TTF_RenderGlyph32_Blended(use, codepoint, SDL_Color{255, 255, 255, 255});
            if (s) {
                int x = 0, y = 0;
                std::shared_ptr<Texture> page;
                if (Pack(s->w, s->h, page, x, y)) {
                    page->Blit(s, x, y);
                    g.page = page;
                    g.src = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(s->w),
                             static_cast<float>(s->h)};
                }
                SDL_FreeSurface(s);
            }
        }
    }
    // Stored only after Pack, which may clear the whole cache to make room.
    return mGlyphs.emplace(key, g).first->second;
}

}  // namespace engine
