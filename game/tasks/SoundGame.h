#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/DateTime.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// The reward wheel of the main menu. Every full turn of the wheel is a rotation; 100, 200 and 300
// rotations earn the day's three awards, the items taken in turn from a production list. Time
// away from the main menu counts one rotation per twelve minutes, up to the next award.
//
// The wheel turns at 15 degrees a second while the main menu shows it (the menu calls
// UpdateSoundInput each frame). The player can speed it up by dragging it round, or, after
// switching the microphone on, with their voice.
class SoundGame : public engine::Behaviour {
public:
    static constexpr const char* kRotationKey = "SG:CurRotationCount";
    static constexpr const char* kItemIdxKey = "SG:CurItemIdx";
    static constexpr const char* kAwardCountKey = "SG:CurAwardCount";
    static constexpr const char* kLastAwardTimeKey = "SG:LastAwardTime";
    static constexpr const char* kQuitTimeKey = "SG:QuitTime";
    static constexpr const char* kGuideShowCntKey = "SoundGameGuideShowCnt";
    static constexpr const char* kMicOnKey = "SG:MicOn";
    static constexpr const char* kGuideName = "引导-声控";
    static constexpr double kOfflineSecondsPerRotation = 720.0;
    static constexpr int kQuestionMarkOpens = 2;
    // Extra speed at full loudness, and the most any input may add (a frame never turns a whole turn).
    static constexpr float kMicSpeedAtFullScale = 720.0f;
    static constexpr float kMaxSpeedDelta = 1440.0f;
    // A released drag's speed halves every this many seconds.
    static constexpr float kDragHalfLife = 0.35f;

    // Scene-editor fields.
    engine::Ptr<engine::GameObject> m_UIRoot;
    engine::Ptr<engine::GameObject> m_RotationTarget;
    engine::Ptr<engine::Slider> m_Progress;
    engine::Ptr<engine::Text> m_RotationCount;
    engine::Ptr<engine::Image> m_ItemIcon;
    engine::Ptr<engine::Text> m_ItemCount;
    std::vector<uint16_t> m_ProductionItemIDs;
    std::vector<std::shared_ptr<engine::Sprite>> m_ProtuctionItemIcons;
    engine::Ptr<engine::Image> m_QuestionMark;
    engine::Ptr<engine::Slider> m_VolumeSlider;
    // The microphone switch's lit mark (shown while listening).
    engine::Ptr<engine::GameObject> m_MicOnMark;
    // The wheel steps itself every frame while shown (the menu's wheel); off, its owner calls
    // UpdateSoundInput.
    bool m_TurnEachFrame = false;

    int mCurRotationCount = 0;
    int mCurItemIdx = 0;
    int mCurAwardCount = 0;
    std::array<int, 3> mRotationMaxCount{100, 200, 300};
    int mMaxAwardCountPerDay = 3;
    engine::DateTime mLastAwardTime;
    bool mAnimating = false;
    float mSpeed = 15.0f;
    float mSpeedDelta = 0.0f;
    float mMaxSoundVolum = 1.0f;

    void UpdateSoundInput();
    void AddRotation(int count = 1);
    void UpdateProgressDisplay();
    void CheckGameOnOff();
    void CheckOffLineTimeAward();
    void LoadData();
    void SaveData();
    void OnClickSoundGameRect();
    void CheckAndShowQuestionMark();
    // The microphone switch: listening starts only when the player asks and a device exists.
    void OnMicBtn();
    bool IsListening() const { return mListening; }
    bool IsOpen() const;
    // Rotations needed for the next award; 0 when none is left today.
    int NextRequirement() const;

    static engine::DateTime DefaultLastAwardTime();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Routine AwardRoutine();
    void UpdateDragSpeed(float dt);
    bool PointerOverWheel(engine::Vec2 screenPoint) const;
    float PointerAngle(engine::Vec2 screenPoint) const;
    void SetListening(bool on);

    bool mDragging = false;
    float mLastDragAngle = 0;
    float mDragSpeed = 0;
    bool mListening = false;
};

}  // namespace game
