/*
 * Keeps named scene builders and switches between scenes in two steps: LoadScene only records a
 * request, and ProcessPendingLoad carries it out. A switch tells the loading listeners, unloads
 * the old objects, sets the active name, runs the builder, then tells the changed and the loaded
 * listeners. The three listener maps share one id counter, so a single RemoveListener serves them
 * all.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct SceneState {
    // The transparent comparison lets a string_view be looked up without making a string.
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string active;
    std::optional<std::string> pending;
    std::map<int, SceneManager::LoadedListener> loaded;
    std::map<int, SceneManager::ChangedListener> changed;
    std::map<int, SceneManager::ChangedListener> loading;
    int nextId = 1;
};

SceneState& S() {
    static SceneState state;
    return state;
}

}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) { S().builders[std::move(name)] = std::move(builder); }

bool SceneManager::HasScene(std::string_view name) { return S().builders.find(name) != S().builders.end(); }

void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("SceneManager:No scene named " + std::string(name));
        return;
    }
    // A second request before the load replaces the first, and naming the active scene builds it
    // anew.
    S().pending = std::string(name);
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }
bool SceneManager::IsLoadPending() { return S().pending.has_value(); }

int SceneManager::AddSceneLoadingListener(ChangedListener listener) {
    int id = S().nextId++;
    S().loading[id] = std::move(listener);
    return id;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    int id = S().nextId++;
    S().loaded[id] = std::move(listener);
    return id;
}

int SceneManager::AddActiveSceneChangedListener(ChangedListener listener) {
    int id = S().nextId++;
    S().changed[id] = std::move(listener);
    return id;
}

void SceneManager::RemoveListener(int id) {
    S().loaded.erase(id);
    S().changed.erase(id);
    S().loading.erase(id);
}

void SceneManager::ProcessPendingLoad() {
    auto& s = S();
    if (!s.pending) return;
    std::string name = *s.pending;
    // Cleared before any callback runs, so that a listener or the builder can request another
    // scene, which then waits for the next call.
    s.pending.reset();
    std::string previous = s.active;
    // Iterating a copy lets listeners add or remove entries; one removed during the round is still
    // called in it.
    auto loading = s.loading;
    for (auto& entry : loading) World::Guard("sceneLoading", [&] { entry.second(previous, name); });
    World::UnloadSceneObjects();
    // Set before the builder, which therefore sees its own scene as the active one.
    s.active = name;
    auto it = s.builders.find(name);
    World::Guard("SceneBuilder", [&] { it->second(); });
    // Copied after the builder ran, so listeners it added hear of this load too.
    auto changed = s.changed;  // listeners may add or remove listeners
    for (auto& entry : changed) World::Guard("activeSceneChanged", [&] { entry.second(previous, name); });
    auto loaded = s.loaded;
    for (auto& entry : loaded) World::Guard("sceneLoaded", [&] { entry.second(name); });
}

// Builders and the id counter are kept: scenes stay registered and old listener ids are not given
// out again.
void SceneManager::Reset() {
    auto& s = S();
    s.active.clear();
    s.pending.reset();
    s.loaded.clear();
    s.changed.clear();
    s.loading.clear();
}

}  // namespace engine
