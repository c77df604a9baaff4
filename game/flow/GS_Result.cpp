/*
 * Plays out the end of a level as one of two coroutines and answers the buttons they bring in.
 * OnStateEnter picks WinProcess or LoseProcess from the result held by GameLogic, and each then
 * shows its parts step by step over many frames. Lock and purchase events arrive between OnEnable
 * and OnDisable; the unlock list must be emptied before UpdateLockStates and is read late in
 * WinProcess. The return, restart and continue buttons leave by loading a scene behind the
 * curtain, while going on with a spin item only changes state, so the field being played is kept.
 */
#include "game/flow/GS_Result.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundMgr.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/VersionInfo.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GameResultAwardItemPanel.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MenuMgr.h"
#include "game/items/ItemMgr.h"
#include "game/items/UseItemTip.h"
#include "game/scene/CenterFish.h"
#include "game/scene/FishMgr.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/AdMediation.h"
#include "game/services/AdsManager.h"
#include "game/services/UmengMgr.h"
#include "game/tasks/GuideMgr.h"
#include "game/tasks/UnlockMgr.h"
#include "game/ui/EffectCreator.h"

namespace game {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vec3;
using engine::Wait;

namespace {

// Each event name is shared by the adding and the removing call, so the two cannot drift apart.
constexpr const char* kLockStateChanged = "LockStateChanged";
constexpr const char* kIapSuccess = "IapSuccess";
// Seconds before the star of each index sets off, with or without a fish: the first at once, the
// third 0.65 s later.
constexpr std::array<float, 3> kFishFlightDelay{0.0f, 0.45f, 0.65f};
constexpr float kStarSlotStartScale = 0.8f;
constexpr Vec3 kEffectInFront{0, 0, -0.01f};

// Scene-editor fields may be left unset, so null is accepted here instead of being checked at each
// call.
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Asks for the object's own flag, so a hidden parent does not change the answer.
bool Shown(GameObject* go) { return go && go->activeSelf(); }

// An effect of the library at a world point; destroyed after `life` seconds unless life is 0.
void PlaceEffect(const char* name, Vec3 pos, float life) {
    GameObject* fx = EffectCreator::CreateEffect(name);
    if (!fx) return;
    fx->transform()->SetPosition(pos);
    if (life > 0) engine::Object::Destroy(fx, life);
}

// The character goes through unsigned char because tolower is undefined for negative values other
// than EOF, which a plain char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The range check must come before the cast: 65537 would otherwise wrap to 1 and be found as level
// 1.
bool LevelInTable(int level) {
    return level > 0 && level <= 0xFFFF &&
           StaticData::StaticDataMgr::mInstance().mLevelDataMap.ContainsKey(static_cast<uint16_t>(level));
}

}  // namespace

// --- levels

bool GS_Result::CanAutoNext() const {
    if (!GameLogic::mInstance || GameLogic::mInstance->mCurStar != 3) return false;
    // Replaying an older level never runs on by itself: with level 9 passed, a three-star win on
    // level 5 stops here, while one on level 9 goes on to look at level 10.
    if (GlobalData::sCurLevel < GlobalData::sCurPassedLevel) return false;
    const int next = GlobalData::sCurLevel + 1;
    return LevelInTable(next) && UnlockMgr::IsLevelOpen(next);
}

// --- hooks

void GS_Result::OnEnable() {
    EventMgr::AddEventHandler(kLockStateChanged, EventHandler::Make(this, &GS_Result::OnLockStateChanged));
    EventMgr::AddEventHandler(kIapSuccess, EventHandler::Make(this, &GS_Result::OnBuyItemSuccess));
    if (m_AwardPanel) m_AwardPanel->gameObject()->SetActive(false);
    SetShown(m_Lose_BuyItemUI, false);
    SetShown(m_Lose_UseSpinItemUI, false);
    SetShown(m_Lose_AdSpinUI, false);
}

// The handlers are built from the same object and method as in OnEnable so that the removal can
// match them. Time is also put back to normal speed, so a changed scale does not outlast this
// state.
void GS_Result::OnDisable() {
    EventMgr::RemoveEventHandler(kLockStateChanged, EventHandler::Make(this, &GS_Result::OnLockStateChanged));
    EventMgr::RemoveEventHandler(kIapSuccess, EventHandler::Make(this, &GS_Result::OnBuyItemSuccess));
    engine::Time::SetTimeScale(1);
}

void GS_Result::Start() {
    // A state's first start can come after its first entry; the screens it shows then stay up.
    if (mEntered) return;
    SetShown(m_LoseUI, false);
    SetShown(m_WinUI, false);
}

// The entry flag is set first because Start hides both screens unless it finds the flag set; a
// Start that ran after the entry would otherwise blank the result.
void GS_Result::OnStateEnter(const std::string& param) {
    mEntered = true;
    // A play hint, or the next one of its chain, has no place over the result.
    GuideMgr::DismissGuide();
    const std::string level = "Level_" + std::to_string(GlobalData::sCurLevel);
    if (GameLogic::mInstance && GameLogic::mInstance->mGameResult == EGameResult::Win) {
        // Must precede UpdateLockStates: the locks it changes are reported through
        // OnLockStateChanged, which appends to this list, and clearing later would drop this win's
        // unlocks.
        mUnlockedThingsThisTime.clear();
        // Counted before WinProcess tests for an even number, so the first win has count 1 and
        // shows no interstitial, and the second has count 2 and does.
        ++mWinCount;
        UnlockMgr::UpdateLockStates();
        StartCoroutine(WinProcess());
        UmengMgr::FinishLevel(level);
    } else {
        StartCoroutine(LoseProcess(param));
        UmengMgr::FailedLevel(level);
    }
}

void GS_Result::OnStateExit(const std::string& /*param*/) {
    SetShown(m_LoseUI, false);
    SetShown(m_WinUI, false);
}

// The event may carry the lock row itself or a pointer to one. Both are copied into the list, so
// the sender's row need not outlive the call; a null pointer ends in the warning.
void GS_Result::OnLockStateChanged(const EventParam& param) {
    if (const auto* lock = std::any_cast<StaticData::LockData>(&param))
        mUnlockedThingsThisTime.push_back(*lock);
    else if (const auto* ptr = std::any_cast<const StaticData::LockData*>(&param); ptr && *ptr)
        mUnlockedThingsThisTime.push_back(**ptr);
    else
        engine::Log::Warning("GS_Result: LockStateChanged without a lock row");
}

void GS_Result::ShowInterstitialAd() {
    if (AdsManager::Ins) AdsManager::Ins->Full();
}

// --- win

void GS_Result::OnStarArrived(int index) {
    // The index is not checked, so callers must pass 0 to 2; WinProcess does so by clamping the
    // star count.
    GameObject* slot = m_Win_Stars[static_cast<size_t>(index)].get();
    if (!slot) return;
    slot->SetActive(true);
    slot->transform()->SetLocalScale(Vec3::One() * kStarSlotStartScale);
    Tween::Scale(slot->transform(), Vec3::One(), 0.3f).SetEase(Ease::OutElastic);
    const Vec3 at = slot->transform()->position() + kEffectInFront;
    PlaceEffect("StarGlow", at, 2.0f);
    // The slot was switched on above, so it counts itself. The sound follows the order of arrival,
    // not the index: whichever star lands first plays "StarDing1", the next "StarDing2". This
    // relies on WinProcess having hidden all slots beforehand.
    const auto shown = std::count_if(m_Win_Stars.begin(), m_Win_Stars.end(),
                                     [](const engine::Ptr<GameObject>& s) { return Shown(s.get()); });
    SoundMgr::PlaySoundEffect("StarDing" + std::to_string(shown), 0.7f);
    PlaceEffect("StarGlow2", at, 0);
}

engine::Routine GS_Result::WinProcess() {
    GameLogic* logic = GameLogic::mInstance;
    // The play's figures are copied once at the start because the routine spans many frames. The
    // clamp to 0..3 keeps the star loop inside the three-element arrays.
    const int curStar = logic ? std::clamp(logic->mCurStar, 0, 3) : 0;
    const int score = logic ? logic->mCurLevelScore : 0;
    const uint16_t awardItem = logic ? logic->mAwardItemID : 0;
    const std::array<int, 3> compliments = logic ? logic->mComplimentCount : std::array<int, 3>{};

    PlaceEffect("Win", {0, 0, 0}, 1.5f);
    for (auto& obj : m_Win_NeedToCloseObjs) SetShown(obj.get(), false);
    while (FishMgr::HasSwimingFish()) co_await Wait::Frame();

    if (mWinCount % 2 == 0) ShowInterstitialAd();
    SetShown(m_WinUI, true);
    if (m_Win_BlackBg) m_Win_BlackBg->SetColor({0, 0, 0, 0});

    // The fish need a target while the slots themselves are hidden, so each slot gets a
    // stand-alone marker at its position. Markers from an earlier win are destroyed first; a
    // missing slot leaves a null marker, and its star is skipped later.
    for (size_t i = 0; i < m_Win_Stars.size(); ++i) {
        if (m_WinStarFishDestTrans[i]) Destroy(m_WinStarFishDestTrans[i]->gameObject());
        m_WinStarFishDestTrans[i] = nullptr;
        GameObject* slot = m_Win_Stars[i].get();
        if (!slot) continue;
        GameObject* dest = GameObject::Create("tmpStarPos" + std::to_string(i), transform());
        dest->transform()->SetPosition(slot->transform()->position());
        dest->transform()->SetLocalScale(Vec3::One() * 0.8f);
        m_WinStarFishDestTrans[i] = dest->transform();
        slot->SetActive(false);
    }

    if (m_Win_LevelText) m_Win_LevelText->SetText(std::to_string(GameLogic::sLevelID));
    // The tip's background starts fully transparent and the tip itself three units left of its
    // rest place. The rest place is read before the move, since the later tween has to end there.
    engine::Color tipColor = m_Win_TipBg ? m_Win_TipBg->color() : engine::Color::White();
    tipColor.a = 0;
    if (m_Win_TipBg) m_Win_TipBg->SetColor(tipColor);
    const Vec3 tipRest = m_Win_Tip ? m_Win_Tip->transform()->position() : Vec3{};
    const Vec3 tipStart = tipRest + Vec3{-3, 0, 0};
    if (m_Win_Tip) {
        m_Win_Tip->transform()->SetPosition(tipStart);
        m_Win_Tip->SetActive(false);
    }
    SetShown(m_Win_ScoreBg, false);

    for (size_t i = 0; i < m_Win_Compliments.size(); ++i) {
        // The two lists are filled separately and may differ in length, so a badge without a count
        // label is still hidden here and shown later.
        if (i < m_Win_ComplimentCount.size() && m_Win_ComplimentCount[i] && i < compliments.size())
            m_Win_ComplimentCount[i]->SetText(std::to_string(compliments[i]));
        SetShown(m_Win_Compliments[i].get(), false);
    }

    for (GameObject* btn : {m_Win_ReturnBtn.get(), m_Win_ContinueBtn.get(), m_Win_RestartBtn.get(), m_Win_GameCenterBtn.get()})
        SetShown(btn, false);
    if (m_Win_AutoNextProgress) {
        m_Win_AutoNextProgress->SetValue(0);
        m_Win_AutoNextProgress->gameObject()->SetActive(false);
    }
    SetShown(m_WatchAdGet3StarsBtn, false);

    // The fish of the earned stars swim to their slots; a star without a fish still arrives.
    engine::Ptr<GS_Result> self(this);
    // Stars without a fish are counted here, because the wait below can otherwise only see
    // swimming fish and would move on before their timers had fired.
    mPendingStarArrivals = 0;
    for (int i = 0; i < curStar; ++i) {
        engine::Transform* dest = m_WinStarFishDestTrans[static_cast<size_t>(i)].get();
        if (!dest) continue;
        const float delay = kFishFlightDelay[static_cast<size_t>(i)];
        if (CenterFish* fish = FishMgr::GetFish(i)) {
            engine::Ptr<CenterFish> fishPtr(fish);
            // The callback runs when the swim ends, possibly after this state is gone, so it holds
            // its own reference and tests it; the fish is deleted either way.
            FishMgr::CenterFishMoveToStar(i, dest, delay, [self, i, fishPtr] {
                if (self) self->OnStarArrived(i);
                FishMgr::DeleteFish(fishPtr.get());
            });
        } else {
            ++mPendingStarArrivals;
            Invoke("StarArrived" + std::to_string(i), [this, i] {
                --mPendingStarArrivals;
                OnStarArrived(i);
            }, delay);
        }
    }
    while (FishMgr::HasSwimingFish() || mPendingStarArrivals > 0) co_await Wait::Frame();

    if (m_Win_BlackBg) {
        engine::Color c = m_Win_BlackBg->color();
        // Alpha starts at 0 and grows by one per second, so the darkening takes about 0.85 s and
        // may pass 0.85 by one frame's step.
        while (c.a < 0.85f) {
            c.a += engine::Time::DeltaTime();
            m_Win_BlackBg->SetColor(c);
            co_await Wait::Frame();
        }
    }
    co_await Wait::Seconds(0.2f);

    if (m_Win_Tip) {
        m_Win_Tip->SetActive(true);
        m_Win_Tip->transform()->SetPosition(tipStart);
        Tween::Move(m_Win_Tip->transform(), tipRest, 0.5f).SetEase(Ease::OutElastic);
    }
    if (m_Win_TipBg) {
        // A flash that settles: alpha climbs to 1 in about 0.83 s (1.2 per second), then sinks to
        // 0.8 in about 0.4 s (0.5 per second).
        while (tipColor.a < 1) {
            tipColor.a = std::min(1.0f, tipColor.a + 1.2f * engine::Time::DeltaTime());
            if (m_Win_TipBg) m_Win_TipBg->SetColor(tipColor);
            co_await Wait::Frame();
        }
        while (tipColor.a > 0.8f) {
            tipColor.a -= 0.5f * engine::Time::DeltaTime();
            if (m_Win_TipBg) m_Win_TipBg->SetColor(tipColor);
            co_await Wait::Frame();
        }
    }

    SetShown(m_Win_ScoreBg, true);
    float shownScore = 0;
    // Counts up at 500 points a second, so a score of 1250 takes 2.5 s; the minimum stops the last
    // step from overshooting.
    while (shownScore < static_cast<float>(score)) {
        shownScore = std::min(static_cast<float>(score), shownScore + 500.0f * engine::Time::DeltaTime());
        if (m_Win_ScoreText) m_Win_ScoreText->SetText(std::to_string(static_cast<int>(shownScore)));
        co_await Wait::Frame();
    }
    // Also covers a score of 0, for which the loop above never runs and the label would keep its
    // old text.
    if (m_Win_ScoreText) m_Win_ScoreText->SetText(std::to_string(score));

    for (auto& badgePtr : m_Win_Compliments) {
        GameObject* badge = badgePtr.get();
        if (!badge) continue;
        badge->SetActive(true);
        // The badge's own scale is the tween's target, so badges set to different sizes in the
        // scene keep them.
        const Vec3 own = badge->transform()->localScale();
        badge->transform()->SetLocalScale(own * 0.8f);
        Tween::Scale(badge->transform(), own, 0.2f).SetEase(Ease::OutElastic);
        SoundMgr::PlaySoundEffect("Si", 1.0f);
        co_await Wait::Seconds(0.1f);
    }
    co_await Wait::Seconds(0.5f);

    // Items opened by this win's stars, then the award of a first three-star win.
    const std::vector<StaticData::LockData> unlocked = mUnlockedThingsThisTime;
    // Works on a copy: the loop is suspended while a panel is open, and a lock event arriving then
    // would append to the member and could invalidate its iterators. Locks of other types are
    // passed over, and each item waits until the panel before it has closed.
    for (const StaticData::LockData& lock : unlocked) {
        if (lock.mLockType != StaticData::GlobalDefine::ELockType::Item || !m_AwardPanel) continue;
        m_AwardPanel->gameObject()->SetActive(true);
        m_AwardPanel->LoadUnlockItem(lock.mLockParam1);
        while (m_AwardPanel && m_AwardPanel->IsShown()) co_await Wait::Frame();
        co_await Wait::Seconds(0.3f);
    }
    // An id of 0 means this win brings no award.
    if (awardItem != 0 && m_AwardPanel) {
        m_AwardPanel->gameObject()->SetActive(true);
        m_AwardPanel->LoadAwardItem(awardItem);
        SoundMgr::PlaySoundEffect("GetItem", 1.0f);
        while (m_AwardPanel && m_AwardPanel->IsShown()) co_await Wait::Frame();
        co_await Wait::Seconds(0.3f);
    }

    if (curStar < 3 && AdMediation::Instance().IsRewardVideoAvailable()) {
        SetShown(m_WatchAdGet3StarsBtn, true);
        co_await Wait::Seconds(1.0f);
    }

    // Each button rises from two units below its rest place. The wait that follows is 0.8 s
    // against a tween of 0.7 s, so the buttons have settled before the last one appears and the
    // countdown may start.
    for (GameObject* btn : {m_Win_ReturnBtn.get(), m_Win_ContinueBtn.get(), m_Win_RestartBtn.get()}) {
        if (!btn) continue;
        btn->SetActive(true);
        const Vec3 rest = btn->transform()->position();
        btn->transform()->SetPosition(rest + Vec3{0, -2, 0});
        Tween::Move(btn->transform(), rest, 0.7f).SetEase(Ease::OutBack);
    }
    co_await Wait::Seconds(0.8f);

    SetShown(m_Win_GameCenterBtn, true);
    if (!CanAutoNext()) co_return;
    if (m_Win_AutoNextProgress) m_Win_AutoNextProgress->gameObject()->SetActive(true);
    mAutoNextTimeElasped = 0;
    // The bar fills over mAutoNextMaxTime; at 1 s it stands at 0.4. When it is full the routine
    // takes the same path as a press of the continue button.
    while (mAutoNextTimeElasped < mAutoNextMaxTime) {
        if (m_Win_AutoNextProgress) m_Win_AutoNextProgress->SetValue(mAutoNextTimeElasped / mAutoNextMaxTime);
        mAutoNextTimeElasped += engine::Time::DeltaTime();
        co_await Wait::Frame();
    }
    if (m_Win_AutoNextProgress) m_Win_AutoNextProgress->SetValue(1);
    OnContinueButton();
}

// --- loss

void GS_Result::SlideInLocal(GameObject* go, Vec3 offset, float duration) {
    if (!go) return;
    engine::Transform* t = go->transform();
    // An object's first call stores its place, so it must come before any other move. With a rest
    // height of 100 and an offset of 400 it starts at 500 and returns to 100, even if a re-entry
    // catches it halfway.
    auto [it, first] = mRestLocalPositions.try_emplace(go->GetInstanceID(), t->localPosition());
    // An older tween still running would go on writing the position against the new one.
    Tween::Kill(t);
    t->SetLocalPosition(it->second + offset);
    Tween::MoveLocal(t, it->second, duration);
}

void GS_Result::PopIn(GameObject* go) {
    if (!go) return;
    go->SetActive(true);
    Tween::Kill(go->transform());
    go->transform()->SetLocalScale({0.9f, 0.9f, 1});
    Tween::Scale(go->transform(), {1, 1, 1}, 0.2f);
}

void GS_Result::ShowSpinCount(int count) {
    if (m_Lose_SpinCountText) m_Lose_SpinCountText->SetText(std::to_string(count));
}

// The reason is taken by value because the routine outlives the call that starts it.
engine::Routine GS_Result::LoseProcess(std::string reason) {
    ShowInterstitialAd();
    SetShown(m_LoseUI, true);

    // Compared without regard to case, so "HitWall" and "hitwall" select the same tip. Any other
    // reason leaves both tips as they were.
    const std::string r = Lower(reason);
    if (r == "hitwall") {
        SetShown(m_Lose_Tip1_HitWall, true);
        SetShown(m_Lose_Tip1_HitBomb, false);
        SlideInLocal(m_Lose_Tip1_HitWall, {0, 400, 0}, 0.5f);
    } else if (r == "hitbomb") {
        SetShown(m_Lose_Tip1_HitBomb, true);
        SetShown(m_Lose_Tip1_HitWall, false);
        SlideInLocal(m_Lose_Tip1_HitBomb, {0, 400, 0}, 0.5f);
    }

    // False without an item manager too; the loss screen then offers only its return and restart
    // buttons.
    const bool canUseSpin =
        ItemMgr::mInstance && !ItemMgr::mInstance->IsItemUseCountCurLevelReachedLimitation(ItemMgr::SpinItemID);
    SlideInLocal(m_Lose_UseItemTip, {0, 450, 0}, 0.7f);
    if (!canUseSpin) SetShown(m_Lose_UseItemTip, false);

    SlideInLocal(m_Lose_ReturnBtn, {0, -400, 0}, 0.9f);
    SlideInLocal(m_Lose_RestartBtn, {0, -400, 0}, 0.9f);
    SetShown(m_Lose_UseSpinItemUI, false);
    SetShown(m_Lose_BuyItemUI, false);
    co_await Wait::Seconds(1.0f);

    if (canUseSpin) {
        // The stock is read after the one-second wait, so a spin gained meanwhile counts. Owning
        // one offers its use; owning none offers the purchase, or the advertisement when purchases
        // are off.
        const int owned = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(ItemMgr::SpinItemID) : 0;
        if (owned > 0) {
            PopIn(m_Lose_UseSpinItemUI);
            ShowSpinCount(owned);
        } else if (StaticData::VersionInfo::IapEnabled()) {
            PopIn(m_Lose_BuyItemUI);
        } else {
            PopIn(m_Lose_AdSpinUI);
        }
    } else {
        SetShown(m_Lose_UseItemTip, false);
    }
    co_await Wait::Frame();
}

void GS_Result::OnBuyItemSuccess(const EventParam& /*param*/) {
    // A purchase can succeed while the loss screen is not up, and then there is nothing to
    // refresh.
    if (!m_LoseUI || !m_LoseUI->activeInHierarchy()) return;
    // The event's parameter is ignored and the stock asked instead, so the offer changes only when
    // a spin is really owned, whatever was bought.
    const int owned = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(ItemMgr::SpinItemID) : 0;
    if (owned > 0) {
        SetShown(m_Lose_UseSpinItemUI, true);
        ShowSpinCount(owned);
        SetShown(m_Lose_BuyItemUI, false);
        SetShown(m_Lose_AdSpinUI, false);
    } else {
        SetShown(m_Lose_UseSpinItemUI, false);
        if (StaticData::VersionInfo::IapEnabled())
            SetShown(m_Lose_BuyItemUI, true);
        else
            SetShown(m_Lose_AdSpinUI, false);
    }
}

// --- buttons

void GS_Result::OnReturnButton() {
    ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [] {
        // Set before the load, so that the menu scene finds the flag when it starts up.
        MenuMgr::sJumpToLevelPageAtStartup = true;
        engine::SceneManager::LoadScene("Menu");
    });
}

