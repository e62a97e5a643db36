// The type registry: for each component type, its name, a factory, its fields (name -> member) and
// its message handlers, declared in one static `Reflect(TypeBuilder<T>&)` next to the fields
// (through PW_FIELD and PW_MESSAGE, which take each name from the member). Plain
// records nested in components declare theirs in `Reflect(TypeBuilder<S>&)` too (fields only).
// The content loader sets fields from JSON through it, Instantiate copies fields and remaps the
// references in them through it, and tools walk it. Registration is explicit: each module has a
// Register function that the App calls at start-up. A type used before it was registered is
// registered on first use under its C++ class name.
// Setting a field from JSON either succeeds or leaves the field as it was with the reason in the
// error text (numbers out of the field's range included); a list is set whole or not at all.
// Not done here: no reflection of private members, of pointers, or of maps; no versioning.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // the full header only where JSON is read or written

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/messages/message.h"
#include "engine/routines/routine.h"

namespace pw {

class GameObject;
using Json = nlohmann::json;

std::string DemangledClassName(const std::type_info& t);  // without namespaces

// How a Ref<T> field accepts targets: type test, and the pick of a T on an object.
struct RefTargetOps {
    const std::type_info* type = nullptr;
    bool isGameObject = false;
    bool isComponent = false;
    bool (*accepts)(const Object*) = nullptr;
    Object* (*pickOn)(GameObject&) = nullptr;  // component of type T on the object (or the object)
};

// What loading a field can ask of the loader.
struct FieldContext {
    // Defers a reference until the whole scene exists. `spec` is the JSON that names the target.
    std::function<void(RefBase& ref, const Json& spec, const RefTargetOps& ops)> deferRef;
    const LayerTable* layers = nullptr;
};

// Operations on one value type F, type-erased.
class ValueOps {
public:
    virtual ~ValueOps() = default;
    virtual const char* Kind() const = 0;
    virtual void Copy(void* dst, const void* src) const = 0;
    // Sets the value from JSON; on failure leaves it as it was and puts the reason in `error`.
    virtual bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const = 0;
    // Writes the value into `out` (which the caller has made null).
    virtual void WriteJson(const void* v, Json& out) const = 0;
    Json ToJson(const void* v) const;
    // Calls fn for every Ref inside the value (for remapping and reference search).
    virtual void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const {}
};

struct FieldInfo {
    std::string name;
    uint64_t hash = 0;
    std::function<void*(void*)> address;  // from the object (as its own type, void*) to the field
    std::shared_ptr<const ValueOps> ops;
};

struct MessageHandler {
    const std::type_info* argType = nullptr;  // null: takes no parameter
    bool argArithmetic = false;
    // Returns false when the argument could not be passed.
    std::function<bool(Component&, const MessageArg&)> call;
};

struct TypeInfo {
    std::string name;
    bool autoNamed = false;  // named after its C++ class on first use; a Register name replaces it
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> factory;  // null for records and abstract types
    std::function<void*(Component*)> self;               // Component* to the type's own this, as void*
    uint32_t callbacks = 0;
    bool onePerObject = false;  // an object holds at most one (content with two warns)
    std::vector<FieldInfo> fields;
    std::unordered_map<uint64_t, std::vector<MessageHandler>> handlers;

    const FieldInfo* FindField(std::string_view n) const;
    const std::vector<MessageHandler>* FindHandlers(uint64_t hash) const {
        auto it = handlers.find(hash);
        return it == handlers.end() ? nullptr : &it->second;
    }
    // Copies every field from src to dst (both of this type).
    void CopyFields(Component& dst, const Component& src) const;
    void VisitRefs(Component& c, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const;
};

template <class T> std::shared_ptr<const ValueOps> MakeValueOps();

template <class T>
class TypeBuilder {
public:
    using Self = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo f;
        f.hash = HashName(name);
        f.name = std::move(name);
        f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        f.ops = MakeValueOps<F>();
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An object holds at most one component of this type.
    TypeBuilder& OnePerObject() {
        info_.onePerObject = true;
        return *this;
    }

    // Takes the fields and handlers of a reflected base type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo tmp;
        TypeBuilder<B> b(tmp);
        B::Reflect(b);
        for (auto& f : tmp.fields) {
            auto inner = f.address;
            f.address = [inner](void* o) -> void* { return inner(static_cast<B*>(static_cast<T*>(o))); };
            info_.fields.push_back(std::move(f));
        }
        for (auto& [h, list] : tmp.handlers)
            for (auto& hd : list) info_.handlers[h].push_back(hd);
        return *this;
    }

