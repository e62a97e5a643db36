// TypeTable<V>: a small table of values keyed by C++ type, for the App's systems and single
// instances. A look-up compares the addresses of the types' std::type_info records (one compare
// an entry, no hashing of the type's name); types whose records are duplicated (one from each
// shared library) are found by the slower name compare that follows. Meant for tens of entries:
// the search is linear. A caller that knows its type at compile time passes a hint, the entry where
// the type was last found in any table, and is answered in one compare when it is still there.
#pragma once

#include <atomic>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

namespace pw {

template <class V>
class TypeTable {
public:
    // The value stored for `type`, or null.
    V* Find(const std::type_info& type) {
        const size_t at = IndexOf(type);
        return at < entries_.size() ? &entries_[at].second : nullptr;
    }
    const V* Find(const std::type_info& type) const { return const_cast<TypeTable*>(this)->Find(type); }

    // Find, trying the hinted entry first; the hint moves to where the type was found.
    V* Find(const std::type_info& type, std::atomic<size_t>& hint) {
        const size_t at = hint.load(std::memory_order_relaxed);
        if (at < entries_.size() && entries_[at].first == &type) return &entries_[at].second;
        const size_t found = IndexOf(type);
        if (found >= entries_.size()) return nullptr;
        hint.store(found, std::memory_order_relaxed);
        return &entries_[found].second;
    }
    const V* Find(const std::type_info& type, std::atomic<size_t>& hint) const {
        return const_cast<TypeTable*>(this)->Find(type, hint);
    }

    // The hint a caller keeps for type T (one for every table of values V).
    template <class T>
    static std::atomic<size_t>& HintFor() {
        static std::atomic<size_t> hint{0};
        return hint;
    }

    // The value for `type`, made (value-initialised) when absent.
    V& operator[](const std::type_info& type) {
        if (V* v = Find(type)) return *v;
        return entries_.emplace_back(&type, V{}).second;
    }

    void Clear() { entries_.clear(); }

private:
    // The entry of `type`, or the number of entries.
    size_t IndexOf(const std::type_info& type) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == &type) return i;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (*entries_[i].first == type) return i;
        return entries_.size();
    }

    std::vector<std::pair<const std::type_info*, V>> entries_;
};

}  // namespace pw
