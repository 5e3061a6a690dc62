#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Prefetch.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

Scene::Scene() { MakeCurrent(); }

Scene::~Scene() {
    // Tear down like a scene unload: OnDisable / OnDestroy run, so static subscriptions go away.
    auto roots = roots_;
    for (auto& r : roots) DestroyImmediate(*r);
    graveyard_.clear();
    tasks_.StopAll();
    ServiceSlot<Scene>::Release(this);
    ServiceSlot<TaskScheduler>::Release(&tasks_);
}

void Scene::MakeCurrent() {
    // Called on every Step: skip the slot writes when nothing changes.
    if (ServiceSlot<Scene>::Get() != this) ServiceSlot<Scene>::Install(ServiceSlot<Scene>::Unowned(this));
    if (ServiceSlot<TaskScheduler>::Get() != &tasks_)
        ServiceSlot<TaskScheduler>::Install(ServiceSlot<TaskScheduler>::Unowned(&tasks_));
}

template <void (Component::*Hook)()>
inline void Scene::Invoke(Component& c, const char* hookName) {
    try {
        (c.*Hook)();
    } catch (const std::exception& e) {
        LogHookError(c, hookName, e);
    }
}

void Scene::LogHookError(const Component& c, const char* hookName, const std::exception& e) {
    Log::Error(c.TypeName() + "." + hookName + ": " + e.what());
}

std::shared_ptr<GameObject> Scene::NewObject(std::string name) {
    return std::allocate_shared<GameObject>(PoolAllocator<GameObject>{}, std::move(name));
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent) return CreateChild(*parent, std::move(name));
    auto o = NewObject(std::move(name));
    o->scene_ = this;
    roots_.push_back(o);
    return *o;
}

std::shared_ptr<GameObject> Scene::CreateTemplate(std::string name) {
    return NewObject(std::move(name));
}

GameObject& Scene::CreateChild(GameObject& parent, std::string name) {
    auto o = NewObject(std::move(name));
    o->scene_ = parent.scene_;
    o->parent_ = &parent;
    o->hierarchyActive_ = parent.hierarchyActive_;
    parent.children_.push_back(o);
    // A new object has no components yet, so activation has nothing to call.
    return *o;
}

std::shared_ptr<GameObject> Scene::CloneTree(const GameObject& src, GameObject* parent) {
    auto o = NewObject(src.name);
    o->tag = src.tag;
    o->activeSelf_ = src.activeSelf_;
    o->transform_ = src.transform_;
    o->transform_.owner_ = o.get();
    o->scene_ = this;
    o->parent_ = parent;
    o->hierarchyActive_ = o->activeSelf_ && (!parent || parent->hierarchyActive_);
    o->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
        if (c->IsDestroyed()) continue;
        auto copy = c->Clone();
        copy->owner_ = o.get();
        o->components_.push_back(std::move(copy));
    }
    // The template's capacity, not just its count: a cup gets its splash as a fourth child, and
    // this saves moving the children to a larger block then.
    o->children_.reserve(src.children_.capacity());
    for (const auto& child : src.children_) {
        if (!child->destroyed_) o->children_.push_back(CloneTree(*child, o.get()));
    }
    return o;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    auto o = CloneTree(original, parent);
    if (parent) {
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    if (started_ && o->activeInHierarchy()) OnBecameActive(*o);
    return *o;
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0) {
        delayedDestroy_.push_back({Handle<GameObject>(&object), time_.time + delaySeconds});
        nextDelayedAt_ = std::min(nextDelayedAt_, time_.time + delaySeconds);
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(Handle<GameObject>(&object));
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    auto keep = object.shared_from_this();
    if (started_ && object.activeInHierarchy()) OnBecameInactive(object);
    // OnDestroy for everything that woke, then mark the subtree destroyed. The walk's stack is the
    // scene's, kept from call to call; an OnDestroy that destroys something else works above this
    // call's part of it and is done before this one goes on.
    const size_t base = destroyStack_.size();
    destroyStack_.push_back(&object);
    while (destroyStack_.size() > base) {
        GameObject* o = destroyStack_.back();
        destroyStack_.pop_back();
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Raw: a component lives as long as its object, which the graveyard keeps to the frame's end.
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->StopAllCoroutines();
            Unregister(*c);
            if (c->awoken_) Invoke<&Component::OnDestroy>(*c, "OnDestroy");
            c->destroyed_ = true;
            ++destructions_;
            c->StopAllCoroutines();
        }
        o->destroyed_ = true;
        ++destructions_;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) destroyStack_.push_back(it->get());
    }
    auto& list = object.SiblingList();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; }), list.end());
    graveyard_.push_back(std::move(keep));
}


