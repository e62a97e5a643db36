/*
 * Carries game objects through their lives inside one App: they are created, woken, driven frame
 * by frame through per-callback lists, destroyed in stages and at last freed. Frame is the hub: it
 * advances the clock, runs starts, fixed steps, updates and routines in a set order, and then
 * applies the destroys and the scene load that game code asked for meanwhile. Callbacks may
 * create, hide or destroy objects at almost any point, so list slots are nulled rather than
 * erased, and dead objects wait in graveyards until the frame ends. Code that calls into the game
 * first makes its App and logger current through Scope.
 */
#include "engine/core/app.h"

#include <algorithm>

namespace pw {

namespace {
// One pointer per thread, so Apps that run on different threads do not disturb each other.
thread_local App* currentApp = nullptr;
}

App* App::Current() { return currentApp; }

// Saves the App and the logger together, since log calls made by game code go to the current
// logger. Scopes nest, and each must end before the one around it so that the right pair comes
// back.
App::Scope::Scope(App& app) : previous_(currentApp), previousLog_(Logger::Current()) {
    currentApp = &app;
    Logger::SetCurrent(&app.log_);
}

App::Scope::~Scope() {
    currentApp = previous_;
    Logger::SetCurrent(previousLog_);
}

TypeRegistry& TypesOf(App& app) { return app.Types(); }

// The new App stays current after construction, because the pointer is set directly and not
// through a Scope. A second App built on the same thread therefore takes over until a Scope or
// another App changes that.
App::App(AppOptions options) : options_(std::move(options)), random_(options_.seed), resources_(*this) {
    currentApp = this;
    Logger::SetCurrent(&log_);
    // The stderr and memory outputs are set before the file is opened, so a failure to open it can
    // be reported through them.
    log_.SetStderr(options_.logToStderr);
    log_.SetMemory(options_.logToMemory);
    log_.SetDebugBuild(options_.debugBuild);
    if (!options_.logFile.empty() && !log_.OpenFile(options_.logFile))
        Log::Error("Log: cannot open the log file " + options_.logFile);
    // An fps of 50 gives frames of 0.02 s; zero or a negative value falls back to 1/60 s instead
    // of dividing by it.
    time_.frameSeconds = options_.fps > 0 ? 1.0f / options_.fps : 1.0f / 60.0f;
    PW_TYPE(types_, Transform);
    prefs_.Open(options_.prefsPath);
}

App::~App() {
    {
        // The App is current during teardown, so callbacks run by Shutdown can reach it. Dead
        // objects and components are freed before the systems, which their destructors may still
        // use.
        Scope scope(*this);
        Shutdown();
        routines_.StopAll();
        graveyard_.clear();
        componentGraveyard_.clear();
        systems_.clear();
        systemIndex_.Clear();
    }
    // The Scope above has just put back the earlier pointer, which may be this same App. It is
    // cleared here so that it does not dangle.
    if (currentApp == this) currentApp = nullptr;
    if (Logger::Current() == &log_) Logger::SetCurrent(nullptr);
}

// A copy of the times as they stand now; Frame takes a fresh one for each routine phase because
// the values move between phases.
RoutineScheduler::Clock App::Clock() const {
    return {time_.time, time_.unscaledTime, time_.frameCount, time_.fixedStepCount};
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& App::NewObject(std::string name, Transform* parent, bool isTemplate) {
    Scope scope(*this);  // the object and its Transform take their ids from this App
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *go;
    // A child of a template is itself a template whatever the caller passed, which keeps a whole
    // template tree out of waking and look-up.
    ref.template_ = isTemplate || (parent && parent->GetGameObject().template_);
    if (parent) {
        ref.transform_->parent_ = parent;
        parent->children_.push_back(ref.transform_);
    }
    // The flag makes OnComponentAdded hold back Awake; EndBatch clears it and wakes the object
    // with the rest of its batch.
    if (!batches_.empty()) {
        ref.inBatch_ = true;
        batches_.back().push_back(&ref);
    }
    // New objects go at the end, so the look-ups, which walk this list from the front, prefer the
    // oldest match.
    objects_.push_back(std::move(go));
    return ref;
}

GameObject& App::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

GameObject& App::CreateTemplate(std::string name, Transform* parent) { return NewObject(std::move(name), parent, true); }

void App::BeginBatch() { batches_.emplace_back(); }

void App::EndBatch() {
    if (batches_.empty()) return;
    // The batch is taken off the stack before anything wakes, so objects created by an Awake do
    // not join it and wake on their own.
    std::vector<GameObject*> made = std::move(batches_.back());
    batches_.pop_back();
    if (!batches_.empty()) {
        // An inner batch (a template instance inside a scene load) wakes with the outer one.
        auto& outer = batches_.back();
        outer.insert(outer.end(), made.begin(), made.end());
        return;
    }
    // The batch's roots (objects whose parent is not in the batch) wake their trees; found while
    // the batch flags are still set.
    std::vector<Ref<GameObject>> roots;
    // If a batch made A, B under A, and C under an object from outside the batch, the roots are A
    // and C; B is reached through A. Held as Refs, since the Awake of one root may destroy a later
    // one.
    for (GameObject* g : made) {
        Transform* p = g->transform_->Parent();
        if (!g->IsDestroyed() && !(p && p->GetGameObject().inBatch_)) roots.emplace_back(g);
    }
    // Cleared before the first Awake, because a component added to an object whose flag is still
    // set would not be woken by OnComponentAdded.
    for (GameObject* g : made) g->inBatch_ = false;
    Scope scope(*this);
    for (auto& r : roots)
        if (GameObject* g = r.Get(); g && g->ActiveInHierarchy()) ActivateTree(*g);
}

void App::OnComponentAdded(GameObject& go, Component& c) {
    // Components skipped here get their Awake later, from ActivateTree, when the batch ends or the
    // object is shown. Those of templates are not woken.
    if (go.template_ || go.inBatch_ || !go.ActiveInHierarchy()) return;
    Scope scope(*this);
    // Set before the call, so that an Awake which hides and shows its own object does not get a
    // second Awake.
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed or disabled the component or hidden its object, so each condition
    // is tested afresh.
    if (!c.IsDestroyed() && c.IsEnabled() && go.ActiveInHierarchy()) EnableComponent(c);
}

void App::EnableComponent(Component& c) {
    // enabledCalled_ pairs the callbacks: a second enable does nothing until DisableComponent has
    // cleared the flag.
    if (c.enabledCalled_ || c.IsDestroyed()) return;
    c.enabledCalled_ = true;
    if (c.callbacks_ & kCbUpdate) AddToList(kUpdateList, c);
    if (c.callbacks_ & kCbLateUpdate) AddToList(kLateUpdateList, c);
    if (c.callbacks_ & kCbFixedUpdate) AddToList(kFixedUpdateList, c);
    // Start runs once in a component's life, so started_ bars later enables from queueing it
    // again, and pendingStart_ keeps a waiting component from being queued twice.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        AddToList(kStartList, c);
    }
    // Called after the lists are joined. If OnEnable disables its own component, the slots are
    // there to be left; joining afterwards would leave a disabled component listed.
    c.OnEnable();
}

void App::AddToList(ListKind kind, Component& c) {
    if (c.listSlot_[kind] >= 0) return;
    auto& list = lists_[kind];
    c.listSlot_[kind] = int32_t(list.size());
    list.push_back(&c);
}

void App::RemoveFromList(ListKind kind, Component& c) {
    int32_t slot = c.listSlot_[kind];
    if (slot < 0) return;
    // The slot is nulled and not erased, so the indices of other components and of a loop now
    // running over the list stay right.
    lists_[kind][size_t(slot)] = nullptr;
    c.listSlot_[kind] = -1;
    ++listHoles_[kind];
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes
// from 2 to 1. It must not run while a loop walks the list, since entries would shift under its
// index.
void App::CompactList(ListKind kind) {
    if (listHoles_[kind] == 0) return;
    auto& list = lists_[kind];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Component* c = list[r]) {
            c->listSlot_[kind] = int32_t(w);
            list[w++] = c;
        }
    list.resize(w);
    listHoles_[kind] = 0;
}

void App::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    // The start list is left alone on purpose: a waiting component keeps its place if enabled
    // again in time, and otherwise RunPendingStarts drops it.
    c.enabledCalled_ = false;
    RemoveFromList(kUpdateList, c);
    RemoveFromList(kLateUpdateList, c);
    RemoveFromList(kFixedUpdateList, c);
    c.OnDisable();
}