void GS_Result::OnRestartButton() {
    ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [] {
        // Loading the level data comes before the scene, whose ready state reads it on its start.
        GameLogic::LoadLevelData(GlobalData::sCurLevel);
        engine::SceneManager::LoadScene("Game");
    });
}

// Three outcomes: no row for the next level returns to the menu, an open level is loaded, and a
// locked one shows its tip and returns to the menu after two seconds.
void GS_Result::OnContinueButton() {
    const int next = GlobalData::sCurLevel + 1;
    if (!LevelInTable(next)) {
        OnReturnButton();
        return;
    }
    if (UnlockMgr::IsLevelOpen(next)) {
        ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [next] {
            // The casts lose nothing, since LevelInTable has already refused numbers above 65535.
            // The current level and its data are both moved on before the scene loads, as its
            // labels and background come from them.
            GlobalData::sCurLevel = static_cast<uint16_t>(next);
            GameLogic::LoadLevelData(static_cast<uint16_t>(next));
            engine::SceneManager::LoadScene("Game");
        });
        return;
    }
    if (m_Win_NextLevelLockedTip) m_Win_NextLevelLockedTip->Show();
    Invoke("OnReturnButton", [this] { OnReturnButton(); }, kLockedTipReturnDelay);
}

void GS_Result::OnUseSpinItemToContinue() {
    if (GameLogic::mInstance) GameLogic::mInstance->ChangeState("Game", "UseSpinToContinue");
}