void Scene::EnableComponent(Component& c) {
    c.enableCalled_ = true;
    Invoke<&Component::OnEnable>(c, "OnEnable");
    if (!c.enableCalled_ || c.destroyed_) return;   // disabled or destroyed inside OnEnable
    if (!c.inUpdateList_ && (c.wantsUpdate_ || c.wantsFixedUpdate_ || c.wantsLateUpdate_)) {
        c.inUpdateList_ = true;
        if (c.wantsUpdate_) updateList_.push_back(&c);
        if (c.wantsFixedUpdate_) fixedList_.push_back(&c);
        if (c.wantsLateUpdate_) lateList_.push_back(&c);
    }
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(Handle<Component>(&c));
    }
}

void Scene::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    Unregister(c);
    Invoke<&Component::OnDisable>(c, "OnDisable");
}

void Scene::Unregister(Component& c) {
    if (!c.inUpdateList_) return;
    c.inUpdateList_ = false;
    // Only the lists it joined: a cup's animator is in one, and each search walks a whole list.
    const std::pair<bool, std::vector<Component*>*> lists[] = {
        {c.wantsUpdate_, &updateList_}, {c.wantsFixedUpdate_, &fixedList_}, {c.wantsLateUpdate_, &lateList_}};
    for (auto [joined, list] : lists) {
        if (!joined) continue;
        auto it = std::find(list->begin(), list->end(), &c);
        if (it != list->end()) {
            *it = nullptr;   // compacted after the running pass
            listHoles_ = true;
        }
    }
}

void Scene::OnComponentAdded(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        Invoke<&Component::Awake>(c, "Awake");
    }
    if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) EnableComponent(c);
}

void Scene::OnComponentEnabled(Component& c, bool enabled) {
    if (enabled) {
        if (!c.enableCalled_) EnableComponent(c);
    } else if (c.enableCalled_) {
        DisableComponent(c);
    }
}

// The walks below hold raw pointers across hooks: nothing is freed before the frame's end (a
// destroyed object waits in the graveyard, a moved one has a new owner), and a component lives as
// long as its object. That saves two atomic count changes per object and component of a new cup.
void Scene::OnBecameActive(GameObject& o) {
    if (!started_ || !o.activeSelf_ || o.destroyed_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy()) return;   // a hook deactivated it again
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        OnComponentAdded(*c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        if (!o.activeInHierarchy()) return;
        OnBecameActive(*o.children_[i]);
    }
}

void Scene::OnBecameInactive(GameObject& o) {
    if (!started_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        c->StopAllCoroutines();
        if (c->enableCalled_) DisableComponent(*c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) {
        GameObject* child = o.children_[i].get();
        if (child->activeSelf_) OnBecameInactive(*child);
    }
}

void Scene::Start() {
    MakeCurrent();
    if (started_) return;
    started_ = true;
    for (size_t i = 0; i < roots_.size(); ++i) {
        auto r = roots_[i];
        OnBecameActive(*r);
    }
    RunPendingStarts();
}

void Scene::RunPendingStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;   // queued again at its next OnEnable
        c->started_ = true;
        Invoke<&Component::Start>(*c, "Start");
    }
    startQueue_.clear();
}

template <void (Component::*Hook)()>
void Scene::RunUpdates(std::vector<Component*>& list, const char* name) {
    const size_t n = list.size();
    constexpr size_t ahead = 4;   // components fetched ahead of their call
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n) Prefetch(list[i + ahead]);
        Component* c = list[i];
        if (!c || !c->enabled_ || !c->enableCalled_) continue;
        Invoke<Hook>(*c, name);
    }
    if (listHoles_) {
        // Compact every list at once: a hook may have emptied places in the others too.
        for (auto* l : {&updateList_, &fixedList_, &lateList_}) std::erase(*l, nullptr);
        listHoles_ = false;
    }
}

