#pragma once
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Templates of the play-field display drawn with the packaged art ("Fish/CenterFish_*",
// "BgFish/Fish_<n>", "Backgrounds/<name>", "ScoreBar/*"), for the scene builders.
class DisplayPrefabs {
public:
    // Prefab paths registered by Register(); the level backgrounds are "SceneBg/" + LevelData.mMapName.
    static constexpr std::string_view kCenterFish = "FishPrefabs/CenterFish";
    static constexpr std::string_view kStandByFish = "FishPrefabs/StandBy";
    static constexpr int kSceneBgCount = 6;  // "SceneBg/" + each name of kSceneBgNames
    static constexpr const char* kSceneBgNames[kSceneBgCount] = {"Reef", "Kelp", "Abyss", "Wreck", "Trench", "Lagoon"};

    static void Register();

    // A centre fish: a resting body with the "Idle", "Idle2" and "Idle3" states and a swimming body
    // shown only while it swims.
    static engine::GameObject* MakeCenterFish();
    // A drowsy fish holding a free place until a real fish comes.
    static engine::GameObject* MakeStandByFish();
    // A decorative fish of kind 1..6 that swims about.
    static engine::GameObject* MakeBackgroundFish(int kind);
    // Background `variant` (1..5) with its school of fish, laid out for the reference screen.
    static engine::GameObject* MakeSceneBackground(int variant);
    // The score bar: back, fill, frame and three star marks, 4 units wide around its origin.
    static engine::GameObject* MakeScoreBar();

    // The six fish places under a centre template ("FishPos_1" … "FishPos_3_3"), in front of it.
    static void AddFishPlaces(engine::Transform* center);
};

}  // namespace game
