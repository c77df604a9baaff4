/*
 * Counts menu visits and shows the rating dialog on one of them. Start hides the dialog, loads the
 * stored answer and counts the visit; the two button handlers close the dialog again.
 */
#include "game/services/RateMgr.h"

#include "engine/core/GameObject.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/VersionInfo.h"

namespace game {

using engine::PlayerPrefs;

void RateMgr::Start() {
    if (engine::GameObject* ui = m_RateUI.get()) ui->SetActive(false);
    mIsRated = PlayerPrefs::GetBool(kRatedKey, false);
    CheckShouldShow();
}

void RateMgr::CheckShouldShow() {
    if (mIsRated) return;
    // The test is for equality, so visits 1 and 2 only count, visit 3 asks after 0.3 s, and visit
    // 4 and later stay quiet.
    if (++mMenuSceneEnterCount == kAskOnVisit) Invoke("ShowRateDialog", [this] { ShowRateDialog(); }, kShowDelay);
}

void RateMgr::ShowRateDialog() {
    if (engine::GameObject* ui = m_RateUI.get()) ui->SetActive(true);
}

void RateMgr::OnYesBtn() {
    mIsRated = true;
    PlayerPrefs::SetBool(kRatedKey, true);
    PlayerPrefs::Save();
    if (engine::GameObject* ui = m_RateUI.get()) ui->SetActive(false);
    engine::OpenUrl::Open(StorePageUrl());
}

// Stores nothing, so a later run can ask again.
void RateMgr::OnNoBtn() {
    if (engine::GameObject* ui = m_RateUI.get()) ui->SetActive(false);
}

std::string RateMgr::StorePageUrl() {
    return StaticData::VersionInfo::StorePageUrl(StaticData::VersionInfo::CurChannelInfo().mPackageName);
}

}  // namespace game