void GS_Result::OnAdContinueBtn() {
    if (AdsManager::Ins) AdsManager::Ins->Video();
}

void GS_Result::OnClickWatchAdGet3StarsBtn() {
    IAdMediation& ads = AdMediation::Instance();
    // Asked again at the press, because the video seen as available when the button was shown may
    // be gone by now.
    if (!ads.IsRewardVideoAvailable()) return;
    // Captured by value so that the stars go to the level just played, even if another one is
    // current when the video ends.
    const int level = GameLogic::sLevelID;
    engine::Ptr<GS_Result> self(this);
    ads.ShowRewardVideo([self, level](bool completed) {
        if (!completed) return;
        // Only the stored stars: the play's stars, score and award stay as they were.
        GlobalData::SetLevelStars(level, 3);
        // Checked only after the stars are stored: a completed video earns them even if this
        // screen has gone, and just the display is skipped.
        if (!self) return;
        for (auto& slotPtr : self->m_Win_Stars) {
            GameObject* slot = slotPtr.get();
            if (!slot) continue;
            slot->SetActive(true);
            slot->transform()->SetLocalScale(Vec3::One());
            PlaceEffect("StarGlow2", slot->transform()->position() + kEffectInFront, 0);
        }
        SetShown(self->m_WatchAdGet3StarsBtn, false);
    });
}

void GS_Result::OnClickGameCenterBtn() {}

void GS_Result::ReloadGame() { engine::SceneManager::LoadScene("Game"); }

}  // namespace game
