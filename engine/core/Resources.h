#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Packaged resources by path relative to the resource root ("Balls/Red", "Map/12", "Xml\\Level.bytes").
// A path is given without extension; the loader of each kind tries its own extensions.
class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();

    // The file behind a resource path: the path itself, or the path with one of the extensions.
    // Paths that climb out of the root are refused.
    static std::optional<std::string> Resolve(std::string_view path, std::initializer_list<const char*> extensions);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    // Bytes served for a path before the packaged file (a map given on the command line, test data).
    static void SetBytesOverride(std::string_view path, std::vector<uint8_t> bytes);
    static void ClearBytesOverrides();

    // Typed assets, loaded once and shared: T provides `static std::shared_ptr<T> LoadResource(std::string_view path)`.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::string key = Normalize(path);
        auto& cache = Cache();
        auto it = cache.find({std::type_index(typeid(T)), key});
        if (it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> asset = T::LoadResource(key);
        if (asset) cache[{std::type_index(typeid(T)), key}] = asset;
        return asset;
    }
    // Puts an asset made in code under a path (generated textures, test doubles).
    template <typename T>
    static void Store(std::string_view path, std::shared_ptr<T> asset) {
        Cache()[{std::type_index(typeid(T)), Normalize(path)}] = std::move(asset);
    }
    static void ClearCache();

    // Prefabs are factories registered by path.
    using PrefabFactory = std::function<GameObject*()>;
    static void RegisterPrefab(std::string_view path, PrefabFactory factory);
    static bool HasPrefab(std::string_view path);
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

    static std::string Normalize(std::string_view path);

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Cache();
};

}  // namespace engine