namespace {

// The stack of a tree walk: the App's kept one, or (inside another walk) one of its own.
struct TreeWalk {
    std::vector<Ref<GameObject>> own;
    std::vector<Ref<GameObject>>& stack;
    int& depth;
    // The stack is chosen while the depth is still that of the surrounding walk. If an Awake shows
    // another object, that inner walk sees depth 1 and uses its own vector, as clearing the kept
    // one would lose the outer walk's remaining objects.
    TreeWalk(std::vector<Ref<GameObject>>& kept, int& d, GameObject& root) : stack(d == 0 ? kept : own), depth(d) {
        ++depth;
        stack.clear();
        stack.emplace_back(&root);
    }
    ~TreeWalk() {
        stack.clear();
        --depth;
    }
};

}  // namespace

// Wakes and enables a tree depth first, a parent's components before those of its children.
// Objects switched off by their own flag are skipped with all that lies below them.
void App::ActivateTree(GameObject& root) {
    Scope scope(*this);
    TreeWalk walk(treeWalk_, treeWalkDepth_, root);
    auto& stack = walk.stack;
    while (!stack.empty()) {
        GameObject* g = stack.back().Get();
        stack.pop_back();
        if (!g || !g->activeSelf_ || !g->ActiveInHierarchy()) continue;
        // Index and size are read anew each turn, since an Awake may add components and make the
        // vector grow. A component already woken by OnComponentAdded passes through here without
        // repeated callbacks.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsDestroyed()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (!c->IsDestroyed() && c->IsEnabled() && g->ActiveInHierarchy()) EnableComponent(*c);
            if (g->IsDestroyed()) break;
        }
        if (g->IsDestroyed()) continue;
        auto& kids = g->transform_->Children();
        // Pushed in reverse so that they pop in sibling order: for children A and B, A and its
        // whole subtree come before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(&(*it)->GetGameObject());
    }
}

