/*
 * Runs the level map screen: it gives the icons their states, puts a glow on the level after the
 * last passed one and sometimes a challenge sign on an older one, and turns button clicks into
 * scene, menu, shop and video actions. OnEnable publishes mInstance and subscribes to item
 * changes; OnDisable undoes both. Start queues AddAllIcons, which fills mLevelIconDic and then
 * scrolls. An icon click must pass the ignore flag, the number check and the lock check before the
 * blackout callback loads the game.
 */
#include "game/levelmap/Menu_Level.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundMgr.h"
#include "game/data/VersionInfo.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LogicStateMachine.h"
#include "game/flow/MenuMgr.h"
#include "game/items/ItemMgr.h"
#include "game/items/ShopMgr.h"
#include "game/levelmap/LevelIcon.h"
#include "game/levelmap/LevelScroller.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "game/services/UmengMgr.h"
#include "game/tasks/GuideMgr.h"
#include "game/tasks/UnlockMgr.h"
#include "game/ui/ButtonMessages.h"
#include "game/ui/DebugMode.h"

namespace game {

namespace {

// The icons' sprite buttons name this operation.
const bool kClickRegistered = [] {
    // Runs during static initialisation, so the operation is registered without a Menu_Level
    // having been created.
    ButtonMessages::Register<Menu_Level>("OnLevelIconClick", &Menu_Level::OnLevelIconClick);
    return true;
}();

// Analytics trigger of a bonus from a rewarded video.
constexpr int kVideoBonusTrigger = 2;
constexpr float kAddIconsDelay = 0.01f;

void SetShown(const engine::Ptr<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Puts a marker on an icon, just in front of it.
void AttachTo(engine::GameObject* marker, engine::Transform* icon) {
    marker->transform()->SetParent(icon, false);
    // Scale and position are local to the icon, so they are set after the new parent; this also
    // clears what the marker carried from an earlier place.
    marker->transform()->SetLocalScale({1, 1, 1});
    marker->transform()->SetLocalPosition({0, 0, -0.1f});
    marker->SetActive(true);
}

}  // namespace

void Menu_Level::IgnoreNextIconClick() {
    // The flag lasts until the next icon click uses it up or CancelIgnoreNextIconClick clears it.
    // Without an enabled menu the call does nothing.
    if (mInstance) mInstance->mIgnoreNextLevelIconClick = true;
}

void Menu_Level::CancelIgnoreNextIconClick() {
    if (mInstance) mInstance->mIgnoreNextLevelIconClick = false;
}

void Menu_Level::Awake() { SetShown(m_EverydayTask, true); }

void Menu_Level::Start() {
    SetShown(m_TaskCanvas, true);
    // The delay lets Start finish first: AddAllIcons passes on mNextLockedLevel, which is set only
    // at the end of this method.
    Invoke("AddAllIcons", [this] { AddAllIcons(); }, kAddIconsDelay);
    if (m_StarCountText) m_StarCountText->SetText(std::to_string(GlobalData::StarCount()));
    mNextLockedLevel = UnlockMgr::FirstLockedLevel();
}

void Menu_Level::OnEnable() {
    mInstance = this;
    SetShown(m_Challenge3StarsSign, false);
    SetShown(m_SoundGameCanvas, false);
    SetShown(m_TaskCanvas, true);
    EventMgr::AddEventHandler(ItemMgr::kItemCountChanged, EventHandler::Make(this, &Menu_Level::UpdateItemCount));
    SetShown(m_WatchAdGetItemBtn, AdMediation::Instance().IsRewardVideoAvailable());
    // The event reports later changes, so the counts are filled in once by hand here.
    UpdateItemCount({});
}

void Menu_Level::OnDisable() {
    // Another menu may have been enabled in the meantime and taken mInstance over; the comparison
    // keeps its entry intact.
    if (mInstance == this) mInstance = nullptr;
    if (AdsManager::Ins) AdsManager::Ins->HideBanner();
    EventMgr::RemoveEventHandler(ItemMgr::kItemCountChanged, EventHandler::Make(this, &Menu_Level::UpdateItemCount));
}

void Menu_Level::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void Menu_Level::OnStateEnter(const std::string& /*param*/) {
    SetShown(m_UIRoot, true);
    if (GlobalData::StarCount() == 0) GuideMgr::ShowGuide(kFirstVisitGuide);
    // An exact match: the guide is requested on each entry while ten levels are passed, and no
    // longer once the eleventh is.
    if (GlobalData::sCurPassedLevel == kUnlockGuideLevel) GuideMgr::ShowGuide(kUnlockGuide);
}

void Menu_Level::OnStateExit(const std::string& /*param*/) { SetShown(m_UIRoot, false); }

void Menu_Level::AddAllIcons() {
    SetShown(m_CurLevelGlow, false);
    const int passed = GlobalData::sCurPassedLevel;
    std::vector<LevelIcon*> icons = gameObject()->GetComponentsInChildren<LevelIcon>();
    for (LevelIcon* icon : icons) {
        if (icon->levelNumber <= 0) continue;
        // try_emplace keeps the first icon of a number. A duplicate is logged and left out, so it
        // gets neither a state nor the glow.
        if (!mLevelIconDic.try_emplace(icon->levelNumber, icon).second) {
            engine::Log::Error("Menu_Level: a second icon for level " + std::to_string(icon->levelNumber));
            continue;
        }
        icon->mNextLockedLevel = mNextLockedLevel;
        icon->UpdateLevelState();
        // With nothing passed this is level 1. When no icon has the number, the glow stays hidden
        // as set at the top.
        if (icon->levelNumber == passed + 1 && m_CurLevelGlow) AttachTo(m_CurLevelGlow.get(), icon->transform());
    }

    mChallengeLevel = 0;
    // The roll needs a value below 20 and at least two passed levels. If no level lacks stars, or
    // its icon or the sign is absent, control falls through to the ordinary scroll at the end.
    if (engine::Random::Range(0, 100) < kChallengeChancePercent && passed >= 2) {
        const int level = ChallengeLevelBelow(passed);
        auto it = mLevelIconDic.find(level);
        if (level > 0 && it != mLevelIconDic.end() && it->second && m_Challenge3StarsSign) {
            mChallengeLevel = level;
            AttachTo(m_Challenge3StarsSign.get(), it->second->transform());
            if (m_LevelScroller) m_LevelScroller->AutoScrollToLevel(level);
            return;
        }
    }
    if (m_LevelScroller) m_LevelScroller->AutoScrollToCurLevel();
}

int Menu_Level::ChallengeLevelBelow(int from) {
    // Counts down from the passed level, capped at the highest existing one. With 12 passed, three
    // stars on 12 and 11 and two on 10, the result is 10.
    for (int level = std::min(from, GlobalData::sMaxLevelCnt); level >= 1; --level)
        if (GlobalData::GetLevelStars(level) < 3) return level;
    return 0;
}

void Menu_Level::OnLevelIconClick(const std::string& strLevel) {
    // Swallows exactly one click, the one that ends a drag, and resets itself so that the next tap
    // works.
    if (mIgnoreNextLevelIconClick) {
        mIgnoreNextLevelIconClick = false;
        return;
    }
    int level = 0;
    auto [ptr, ec] = std::from_chars(strLevel.data(), strLevel.data() + strLevel.size(), level);
    // The whole text must be a number, so "12a" is refused. The upper bound protects the casts to
    // uint16_t below, where 70000 would turn into 4464.
    if (ec != std::errc() || ptr != strLevel.data() + strLevel.size() || level <= 0 || level > 0xFFFF) {
        engine::Log::Error("Menu_Level: not a level number: '" + strLevel + "'");
        return;
    }
    if (!DebugMode::IsDebugMode && !UnlockMgr::IsLevelOpen(level)) return;
    SoundMgr::PlaySoundEffect("ButtonClick", 1.0f);
    SetShown(m_TaskCanvas, false);
    // The callback captures just the number, so it does not depend on this menu still existing.
    // The level is chosen and its data loaded before the scene that plays it.
    ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [level] {
        GlobalData::sCurLevel = static_cast<uint16_t>(level);
        GameLogic::LoadLevelData(static_cast<uint16_t>(level));
        engine::SceneManager::LoadScene("Game");
    });
}

void Menu_Level::OnMenuReturnBtn() {
    SetShown(m_TaskCanvas, false);
    // The callback runs later, when the menu may already be gone, so it holds a checked pointer
    // instead of a bare this.
    engine::Ptr<Menu_Level> self(this);
    ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [self] {
        if (self && self->mStateMachine) self->mStateMachine->ChangeState(MenuMgr::kMainMenuState);
    });
}

