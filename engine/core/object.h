// Object: the base of everything a Ref<T> can point at (game objects, components, assets).
// Ref<T>: the weak handle that every stored reference uses. It reads as false once its target has
// been destroyed, however many copies of the Ref exist. Raw pointers are for within one call only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace pw {

class Object;

// Shared between an object and every Ref to it; the object clears `target` when it is destroyed.
struct ObjectControl {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique id for the App's lifetime (never reused).
    uint64_t InstanceId() const { return id_; }
    bool IsDestroyed() const { return control_->target == nullptr; }
    // From the start of its destroy (OnDisable, OnDestroy) on; a destroy asked for again from
    // there does nothing.
    bool IsBeingDestroyed() const { return destroying_ || IsDestroyed(); }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

    virtual const std::string& Name() const = 0;

protected:
    friend class App;
    friend class GameObject;
    // Cuts every Ref to this object (they read false from now on).
    void MarkDestroyed() { control_->target = nullptr; }

    bool destroying_ = false;

private:
    std::shared_ptr<ObjectControl> control_;
    uint64_t id_;
};

// Untyped part of a Ref, so that reflection and remapping can work on any Ref<T>.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : control_(o && !o->IsDestroyed() ? o->Control() : nullptr) {}

    Object* GetObject() const { return control_ ? control_->target : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    // True when the Ref was set to something, even if that has since been destroyed.
    bool WasSet() const { return control_ != nullptr; }
    void Reset() { control_.reset(); }

protected:
    void SetObject(const Object* o) { control_ = o && !o->IsDestroyed() ? o->Control() : nullptr; }
    std::shared_ptr<ObjectControl> control_;
    friend struct RefAccess;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* o) : RefBase(o) {}
    Ref(T& o) : RefBase(&o) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other.Get()) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }

    Ref& operator=(T* o) { SetObject(o); return *this; }
    Ref& operator=(std::nullptr_t) { Reset(); return *this; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
};

// Casts along the hierarchy; null when the target is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

// Lets reflection set an untyped Ref from an object it has already type-checked.
struct RefAccess {
    static void Set(RefBase& r, const Object* o) { r.SetObject(o); }
};

}  // namespace pw