void App::DeactivateTree(GameObject& root, bool stopRoutines) {
    Scope scope(*this);
    TreeWalk walk(treeWalk_, treeWalkDepth_, root);
    auto& stack = walk.stack;
    // The root is handled even if its own flag is already off, so a caller may clear activeSelf_
    // before starting the walk.
    bool first = true;
    while (!stack.empty()) {
        GameObject* g = stack.back().Get();
        stack.pop_back();
        if (!g || (!first && !g->activeSelf_)) continue;  // already hidden below
        first = false;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsDestroyed()) continue;
            DisableComponent(*c);
            if (stopRoutines) routines_.StopAllFor(c);
        }
        auto& kids = g->transform_->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(&(*it)->GetGameObject());
    }
}

// Copies one object and then its children by recursion, noting original and copy in the map.
// References still point at the originals when this returns; InstantiateAt redirects them once the
// tree is complete.
GameObject* App::CloneTree(const GameObject& src, Transform* parent, bool root,
                           std::unordered_map<const Object*, Object*>& map) {
    GameObject& g = NewObject(root ? src.name + "(Clone)" : src.name, parent, false);
    g.tag = src.tag;
    g.layer_ = src.layer_;
    g.activeSelf_ = src.activeSelf_;
    // activeSelf_ was written directly, so cached active-in-hierarchy flags must be made stale by
    // hand.
    NoteHierarchyChange();
    g.transform_->localPosition_ = src.transform_->localPosition_;
    g.transform_->localRotation_ = src.transform_->localRotation_;
    g.transform_->localScale_ = src.transform_->localScale_;
    map[&src] = &g;
    map[src.transform_] = g.transform_;
    // Starts at 1 because the first component is the Transform, which NewObject made and whose
    // pose was copied above.
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component& c = *src.components_[i];
        if (c.IsDestroyed()) continue;
        // A component that carries no type is looked up by its C++ class. If that fails too, it
        // alone is left out with an error, and the rest of the object is still copied.
        const TypeInfo* type = c.Type() ? c.Type() : types_.Find(typeid(c));
        if (!type || !type->factory) {
            Log::Error("Instantiate: cannot copy the " + (type ? type->name : DemangledClassName(typeid(c))) +
                       " on '" + src.Path() + "': its type is not registered");
            continue;
        }
        std::unique_ptr<Component> copy = type->factory();
        type->CopyFields(*copy, c);
        if (auto* b = dynamic_cast<Behaviour*>(copy.get())) b->SetEnabled(c.IsEnabled());
        map[&c] = copy.get();
        g.AddComponentInstance(std::move(copy), type, type->callbacks);
    }
    for (Transform* child : src.transform_->Children())
        if (!child->GetGameObject().IsDestroyed()) CloneTree(child->GetGameObject(), g.transform_, false, map);
    return &g;
}

