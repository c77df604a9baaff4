#pragma once
#include <string>

#include "engine/core/IColored.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"

namespace engine {

// Text placed in the world. Its glyphs are laid out at `fontSize` pixels and scaled so that one font
// pixel is characterSize / 10 world units; the anchor says which point of the block sits at the
// transform, the alignment how lines line up.
class TextMesh : public Drawable, public IColored {
public:
    static constexpr int kDefaultFontSize = 16;  // used when fontSize is 0

    const std::string& text() const { return mText; }
    void SetText(std::string text);
    int fontSize() const { return mFontSize; }
    void SetFontSize(int size);
    float characterSize() const { return mCharacterSize; }
    void SetCharacterSize(float s) { mCharacterSize = s; }
    TextAnchor anchor() const { return mAnchor; }
    void SetAnchor(TextAnchor a) { mAnchor = a; }
    TextAlignment alignment() const { return mAlignment; }
    void SetAlignment(TextAlignment a);
    bool richText() const { return mRichText; }
    void SetRichText(bool r);
    bool bold() const { return mBold; }
    void SetBold(bool b);
    float lineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float s);

    Color color() const override { return mColor; }
    void SetColor(Color c) override { mColor = c; }

    const TextLayout& layout() const;
    Bounds bounds() const override;
    void Draw(RenderDevice& device, const Camera& camera) override;

private:
    // Corners of a layout-pixel point in world space.
    Vec3 LayoutToWorld(Vec2 p) const;
    std::string mText;
    int mFontSize = 0;
    float mCharacterSize = 1.0f;
    TextAnchor mAnchor = TextAnchor::UpperLeft;
    TextAlignment mAlignment = TextAlignment::Left;
    bool mRichText = true;
    bool mBold = false;
    float mLineSpacing = 1.0f;
    Color mColor = Color::White();
    mutable TextLayout mLayout;
    mutable bool mDirty = true;
};

}  // namespace engine
