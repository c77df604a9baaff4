/*
 * Gives each physics test its own headless engine and short helpers to build and step a world,
 * plus a behaviour that records contact reports. Circle and Box make static objects; a test adds a
 * Rigidbody to make one move and a ContactLog to listen, then steps and reads the entries.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

// Each test starts from an empty world and a fresh physics world (it is dropped at shutdown).
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override { engine::Engine::Init({.headless = true}); }
    void TearDown() override { engine::Engine::Shutdown(); }

    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Physics::Simulate(kStep);
    }
    static int Layer(const char* name) { return engine::Layers::Define(name); }
    // Defines the names before asking for the mask, so a test can use a layer no object has been
    // put on yet.
    static uint32_t Mask(std::initializer_list<std::string_view> names) {
        for (auto n : names) engine::Layers::Define(n);
        return engine::Layers::GetMask(names);
    }

    static engine::GameObject* Circle(const std::string& name, engine::Vec2 pos, float radius, int layer = 0,
                                      engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        // With a parent, pos is relative to it; without one it is a world position.
        if (parent)
            go->transform()->SetLocalPosition({pos.x, pos.y, 0});
        else
            go->transform()->SetPosition({pos.x, pos.y, 0});
        go->SetLayer(layer);
        go->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        return go;
    }
    static engine::GameObject* Box(const std::string& name, engine::Vec2 pos, engine::Vec2 size, int layer = 0) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({pos.x, pos.y, 0});
        go->SetLayer(layer);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
};

// Writes down the contact reports its object gets, and runs a hook on each.
class ContactLog : public engine::Behaviour {
public:
    struct Entry {
        bool enter;
        // The name is copied because the other object may be destroyed before the test reads the
        // entry.
        std::string other;
        engine::Vec2 point, normal, relativeVelocity;
    };
    std::vector<Entry> entries;
    std::function<void(const engine::Collision&)> onEnter;

    void OnCollisionEnter(const engine::Collision& c) override {
        // The entry is stored before the hook runs, so the report is counted even when the hook
        // destroys or deactivates objects. The name is left empty if the other object is gone.
        entries.push_back({true, c.gameObject ? c.gameObject->name() : "", c.point, c.normal, c.relativeVelocity});
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit(const engine::Collision& c) override {
        entries.push_back({false, c.gameObject ? c.gameObject->name() : "", c.point, c.normal, c.relativeVelocity});
    }
    int Enters() const {
        int n = 0;
        for (auto& e : entries) n += e.enter;
        return n;
    }
    int Exits() const { return static_cast<int>(entries.size()) - Enters(); }
};