GameObject* App::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* App::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

GameObject* App::InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                               const Quaternion* rotation) {
    if (original.IsDestroyed()) {
        Log::Error("Instantiate: the original object is destroyed");
        return nullptr;
    }
    Scope scope(*this);
    // The batch holds back every Awake until the pose and the references are in place.
    BeginBatch();
    std::unordered_map<const Object*, Object*> map;
    GameObject* copy = CloneTree(original, parent, true, map);
    // The pose is in place before the copy's Awake.
    if (position) copy->GetTransform().SetPosition(*position);
    if (rotation) copy->GetTransform().SetRotation(*rotation);
    // A second pass, because a reference may point at an object that was cloned later. If A refers
    // to its child B, the copy of A ends up referring to the copy of B; a target missing from the
    // map lies outside the tree and is kept.
    for (auto& [src, dst] : map) {
        auto* c = dynamic_cast<Component*>(dst);
        if (!c || !c->Type()) continue;
        c->Type()->VisitRefs(*c, [&](RefBase& ref, const RefTargetOps&) {
            auto it = map.find(ref.GetObject());
            if (it != map.end()) RefAccess::Set(ref, it->second);
        });
    }
    // The copy's own Awake may destroy it during EndBatch. The Ref then yields null, so callers
    // must be ready for a null result.
    Ref<GameObject> result(copy);
    EndBatch();
    return result.Get();
}

void App::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    // The due time is on the scaled clock: a delay of 2 asked for at time 10 falls due at 12, and
    // does not come nearer while the time scale is 0.
    if (delaySeconds > 0) timedDestroys_.push_back({Ref<Object>(object), time_.time + delaySeconds});
    else destroyQueue_.emplace_back(object);
}

void App::DestroyImmediate(Object* object) {
    if (!object || object->IsBeingDestroyed()) return;
    Scope scope(*this);
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*go);  // leaves objects_ (and is freed) at the end of the frame
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the Transform of '" + c->GetGameObject().name + "' is not allowed: destroy the object");
            return;
        }
        DestroyComponentNow(*c);
    } else {
        Log::Warning("Destroy: assets stay loaded for the App's life");
    }
}