void Menu_Level::OnMenuShareBtn() { engine::OpenUrl::Open(StaticData::VersionInfo::CurChannelInfo().mShareUrl); }

void Menu_Level::OnMenuShopBtn() {
    ShopMgr::Show([] { engine::Log::Info("Buy Success"); }, [] { engine::Log::Info("Buy Failed"); });
}

void Menu_Level::OnClickWatchAdGetItemBtn() {
    IAdMediation& ads = AdMediation::Instance();
    // The button's visibility was decided in OnEnable and may be out of date, so availability is
    // asked again.
    if (!ads.IsRewardVideoAvailable()) return;
    ads.ShowRewardVideo([](bool completed) {
        // An aborted video gives nothing. The item manager is looked up when the video ends, not
        // when the button was pressed.
        if (!completed || !ItemMgr::mInstance) return;
        for (uint16_t item : {ItemMgr::SpinItemID, ItemMgr::LaserItemID}) ItemMgr::mInstance->AddItem(item, kVideoItemCount);
        EventMgr::FireEvent("IapSuccess", std::string());
        SoundMgr::PlaySoundEffect("GetItem", 1.0f);
        for (uint16_t item : {ItemMgr::SpinItemID, ItemMgr::LaserItemID})
            UmengMgr::Bonus(ItemMgr::GetItemNameForAnalyze(item), kVideoItemCount, 0, kVideoBonusTrigger);
    });
}

void Menu_Level::UpdateItemCount(const EventParam& /*param*/) {
    const ItemMgr* items = ItemMgr::mInstance;
    // Shows 0 while no item manager exists. The parameter is unused, which lets OnEnable call this
    // with an empty one.
    if (m_SpinCount) m_SpinCount->SetText(std::to_string(items ? items->GetItemCnt(ItemMgr::SpinItemID) : 0));
    if (m_LaserCount) m_LaserCount->SetText(std::to_string(items ? items->GetItemCnt(ItemMgr::LaserItemID) : 0));
}

}  // namespace game
