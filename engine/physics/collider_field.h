// ColliderField: a field that shapes a collider (a size, a radius, a centre) or its trigger flag.
// It reads as its value and is written by assignment; a write that changes the value's bytes is
// counted in ColliderFieldWrites, which each physics world compares with the count it last saw, so
// its field pass reads the colliders only when some such field was written since. The wrapper
// holds the value alone (same size and bytes), so a collider's shape fields can still be kept and
// compared as bytes. The reflection layer reads and writes it as its value (a content load, a
// template's copy and a tool's write are counted too).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pw {

// The writes that changed a collider field, counted over the whole process: several Apps may
// share it (a write in one App then only makes the next field pass of every world run).
class ColliderFieldWrites {
public:
    static uint64_t Count() { return count_.load(std::memory_order_relaxed); }
    static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> count_{0};
};

template <class T>
class ColliderField {
public:
    static_assert(std::is_trivially_copyable_v<T>);
    using Value = T;

    ColliderField() = default;
    ColliderField(const T& v) : value_(v) {}   // NOLINT: a field's initial value reads as the value
    // A new field has nothing built from it yet: a copy is not counted.
    ColliderField(const ColliderField&) = default;
    ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
    // Compared as bytes, as the world compares them (-0 over 0 is a change, a NaN over the same NaN
    // is not).
    ColliderField& operator=(const T& v) {
        if (std::memcmp(&value_, &v, sizeof(T)) != 0) {
            value_ = v;
            ColliderFieldWrites::Note();
        }
        return *this;
    }

    operator const T&() const { return value_; }   // NOLINT: reads as the value
    const T& Get() const { return value_; }

private:
    T value_{};
};

}  // namespace pw
