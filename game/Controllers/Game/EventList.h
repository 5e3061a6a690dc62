#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefetch.h"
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
    explicit EventList(const char* name) : name_(name) {}
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    // A member function of an object; the handler may be declared in a base class of the object.
    template <class C, class M>
    void Subscribe(C* object, void (M::*handler)(Args...)) {
        Add(Pair(object, handler));
    }
    // Removes the last pair equal to (object, handler); nothing when there is none.
    template <class C, class M>
    void Unsubscribe(C* object, void (M::*handler)(Args...)) {
        RemoveLast(Pair(object, handler));
    }
    // A free or static function: a pair with no object.
    void Subscribe(void (*handler)(Args...)) { Add(Pair(handler)); }
    void Unsubscribe(void (*handler)(Args...)) { RemoveLast(Pair(handler)); }

    // Calls every pair of the list held now, first subscribed first. A handler that fails is logged
    // and the others still run.
    void Raise(Args... args) const {
        if (!list_ || list_->live == 0) return;
        // Holding the list keeps it as it is: an edit during the raise works on a copy.
        const std::shared_ptr<List> list = list_;
        // A hundred buttons hear every paid cup: each one's object is fetched a few pairs ahead,
        // with the line before it, where the count that its handle check reads lives.
        constexpr size_t ahead = 4;
        const size_t n = list->entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + ahead < n) {
                const char* next = static_cast<const char*>(list->entries[i + ahead].target);
                engine::Prefetch(next);
                engine::Prefetch(next - 16);
            }
            const Subscriber& s = list->entries[i];
            if (s.removed) continue;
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
    size_t Count() const { return list_ ? list_->live : 0; }
    const char* Name() const { return name_; }

private:
    struct Subscriber;
    using Thunk = void (*)(const Subscriber&, Args...);
    using HandlerBytes = std::array<unsigned char, 16>;
    struct Subscriber {
        const void* object = nullptr;   // identity of the object; null for free functions
        void* target = nullptr;         // the object as the handler's class
        bool isComponent = false;
        bool removed = false;           // unsubscribed: a hole until the list is compacted
        engine::Handle<engine::Component> component;
        Thunk thunk = nullptr;          // one per handler type: calls the handler stored below
        HandlerBytes handlerBytes{};
        uint64_t order = 0;             // rises with every subscription: the list is sorted by it

        bool Equals(const Subscriber& other) const {
            if (object != other.object || thunk != other.thunk || handlerBytes != other.handlerBytes) return false;
            // A destroyed component's pair is not the pair of whatever lives at its address now.
            return !isComponent || (component && other.component);
        }
    };
    // What makes two pairs equal, short of the liveness of their components.
    struct Key {
        const void* object;
        Thunk thunk;
        HandlerBytes handlerBytes;
        bool operator==(const Key&) const = default;
    };
    // The key is four machine words: mixed as words, not hashed byte by byte as a string.
    struct KeyHash {
        static uint64_t Mix(uint64_t h, uint64_t word) {
            return h ^ (word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        }
        size_t operator()(const Key& k) const {
            uint64_t words[2];
            static_assert(sizeof(words) == sizeof(HandlerBytes));
            std::memcpy(words, k.handlerBytes.data(), sizeof(words));
            uint64_t h = reinterpret_cast<uintptr_t>(k.object);
            h = Mix(h, reinterpret_cast<uintptr_t>(k.thunk));
            h = Mix(h, words[0]);
            h = Mix(h, words[1]);
            h *= 0x9e3779b97f4a7c15ull;   // spreads the aligned, zero low bits of the addresses
            return static_cast<size_t>(h ^ (h >> 32));
        }
    };
    // The order numbers of one pair's subscriptions still listed, oldest first. Nearly every pair is
    // listed once, so the first lives inline and only a second subscription allocates.
    struct Orders {
        explicit Orders(uint64_t order) : first(order) {}
        uint64_t first;
        std::vector<uint64_t> more;

        size_t size() const { return 1 + more.size(); }
        uint64_t operator[](size_t slot) const { return slot == 0 ? first : more[slot - 1]; }
        void push_back(uint64_t order) { more.push_back(order); }
        // Returns whether none is left.
        bool Erase(size_t slot) {
            if (slot == 0) {
                if (more.empty()) return true;
                first = more.front();
                more.erase(more.begin());
            } else {
                more.erase(more.begin() + static_cast<std::ptrdiff_t>(slot - 1));
            }
            return false;
        }
    };
    struct List {
        std::vector<Subscriber> entries;
        // Per pair, its subscriptions still listed: unsubscribing a cup finds its pair without
        // walking the whole list.
        std::unordered_map<Key, Orders, KeyHash> index;
        size_t live = 0;
        size_t holes = 0;
    };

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
        static_assert(sizeof(handler) <= sizeof(HandlerBytes));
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
        static_assert(sizeof(handler) <= sizeof(HandlerBytes));
        Subscriber s;
        s.thunk = &CallFree;
        std::memcpy(s.handlerBytes.data(), &handler, sizeof(handler));
        return s;
    }

    static Key KeyOf(const Subscriber& s) { return Key{s.object, s.thunk, s.handlerBytes}; }

    void Add(Subscriber s) {
        List& list = Writable();
        s.order = nextOrder_++;
        auto [entry, added] = list.index.try_emplace(KeyOf(s), s.order);
        if (!added) entry->second.push_back(s.order);
        list.entries.push_back(std::move(s));
        ++list.live;
    }

    static size_t PositionOf(const List& list, uint64_t order) {
        auto it = std::lower_bound(list.entries.begin(), list.entries.end(), order,
                                   [](const Subscriber& s, uint64_t o) { return s.order < o; });
        return static_cast<size_t>(it - list.entries.begin());
    }

    void RemoveLast(const Subscriber& key) {
        if (!list_) return;
        const Key k = KeyOf(key);
        auto found = list_->index.find(k);
        if (found == list_->index.end()) return;
        // The newest equal pair; a destroyed component's pairs at the same address are passed over.
        const Orders& orders = found->second;
        size_t slot = orders.size();
        size_t position = 0;
        while (slot-- > 0) {
            position = PositionOf(*list_, orders[slot]);
            if (list_->entries[position].Equals(key)) break;
        }
        if (slot == static_cast<size_t>(-1)) return;

        List& list = Writable();   // the same positions, in a copy when a raise holds the list
        auto entry = list.index.find(k);
        if (entry->second.Erase(slot)) list.index.erase(entry);
        Subscriber& removed = list.entries[position];
        removed.removed = true;
        removed.component.Reset();
        --list.live;
        ++list.holes;
        if (list.holes > 16 && list.holes > list.live) {
            std::erase_if(list.entries, [](const Subscriber& s) { return s.removed; });
            list.holes = 0;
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
    uint64_t nextOrder_ = 0;
};