void App::DestroyComponentNow(Component& c) {
    if (c.IsBeingDestroyed()) return;
    // Set before any callback, so that destroying the same component again from OnDisable or
    // OnDestroy returns at once.
    c.destroying_ = true;
    DisableComponent(c);
    routines_.StopAllFor(&c);
    // A component that was never woken gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    if (c.IsDestroyed()) return;  // its OnDestroy destroyed its object
    // The lists hold plain pointers, so the component must leave this one as well before it is
    // freed; DisableComponent does not take it off.
    RemoveFromList(kStartList, c);
    c.pendingStart_ = false;
    c.MarkDestroyed();
    routines_.StopAllFor(&c);  // a routine started from OnDestroy
    GameObject& owner = c.GetGameObject();
    ++owner.componentsVersion_;
    NoteComponentsChange();
    // The component stays in its owner's vector until ProcessDestroys, so loops over that vector
    // do not shift. The flag enters the owner only once, however many of its components die.
    if (!owner.hasDeadComponents_) {
        owner.hasDeadComponents_ = true;
        deadComponentOwners_.emplace_back(&owner);
    }
}

// Destroys a tree in stages: mark everything, disable it, call OnDestroy, and only then mark it
// destroyed. An OnDestroy can thus still reach other objects of its tree. The memory stays valid
// throughout, as objects are only set aside for later freeing.
void App::DestroyObjectNow(GameObject& go) {
    if (go.IsBeingDestroyed()) return;
    Scope scope(*this);
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->IsBeingDestroyed()) continue;  // a subtree whose destroy is under way
        tree.push_back(g);
        g->destroying_ = true;
        auto& kids = g->transform_->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
    // Components whose own destroy is under way have had (or are in) their OnDestroy.
    std::vector<Component*> dying;
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (!c->IsBeingDestroyed()) {
                c->destroying_ = true;
                dying.push_back(c.get());
            }
    // The whole tree gets its OnDisable before the first OnDestroy. The DisableComponent call in
    // the next loop does nothing for components already disabled here.
    if (go.ActiveInHierarchy()) DeactivateTree(go, true);
    for (Component* c : dying) {
        if (c->IsDestroyed()) continue;
        DisableComponent(*c);
        routines_.StopAllFor(c);
        if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
    }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            if (c->IsDestroyed()) continue;
            RemoveFromList(kStartList, *c);
            c->pendingStart_ = false;
            c->MarkDestroyed();
            routines_.StopAllFor(c.get());  // a routine started from OnDestroy
        }
        g->MarkDestroyed();
    }
    objectsDied_ = true;
    // Only the top of the tree is unlinked; the links inside go with the objects. The subtree's
    // followedBelow_ is taken off the parent's side first, so a count of 3 passes -3 to
    // AddFollowedUp.
    if (Transform* p = go.transform_->parent_) {
        std::erase(p->children_, go.transform_);
        if (go.transform_->followedBelow_ > 0) p->AddFollowedUp(-int(go.transform_->followedBelow_));
        go.transform_->parent_ = nullptr;
        NoteHierarchyChange();
    }
}

