#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Text;
class InputFieldCaret;

// One line (or several) of editable text. A press focuses it (or ActivateInputField does); while
// focused it takes the characters typed this frame (Input::inputString), Backspace, Delete, the
// arrows, Home and End; Return or keypad Enter ends a single-line edit (onEndEdit, then onSubmit);
// Escape ends it restoring the text it had when focused (wasCanceled). Losing the selection ends the
// edit too. The text never exceeds characterLimit characters (0 = no limit); control characters are
// dropped, and number content types take only what a number may hold.
// The text shows in `textComponent` (rich text off) and `placeholder` shows while the text is empty.
class InputField : public Selectable, public IUpdateSelectedHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    enum class LineType { SingleLine, MultiLineNewline };

    const std::string& text() const { return mText; }
    // Applies the limit and filter; runs onValueChanged when the text changes.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);

    int characterLimit() const { return mLimit; }
    void SetCharacterLimit(int n);
    ContentType contentType() const { return mContent; }
    void SetContentType(ContentType c) { mContent = c; }
    LineType lineType() const { return mLineType; }
    void SetLineType(LineType l) { mLineType = l; }

    Text* textComponent() const { return mTextComponent.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return mPlaceholder.get(); }
    void SetPlaceholder(Graphic* g);

    Color caretColor() const { return mCaretColor; }
    void SetCaretColor(Color c) { mCaretColor = c; }
    float caretBlinkRate() const { return mBlinkRate; }  // blinks per second; 0 = steady
    void SetCaretBlinkRate(float r) { mBlinkRate = r < 0 ? 0 : r; }
    Color selectionColor() const { return mSelectionColor; }
    void SetSelectionColor(Color c) { mSelectionColor = c; }

    bool isFocused() const { return mFocused; }
    bool wasCanceled() const { return mWasCanceled; }
    // Caret position in characters (0 = before the first).
    int caretPosition() const { return mCaret; }
    void SetCaretPosition(int p);
    // Whether the whole text is selected (as it is when the field gains focus).
    bool allSelected() const { return mSelectAll; }

    void ActivateInputField();
    void DeactivateInputField();

    UIEvent<const std::string&>& onValueChanged() { return mOnValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return mOnEndEdit; }
    UIEvent<const std::string&>& onSubmit() { return mOnSubmit; }

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

    // Whether the caret shows at this moment (blinking).
    bool CaretVisible() const;

protected:
    void OnDisable() override;

private:
    friend class InputFieldCaret;
    std::string Filter(std::string_view typed, int room) const;
    void Insert(std::string_view typed);
    void DeleteSelection();
    void Backspace();
    void DeleteForward();
    void Changed();
    void RefreshDisplay();
    void EnsureCaretGraphic();
    int Length() const;

    std::string mText;
    std::string mOriginal;
    int mLimit = 0;
    ContentType mContent = ContentType::Standard;
    LineType mLineType = LineType::SingleLine;
    Ptr<Text> mTextComponent;
    Ptr<Graphic> mPlaceholder;
    Ptr<InputFieldCaret> mCaretGraphic;
    Color mCaretColor{0.2f, 0.2f, 0.2f, 1};
    Color mSelectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    float mBlinkRate = 0.85f;
    double mBlinkStart = 0;
    bool mFocused = false;
    bool mWasCanceled = false;
    bool mSelectAll = false;
    int mCaret = 0;
    UIEvent<const std::string&> mOnValueChanged;
    UIEvent<const std::string&> mOnEndEdit;
    UIEvent<const std::string&> mOnSubmit;
};

}  // namespace engine
