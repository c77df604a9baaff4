/*
 * Runs a single shared prompt through static calls that act on the live instance. Show stores two
 * callbacks and opens the panel; a button, the field's submit event or a key then leads to Finish,
 * which closes the panel and runs one of them.
 */
#include "game/editor/EditorInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

void EditorInput::Awake() { mInstance = this; }

void EditorInput::OnDestroy() {
    // Another instance may have taken over since, and its pointer must stay.
    if (mInstance == this) mInstance = nullptr;
}

void EditorInput::Start() {
    if (m_InputField) m_InputField->onSubmit().AddListener(this, [this](const std::string&) { OnOkBtn(); });
}

void EditorInput::Show(const std::string& tip, Handler okCallback, Handler cancelCallback) {
    EditorInput* self = mInstance;
    if (!self || !self->m_InputPanel) return;
    self->m_InputPanel->SetActive(true);
    if (self->m_Tip) self->m_Tip->SetText(tip);
    if (engine::InputField* field = self->m_InputField.get()) {
        field->SetText("");
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(field->gameObject());
        field->ActivateInputField();
    }
    // Replaces callbacks still waiting from an earlier Show; those are dropped without being
    // called.
    self->mOkCallBack = std::move(okCallback);
    self->mCancelCallBack = std::move(cancelCallback);
}

void EditorInput::Hide() {
    if (EditorInput* self = mInstance; self && self->m_InputPanel) self->m_InputPanel->SetActive(false);
}

bool EditorInput::IsVisible() {
    EditorInput* self = mInstance;
    return self && self->m_InputPanel && self->m_InputPanel->activeSelf();
}

void EditorInput::OnOkBtn() { Finish(true); }
void EditorInput::OnCancelBtn() { Finish(false); }

void EditorInput::Finish(bool ok) {
    // Return can arrive both as a submit event and in Update; the first call hides the panel, so
    // the second stops here.
    if (!IsVisible()) return;
    const std::string text = m_InputField ? m_InputField->text() : std::string();
    // Both members are emptied before the handler runs, so callbacks it sets through a new Show
    // survive.
    Handler handler = ok ? std::move(mOkCallBack) : std::move(mCancelCallBack);
    mOkCallBack = nullptr;
    mCancelCallBack = nullptr;
    if (m_InputField) m_InputField->DeactivateInputField();
    Hide();
    if (handler) handler(text);
}

void EditorInput::Update() {
    if (!IsVisible()) return;
    if (engine::Input::GetKeyUp(engine::KeyCode::Return))
        OnOkBtn();
    else if (engine::Input::GetKeyUp(engine::KeyCode::Escape))
        OnCancelBtn();
}

}  // namespace game
