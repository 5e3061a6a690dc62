#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"
#include "engine/services/SoundService.h"

namespace engine {

// Every service of a run, installed and owned as one unit: the app, the simulator, the benchmarks
// and the tests each make one, hand it what they picked (a clock, a store, a back end's sound or
// advert SDK ...) and, when it goes, it puts back what each slot held before it and the host's
// switches (data folder, reachability, sound pause, package, developer mode) as it found them.
// A slot it never touched is left alone. Main-thread only, like the slots.
class Host {
public:
    Host();
    ~Host() { Restore(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Installs `service` (null empties the slot) for this host's lifetime; the host keeps it alive.
    template <class T>
    T* Install(std::shared_ptr<T> service) {
        T* installed = service.get();
        Remember<T>();
        if constexpr (std::is_same_v<T, SoundService>) {
            // A new sound service reads the host's pause when it arrives.
            SoundService::Install(std::move(service));
        } else if constexpr (std::is_same_v<T, LogSink>) {
            // Other threads may be logging: the sink changes under the log's own lock.
            Log::SetSink(std::move(service));
        } else {
            ServiceSlot<T>::Install(std::move(service));
        }
        return installed;
    }
    // An instance that someone else owns and that outlives this host's use of it.
    template <class T>
    T& Install(T& service) {
        Install<T>(ServiceSlot<T>::Unowned(&service));
        return service;
    }
    // Empties the slot for this host's lifetime, e.g. a scene made elsewhere.
    template <class T>
    void Clear() {
        Install<T>(std::shared_ptr<T>());
    }

    // The host's switches as a fresh start has them: network up, sound on, developer mode off.
    void ResetSwitches();

    // Puts back every slot and switch as found, newest install first; the host keeps nothing.
    // Runs when the host goes; call it earlier where the services must go before other parts.
    void Restore();

private:
    template <class T>
    void Remember() {
        for (const auto& slot : slots_) {
            if (slot.type == std::type_index(typeid(T))) return;   // the first install found the original
        }
        std::shared_ptr<T> found;
        if constexpr (std::is_same_v<T, LogSink>) {
            found = Log::SetSink(nullptr);
            Log::SetSink(found);
        } else {
            found = ServiceSlot<T>::Install(nullptr);
            ServiceSlot<T>::Install(found);
        }
        slots_.push_back({std::type_index(typeid(T)), [found]() mutable {
                              if constexpr (std::is_same_v<T, SoundService>) {
                                  SoundService::Install(std::move(found));
                              } else if constexpr (std::is_same_v<T, LogSink>) {
                                  Log::SetSink(std::move(found));
                              } else {
                                  ServiceSlot<T>::Install(std::move(found));
                              }
                          }});
    }

    struct Slot {
        std::type_index type;
        std::function<void()> putBack;
    };
    struct Switches {
        std::string dataFolder;
        bool network = true;
        bool soundPaused = false;
        bool developer = false;
        std::string package;
    };
    std::vector<Slot> slots_;
    Switches found_;
    bool restored_ = false;
};

}  // namespace engine
