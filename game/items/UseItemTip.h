#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// A hint bubble that fades in, stays two seconds and fades out, at most m_MaxShowCount times in
// its life. It explains why an item cannot be used, or suggests one.
class UseItemTip : public engine::Behaviour {
public:
    static constexpr float kFadeSpeed = 2.0f;  // alpha per second
    static constexpr float kShownAlpha = 0.9f;
    static constexpr float kHoldTime = 2.0f;

    // Scene-editor fields.
    std::string m_StringRefName;  // the default text's reference name
    engine::Ptr<engine::Image> m_TipBg;
    engine::Ptr<engine::Text> m_TipText;
    int m_MaxShowCount = 1;

    int mShowedCount = 0;

    void Show();
    // The localised string strRef (a reference name of the string table).
    void Show(const std::string& strRef);
    void Hide();
    bool IsFading() const { return mFading; }

    // A bubble with its background and text under `parent`, for the screen builders.
    static UseItemTip* Create(const std::string& name, engine::Transform* parent, const std::string& stringRefName,
                              int maxShowCount);

    void Start() override;
    void OnEnable() override;

private:
    engine::Routine FadeProcess();
    void ApplyAlpha(float alpha) const;

    engine::RoutineId mFadeRoutine{};
    bool mFading = false;
};

}  // namespace game
