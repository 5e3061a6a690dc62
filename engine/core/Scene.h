#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

// Frame timing of a scene. deltaTime is scaled by timeScale; timeScale 0 pauses game time and
// fixed steps.
struct FrameTime {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    double time = 0;            // game time
    double unscaledTime = 0;
    int64_t frameCount = 0;
    double fixedAccumulator = 0;
};

// The running scene: the object tree, the frame loop and the tasks. One frame:
// input phase; I/O phase; fixed steps; pending Starts; Update; tasks waiting a frame, then tasks whose waits
// have ended; LateUpdate (animation); render phase; end-of-frame destruction.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game code talks to (the one created last, or made current).
    // Inline: game code reaches it on every Time read, several times per cup a frame.
    static Scene* Current() { return ServiceSlot<Scene>::Get(); }
    void MakeCurrent();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A dormant tree outside the scene: it never runs; Instantiate copies it.
    static std::shared_ptr<GameObject> CreateTemplate(std::string name);
    static GameObject& CreateChild(GameObject& parent, std::string name);

    // Copies a tree with its components' field values under parent (null: a root), then runs the
    // hooks of its active objects.
    GameObject& Instantiate(const GameObject& original, GameObject* parent);
    // Destroys at the end of the frame, or after delaySeconds of game time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void DestroyImmediate(GameObject& object);

    // Scene start: Awake (and OnEnable) for every active object, then every Start.
    void Start();
    bool started() const { return started_; }
    // Runs one frame of the given real duration.
    void Step(float frameSeconds);

    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool paused);

    const ObjectList& Roots() const { return roots_; }
    GameObject* FindByPath(std::string_view path) const;
    template <class T>
    T* FindObjectOfType() const;

    // State that code above the engine keeps per scene behind static entry points (the game's event
    // lists), so two scenes in one process never share it. One value per key, made on first use by
    // make(); it outlives the scene's objects, whose OnDestroy may still reach it.
    template <class T, class Make>
    T& Local(const void* key, Make&& make);
    // The value made for key, or null.
    template <class T>
    T* FindLocal(const void* key) const;

    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }
    // Moves on each time an object or component of the scene is marked destroyed (nothing is freed
    // before that): code keeping raw pointers to objects it found may trust them while it stays put.
    uint64_t destructions() const { return destructions_; }
    TaskScheduler& tasks() { return tasks_; }

    // Phases that the host fills: input comes first in a frame, rendering after the tasks.
    std::function<void()> inputPhase;
    std::function<void()> renderPhase;

    // The I/O phase, right after input and before the fixed steps and Update: pollers of work that
    // finishes outside the frame (web requests, video frames, sound) hand it over on the main thread,
    // in the order they were added. A poller that throws is logged; the others still run.
    using IoPollId = uint64_t;
    IoPollId AddIoPoll(std::function<void()> poll);
    // Safe from inside a poller; an unknown id is ignored.
    void RemoveIoPoll(IoPollId id);

    // Used by objects and components.
    void OnBecameActive(GameObject& object);
    void OnBecameInactive(GameObject& object);
    void OnComponentAdded(Component& c);
    void OnComponentEnabled(Component& c, bool enabled);

private:
    friend class GameObject;
    // Calls a hook, logging what it throws. The hook is a template argument, so each call site makes
    // a plain virtual call, not a call through a member pointer.
    template <void (Component::*Hook)()>
    void Invoke(Component& c, const char* hookName);
    static void LogHookError(const Component& c, const char* hookName, const std::exception& e);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunPendingStarts();
    template <void (Component::*Hook)()>
    void RunUpdates(std::vector<Component*>& list, const char* name);
    void RunDestruction();
    void RunIoPhase();
    void Unregister(Component& c);
    static std::shared_ptr<GameObject> NewObject(std::string name);
    std::shared_ptr<GameObject> CloneTree(const GameObject& src, GameObject* parent);
    template <class Fn>
    void ForEachActiveComponent(Fn&& fn);

    struct LocalSlot {
        const void* key;
        std::shared_ptr<void> value;
    };
    // First member, so destroyed last.
    std::vector<LocalSlot> locals_;
    ObjectList roots_;
    std::vector<Component*> updateList_;
    std::vector<Component*> fixedList_;
    std::vector<Component*> lateList_;
    bool listHoles_ = false;   // some list has an emptied place
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<GameObject>> destroyQueue_;
    struct Delayed {
        Handle<GameObject> object;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    double nextDelayedAt_ = std::numeric_limits<double>::infinity();   // the earliest due time above
    std::vector<std::shared_ptr<GameObject>> graveyard_;   // kept alive to the frame's end
    std::vector<GameObject*> destroyStack_;   // DestroyImmediate's walk, kept for its capacity
    struct IoPoll {
        IoPollId id;
        std::function<void()> poll;   // empty once removed, until the phase compacts the list
    };
    std::vector<IoPoll> ioPolls_;
    IoPollId nextIoPollId_ = 1;
    FrameTime time_;
    uint64_t destructions_ = 0;
    TaskScheduler tasks_;
    bool started_ = false;
};

template <class T>
T* Scene::FindLocal(const void* key) const {
    for (const LocalSlot& slot : locals_) {
        if (slot.key == key) return static_cast<T*>(slot.value.get());
    }
    return nullptr;
}

template <class T, class Make>
T& Scene::Local(const void* key, Make&& make) {
    if (T* found = FindLocal<T>(key)) return *found;
    std::shared_ptr<T> value = make();
    T& ref = *value;
    locals_.push_back({key, std::move(value)});
    return ref;
}

template <class T>
T* Scene::FindObjectOfType() const {
    for (const auto& r : roots_) {
        if (T* t = r->GetComponentInChildren<T>(false)) return t;
    }
    return nullptr;
}

// Game-time accessors for game code (the current scene's frame time).
// Inline, one load of the running scene away: the cups read them every frame.
class Time {
public:
    static float deltaTime() { return Current().deltaTime; }
    static float unscaledDeltaTime() { return Current().unscaledDeltaTime; }
    static float fixedDeltaTime() { return Current().fixedDeltaTime; }
    static float timeScale() { return Current().timeScale; }
    static void SetTimeScale(float scale);
    static double time() { return Current().time; }
    static int64_t frameCount() { return Current().frameCount; }

private:
    // The running scene's, or the defaults outside any scene.
    static const FrameTime& Current() {
        static constexpr FrameTime none{};
        const Scene* s = Scene::Current();
        return s ? s->time() : none;
    }
};

// Packaged templates by path ("CoffeeCups/Resource1"), in the installed registry.
class Resources {
public:
    static void Register(std::string path, std::shared_ptr<GameObject> original);
    // Null when nothing is registered under the path.
    static GameObject* Load(std::string_view path);

    // The installed registry (an empty one unless replaced); tests install their own.
    static Resources& Current();
    static std::shared_ptr<Resources> Install(std::shared_ptr<Resources> registry);

private:
    std::map<std::string, std::shared_ptr<GameObject>, std::less<>> templates_;
};

}  // namespace engine
