#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class GameObject;
class Scene;

// Children of an object and roots of a scene; the components of an object. Their blocks come from
// the pool, like the objects and components themselves.
using ObjectList = std::vector<std::shared_ptr<GameObject>, PoolAllocator<std::shared_ptr<GameObject>>>;
using ComponentList = std::vector<std::shared_ptr<Component>, PoolAllocator<std::shared_ptr<Component>>>;

// A node of the scene tree: name, tag, active flag, ordered children, components and a layout
// rectangle. Objects are owned by their parent (or the scene, or a template); refer to them through
// Handle<GameObject>.
// The flags of an object. A base ahead of enable_shared_from_this, so they come first in the
// object, beside the shared count: a handle check reads both, and every update and layout walk reads
// the flags, so they share the allocation's first cache line instead of being spread behind the
// name and tag.
class GameObjectFlags {
    friend class GameObject;
    friend class Scene;
    bool activeSelf_ = true;
    // activeSelf_ of this object and every ancestor: asked by every animator every frame, so kept
    // up to date on SetActive and SetParent instead of walking the parents each time.
    bool hierarchyActive_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

class GameObject : private GameObjectFlags, public std::enable_shared_from_this<GameObject> {
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    RectTransform transform_;

public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return !destroyed_ && hierarchyActive_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    bool IsTemplate() const { return scene_ == nullptr; }
    Scene* scene() const { return scene_; }

    RectTransform& transform() { return transform_; }
    const RectTransform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const ObjectList& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return children_.at(i).get(); }
    // A descendant by a path of names ("Stage1/Machine"), or null.
    GameObject* Find(std::string_view path) const;
    // Names from the root, joined by '/'.
    std::string Path() const;
    // Moves under another parent (null: a root of the scene). Templates stay templates.
    void SetParent(GameObject* newParent);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    int GetSiblingIndex() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    const ComponentList& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    // First match depth first, self included; inactive objects (and what lies under them) are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Nearest match on self or ancestors.
    template <class T>
    T* GetComponentInParent() const;

    std::shared_ptr<GameObject> SharedFromThisBase() { return shared_from_this(); }

private:
    friend class Scene;
    void AttachComponent(std::shared_ptr<Component> c);
    // Runs the scene's activation or deactivation when activeInHierarchy changed from wasActive.
    void NotifyActivation(bool wasActive);
    // Recomputes the cached hierarchy flag from the parent's, and below where it changed.
    void RefreshHierarchyActive();
    template <class T, class Fn>
    bool VisitDepthFirst(bool includeInactive, Fn&& fn) const;
    ObjectList& SiblingList() const;

    ObjectList children_;
    ComponentList components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
    // Only components that override a per-frame hook join the per-frame lists.
    static_cast<Component&>(*c).wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    static_cast<Component&>(*c).wantsFixedUpdate_ =
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    static_cast<Component&>(*c).wantsLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = c->template As<T>()) return t;
    }
    return nullptr;
}

template <class T, class Fn>
bool GameObject::VisitDepthFirst(bool includeInactive, Fn&& fn) const {
    if (destroyed_) return false;
    if (!includeInactive && !activeSelf_) return false;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = c->template As<T>()) {
            if (fn(t)) return true;
        }
    }
    for (const auto& child : children_) {
        if (child->VisitDepthFirst<T>(includeInactive, fn)) return true;
    }
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    T* found = nullptr;
    VisitDepthFirst<T>(includeInactive, [&](T* t) {
        found = t;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    VisitDepthFirst<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

// Component lookups forward to the owner.
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

inline RectTransform& Component::rectTransform() const { return owner_->transform(); }
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace engine
