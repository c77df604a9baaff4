/*
 * Builds the display objects of the play field in code, so that no stored scene data is needed for
 * them. Register ties path names to builder functions, and a builder runs when its path is
 * instantiated or when it is called directly. The builders share small helpers that load a sprite,
 * hang it on a child object and give it a depth through local z, where a smaller z lies nearer the
 * viewer. Animated fish get a frame target of their own for each body, while the two animator
 * controllers are created once and shared by all fish.
 */
#include "game/scene/DisplayPrefabs.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/CenterFish.h"
#include "game/scene/Fish.h"
#include "game/scene/ScoreBar.h"
#include "game/scene/WorldSlider.h"
#include "game/ui/EffectCreator.h"
#include "game/ui/UVScrollCtrl.h"

namespace game {

using engine::GameObject;
using engine::Resources;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

// Used both as the length of every state in the controllers and as the number of sprites loaded
// per state, so the two must stay one constant. Each state needs art numbered 0 to 3.
constexpr int kFishFrames = 4;
constexpr float kCenterFishScale = 0.36f;
// Fish sit just in front of the centre body, behind whatever the centre draws nearer.
constexpr float kFishDepth = -0.005f;
// These depths order the scene from back to front: picture at 10, drifting rays at 9.8, fish at
// 9.5, with the fourth fish at 9.4.
constexpr float kBackgroundDepth = 10.0f;
constexpr float kBackgroundFishDepth = 9.5f;
constexpr float kRaysDepth = 9.8f;
constexpr float kRaysAlpha = 0.45f;
// Texture widths per second: one pass across the screen in about three minutes.
constexpr float kRaysSpeed = 0.006f;
constexpr float kBarWidth = 4.0f;

// Callers allow for a null result: SetFrame skips an empty entry, and the score bar tests its fill
// picture before cutting it.
std::shared_ptr<Sprite> Art(const std::string& path) { return Resources::Load<Sprite>(path); }

// Shows frame n of a state as the sprite "<prefix><state>_<n>". Every state's frames are loaded up
// front, so that a state first entered in play does not stop to read its art.
class FishFrames : public engine::AnimatorTarget {
public:
    // The controller is only read here for its state names and is not kept. Three states of four
    // frames mean twelve loads at construction.
    FishFrames(SpriteRenderer* renderer, const engine::AnimatorController& controller) : mRenderer(renderer) {
        for (const engine::AnimatorState& s : controller.states()) Frames(s.name);
    }
    // An index out of range or a frame without a sprite leaves the previous picture showing, and a
    // renderer that is gone ends the call early.
    void SetFrame(const std::string& state, int index) override {
        SpriteRenderer* r = mRenderer.get();
        if (!r) return;
        const auto& frames = Frames(state);
        if (index >= 0 && index < static_cast<int>(frames.size()) && frames[static_cast<size_t>(index)])
            r->SetSprite(frames[static_cast<size_t>(index)]);
    }

private:
    // Fills the entry on first use; state "Idle2", for example, reads "Fish/CenterFish_Idle2_0" to
    // "Fish/CenterFish_Idle2_3". Missing art still takes up its slot, so the list is no longer
    // empty and the load is not tried again. The returned reference stays valid when other states
    // are added, because std::map does not move its elements.
    const std::vector<std::shared_ptr<Sprite>>& Frames(const std::string& state) {
        auto& frames = mFrames[state];
        if (frames.empty())
            for (int i = 0; i < kFishFrames; ++i) frames.push_back(Art("Fish/CenterFish_" + state + "_" + std::to_string(i)));
        return frames;
    }

    engine::Ptr<SpriteRenderer> mRenderer;
    std::map<std::string, std::vector<std::shared_ptr<Sprite>>> mFrames;
};

// The local static is built on the first call and then handed to every fish. It is shared as
// const, so one fish cannot change the states of the others.
std::shared_ptr<const engine::AnimatorController> RestController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // Both one-off states name "Idle" as their follow-up and can be entered from any state, so
        // "Idle" is the state the body rests in.
        c->AddLoop("Idle", kFishFrames, 6)
            .AddOnce("Idle2", kFishFrames, 10, "Idle")
            .AddOnce("Idle3", kFishFrames, 5, "Idle")
            .AddTransition(std::string(engine::AnimatorController::kAnyState), "Idle2", "Idle2")
            .AddTransition(std::string(engine::AnimatorController::kAnyState), "Idle3", "Idle3");
        return c;
    }();
    return controller;
}

// Swimming has a controller of its own because it plays on a separate body; the change from rest
// to swim is made by switching objects on and off, not by a transition.
std::shared_ptr<const engine::AnimatorController> SwimController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddLoop("Swim", kFishFrames, 12);
        return c;
    }();
    return controller;
}

