#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/Log.h"

// The subscribers of one event: an immutable, ordered list of (object, handler) pairs that every
// subscribe and unsubscribe replaces whole. A raise runs over the list it read, so handlers that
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
        Subscriber s = Pair(object, handler);
        Edit([&](List& list) {
            list.push_back(s);
            return true;
        });
    }
    // Removes the last pair equal to (object, handler); nothing when there is none.
    template <class C, class M>
    void Unsubscribe(C* object, void (M::*handler)(Args...)) {
        RemoveLast(Pair(object, handler));
    }
    // A free or static function: a pair with no object.
    void Subscribe(void (*handler)(Args...)) {
        Subscriber s = Pair(handler);
        Edit([&](List& list) {
            list.push_back(s);
            return true;
        });
    }
    void Unsubscribe(void (*handler)(Args...)) { RemoveLast(Pair(handler)); }

    // Calls every pair of the list held now, first subscribed first. A handler that fails is logged
    // and the others still run.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = list_.load();
        if (!list || list->empty()) return;
        for (const Subscriber& s : *list) {
            engine::Component* target = nullptr;
            if (s.isComponent) {
                target = s.component.Get();
                if (!target) continue;
            }
            try {
                s.call(args...);
            } catch (const std::exception& e) {
                LogFailure(target, e.what());
            } catch (...) {
                LogFailure(target, "unknown error");
            }
        }
    }

    // Pairs in the list, destroyed ones included.
    size_t Count() const {
        const std::shared_ptr<const List> list = list_.load();
        return list ? list->size() : 0;
    }
    void Clear() { list_.store(nullptr); }
    const char* Name() const { return name_; }

private:
    struct Subscriber {
        const void* object = nullptr;   // identity of the object; null for free functions
        bool isComponent = false;
        engine::Handle<engine::Component> component;
        const std::type_info* handlerType = nullptr;
        std::array<unsigned char, 16> handlerBytes{};
        std::function<void(Args...)> call;

        bool Equals(const Subscriber& other) const {
            if (object != other.object || *handlerType != *other.handlerType) return false;
            if (handlerBytes != other.handlerBytes) return false;
            // A destroyed component's pair is not the pair of whatever lives at its address now.
            return !isComponent || (component && other.component);
        }
    };
    using List = std::vector<Subscriber>;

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
        s.handlerType = &typeid(handler);
        std::memcpy(s.handlerBytes.data(), &handler, sizeof(handler));
        M* target = object;
        s.call = [target, handler](Args... args) { (target->*handler)(args...); };
        return s;
    }

    static Subscriber Pair(void (*handler)(Args...)) {
        static_assert(sizeof(handler) <= sizeof(Subscriber::handlerBytes));
        Subscriber s;
        s.handlerType = &typeid(handler);
        std::memcpy(s.handlerBytes.data(), &handler, sizeof(handler));
        s.call = handler;
        return s;
    }

    void RemoveLast(const Subscriber& key) {
        Edit([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->Equals(key)) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    // Builds the new list from the one read and stores it only if that one is still in place.
    // change returns false when it left the list as it was.
    template <class Change>
    void Edit(Change&& change) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            if (!change(*next)) return;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    void LogFailure(engine::Component* target, const char* what) const {
        std::string line = std::string(name_) + " handler";
        if (target) line += " of " + target->TypeName();
        line += " failed: ";
        line += what;
        engine::Log::Error(line);
    }

    const char* name_;
    std::atomic<std::shared_ptr<const List>> list_;
};