void App::ProcessDestroys() {
    // The small tolerance absorbs rounding in the summed time: 11.9999999995 counts as having
    // reached 12. Emptied targets, including objects that died some other way, are erased below.
    for (auto& t : timedDestroys_)
        if (t.target && time_.time + 1e-9 >= t.at) {
            destroyQueue_.push_back(t.target);
            t.target = nullptr;
        }
    std::erase_if(timedDestroys_, [](auto& t) { return !t.target; });
    // The size is read each turn because an OnDestroy may queue more objects, which are then
    // destroyed in this same pass. An object queued twice yields null the second time.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (Object* o = destroyQueue_[i].Get()) DestroyImmediate(o);
    }
    destroyQueue_.clear();
    if (objectsDied_) {
        objectsDied_ = false;
        // Keeps the survivors in order: live A, dead B, live C becomes A, C, with B in the
        // graveyard. When w equals r an entry is moved onto itself, which a unique_ptr survives.
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r) {
            if (objects_[r]->IsDestroyed()) graveyard_.push_back(std::move(objects_[r]));
            else objects_[w++] = std::move(objects_[r]);
        }
        objects_.resize(w);
    }
    for (auto& ref : deadComponentOwners_) {
        GameObject* o = ref.Get();
        if (!o || !o->hasDeadComponents_) continue;
        o->hasDeadComponents_ = false;
        auto& cs = o->components_;
        size_t w = 0;
        for (size_t r = 0; r < cs.size(); ++r) {
            if (cs[r]->IsDestroyed()) componentGraveyard_.push_back(std::move(cs[r]));
            else cs[w++] = std::move(cs[r]);
        }
        cs.resize(w);
    }
    deadComponentOwners_.clear();
}

void App::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root, since DoSceneLoad tests only roots; the whole tree around the
    // object is therefore kept.
    object.GetTransform().Root().GetGameObject().keep_ = true;
}

// ---------------------------------------------------------------------------------------------
// Look-up

bool App::IsLive(const GameObject& o, bool includeInactive) const {
    if (o.IsDestroyed() || o.template_) return false;
    return includeInactive || o.ActiveInHierarchy();
}

// "Lamp" matches an active object at any depth, "/Lamp" only a root, and "Room/Lamp" starts from a
// root named Room with or without the leading slash.
GameObject* App::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    bool fromRoot = path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (IsLive(*o, false) && o->name == path && (!fromRoot || !o->transform_->Parent())) return o.get();
        return nullptr;
    }
    std::string_view first = path.substr(0, slash), rest = path.substr(slash + 1);
    // Several roots may share the first name, so the search goes on to the next when one of them
    // lacks the rest of the path or has it hidden.
    for (auto& o : objects_) {
        if (!IsLive(*o, false) || o->transform_->Parent() || o->name != first) continue;
        if (Transform* t = o->transform_->Find(rest))
            if (t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
    }
    return nullptr;
}

GameObject* App::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (IsLive(*o, false) && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> App::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (IsLive(*o, false) && o->tag == tag) out.push_back(o.get());
    return out;
}

// Includes inactive roots, which scene loads and Shutdown must destroy too. The result is a
// separate list, so callers may destroy objects while walking it.
std::vector<GameObject*> App::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->template_ && !o->transform_->Parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> App::AllSceneObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (IsLive(*o, includeInactive)) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

bool App::LoadScene(const std::string& name) {
    if (!sceneSource_ || !sceneSource_->Exists(*this, name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: there is no scene of that name");
        return false;
    }
    // A later request in the same frame replaces this one, so only the last named scene is loaded.
    pendingScene_ = name;
    sceneRequested_ = true;
    return true;
}

bool App::LoadSceneNow(const std::string& name) {
    if (!sceneSource_ || !sceneSource_->Exists(*this, name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: there is no scene of that name");
        return false;
    }
    DoSceneLoad(name);
    return true;
}

void App::DoSceneLoad(const std::string& name) {
    Scope scope(*this);
    // An OnDestroy may already have destroyed a later root of this list; DestroyObjectNow then
    // returns at once, and the pointer is still good because nothing has been freed.
    for (GameObject* root : RootObjects())
        if (!root->keep_) DestroyObjectNow(*root);
    ProcessDestroys();
    for (auto& s : systems_) s->OnSceneUnloaded();
    // Name and level time change before the load, so Awake code in the new scene sees the new
    // values. Listeners are told even when the load reports errors.
    activeScene_ = name;
    time_.timeSinceLevelLoad = 0;
    if (!sceneSource_->Load(*this, name)) Log::Error("Scene '" + name + "' was loaded with errors");
    // Runs over a copy, so a listener may add or remove listeners. One removed during this pass
    // can still be called once more.
    auto listeners = sceneLoaded_;
    for (auto& [id, fn] : listeners) fn(name);
}

int App::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
    sceneLoaded_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void App::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoaded_, [id](auto& p) { return p.first == id; });
}

