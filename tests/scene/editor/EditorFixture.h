/*
 * Turns the steps of a test into script text and plays it through the editor. CreateMap and
 * OpenMap write the lines for its prompt, Click and ClickSlot work out world points for the mouse,
 * and Play parses and runs the text; Editor and Map then show the state it left. SetUp points the
 * editor at a scratch folder, where WriteMap and MapText reach the same files from outside.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "game/data/StaticDataMgr.h"
#include "game/editor/MapEditor.h"
#include "game/field/BallCenter.h"
#include "game/field/GameMap.h"
#include "game/field/MapFile.h"
#include "scenes/editor/EditorRunner.h"
#include "scenes/editor/EditorScene.h"
#include "scenes/runner/HeadlessGame.h"

namespace editortest {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, with no failure of its own.
inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The real editor scene, headless, on the packaged game data, with its maps in a scratch folder.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("ov-editor-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "maps");
        fs::create_directories(dir / "data");
        game = std::make_unique<HeadlessGame>((dir / "data").string(), 5, OV_RESOURCE_DIR);
        // Set before the scene opens, so the editor never works on the default map folder.
        game::GameMap::sEditorMapDir = dir / "maps";
        EditorScene::Register();
        EditorRunner::Open();
    }
    void TearDown() override {
        game.reset();
        // The static data and the map folder are shared by the whole process and outlive the game,
        // so both are put back for the next test.
        StaticData::StaticDataMgr::mInstance().Clear();
        game::GameMap::sEditorMapDir = "Assets/Resources/Map";
        fs::remove_all(dir);
    }

    void Play(const std::string& text) {
        std::string error;
        auto script = EditorScript::Parse(text, error);
        // A failed ASSERT leaves only this function: the test that called it goes on with the
        // script unplayed.
        ASSERT_TRUE(script) << error;
        EditorRunner::Play(*script);
    }
    static game::MapEditor& Editor() { return *game::MapEditor::mInstance; }
    static game::GameMap& Map() { return *Editor().mMap; }

    // "click X Y" at the middle of a named button of the editor.
    static std::string Click(const char* buttonName) {
        engine::GameObject* go = engine::GameObject::Find(buttonName);
        EXPECT_NE(go, nullptr) << buttonName;
        if (!go) return "";
        engine::Vec3 c[4];
        engine::RectTransform::Of(go)->GetWorldCorners(c);
        // Corners 0 and 2 lie opposite each other and are taken as screen points: (100, 40) and
        // (300, 80) give (200, 60). Scripts click in world units, hence the conversion.
        const engine::Vec3 screen{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0};
        const engine::Vec3 w = engine::Camera::main()->ScreenToWorldPoint(screen);
        return "click " + std::to_string(w.x) + " " + std::to_string(w.y) + "\n";
    }
    // World point of a slot of the open map.
    static engine::Vec3 Slot(int L, int P, int I) {
        game::GameMap& map = Map();
        engine::Transform* ct = map.GetCenter()->transform();
        // With the centre at (1, 2) and a scale of 0.5, a local (4, 0) lands on (3, 2). Only the x
        // scale is used, and no rotation.
        return ct->position() + map.GetBallLocalPosition(L, P, I) * ct->localScale().x;
    }
    static std::string ClickSlot(int L, int P, int I) {
        const engine::Vec3 p = Slot(L, P, I);
        return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    void WriteMap(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the editor opens it.
        std::ofstream(dir / "maps" / (name + ".bytes"), std::ios::binary) << text;
    }
    std::string MapText(const std::string& name) const { return Slurp(dir / "maps" / (name + ".bytes")); }
    void CreateMap(const std::string& name) { Play(Click("CreateMapBtn") + "type " + name + "\nkey enter\n"); }
    void OpenMap(const std::string& name) { Play("key ctrl+o\ntype " + name + "\nkey enter\n"); }

    fs::path dir;
    // Shares its name with the namespace. Lookup before :: skips variables, so game::GameMap still
    // finds the namespace.
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace editortest
