#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "game/Controllers/Game/EventList.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

// One event of the hub: a static entry point whose subscriber list belongs to a scene, so two
// scenes in one process never see each other's subscribers. A component subscribes into its own
// scene's list (its OnDestroy reaches that list even while another scene runs); a raise, a free
// function or a plain object uses the running scene.
template <class... Args>
class Event {
public:
    constexpr explicit Event(const char* name) : name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class C, class M>
    void Subscribe(C* object, void (M::*handler)(Args...)) const {
        if (auto* list = ListOf(SceneOf(object))) list->Subscribe(object, handler);
    }
    template <class C, class M>
    void Unsubscribe(C* object, void (M::*handler)(Args...)) const {
        if (auto* list = FindList(SceneOf(object))) list->Unsubscribe(object, handler);
    }
    // The handler fixed when compiling: called directly by the raise (see EventList).
    template <auto handler, class C>
    void Subscribe(C* object) const {
        if (auto* list = ListOf(SceneOf(object))) list->template Subscribe<handler>(object);
    }
    template <auto handler, class C>
    void Unsubscribe(C* object) const {
        if (auto* list = FindList(SceneOf(object))) list->template Unsubscribe<handler>(object);
    }
    void Subscribe(void (*handler)(Args...)) const {
        if (auto* list = ListOf(engine::Scene::Current())) list->Subscribe(handler);
    }
    void Unsubscribe(void (*handler)(Args...)) const {
        if (auto* list = FindList(engine::Scene::Current())) list->Unsubscribe(handler);
    }
    void Raise(Args... args) const {
        if (auto* list = FindList(engine::Scene::Current())) list->Raise(args...);
    }
    // Pairs in the running scene's list, destroyed ones included.
    size_t Count() const {
        auto* list = FindList(engine::Scene::Current());
        return list ? list->Count() : 0;
    }
    const char* Name() const { return name_; }

private:
    using List = EventList<Args...>;

    template <class C>
    static engine::Scene* SceneOf(C* object) {
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            if (engine::Scene* own = object->scene()) return own;
        }
        return engine::Scene::Current();
    }
    List* FindList(engine::Scene* scene) const { return scene ? scene->FindLocal<List>(this) : nullptr; }
    List* ListOf(engine::Scene* scene) const {
        if (!scene) {
            // Nothing could ever raise it: say so rather than keep a subscriber nobody owns.
            engine::Log::Error(std::string(name_) + ": subscribed with no running scene; ignored");
            return nullptr;
        }
        return &scene->Local<List>(this, [this] { return std::make_shared<List>(name_); });
    }

    const char* name_;
};

// The game's raise operation of an event (Tap_Call, ...): a callable that raises it.
template <class... Args>
class EventCall {
public:
    constexpr explicit EventCall(const Event<Args...>& event) : event_(&event) {}
    void operator()(Args... args) const { event_->Raise(args...); }

private:
    const Event<Args...>* event_;
};
