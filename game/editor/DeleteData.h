#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Wipes every saved player value when its object starts — after the designer has typed the
// confirmation word into the editor's prompt. It exists only in the editor's scene.
class DeleteData : public engine::Behaviour {
public:
    static constexpr const char* kConfirmWord = "yes";
    static constexpr const char* kTip = "清除所有存档数据？输入 yes 确认：";

    void Start() override;
    // Deletes every key of the preference store and saves it.
    static void Wipe();

private:
    void OnAnswer(const std::string& text);
};

}  // namespace game
