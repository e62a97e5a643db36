// GameObject: a named scene object with a tag, a layer (0-31), an active flag, a Transform,
// components in order and children in order (through its Transform). Objects belong to their App;
// templates (loaded resources) are objects that are not in the scene: they are never awoken, never
// found by look-ups and receive no callbacks until copied with Instantiate.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class App;
TypeRegistry& TypesOf(App& app);

class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    const std::string& Name() const override { return name; }
    App& GetApp() const { return *app_; }
    Transform& GetTransform() const { return *transform_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    using LayerHook = void (*)(GameObject&);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Showing runs Awake (first time) and OnEnable of the components at once; hiding runs OnDisable
    // at once and stops the routines of the components.
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsTemplate() const { return template_; }
    bool IsKeptAcrossLoads() const;

    // ---- components ----
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Adds a component created elsewhere (the content loader); runs its set-up like AddComponent.
    Component& AddComponentInstance(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t callbacks);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* GetComponentByName(std::string_view typeName) const;
    // Changes whenever a component is added to this object or destroyed on it: look-ups of a
    // component kept across frames are made again when it moved on.
    uint64_t ComponentsVersion() const { return componentsVersion_; }
    // The callbacks (CallbackBits) that some component of this object overrides, a destroyed one
    // not yet cleared away included; worked out again only after the components changed.
    uint32_t ComponentCallbacks() const {
        if (callbacksAt_ != componentsVersion_) {
            callbacks_ = 0;
            for (const auto& c : components_) callbacks_ |= c->callbacks_;
            callbacksAt_ = componentsVersion_;
        }
        return callbacks_;
    }

    // ---- messages ----
    bool SendMessage(MessageId name, MessageRequire require = MessageRequire::Optional);
    template <class A>
    bool SendMessage(MessageId name, const A& value, MessageRequire require = MessageRequire::Optional) {
        return Send(name, MessageArg::Of(value), require);
    }
    void BroadcastMessage(MessageId name, MessageRequire require = MessageRequire::Optional);
    template <class A>
    void BroadcastMessage(MessageId name, const A& value, MessageRequire require = MessageRequire::Optional) {
        Broadcast(name, MessageArg::Of(value), require);
    }
    void SendMessageUpwards(MessageId name, MessageRequire require = MessageRequire::Optional);
    template <class A>
    void SendMessageUpwards(MessageId name, const A& value, MessageRequire require = MessageRequire::Optional) {
        Upwards(name, MessageArg::Of(value), require);
    }
    // Untyped forms (menu buttons call operations by name through these).
    bool Send(MessageId name, const MessageArg& arg, MessageRequire require);
    void Broadcast(MessageId name, const MessageArg& arg, MessageRequire require);
    void Upwards(MessageId name, const MessageArg& arg, MessageRequire require);

    // The path from the scene root, "a/b/c".
    std::string Path() const;

private:
    friend class App;
    friend class Transform;
    GameObject(App& app, std::string name);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    int DeliverHere(MessageId name, const MessageArg& arg);
    void BroadcastInto(MessageId name, const MessageArg& arg, int& handled);

    App* app_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool template_ = false;
    bool keep_ = false;       // kept across scene loads (roots only)
    bool destroyQueued_ = false;
    bool inBatch_ = false;    // created inside a load batch: awakened when the batch ends
    bool hasDeadComponents_ = false;
    uint64_t componentsVersion_ = 0;
    mutable uint32_t callbacks_ = 0;           // ComponentCallbacks as of `callbacksAt_`
    mutable uint64_t callbacksAt_ = ~uint64_t(0);
    // ActiveInHierarchy as last walked, good while the App's hierarchy epoch is `activeEpoch_`.
    mutable uint64_t activeEpoch_ = 0;
    mutable bool activeCached_ = false;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    const TypeInfo& type = TypesOf(*app_).Ensure<T>();
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AddComponentInstance(std::move(c), &type, CallbackMaskOf<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
                if (firstOnly) return;
            }
    for (Transform* child : transform_->Children()) {
        child->GetGameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent() const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->Parent())
        for (T* c : t->GetGameObject().GetComponents<T>()) out.push_back(c);
    return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }
template <class A>
bool Component::SendMessage(MessageId name, const A& value, MessageRequire require) {
    return gameObject_->SendMessage(name, value, require);
}
template <class A>
void Component::BroadcastMessage(MessageId name, const A& value, MessageRequire require) {
    gameObject_->BroadcastMessage(name, value, require);
}

}  // namespace pw
