// InstanceTable: the single instances of an App by type (the one input controller, the one
// carrier, the one plane). `Set<T>` names the instance of T, replacing any earlier one; `Get<T>`
// reads it as a Ref<T>, so it reads null once that instance is destroyed: nothing is cleared by
// hand, and a destroyed instance is never handed out. Each App has its own table (two Apps in one
// process share none), and a single-instance component names itself in it, usually in Awake.
// Sharp edge: the table answers for the type that was set, not for its bases or subclasses.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/type_table.h"

namespace pw {

class InstanceTable {
public:
    template <class T>
    void Set(T* instance) {
        static_assert(std::is_base_of_v<Object, T>);
        table_[typeid(T)] = Ref<Object>(instance);
    }
    template <class T>
    Ref<T> Get() const {
        const Ref<Object>* found = table_.Find(typeid(T), TypeTable<Ref<Object>>::HintFor<T>());
        if (!found) return {};
        return Ref<T>(static_cast<T*>(found->Get()));
    }

private:
    TypeTable<Ref<Object>> table_;
};

}  // namespace pw
