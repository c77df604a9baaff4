#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

enum class EKeepRatioType : int32_t { EKRT_AUTO = 0, EKRT_KeepWidth = 1, EKRT_KeepHeight = 2 };
enum class EStickToEdgeType : int32_t { ESTET_None = 0, ESTET_Left = 1, ESTET_Right = 2, ESTET_Top = 3, ESTET_Down = 4 };

// Fits a placed object to the real screen shape when it wakes: scales it against the 2:3 reference
// screen, sticks its sprite to a screen edge, and shifts it by an offset that applies in full on 9:16.
class UIAdapter : public engine::Behaviour {
public:
    static constexpr float initialScreenRatio = 0.6666667f;
    static constexpr float _9_16_ScreenRatio = 0.5625f;
    static inline engine::Vec3 curScaleRatio{1, 1, 1};

    // Scene-editor values.
    EKeepRatioType keepRatioType = EKeepRatioType::EKRT_AUTO;
    bool keepPosX = false;
    bool adaptSimpleObject = false;
    EStickToEdgeType stickToH = EStickToEdgeType::ESTET_None;
    EStickToEdgeType stickToV = EStickToEdgeType::ESTET_None;
    bool useOffsetOnly = false;
    float offsetXWhenRatio9_16 = 0;
    float offsetYWhenRatio9_16 = 0;
    bool alreadyAdapted = false;

    // (screen width / screen height) / 0.6666667: 1 on the reference screen and on wider ones, below 1
    // on taller ones.
    static float ScaleRatio();
    // value3_2 on a 2:3 (or wider) screen, value16_9 on a 9:16 screen, extrapolated to taller ones.
    static float AdaptValue(float value3_2, float value16_9);

    void Awake() override;

private:
    void StickToEdges();
};

}  // namespace game
