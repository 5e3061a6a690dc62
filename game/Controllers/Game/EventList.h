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
        RemoveLast(ProbeOf(object, handler));
    }
    // The same pair with the handler fixed when compiling, Subscribe<&Button::OnMoneyChanged>(this):
    // the raise calls it directly instead of through a member pointer, which a hundred buttons
    // hearing every paid cup notice. Equal to the pair of the other form.
    template <auto handler, class C>
    void Subscribe(C* object) {
        Subscriber s = Pair(object, handler);
        s.call = &CallDirect<typename MemberOf<decltype(handler)>::Class, handler>;
        Add(std::move(s));
    }
    template <auto handler, class C>
    void Unsubscribe(C* object) {
        Unsubscribe(object, handler);
    }
    // A free or static function: a pair with no object.
    void Subscribe(void (*handler)(Args...)) { Add(Pair(handler)); }
    void Unsubscribe(void (*handler)(Args...)) { RemoveLast(ProbeOf(handler)); }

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
                s.call(s, args...);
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
        Thunk call = nullptr;           // what the raise calls: thunk, or one for this handler alone
        uint64_t order = 0;             // rises with every subscription: the list is sorted by it
    };
    // What makes two pairs equal, short of the liveness of their components.
    struct Key {
        const void* object = nullptr;
        Thunk thunk = nullptr;
        HandlerBytes handlerBytes{};
    };
    // The pair an unsubscribe names: its key, and whether its component still lives. Made without a
    // handle, which would cost a cup two atomic count changes per unsubscribe.
    struct Probe {
        Key key;
        bool isComponent = false;
        bool alive = true;
    };
    static bool Matches(const Subscriber& s, const Probe& p) {
        if (s.object != p.key.object || s.thunk != p.key.thunk || s.handlerBytes != p.key.handlerBytes) return false;
        // A destroyed component's pair is not the pair of whatever lives at its address now.
        return !s.isComponent || (p.alive && s.component);
    }
    // The key is four machine words: mixed as words, not hashed byte by byte as a string.
    static uint64_t Mix(uint64_t h, uint64_t word) { return h ^ (word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
    static uint64_t HashOf(const Key& k) {
        uint64_t words[2];
        static_assert(sizeof(words) == sizeof(HandlerBytes));
        std::memcpy(words, k.handlerBytes.data(), sizeof(words));
        uint64_t h = reinterpret_cast<uintptr_t>(k.object);
        h = Mix(h, reinterpret_cast<uintptr_t>(k.thunk));
        h = Mix(h, words[0]);
        h = Mix(h, words[1]);
        h *= 0x9e3779b97f4a7c15ull;   // spreads the aligned, zero low bits of the addresses
        return h ^ (h >> 32);
    }
    // One subscription still listed, by the hash of its pair. The index is an open-addressed table
    // (linear probing; a removal shifts the rest of its run back), so subscribing needs no node of
    // its own and a cup that comes and goes allocates nothing here once the table has grown.
    static constexpr uint64_t kFree = ~uint64_t{0};
    struct IndexSlot {
        uint64_t hash = 0;
        uint64_t order = kFree;
    };
    struct List {
        std::vector<Subscriber> entries;
        std::vector<IndexSlot> index;   // a power of two long, at most half full
        size_t indexed = 0;
        size_t live = 0;
        size_t holes = 0;

        void Index(uint64_t hash, uint64_t order) {
            if ((indexed + 1) * 2 > index.size()) Regrow();
            Place(hash, order);
            ++indexed;
        }
        void Place(uint64_t hash, uint64_t order) {
            const size_t mask = index.size() - 1;
            size_t i = static_cast<size_t>(hash) & mask;
            while (index[i].order != kFree) i = (i + 1) & mask;
            index[i] = {hash, order};
        }
        void Regrow() {
            std::vector<IndexSlot> old = std::move(index);
            index.assign(std::max<size_t>(16, old.size() * 2), IndexSlot{});
            for (const IndexSlot& slot : old) {
                if (slot.order != kFree) Place(slot.hash, slot.order);
            }
        }
        void Unindex(size_t at) {
            const size_t mask = index.size() - 1;
            size_t hole = at;
            for (size_t j = (at + 1) & mask; index[j].order != kFree; j = (j + 1) & mask) {
                // A slot may fill the hole when the hole lies between its home and where it sits.
                const size_t home = static_cast<size_t>(index[j].hash) & mask;
                if (((j - home) & mask) >= ((j - hole) & mask)) {
                    index[hole] = index[j];
                    hole = j;
                }
            }
            index[hole] = IndexSlot{};
            --indexed;
        }
    };

    template <class T>
    struct MemberOf;
    template <class M>
    struct MemberOf<void (M::*)(Args...)> {
        using Class = M;
    };
    template <class M, auto handler>
    static void CallDirect(const Subscriber& s, Args... args) {
        (static_cast<M*>(s.target)->*handler)(args...);
    }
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
    static Probe ProbeOf(C* object, void (M::*handler)(Args...)) {
        static_assert(std::is_base_of_v<M, C> || std::is_same_v<M, C>, "the handler must belong to the object");
        static_assert(sizeof(handler) <= sizeof(HandlerBytes));
        Probe p;
        if constexpr (std::is_polymorphic_v<C>) {
            p.key.object = dynamic_cast<const void*>(object);
        } else {
            p.key.object = static_cast<const void*>(object);
        }
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            p.isComponent = true;
            p.alive = !static_cast<engine::Component*>(object)->IsDestroyed();
        }
        p.key.thunk = &CallMember<M>;
        std::memcpy(p.key.handlerBytes.data(), &handler, sizeof(handler));
        return p;
    }

    static Probe ProbeOf(void (*handler)(Args...)) {
        static_assert(sizeof(handler) <= sizeof(HandlerBytes));
        Probe p;
        p.key.thunk = &CallFree;
        std::memcpy(p.key.handlerBytes.data(), &handler, sizeof(handler));
        return p;
    }

    template <class C, class M>
    static Subscriber Pair(C* object, void (M::*handler)(Args...)) {
        const Probe p = ProbeOf(object, handler);
        Subscriber s;
        s.object = p.key.object;
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            s.isComponent = true;
            s.component = engine::Handle<engine::Component>(static_cast<engine::Component*>(object));
        }
        M* target = object;
        s.target = target;
        s.thunk = p.key.thunk;
        s.handlerBytes = p.key.handlerBytes;
        s.call = s.thunk;
        return s;
    }

    static Subscriber Pair(void (*handler)(Args...)) {
        const Probe p = ProbeOf(handler);
        Subscriber s;
        s.thunk = p.key.thunk;
        s.handlerBytes = p.key.handlerBytes;
        s.call = s.thunk;
        return s;
    }

    void Add(Subscriber s) {
        List& list = Writable();
        s.order = nextOrder_++;
        list.Index(HashOf(Key{s.object, s.thunk, s.handlerBytes}), s.order);
        list.entries.push_back(std::move(s));
        ++list.live;
    }

    static size_t PositionOf(const List& list, uint64_t order) {
        auto it = std::lower_bound(list.entries.begin(), list.entries.end(), order,
                                   [](const Subscriber& s, uint64_t o) { return s.order < o; });
        return static_cast<size_t>(it - list.entries.begin());
    }

    void RemoveLast(const Probe& probe) {
        if (!list_ || list_->indexed == 0) return;
        // The newest equal pair; a destroyed component's pairs at the same address are passed over.
        const uint64_t hash = HashOf(probe.key);
        const std::vector<IndexSlot>& index = list_->index;
        const size_t mask = index.size() - 1;
        size_t found = index.size();
        size_t position = 0;
        for (size_t i = static_cast<size_t>(hash) & mask; index[i].order != kFree; i = (i + 1) & mask) {
            if (index[i].hash != hash || (found != index.size() && index[i].order < index[found].order)) continue;
            const size_t at = PositionOf(*list_, index[i].order);
            if (Matches(list_->entries[at], probe)) {
                found = i;
                position = at;
            }
        }
        if (found == index.size()) return;

        List& list = Writable();   // the same positions, in a copy when a raise holds the list
        list.Unindex(found);
        Subscriber& removed = list.entries[position];
        removed.removed = true;
        removed.component.Reset();
        --list.live;
        ++list.holes;
        // Holes cost every raise a test each: a hundred buttons that re-subscribed when enabled left
        // one each in the money list, read twice a frame.
        if (list.holes > 16 && list.holes * 2 > list.live) {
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
