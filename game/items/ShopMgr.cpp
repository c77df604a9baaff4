#include "game/items/ShopMgr.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/VersionInfo.h"
#include "game/items/ItemMgr.h"
#include "game/services/AdsManager.h"
#include "game/ui/SpriteButton.h"

namespace game {
namespace {

// Event arguments come from game code (a std::string) or from the platform's messages (text too);
// anything else logs as empty.
std::string ArgumentText(const EventParam& param) {
    if (auto* s = std::any_cast<std::string>(&param)) return *s;
    if (auto* c = std::any_cast<const char*>(&param); c && *c) return *c;
    return {};
}

}  // namespace

void ShopMgr::OnEnable() {
    if (mInstance && mInstance != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    mInstance = this;
    EventMgr::AddEventHandler("IapSuccess", EventHandler::Make(this, &ShopMgr::OnIapSuccess));
    EventMgr::AddEventHandler("IapFailed", EventHandler::Make(this, &ShopMgr::OnIapFailed));
}

void ShopMgr::OnDisable() {
    if (mInstance != this) return;
    mInstance = nullptr;
    EventMgr::RemoveEventHandler("IapSuccess", EventHandler::Make(this, &ShopMgr::OnIapSuccess));
    EventMgr::RemoveEventHandler("IapFailed", EventHandler::Make(this, &ShopMgr::OnIapFailed));
    // A shop that goes away with its scene while open would otherwise leave every sprite button
    // of the next scene locked.
    if (mNeedResetUIHotControlState) ReleaseInputLock();
}

void ShopMgr::OnDestroy() {
    if (mNeedResetUIHotControlState) ReleaseInputLock();
    if (mInstance == this) mInstance = nullptr;
}

void ShopMgr::Start() {
    if (m_ShopCanvasAD) m_ShopCanvasAD->SetActive(false);
}

void ShopMgr::Update() {
    if (mNeedResetUIHotControlState && !IsShown()) ReleaseInputLock();
}

bool ShopMgr::ReleaseInputLock() {
    if (SpriteButton::curHotControlState != kHotControlState) return false;
    SpriteButton::curHotControlState = 0;
    mNeedResetUIHotControlState = false;
    return true;
}

bool ShopMgr::IsShown() const { return m_ShopCanvasAD && m_ShopCanvasAD->activeSelf(); }

void ShopMgr::Show(std::function<void()> successAction, std::function<void()> failedAction) {
    if (mInstance) mInstance->Open(std::move(successAction), std::move(failedAction));
}

void ShopMgr::Open(std::function<void()> successAction, std::function<void()> failedAction) {
    if (IsShown()) return;
    SpriteButton::curHotControlState = kHotControlState;
    mNeedResetUIHotControlState = true;
    mIapSuccessAction = std::move(successAction);
    mIapFailedAction = std::move(failedAction);
    if (m_ShopCanvasAD) m_ShopCanvasAD->SetActive(true);
    UpdateShowAdBtn();
    UpdateItemCount();
}

void ShopMgr::OnWatchAdBtn() {
    if (AdsManager::Ins) AdsManager::Ins->Video();
}

void ShopMgr::OnReturnBtn() {
    if (m_ShopCanvasAD) m_ShopCanvasAD->SetActive(false);
}

void ShopMgr::UpdateItemCount() {}

void ShopMgr::UpdateShowAdBtn() {}

void ShopMgr::OnIapSuccess(const EventParam& param) {
    if (!IsShown()) return;
    engine::Ptr<ShopMgr> self(this);
    // A copy: the action may close the window or open the shop again.
    if (auto action = mIapSuccessAction) action();
    if (!self) return;
    UpdateShowAdBtn();
    UpdateItemCount();
    engine::Log::Info("OnBuyItemSucess:" + ArgumentText(param));
}

void ShopMgr::OnIapFailed(const EventParam& param) {
    if (!IsShown()) return;
    engine::Ptr<ShopMgr> self(this);
    if (auto action = mIapFailedAction) action();
    if (!self) return;
    UpdateShowAdBtn();
    engine::Log::Info("OnBuyItemFailed:" + ArgumentText(param));
}

}  // namespace game
