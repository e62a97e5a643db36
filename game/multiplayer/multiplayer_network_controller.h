// The persistent match controller, as far as the game scene needs it: in each game scene it
// registers with the scene controller, waits for start0, reads the carrier's match id and, unless
// locked, marks the scene as a multiplayer game. Matches themselves are not available on this
// platform, so nothing leaves the device. None exists unless a scene or test makes one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/plane_interfaces.h"

namespace pw {

// The aircraft (its visual body and its weapons) send through it as an IPlaneNetwork.
class MultiplayerNetworkController final : public Behaviour, public IPlaneNetwork {
public:
    bool general_lock = false;
    bool beenInvited = false;
    Ref<Component> gameController;  // the running two-player mode, or none

    static void Reflect(TypeBuilder<MultiplayerNetworkController>& t) {
        PW_FIELD(t, general_lock);
        PW_MESSAGE(t, DeAssignReferences);
    }

    static MultiplayerNetworkController* Instance();

    void Awake() override;
    void OnDestroy() override;
    void DeAssignReferences();
    void DisconnectFromMatchHard();
    void SendReliableData(const std::string& str) override;
    uint32_t MatchId() const { return matchId_; }

private:
    Routine GameSceneSetup();
    Ref<Component> scene_;  // the scene hub, an IMatchScene
    int listener_ = 0;
    uint32_t matchId_ = 0;
    bool gameRunning_ = false;
};

}  // namespace pw
