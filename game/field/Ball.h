#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/field/BallTypes.h"

namespace engine {
class GameObject;
class Material;
class RenderDevice;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FrameAnim;

// One ball: its kind and colour choose its look; its slot numbers tie it to the field.
class Ball : public engine::Behaviour {
public:
    EBallType mBallType = EBallType::Color;
    EColorType mColorType = EColorType::Rand;
    int32_t mLayer = 0;
    int32_t mPhase = 0;
    int32_t mIndex = 0;
    engine::Ptr<engine::SpriteRenderer> m_MaskLayer;   // the overlay, set on the template
    engine::Ptr<FrameAnim> m_MaskLayerFramAnim;        // the overlay's frame player, set on the template
    engine::Ptr<engine::GameObject> mCollisionAlert;
    engine::Ptr<engine::SpriteRenderer> mSprRenderer;
    bool mSelected = false;
    // Not a resting member of the cluster: in flight, thrown, or falling after removal.
    bool mIsFlyBall = false;
    float mLiveTime = 0;
    std::shared_ptr<engine::Material> mDrawBoxMat;

    static inline bool sInEditorMode = false;

    // Age cap of mLiveTime in seconds.
    static constexpr float kMaxLiveTime = 10000.0f;
    static constexpr int kSplitFrameCount = 5;
    static constexpr int kChangingFrameCount = 11;

    void Init(EBallType ballType, EColorType colorType, int32_t layer, int32_t phase, int32_t index);
    void SetBallType(EBallType ballType, EColorType colorType);
    void SetBallColor(EColorType colorType);

    // Colour sprite of a value (null outside 0..10); the first call loads all eleven.
    static std::shared_ptr<engine::Sprite> GetBallSprite(EColorType colorType);
    static std::shared_ptr<engine::Sprite> StoneSprite();
    static std::shared_ptr<engine::Sprite> IceSprite();
    static std::shared_ptr<engine::Sprite> BombSprite();
    static std::shared_ptr<engine::Sprite> IcyBombSprite();
    // Reference colour (the aiming line's tint); black for Rand and anything out of range.
    static engine::Color GetBallColor(EColorType colorType);

    bool IsIce() const { return mBallType == EBallType::Ice; }
    void SetIsIce(bool ice);
    bool IsIcyBomb() const { return mBallType == EBallType::IcyBomb; }
    bool IsSpliting() const { return mBallType == EBallType::Spliting; }
    bool IsChanging() const { return mBallType == EBallType::Changing; }

    void ShowCollisionAlert(bool show);
    bool IsCollisionAlert() const;

    // The main renderer (looked up on first use).
    engine::SpriteRenderer* SpriteRendererOf();

    // The frame cache shared by splitting and changing balls (tests look into it).
    static const std::map<std::string, std::shared_ptr<engine::Sprite>>& SplitFramesCache() { return sSplitFramesDic; }
    // Forgets every loaded sprite so that the next use loads again (a new resource root, tests).
    static void ResetSpriteCaches();

    Ball();
    ~Ball() override;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void SetupFrames(const char* prefix, int count, int endAction);
    void SetMaskAlpha(float alpha);
    static void DrawSelectionBoxes(engine::RenderDevice& device);

    static inline std::array<engine::Color, kColorTypeCount> mBallTypeColor{};
    static inline bool sBallTypeColorBuilt = false;
    static inline std::array<std::shared_ptr<engine::Sprite>, kColorTypeCount> sBallColorSprites{};
    static inline bool sBallColorSpritesLoaded = false;
    static inline std::shared_ptr<engine::Sprite> sStoneSprite, sIceSprite, sBombSprite, sIcyBombSprite;
    static inline std::map<std::string, std::shared_ptr<engine::Sprite>> sSplitFramesDic;
};

}  // namespace game