void Scene::Step(float frameSeconds) {
    MakeCurrent();
    if (!started_) Start();
    FrameTime& t = time_;
    t.unscaledDeltaTime = frameSeconds;
    t.deltaTime = std::min(frameSeconds, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += frameSeconds;
    ++t.frameCount;
    tasks_.SetGameTime(t.time);

    if (inputPhase) inputPhase();
    RunIoPhase();

    if (t.timeScale > 0) {
        t.fixedAccumulator += t.deltaTime;
        const float frameDelta = t.deltaTime;
        while (t.fixedAccumulator >= t.fixedDeltaTime) {
            t.fixedAccumulator -= t.fixedDeltaTime;
            t.deltaTime = t.fixedDeltaTime;
            RunUpdates<&Component::FixedUpdate>(fixedList_, "FixedUpdate");
        }
        t.deltaTime = frameDelta;
    }

    RunPendingStarts();
    RunUpdates<&Component::Update>(updateList_, "Update");
    tasks_.RunNextFramePhase();
    tasks_.RunWaitsPhase();
    RunUpdates<&Component::LateUpdate>(lateList_, "LateUpdate");

    if (renderPhase) renderPhase();
    RunDestruction();
}

Scene::IoPollId Scene::AddIoPoll(std::function<void()> poll) {
    const IoPollId id = nextIoPollId_++;
    ioPolls_.push_back({id, std::move(poll)});
    return id;
}

void Scene::RemoveIoPoll(IoPollId id) {
    for (IoPoll& p : ioPolls_) {
        if (p.id == id) p.poll = nullptr;
    }
}

void Scene::RunIoPhase() {
    if (ioPolls_.empty()) return;
    // By index: a poller may add another (it runs from the next frame on) or remove any.
    const size_t count = ioPolls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!ioPolls_[i].poll) continue;
        const std::function<void()> poll = ioPolls_[i].poll;
        try {
            poll();
        } catch (const std::exception& e) {
            Log::Error(std::string("I/O phase: ") + e.what());
        }
    }
    std::erase_if(ioPolls_, [](const IoPoll& p) { return !p.poll; });
}

void Scene::RunDestruction() {
    // Only in a frame where one falls due: a hundred cups wait out their second after paying, and
    // walking them all every frame cost more than the rest of this phase. One that is already
    // gone waits to be dropped until then.
    if (!delayedDestroy_.empty() && time_.time + 1e-9 >= nextDelayedAt_) {
        nextDelayedAt_ = std::numeric_limits<double>::infinity();
        std::erase_if(delayedDestroy_, [&](const Delayed& d) {
            GameObject* o = d.object.Get();
            if (!o) return true;
            if (time_.time + 1e-9 < d.at) {
                nextDelayedAt_ = std::min(nextDelayedAt_, d.at);
                return false;
            }
            Destroy(*o);
            return true;
        });
    }
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = destroyQueue_[i].Get()) DestroyImmediate(*o);
    }
    destroyQueue_.clear();
    graveyard_.clear();
}

template <class Fn>
void Scene::ForEachActiveComponent(Fn&& fn) {
    std::vector<std::shared_ptr<GameObject>> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        auto o = stack.back();
        stack.pop_back();
        if (o->destroyed_ || !o->activeSelf_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto c = o->components_[i];
            if (!c->destroyed_ && c->enabled_ && c->enableCalled_) fn(*c);
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

void Scene::SendApplicationFocus(bool focus) {
    ForEachActiveComponent([&](Component& c) {
        try {
            c.OnApplicationFocus(focus);
        } catch (const std::exception& e) {
            Log::Error(c.TypeName() + ".OnApplicationFocus: " + e.what());
        }
    });
}

void Scene::SendApplicationPause(bool paused) {
    ForEachActiveComponent([&](Component& c) {
        try {
            c.OnApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::Error(c.TypeName() + ".OnApplicationPause: " + e.what());
        }
    });
}

GameObject* Scene::FindByPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->destroyed_ || r->name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// ---- Time ---------------------------------------------------------------------------------

void Time::SetTimeScale(float scale) {
    if (Scene* s = Scene::Current()) s->time().timeScale = scale < 0 ? 0 : scale;
}

// ---- Resources ----------------------------------------------------------------------------

Resources& Resources::Current() { return ServiceSlot<Resources>::GetOrInstall<Resources>(); }

std::shared_ptr<Resources> Resources::Install(std::shared_ptr<Resources> registry) {
    return ServiceSlot<Resources>::Install(std::move(registry));
}

void Resources::Register(std::string path, std::shared_ptr<GameObject> original) {
    Current().templates_[std::move(path)] = std::move(original);
}

GameObject* Resources::Load(std::string_view path) {
    const auto& t = Current().templates_;
    auto it = t.find(path);
    return it == t.end() ? nullptr : it->second.get();
}

}  // namespace engine
