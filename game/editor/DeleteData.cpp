/*
 * Asks for a typed confirmation as soon as its object starts, clears the preference store if the
 * word matches, and then destroys its own object.
 */
#include "game/editor/DeleteData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/editor/EditorInput.h"

namespace game {

void DeleteData::Start() {
    if (!EditorInput::mInstance) {
        engine::Log::Warning("DeleteData:No prompt to confirm with; nothing deleted");
        engine::Object::Destroy(gameObject());
        return;
    }
    // The prompt can outlive this object, so the callbacks test a Ptr before they use it.
    engine::Ptr<DeleteData> self(this);
    EditorInput::Show(
        kTip, [self](const std::string& text) { if (self) self->OnAnswer(text); },
        [self](const std::string&) { if (self) engine::Object::Destroy(self->gameObject()); });
}

void DeleteData::OnAnswer(const std::string& text) {
    // The comparison is exact: "Yes" or "yes " deletes nothing.
    if (text == kConfirmWord) Wipe();
    else engine::Log::Info("DeleteData:Not confirmed; nothing deleted");
    engine::Object::Destroy(gameObject());
}

void DeleteData::Wipe() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    engine::Log::Info("所有存档数据已清除");
}

}  // namespace game
