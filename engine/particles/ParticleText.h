#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/IColored.h"
#include "engine/particles/Gradient.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;

// A word that pops out of an effect ("Good", "Perfect"): text centred on its transform, with a
// colour running from the top of the letters to their bottom, an outline that keeps it readable on
// any background, and a fade over its lifetime. The text can come in several languages; which one
// shows is chosen for all texts at once with SetLanguage.
class ParticleText : public Drawable, public IColored {
public:
    ParticleText();
    ~ParticleText() override;

    // A language tag such as "en", "zh-Hans", "zh-Hant"; empty shows the default texts. A text without
    // an entry for the tag uses one for the same base language ("zh"), then its default.
    static void SetLanguage(std::string language);
    static const std::string& Language();

    void SetTexts(std::string defaultText, std::map<std::string, std::string> byLanguage = {});
    // Shown whatever the language, until SetTexts.
    void SetText(std::string text);
    // What shows now.
    std::string text() const;
    const std::string& defaultText() const { return mDefault; }
    const std::map<std::string, std::string>& texts() const { return mByLanguage; }

    // Height of one em in world units (before the transform's scale).
    float size() const { return mSize; }
    void SetSize(float s) { mSize = s > 0 ? s : 0.01f; }
    // Pixel size the glyphs are rendered at; larger is sharper.
    int fontSize() const { return mFontSize; }
    void SetFontSize(int px);
    bool bold() const { return mBold; }
    void SetBold(bool b);
    void SetFont(std::shared_ptr<Font> font);

    Color color() const override { return mColor; }
    void SetColor(Color c) override { mColor = c; }
    Color bottomColor() const { return mBottomColor; }
    void SetBottomColor(Color c) { mBottomColor = c; }
    Color outlineColor() const { return mOutlineColor; }
    void SetOutlineColor(Color c) { mOutlineColor = c; }
    // As a share of the em; 0 draws no outline.
    float outlineWidth() const { return mOutlineWidth; }
    void SetOutlineWidth(float w) { mOutlineWidth = w < 0 ? 0 : w; }
    // A dark copy below and to the right, as a share of the em; 0 draws none.
    float shadowOffset() const { return mShadowOffset; }
    void SetShadowOffset(float o) { mShadowOffset = o; }

    // Colour multiplied in over `lifetime` seconds from when the text is shown; 0 keeps it steady.
    void SetFade(Gradient fade, float lifetime);
    float age() const { return mAge; }
    float lifetime() const { return mLifetime; }

    const TextLayout& layout() const;
    Bounds bounds() const override;
    void Draw(RenderDevice& device, const Camera& camera) override;

    static void StepAll(float deltaTime);

protected:
    void OnAttach() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnBeforeDestroy() override;

private:
    Vec3 LayoutToWorld(Vec2 p) const;

    std::string mDefault;
    std::map<std::string, std::string> mByLanguage;
    std::string mOverride;
    bool mHasOverride = false;
    float mSize = 0.6f;
    int mFontSize = 64;
    bool mBold = true;
    std::shared_ptr<Font> mFont;
    Color mColor = Color::White();
    Color mBottomColor = Color::White();
    Color mOutlineColor{0, 0, 0, 0.85f};
    float mOutlineWidth = 0.06f;
    float mShadowOffset = 0.0f;
    Gradient mFade;
    float mLifetime = 0;
    float mAge = 0;

    mutable TextLayout mLayout;
    mutable std::string mLayoutText;
    mutable bool mDirty = true;
};

}  // namespace engine