// Target and animator get the same controller, which is what guarantees that the states the
// animator can enter have had their frames loaded. The animator is returned because it also leads
// the caller to the new body through gameObject().
engine::Animator* AnimatedBody(GameObject* parent, const char* name,
                               const std::shared_ptr<const engine::AnimatorController>& controller) {
    GameObject* body = GameObject::Create(name, parent->transform());
    auto* r = body->AddComponent<SpriteRenderer>();
    auto* anim = body->AddComponent<engine::Animator>();
    anim->SetTarget(std::make_shared<FishFrames>(r, *controller));
    anim->SetController(controller);
    return anim;
}

// The position is relative to the parent, and its z decides what the child covers. The renderer is
// returned so that callers can tint it, scale it or add components to its object.
SpriteRenderer* SpriteChild(GameObject* parent, const char* name, const std::string& art, Vec3 local) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition(local);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Art(art));
    return r;
}

// Where the school of each background swims: start point and kind of fish.
struct SchoolFish {
    // Local to the background object, not a world position.
    Vec3 pos;
    int kind;
    float scale;
};

}  // namespace

// Both bodies exist from the start and their frames are loaded here, so the first swim needs no
// loading. CenterFish receives them in two lists, one for staying in the centre and one for
// swimming.
GameObject* DisplayPrefabs::MakeCenterFish() {
    GameObject* obj = GameObject::Create("CenterFish");
    auto* fish = obj->AddComponent<CenterFish>();
    engine::Animator* rest = AnimatedBody(obj, "Rest", RestController());
    engine::Animator* swim = AnimatedBody(obj, "Swim", SwimController());
    // A new body starts out active; without this the resting and the swimming fish would show on
    // top of each other.
    swim->gameObject()->SetActive(false);
    // Only the resting body has the idle states, so its animator is the one CenterFish is given.
    fish->m_Animatior = rest;
    fish->m_ObjsForStayInCenter.emplace_back(rest->gameObject());
    fish->m_ObjsForSwim.emplace_back(swim->gameObject());
    return obj;
}

// A single still picture, with neither an animator nor a CenterFish component.
GameObject* DisplayPrefabs::MakeStandByFish() {
    GameObject* obj = GameObject::Create("StandByFish");
    obj->AddComponent<SpriteRenderer>()->SetSprite(Art("Fish/CenterFish_Waiting"));
    return obj;
}

GameObject* DisplayPrefabs::MakeBackgroundFish(int kind) {
    // Keeps both the object name and the art path within the six kinds: 0 becomes 1 and 9 becomes
    // 6.
    kind = std::clamp(kind, 1, 6);
    GameObject* obj = GameObject::Create("BgFish_" + std::to_string(kind));
    obj->AddComponent<SpriteRenderer>()->SetSprite(Art("BgFish/Fish_" + std::to_string(kind)));
    obj->AddComponent<Fish>();
    return obj;
}

GameObject* DisplayPrefabs::MakeSceneBackground(int variant) {
    const auto& kNames = kSceneBgNames;
    // Variants count from 1 but the name table from 0; after the clamp, variant - 1 stays within 0
    // to 5.
    variant = std::clamp(variant, 1, kSceneBgCount);
    GameObject* obj = GameObject::Create(std::string("SceneBg_") + kNames[variant - 1]);
    SpriteChild(obj, "Background", std::string("Backgrounds/") + kNames[variant - 1], {0, 0, kBackgroundDepth});
    // A second, fainter set of sun rays drifts slowly sideways over the still ones of the picture.
    SpriteRenderer* rays = SpriteChild(obj, "DriftingRays", "Backgrounds/LightRays", {0, 0, kRaysDepth});
    // The partial alpha lets the rays painted in the picture show through the moving set.
    rays->SetColor({1, 1, 1, kRaysAlpha});
    rays->gameObject()->AddComponent<UVScrollCtrl>()->speedX = kRaysSpeed;
    // Three or four fish, at heights clear of the score bar and the shooter, a different mix per scene.
    const SchoolFish school[] = {
        {{-2.0f, 2.6f, kBackgroundFishDepth}, 1 + (variant + 0) % 6, 0.8f},
        {{1.8f, 0.9f, kBackgroundFishDepth}, 1 + (variant + 2) % 6, 0.7f},
        {{-1.2f, -1.6f, kBackgroundFishDepth}, 1 + (variant + 4) % 6, 0.75f},
        {{2.2f, -2.9f, kBackgroundFishDepth - 0.1f}, 1 + (variant + 1) % 6, 0.6f},
    };
    // Odd variants get all four entries, even ones the first three. Variant 3 shows kinds 4, 6, 2
    // and 5; variant 4 shows 5, 1 and 3. The offsets 0, 2, 4 and 1 differ modulo 6, so no kind
    // appears twice in a scene.
    const int count = variant % 2 == 0 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        GameObject* f = MakeBackgroundFish(school[i].kind);
        f->transform()->SetParent(obj->transform(), false);
        // The place must be set before Fish::Start runs, because Start records the world position
        // whose height and depth guide all later swims.
        f->transform()->SetLocalPosition(school[i].pos);
        // The x scale must not be negative here if the fish is to begin facing right; Fish turns
        // by flipping its sign and keeps the size.
        f->transform()->SetLocalScale({school[i].scale, school[i].scale, 1});
    }
    return obj;
}

