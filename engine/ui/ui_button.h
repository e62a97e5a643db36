// UIButton: a 3D button (a collider on its object) bound by scene data to an operation by name:
// a press (the pointer released over it, a "FingerEnd" message or Press from code) sends
// `methodToInvoke` to `scriptWithMethodToInvoke`, as required (an operation nobody answers is an
// error line). UIChangePanelButton: a press brings in the panel `panel` through the App's panel
// manager, backwards when `backwards` is set. Both ignore presses while the input manager blocks
// input; Press(true) goes through anyway.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class UIButton final : public Behaviour {
public:
    Ref<GameObject> scriptWithMethodToInvoke;
    std::string methodToInvoke;

    static void Reflect(TypeBuilder<UIButton>& t);
    void OnPointerUp() override { Press(); }
    void FingerEnd() { Press(); }
    // False when the press was ignored or went nowhere.
    bool Press(bool force = false);
    int PressesDone() const { return presses_; }

private:
    int presses_ = 0;
};

class UIChangePanelButton final : public Behaviour {
public:
    std::string panel;
    bool backwards = false;

    static void Reflect(TypeBuilder<UIChangePanelButton>& t);
    void OnPointerUp() override { Press(); }
    void FingerEnd() { Press(); }
    bool Press(bool force = false);
};

}  // namespace pw
