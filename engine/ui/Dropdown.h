#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;

// A list of options (text and an optional sprite) of which one, `value`, is chosen. The caption
// shows the chosen option. A click opens the list below the drop-down (above it when the canvas has
// no room below) as the topmost element of the root canvas, with a screen-covering blocker behind it;
// clicking an option chooses it and closes the list, clicking outside closes it unchanged. A list
// taller than maxListHeight clips and scrolls with the mouse wheel. Changing the value through the list
// or SetValue runs onValueChanged with the new index.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    const std::vector<OptionData>& options() const { return mOptions; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return mValue; }
    // Clamped to the options; runs onValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    Text* captionText() const { return mCaptionText.get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return mCaptionImage.get(); }
    void SetCaptionImage(Image* i);

    // Look of the list.
    float itemHeight() const { return mItemHeight; }
    void SetItemHeight(float h) { mItemHeight = h > 1 ? h : 1; }
    float maxListHeight() const { return mMaxListHeight; }
    void SetMaxListHeight(float h) { mMaxListHeight = h > 1 ? h : 1; }
    void SetListSprite(std::shared_ptr<Sprite> s) { mListSprite = std::move(s); }
    void SetListColors(Color background, Color item, Color itemHighlight, Color text);

    bool isExpanded() const { return mList != nullptr; }
    void Show();
    void Hide();
    // The open list's item objects ("Item 0: text", ...), empty while closed.
    std::vector<GameObject*> listItems() const;

    UIEvent<int>& onValueChanged() { return mOnValueChanged; }

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Choose(int index);
    std::vector<OptionData> mOptions;
    int mValue = 0;
    Ptr<Text> mCaptionText;
    Ptr<Image> mCaptionImage;
    float mItemHeight = 0;  // 0 = the drop-down's own height
    float mMaxListHeight = 300;
    std::shared_ptr<Sprite> mListSprite;
    Color mListColor{1, 1, 1, 1};
    Color mItemColor{1, 1, 1, 1};
    Color mItemHighlight{0.8f, 0.9f, 1.0f, 1};
    Color mTextColor{0.1f, 0.1f, 0.1f, 1};
    Ptr<GameObject> mList;
    Ptr<GameObject> mBlocker;
    Ptr<RectTransform> mContent;
    std::vector<Ptr<GameObject>> mItems;
    UIEvent<int> mOnValueChanged;
};

}  // namespace engine
