/*
 * Edits text from the keyboard and pointer, keeping a UTF-8 string and a caret counted in
 * characters, not bytes. Selecting the field focuses it; OnUpdateSelected then turns keys into
 * Insert, Backspace and DeleteForward, which end in Changed to refresh the display and tell
 * listeners. New text passes Filter before it is stored. The selection is all or nothing, held in
 * mSelectAll. Listeners run inside these calls and may destroy the field, so Invoke is the last
 * step of the method that makes it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Draws the caret and the selection of a focused field over its text. It lives on a child of the
// text object that covers it exactly, so both share one local space.
class InputFieldCaret : public Graphic {
public:
    Ptr<InputField> field;

    // Draws the selection or the caret, never both; in the dark half of a blink nothing is added,
    // so the empty mesh is removed.
    void Populate(UIMeshList& out) const override {
        InputField* f = field.get();
        Text* text = f ? f->textComponent() : nullptr;
        if (!f || !text || !f->isFocused()) return;
        UIMesh& mesh = out.Add(nullptr);
        if (f->allSelected() && !f->text().empty()) {
            Rect a = text->CaretRect(0), b = text->CaretRect(utf8::Count(f->text()));
            mesh.AddRect({a.x, a.y, b.x - a.x, a.h}, f->selectionColor());
        } else if (f->CaretVisible()) {
            Rect c = text->CaretRect(f->caretPosition());
            float w = 2;
            mesh.AddRect({c.x - w * 0.5f, c.y, w, c.h}, f->caretColor());
        }
        if (mesh.vertices.empty()) out.RemoveLast();
    }
};

int InputField::Length() const { return utf8::Count(mText); }

std::string InputField::Filter(std::string_view typed, int room) const {
    // Checks run against the text as it would read with the accepted characters inserted.
    std::string accepted;
    bool hasMinus = mText.find('-') != std::string::npos;
    bool hasPoint = mText.find('.') != std::string::npos;
    // Index where the next accepted character would go: in a number field with the caret at 0,
    // "-3" can pass whole, but "3-" loses its minus.
    int at = mSelectAll ? 0 : mCaret;
    if (mSelectAll) hasMinus = hasPoint = false;
    size_t i = 0;
    while (i < typed.size() && room > 0) {
        char32_t cp = utf8::Next(typed, i);
        bool newline = cp == '\n' && mLineType == LineType::MultiLineNewline;
        // Next has already moved i on, so continue, here and in the switch, drops just this
        // character and spends no room.
        if ((cp < 0x20 && !newline) || cp == 0x7F || cp == 0xFFFD) continue;
        bool digit = cp >= '0' && cp <= '9';
        switch (mContent) {
            case ContentType::Standard: break;
            case ContentType::IntegerNumber:
            case ContentType::DecimalNumber:
                if (cp == '-') {
                    if (hasMinus || at != 0) continue;
                    hasMinus = true;
                } else if (cp == '.' && mContent == ContentType::DecimalNumber) {
                    if (hasPoint) continue;
                    hasPoint = true;
                } else if (!digit) {
                    continue;
                }
                break;
            case ContentType::Alphanumeric:
                if (!digit && !(cp >= 'a' && cp <= 'z') && !(cp >= 'A' && cp <= 'Z')) continue;
                break;
        }
        utf8::Append(accepted, cp);
        ++at;
        --room;
    }
    return accepted;
}

// Filter reads mText, mCaret and mSelectAll, so they are cleared first; otherwise the minus of an
// old "-5" would refuse the one in a new "-7".
void InputField::SetTextWithoutNotify(std::string t) {
    mText.clear();
    mCaret = 0;
    bool selectAll = mSelectAll;
    mSelectAll = false;
    mText = Filter(t, mLimit > 0 ? mLimit : INT_MAX);
    mSelectAll = selectAll && !mText.empty();
    mCaret = Length();
    RefreshDisplay();
}

void InputField::SetText(std::string t) {
    std::string old = mText;
    SetTextWithoutNotify(std::move(t));
    if (mText != old) mOnValueChanged.Invoke(std::string(mText));
}

void InputField::SetCharacterLimit(int n) {
    mLimit = std::max(0, n);
    if (mLimit > 0 && Length() > mLimit) {
        mText.resize(utf8::Offset(mText, mLimit));
        mCaret = std::min(mCaret, mLimit);
        RefreshDisplay();
        mOnValueChanged.Invoke(std::string(mText));
    }
}

void InputField::SetTextComponent(Text* t) {
    mTextComponent.Reset(t);
    if (t) t->SetSupportRichText(false);  // typed '<' must stay a character
    RefreshDisplay();
}

void InputField::SetPlaceholder(Graphic* g) {
    mPlaceholder.Reset(g);
    RefreshDisplay();
}

// An out-of-range position is clamped. Moving the caret drops the selection and restarts the
// blink, so a focused caret shows at once.
void InputField::SetCaretPosition(int p) {
    mCaret = std::clamp(p, 0, Length());
    mSelectAll = false;
    mBlinkStart = Time::UnscaledElapsed();
}

bool InputField::CaretVisible() const {
    if (!mFocused) return false;
    if (mBlinkRate <= 0) return true;
    // A rate of 2 gives a period of 0.5 s, with the caret shown for the first 0.25 s of each.
    double period = 1.0 / mBlinkRate;
    double t = std::fmod(Time::UnscaledElapsed() - mBlinkStart, period);
    return t < period * 0.5;
}

void InputField::RefreshDisplay() {
    if (Text* t = mTextComponent.get()) t->SetText(mText);
    if (Graphic* p = mPlaceholder.get()) p->SetEnabled(mText.empty());
}

void InputField::EnsureCaretGraphic() {
    Text* text = mTextComponent.get();
    if (mCaretGraphic || !text) return;
    RectTransform* textRect = text->rectTransform();
    if (!textRect) return;
    RectTransform* rt = UI::CreateElement(gameObject()->name() + " Caret", textRect);
    // Local points are measured from the pivot, so the caret needs the text's pivot for
    // CaretRect's coordinates to fit here unchanged.
    rt->SetPivot(textRect->pivot());
    rt->Stretch();
    auto* caret = rt->gameObject()->AddComponent<InputFieldCaret>();
    caret->field = this;
    // The caret covers the text and must not catch the pointer in place of the field.
    caret->SetRaycastTarget(false);
    mCaretGraphic = caret;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || mFocused) return;
    // Set before the selection changes: selecting leads to OnSelect, which calls this method
    // again, and that call must return at the check above.
    mFocused = true;
    mOriginal = mText;
    mWasCanceled = false;
    mSelectAll = !mText.empty();
    mCaret = Length();
    mBlinkStart = Time::UnscaledElapsed();
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    InputSystem::StartTextInput();
    EnsureCaretGraphic();
    RefreshDisplay();
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before listeners run, so a nested call returns at once and the edit ends just once.
    mFocused = false;
    mSelectAll = false;
    InputSystem::StopTextInput();
    RefreshDisplay();
    mOnEndEdit.Invoke(std::string(mText));
}

// A press on an unfocused field focuses it with all its text selected; only a press on a field
// that already had focus places the caret.
void InputField::OnPointerDown(PointerEventData& data) {
    bool wasFocused = mFocused;
    Selectable::OnPointerDown(data);  // selects, which focuses
    if (!IsInteractable()) return;
    if (!mFocused) ActivateInputField();
    if (wasFocused)
        if (Text* t = mTextComponent.get())
            if (auto local = UI::ScreenPointToLocalPointInRectangle(t->rectTransform(), data.position,
                                                                    data.pressEventCamera()))
                SetCaretPosition(t->CharacterIndexAt(local->x));
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::DeleteSelection() {
    if (!mSelectAll) return;
    mSelectAll = false;
    mText.clear();
    mCaret = 0;
}

void InputField::Insert(std::string_view typed) {
    bool hadSelection = mSelectAll && !mText.empty();
    // With a limit of 10 and 8 characters there is room for 2, or for 10 when the selection is to
    // be replaced.
    int room = mLimit > 0 ? mLimit - (hadSelection ? 0 : Length()) : INT_MAX;
    std::string accepted = Filter(typed, room);
    if (accepted.empty()) return;
    // Deleted only once something was accepted, so a refused key leaves the selection as it was.
    DeleteSelection();
    mText.insert(utf8::Offset(mText, mCaret), accepted);
    mCaret += utf8::Count(accepted);
    Changed();
}

void InputField::Backspace() {
    if (mSelectAll && !mText.empty()) {
        DeleteSelection();
        Changed();
        return;
    }
    mSelectAll = false;
    if (mCaret <= 0) return;
    // Character positions become byte offsets: in "aé" with the caret at 2, this erases bytes 1
    // and 2, the whole é.
    size_t from = utf8::Offset(mText, mCaret - 1), to = utf8::Offset(mText, mCaret);
    mText.erase(from, to - from);
    --mCaret;
    Changed();
}

void InputField::DeleteForward() {
    if (mSelectAll && !mText.empty()) {
        DeleteSelection();
        Changed();
        return;
    }
    mSelectAll = false;
    if (mCaret >= Length()) return;
    size_t from = utf8::Offset(mText, mCaret), to = utf8::Offset(mText, mCaret + 1);
    mText.erase(from, to - from);
    Changed();
}

void InputField::Changed() {
    mBlinkStart = Time::UnscaledElapsed();
    RefreshDisplay();
    mOnValueChanged.Invoke(std::string(mText));
}

void InputField::OnUpdateSelected() {
    if (!mFocused) return;
    Ptr<InputField> self(this);
    bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);

    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Set before the calls below, so it already holds when their listeners run.
        mWasCanceled = true;
        SetText(mOriginal);
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        if (mLineType == LineType::SingleLine) {
            mWasCanceled = false;
            DeactivateInputField();
            // End-edit listeners may have destroyed the field, so self is tested before mText is
            // read.
            if (self) mOnSubmit.Invoke(std::string(mText));
            return;
        }
        Insert("\n");
    }
    if (ctrl && Input::GetKeyDown(KeyCode::A)) {
        mSelectAll = !mText.empty();
        mCaret = Length();
    }
    if (Input::GetKeyRepeat(KeyCode::Backspace)) Backspace();
    if (self && Input::GetKeyRepeat(KeyCode::Delete)) DeleteForward();
    if (!self) return;
    // With everything selected, the arrows drop the selection and go to its start or end instead
    // of moving one step.
    if (Input::GetKeyRepeat(KeyCode::LeftArrow)) SetCaretPosition(mSelectAll ? 0 : mCaret - 1);
    if (Input::GetKeyRepeat(KeyCode::RightArrow)) SetCaretPosition(mSelectAll ? Length() : mCaret + 1);
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(Length());
    const std::string& typed = Input::inputString();
    // Ctrl+A must select the text and not type an "a" over it.
    if (!typed.empty() && !ctrl) Insert(typed);
}

}  // namespace engine
