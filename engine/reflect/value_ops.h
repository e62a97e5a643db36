// Value operations for each field type the registry knows: numbers, bools, enums, strings, the math
// types, layer masks, Refs, vectors and arrays of these, and records with their own Reflect.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace pw {

class GameObject;

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Elem = E; };
template <class T> struct IsStdArray : std::false_type {};
template <class E, size_t N> struct IsStdArray<std::array<E, N>> : std::true_type { using Elem = E; static constexpr size_t Size = N; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

template <class T>
concept Record = std::is_class_v<T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

std::string JsonTypeName(const Json& j);
bool FloatsFromJson(const Json& j, float* out, int n, const char* const* names, std::string& error);
RefTargetOps MakeGameObjectTargetOps();

template <class T>
bool AcceptsAs(const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }

Object* FindComponentIf(GameObject& g, bool (*accepts)(const Object*));

template <class T>
Object* PickOn(GameObject& g) { return FindComponentIf(g, &AcceptsAs<T>); }

template <class T>
RefTargetOps TargetOpsFor() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return MakeGameObjectTargetOps();
    } else {
        RefTargetOps ops;
        ops.type = &typeid(T);
        ops.isComponent = std::is_base_of_v<Component, T>;
        ops.accepts = &AcceptsAs<T>;
        if constexpr (std::is_base_of_v<Component, T>) ops.pickOn = &PickOn<T>;
        return ops;
    }
}

template <class F>
class TypedOps : public ValueOps {
public:
    void Copy(void* dst, const void* src) const override { *static_cast<F*>(dst) = *static_cast<const F*>(src); }
};

template <class F>
class ArithmeticOps final : public TypedOps<F> {
public:
    const char* Kind() const override {
        if constexpr (std::is_same_v<F, bool>) return "bool";
        else if constexpr (std::is_floating_point_v<F>) return "number";
        else return "integer";
    }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override {
        if constexpr (std::is_same_v<F, bool>) {
            if (j.is_boolean()) { *static_cast<F*>(v) = j.get<bool>(); return true; }
            if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
                *static_cast<F*>(v) = j.get<int64_t>() == 1;
                return true;
            }
            error = "expected a bool, got " + JsonTypeName(j);
            return false;
        } else if constexpr (std::is_floating_point_v<F>) {
            if (!j.is_number()) {
                error = "expected a number, got " + JsonTypeName(j);
                return false;
            }
            double d = j.get<double>();
            if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<F>::max())) {
                error = j.dump() + " is out of range";
                return false;
            }
            *static_cast<F*>(v) = static_cast<F>(d);
            return true;
        } else {
            using L = std::numeric_limits<F>;
            bool fits = false;
            F value{};
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                fits = u <= uint64_t(L::max());
                value = static_cast<F>(u);
            } else if (j.is_number_integer()) {
                int64_t i = j.get<int64_t>();
                if constexpr (std::is_signed_v<F>) fits = i >= int64_t(L::min()) && i <= int64_t(L::max());
                else fits = i >= 0 && uint64_t(i) <= uint64_t(L::max());
                value = static_cast<F>(i);
            } else if (j.is_number_float()) {
                double d = j.get<double>();
                if (!(std::fabs(d) < 9.0e18) || d != std::trunc(d)) {
                    error = "expected an integer, got " + JsonTypeName(j);
                    return false;
                }
                auto i = static_cast<int64_t>(d);
                if constexpr (std::is_signed_v<F>) fits = i >= int64_t(L::min()) && i <= int64_t(L::max());
                else fits = i >= 0 && uint64_t(i) <= uint64_t(L::max());
                value = static_cast<F>(i);
            } else if (j.is_boolean()) {
                fits = true;
                value = j.get<bool>() ? 1 : 0;
            } else {
                error = "expected an integer, got " + JsonTypeName(j);
                return false;
            }
            if (!fits) {
                error = j.dump() + " is out of range (" + std::to_string(L::min()) + " to " + std::to_string(L::max()) + ")";
                return false;
            }
            *static_cast<F*>(v) = value;
            return true;
        }
    }
    Json ToJson(const void* v) const override { return *static_cast<const F*>(v); }
};

