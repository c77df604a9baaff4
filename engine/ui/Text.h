#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

// Text laid out in its rect: font size in canvas units, alignment (TextAnchor), rich text
// (<size>, <color>, <b>, <i>), wrapping at the rect's width or overflowing it, lines beyond the rect's
// height dropped or kept, line spacing, and best fit (the largest size in [min, max] that fits).
// Latin and CJK through the default font and its fallback. Colour tags keep their colour and take
// the text's alpha, so fading the text fades everything.
class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    const std::string& text() const { return mText; }
    void SetText(std::string t);
    int fontSize() const { return mFontSize; }
    void SetFontSize(int s);
    bool bold() const { return mBold; }
    void SetBold(bool b);
    TextAnchor alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor a) {
        mAlignment = a;
        MarkDirty();
    }
    bool supportRichText() const { return mRichText; }
    void SetSupportRichText(bool r);
    HorizontalOverflow horizontalOverflow() const { return mHorizontal; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow verticalOverflow() const { return mVertical; }
    void SetVerticalOverflow(VerticalOverflow o) {
        mVertical = o;
        MarkDirty();
    }
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float s);
    bool resizeTextForBestFit() const { return mBestFit; }
    void SetResizeTextForBestFit(bool b);
    int resizeTextMinSize() const { return mMinSize; }
    int resizeTextMaxSize() const { return mMaxSize; }
    void SetResizeTextRange(int minSize, int maxSize);
    const std::shared_ptr<Font>& font() const { return mFont; }
    void SetFont(std::shared_ptr<Font> f);

    // Size of the whole text at the font size, unwrapped (width) or wrapped at the rect (height).
    float preferredWidth() const;
    float preferredHeight() const;
    // The size used after best fit.
    int EffectiveFontSize() const;

    // The laid-out text for the current rect (cached), and where its block's top-left corner sits in
    // local units.
    const TextLayout& Layout() const;
    Vec2 LayoutOrigin() const;
    // A caret before the given character (0 = before the first) of a single line of plain text:
    // x and the bottom/top of the line in local units.
    Rect CaretRect(int characterIndex) const;
    // The character boundary nearest to a local x on the first line.
    int CharacterIndexAt(float localX) const;

    void Populate(UIMeshList& out) const override;

private:
    TextSettings Settings(int size, float wrapWidth) const;
    // Lines of a layout that fit `height` (all of them when not truncating).
    int VisibleLines(const TextLayout& layout, float height) const;
    // Top-left of a block in a rect, both in the same units.
    Vec2 BlockOrigin(const TextLayout& layout, int visible, Rect r) const;
    // Glyph quads of a layout made at `k` device pixels per unit, back in local units.
    void Emit(const TextLayout& layout, int visible, float k, UIMeshList& out) const;
    float LineStartX(float lineWidth) const;
    void MarkDirty() {
        mDirty = true;
        ++mGeneration;
    }

    std::string mText;
    int mFontSize = 14;
    bool mBold = false;
    TextAnchor mAlignment = TextAnchor::UpperLeft;
    bool mRichText = true;
    HorizontalOverflow mHorizontal = HorizontalOverflow::Wrap;
    VerticalOverflow mVertical = VerticalOverflow::Truncate;
    float mLineSpacing = 1;
    bool mBestFit = false;
    int mMinSize = 10, mMaxSize = 40;
    std::shared_ptr<Font> mFont;

    mutable TextLayout mLayout;
    mutable bool mDirty = true;
    mutable Vec2 mLayoutRectSize{-1, -1};
    mutable int mLayoutSize = 0;
    mutable int mVisibleLines = 0;
    // The layout at the resolution it was last drawn at.
    mutable TextLayout mDrawLayout;
    mutable float mDrawScale = 0;
    mutable int mDrawVisible = 0;
    mutable uint64_t mGeneration = 1, mDrawGeneration = 0;
    mutable Vec2 mDrawRectSize{-1, -1};
};

}  // namespace engine
