// SceneController_menu: the menu scene's controller, as far as the road into a game needs it. At
// menu start it sends "mainMenu", replaces any carrier by a fresh copy of its template, creates
// the match controller when a template is given and none exists, and hands the catalogue's boards
// and the menu's scene name to the carrier. StartGame writes a game's choices into the carrier
// (WriteCarrierForGame, callable on its own) and loads "NeutralScene1". CallStart (by name, the
// menu's start button) starts the stored choice: the keys below, as the panels leave them. The
// panels come later.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MainGameSetup;
class PersistanceController;

struct GameChoice {
    int scenario = 0;        // index into the catalogue's scenarios
    int mode = 0;            // index into that scenario's modes
    int track = 0;           // track index of the mode
    int vehicle = 0;         // vehicle id (index into helis)
    bool multiplayer = false;
};

class SceneController_menu final : public Behaviour {
public:
    Ref<GameObject> persis_prefab;
    Ref<GameObject> multiplayer_prefab;
    Ref<MainGameSetup> gameSetup;
    std::string scenario_key = "scenario_choice";
    std::string gameMode_key = "gameMode_choice";
    std::string track_key = "track_choice";
    std::string vehicle_key = "vehicle_choice";

    static void Reflect(TypeBuilder<SceneController_menu>& t);

    void Start() override;
    void DataSetup();
    void SetupPanels();
    // False (with an error line) for a choice outside the catalogue.
    bool StartGame(const GameChoice& choice);
    // StartGame with the stored choice (scenario, mode, track and vehicle keys; 0 where unset).
    void CallStart();

    // Writes the choice into the carrier and the preference store; false for a choice outside
    // the catalogue (nothing written).
    static bool WriteCarrierForGame(PersistanceController& persis, const MainGameSetup& setup, const GameChoice& choice,
                                    const std::string& scenarioKey, const std::string& modeKey,
                                    const std::string& trackKey, const std::string& vehicleKey);

    Ref<PersistanceController> persis;  // run-time
};

}  // namespace pw
