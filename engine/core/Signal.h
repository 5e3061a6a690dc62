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
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Prefetch.h"
#include "engine/services/Log.h"

namespace engine {

// A subscription that ends itself: when it goes, so does its subscriber. It holds the signal weakly,
// so it may outlive the signal (an advert SDK replaced in a test, say) and then ends nothing.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<void> signal, void (*disconnect)(void*, uint64_t), uint64_t order)
        : signal_(std::move(signal)), disconnect_(disconnect), order_(order) {}
    ScopedConnection(ScopedConnection&& other) noexcept { *this = std::move(other); }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            signal_ = std::move(other.signal_);
            disconnect_ = std::exchange(other.disconnect_, nullptr);
            order_ = other.order_;
        }
        return *this;
    }
    // A copy connects nothing: a component copied from a template does not take its subscriptions.
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection& other) {
        if (this != &other) Disconnect();
        return *this;
    }
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (!disconnect_) return;
        if (std::shared_ptr<void> signal = signal_.lock()) disconnect_(signal.get(), order_);
        signal_.reset();
        disconnect_ = nullptr;
    }
    bool Connected() const { return disconnect_ && !signal_.expired(); }

private:
    std::weak_ptr<void> signal_;
    void (*disconnect_)(void*, uint64_t) = nullptr;
    uint64_t order_ = 0;
};

// The engine's one callback list: an ordered list of subscribers, copied on write while a raise
// holds it. A raise calls the subscribers present when it began, first subscribed first, so handlers
// that change the subscriptions while it runs affect later raises only. A handler that fails is
// logged under the signal's name and the others still run. Main thread only.
//
// A subscriber is a member function of an object (bound when compiling, Subscribe<&C::M>(obj), or
// as a member pointer), a free function, or a callable whose ScopedConnection ends it. Two object
// pairs are equal when they name the same object and the same handler. A component is held by
// handle: once destroyed its pair stays in the list but is skipped, and it equals no living pair.
template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    explicit Signal(const char* name = "signal") : core_(std::make_shared<Core>(name)) {}
    // Never copied by accident: a copy is asked for by name (Clone, CopyFrom).
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A new signal of the same name with the subscriptions that can be copied, in their order: every
    // pair (the same object and handler) and every callable kept as long as the signal (a copy of
    // it). A callable whose ScopedConnection ends it belongs to that connection and is left out. What
    // a template's button listens to goes with its copy.
    Signal Clone() const { return Signal(*this, CloneTag{}); }
    // Appends those same copies of other's subscriptions to this signal's.
    void CopyFrom(const Signal& other) {
        if (&other == this || !other.core_->list) return;
        // Held by the walk: a copy into this signal cannot change the list being read.
        const std::shared_ptr<List> list = other.core_->list;
        for (const Subscriber& s : list->entries) {
            if (s.removed) continue;
            if (s.thunk == &CallCallable) {
                const Held& held = *static_cast<const Held*>(s.target);
                if (held.kept && held.live) Add(held.fn, true);
                continue;
            }
            Subscriber copy = s;
            copy.order = 0;
            core_->Add(std::move(copy));
        }
    }
    // Drops every subscriber. A raise under way finishes over the list it began with.
    void Clear() { core_->list.reset(); }

    // A member function of an object; the handler may be declared in a base class of the object.
    template <class C, class M>
    void Subscribe(C* object, void (M::*handler)(Args...)) {
        core_->Add(Pair(object, handler));
    }
    // Removes the last pair equal to (object, handler); nothing when there is none.
    template <class C, class M>
    void Unsubscribe(C* object, void (M::*handler)(Args...)) {
        core_->RemoveLast(ProbeOf(object, handler));
    }
    // The same pair with the handler fixed when compiling, Subscribe<&Button::OnMoneyChanged>(this):
    // the raise calls it directly instead of through a member pointer, which a hundred buttons
    // hearing every paid cup notice. Equal to the pair of the other form.
    template <auto handler, class C>
    void Subscribe(C* object) {
        Subscriber s = Pair(object, handler);
        s.call = &CallDirect<typename MemberOf<decltype(handler)>::Class, handler>;
        core_->Add(std::move(s));
    }
    template <auto handler, class C>
    void Unsubscribe(C* object) {
        Unsubscribe(object, handler);
    }
    // A free or static function: a pair with no object.
    void Subscribe(void (*handler)(Args...)) { core_->Add(Pair(handler)); }
    void Unsubscribe(void (*handler)(Args...)) { core_->RemoveLast(ProbeOf(handler)); }
    // A callable kept as long as the signal, for listeners that never leave (a test's probe).
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void Subscribe(F&& callback) {
        Add(Callback(std::forward<F>(callback)), true);
    }
    // A callable kept until its connection ends (or the signal goes). Once ended it is not called
    // again, not even by a raise already under way: what it captured may be gone.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    [[nodiscard]] ScopedConnection Connect(F&& callback) {
        const uint64_t order = Add(Callback(std::forward<F>(callback)), false);
        return ScopedConnection(std::weak_ptr<void>(std::shared_ptr<void>(core_)), &Core::Disconnect, order);
    }

    void Raise(Args... args) const {
        const Core& core = *core_;
        if (!core.list || core.list->live == 0) return;
        // Holding the list keeps it as it is: an edit during the raise works on a copy.
        const std::shared_ptr<List> list = core.list;
        // A hundred buttons hear every paid cup: each one's object is fetched a few pairs ahead,
        // with the line before it, where the count that its handle check reads lives.
        constexpr size_t ahead = 4;
        const size_t n = list->entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + ahead < n) {
                const char* next = static_cast<const char*>(list->entries[i + ahead].target);
                Prefetch(next);
                Prefetch(next - 16);
            }
            const Subscriber& s = list->entries[i];
            if (s.removed) continue;
            Component* target = nullptr;
            if (s.isComponent) {
                target = s.component.Get();
                if (!target) continue;
            }
            try {
                s.call(s, args...);
            } catch (const std::exception& e) {
                core.LogFailure(target, e.what());
            } catch (...) {
                core.LogFailure(target, "unknown error");
            }
        }
    }

    // Subscribers in the list, destroyed ones included.
    size_t Count() const { return core_->list ? core_->list->live : 0; }
    const char* Name() const { return core_->name; }

