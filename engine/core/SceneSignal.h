#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/services/Log.h"

namespace engine {

// A signal declared once for the whole program (a constant of an event hub) whose subscriber list
// belongs to a scene, so two scenes in one process never see each other's subscribers. A component
// subscribes into its own scene's list (its OnDestroy reaches that list even while another scene
// runs); a raise, a free function or a plain object uses the running scene.
template <class... Args>
class SceneSignal {
public:
    constexpr explicit SceneSignal(const char* name) : name_(name) {}
    SceneSignal(const SceneSignal&) = delete;
    SceneSignal& operator=(const SceneSignal&) = delete;

    template <class C, class M>
    void Subscribe(C* object, void (M::*handler)(Args...)) const {
        if (auto* list = ListOf(SceneOf(object))) list->Subscribe(object, handler);
    }
    template <class C, class M>
    void Unsubscribe(C* object, void (M::*handler)(Args...)) const {
        if (auto* list = FindList(SceneOf(object))) list->Unsubscribe(object, handler);
    }
    // The handler fixed when compiling: called directly by the raise (see Signal).
    template <auto handler, class C>
    void Subscribe(C* object) const {
        if (auto* list = ListOf(SceneOf(object))) list->template Subscribe<handler>(object);
    }
    template <auto handler, class C>
    void Unsubscribe(C* object) const {
        if (auto* list = FindList(SceneOf(object))) list->template Unsubscribe<handler>(object);
    }
    void Subscribe(void (*handler)(Args...)) const {
        if (auto* list = ListOf(Scene::Current())) list->Subscribe(handler);
    }
    void Unsubscribe(void (*handler)(Args...)) const {
        if (auto* list = FindList(Scene::Current())) list->Unsubscribe(handler);
    }
    void Raise(Args... args) const {
        if (auto* list = FindList(Scene::Current())) list->Raise(args...);
    }
    // Pairs in the running scene's list, destroyed ones included.
    size_t Count() const {
        auto* list = FindList(Scene::Current());
        return list ? list->Count() : 0;
    }
    const char* Name() const { return name_; }

private:
    using List = Signal<Args...>;

    template <class C>
    static Scene* SceneOf(C* object) {
        if constexpr (std::is_base_of_v<Component, C>) {
            if (Scene* own = object->scene()) return own;
        }
        return Scene::Current();
    }
    List* FindList(Scene* scene) const { return scene ? scene->FindLocal<List>(this) : nullptr; }
    List* ListOf(Scene* scene) const {
        if (!scene) {
            // Nothing could ever raise it: say so rather than keep a subscriber nobody owns.
            Log::Error(std::string(name_) + ": subscribed with no running scene; ignored");
            return nullptr;
        }
        return &scene->Local<List>(this, [this] { return std::make_shared<List>(name_); });
    }

    const char* name_;
};

// A callable that raises a scene signal, for hubs that name their raise operations.
template <class... Args>
class SceneSignalCall {
public:
    constexpr explicit SceneSignalCall(const SceneSignal<Args...>& signal) : signal_(&signal) {}
    void operator()(Args... args) const { signal_->Raise(args...); }

private:
    const SceneSignal<Args...>* signal_;
};

}  // namespace engine
