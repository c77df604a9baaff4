#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/GuideData.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Shows the one-line tutorial texts (guides) by name in an overlay, counts how often each was
// finished ("guide:" + name in the preference store) and chains a guide to the next one. A shown
// guide closes on a touch that ends after it has been up for more than a second.
class GuideMgr : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr float kMinShowTime = 1.0f;
    static constexpr const char* kCountKeyPrefix = "guide:";

    static inline GuideMgr* mInstance = nullptr;

    // Scene-editor fields: the overlay (shown while a guide is up) and its text.
    engine::Ptr<engine::GameObject> m_Canvas;
    engine::Ptr<engine::Text> m_Text;

    std::map<std::string, StaticData::GuideData> mGuideDataDic;
    std::map<std::string, int> mGuideFinishCountDic;
    // Run when the current chain ends; may be empty.
    Action mFinishAction;
    std::optional<StaticData::GuideData> mCurGuideData;
    // Handed in by the caller and carried along the chain.
    engine::Ptr<engine::GameObject> mTargetObj;
    float mShowTime = 0;

    // Shows the guide unless it is unknown, has no text, or is a shown-once guide already finished
    // (then the finish action is not run either). Replaces a guide that is up.
    static void ShowGuide(const std::string& guideName, engine::GameObject* targetObj = nullptr,
                          Action finishAction = nullptr);
    // Closes the guide that is up: counts it, then shows its next guide or runs the finish action,
    // and writes every count.
    static void CloseGuide();
    // Closes the guide that is up and counts it, but drops the rest of its chain and the finish action:
    // for a screen that ends what the guides were explaining (a level's result).
    static void DismissGuide();
    static bool IsShowing();

    // The manager with its overlay (hidden) under `parent`: a camera canvas just behind the screen
    // curtain, with the speech bubble, the text and a tapping hand. The overlay lets touches through.
    static GuideMgr* Create(engine::Transform* parent = nullptr);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadGuides();
    static void Close(bool followChain);
    void ShowOverlay(bool show);
    void SaveCounts() const;

    bool mLoaded = false;
    bool mShowing = false;
};

}  // namespace game