    template <class R>
    TypeBuilder& Message(std::string_view name, R (T::*fn)()) {
        MessageHandler h;
        h.call = [fn](Component& c, const MessageArg&) {
            Invoke(c, [&](T& t) { return (t.*fn)(); });
            return true;
        };
        info_.handlers[HashName(name)].push_back(std::move(h));
        return *this;
    }

    template <class R, class A>
    TypeBuilder& Message(std::string_view name, R (T::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        MessageHandler h;
        h.argType = &typeid(P);
        h.argArithmetic = std::is_arithmetic_v<P>;
        h.call = [fn](Component& c, const MessageArg& arg) {
            if (arg.type && *arg.type == typeid(P)) {
                const P& v = *static_cast<const P*>(arg.value);
                Invoke(c, [&](T& t) { return (t.*fn)(v); });
                return true;
            }
            if constexpr (std::is_arithmetic_v<P>) {
                P v{};
                if (!ReadNumber(arg, v)) return false;
                Invoke(c, [&](T& t) { return (t.*fn)(v); });
                return true;
            }
            return false;
        };
        info_.handlers[HashName(name)].push_back(std::move(h));
        return *this;
    }

private:
    template <class Fn>
    static void Invoke(Component& c, Fn&& fn) {
        T& t = static_cast<T&>(c);
        using R = decltype(fn(t));
        if constexpr (std::is_same_v<R, Routine>) {
            Routine r = fn(t);
            c.StartCoroutine(std::move(r));
        } else {
            fn(t);
        }
    }
    TypeInfo& info_;
};

// Each member and type is named once, the name taken from the code:
//   PW_FIELD(t, seconds)        is  t.Field("seconds", &Countdown::seconds)
//   PW_MESSAGE(t, Restart)      is  t.Message("Restart", &Countdown::Restart)
//   PW_TYPE(types, Countdown)   is  types.Register<Countdown>("Countdown")
// where t is the TypeBuilder of the Reflect function. Where the content's name differs from the
// member's or the class's, the call is written out.
#define PW_FIELD(t, member) (t).Field(#member, &std::remove_reference_t<decltype(t)>::Self::member)
#define PW_MESSAGE(t, fn) (t).Message(#fn, &std::remove_reference_t<decltype(t)>::Self::fn)
#define PW_TYPE(registry, Type) (registry).Register<Type>(#Type)

// Component types that declare no Reflect still register (no fields, no handlers).
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) { T::Reflect(b); };

// Names are unique: a name already taken by another type is an error line, and the type keeps
// its class name. A type registered again under a new name answers to both; its Register name
// replaces the class name it got on first use.
class TypeRegistry {
public:
    template <class T>
    TypeInfo& Register(std::string name = {}) {
        static_assert(std::is_base_of_v<Component, T>);
        auto key = std::type_index(typeid(T));
        if (auto it = byType_.find(key); it != byType_.end()) {
            if (!name.empty() && name != it->second->name) Rename(*it->second, std::move(name));
            return *it->second;
        }
        auto info = std::make_unique<TypeInfo>();
        info->autoNamed = name.empty();
        info->name = name.empty() ? DemangledClassName(typeid(T)) : std::move(name);
        info->type = key;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->factory = [] { return std::unique_ptr<Component>(new T()); };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        info->callbacks = CallbackMaskOf<T>();
        if constexpr (HasReflect<T>) {
            TypeBuilder<T> b(*info);
            T::Reflect(b);
        }
        TypeInfo& ref = *info;
        byType_[key] = &ref;
        owned_.push_back(std::move(info));
        ClaimName(ref);
        return ref;
    }
    template <class T>
    const TypeInfo& Ensure() { return Register<T>(); }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& t) const;
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return owned_; }

    // True the first time a module of this name asks (see RegisterModule), false after.
    bool MarkModule(std::string_view module);
    bool HasModule(std::string_view module) const { return modules_.find(module) != modules_.end(); }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void ClaimName(TypeInfo& info);
    void Rename(TypeInfo& info, std::string name);

    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> modules_;
};

}  // namespace pw

#include "engine/reflect/value_ops.h"
