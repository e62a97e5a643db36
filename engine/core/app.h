// App: the whole engine state of one running game: objects, time, routines, preference store,
// resources, type registry, log, random, layers, and the systems (physics, rendering, audio,
// input, services) that modules add. There are no process globals: two Apps can run in one
// process. App::Current() names the App whose code is running on this thread; every entry point
// that runs game code sets it for its duration.
//
// One frame: input is sampled; physics steps while the scaled time owed covers fixedDeltaTime
// (FixedUpdate, the step, contacts, routines waiting for the step); Start for new components,
// Update, routines, Start for components that arrived in them, LateUpdate; presentation; end-of-frame routines, deferred destroys, a
// requested scene load, and the preference store's write of this frame's changes.
//
// Guarantees: the callback order of ENGINE.md's rules (pinned by tests/engine/core); per-callback
// lists, so a component pays only for the callbacks it overrides, and leaving or joining a list is
// O(1); a frame allocates nothing in steady state; destroyed objects leave the look-ups at once
// and are freed at the end of the frame.
// Not done here: no threads (an App and its objects belong to one thread at a time); exceptions
// thrown by callbacks are not caught (routines catch theirs); object ids are unique per App, not
// across Apps.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/instances.h"
#include "engine/core/type_table.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"

namespace pw {

// A part of the engine that takes part in the frame (physics, rendering, audio, input, ...).
class AppSystem {
public:
    virtual ~AppSystem() = default;
    virtual void OnFrameBegin() {}           // sample input
    virtual void OnFixedStep(float dt) {}    // after FixedUpdate: the physics step and its callbacks
    virtual void OnPresent() {}              // after LateUpdate: visibility, drawing, sound
    virtual void OnFrameEnd() {}             // after the end-of-frame work
    virtual void OnSceneUnloaded() {}        // the old scene's objects are gone
    virtual void OnQuit() {}
};

// Where scenes come from (the content loader).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Exists(App& app, const std::string& name) = 0;
    // Creates the scene's objects inside a load batch; false with an error line on failure.
    virtual bool Load(App& app, const std::string& name) = 0;
};

struct AppOptions {
    std::string contentDir;             // "" : the embedded default content
    std::string prefsPath = ":memory:";
    float fps = 60.0f;
    uint64_t seed = 1;
    bool debugBuild = false;
    bool logToStderr = true;
    bool logToMemory = false;
    std::string logFile;
};

class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();
    // Makes this App current for the scope's life.
    class Scope {
    public:
        explicit Scope(App& app);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    private:
        App* previous_;
        Logger* previousLog_;
    };

    const AppOptions& Options() const { return options_; }
    // The slots of this App's objects, which their Refs hold.
    ObjectSlots& Slots() { return slots_; }
    Logger& GetLog() { return log_; }
    TimeState& GetTime() { return time_; }
    const TimeState& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    RoutineScheduler::Clock Clock() const;
    TypeRegistry& Types() { return types_; }
    PreferenceStore& Prefs() { return prefs_; }
    Resources& GetResources() { return resources_; }
    LayerTable& Layers() { return layers_; }
    Random& GetRandom() { return random_; }
    // The App's single instances by type (see instances.h).
    InstanceTable& Instances() { return instances_; }
    const InstanceTable& Instances() const { return instances_; }
    uint64_t NextInstanceId() { return nextInstanceId_++; }
    // Changes whenever a transform of this App changes its local pose or its parent (so any world
    // pose may have moved); equal values mean no transform moved in between. Caches of values
    // derived from many world poses (the physics world's copy of the scene) compare it.
    uint64_t PoseEpoch() const { return poseEpoch_; }
    void NotePoseChange() { ++poseEpoch_; }
    // Changes whenever an object of this App is shown or hidden, re-parented or destroyed: the
    // active-in-hierarchy flags that objects cache are good while it holds.
    uint64_t HierarchyEpoch() const { return hierarchyEpoch_; }
    void NoteHierarchyChange() { ++hierarchyEpoch_; }
    void NoteParenting() {
        ++parentingEpoch_;
        ++hierarchyEpoch_;
    }
    // Changes whenever a transform of this App takes another parent (which also moves the
    // hierarchy epoch): which transforms lie below which holds while it does, objects made and
    // destroyed aside.
    uint64_t ParentingEpoch() const { return parentingEpoch_; }
    // Moves on whenever a component is added to or destroyed on any object (each object's own
    // ComponentsVersion moves with it).
    uint64_t ComponentsEpoch() const { return componentsEpoch_; }
    void NoteComponentsChange() { ++componentsEpoch_; }

    // ---- systems ----
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemIndex_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        AppSystem* const* found = systemIndex_.Find(typeid(T), TypeTable<AppSystem*>::HintFor<T>());
        return found ? static_cast<T*>(*found) : nullptr;
    }

    // ---- objects ----
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template: a resource object tree that is never awoken nor found.
    GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);
    // Copies an object tree (a template or a scene object) into the scene, named "<name>(Clone)".
    // References that pointed inside the original point inside the copy; others are kept. The
    // copy's Awake and OnEnable have run when this returns (inside a load batch they run when
    // the batch ends, with the rest of the scene).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Destroys at the end of the frame (or after `delaySeconds` of scaled time).
    void Destroy(Object* object, float delaySeconds = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject& object);

    // A load batch: objects created inside it are awoken together when the outermost ends.
    void BeginBatch();
    void EndBatch();

    // ---- look-up (scene objects only; active ones unless said) ----
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (IsLive(*o, includeInactive))
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (IsLive(*o, includeInactive))
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    std::vector<GameObject*> AllSceneObjects(bool includeInactive) const;

    // ---- scenes ----
    void SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* GetSceneSource() const { return sceneSource_.get(); }
    // Asks for a scene; it loads at the end of the frame. False (with an error) for a missing one.
    bool LoadScene(const std::string& name);
    // Loads at once (start-up and tests); false with an error for a missing scene.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
    void RemoveSceneLoadedListener(int id);

    // ---- the loop ----
    void Frame();
    void RunFrames(int64_t frames);
    // Runs frames until `seconds` of real time have passed, or a quit.
    void RunFor(double seconds);
    // Runs frames until pred is true; false when maxFrames ran out first.
    bool RunUntil(const std::function<bool()>& pred, int64_t maxFrames);
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // The platform's quit: OnApplicationQuit to every component, then the last preference write.
    void Shutdown();

    // ---- engine internals used by GameObject and Component ----
    void OnComponentAdded(GameObject& go, Component& c);
    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go, bool stopRoutines = true);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

