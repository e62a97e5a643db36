/*
 * Turns reflected component fields into JSON and back, and keeps the lookup from names and C++
 * types to TypeInfo. The registry half claims names, adds aliases and records which modules have
 * run; its lookups return null for something unregistered. The detail half holds the value
 * converters: a record reader finds each member's field by name and hands the value to that
 * field's ops, which check it, write it through an untyped pointer, or return false with a
 * message. Callers add context to that message as it travels up. TypeInfo's own methods walk the
 * same field list to copy values and to visit references.
 */
#include "engine/reflect/type_registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace pw {

namespace {
// The text from __cxa_demangle is malloc'd, so it is copied into `name` and then released with
// free, which accepts null when demangling failed. In that case the mangled name is used instead.
std::string ClassNameOf(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : mangled;
    std::free(d);
    // Drop namespaces and template arguments' namespaces at the top level.
    size_t angle = name.find('<');
    // Searching backwards from the first '<' keeps a "::" inside template arguments from being
    // taken as the cut. For "pw::Box<pw::Item>" the '<' is at 7 and the match at 2, leaving
    // "Box<pw::Item>"; a search from the end would leave "Item>".
    size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}
std::string ClassNameOf(std::type_index t) { return ClassNameOf(t.name()); }
}  // namespace

std::string DemangledClassName(const std::type_info& t) { return ClassNameOf(t.name()); }

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Both components must be of the type this TypeInfo describes, because the same `self` conversion
// and field addresses are applied to each. The const_cast is there only because `self` takes a
// mutable pointer; `src` is passed on as the source of the copy.
void TypeInfo::CopyFields(Component& dst, const Component& src) const {
    void* d = self(&dst);
    void* s = self(const_cast<Component*>(&src));
    for (auto& f : fields) f.ops->Copy(f.address(d), f.address(s));
}

void TypeInfo::VisitRefs(Component& c, const std::function<void(RefBase&, const RefTargetOps&)>& fn) const {
    void* o = self(&c);
    for (auto& f : fields) f.ops->VisitRefs(f.address(o), fn);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// The first type to claim a name keeps it, and a repeated claim by the same type changes nothing.
// A later type is logged and falls back to its class name, marked autoNamed so that Rename() may
// still give it a proper one. The map stores the address of `info`, so the TypeInfo must not move
// while it is registered.
void TypeRegistry::ClaimName(TypeInfo& info) {
    auto [it, added] = byName_.emplace(info.name, &info);
    if (added || it->second == &info) return;
    std::string cls = ClassNameOf(info.type);
    Log::Error("TypeRegistry: the name '" + info.name + "' is taken by " + ClassNameOf(it->second->type) +
               "; " + cls + " is not registered under it");
    info.name = cls;
    info.autoNamed = true;
    byName_.emplace(info.name, &info);
}

// Adds a name without removing earlier ones, so data that uses an old name still resolves. Only an
// automatic name is replaced as the primary: an autoNamed "Foo" renamed to "Bar" reports "Bar",
// and a further rename to "Baz" adds just an alias. A name already in the map, even for this same
// type, leaves everything as it was.
void TypeRegistry::Rename(TypeInfo& info, std::string name) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (it->second != &info)
            Log::Error("TypeRegistry: the name '" + name + "' is taken by " + ClassNameOf(it->second->type) +
                       "; " + ClassNameOf(info.type) + " is not registered under it");
        return;
    }
    // This must come before the move below, which empties `name` for further use.
    byName_.emplace(name, &info);  // the old name stays an alias
    if (info.autoNamed) {
        info.name = std::move(name);
        info.autoNamed = false;
    }
}

// Returns true just once per name. RegisterModule sets the mark before it runs the callback, so a
// callback that registers its own module again returns at once instead of recursing.
bool TypeRegistry::MarkModule(std::string_view module) {
    if (HasModule(module)) return false;
    modules_.emplace(module);
    return true;
}

// Matches the exact type: a class derived from a registered one is not found through its base.
const TypeInfo* TypeRegistry::Find(const std::type_info& t) const {
    auto it = byType_.find(std::type_index(t));
    return it == byType_.end() ? nullptr : it->second;
}

Json ValueOps::ToJson(const void* v) const {
    Json j;
    WriteJson(v, j);
    return j;
}

namespace detail {

bool BoolFromJson(const Json& j, bool& out, std::string& error) {
    if (j.is_boolean()) { out = j.get<bool>(); return true; }
    // 0 and 1 are accepted as bools; 2 or 1.0 is refused.
    if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
        out = j.get<int64_t>() == 1;
        return true;
    }
    error = "expected a bool, got " + JsonTypeName(j);
    return false;
}

bool NumberFromJson(const Json& j, double maxAbs, double& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number, got " + JsonTypeName(j);
        return false;
    }
    double d = j.get<double>();
    // The limit applies to finite values only, so an infinity or NaN passes through. With maxAbs
    // 100, 101 is refused.
    if (std::isfinite(d) && std::fabs(d) > maxAbs) {
        error = j.dump() + " is out of range";
        return false;
    }
    out = d;
    return true;
}

