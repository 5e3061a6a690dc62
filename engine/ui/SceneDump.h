#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Scene;

// The scene as JSON, for automation and debugging:
//   {"frame": N, "objects": [{"path": "Canvas/Floor", "active": true, "activeInHierarchy": true,
//     "components": ["Image"], "text": "...", "fill": 0.5, "interactable": true,
//     "rect": [x, y, w, h]}, ...]}
// Every object (inactive ones too) in hierarchy order. "text" comes from the first Text, "fill"
// from the first Image with a fill method, "interactable" from the first Button; keys that do
// not apply are left out: each component adds its own (see IDumpFields). "rect" is the world
// (canvas) rectangle. Hooks add fields per component.
class SceneDump {
public:
    using Hook = std::function<void(const Component&, nlohmann::json&)>;
    // Called for every component of every object of that scene with that object's JSON. The hooks
    // are the scene's: they go with it, and another scene in the process has its own.
    static void AddHook(Scene& scene, Hook hook);

    static nlohmann::json ToJson(const Scene& scene);
    // Throws std::runtime_error when the file cannot be written.
    static void WriteFile(const Scene& scene, const std::string& path);
};

}  // namespace engine