// ---------------------------------------------------------------------------------------------
// The loop

void App::RunPendingStarts() {
    auto& list = lists_[kStartList];
    if (list.empty()) return;
    ++listDepth_;
    // The size is read each turn, so components enabled by another's Start are started in this
    // same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        RemoveFromList(kStartList, *c);
        c->pendingStart_ = false;
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;  // starts when enabled again
        c->started_ = true;
        if (c->callbacks_ & kCbStart) c->Start();
    }
    --listDepth_;
    // Only the outermost run compacts, as an inner one would move entries under the outer loop's
    // index.
    if (listDepth_ == 0) CompactList(kStartList);
}

void App::RunList(ListKind kind, void (Component::*fn)()) {
    auto& list = lists_[kind];
    ++listDepth_;
    // The length is fixed up front: a component that joins during the pass waits for the next one,
    // while one that leaves shows up as null and is skipped.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]) (c->*fn)();
    --listDepth_;
    if (listDepth_ == 0) CompactList(kind);
}

void App::Frame() {
    Scope scope(*this);
    TimeState& t = time_;
    t.frameCount++;
    // The frame's length is the set frameSeconds and not a clock reading, so game time does not
    // depend on how long the work takes.
    float real = t.frameSeconds;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.realtimeSinceStartup += real;
    // Scaled time owed to the frame (and the physics) is capped: a slow frame or a large time scale
    // never asks for more than maximumDeltaTime of steps.
    float dt = std::min(real * std::max(0.0f, t.timeScale), t.maximumDeltaTime);
    t.deltaTime = dt;
    t.time += dt;
    t.timeSinceLevelLoad += dt;

    for (auto& s : systems_) s->OnFrameBegin();
    RunPendingStarts();

    // What is left over carries into later frames. With a step of 0.02 and frames of 1/60, the
    // first frame owes 0.0167 and takes no step; the second owes 0.0333, takes one and keeps
    // 0.0133.
    t.fixedOwed_ += dt;
    const double fdt = t.fixedDeltaTime;
    // The test for a positive step keeps a zero fixedDeltaTime from looping forever.
    while (fdt > 0 && t.fixedOwed_ + 1e-9 >= fdt) {
        t.inFixedStep = true;
        // Code in the step sees the step's length as deltaTime; the frame's own value is put back
        // afterwards.
        t.deltaTime = float(fdt);
        t.fixedTime += fdt;
        RunList(kFixedUpdateList, &Component::FixedUpdate);
        for (auto& s : systems_) s->OnFixedStep(float(fdt));
        t.fixedStepCount++;
        routines_.RunFixedPhase(Clock());
        t.inFixedStep = false;
        t.deltaTime = dt;
        t.fixedOwed_ -= fdt;
        // Components made during this step start before the next step's FixedUpdate.
        RunPendingStarts();
    }

    RunPendingStarts();
    RunList(kUpdateList, &Component::Update);
    routines_.RunFramePhase(Clock());
    // Components that arrived in Update or a routine start before their first LateUpdate.
    RunPendingStarts();
    RunList(kLateUpdateList, &Component::LateUpdate);
    for (auto& s : systems_) s->OnPresent();
    routines_.RunEndOfFramePhase(Clock());
    ProcessDestroys();
    if (sceneRequested_) {
        sceneRequested_ = false;
        DoSceneLoad(pendingScene_);
    }
    // Comes after the scene load, so preferences changed by the new scene's Awake code are in the
    // same write.
    if (prefs_.Dirty()) prefs_.Flush();
    for (auto& s : systems_) s->OnFrameEnd();
    for (int k = 0; k < kListCount; ++k) CompactList(ListKind(k));  // lists that did not run (paused physics)
    // The last act of the frame: plain pointers to objects destroyed during it stay valid up to
    // here.
    graveyard_.clear();
    componentGraveyard_.clear();
}

