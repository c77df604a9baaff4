/*
 * Gives each sound test a running headless engine, a silent sound system and an empty preference
 * store in a folder of its own. MakeMgr builds a started sound manager, while Frames and Seconds
 * move time on in steps of 1/60 s. State kept in statics is reset in SetUp, because it would
 * outlive the engine between tests.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/SoundMgr.h"

// A headless loop with the silent sound backend and a private preference store.
class SoundTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Init({.headless = true});
        engine::AudioSystem::Init(true);
        // The process id and the test's name keep tests that run side by side out of each other's
        // store. A folder left by an earlier process with the same id is cleared before use.
        dir = std::filesystem::temp_directory_path() /
              ("ov-sound-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::PlayerPrefs::Open(dir / "prefs.sqlite");
        // A test that leaves a switch off would otherwise mute the next one in the same process.
        game::SoundMgr::mMusicOn = game::SoundMgr::mSndEffectOn = true;
    }
    void TearDown() override {
        // The engine goes down while the store is still open, and the store closes before its
        // folder is deleted.
        engine::Engine::Shutdown();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    // Rounds to whole frames: 0.3 s may come out just under 18 and would be cut to 17 without the
    // half.
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    static std::shared_ptr<engine::AudioClip> Clip(std::string name, float seconds = 30.0f) {
        auto frames = static_cast<size_t>(seconds * 44100.0f);
        return engine::AudioClip::FromPcm(std::move(name), std::vector<int16_t>(frames, 0), 1, 44100);
    }
    // A manager kept across scene loads, configured and started.
    game::SoundMgr* MakeMgr(std::vector<game::SfxConfig> sfx, std::vector<game::BgmConfig> bgm = {}) {
        engine::GameObject* go = engine::GameObject::Create("GlobalObjs");
        engine::Object::DontDestroyOnLoad(go);
        auto* mgr = go->AddComponent<game::SoundMgr>();
        // The lists are filled between adding the component and the first step, since the manager
        // builds its sources from them when it starts.
        mgr->m_SfxConfig = std::move(sfx);
        mgr->m_BgmConfig = std::move(bgm);
        Frames(1);
        return mgr;
    }
    std::filesystem::path dir;
};
