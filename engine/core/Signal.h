#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks that a service raises: what a platform SDK's C#-style events become here.
// Subscribe returns an id for Unsubscribe. A raise calls the callbacks subscribed when it began, in
// subscription order; one unsubscribed during the raise is not called after that. Main thread only.
template <class... Args>
class Signal {
public:
    using Id = uint64_t;
    using Callback = std::function<void(Args...)>;

    Id Subscribe(Callback callback) {
        const Id id = ++lastId_;
        slots_.push_back({id, std::move(callback)});
        return id;
    }

    void Unsubscribe(Id id) {
        for (auto& slot : slots_)
            if (slot.id == id) slot.id = 0;
        if (raising_ == 0) Compact();
    }

    // A callback that throws ends the raise; the exception goes to the caller.
    void Raise(Args... args) {
        RaiseScope scope(*this);
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            if (slots_[i].id == 0) continue;
            Callback callback = slots_[i].callback;  // a copy: the callback may unsubscribe itself
            callback(args...);
        }
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& slot : slots_) n += slot.id != 0;
        return n;
    }

    void Clear() {
        for (auto& slot : slots_) slot.id = 0;
        if (raising_ == 0) Compact();
    }

private:
    struct Slot {
        Id id;
        Callback callback;
    };
    // Counts nested raises, and compacts after the outermost one however it ends.
    class RaiseScope {
    public:
        explicit RaiseScope(Signal& s) : s_(s) { ++s_.raising_; }
        ~RaiseScope() {
            if (--s_.raising_ == 0) s_.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Signal& s_;
    };
    void Compact() { std::erase_if(slots_, [](const Slot& s) { return s.id == 0; }); }

    std::vector<Slot> slots_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
