#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/Log.h"

// The subscribers of one event: an ordered list of (object, handler) pairs, copied on write while
// a raise holds it. A raise runs over the list it read, so handlers that
// change the subscriptions while it runs affect later raises only.
//
// Two pairs are equal when they name the same object and the same handler. A component is held by
// handle: once destroyed its pair stays in the list but is skipped, and it equals no living pair.
template <class... Args>
class EventList {
public:
    constexpr explicit EventList(const char* name) : name_(name) {}
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    // A member function of an object; the handler may be declared in a base class of the object.
    template <class C, class M>
    void Subscribe(C* object, void (M::*handler)(Args...)) {
        Writable().push_back(Pair(object, handler));
    }
    // Removes the last pair equal to (object, handler); nothing when there is none.
    template <class C, class M>
    void Unsubscribe(C* object, void (M::*handler)(Args...)) {
        RemoveLast(Pair(object, handler));
    }
    // A free or static function: a pair with no object.
    void Subscribe(void (*handler)(Args...)) {
        Writable().push_back(Pair(handler));
    }
    void Unsubscribe(void (*handler)(Args...)) { RemoveLast(Pair(handler)); }

    // Calls every pair of the list held now, first subscribed first. A handler that fails is logged
    // and the others still run.
    void Raise(Args... args) const {
        if (!list_ || list_->empty()) return;
        // Holding the list keeps it as it is: an edit during the raise works on a copy.
        const std::shared_ptr<List> list = list_;
        for (const Subscriber& s : *list) {
            engine::Component* target = nullptr;
            if (s.isComponent) {
                target = s.component.Get();
                if (!target) continue;
            }
            try {
                s.thunk(s, args...);
            } catch (const std::exception& e) {
                LogFailure(target, e.what());
            } catch (...) {
                LogFailure(target, "unknown error");
            }
        }
    }

    // Pairs in the list, destroyed ones included.
    size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }
    const char* Name() const { return name_; }

private:
    struct Subscriber;
    using Thunk = void (*)(const Subscriber&, Args...);
    struct Subscriber {
        const void* object = nullptr;   // identity of the object; null for free functions
        void* target = nullptr;         // the object as the handler's class
        bool isComponent = false;
        engine::Handle<engine::Component> component;
        Thunk thunk = nullptr;          // one per handler type: calls the handler stored below
        std::array<unsigned char, 16> handlerBytes{};

        bool Equals(const Subscriber& other) const {
            if (object != other.object || thunk != other.thunk || handlerBytes != other.handlerBytes) return false;
            // A destroyed component's pair is not the pair of whatever lives at its address now.
            return !isComponent || (component && other.component);
        }
    };
    using List = std::vector<Subscriber>;

    template <class M>
    static void CallMember(const Subscriber& s, Args... args) {
        void (M::*handler)(Args...);
        std::memcpy(&handler, s.handlerBytes.data(), sizeof(handler));
        (static_cast<M*>(s.target)->*handler)(args...);
    }
    static void CallFree(const Subscriber& s, Args... args) {
        void (*handler)(Args...);
        std::memcpy(&handler, s.handlerBytes.data(), sizeof(handler));
        handler(args...);
    }

    template <class C, class M>
    static Subscriber Pair(C* object, void (M::*handler)(Args...)) {
        static_assert(std::is_base_of_v<M, C> || std::is_same_v<M, C>, "the handler must belong to the object");
        static_assert(sizeof(handler) <= sizeof(Subscriber::handlerBytes));
        Subscriber s;
        if constexpr (std::is_polymorphic_v<C>) {
            s.object = dynamic_cast<const void*>(object);
        } else {
            s.object = static_cast<const void*>(object);
        }
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            s.isComponent = true;
            s.component = engine::Handle<engine::Component>(static_cast<engine::Component*>(object));
        }
        M* target = object;
        s.target = target;
        s.thunk = &CallMember<M>;
        std::memcpy(s.handlerBytes.data(), &handler, sizeof(handler));
        return s;
    }

    static Subscriber Pair(void (*handler)(Args...)) {
        static_assert(sizeof(handler) <= sizeof(Subscriber::handlerBytes));
        Subscriber s;
        s.thunk = &CallFree;
        std::memcpy(s.handlerBytes.data(), &handler, sizeof(handler));
        return s;
    }

    void RemoveLast(const Subscriber& key) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i].Equals(key)) {
                Writable().erase(Writable().begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // The list to change in place. Everything runs on the main thread, so the only reader that can
    // hold the list is a raise in progress: then the change goes to a copy, and that raise finishes
    // over the list it read. Otherwise no copy is made, so cups that come and go stay cheap.
    List& Writable() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }

    void LogFailure(engine::Component* target, const char* what) const {
        std::string line = std::string(name_) + " handler";
        if (target) line += " of " + target->TypeName();
        line += " failed: ";
        line += what;
        engine::Log::Error(line);
    }

    const char* name_;
    std::shared_ptr<List> list_;
};
