#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Scenes are built by registered functions. A load happens at the start of the next frame: every object
// not kept across loads is destroyed, the builder runs, and listeners hear of it.
class SceneManager {
public:
    using Builder = std::function<void()>;
    using LoadedListener = std::function<void(const std::string& scene)>;
    using ChangedListener = std::function<void(const std::string& from, const std::string& to)>;

    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);
    static void LoadScene(std::string_view name);
    static const std::string& ActiveSceneName();
    static bool IsLoadPending();

    // Heard before a load destroys the scene being left and builds the next: `from` is still intact.
    static int AddSceneLoadingListener(ChangedListener listener);
    static int AddSceneLoadedListener(LoadedListener listener);
    static int AddActiveSceneChangedListener(ChangedListener listener);
    static void RemoveListener(int id);

    // Called by the frame loop.
    static void ProcessPendingLoad();
    static void Reset();
};

}  // namespace engine
