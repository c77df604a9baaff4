/*
 * Keeps a list of options with one chosen index and builds the pop-up list from scratch at each
 * opening. Changes to the options or the index end in RefreshShownValue, which copies the chosen
 * option into the caption. Show measures the drop-down in the root canvas's units, creates a
 * blocker and a list under that canvas and stores handles to them; a click on a row goes through
 * Choose, SetValue and Hide. Because the pop-up lives outside the drop-down's own subtree,
 * disabling or destroying the drop-down has to call Hide itself.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// Scrolls an open list's content with the mouse wheel.
class DropdownListScroller : public Behaviour, public IScrollHandler {
public:
    Ptr<RectTransform> content;
    float step = 30;
    float range = 0;  // content height beyond the visible list

    // Content hangs from the top of the list, so y = 0 shows the first row and a larger y moves
    // the rows up. A positive wheel delta goes back towards the top: at y = 20 with step 30, a
    // delta of 1 gives -10, clamped to 0. A range of 0 means everything fits and the wheel does
    // nothing.
    void OnScroll(Vec2 delta) override {
        RectTransform* c = content.get();
        if (!c || range <= 0) return;
        Vec2 p = c->anchoredPosition();
        p.y = std::clamp(p.y - delta.y * step, 0.0f, range);
        c->SetAnchoredPosition(p);
    }
};

// Takes the handle by reference so that the caller's member is cleared too, which makes
// isExpanded() false for mList. The object goes inactive before it is destroyed, and an empty or
// dead handle is accepted, so Hide can run when nothing is open.
void HideNow(Ptr<GameObject>& go) {
    if (GameObject* g = go.get()) {
        g->SetActive(false);
        Object::Destroy(g);
    }
    go = nullptr;
}

}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    mOptions = std::move(options);
    // Keeps the chosen index where it still exists: index 5 with three new options becomes 2. The
    // inner max turns the -1 of an empty list into 0, since std::clamp needs its low bound not
    // above its high one. No listener is told of a shift made here.
    mValue = std::clamp(mValue, 0, std::max(0, static_cast<int>(mOptions.size()) - 1));
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    // Appending cannot push mValue out of range, so no clamp is needed. The refresh still matters:
    // on a list that was empty, index 0 now names a real option.
    for (const std::string& t : texts) mOptions.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    mOptions.insert(mOptions.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    mOptions.clear();
    mValue = 0;
    RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int v) {
    mValue = std::clamp(v, 0, std::max(0, static_cast<int>(mOptions.size()) - 1));
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    int old = mValue;
    SetValueWithoutNotify(v);
    // Compares the values after clamping, so asking for index 9 of three options while 2 is chosen
    // notifies nobody. The caption is already up to date when the listeners run.
    if (mValue != old) mOnValueChanged.Invoke(mValue);
}

void Dropdown::RefreshShownValue() {
    // Null when there are no options, which blanks the caption text. The caption image is also
    // disabled when the option has no sprite, so it isn't left enabled with nothing to show.
    const OptionData* o =
        (mValue >= 0 && mValue < static_cast<int>(mOptions.size())) ? &mOptions[static_cast<size_t>(mValue)] : nullptr;
    if (Text* t = mCaptionText.get()) t->SetText(o ? o->text : "");
    if (Image* i = mCaptionImage.get()) {
        i->SetSprite(o ? o->image : nullptr);
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::SetCaptionText(Text* t) {
    mCaptionText.Reset(t);
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    mCaptionImage.Reset(i);
    RefreshShownValue();
}

void Dropdown::SetListColors(Color background, Color item, Color itemHighlight, Color text) {
    mListColor = background;
    mItemColor = item;
    mItemHighlight = itemHighlight;
    mTextColor = text;
}

std::vector<GameObject*> Dropdown::listItems() const {
    std::vector<GameObject*> out;
    for (const auto& p : mItems)
        if (GameObject* g = p.get()) out.push_back(g);
    return out;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (isExpanded() || !isActiveAndEnabled() || !IsInteractable() || mOptions.empty()) return;
    RectTransform* self = RectTransform::Of(gameObject());
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    RectTransform* root = canvas ? canvas->rectTransform() : nullptr;
    // Every early exit comes before the first element is created, so a refused Show leaves no
    // partial pop-up behind.
    if (!self || !root) return;

    // Where the drop-down sits in the root canvas's local units (its centre is the origin).
    Vec3 wc[4];
    self->GetWorldCorners(wc);
    // The corners pass through world space because the drop-down may sit at any depth with its own
    // scale or rotation. Taking the minimum and maximum of all four gives an upright box whatever
    // their order.
    float left = 1e30f, right = -1e30f, bottom = 1e30f, top = -1e30f;
    for (Vec3 w : wc) {
        Vec3 p = root->transform()->InverseTransformPoint(w);
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    Rect area = root->rect();
    float itemH = mItemHeight > 0 ? mItemHeight : std::max(1.0f, top - bottom);
    float contentH = itemH * static_cast<float>(mOptions.size());
    float wanted = std::min(contentH, mMaxListHeight);
    float roomBelow = bottom - area.y, roomAbove = area.y + area.h - top;
    // Prefers below, and goes above only when the list doesn't fit below and there is more room
    // above. With 20 rows of 30 and a maximum of 300, wanted is 300; 120 units below and 400 above
    // open it upwards at full height. The height is then cut to the room on the chosen side, but
    // not under one row.
    bool below = roomBelow >= wanted || roomBelow >= roomAbove;
    float listH = std::max(itemH, std::min(wanted, below ? roomBelow : roomAbove));
    listH = std::min(listH, contentH);

    // The blocker catches every press outside the list and closes it.
    RectTransform* blocker = UI::CreateElement("Blocker", root);
    blocker->Stretch();
    Image* blockImage = blocker->gameObject()->AddComponent<Image>();
    // Fully transparent, so the canvas behind stays visible while the image covers it. The blocker
    // is created before the list, because elements draw in hierarchy order and the list has to end
    // up in front of it.
    blockImage->SetColor({0, 0, 0, 0});
    Button* blockButton = blocker->gameObject()->AddComponent<Button>();
    blockButton->SetTransition(Selectable::Transition::None);
    blockButton->onClick().AddListener(this, [this] { Hide(); });

    RectTransform* list = UI::CreateElement("Dropdown List", root);
    // The pivot is the corner that touches the drop-down: top left when opening below, bottom left
    // when opening above. The list therefore grows away from the drop-down whatever its height.
    list->SetPivot({0, below ? 1.0f : 0.0f});
    list->SetSizeDelta({right - left, listH});
    list->SetAnchoredPosition({left, below ? bottom : top});
    Image* listImage = list->gameObject()->AddComponent<Image>();
    listImage->SetSprite(mListSprite);
    if (mListSprite && !mListSprite->border().IsZero()) listImage->SetType(Image::Type::Sliced);
    listImage->SetColor(mListColor);
    list->gameObject()->AddComponent<RectMask2D>();
    auto* scroller = list->gameObject()->AddComponent<DropdownListScroller>();

    RectTransform* content = UI::CreateElement("Content", list);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, contentH});
    content->SetAnchoredPosition({0, 0});
    scroller->content = content;
    scroller->step = itemH;
    // The part of the content that doesn't fit: 600 units of rows in a list of 300 leave 300 to
    // scroll. It is 0 when all rows are visible.
    scroller->range = contentH - listH;

    int fontSize = mCaptionText ? mCaptionText->fontSize() : 20;
    mItems.clear();
    for (size_t i = 0; i < mOptions.size(); ++i) {
        const OptionData& o = mOptions[i];
        RectTransform* item = UI::CreateElement("Item " + std::to_string(i) + ": " + o.text, content);
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({0, itemH});
        // Rows stack downwards from the top edge, so y is negative: with a height of 30, row 2
        // sits at -60.
        item->SetAnchoredPosition({0, -itemH * static_cast<float>(i)});
        Image* bg = item->gameObject()->AddComponent<Image>();
        bg->SetColor(static_cast<int>(i) == mValue ? mItemHighlight : mItemColor);
        Button* b = item->gameObject()->AddComponent<Button>();
        b->SetTargetGraphic(bg);
        ColorBlock colors;
        colors.highlightedColor = mItemHighlight;
        colors.pressedColor = {mItemHighlight.r * 0.9f, mItemHighlight.g * 0.9f, mItemHighlight.b * 0.9f, 1};
        b->SetColors(colors);
        // Copied into the lambda by value, so each row keeps its own index after the loop moves
        // on.
        int index = static_cast<int>(i);
        b->onClick().AddListener(this, [this, index] { Choose(index); });

        float textLeft = 10;
        if (o.image) {
            RectTransform* pic = UI::CreateElement("Item Image", item);
            pic->SetAnchors({0, 0.5f}, {0, 0.5f});
            pic->SetPivot({0, 0.5f});
            // A square with 3 units free above and below and 6 at the left. For a row of 30 it
            // covers x from 6 to 30, and the label then starts at 36.
            pic->SetSizeDelta({itemH - 6, itemH - 6});
            pic->SetAnchoredPosition({6, 0});
            Image* img = pic->gameObject()->AddComponent<Image>();
            img->SetSprite(o.image);
            img->SetPreserveAspect(true);
            img->SetRaycastTarget(false);
            textLeft = itemH + 6;
        }
        RectTransform* label = UI::CreateElement("Item Label", item);
        label->SetAnchors({0, 0}, {1, 1});
        // Insets the stretched label by textLeft at the left and 6 at the right, given a centred
        // pivot. For a row 200 wide and textLeft 10, the width is 184 and the centre shifts by 2,
        // so the label runs from 10 to 194.
        label->SetSizeDelta({-(textLeft + 6), 0});
        label->SetAnchoredPosition({(textLeft - 6) * 0.5f, 0});
        Text* t = label->gameObject()->AddComponent<Text>();
        t->SetText(o.text);
        t->SetFontSize(fontSize);
        t->SetColor(mTextColor);
        t->SetAlignment(TextAnchor::MiddleLeft);
        t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
        t->SetRaycastTarget(false);
        mItems.emplace_back(item->gameObject());
    }
    // Open with the chosen option in view.
    float scroll = std::clamp(itemH * static_cast<float>(mValue) - (listH - itemH) * 0.5f, 0.0f,
                              std::max(0.0f, contentH - listH));
    // The offset centres the chosen row and stops at either end of the content. Row 10 at height
    // 30 in a list of 300 gives 300 - 135 = 165, within the range of 0 to 300.
    content->SetAnchoredPosition({0, scroll});

    // isExpanded() tests mList, so the drop-down counts as open only from here on, once the whole
    // pop-up is built.
    mBlocker = blocker->gameObject();
    mList = list->gameObject();
    mContent = content;
}

void Dropdown::Hide() {
    HideNow(mList);
    HideNow(mBlocker);
    mContent = nullptr;
    mItems.clear();
}

void Dropdown::Choose(int index) {
    // The value changes first, so onValueChanged listeners run while the list is still open.
    SetValue(index);
    Hide();
}

void Dropdown::OnDisable() {
    // The pop-up hangs under the root canvas and would stay on screen if only the drop-down were
    // switched off.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine
