/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle rect. Changes
 * of value, range or rounding all go through Set, which clamps, stores, updates the visuals and
 * then notifies if asked. A press or drag is turned by UpdateDrag into a 0..1 share of the track,
 * which SetNormalizedValue maps onto the range. mOffset, set on press and read on each drag,
 * carries the grip point between the two.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // NaN must go before the comparison in Set: it equals nothing, itself included, so it would
    // count as a change every time.
    if (!std::isfinite(v)) v = mMin;
    v = std::clamp(v, mMin, mMax);
    if (mWholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (v == mValue) {
        // The share can change while the value stays: 0.5 moves from half to a quarter when the
        // range goes from 0..1 to 0..2.
        UpdateVisuals();
        return;
    }
    mValue = v;
    UpdateVisuals();
    // Runs last, so listeners read the new value and find the rects already moved.
    if (notify) mOnValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (mMax - mMin <= 0) return 0;
    return Clamp01((mValue - mMin) / (mMax - mMin));
}

// In a range of 10..20, 0.25 gives 12.5, or 13 with whole numbers.
void Slider::SetNormalizedValue(float v) { SetValue(Lerp(mMin, mMax, Clamp01(v))); }

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
    mMin = minValue;
    // Keeps min <= max, which std::clamp requires: (5, 2) becomes 5..5. The Set below then pulls
    // the value in and notifies if it moved.
    mMax = std::max(minValue, maxValue);
    Set(mValue, true);
}

void Slider::SetWholeNumbers(bool w) {
    mWholeNumbers = w;
    Set(mValue, true);
}

void Slider::SetDirection(Direction d) {
    mDirection = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    mFill.Reset(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    mHandle.Reset(r);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = mFill.get()) {
        Image* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else {
            Vec2 mn{0, 0}, mx{1, 1};
            // For n = 0.3 the fill spans 0..0.3 of its parent, or 0.7..1 when reversed.
            if (reverse())
                (a == 0 ? mn.x : mn.y) = 1 - n;
            else
                (a == 0 ? mx.x : mx.y) = n;
            fill->SetAnchors(mn, mx);
        }
    }
    if (RectTransform* handle = mHandle.get()) {
        // Both anchors meet at p along the axis and stretch over the whole parent across it.
        Vec2 mn{0, 0}, mx{1, 1};
        float p = reverse() ? 1 - n : n;
        (a == 0 ? mn.x : mn.y) = p;
        (a == 0 ? mx.x : mx.y) = p;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    // Cleared first because UpdateDrag subtracts it; a press beside the handle must not use the
    // grip of an earlier one.
    mOffset = {};
    RectTransform* handle = mHandle.get();
    if (handle && UI::RectangleContainsScreenPoint(handle, data.position, data.pressEventCamera())) {
        // Pressing the handle keeps the grip point under the pointer instead of jumping.
        if (auto local = UI::ScreenPointToLocalPointInRectangle(handle, data.position, data.pressEventCamera()))
            mOffset = *local;
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = nullptr;
    // Anchors are relative to the parent, so the handle's parent is the track; the fill's parent
    // and then the slider's own rect stand in for it.
    if (RectTransform* h = mHandle.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = mFill.get()) area = f->parentRect();
    if (!area) area = RectTransform::Of(gameObject());
    if (!area) return;
    auto local = UI::ScreenPointToLocalPointInRectangle(area, data.position, data.pressEventCamera());
    if (!local) return;
    Rect r = area->rect();
    int a = axis();
    float size = a == 0 ? r.w : r.h;
    if (size <= 0) return;
    // With a track from x = -100, 200 wide, a pointer at 50 and a grip offset of 10, along is 140
    // and t 0.7; reversed, the share is 0.3.
    float along = a == 0 ? local->x - r.x - mOffset.x : local->y - r.y - mOffset.y;
    float t = Clamp01(along / size);
    SetNormalizedValue(reverse() ? 1 - t : t);
}

}  // namespace engine
