#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue (0..1 by default) shown by a fill rect and a handle rect,
// set by pressing or dragging along the slider's direction. The fill rect's anchors span the value's
// share of its parent (or, for a Filled image, its fill amount is the share); the handle's anchors
// sit at it. onValueChanged runs when the value changes through SetValue or the pointer.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return mValue; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return mMin; }
    float maxValue() const { return mMax; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return mWholeNumbers; }
    void SetWholeNumbers(bool w);
    Direction direction() const { return mDirection; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return mFill.get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return mHandle.get(); }
    void SetHandleRect(RectTransform* r);

    UIEvent<float>& onValueChanged() { return mOnValueChanged; }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    bool reverse() const { return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom; }
    int axis() const { return (mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft) ? 0 : 1; }

    float mValue = 0;
    float mMin = 0, mMax = 1;
    bool mWholeNumbers = false;
    Direction mDirection = Direction::LeftToRight;
    Ptr<RectTransform> mFill;
    Ptr<RectTransform> mHandle;
    Vec2 mOffset;  // where on the handle the press began
    UIEvent<float> mOnValueChanged;
};

}  // namespace engine
