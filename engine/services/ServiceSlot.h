#pragma once
#include <memory>
#include <utility>

namespace engine {

// The current instance of one kind of service: what game code reaches through a static entry
// point (Clock::Current(), Scene::Current() ...). The host installs it, tests replace it for a
// scope. Main-thread only, like everything the game calls.
template <class T>
class ServiceSlot {
public:
    // The installed instance, or null.
    static T* Get() { return instance_.get(); }

    // The installed instance; a new Default is installed first when the slot is empty.
    template <class Default>
    static T& GetOrInstall() {
        if (!instance_) instance_ = std::make_shared<Default>();
        return *instance_;
    }

    // Installs `instance` (null empties the slot) and returns the one it replaces.
    static std::shared_ptr<T> Install(std::shared_ptr<T> instance) {
        return std::exchange(instance_, std::move(instance));
    }

    // An instance that someone else owns (a scene, a window): the slot never keeps it alive.
    static std::shared_ptr<T> Unowned(T* instance) { return std::shared_ptr<T>(std::shared_ptr<T>(), instance); }

    // Empties the slot if it holds `instance`: for an instance that is going away.
    static void Release(const T* instance) {
        if (instance_.get() == instance) instance_.reset();
    }

    // Installs an instance for the lifetime of the object, then puts back the one it replaced.
    class Scoped {
    public:
        explicit Scoped(std::shared_ptr<T> instance) : previous_(Install(std::move(instance))) {}
        explicit Scoped(T& instance) : Scoped(Unowned(&instance)) {}
        ~Scoped() { Install(std::move(previous_)); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        std::shared_ptr<T> previous_;
    };

private:
    static inline std::shared_ptr<T> instance_;
};

}  // namespace engine
