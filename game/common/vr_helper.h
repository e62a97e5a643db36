// VRHelper: the VR switch. It always answers off, and switches the VR display off when a runtime
// has it on, so every VR branch of the game stays closed.
#pragma once

namespace pw {

class App;

class VRHelper {
public:
    // False; turns the current App's VR runtime off when it is on.
    static bool IsVR();
    static bool IsVR(App& app);
    static bool isVR() { return false; }
};

}  // namespace pw
