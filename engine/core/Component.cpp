#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component(const Component& other)
    : ComponentFlags(), std::enable_shared_from_this<Component>() {
    enabled_ = other.enabled_;
    wantsUpdate_ = other.wantsUpdate_;
    wantsFixedUpdate_ = other.wantsFixedUpdate_;
    wantsLateUpdate_ = other.wantsLateUpdate_;
}

Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Scene* s = scene();
    if (s && s->started() && !destroyed_ && owner_->activeInHierarchy()) s->OnComponentEnabled(*this, on);
}

TaskHandle Component::StartCoroutine(Task task) {
    TaskHandle h = task.Handle();
    if (!h.IsRunning()) return h;   // ended within its first step
    h.SetOwner(this);
    if (tasks_.size() >= 16) std::erase_if(tasks_, [](const TaskHandle& t) { return !t.IsRunning(); });
    tasks_.push_back(h);
    return h;
}

void Component::StopAllCoroutines() {
    // Asked up to three times per component of every destroyed cup, mostly with nothing running.
    if (tasks_.empty()) return;
    // Stopping may run destructors that start nothing new, but take a copy to be safe.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    for (TaskHandle& h : tasks) h.Stop();
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace engine
