// ICombatScene: what the weapon system reads on the scene hub of a game scene: the start flag
// start1, whether the scene is a combat scene, whether a two-player match runs, the match
// controller that the shots of a match go through, and the shot sound of the scene's sound bank.
// The hub implements it; FindSceneHub<ICombatScene> finds it.
#pragma once

namespace pw {

class AudioClip;
class IPlaneNetwork;

class ICombatScene {
public:
    virtual ~ICombatScene() = default;
    virtual bool Start1() const = 0;
    virtual bool CombatMode() const = 0;
    virtual bool MultiplayerOn() const = 0;
    // The match controller, or none.
    virtual IPlaneNetwork* MatchNetwork() const = 0;
    // The sound bank's clip "air_shot", or none.
    virtual AudioClip* ShotClip() const = 0;
};

}  // namespace pw
