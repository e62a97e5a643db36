// Value operations for each field type the registry knows: numbers, bools, enums, strings, the math
// types, layer masks, Refs, vectors and arrays of these, records with their own Reflect, and
// wrappers of these that note their writes (read and written as the value they wrap).
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace pw {

// Picks, at compile time, the object that copies, loads, writes and ref-visits a field of a given
// C++ type. MakeValueOps chooses the class; list, wrapper and record classes call it again for
// their inner types, so nested types compose. The objects work on void* and keep only data about
// the type, so one serves each value of its field. A load passes its reason for failure up through
// `error`, and each list on the way adds the item's index. References are not resolved here but
// handed to the context's deferRef, with the address of the Ref to fill in.
class GameObject;

namespace detail {

// The general case says false for each type and has no Elem, so Elem may be named only in a branch
// already chosen by `value`.
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Elem = E; };
template <class T> struct IsStdArray : std::false_type {};
template <class E, size_t N> struct IsStdArray<std::array<E, N>> : std::true_type { using Elem = E; static constexpr size_t Size = N; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// Matches a class with a static Reflect that takes its own TypeBuilder. MakeValueOps asks this
// last, so a type with a dedicated format gets that format even if it also declares Reflect.
template <class T>
concept Record = std::is_class_v<T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

// A value kept in a wrapper that notes its writes (a collider's shape fields): read through Get()
// and written by assignment from its Value.
template <class T>
concept Wrapper = requires(T& w, const T& cw, const typename T::Value& v) {
    { cw.Get() } -> std::same_as<const typename T::Value&>;
    // Only has to compile; the result is not used. The exact reference type asked of Get() matters
    // too: WrapperOps takes the address of what Get() returns, so a getter that returns by value
    // does not match.
    w = v;
};

// The JSON reading and writing the value operations need, out of line so that only the files that
// read or write JSON themselves parse its header.
std::string JsonTypeName(const Json& j);
// Both `out` and `names` must have n entries. Callers pass a temporary for `out`, so a
// half-written result does not reach the field when this fails.
bool FloatsFromJson(const Json& j, float* out, int n, const char* const* names, std::string& error);
bool BoolFromJson(const Json& j, bool& out, std::string& error);
// A number whose magnitude is at most maxAbs (infinities and NaN pass: the field decides).
bool NumberFromJson(const Json& j, double maxAbs, double& out, std::string& error);
// An integer from lo to hi, returned as its two's-complement bits.
bool IntegerFromJson(const Json& j, int64_t lo, uint64_t hi, uint64_t& bits, std::string& error);
// Gets no list of enumerators, so it cannot tell whether the number belongs to one.
bool EnumFromJson(const Json& j, int64_t& out, std::string& error);
bool JsonIsNull(const Json& j);
bool JsonIsRefSpec(const Json& j);  // a path or an object
bool JsonIsArray(const Json& j);
size_t JsonSize(const Json& j);
// Must refer to the item inside `j`, not to a copy: PendingRef keeps this address until the whole
// list has been read.
const Json& JsonAt(const Json& j, size_t i);
// Callers cast to one of these exact types, as a plain int would be ambiguous between them. A
// string literal would pick the bool overload, because pointer to bool is a built-in conversion
// and std::string is not.
void JsonSet(Json& out, bool v);
void JsonSet(Json& out, int64_t v);
void JsonSet(Json& out, uint64_t v);
void JsonSet(Json& out, double v);
void JsonSet(Json& out, const std::string& v);
void JsonSetNull(Json& out);
void JsonSetFloats(Json& out, const float* f, int n);
void JsonSetArray(Json& out);
// Fill the item before appending another: growing the array can move its items and leave the
// earlier reference dangling.
Json& JsonAppend(Json& array);  // a new null item at the end
RefTargetOps MakeGameObjectTargetOps();

// Passes for T and for classes derived from it; a null object gives false.
template <class T>
bool AcceptsAs(const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }

// Takes the type test as a plain function pointer, so one out-of-line search serves each T and
// this header need not see GameObject's definition.
Object* FindComponentIf(GameObject& g, bool (*accepts)(const Object*));

template <class T>
Object* PickOn(GameObject& g) { return FindComponentIf(g, &AcceptsAs<T>); }

template <class T>
RefTargetOps TargetOpsFor() {
    // GameObject is only declared in this header, and typeid and dynamic_cast need a complete
    // type, so its entry is built out of line.
    if constexpr (std::is_same_v<T, GameObject>) {
        return MakeGameObjectTargetOps();
    } else {
        RefTargetOps ops;
        ops.type = &typeid(T);
        ops.isComponent = std::is_base_of_v<Component, T>;
        ops.accepts = &AcceptsAs<T>;
        // Stays null when T is not a Component, so test pickOn before calling it.
        if constexpr (std::is_base_of_v<Component, T>) ops.pickOn = &PickOn<T>;
        return ops;
    }
}

template <class F>
class TypedOps : public ValueOps {
public:
    // Uses F's own assignment, so `dst` must already hold a constructed F. For a wrapper this is
    // the assignment that notes the write.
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
        // Bool comes first because it also counts as arithmetic and would otherwise be loaded as
        // an integer from 0 to 1.
        if constexpr (std::is_same_v<F, bool>) {
            bool b = false;
            if (!BoolFromJson(j, b, error)) return false;
            *static_cast<F*>(v) = b;
        } else if constexpr (std::is_floating_point_v<F>) {
            double d = 0;
            // The limit is tested before the narrowing cast: 1e39 fits a double but not a float,
            // and casting it would be undefined.
            if (!NumberFromJson(j, double(std::numeric_limits<F>::max()), d, error)) return false;
            *static_cast<F*>(v) = static_cast<F>(d);
        } else {
            using L = std::numeric_limits<F>;
            uint64_t bits = 0;
            // A signed low end and an unsigned high end cover each integer type up to 64 bits. For
            // int8_t the range is -128 to 127, and -1 comes back as 64 set bits, which the cast
            // below turns into -1 again.
            if (!IntegerFromJson(j, int64_t(L::min()), uint64_t(L::max()), bits, error)) return false;
            *static_cast<F*>(v) = static_cast<F>(bits);
        }
        return true;
    }
    void WriteJson(const void* v, Json& out) const override {
        F x = *static_cast<const F*>(v);
        // The casts choose the JsonSet overload, so small types such as uint8_t are written as
        // numbers.
        if constexpr (std::is_same_v<F, bool>) JsonSet(out, x);
        else if constexpr (std::is_floating_point_v<F>) JsonSet(out, double(x));
        else if constexpr (std::is_signed_v<F>) JsonSet(out, int64_t(x));
        else JsonSet(out, uint64_t(x));
    }
};

template <class F>
class EnumOps final : public TypedOps<F> {
public:
    const char* Kind() const override { return "enum"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override {
        int64_t i = 0;
        if (!EnumFromJson(j, i, error)) return false;
        *static_cast<F*>(v) = static_cast<F>(i);
        return true;
    }
    void WriteJson(const void* v, Json& out) const override { JsonSet(out, static_cast<int64_t>(*static_cast<const F*>(v))); }
};

class StringOps final : public TypedOps<std::string> {
public:
    const char* Kind() const override { return "string"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override;
    void WriteJson(const void* v, Json& out) const override { JsonSet(out, *static_cast<const std::string*>(v)); }
};

// Vector2/3/4, Color, Rect: arrays of numbers or objects with named members.
template <class F, int N>
class FloatsOps final : public TypedOps<F> {
public:
    // Only the pointers are kept, so `kind` and the names must outlive this object; MakeValueOps
    // passes literals.
    FloatsOps(const char* kind, std::array<const char*, N> names) : kind_(kind), names_(names) {}
    const char* Kind() const override { return kind_; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override {
        // Work starts from a copy of the current value: components the reader does not set keep
        // their old number, and a failure spoils only the copy.
        F tmp = *static_cast<F*>(v);
        // Treats F as a bare float array, so F must consist of N floats side by side in the order
        // of the names. Reordering the members of such a type would swap values without an error.
        if (!FloatsFromJson(j, reinterpret_cast<float*>(&tmp), N, names_.data(), error)) return false;
        *static_cast<F*>(v) = tmp;
        return true;
    }
    void WriteJson(const void* v, Json& out) const override { JsonSetFloats(out, reinterpret_cast<const float*>(v), N); }

private:
    const char* kind_;
    std::array<const char*, N> names_;
};

class QuaternionOps final : public TypedOps<Quaternion> {
public:
    const char* Kind() const override { return "rotation"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override;
    void WriteJson(const void* v, Json& out) const override;
};

class ColorOps final : public TypedOps<Color> {
public:
    const char* Kind() const override { return "color"; }
    bool FromJson(void* v, const Json& j, FieldContext&, std::string& error) const override;
    void WriteJson(const void* v, Json& out) const override;
};

class LayerMaskOps final : public TypedOps<LayerMask> {
public:
    const char* Kind() const override { return "layer mask"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override;
    // Written as the raw mask value, not as layer names, so writing needs no LayerTable.
    void WriteJson(const void* v, Json& out) const override { JsonSet(out, uint64_t(static_cast<const LayerMask*>(v)->value)); }
};

template <class T>
class RefOps final : public TypedOps<Ref<T>> {
public:
    // Built once per object. Its address is passed along with each deferred reference, so it must
    // stay in place while references are pending.
    RefOps() : target_(TargetOpsFor<T>()) {}
    const char* Kind() const override { return "reference"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override {
        auto& r = *static_cast<Ref<T>*>(v);
        // Null clears the reference at once; there is no target to wait for.
        if (JsonIsNull(j)) { r = nullptr; return true; }
        if (!JsonIsRefSpec(j)) {
            error = "expected a reference (a path or an object), got " + JsonTypeName(j);
            return false;
        }
        // Calling an empty std::function throws, so a context without a loader gets an ordinary
        // error instead.
        if (!ctx.deferRef) { error = "references cannot be resolved here"; return false; }
        // True means only that the spec has the right shape. Until the loader resolves it the Ref
        // keeps its old target, and it must not move, as the loader was given its address.
        ctx.deferRef(r, j, target_);
        return true;
    }
    void WriteJson(const void* v, Json& out) const override {
        auto* o = static_cast<const Ref<T>*>(v)->Get();
        // Only the target's name is written, not its path; an empty reference becomes null.
        if (o) JsonSet(out, o->Name());
        else JsonSetNull(out);
    }
    void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const override {
        fn(*static_cast<Ref<T>*>(v), target_);
    }

private:
    RefTargetOps target_;
};

// References met while a list is read, handed to the loader only once the whole list is good.
struct PendingRef {
    // Three borrowed pointers: into the list's storage, the JSON being read and the item's ops.
    // They are used before the FromJson call that collected them returns.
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
        if (!JsonIsArray(j)) { error = "expected a list, got " + JsonTypeName(j); return false; }
        const size_t n = JsonSize(j);
        auto& out = *static_cast<V*>(v);
        if constexpr (!IsVector<V>::value) {
            // An array cannot grow, so too many items are refused before anything is touched.
            // Fewer are fine: three items for an array of eight set the first three and leave the
            // other five.
            if (n > out.size()) {
                error = "expected at most " + std::to_string(out.size()) + " items, got " + std::to_string(n);
                return false;
            }
        }
        V saved = out;
        if constexpr (IsVector<V>::value) {
            // Clearing first gives each item a fresh default. With resize alone, old items would
            // survive and show through wherever the new JSON leaves out a record field. The full
            // size is set before reading because later growth would move items whose addresses are
            // already noted.
            out.clear();
            out.resize(n);
        }
        std::vector<PendingRef> pending;
        FieldContext local = ctx;
        // Replaced only if the caller has a deferRef, so that without one RefOps still sees it
        // empty and reports the error. In nested lists the inner list hands its references to the
        // outer one's `pending`, so they reach the loader only when the outermost list is good.
        if (ctx.deferRef)
            local.deferRef = [&pending](RefBase& r, const Json& spec, const RefTargetOps& ops) {
                pending.push_back({&r, &spec, &ops});
            };
        bool ok = true;
        for (size_t i = 0; i < n; ++i) {
            std::string e;
            if (!elem_->FromJson(&out[i], JsonAt(j, i), local, e)) {
                // Keeps the first failure only, though the loop goes on. Indexes stack up from the
                // inside: a bad item 0 in the list at item 2 reads "[2]: [0]: ...".
                if (ok) error = "[" + std::to_string(i) + "]: " + e;
                ok = false;
            }
        }
        if (!ok) {
            out = std::move(saved);
            return false;
        }
        // From here on this call no longer changes the list, so the addresses handed over are the
        // ones the items keep.
        for (auto& p : pending) ctx.deferRef(*p.ref, *p.spec, *p.ops);
        return true;
    }
    void WriteJson(const void* v, Json& out) const override {
        JsonSetArray(out);
        // Each item gets the new null value that WriteJson expects as its starting point.
        for (auto& e : *static_cast<const V*>(v)) elem_->WriteJson(&e, JsonAppend(out));
    }
    void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const override {
        for (auto& e : *static_cast<V*>(v)) elem_->VisitRefs(&e, fn);
    }

private:
    std::shared_ptr<const ValueOps> elem_;
};

// A wrapped value reads and writes as its Value, with the Value's kind and format; a load and a copy
// write through the wrapper (a load that fails leaves it untouched).
template <class W>
class WrapperOps final : public TypedOps<W> {
public:
    using V = typename W::Value;
    WrapperOps() : inner_(MakeValueOps<V>()) {}
    const char* Kind() const override { return inner_->Kind(); }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override {
        auto& w = *static_cast<W*>(v);
        // The inner load works on a copy of the current value, so parts it does not set stay, and
        // the wrapper is assigned only after success.
        V value = w.Get();
        if (!inner_->FromJson(&value, j, ctx, error)) return false;
        w = value;
        return true;
    }
    void WriteJson(const void* v, Json& out) const override { inner_->WriteJson(&static_cast<const W*>(v)->Get(), out); }

private:
    std::shared_ptr<const ValueOps> inner_;
};

// A record's fields are set one by one; unknown names are errors, missing ones keep defaults.
bool RecordFromJson(const std::vector<FieldInfo>& fields, void* self, const Json& j, FieldContext& ctx,
                    std::string& error);
void RecordWriteJson(const std::vector<FieldInfo>& fields, const void* self, Json& out);

template <class S>
class RecordOps final : public TypedOps<S> {
public:
    // Runs Reflect once to collect the fields. Each field builds its own ops at that moment, so a
    // record must not contain a list of its own type: construction would never end.
    RecordOps() {
        TypeBuilder<S> b(info_);
        S::Reflect(b);
    }
    const char* Kind() const override { return "record"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override {
        return RecordFromJson(info_.fields, v, j, ctx, error);
    }
    void WriteJson(const void* v, Json& out) const override { RecordWriteJson(info_.fields, v, out); }
    void VisitRefs(void* v, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const override {
        // Each address function casts its argument straight to S, so `v` must point to an S itself
        // and not to a base or an enclosing object.
        for (auto& f : info_.fields) f.ops->VisitRefs(f.address(v), fn);
    }

private:
    // Private to this object and not entered in a TypeRegistry; just its field list is used here.
    TypeInfo info_;
};

}  // namespace detail

// Makes a new object on each call, so two fields of one type do not share theirs. A
// std::vector<Ref<Camera>>, for example, gives a SequenceOps holding a RefOps<Camera>. The final
// assert depends on F, so it fires only for a type that matched no branch.
template <class F>
std::shared_ptr<const ValueOps> MakeValueOps() {
    using namespace detail;
    // The order decides where a type fits several tests: a wrapper is taken as its Value before
    // anything else, and Record comes after the types with their own format.
    if constexpr (Wrapper<F>) return std::make_shared<WrapperOps<F>>();
    else if constexpr (std::is_arithmetic_v<F>) return std::make_shared<ArithmeticOps<F>>();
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