private:
    // The per-callback lists. A component knows its slot in each, so that leaving a list is O(1);
    // a left slot holds null until the list is compacted (never while it is being run).
    enum ListKind { kUpdateList, kLateUpdateList, kFixedUpdateList, kStartList, kListCount };
    bool IsLive(const GameObject& o, bool includeInactive) const;
    void RunPendingStarts();
    void RunList(ListKind kind, void (Component::*fn)());
    void AddToList(ListKind kind, Component& c);
    void RemoveFromList(ListKind kind, Component& c);
    void CompactList(ListKind kind);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void DoSceneLoad(const std::string& name);
    GameObject* CloneTree(const GameObject& src, Transform* parent, bool root,
                          std::unordered_map<const Object*, Object*>& map);
    GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
    GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);

    ObjectSlots slots_;  // first: it outlives every object and Ref the App holds
    AppOptions options_;
    Logger log_;
    TimeState time_;
    TypeRegistry types_;
    LayerTable layers_;
    Random random_;
    PreferenceStore prefs_;
    Resources resources_;
    RoutineScheduler routines_;
    // The walk of Activate/DeactivateTree: kept between calls so that showing and hiding an
    // object allocates nothing once it has grown; a walk started inside another takes its own.
    std::vector<Ref<GameObject>> treeWalk_;
    int treeWalkDepth_ = 0;
    InstanceTable instances_;
    uint64_t nextInstanceId_ = 1;

    std::vector<std::unique_ptr<AppSystem>> systems_;
    uint64_t poseEpoch_ = 1;
    uint64_t hierarchyEpoch_ = 1;
    uint64_t parentingEpoch_ = 1;
    uint64_t componentsEpoch_ = 1;
    TypeTable<AppSystem*> systemIndex_;
    std::unique_ptr<SceneSource> sceneSource_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;     // freed at the end of the frame
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::array<std::vector<Component*>, kListCount> lists_;
    std::array<size_t, kListCount> listHoles_{};
    bool objectsDied_ = false;                         // objects_ holds destroyed objects
    std::vector<Ref<GameObject>> deadComponentOwners_;  // objects that hold destroyed components
    std::vector<Ref<Object>> destroyQueue_;
    struct TimedDestroy { Ref<Object> target; double at; };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::vector<GameObject*>> batches_;

    std::string activeScene_;
    std::string pendingScene_;
    bool sceneRequested_ = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
    int nextListener_ = 1;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    int listDepth_ = 0;
};

// Short forms for game code: they act on the current App.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
double Now();             // scaled time since start
double UnscaledTime();
double RealtimeSinceStartup();
double TimeSinceLevelLoad();
float TimeScale();
void SetTimeScale(float scale);
int64_t FrameCount();
}  // namespace Time

// The current App's single instance of T, or null (for the game's `Instance()` accessors).
template <class T>
T* InstanceOf() {
    App* app = App::Current();
    return app ? app->Instances().Get<T>().Get() : nullptr;
}

GameObject* Find(std::string_view nameOrPath);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(Object* object, float delaySeconds = 0);
PreferenceStore& Prefs();

}  // namespace pw