// Accepts values from lo to hi and returns them as 64 raw bits, negatives in two's complement, so
// one function serves signed and unsigned fields. `bits` may be written even when the result is
// false, so use it only after success.
bool IntegerFromJson(const Json& j, int64_t lo, uint64_t hi, uint64_t& bits, std::string& error) {
    // Negatives are compared with `lo` alone, since cast to unsigned they would look enormous and
    // fail against `hi`. For -128 to 127, -5 passes and 200 does not.
    auto inRange = [&](int64_t i) { return i >= lo && (i < 0 || uint64_t(i) <= hi); };
    bool fits = false;
    // Tested first because is_number_integer() is also true for unsigned values, and reading one
    // above the int64 maximum as signed would turn it negative.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        fits = u <= hi;
        bits = u;
    } else if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        fits = inRange(i);
        bits = uint64_t(i);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole floats such as 3.0 are accepted, 2.5 is not. The bound lies below 2^63, which
        // keeps the cast to int64_t defined, and the negated comparison also catches NaN.
        if (!(std::fabs(d) < 9.0e18) || d != std::trunc(d)) {
            error = "expected an integer, got " + JsonTypeName(j);
            return false;
        }
        auto i = static_cast<int64_t>(d);
        fits = inRange(i);
        bits = uint64_t(i);
    } else if (j.is_boolean()) {
        fits = true;
        bits = j.get<bool>() ? 1 : 0;
    } else {
        error = "expected an integer, got " + JsonTypeName(j);
        return false;
    }
    if (!fits) {
        error = j.dump() + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
        return false;
    }
    return true;
}

bool EnumFromJson(const Json& j, int64_t& out, std::string& error) {
    if (j.is_number_integer()) { out = j.get<int64_t>(); return true; }
    error = "expected an integer (enum), got " + JsonTypeName(j);
    return false;
}

bool JsonIsNull(const Json& j) { return j.is_null(); }
bool JsonIsRefSpec(const Json& j) { return j.is_string() || j.is_object(); }
bool JsonIsArray(const Json& j) { return j.is_array(); }
size_t JsonSize(const Json& j) { return j.size(); }
const Json& JsonAt(const Json& j, size_t i) { return j[i]; }
void JsonSet(Json& out, bool v) { out = v; }
void JsonSet(Json& out, int64_t v) { out = v; }
void JsonSet(Json& out, uint64_t v) { out = v; }
void JsonSet(Json& out, double v) { out = v; }
void JsonSet(Json& out, const std::string& v) { out = v; }
void JsonSetNull(Json& out) { out = nullptr; }
void JsonSetFloats(Json& out, const float* f, int n) {
    out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(f[i]);
}
void JsonSetArray(Json& out) { out = Json::array(); }
// The returned reference is good until the next append, which may move the array's storage.
Json& JsonAppend(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "an unknown value";
    }
}

// A list must have exactly `n` numbers; an object may name some members, and those it leaves out
// keep what the caller put in `out`. Everything is checked before the first write, so a failure
// leaves `out` as it was.
bool FloatsFromJson(const Json& j, float* out, int n, const char* const* names, std::string& error) {
    if (j.is_array()) {
        if (int(j.size()) != n) {
            error = "expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size());
            return false;
        }
        for (int i = 0; i < n; ++i)
            if (!j[i].is_number()) {
                error = "item " + std::to_string(i) + " is " + JsonTypeName(j[i]) + ", not a number";
                return false;
            }
        for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
        return true;
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            int k = -1;
            for (int i = 0; i < n; ++i)
                if (it.key() == names[i]) k = i;
            if (k < 0) { error = "unknown member \"" + it.key() + "\""; return false; }
            if (!it.value().is_number()) { error = "member \"" + it.key() + "\" is not a number"; return false; }
        }
        for (int i = 0; i < n; ++i)
            if (j.contains(names[i])) out[i] = j[names[i]].get<float>();
        return true;
    }
    error = "expected a list of " + std::to_string(n) + " numbers, got " + JsonTypeName(j);
    return false;
}

bool StringOps::FromJson(void* v, const Json& j, FieldContext&, std::string& error) const {
    if (!j.is_string()) { error = "expected a string, got " + JsonTypeName(j); return false; }
    *static_cast<std::string*>(v) = j.get<std::string>();
    return true;
}