template <class F>
class EnumOps final : public TypedOps<F> {
public:
    const char* Kind() const override { return "enum"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override {
        if (j.is_number_integer()) { *static_cast<F*>(v) = static_cast<F>(j.get<int64_t>()); return true; }
        error = "expected an integer (enum), got " + JsonTypeName(j);
        return false;
    }
    Json ToJson(const void* v) const override { return static_cast<int64_t>(*static_cast<const F*>(v)); }
};

class StringOps final : public TypedOps<std::string> {
public:
    const char* Kind() const override { return "string"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override;
    Json ToJson(const void* v) const override { return *static_cast<const std::string*>(v); }
};

// Vector2/3/4, Color, Rect: arrays of numbers or objects with named members.
template <class F, int N>
class FloatsOps final : public TypedOps<F> {
public:
    FloatsOps(const char* kind, std::array<const char*, N> names) : kind_(kind), names_(names) {}
    const char* Kind() const override { return kind_; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override {
        F tmp = *static_cast<F*>(v);
        if (!FloatsFromJson(j, reinterpret_cast<float*>(&tmp), N, names_.data(), error)) return false;
        *static_cast<F*>(v) = tmp;
        return true;
    }
    Json ToJson(const void* v) const override {
        const float* f = reinterpret_cast<const float*>(v);
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(f[i]);
        return a;
    }

private:
    const char* kind_;
    std::array<const char*, N> names_;
};

class QuaternionOps final : public TypedOps<Quaternion> {
public:
    const char* Kind() const override { return "rotation"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override;
    Json ToJson(const void* v) const override;
};

class ColorOps final : public TypedOps<Color> {
public:
    const char* Kind() const override { return "color"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override;
    Json ToJson(const void* v) const override;
};

class LayerMaskOps final : public TypedOps<LayerMask> {
public:
    const char* Kind() const override { return "layer mask"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override;
    Json ToJson(const void* v) const override { return static_cast<const LayerMask*>(v)->value; }
};

template <class T>
class RefOps final : public TypedOps<Ref<T>> {
public:
    RefOps() : target_(TargetOpsFor<T>()) {}
    const char* Kind() const override { return "reference"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override {
        auto& r = *static_cast<Ref<T>*>(v);
        if (j.is_null()) { r = nullptr; return true; }
        if (!j.is_string() && !j.is_object()) {
            error = "expected a reference (a path or an object), got " + JsonTypeName(j);
            return false;
        }
        if (!ctx.deferRef) { error = "references cannot be resolved here"; return false; }
        ctx.deferRef(r, j, target_);
        return true;
    }
    Json ToJson(const void* v) const override {
        auto* o = static_cast<const Ref<T>*>(v)->Get();
        return o ? Json(o->Name()) : Json(nullptr);
    }
    void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const override {
        fn(*static_cast<Ref<T>*>(v), target_);
    }

private:
    RefTargetOps target_;
};

// References met while a list is read, handed to the loader only once the whole list is good.
struct PendingRef {
    RefBase* ref;
    const Json* spec;
    const RefTargetOps* ops;
};

// A list is set whole or not at all: one bad item leaves the list as it was. Items are read in
// place (so a deferred reference points at the item's final address) and the old list is put back
// on failure, its deferred references dropped.
template <class V, class E>
class SequenceOps final : public TypedOps<V> {
public:
    SequenceOps() : elem_(MakeValueOps<E>()) {}
    const char* Kind() const override { return "list"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override {
        if (!j.is_array()) { error = "expected a list, got " + JsonTypeName(j); return false; }
        auto& out = *static_cast<V*>(v);
        if constexpr (!IsVector<V>::value) {
            if (j.size() > out.size()) {
                error = "expected at most " + std::to_string(out.size()) + " items, got " + std::to_string(j.size());
                return false;
            }
        }
        V saved = out;
        if constexpr (IsVector<V>::value) {
            out.clear();
            out.resize(j.size());
        }
        std::vector<PendingRef> pending;
        FieldContext local = ctx;
        if (ctx.deferRef)
            local.deferRef = [&pending](RefBase& r, const Json& spec, const RefTargetOps& ops) {
                pending.push_back({&r, &spec, &ops});
            };
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e;
            if (!elem_->FromJson(&out[i], j[i], local, e)) {
                if (ok) error = "[" + std::to_string(i) + "]: " + e;
                ok = false;
            }
        }
        if (!ok) {
            out = std::move(saved);
            return false;
        }
        for (auto& p : pending) ctx.deferRef(*p.ref, *p.spec, *p.ops);
        return true;
    }
    Json ToJson(const void* v) const override {
        Json a = Json::array();
        for (auto& e : *static_cast<const V*>(v)) a.push_back(elem_->ToJson(&e));
        return a;
    }
    void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const override {
        for (auto& e : *static_cast<V*>(v)) elem_->VisitRefs(&e, fn);
    }

private:
    std::shared_ptr<const ValueOps> elem_;
};

// A record's fields are set one by one; unknown names are errors, missing ones keep defaults.
bool RecordFromJson(const std::vector<FieldInfo>& fields, void* self, const Json& j, FieldContext& ctx,
                    std::string& error);
Json RecordToJson(const std::vector<FieldInfo>& fields, const void* self);

template <class S>
class RecordOps final : public TypedOps<S> {
public:
    RecordOps() {
        TypeBuilder<S> b(info_);
        S::Reflect(b);
    }
    const char* Kind() const override { return "record"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override {
        return RecordFromJson(info_.fields, v, j, ctx, error);
    }
    Json ToJson(const void* v) const override { return RecordToJson(info_.fields, v); }
    void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const override {
        for (auto& f : info_.fields) f.ops->VisitRefs(f.address(v), fn);
    }

private:
    TypeInfo info_;
};

}  // namespace detail

template <class F>
std::shared_ptr<const ValueOps> MakeValueOps() {
    using namespace detail;
    if constexpr (std::is_arithmetic_v<F>) return std::make_shared<ArithmeticOps<F>>();
    else if constexpr (std::is_enum_v<F>) return std::make_shared<EnumOps<F>>();
    else if constexpr (std::is_same_v<F, std::string>) return std::make_shared<StringOps>();
    else if constexpr (std::is_same_v<F, Vector2>) return std::make_shared<FloatsOps<F, 2>>("Vector2", std::array<const char*, 2>{"x", "y"});
    else if constexpr (std::is_same_v<F, Vector3>) return std::make_shared<FloatsOps<F, 3>>("Vector3", std::array<const char*, 3>{"x", "y", "z"});
    else if constexpr (std::is_same_v<F, Vector4>) return std::make_shared<FloatsOps<F, 4>>("Vector4", std::array<const char*, 4>{"x", "y", "z", "w"});
    else if constexpr (std::is_same_v<F, Rect>) return std::make_shared<FloatsOps<F, 4>>("Rect", std::array<const char*, 4>{"x", "y", "width", "height"});
    else if constexpr (std::is_same_v<F, Quaternion>) return std::make_shared<QuaternionOps>();
    else if constexpr (std::is_same_v<F, Color>) return std::make_shared<ColorOps>();
    else if constexpr (std::is_same_v<F, LayerMask>) return std::make_shared<LayerMaskOps>();
    else if constexpr (IsRef<F>::value) return std::make_shared<RefOps<typename IsRef<F>::Target>>();
    else if constexpr (IsVector<F>::value) return std::make_shared<SequenceOps<F, typename IsVector<F>::Elem>>();
    else if constexpr (IsStdArray<F>::value) return std::make_shared<SequenceOps<F, typename IsStdArray<F>::Elem>>();
    else if constexpr (Record<F>) return std::make_shared<RecordOps<F>>();
    else static_assert(sizeof(F) == 0, "this field type has no value operations: give it a Reflect function");
}

}  // namespace pw
