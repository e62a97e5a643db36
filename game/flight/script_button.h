// IScriptButton: an on-screen button that calls an operation by name on an object (the HUD's
// Button_univ is one). The cargo bay makes its door and release buttons from templates and binds
// them through it, without reaching into the HUD.
#pragma once

#include <string>

namespace pw {

class GameObject;

class IScriptButton {
public:
    virtual ~IScriptButton() = default;
    // The press sends the by-name message `functionName` to `target`.
    virtual void BindScript(GameObject* target, const std::string& functionName) = 0;
};

}  // namespace pw
