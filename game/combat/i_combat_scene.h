// ICombatScene: what the weapon system, the turrets, the launchers and the missiles read on the
// scene hub of a game scene: the start flags start1 and start2, whether the scene is a combat
// scene and whether a two-player match runs, the match controller that the shots of a match go
// through, and the scene's sound bank clips they play (null where the bank has none). The hub
// implements it; FindSceneHub<ICombatScene> finds it.
#pragma once

namespace pw {

class AudioClip;
class IPlaneNetwork;

class ICombatScene {
public:
    virtual ~ICombatScene() = default;
    virtual bool Start1() const = 0;
    virtual bool Start2() const { return false; }
    virtual bool CombatMode() const = 0;
    virtual bool MultiplayerOn() const = 0;
    // The match controller, or none.
    virtual IPlaneNetwork* MatchNetwork() const { return nullptr; }
    virtual AudioClip* ShotClip() const { return nullptr; }          // Stuff_holder.air_shot
    virtual AudioClip* MissileStartClip() const { return nullptr; }  // Stuff_holder.missile_start
    virtual AudioClip* MissileLoopClip() const { return nullptr; }   // Stuff_holder.missile_loop
    virtual AudioClip* ExplosionClip() const { return nullptr; }     // Stuff_holder.explosion
};

}  // namespace pw
