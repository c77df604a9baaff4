#include "game/ui/DynamicObj.h"

#include "game/ui/DynamicObjMgr.h"

namespace game {

void DynamicObj::Start() {
    mRegisteredKey = keyName;
    DynamicObjMgr::AddDynamicObj(mRegisteredKey, gameObject());
}

// The key it was registered under, even if the field changed since.
void DynamicObj::OnDestroy() { DynamicObjMgr::RemoveDynamicObj(mRegisteredKey, gameObject()); }

}  // namespace game
