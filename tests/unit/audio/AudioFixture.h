/*
 * Brings up a headless engine with a silent sound system for each test, and supplies silent clips,
 * ready-made sources and a lookup from a source to its channel. A test starts sounds, moves time
 * on with Frames and then reads the source or the channel table. Time passes in fixed steps, so
 * lengths can be counted in frames: 0.5 s is 30 of them.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// A headless loop with the null sound backend, and clips of known length.
class AudioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Engine::Init({.headless = true});
        ASSERT_FALSE(engine::AudioSystem::Init(true));
    }
    void TearDown() override { engine::Engine::Shutdown(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    // A silent mono clip of `seconds` at 44.1 kHz.
    static std::shared_ptr<engine::AudioClip> Clip(float seconds, std::string name = "clip") {
        // Adding a half rounds to the nearest frame, so a product just below a whole number does
        // not lose one; 0.5 s gives 22050.
        auto frames = static_cast<size_t>(seconds * 44100.0f + 0.5f);
        return engine::AudioClip::FromPcm(std::move(name), std::vector<int16_t>(frames, 0), 1, 44100);
    }
    static engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip, int priority = 128, bool loop = false) {
        auto* go = engine::GameObject::Create("sound");
        auto* src = go->AddComponent<engine::AudioSource>();
        // Has to be off before the first step, which is when a source that plays on awake would
        // start.
        src->SetPlayOnAwake(false);
        src->SetClip(std::move(clip));
        src->SetPriority(priority);
        src->SetLoop(loop);
        return src;
    }
    // The lowest matching channel is returned. Check for -1 before using the result as an index.
    static int ChannelOf(const engine::AudioSource* src, bool oneShot = false) {
        for (int ch = 0; ch < engine::AudioSystem::kChannelCount; ++ch) {
            auto info = engine::AudioSystem::Channel(ch);
            if (info.busy && info.owner == src && info.oneShot == oneShot) return ch;
        }
        return -1;
    }
};
