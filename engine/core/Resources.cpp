/*
 * Serves resources by path from process-wide tables of byte overrides, cached assets and prefab
 * factories, and from files under one root folder. Normalize makes the table keys, so each lookup
 * has to go through it. LoadBytes tries the overrides first, then lets Resolve find a file;
 * LoadText builds on LoadBytes. Instantiate runs the factory registered for a path.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The environment variable is read once, on first use; after that only SetRoot changes the value.
std::string& RootRef() {
    static std::string root = [] {
        if (const char* env = std::getenv("ORBVORTEX_RESOURCES")) return std::string(env);
        return std::string("resources");
    }();
    return root;
}

std::map<std::string, Resources::PrefabFactory>& Prefabs() {
    static std::map<std::string, Resources::PrefabFactory> prefabs;
    return prefabs;
}

// 256 * 2^20 = 268435456 bytes. LoadBytes tests the size against it before allocating the buffer.
constexpr size_t kMaxResourceBytes = 256u << 20;

std::map<std::string, std::vector<uint8_t>>& Overrides() {
    static std::map<std::string, std::vector<uint8_t>> overrides;
    return overrides;
}

}  // namespace

void Resources::SetRoot(std::string root) {
    RootRef() = std::move(root);
    // Cached assets may come from the old root. Assets added with Store are dropped as well, while
    // overrides and prefabs stay.
    ClearCache();
}

const std::string& Resources::Root() { return RootRef(); }

// Only the separators change, so "Xml\Level" and "Xml/Level" share a key, but names differing in
// case do not.
std::string Resources::Normalize(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::optional<std::string> Resources::Resolve(std::string_view path, std::initializer_list<const char*> extensions) {
    std::string rel = Normalize(path);
    std::filesystem::path relPath(rel);
    // Joining an absolute path to the root would discard the root, so it is turned away here.
    if (rel.empty() || relPath.is_absolute()) return std::nullopt;
    // Compares whole path parts: "a..b" is accepted, while "a/../b" is refused even though it
    // would stay inside the root.
    for (auto& part : relPath)
        if (part == "..") {
            Log::Error("Resources:Refused a path outside the resource root: " + rel);
            return std::nullopt;
        }
    std::filesystem::path base = std::filesystem::path(Root()) / relPath;
    // With an error code, is_regular_file reports a failure as false instead of throwing, and the
    // search goes on.
    std::error_code ec;
    for (const char* ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends plain text, so "Map/12" becomes "Map/12.bytes". Replacing the extension instead
        // would cut a name such as "v1.2" short.
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    if (std::filesystem::is_regular_file(base, ec)) return base.string();
    return std::nullopt;
}

void Resources::SetBytesOverride(std::string_view path, std::vector<uint8_t> bytes) {
    Overrides()[Normalize(path)] = std::move(bytes);
}

void Resources::ClearBytesOverrides() { Overrides().clear(); }

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    // An override is returned as a copy and skips the path checks and size limit that apply to
    // files.
    if (auto it = Overrides().find(Normalize(path)); it != Overrides().end()) return it->second;
    auto file = Resolve(path, {".bytes", ".txt", ".json"});
    if (!file) return std::nullopt;
    std::error_code ec;
    auto size = std::filesystem::file_size(*file, ec);
    if (ec || size > kMaxResourceBytes) {
        Log::Error("Resources:Cannot read " + *file);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A short read sets the fail state, so a partly read file gives nullopt. An empty file
    // succeeds with an empty vector.
    if (!in) return std::nullopt;
    return data;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::map<Resources::Key, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<Key, std::shared_ptr<void>> cache;
    return cache;
}

// Assets still held by a caller's shared_ptr survive; only the cache's own references go.
void Resources::ClearCache() { Cache().clear(); }

void Resources::RegisterPrefab(std::string_view path, PrefabFactory factory) {
    // Registering a path again replaces the earlier factory.
    Prefabs()[Normalize(path)] = std::move(factory);
}

bool Resources::HasPrefab(std::string_view path) { return Prefabs().count(Normalize(path)) > 0; }

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    auto it = Prefabs().find(Normalize(path));
    if (it == Prefabs().end()) {
        Log::Error("Resources:No prefab at " + std::string(path));
        return nullptr;
    }
    GameObject* obj = it->second();
    if (!obj) return nullptr;
    // Recorded on the object so that GameObject::Instantiate can find the factory when asked for
    // another copy.
    obj->SetFactory(it->second);
    if (parent) obj->transform()->SetParent(parent, false);
    return obj;
}

}  // namespace engine
