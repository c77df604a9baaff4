#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

enum class EDirKey : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

struct KeyInfo {
    std::string mKeyName;  // not filled in
    bool mTriggered = false;
    int mUpdateCount = 0;  // frames seen since it was triggered
};

struct AxisInfo {
    std::string mAxisName;
    float mValue = 0;  // in [-1, 1]
    EDirKey mPositiveKey = EDirKey::Right;
    EDirKey mNagativeKey = EDirKey::Left;
    float mSensitivity = 2;  // per second while a key is held
    float mRecovery = 2;     // per second back towards 0
};

// Virtual buttons and direction keys pressed through on-screen buttons, merged with the platform's
// named buttons and axes: a query looks at the virtual state first and falls back to the platform.
class InputMgr : public engine::Behaviour {
public:
    static inline InputMgr* mInstance = nullptr;

    std::vector<AxisInfo> axis;  // scene-editor field
    std::map<std::string, KeyInfo, std::less<>> mHoldKeyDic;
    std::map<std::string, KeyInfo, std::less<>> mKeyDownDic;
    std::map<std::string, KeyInfo, std::less<>> mKeyUpDic;
    std::map<EDirKey, KeyInfo> mHoldDirKeyDic;

    static bool GetButton(std::string_view keyName);
    static bool GetButtonDown(std::string_view keyName);
    static bool GetButtonUp(std::string_view keyName);
    // 0 when there is no manager.
    static float GetAxis(std::string_view axisName);

    void SetButtonDown(std::string_view keyName);
    void SetButtonUp(std::string_view keyName);
    void SetDirButtonDown(EDirKey dir);
    void SetDirButtonUp(EDirKey dir);
    void SetDirButtonDown_Up() { SetDirButtonDown(EDirKey::Up); }
    void SetDirButtonDown_Down() { SetDirButtonDown(EDirKey::Down); }
    void SetDirButtonDown_Left() { SetDirButtonDown(EDirKey::Left); }
    void SetDirButtonDown_Right() { SetDirButtonDown(EDirKey::Right); }
    void SetDirButtonUp_Up() { SetDirButtonUp(EDirKey::Up); }
    void SetDirButtonUp_Down() { SetDirButtonUp(EDirKey::Down); }
    void SetDirButtonUp_Left() { SetDirButtonUp(EDirKey::Left); }
    void SetDirButtonUp_Right() { SetDirButtonUp(EDirKey::Right); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsDirHeld(EDirKey dir) const;
};

}  // namespace game