GameObject* DisplayPrefabs::MakeScoreBar() {
    GameObject* obj = GameObject::Create("ScoreBar");
    auto* bar = obj->AddComponent<ScoreBar>();
    auto* slider = obj->AddComponent<WorldSlider>();
    slider->m_Back = SpriteChild(obj, "Back", "ScoreBar/Back", {0, 0, 0});

    GameObject* fill = GameObject::Create("Fill", obj->transform());
    // Puts the fill's origin at x = -2, the left end of the 4-unit bar. Together with a pivot at
    // the left middle, stretching the fill in x moves only its right end.
    fill->transform()->SetLocalPosition({-kBarWidth * 0.5f, 0, -0.001f});
    auto* fillRenderer = fill->AddComponent<SpriteRenderer>();
    if (auto whole = Art("ScoreBar/Fill")) {
        // The fill grows from the bar's left end.
        fillRenderer->SetSprite(Sprite::Create(whole->texture(), whole->rect(), {0, 0.5f}, whole->pixelsPerUnit()));
    }
    // The slider is given the fill's transform even when the picture failed to load.
    slider->m_Fill = fill->transform();
    SpriteChild(obj, "Frame", "ScoreBar/Frame", {0, 0, -0.002f});

    bar->m_ScoreProgress = slider;
    // Entry i of the mark list and of both picture lists belongs to the same star, so the three
    // must be filled in step. Each mark starts with its "FishFree" picture.
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        SpriteRenderer* mark = SpriteChild(obj, ("Star" + n).c_str(), "ScoreBar/FishFree_" + n, {0, 0, -0.01f});
        mark->transform()->SetLocalScale({0.8f, 0.8f, 1});
        bar->m_StarList.emplace_back(mark);
        bar->m_NomalFishSprites.push_back(Art("ScoreBar/FishFree_" + n));
        bar->m_CageFishSprites.push_back(Art("ScoreBar/FishCaged_" + n));
    }
    // Stored as a function, so the glow is created when it is called and not while the bar is
    // being built.
    bar->m_ScorePassStarEffectPrefab = [] { return EffectCreator::CreateEffect("StarGlow"); };
    return obj;
}

// The names are a contract with FishMgr::Init, which looks the markers up by name and then
// detaches them from the centre. Renaming one here leaves FishMgr without that place.
void DisplayPrefabs::AddFishPlaces(engine::Transform* center) {
    if (!center) return;
    const std::pair<const char*, Vec3> places[] = {
        {"FishPos_1", {0.0f, 0.0f, kFishDepth}},
        {"FishPos_2_1", {-0.2f, 0.05f, kFishDepth}},
        {"FishPos_2_2", {0.2f, -0.05f, kFishDepth}},
        {"FishPos_3_1", {0.18f, 0.16f, kFishDepth}},
        {"FishPos_3_2", {-0.22f, 0.14f, kFishDepth}},
        {"FishPos_3_3", {-0.02f, -0.18f, kFishDepth}},
    };
    for (const auto& [name, pos] : places) {
        GameObject* marker = GameObject::Create(name, center);
        marker->transform()->SetLocalPosition(pos);
        // FishMgr copies a marker's scale onto the fish it places there, so this sets the size of
        // the fish as well.
        marker->transform()->SetLocalScale({kCenterFishScale, kCenterFishScale, 1});
    }
}

// Has to run before any of these paths is requested. Single background fish and the score bar get
// no path and are made by calling their builders.
void DisplayPrefabs::Register() {
    Resources::RegisterPrefab(kCenterFish, &MakeCenterFish);
    Resources::RegisterPrefab(kStandByFish, &MakeStandByFish);
    // Each function captures its own copy of v, since the loop variable is gone by the time a
    // prefab is made. The value 1 gives "SceneBg/Reef".
    for (int v = 1; v <= kSceneBgCount; ++v)
        Resources::RegisterPrefab(std::string("SceneBg/") + kSceneBgNames[v - 1], [v] { return MakeSceneBackground(v); });
}

}  // namespace game
