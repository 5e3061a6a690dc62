/*
 * Writes a scene out as a flat JSON list by walking each root depth first, a parent before its
 * children. Each object's rectangle is derived from its parent's on the way down, so nothing
 * climbs back to the root. Components describe themselves first, then the hooks stored with the
 * scene may add to the entry. WriteFile saves what ToJson returns.
 */
#include "engine/ui/SceneDump.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/IDumpFields.h"
#include "engine/ui/RectGeometry.h"

namespace engine {

namespace {

using Hooks = std::vector<SceneDump::Hook>;

// The key of a scene's hooks among its locals.
const char hooksKey = 0;

void DumpObject(const GameObject& o, const RectGeometry& g, const Hooks& hooks, nlohmann::json& out) {
    // A destroyed object takes its whole subtree out of the dump.
    if (o.IsDestroyed()) return;
    nlohmann::json entry;
    entry["path"] = o.Path();
    entry["active"] = o.activeSelf();
    entry["activeInHierarchy"] = o.activeInHierarchy();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        components.push_back(c->TypeName());
        if (const auto* fields = dynamic_cast<const IDumpFields*>(c.get())) fields->AddDumpFields(entry);
    }
    entry["components"] = std::move(components);
    entry["rect"] = {g.world.x, g.world.y, g.world.width, g.world.height};
    // A second pass, so a hook finds the entry complete, with the fields of every component and
    // the rectangle, and can replace any of them.
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        for (const auto& hook : hooks) {
            // A hook that throws is logged and the next still runs; whatever it had already
            // written stays in the entry.
            try {
                hook(*c, entry);
            } catch (const std::exception& e) {
                Log::Error("SceneDump hook on " + c->TypeName() + ": " + e.what());
            }
        }
    }
    out.push_back(std::move(entry));
    for (const auto& child : o.children()) DumpObject(*child, RectGeometry::Child(g, child->transform()), hooks, out);
}

}  // namespace

void SceneDump::AddHook(Scene& scene, Hook hook) {
    // An empty function would throw at each component, so it is not stored.
    if (!hook) return;
    // The address of hooksKey identifies the list; its value plays no part.
    scene.Local<Hooks>(&hooksKey, [] { return std::make_shared<Hooks>(); }).push_back(std::move(hook));
}

nlohmann::json SceneDump::ToJson(const Scene& scene) {
    nlohmann::json objects = nlohmann::json::array();
    static const Hooks none;
    const Hooks* hooks = scene.FindLocal<Hooks>(&hooksKey);
    for (const auto& root : scene.Roots()) DumpObject(*root, RectGeometry::Root(root->transform()), hooks ? *hooks : none, objects);
    nlohmann::json out;
    out["frame"] = scene.time().frameCount;
    out["objects"] = std::move(objects);
    return out;
}

void SceneDump::WriteFile(const Scene& scene, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write the scene dump " + path);
    file << ToJson(scene).dump(1) << '\n';
    // Output is buffered, so a full disk may show only once it is flushed; the test below would
    // otherwise miss it.
    file.flush();
    if (!file) throw std::runtime_error("cannot write the scene dump " + path);
}

}  // namespace engine
