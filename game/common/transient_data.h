// TransientData<T>: named values of one type that live as long as the App (not the scene), one
// map per type. Kept in an AppSystem so that two Apps never share them.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/app.h"

namespace pw {

class TransientDataSystem final : public AppSystem {
public:
    template <class T>
    std::unordered_map<std::string, T>& Values() {
        auto& slot = maps_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<std::unordered_map<std::string, T>>();
        return *std::static_pointer_cast<std::unordered_map<std::string, T>>(slot);
    }
    static TransientDataSystem& Of(App& app) {
        if (auto* s = app.GetSystem<TransientDataSystem>()) return *s;
        return app.AddSystem(std::make_unique<TransientDataSystem>());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> maps_;
};

template <class T>
class TransientData {
public:
    static void SetValue(App& app, const std::string& name, const T& value) {
        TransientDataSystem::Of(app).Values<T>()[name] = value;
    }
    static T GetValue(App& app, const std::string& name, const T& defaultValue) {
        auto& m = TransientDataSystem::Of(app).Values<T>();
        auto it = m.find(name);
        return it == m.end() ? defaultValue : it->second;
    }
};

}  // namespace pw
