/*
 * Builds a small demo scene from code: a camera, a background, ten balls on a slowly turning ring,
 * a centre piece, a title and a sound that plays once the scene is built. The balls are children
 * of the ring, so the one Spinner on it moves them all.
 */
#include "scenes/showcase/ShowcaseScene.h"

#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

// Turns the ring of balls slowly, so a run shows motion.
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 12;
    // Scaling by the frame time keeps the speed the same at any frame rate: at 12 degrees a second
    // a full turn takes 30 seconds.
    void Update() override { transform()->Rotate({0, 0, degreesPerSecond * Time::DeltaTime()}); }
};

// The position is local to the parent; without a parent it is a world position.
SpriteRenderer* AddSprite(const char* name, const char* path, Vec3 pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Resources::Load<Sprite>(path));
    return sr;
}

}  // namespace

void ShowcaseScene::Build() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    AddSprite("Background", "Backgrounds/Reef", {0, 0, 10});

    // The array size must match the number of names, as a missing one would be a null pointer in
    // the loop below.
    static constexpr std::array<const char*, 10> kColours = {"Green", "Red",  "Purple", "Yellow", "DeepBlue",
                                                             "Blue",  "Brown", "Orange", "Pink",   "White"};
    GameObject* ring = GameObject::Create("Ring");
    ring->AddComponent<Spinner>();
    for (size_t i = 0; i < kColours.size(); ++i) {
        // The cast comes first because whole-number division would give 0 for every ball. Ball 3
        // of 10 gets 0.3 of a turn, 108 degrees, which puts it at about (-0.49, 1.52).
        float a = static_cast<float>(i) / kColours.size() * 2 * kPi;
        std::string path = std::string("Balls/") + kColours[i];
        AddSprite(kColours[i], path.c_str(), {1.6f * std::cos(a), 1.6f * std::sin(a), 0}, ring->transform());
    }
    AddSprite("Centre", "Center/Center", {0, 0, 0.5f});

    GameObject* title = GameObject::Create("Title");
    title->transform()->SetPosition({0, 3.6f, 0});
    auto* text = title->AddComponent<TextMesh>();
    text->SetText("Orb Vortex");
    text->SetFontSize(48);
    text->SetCharacterSize(0.2f);
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetAlignment(TextAlignment::Center);

    GameObject* sound = GameObject::Create("Chime");
    auto* source = sound->AddComponent<AudioSource>();
    source->SetClip(Resources::Load<AudioClip>("Sfx/StarDing1"));
    source->Play();
}