void App::RunFrames(int64_t frames) {
    // Quit is looked at between frames, so the frame that asks for it still runs to its end.
    for (int64_t i = 0; i < frames && !quitRequested_; ++i) Frame();
}

void App::RunFor(double seconds) {
    // The slack prevents an extra frame when the summed time falls short by rounding only. With
    // frames of 0.25 s, a run of 1 s takes four.
    double end = time_.realtimeSinceStartup + seconds - 1e-9;
    while (time_.realtimeSinceStartup < end && !quitRequested_) Frame();
}

// The condition is tested before each frame and once after the last, so maxFrames of 3 asks up to
// four times and 0 asks once. A quit request does not end this loop.
bool App::RunUntil(const std::function<bool()>& pred, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Frame();
    }
    return pred();
}

void App::Shutdown() {
    // The destructor calls this as well, so the flag keeps the quit callbacks from running twice.
    if (shutDown_) return;
    shutDown_ = true;
    Scope scope(*this);
    for (GameObject* g : AllSceneObjects(false))
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && c->IsActiveAndEnabled()) c->OnApplicationQuit();
        }
    // Systems hear of the quit while the scene objects still exist. Preferences are written last,
    // so changes made in the quit and destroy callbacks are saved.
    for (auto& s : systems_) s->OnQuit();
    for (GameObject* root : RootObjects()) DestroyObjectNow(*root);
    ProcessDestroys();
    prefs_.Flush();
}

// ---------------------------------------------------------------------------------------------
// Short forms

namespace {
// Needs a current App. The Time functions check for one and otherwise return a fixed default;
// Find, Instantiate, Destroy and Prefs below do not check, so call them only while an App is
// current.
App& Cur() { return *App::Current(); }
}

namespace Time {
float DeltaTime() { return App::Current() ? Cur().GetTime().deltaTime : 0.0f; }
float UnscaledDeltaTime() { return App::Current() ? Cur().GetTime().unscaledDeltaTime : 0.0f; }
float FixedDeltaTime() { return App::Current() ? Cur().GetTime().fixedDeltaTime : 0.02f; }
double Now() {
    if (!App::Current()) return 0;
    auto& t = Cur().GetTime();
    // Inside a fixed step this is the step's own time, which moves by fixedDeltaTime, and not the
    // frame's.
    return t.inFixedStep ? t.fixedTime : t.time;
}
double UnscaledTime() { return App::Current() ? Cur().GetTime().unscaledTime : 0.0; }
double RealtimeSinceStartup() { return App::Current() ? Cur().GetTime().realtimeSinceStartup : 0.0; }
double TimeSinceLevelLoad() { return App::Current() ? Cur().GetTime().timeSinceLevelLoad : 0.0; }
float TimeScale() { return App::Current() ? Cur().GetTime().timeScale : 1.0f; }
void SetTimeScale(float scale) {
    // A negative scale is stored as 0, which pauses scaled time.
    if (App::Current()) Cur().GetTime().timeScale = scale < 0 ? 0 : scale;
}
int64_t FrameCount() { return App::Current() ? Cur().GetTime().frameCount : 0; }
}  // namespace Time

GameObject* Find(std::string_view nameOrPath) { return Cur().Find(nameOrPath); }
GameObject* Instantiate(const GameObject& original, Transform* parent) { return Cur().Instantiate(original, parent); }
GameObject* Instantiate(const GameObject& original, const Vector3& p, const Quaternion& r, Transform* parent) {
    return Cur().Instantiate(original, p, r, parent);
}
void Destroy(Object* object, float delaySeconds) { Cur().Destroy(object, delaySeconds); }
PreferenceStore& Prefs() { return Cur().Prefs(); }

}  // namespace pw
