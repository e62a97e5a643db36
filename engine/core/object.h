// Object: the base of everything a Ref<T> can point at (game objects, components, assets).
// Ref<T>: the weak handle that every stored reference uses. It reads as false once its target has
// been destroyed, however many copies of the Ref exist. A Ref is a slot and a generation (no
// reference count): copying one costs two words. Raw pointers are for within one call only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pw {

class Object;

// One slot per live object: Refs hold the slot and the generation it had when they were made.
// Destroying the object empties the slot and moves its generation on, so every Ref to it reads
// null from then on, and a slot used again by a later object never answers an old Ref.
struct ObjectSlot {
    Object* target = nullptr;
    uint32_t generation = 1;
};

// The slots of one App, in chunks that never move; freed slots are used again.
// Sharp edges: a Ref must not outlive the App of its target (the slots go with the App); an
// object made outside any App holds a slot of its own until an App takes it in (AddComponent,
// Resources::Adopt), and a Ref to it must not outlive the object.
class ObjectSlots {
public:
    ObjectSlots() = default;
    ObjectSlots(const ObjectSlots&) = delete;
    ObjectSlots& operator=(const ObjectSlots&) = delete;
    ObjectSlot* Acquire(Object* target);
    void Release(ObjectSlot* slot);
    size_t Live() const { return live_; }

private:
    static constexpr size_t kChunk = 1024;
    std::vector<std::unique_ptr<ObjectSlot[]>> chunks_;
    size_t usedInLast_ = kChunk;
    std::vector<ObjectSlot*> free_;
    size_t live_ = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique id for the App's lifetime (never reused).
    uint64_t InstanceId() const { return id_; }
    bool IsDestroyed() const { return destroyed_; }
    // From the start of its destroy (OnDisable, OnDestroy) on; a destroy asked for again from
    // there does nothing.
    bool IsBeingDestroyed() const { return destroying_ || destroyed_; }
    // The slot Refs to this object hold (null once destroyed).
    ObjectSlot* Slot() const { return slot_; }

    virtual const std::string& Name() const = 0;

protected:
    friend class App;
    friend class GameObject;
    friend class Resources;
    // Cuts every Ref to this object (they read false from now on).
    void MarkDestroyed();
    // Moves the object into `slots` (an App taking in an object made while another App, or
    // none, was current).
    void TakeSlotFrom(ObjectSlots& slots);
    bool destroying_ = false;

private:
    ObjectSlot* slot_ = nullptr;
    ObjectSlots* slots_ = nullptr;            // the App's slots that slot_ is in
    std::unique_ptr<ObjectSlot> ownSlot_;     // made outside any App and not taken in yet
    uint64_t id_;
    bool destroyed_ = false;
};

// Untyped part of a Ref, so that reflection and remapping can work on any Ref<T>. A slot and a
// generation: trivially copied, checked with one compare.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) { SetObject(o); }

    Object* GetObject() const { return slot_ && slot_->generation == generation_ ? slot_->target : nullptr; }
    explicit operator bool() const { return GetObject() != nullptr; }
    // True when the Ref was set to something, even if that has since been destroyed.
    bool WasSet() const { return slot_ != nullptr; }
    void Reset() {
        slot_ = nullptr;
        generation_ = 0;
    }

protected:
    void SetObject(const Object* o) {
        ObjectSlot* s = o && !o->IsDestroyed() ? o->Slot() : nullptr;
        slot_ = s;
        generation_ = s ? s->generation : 0;
    }
    ObjectSlot* slot_ = nullptr;
    uint32_t generation_ = 0;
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
