// TypeTable<V>: a small table of values keyed by C++ type, for the App's systems and single
// instances. A look-up compares the addresses of the types' std::type_info records (one compare
// an entry, no hashing of the type's name); types whose records are duplicated (one from each
// shared library) are found by the slower name compare that follows. Meant for tens of entries:
// the search is linear.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

namespace pw {

template <class V>
class TypeTable {
public:
    // The value stored for `type`, or null.
    V* Find(const std::type_info& type) {
        for (auto& e : entries_)
            if (e.first == &type) return &e.second;
        for (auto& e : entries_)
            if (*e.first == type) return &e.second;
        return nullptr;
    }
    const V* Find(const std::type_info& type) const { return const_cast<TypeTable*>(this)->Find(type); }

    // The value for `type`, made (value-initialised) when absent.
    V& operator[](const std::type_info& type) {
        if (V* v = Find(type)) return *v;
        return entries_.emplace_back(&type, V{}).second;
    }

    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<const std::type_info*, V>> entries_;
};

}  // namespace pw
