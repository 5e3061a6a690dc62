#pragma once
#include <memory>
#include <string>

#include "engine/core/NullReferenceError.h"

namespace engine {

// A reference to a scene object or component that never dangles: once the target is destroyed it
// reads as empty, exactly like a reference that was never set.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // T must be owned by a shared_ptr (every object and component is).
    Handle(T* target) {
        if (target) {
            weak_ = std::shared_ptr<T>(target->SharedFromThisBase(), target);
            raw_ = target;
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : weak_(other.weak_), raw_(other.raw_) {}

    T* Get() const {
        if (!raw_ || weak_.expired() || raw_->IsDestroyed()) return nullptr;
        return raw_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    void Reset() {
        weak_.reset();
        raw_ = nullptr;
    }
    // Same target (both empty counts as equal).
    template <class U>
    bool operator==(const Handle<U>& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class Handle;
    // Inline on every call through a handle; the throw stays out of line so it does not keep the
    // caller from inlining the check.
    T& Deref() const {
        T* p = Get();
        if (!p) [[unlikely]] ThrowNullReference();
        return *p;
    }
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

}  // namespace engine
