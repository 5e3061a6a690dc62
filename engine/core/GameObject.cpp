/*
 * Maintains the scene tree: parent links, ordered sibling lists and a cached active flag per
 * object. SetActive and SetParent share one sequence: note the old activity, change the tree,
 * refresh the cached flags, then let NotifyActivation tell a started scene about a real change.
 * Sibling operations all go through SiblingList, which picks the list from the current parent or
 * scene.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) { transform_.owner_ = this; }

GameObject::~GameObject() = default;

void GameObject::RefreshHierarchyActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->hierarchyActive_);
    // An unchanged flag ends the walk, since descendants depend on this object only through it: an
    // inactive child under a reactivated parent leaves its own subtree untouched.
    if (now == hierarchyActive_) return;
    hierarchyActive_ = now;
    for (const auto& child : children_) child->RefreshHierarchyActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    // Flags below are refreshed before the scene is told, so its handlers see the whole subtree in
    // its new state.
    RefreshHierarchyActive();
    NotifyActivation(was);
}

void GameObject::NotifyActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (!scene_ || !scene_->started() || wasActive == now) return;
    if (now) {
        scene_->OnBecameActive(*this);
    } else {
        scene_->OnBecameInactive(*this);
    }
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
    // The owner is set first because the scene may use the component at once.
    c->owner_ = this;
    components_.push_back(c);
    if (scene_ && scene_->started() && activeInHierarchy()) scene_->OnComponentAdded(*c);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_) {
            // The first live match is final: with two siblings of the same name, only the first
            // one's children are searched. An empty path returns this object.
            if (!c->destroyed_ && c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::string out = name;
    for (const GameObject* o = parent_; o; o = o->parent_) out = o->name + "/" + out;
    return out;
}

ObjectList& GameObject::SiblingList() const {
    static ObjectList none;
    if (parent_) return parent_->children_;
    if (scene_) return scene_->roots_;
    // Without parent or scene the list is a shared scratch one, emptied on each request so that
    // entries from an earlier SetParent don't linger.
    none.clear();
    return none;
}

int GameObject::GetSiblingIndex() const {
    auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetAsFirstSibling() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    // Rotation keeps the others in order: moving C in A, B, C gives C, A, B.
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

void GameObject::SetAsLastSibling() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    bool was = activeInHierarchy();
    // Holds a reference, as erasing from the old list may drop the last other one.
    auto self = shared_from_this();
    auto& list = SiblingList();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; }), list.end());
    // The old list must be fetched before this assignment; the next SiblingList call returns the
    // new one.
    parent_ = newParent;
    SiblingList().push_back(self);
    RefreshHierarchyActive();
    NotifyActivation(was);
}

}  // namespace engine
