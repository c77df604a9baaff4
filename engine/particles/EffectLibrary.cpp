/*
 * Turns JSON effect templates into factories that build the effect. Text from a file passes
 * through ReadFile to ReadTemplate, which parses it, logs what the parser reports and resolves
 * textures. Each factory shares ownership of the parsed template, so the template lives as long as
 * a factory refers to it. RegisterFolder hands the factories of a whole folder to Resources as
 * prefabs. A template that cannot be found, read or parsed is logged and gives null or an empty
 * factory, or is left out of the folder's list.
 */
#include "engine/particles/EffectLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/particles/EffectReader.h"
#include "engine/particles/EffectTemplate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTextures.h"

namespace engine {
namespace {

// Covers the whole tree, since a node at any level can have its own particles.
void ResolveTextures(EffectNode& node) {
    if (node.particles) node.particles->renderer.texture = ParticleTextures::Load(node.particles->renderer.texturePath);
    for (EffectNode& c : node.children) ResolveTextures(c);
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // The size limit is tested before the string is allocated, so an oversized file costs no
    // memory.
    if (ec || size > EffectReader::kMaxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that became shorter after its size was taken ends the read early, which sets the fail
    // state and gives nullopt instead of text padded with zeros.
    if (!in) return std::nullopt;
    return text;
}

std::string Stem(std::string_view path) {
    std::string p = Resources::Normalize(path);
    size_t slash = p.find_last_of('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    // ".json" has 5 characters, so "Win.json" shrinks from 8 to 3. A name that is nothing but
    // ".json" stays as it is.
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    return name;
}

}  // namespace

std::shared_ptr<const EffectTemplate> EffectLibrary::ReadTemplate(std::string_view json, std::string_view sourceName) {
    EffectReader::Result r = EffectReader::Parse(json, Stem(sourceName));
    // Warnings come before the error check, so they are logged for rejected templates too.
    for (const std::string& w : r.warnings) Log::Warning("Effects:" + std::string(sourceName) + ": " + w);
    if (!r.effect) {
        Log::Error("Effects:Cannot read effect template " + std::string(sourceName) + ": " + r.error);
        return nullptr;
    }
    // Textures are filled in while the template can still be changed; from the next line on it is
    // shared as const.
    ResolveTextures(r.effect->root);
    return std::shared_ptr<const EffectTemplate>(std::move(r.effect));
}

EffectLibrary::Factory EffectLibrary::ParseTemplate(std::string_view json, std::string_view sourceName) {
    std::shared_ptr<const EffectTemplate> effect = ReadTemplate(json, sourceName);
    if (!effect) return {};
    // The lambda holds its own shared_ptr, so repeated calls build from the same parsed template
    // without reading the JSON again.
    return [effect]() -> GameObject* { return effect->Build(); };
}

EffectLibrary::Factory EffectLibrary::LoadTemplate(std::string_view path) {
    std::error_code ec;
    std::filesystem::path asFile{std::string(path)};
    std::optional<std::string> text;
    // An existing file wins over a resource of the same name. If that file cannot be read, the
    // resource is not tried.
    if (!path.empty() && std::filesystem::is_regular_file(asFile, ec)) {
        text = ReadFile(asFile);
    } else if (auto file = Resources::Resolve(path, {".json"})) {
        text = ReadFile(*file);
    } else {
        Log::Error("Effects:No effect template at " + std::string(path));
        return {};
    }
    if (!text) {
        Log::Error("Effects:Cannot read effect template " + std::string(path) + ": unreadable or larger than " +
                   std::to_string(EffectReader::kMaxBytes) + " bytes");
        return {};
    }
    return ParseTemplate(*text, path);
}

std::vector<EffectLibrary::Entry> EffectLibrary::LoadFolder(std::string_view resourceFolder) {
    std::vector<Entry> out;
    std::string folder = Resources::Normalize(resourceFolder);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    std::filesystem::path dir = std::filesystem::path(Resources::Root()) / folder;
    std::error_code ec;
    // A name with ".." anywhere in it is refused, even "a..b", and is reported like a missing
    // folder.
    if (folder.find("..") != std::string::npos || !std::filesystem::is_directory(dir, ec)) {
        Log::Error("Effects:No effect folder " + folder);
        return out;
    }
    std::vector<std::string> names;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        names.push_back(it->path().stem().string());
    }
    // Directory iteration has no defined order, so sorting keeps the result the same from run to
    // run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = folder.empty() ? name : folder + "/" + name;
        auto text = ReadFile(dir / (name + ".json"));
        if (!text) {
            Log::Error("Effects:Cannot read effect template " + path);
            continue;
        }
        std::shared_ptr<const EffectTemplate> effect = ReadTemplate(*text, path);
        if (!effect) continue;
        out.push_back({effect->name, path, [effect]() -> GameObject* { return effect->Build(); }});
    }
    return out;
}

int EffectLibrary::RegisterFolder(std::string_view resourceFolder) {
    std::vector<Entry> entries = LoadFolder(resourceFolder);
    for (Entry& e : entries) Resources::RegisterPrefab(e.path, e.factory);
    // Counts the templates that loaded, which can be fewer than the files in the folder.
    return static_cast<int>(entries.size());
}

void EffectLibrary::ScaleEffect(GameObject* root, float s) {
    if (!root) return;
    for (ParticleSystem* ps : root->GetComponentsInChildren<ParticleSystem>(true)) ps->ScaleSize(s);
}

}  // namespace engine
