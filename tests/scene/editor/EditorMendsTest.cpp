// Saving a map that failed to load, failed saves and wiping the saved player data.
#include "EditorFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/editor/EditorInput.h"

using namespace editortest;

TEST_F(EditorTest, ABrokenMapIsNotOverwrittenUntilConfirmed) {
    const std::string broken = "{\"Center\":{\"Position\":[0.0,0.0,0.0]},\"BallList\":[{\"BallType\":0,";
    WriteMap("5", broken);
    OpenMap("5");
    ASSERT_TRUE(Editor().mMap);
    EXPECT_FALSE(Editor().mDirty);  // marked clean, as a loaded map is
    EXPECT_NE(Map().GetCenter(), nullptr);
    Play("key ctrl+s\n");
    EXPECT_EQ(MapText("5"), broken);
    EXPECT_TRUE(game::EditorInput::IsVisible());
    Play("type no\nkey enter\n");
    EXPECT_EQ(MapText("5"), broken);
    // Confirmed: the field as it stands replaces the file.
    Play("key l\nkey ctrl+s\ntype yes\nkey enter\n");
    const auto saved = game::MapFile::Parse(MapText("5"));
    EXPECT_TRUE(saved.hasBalls);
    EXPECT_EQ(saved.balls.size(), 12u);
    EXPECT_FALSE(Editor().mDirty);
    // Once replaced, saving no longer asks.
    Play("key l\nkey ctrl+s\n");
    EXPECT_FALSE(game::EditorInput::IsVisible());
    EXPECT_EQ(game::MapFile::Parse(MapText("5")).balls.size(), 30u);
}

TEST_F(EditorTest, AFailedSaveKeepsTheMapDirty) {
    CreateMap("12");
    Play("key l\n");
    // The map's own file is taken by a folder, so the rename over it fails.
    fs::create_directories(dir / "maps" / "12.bytes" / "x");
    engine::LogCapture cap;
    Play("key ctrl+s\n");
    EXPECT_TRUE(Editor().mDirty);
    EXPECT_FALSE(cap.Contains(engine::LogLevel::Info, "Map Saved"));
    EXPECT_EQ(Editor().mLastError, "Map save failed:Resources/Map/12.bytes");
    EXPECT_FALSE(fs::exists(dir / "maps" / "12.bytes.tmp"));
}

TEST_F(EditorTest, DeleteDataWipesOnlyAfterYes) {
    engine::PlayerPrefs::SetInt("CurPassedLevel", 40);
    engine::PlayerPrefs::Save();
    Play(Click("DeleteDataBtn"));
    ASSERT_TRUE(game::EditorInput::IsVisible());
    Play("type no\nkey enter\nwait 0.1\n");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("CurPassedLevel"));
    engine::LogCapture cap;
    Play(Click("DeleteDataBtn") + "type yes\nkey enter\nwait 0.1\n");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CurPassedLevel"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "所有存档数据已清除"));
}