private:
    struct Subscriber;
    // A connected callable, shared by every copy of the list: ending it reaches a raise's copy too.
    struct Held {
        Callback fn;
        bool live = true;
        bool kept = false;   // kept as long as the signal, not by a connection: a copy takes it
    };
    using Thunk = void (*)(const Subscriber&, Args...);
    using HandlerBytes = std::array<unsigned char, 16>;
    struct Subscriber {
        const void* object = nullptr;   // identity of the object; null for free functions
        void* target = nullptr;         // the object as the handler's class
        bool isComponent = false;
        bool removed = false;           // unsubscribed: a hole until the list is compacted
        Handle<Component> component;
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
    static uint64_t HashOf(const Subscriber& s) { return HashOf(Key{s.object, s.thunk, s.handlerBytes}); }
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
        // The connected callables, kept out of the entries (which a hundred buttons' raise walks):
        // an entry's target points at its own, which every copy of the list keeps alive.
        std::vector<std::shared_ptr<Held>> held;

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
        size_t PositionOf(uint64_t order) const {
            auto it = std::lower_bound(entries.begin(), entries.end(), order,
                                       [](const Subscriber& s, uint64_t o) { return s.order < o; });
            return static_cast<size_t>(it - entries.begin());
        }
    };

    // What the signal owns: the list, and what a connection reaches through its weak pointer.
    struct Core {
        explicit Core(const char* n) : name(n) {}
        const char* name;
        std::shared_ptr<List> list;
        uint64_t nextOrder = 0;

        uint64_t Add(Subscriber s, std::shared_ptr<Held> callable = nullptr) {
            List& l = Writable();
            s.order = nextOrder++;
            l.Index(HashOf(s), s.order);
            l.entries.push_back(std::move(s));
            ++l.live;
            if (callable) l.held.push_back(std::move(callable));
            return l.entries.back().order;
        }

        void RemoveLast(const Probe& probe) {
            if (!list || list->indexed == 0) return;
            // The newest equal pair; a destroyed component's pairs at the same address are passed over.
            const uint64_t hash = HashOf(probe.key);
            const std::vector<IndexSlot>& index = list->index;
            const size_t mask = index.size() - 1;
            size_t found = index.size();
            size_t position = 0;
            for (size_t i = static_cast<size_t>(hash) & mask; index[i].order != kFree; i = (i + 1) & mask) {
                if (index[i].hash != hash || (found != index.size() && index[i].order < index[found].order)) continue;
                const size_t at = list->PositionOf(index[i].order);
                if (Matches(list->entries[at], probe)) {
                    found = i;
                    position = at;
                }
            }
            if (found != index.size()) RemoveAt(found, position);
        }

        // Ends the subscription made with this order number, if it is still listed.
        static void Disconnect(void* self, uint64_t order) {
            Core& core = *static_cast<Core*>(self);
            if (!core.list) return;
            const List& l = *core.list;
            const size_t position = l.PositionOf(order);
            if (position == l.entries.size() || l.entries[position].order != order || l.entries[position].removed) return;
            const uint64_t hash = HashOf(l.entries[position]);
            const size_t mask = l.index.size() - 1;
            for (size_t i = static_cast<size_t>(hash) & mask; l.index[i].order != kFree; i = (i + 1) & mask) {
                if (l.index[i].order == order) {
                    core.RemoveAt(i, position);
                    return;
                }
            }
        }

        void RemoveAt(size_t slot, size_t position) {
            List& l = Writable();   // the same positions, in a copy when a raise holds the list
            l.Unindex(slot);
            Subscriber& removed = l.entries[position];
            removed.removed = true;
            removed.component.Reset();
            if (removed.thunk == &CallCallable) {
                // Not called again, not even by a raise that holds an older copy of the list.
                Held* callable = static_cast<Held*>(removed.target);
                callable->live = false;
                std::erase_if(l.held, [callable](const std::shared_ptr<Held>& h) { return h.get() == callable; });
            }
            --l.live;
            ++l.holes;
            // Holes cost every raise a test each: a hundred buttons that re-subscribed when enabled
            // left one each in the money list, read twice a frame.
            if (l.holes > 16 && l.holes * 2 > l.live) {
                std::erase_if(l.entries, [](const Subscriber& s) { return s.removed; });
                l.holes = 0;
            }
        }

        // The list to change in place. Everything runs on the main thread, so the only reader that
        // can hold the list is a raise in progress: then the change goes to a copy, and that raise
        // finishes over the list it read. Otherwise no copy is made, so cups that come and go stay cheap.
        List& Writable() {
            if (!list) {
                list = std::make_shared<List>();
            } else if (list.use_count() > 1) {
                list = std::make_shared<List>(*list);
            }
            return *list;
        }

        void LogFailure(Component* target, const char* what) const {
            std::string line = std::string(name) + " handler";
            if (target) line += " of " + target->TypeName();
            line += " failed: ";
            line += what;
            Log::Error(line);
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
    static void CallCallable(const Subscriber& s, Args... args) {
        const Held& held = *static_cast<const Held*>(s.target);
        if (held.live && held.fn) held.fn(args...);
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
        if constexpr (std::is_base_of_v<Component, C>) {
            p.isComponent = true;
            p.alive = !static_cast<Component*>(object)->IsDestroyed();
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
        if constexpr (std::is_base_of_v<Component, C>) {
            s.isComponent = true;
            s.component = Handle<Component>(static_cast<Component*>(object));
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

    struct CloneTag {};
    Signal(const Signal& other, CloneTag) : Signal(other.core_->name) { CopyFrom(other); }

    uint64_t Add(Callback callback, bool kept) {
        auto callable = std::make_shared<Held>(Held{std::move(callback), true, kept});
        Subscriber s;
        s.target = callable.get();
        s.thunk = &CallCallable;
        std::memcpy(s.handlerBytes.data(), &s.target, sizeof(s.target));   // unique: no probe equals it
        s.call = s.thunk;
        return core_->Add(std::move(s), std::move(callable));
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
