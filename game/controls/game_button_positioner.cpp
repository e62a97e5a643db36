/*
 * Computes where a button stands from a stick's position plus an offset chosen by button index and
 * device class. Each GameButtonPlacer polls the control scene until Start1() is true, then finds
 * the positioner, asks it for a position and moves its own object. The positioner must have its
 * sticks by then, which Awake sees to.
 */
#include "game/controls/game_button_positioner.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/controls/control_scene.h"

namespace pw {

void GameButtonPositioner::ButtonPosition::Reflect(TypeBuilder<ButtonPosition>& t) {
    PW_FIELD(t, name);
    PW_FIELD(t, pos);
    PW_FIELD(t, no_stick_pos);
}

void GameButtonPositioner::Reflect(TypeBuilder<GameButtonPositioner>& t) {
    PW_FIELD(t, button_positions);
    PW_FIELD(t, left_stick_pos);
    PW_FIELD(t, right_stick_pos);
}

void GameButtonPositioner::Awake() {
    // A stick named in the scene data is kept; the lookup by name fills the gaps.
    if (!left_stick_pos) left_stick_pos = GetApp().Find("LeftStick");
    if (!right_stick_pos) right_stick_pos = GetApp().Find("RightStick");
}

Vector3 GameButtonPositioner::PositionButtonRelativeToStick(int pos, bool isLeft) {
    if (button_positions.empty()) {
        Log::Error("GameButtonPositioner: no button_positions; button " + std::to_string(pos) + " left in place");
        return isLeft && left_stick_pos    ? left_stick_pos->GetTransform().Position()
               : !isLeft && right_stick_pos ? right_stick_pos->GetTransform().Position()
                                            : Vector3{};
    }
    // The empty table has returned above, which std::clamp needs: its upper bound would otherwise
    // be -1, below the lower. With five entries, index 7 becomes 4 and index -2 becomes 0.
    int p = std::clamp(pos, 0, int(button_positions.size()) - 1);
    if (p != pos) Log::Error("GameButtonPositioner: button index " + std::to_string(pos) + " outside the table; using " + std::to_string(p));
    const auto& offsets = button_positions[size_t(p)].pos;
    IControlScene* scene = FindControlScene(GetApp());
    // Without a control scene the offsets of device class 0 are used.
    int device = scene ? scene->DeviceClass() : 0;
    Vector3 v;
    if (!offsets.empty()) {
        int d = std::clamp(device, 0, int(offsets.size()) - 1);
        if (d != device)
            Log::Error("GameButtonPositioner: no offset of \"" + button_positions[size_t(p)].name + "\" for device class " +
                       std::to_string(device) + "; using " + std::to_string(d));
        v = offsets[size_t(d)];
    }
    const Ref<GameObject>& stick = isLeft ? left_stick_pos : right_stick_pos;
    Vector3 base = stick ? stick->GetTransform().Position() : Vector3{};
    // With offset (2, 1, 0), a left stick at (-5, -3, 0) puts the button at (-3, -2, 0), and a
    // right stick at (5, -3, 0) puts it at (3, -2, 0).
    return isLeft ? base + Vector3{v.x, v.y, v.z} : base + Vector3{-v.x, v.y, v.z};
}

void GameButtonPlacer::Reflect(TypeBuilder<GameButtonPlacer>& t) {
    PW_FIELD(t, button_position);
    PW_FIELD(t, isLeft);
}

void GameButtonPlacer::Start() { StartCoroutine(WaitForStart()); }

Routine GameButtonPlacer::WaitForStart() {
    // Both the scene and its start flag are checked again each frame, so a scene that appears late
    // is still found.
    while (true) {
        IControlScene* scene = FindControlScene(GetApp());
        if (scene && scene->Start1()) break;
        co_await NextFrame();
    }
    Setup();
}

void GameButtonPlacer::Setup() {
    if (setted_up) return;
    // Set before the positioner is looked for, so a failed set-up is not tried again and a later
    // call cannot move the button a second time.
    setted_up = true;
    auto* positioner = GetApp().FindObjectOfType<GameButtonPositioner>();
    const std::string& name = GetGameObject().name;
    Log::Info("GameButtonPlacer   Setup()  gameObject.name = " + name + "  ");
    if (!positioner) {
        Log::Error("GameButtonPlacer: no GameButtonPositioner in the scene; " + name + " left in place");
        return;
    }
    GetTransform().SetPosition(positioner->PositionButtonRelativeToStick(button_position, isLeft));
    Log::Info("GameButtonPlacer   Setup()  gameObject.name = " + name + " this.transform.position =  " +
              ToString(GetTransform().Position()));
}

}  // namespace pw
