/*
 * Runs the tutorial overlay, one guide at a time. The static calls act on the manager in mInstance
 * and do nothing without one. ShowGuide looks up the row, sets the text and remembers the target
 * and finish action; Update times the guide and closes it on input. Close counts the guide, then
 * passes target and action on to the next guide or runs the action, and finally saves the counts.
 */
#include "game/tasks/GuideMgr.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/StaticDataMgr.h"
#include "game/data/StringMgr.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/tasks/StoredCount.h"

namespace game {

void GuideMgr::Awake() { mInstance = this; }

void GuideMgr::OnDestroy() {
    // A manager that woke later may have taken the place, and it must not be cleared by the older
    // one going away.
    if (mInstance == this) mInstance = nullptr;
}

void GuideMgr::Start() {
    // A guide asked for before the first frame has already loaded the rows and is left up.
    if (!mShowing) ShowOverlay(false);
    LoadGuides();
}

void GuideMgr::LoadGuides() {
    // Start and ShowGuide both come here, in either order. Loading once keeps stored counts from
    // overwriting those already raised in memory.
    if (mLoaded) return;
    mLoaded = true;
    for (const StaticData::GuideData& row : StaticData::StaticDataMgr::mInstance().mGuideDataMap) {
        // When two rows share a name, the later one wins.
        mGuideDataDic[row.mGuideName] = row;
        mGuideFinishCountDic[row.mGuideName] = StoredCount::Read(kCountKeyPrefix + row.mGuideName);
    }
}

void GuideMgr::ShowGuide(const std::string& guideName, engine::GameObject* targetObj, Action finishAction) {
    GuideMgr* mgr = mInstance;
    if (!mgr) return;
    mgr->LoadGuides();
    auto row = mgr->mGuideDataDic.find(guideName);
    if (row == mgr->mGuideDataDic.end()) {
        engine::Log::Error("Guide name not exist:" + guideName);
        return;
    }
    // All the refusals come before any state changes, so a refused guide leaves the one on screen
    // as it was.
    if (row->second.mShowOnlyOnce && mgr->mGuideFinishCountDic[guideName] > 0) return;
    std::string text = StaticData::StringMgr::Get(row->second.mDesc);
    if (text.empty()) {
        engine::Log::Error("Guide text is null:" + guideName);
        return;
    }
    if (mgr->m_Text) mgr->m_Text->SetText(std::move(text));
    mgr->ShowOverlay(true);
    mgr->mCurGuideData = row->second;
    mgr->mTargetObj = targetObj;
    mgr->mFinishAction = std::move(finishAction);
    // Each guide in a chain gets its own minimum time.
    mgr->mShowTime = 0;
}

void GuideMgr::CloseGuide() { Close(true); }

void GuideMgr::DismissGuide() { Close(false); }

void GuideMgr::Close(bool followChain) {
    GuideMgr* mgr = mInstance;
    // With no guide up there is nothing to count, so closing twice counts once.
    if (!mgr || !mgr->mShowing) return;
    mgr->ShowOverlay(false);
    std::string next;
    if (mgr->mCurGuideData) {
        // Counted before the chain goes on, so the shown-once test in ShowGuide already sees the
        // new number.
        int& count = mgr->mGuideFinishCountDic[mgr->mCurGuideData->mGuideName];
        count = StoredCount::Increment(count);
        next = mgr->mCurGuideData->mNextGuideName;
        mgr->mCurGuideData.reset();
    }
    // Taken out first: the action or the next guide may start a new chain.
    Action finish = std::exchange(mgr->mFinishAction, nullptr);
    engine::Ptr<engine::GameObject> target = mgr->mTargetObj;
    mgr->mTargetObj = nullptr;
    // The finish action may destroy the manager, so the handle is tested again before the counts
    // are written.
    engine::Ptr<GuideMgr> self(mgr);
    // If A leads to B and B to nothing, closing A hands the action to B, and it runs when B is
    // closed. A dismissed guide takes neither branch, and its action is dropped.
    if (followChain && !next.empty())
        ShowGuide(next, target.get(), std::move(finish));
    else if (followChain && finish)
        finish();
    if (self) self->SaveCounts();
}

bool GuideMgr::IsShowing() { return mInstance && mInstance->mShowing; }

void GuideMgr::Update() {
    if (!mShowing) return;
    mShowTime += engine::Time::DeltaTime();
    // Input during the first second is ignored, not remembered: a touch that ends at 0.8 s does
    // not close the guide later.
    if (mShowTime <= kMinShowTime) return;
    // The mouse's left button, or the first finger, lifting; or a key or controller button pressed by
    // a player without a pointer.
    const bool keyPressed = engine::Input::anyKeyDown() && engine::Input::lastDevice() != engine::Input::Device::Pointer;
    if (engine::Input::PointerUp() || keyPressed) CloseGuide();
}

void GuideMgr::ShowOverlay(bool show) {
    mShowing = show;
    if (m_Canvas) m_Canvas->SetActive(show);
}

void GuideMgr::SaveCounts() const {
    // Writes every count, not just the changed one; the store is saved once after the loop.
    for (const auto& [name, count] : mGuideFinishCountDic) engine::PlayerPrefs::SetInt(kCountKeyPrefix + name, count);
    engine::PlayerPrefs::Save();
}

GuideMgr* GuideMgr::Create(engine::Transform* parent) {
    using engine::RectTransform;
    using engine::Resources;
    using engine::Sprite;
    using engine::UI;

    engine::GameObject* root = engine::GameObject::Create("GuideMgr", parent);
    engine::Canvas* canvas = UI::CreateCanvas("GuideCanvas", engine::CanvasRenderMode::ScreenSpaceCamera, root->transform());
    canvas->SetPlaneDistance(ScreenSwitchBlackout::kOverlayPlaneDistance);
    engine::Transform* c = canvas->transform();

    engine::Image* bubble = UI::CreateImage("GuideBubble", c, Resources::Load<Sprite>("UI/GuideBubble"));
    bubble->SetNativeSize();
    bubble->SetRaycastTarget(false);
    RectTransform::Of(bubble->gameObject())->SetAnchoredPosition({0, 150});

    engine::Text* text = UI::CreateText("GuideText", bubble->transform(), "", 26, engine::Color::FromBytes(30, 40, 70));
    text->SetRaycastTarget(false);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    RectTransform* textRect = RectTransform::Of(text->gameObject());
    textRect->Stretch();
    // Set after stretching, so these are margins inside the bubble: 36 at the sides, 40 at the
    // bottom and 24 at the top.
    textRect->SetOffsetMin({36, 40});
    textRect->SetOffsetMax({-36, -24});

    engine::Image* hand = UI::CreateImage("Hand", c, Resources::Load<Sprite>("UI/Hand"));
    hand->SetNativeSize();
    hand->SetRaycastTarget(false);
    RectTransform::Of(hand->gameObject())->SetAnchoredPosition({150, 20});

    auto* mgr = root->AddComponent<GuideMgr>();
    mgr->m_Canvas = canvas->gameObject();
    mgr->m_Text = text;
    // Only the canvas is switched off. The manager sits on the root above it, so it stays active
    // and its Update keeps running.
    canvas->gameObject()->SetActive(false);
    return mgr;
}

}  // namespace game
