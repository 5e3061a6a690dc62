#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class Scene;

// Identity of a component class made with ComponentOf, linked to that of its nearest such base:
// lookups by class walk this short chain instead of running dynamic_cast on every component.
struct ComponentType {
    const ComponentType* base = nullptr;
};

// The owner and host's flags of a component. A base ahead of enable_shared_from_this, so they sit
// right after the vtable pointer: a handle check reads the shared count and destroyed_, and most
// calls then reach the owner, and all of them then share the allocation's first cache line far
// more often.
class ComponentFlags {
    friend class Component;
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool wantsUpdate_ = false;
    bool wantsFixedUpdate_ = false;
    bool wantsLateUpdate_ = false;
    // Host bookkeeping, never copied.
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool inUpdateList_ = false;
};

// A behaviour attached to a scene object. The host calls the hooks; see the engine contract in the
// design notes for their order. Copying a component (templates) copies its fields but none of the
// host's bookkeeping.
class Component : private ComponentFlags, public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    // Inline (defined in GameObject.h): asked by most components every frame.
    inline RectTransform& rectTransform() const;
    Scene* scene() const;

    // Behaviour.enabled: a disabled component gets no Update and no FixedUpdate.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    inline bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    // After the frame's tasks, before drawing: animation poses what Update and the tasks left.
    virtual void LateUpdate() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual std::shared_ptr<Component> Clone() const = 0;
    // The class's identity; null for a class not made with ComponentOf.
    virtual const ComponentType* Type() const { return nullptr; }
    // This component as T, or null: like dynamic_cast, by the type chain where T has one.
    template <class T>
    T* As();

    // The drawing side of this component, if it has one: the renderer and the hit test ask every
    // component each frame, and a virtual call is much cheaper than a failed dynamic_cast.
    virtual const Graphic* AsGraphic() const { return nullptr; }

    // Starts a task owned by this component: it stops when the object is deactivated or destroyed.
    // The task's first step has already run (tasks start eagerly).
    TaskHandle StartCoroutine(Task task);
    void StopAllCoroutines();

    // Lookups on the owning object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Type name without namespaces, for dumps and log lines.
    std::string TypeName() const;

    std::shared_ptr<Component> SharedFromThisBase() { return shared_from_this(); }

private:
    friend class GameObject;
    friend class Scene;
    template <class T, class... Args>
    friend T& AddComponentTo(GameObject&, Args&&...);

    std::vector<TaskHandle, PoolAllocator<TaskHandle>> tasks_;
};

// Gives a component its Clone. Usage: class Foo : public ComponentOf<Foo> { ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
    static constexpr const ComponentType* BaseType() {
        if constexpr (requires { Base::componentType; }) {
            return &Base::componentType;
        } else {
            return nullptr;
        }
    }

public:
    using Base::Base;
    using ComponentSelf = Derived;
    static constexpr ComponentType componentType{BaseType()};

    std::shared_ptr<Component> Clone() const override {
        return std::allocate_shared<Derived>(PoolAllocator<Derived>{}, static_cast<const Derived&>(*this));
    }
    const ComponentType* Type() const override { return &componentType; }
};

template <class T>
T* Component::As() {
    if constexpr (requires { typename T::ComponentSelf; }) {
        if constexpr (std::is_same_v<typename T::ComponentSelf, T>) {
            for (const ComponentType* t = Type(); t; t = t->base) {
                if (t == &T::componentType) return static_cast<T*>(this);
            }
            return nullptr;
        }
    }
    return dynamic_cast<T*>(this);
}

}  // namespace engine

// The inline members that need the complete GameObject.
#include "engine/core/GameObject.h"
