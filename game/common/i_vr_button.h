// IVRButton: a 3D interface control that the VR pointer clicks. The VR layer calls OnVrInput on
// the control under its laser; the control answers as it does to a touch released on it.
#pragma once

namespace pw {

class IVRButton {
public:
    virtual ~IVRButton() = default;
    virtual void OnVrInput() = 0;
};

}  // namespace pw
