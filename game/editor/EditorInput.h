#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace game {

// The editor's one-line prompt: a panel with a tip, a text field and OK / cancel, used for map names
// and pen commands.
class EditorInput : public engine::Behaviour {
public:
    using Handler = std::function<void(const std::string&)>;

    static inline EditorInput* mInstance = nullptr;

    engine::Ptr<engine::GameObject> m_InputPanel;
    engine::Ptr<engine::InputField> m_InputField;
    engine::Ptr<engine::Text> m_Tip;
    Handler mOkCallBack;
    Handler mCancelCallBack;

    // Shows the panel with an empty, focused field; does nothing without an instance.
    static void Show(const std::string& tip, Handler okCallback, Handler cancelCallback);
    static void Hide();
    static bool IsVisible();

    // The panel's buttons.
    void OnOkBtn();
    void OnCancelBtn();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Hides the panel, then runs the handler, which may show the panel again.
    void Finish(bool ok);
};

}  // namespace game
