// By-name messages: SendMessage to one object's components in order, BroadcastMessage to an object
// and all its children depth-first, SendMessageUpwards to an object and its parents. Handlers are
// declared per component type in its Reflect function. One name may have overloads by argument
// type; a handler without a parameter takes any call; a handler that returns Routine is started as
// one on its component. Only active objects receive messages (a broadcast skips inactive
// subtrees); on an object every component with a handler is called, enabled or not, in component
// order, before the send returns. A message nobody answers is dropped, unless it was sent as
// required: then one error line names it.
// Overloads: the handler whose parameter type is the argument's type wins; else a number (int,
// float, double, bool, ...) goes to a handler of another number type, converted; else a handler
// without a parameter takes it. Not done here: no conversions between records, no queued
// (deferred) sends; the receivers of a broadcast are fixed before the first handler runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace pw {

constexpr uint64_t HashName(std::string_view s) {
    uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A message name, hashed once where it is written.
struct MessageId {
    uint64_t hash = 0;
    std::string_view name;
    constexpr MessageId(const char* n) : hash(HashName(n)), name(n) {}
    constexpr MessageId(std::string_view n) : hash(HashName(n)), name(n) {}
};

enum class MessageRequire { Optional, Required };

// The one argument of a message: a borrowed pointer and its type. `type == nullptr` means none.
struct MessageArg {
    const std::type_info* type = nullptr;
    const void* value = nullptr;

    MessageArg() = default;
    template <class A>
    static MessageArg Of(const A& v) {
        MessageArg a;
        a.type = &typeid(A);
        a.value = &v;
        return a;
    }
    bool Empty() const { return type == nullptr; }
    // A number (int, unsigned, int64, uint64, float, double or bool) that a number handler takes.
    bool IsNumber() const;
};

// Reads a number argument as P; false when the argument is not a number.
template <class P>
bool ReadNumber(const MessageArg& a, P& out) {
    if (!a.type) return false;
    const std::type_info& t = *a.type;
    if (t == typeid(int)) out = P(*static_cast<const int*>(a.value));
    else if (t == typeid(float)) out = P(*static_cast<const float*>(a.value));
    else if (t == typeid(double)) out = P(*static_cast<const double*>(a.value));
    else if (t == typeid(bool)) out = P(*static_cast<const bool*>(a.value));
    else if (t == typeid(unsigned)) out = P(*static_cast<const unsigned*>(a.value));
    else if (t == typeid(int64_t)) out = P(*static_cast<const int64_t*>(a.value));
    else if (t == typeid(uint64_t)) out = P(*static_cast<const uint64_t*>(a.value));
    else return false;
    return true;
}

inline bool MessageArg::IsNumber() const {
    double d = 0;
    return ReadNumber(*this, d);
}

}  // namespace pw