// The length of a list decides its meaning: three numbers are Euler degrees, four a quaternion.
// WriteJson writes four, so saved values come back by the quaternion path.
bool QuaternionOps::FromJson(void* v, const Json& j, FieldContext&, std::string& error) const {
    static const char* const kEuler[] = {"x", "y", "z"};
    static const char* const kQuat[] = {"x", "y", "z", "w"};
    // Starts as the identity, so members missing from an object have sensible values: {"y": 1}
    // becomes (0, 1, 0, 1), normalized to about (0, 0.707, 0, 0.707).
    float f[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3) {
        if (!FloatsFromJson(j, f, 3, kEuler, error)) return false;
        *static_cast<Quaternion*>(v) = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (j.is_object() && j.contains("euler")) {
        if (!FloatsFromJson(j["euler"], f, 3, kEuler, error)) return false;
        *static_cast<Quaternion*>(v) = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (!FloatsFromJson(j, f, 4, kQuat, error)) {
        error = "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]: " + error;
        return false;
    }
    Quaternion q{f[0], f[1], f[2], f[3]};
    // All zeros has no length to divide by, so it is refused before Normalized().
    if (!q.IsFinite() || (f[0] == 0 && f[1] == 0 && f[2] == 0 && f[3] == 0)) {
        error = "the quaternion is not a rotation";
        return false;
    }
    *static_cast<Quaternion*>(v) = q.Normalized();
    return true;
}

void QuaternionOps::WriteJson(const void* v, Json& out) const {
    auto& q = *static_cast<const Quaternion*>(v);
    out = Json::array({q.x, q.y, q.z, q.w});
}

bool ColorOps::FromJson(void* v, const Json& j, FieldContext&, std::string& error) const {
    static const char* const kNames[] = {"r", "g", "b", "a"};
    // Parsing works on a copy, so a bad hex string leaves the field unchanged.
    Color c = *static_cast<Color*>(v);
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>(), c)) { error = "\"" + j.get<std::string>() + "\" is not a colour"; return false; }
        *static_cast<Color*>(v) = c;
        return true;
    }
    // Alpha starts at 1, which makes a list of three numbers an opaque colour.
    float f[4] = {c.r, c.g, c.b, 1.0f};
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) {
            error = "expected 3 or 4 numbers, got " + std::to_string(j.size());
            return false;
        }
        if (!FloatsFromJson(j, f, int(j.size()), kNames, error)) return false;
    } else if (j.is_object()) {
        if (!FloatsFromJson(j, f, 4, kNames, error)) return false;
    } else {
        error = "expected a colour (\"#RRGGBB[AA]\" or 3 or 4 numbers), got " + JsonTypeName(j);
        return false;
    }
    *static_cast<Color*>(v) = Color{f[0], f[1], f[2], f[3]};
    return true;
}

void ColorOps::WriteJson(const void* v, Json& out) const {
    auto& c = *static_cast<const Color*>(v);
    out = Json::array({c.r, c.g, c.b, c.a});
}

bool LayerMaskOps::FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const {
    if (j.is_number_integer()) {
        static_cast<LayerMask*>(v)->value = static_cast<uint32_t>(j.get<int64_t>());
        return true;
    }
    if (j.is_array()) {
        // The mask is gathered here and stored only once every name is resolved. Layers 0 and 3
        // give 1 | 8 = 9, a repeated name changes nothing, and an empty list gives 0. Without a
        // layer table in the context, any name counts as unknown.
        uint32_t m = 0;
        for (auto& n : j) {
            if (!n.is_string()) { error = "a layer mask lists layer names"; return false; }
            int l = ctx.layers ? ctx.layers->NameToLayer(n.get<std::string>()) : -1;
            if (l < 0) { error = "unknown layer \"" + n.get<std::string>() + "\""; return false; }
            m |= 1u << l;
        }
        static_cast<LayerMask*>(v)->value = m;
        return true;
    }
    error = "expected a mask (an integer or a list of layer names), got " + JsonTypeName(j);
    return false;
}

namespace {
bool AcceptsGameObject(const Object* o) { return dynamic_cast<const GameObject*>(o) != nullptr; }
Object* PickGameObject(GameObject& g) { return &g; }
}  // namespace

RefTargetOps MakeGameObjectTargetOps() {
    RefTargetOps ops;
    ops.type = &typeid(GameObject);
    ops.isGameObject = true;
    ops.accepts = &AcceptsGameObject;
    ops.pickOn = &PickGameObject;
    return ops;
}

// Returns the first match in component order, or null. Destroyed components can still be in the
// list, so they are skipped. The GameObject keeps ownership of the result.
Object* FindComponentIf(GameObject& g, bool (*accepts)(const Object*)) {
    for (auto& c : g.Components())
        if (!c->IsDestroyed() && accepts(c.get())) return c.get();
    return nullptr;
}

// A bad member does not stop the rest: the good ones are still applied, and the result is false
// with the first error only, prefixed by its field, as in ".speed: expected a number, got a
// string". Fields absent from the JSON keep their values.
bool RecordFromJson(const std::vector<FieldInfo>& fields, void* self, const Json& j, FieldContext& ctx,
                    std::string& error) {
    if (!j.is_object()) { error = "expected an object, got " + JsonTypeName(j); return false; }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        std::string e;
        if (!f) {
            e = "unknown field";
        } else if (f->ops->FromJson(f->address(self), it.value(), ctx, e)) {
            continue;
        }
        if (ok) error = "." + it.key() + ": " + e;
        ok = false;
    }
    return ok;
}

void RecordWriteJson(const std::vector<FieldInfo>& fields, const void* self, Json& out) {
    out = Json::object();
    // Indexing by name creates the member as null, and the field's ops then fill it in place. The
    // const_cast is needed because address() takes a mutable pointer.
    for (auto& f : fields) f.ops->WriteJson(f.address(const_cast<void*>(self)), out[f.name]);
}

}  // namespace detail
}  // namespace pw
