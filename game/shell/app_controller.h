// AppController: the second boot object of the boot scene, kept until the application quits. It
// keeps the screen awake and loads "NeutralScene" once AppSetup reports its start-up done.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AppController final : public Behaviour {
public:
    std::string error;

    static void Reflect(TypeBuilder<AppController>& t) { PW_FIELD(t, error); }

    static AppController* Instance();

    void Awake() override;
    void Start() override;
    void LoadFirstLevel();

    bool isRunning() const { return isRunning_; }
    void SetIsRunning(bool on) { isRunning_ = on; }

private:
    Routine WaitForSetup();
    bool isRunning_ = false;
};

}  // namespace pw
