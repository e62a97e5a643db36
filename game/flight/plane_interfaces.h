// The seams through which the plane's visual body reaches up to the folders above flight: the
// aircraft's weapons (a component on the visual body, implemented by the weapon system) and the
// match controller of a two-player game (implemented by it; the weapon system sends its shots
// through the same seam).
#pragma once

#include <string>

namespace pw {

class Rigidbody;

// The match controller as the aircraft sees it: events go reliably to the peer.
class IPlaneNetwork {
public:
    virtual ~IPlaneNetwork() = default;
    virtual void SendReliableData(const std::string& str) = 0;
};

// What the visual body asks of the aircraft's weapons.
class IPlaneWeapons {
public:
    virtual ~IPlaneWeapons() = default;
    // Binds the on-screen fire buttons (combat scenes, at start1).
    virtual void Setup() = 0;
    // The aircraft's physics body (handed to each new bomb) and its player number (on each hit).
    virtual void SetOwner(Rigidbody* main_rigidbody, int player_index) = 0;
    virtual void SetPlayerIndex(int player_index) = 0;
    // Each frame of a combat scene: whether the aircraft touches water (the water tank).
    virtual void Watered(bool watered) = 0;
    // The aircraft is destroyed: no more aiming, firing, reloading or HUD updates.
    virtual void Crash() = 0;
    // After a landing: every gun back to its full stock.
    virtual void ReloadAllWeapons() = 0;
};

}  // namespace pw
