// PlayerPrefsWiper: when created with clearPrefs set and 0 stored under saveName (an int), wipes
// the whole preference store and stores 1 there: once per installation of a build that carries it.
// The key is taken as it is, the empty key too.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PlayerPrefsWiper final : public Behaviour {
public:
    std::string saveName;
    bool clearPrefs = false;
    static void Reflect(TypeBuilder<PlayerPrefsWiper>& t) {
        PW_FIELD(t, saveName);
        PW_FIELD(t, clearPrefs);
    }
    void Awake() override;
};

}  // namespace pw
