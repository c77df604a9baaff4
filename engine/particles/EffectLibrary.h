#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
struct EffectTemplate;

// Effect templates by path. Loading parses and checks a template once and resolves its textures; the
// factory it returns builds a fresh, playing copy of the effect each time it is called. A template that
// cannot be read gives one error line and an empty factory, so the caller skips that effect.
class EffectLibrary {
public:
    using Factory = std::function<GameObject*()>;

    // A resource path ("Effects/HitBomb", the ".json" may be left out) or, when it names an existing
    // file, a file path.
    static Factory LoadTemplate(std::string_view path);
    // The same from JSON text; `sourceName` names it in messages and is its name when it has none.
    static Factory ParseTemplate(std::string_view json, std::string_view sourceName);
    // The parsed template (tools that inspect templates); null when unreadable (logged).
    static std::shared_ptr<const EffectTemplate> ReadTemplate(std::string_view json, std::string_view sourceName);

    struct Entry {
        std::string name;  // the template's name
        std::string path;  // resource path it came from
        Factory factory;
    };
    // Every "*.json" directly in a resource folder, by file name; unreadable ones are left out.
    static std::vector<Entry> LoadFolder(std::string_view resourceFolder = "Effects");
    // LoadFolder, and each template registered as a prefab under its resource path ("Effects/Win").
    static int RegisterFolder(std::string_view resourceFolder = "Effects");

    // Scales every particle system of the object and its descendants (ParticleSystem::ScaleSize).
    static void ScaleEffect(GameObject* root, float s);
};

}  // namespace engine
