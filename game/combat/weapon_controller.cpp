/*
 * Runs an aircraft's weapons: pointer, trigger, ammunition, bomb loading and touch lock. Update
 * does nothing until EnableWeapon has chosen a record; from then on each frame takes either the
 * bomb path (place the drop marker, drop) or the gun path (cast the aim ray, move the pointer,
 * fire). Buttons only set the firing flag, which Update polls, and fire_rate_calc holds back guns
 * and bombs alike. Ray shots, bursts and bomb reloads finish in coroutines, so they must cope with
 * a weapon or target that changed during the wait. Crash shuts the whole system down.
 */
#include "game/combat/weapon_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/touch.h"
#include "engine/render/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/rigidbody.h"
#include "game/cameras/main_camera_controller.h"
#include "game/combat/i_combat_scene.h"
#include "game/combat/pointer_info.h"
#include "game/combat/target_lock_g.h"
#include "game/combat/turret_controller.h"
#include "game/common/scene_hub.h"
#include "game/controls/fire_button.h"
#include "game/controls/input_controller.h"
#include "game/hud/main_gui.h"
#include "game/vr/vr_water_bomb_ui.h"

namespace pw {

namespace {

// Game time in seconds, the one clock behind both the trigger limit (fire_rate_calc) and the water
// filling limit (water_time).
float Clock(App& app) { return float(app.GetTime().time); }

// Damps each axis on its own with no speed cap. The velocity is carried from call to call, so the
// caller must pass the same variable each frame or the motion starts again from rest.
Vector3 SmoothDampVector(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float dt) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt, Mathf::Infinity),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt, Mathf::Infinity),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt, Mathf::Infinity)};
}

}  // namespace

// Free fall from rest: impact speed sqrt(2 * vd * g), time speed / g, plus a fixed 0.2 s. With vd
// 19.62 and factor 1, sp1 is 19.62 and t1 is 2.2 s; a local speed of (1, 0, 10) then gives hd 22
// and ld 2.2.
BombFall PredictBombFall(float vd, const Vector3& local_speed, float grav_mult) {
    // A gravity factor of 0 or below would take the root of a negative number (or divide by 0).
    float g = (grav_mult > 0 ? grav_mult : 1.f) * 9.81f;
    BombFall f;
    // A negative height counts as 0, which keeps the root real and leaves just the fixed 0.2 s as
    // fall time.
    f.sp1 = std::sqrt(2 * std::max(vd, 0.f) * g);
    f.t1 = f.sp1 / g + 0.2f;
    // The vertical speed counts as forward travel, as the marker has always shown it.
    f.hd = (local_speed.z + local_speed.y) * f.t1;
    f.ld = local_speed.x * f.t1;
    return f;
}

// Grows in proportion to height up to max_vd, then stays at full size: with max_vd 100 and size 8,
// a height of 25 gives 2 and 100 or more gives 8. A max_vd of 0 or below skips the division and
// gives full size.
float BombPointerSize(float vd, float max_vd, float max_pointer_size) {
    if (max_vd > 0 && vd < max_vd) return max_pointer_size * vd / max_vd;
    return max_pointer_size;
}

void WeaponController::Reflect(TypeBuilder<WeaponController>& t) {
    PW_FIELD(t, debug);
    PW_FIELD(t, main_origin);
    PW_FIELD(t, main_bomb_origin);
    PW_FIELD(t, main_rigidbody);
    PW_FIELD(t, gun_holders);
    PW_FIELD(t, bomb_holders);
    PW_FIELD(t, turrets);
    PW_FIELD(t, touch_target_lock);
    PW_FIELD(t, target_lock_prefab);
    PW_FIELD(t, lock_sound);
    PW_FIELD(t, canChangeWeapon);
    PW_FIELD(t, advancedBombPointer);
    PW_FIELD(t, shotAudio);
    PW_FIELD(t, weapons);
    PW_FIELD(t, pointer_fix_dist);
    PW_FIELD(t, pointer_prefab);
    PW_FIELD(t, pointer_smooth);
    PW_FIELD(t, player_index);
    PW_FIELD(t, debug_weapon);
    PW_FIELD(t, isRemote);
    PW_FIELD(t, layerMask);
    PW_FIELD(t, trgt_tag);
    PW_FIELD(t, max_vd);
    PW_FIELD(t, max_pointer_size);
    PW_FIELD(t, grav_mult);
    PW_FIELD(t, waterTank_txt);
    PW_FIELD(t, full_txt);
    PW_FIELD(t, filling_txt);
    PW_FIELD(t, empty_txt);
    PW_FIELD(t, ammo_txt);
    // These methods are registered for calls by name, so renaming one also means changing the
    // string used by its senders.
    PW_MESSAGE(t, SetFiring);
    PW_MESSAGE(t, ReloadAllWeapons);
    PW_MESSAGE(t, Landed);
    PW_MESSAGE(t, Crash);
    PW_MESSAGE(t, Watered);
    PW_MESSAGE(t, UnlockTarget);
}

// Null when the index lies outside the list, so callers must test it. The pointer goes into the
// vector and is invalid once the list is resized; don't keep it across a coroutine wait.
Weapon* WeaponController::CurrentWeapon() {
    if (current_weapon < 0 || current_weapon >= int(weapons.size())) return nullptr;
    return &weapons[size_t(current_weapon)];
}

void WeaponController::Awake() {
    // Each scene load hands the new scene's input controller this weapon system.
    Ref<WeaponController> self(this);
    // The callback tests its Ref before the call, and OnDestroy removes the listener through the
    // handle kept here.
    sceneLoadedListener_ = GetApp().AddSceneLoadedListener([self](const std::string&) {
        if (self) self->InputControllerSetup();
    });
}

void WeaponController::Start() { StartCoroutine(StartRoutine()); }

// Waits for a scene hub that reports Start1 before it wires up audio and input. A hub that is
// present but not yet started is waited for without limit; frames with no hub at all are counted,
// and the 601st ends the routine.
Routine WeaponController::StartRoutine() {
    // A factor left at 0 becomes 1; a negative one is left as it is, and PredictBombFall treats it
    // as 1.
    if (grav_mult == 0) grav_mult = 1;
    int frames = 0;
    while (true) {
        ICombatScene* hub = FindSceneHub<ICombatScene>(GetApp());
        if (hub && hub->Start1()) break;
        // No hub at all (a scene without a game): the weapon system stays inactive.
        if (!hub && ++frames > 600) co_return;
        co_await NextFrame();
    }
    // The lock sound gets a source of its own, because PlayShot stops shotAudio before each shot
    // and would cut the sound short on a shared one.
    other_audio = &GetGameObject().AddComponent<AudioSource>();
    other_audio->rolloffMode = AudioRolloffMode::Linear;
    InputControllerSetup();
    ICombatScene* hub = FindSceneHub<ICombatScene>(GetApp());
    if (hub && hub->CombatMode() && debug) {
        // The weapon has to be enabled before Setup, which reads the current weapon's autoFire to
        // decide whether to connect that button.
        EnableWeapon(debug_weapon);
        Setup();
        for (auto& t : turrets)
            if (t) t->MainSetup();
        GameObject* cam = GetApp().Find("Main Camera");
        mainCamera = cam ? cam->GetComponent<Camera>() : nullptr;
    }
}

void WeaponController::InputControllerSetup() {
    if (auto* input = GetApp().FindObjectOfType<InputController>()) input->WeaponSetup(this);
}

// Connects the fire buttons to this weapon system. Call it after EnableWeapon; buttons that aren't
// found stay null and are passed over.
void WeaponController::Setup() {
    // The HUD hides its buttons at set-up, and a search by name finds only active objects: take
    // them from the HUD's own lists, by name, and search the scene only when there is no HUD.
    MainGui* gui = GetApp().Instances().Get<MainGui>().Get();
    // With a HUD list the first object of that name wins. When a HUD exists but has no match, the
    // result is null and the scene isn't searched.
    auto objectNamed = [&](const char* name, const std::vector<Ref<GameObject>>* list) -> GameObject* {
        if (list)
            for (const auto& g : *list)
                if (g && g->name == name) return g.Get();
        return gui ? nullptr : GetApp().Find(name);
    };
    auto buttonOf = [&](const char* name) -> FireButton* {
        GameObject* g = objectNamed(name, gui ? &gui->fire_buttons : nullptr);
        return g ? g->GetComponent<FireButton>() : nullptr;
    };
    fire_button_1 = buttonOf("FireButton_1");
    fire_button_2 = buttonOf("FireButton_2");
    Weapon* w = CurrentWeapon();
    if (w && w->autoFire) {
        GameObject* g = objectNamed("AutoFireButton_1", gui ? &gui->autoFire_buttons : nullptr);
        autoFire_button = g ? g->GetComponent<AutoFireButton>() : nullptr;
        if (autoFire_button) autoFire_button->Setup(this);
    }
    if (fire_button_1) fire_button_1->Setup(this);
    if (fire_button_2) fire_button_2->Setup(this);
}

void WeaponController::SetupBody(Rigidbody* body) { main_rigidbody = body; }

// The id goes into each ray shot's Damage and into the SimpleShot text. The body is handed to
// every bomb as it is loaded and gives the drop marker its speed, so set it before EnableWeapon
// picks a bomb weapon.
void WeaponController::SetOwner(Rigidbody* body, int id) {
    main_rigidbody = body;
    player_index = id;
}

// Flips the latch and copies it into firing, the same flag Update polls for ordinary fire, then
// returns the new state for the button.
bool WeaponController::AutoFire() {
    autoFire_status = !autoFire_status;
    firing = autoFire_status;
    return autoFire_status;
}

// Makes a weapon current, with a new pointer and, for bomb weapons, a first load. An index outside
// the list is logged and leaves the earlier weapon in place. weapon_active is set last, which is
// what lets Update run.
void WeaponController::EnableWeapon(int weapon) {
    if (weapon < 0 || weapon >= int(weapons.size())) {
        Log::Error("WeaponController.EnableWeapon: weapon " + std::to_string(weapon) + " is not in the list of " +
                   std::to_string(weapons.size()) + " weapons; no weapon enabled");
        return;
    }
    if (active_pointer) GetApp().DestroyImmediate(active_pointer.Get());
    current_weapon = weapon;
    Weapon& w = weapons[size_t(weapon)];
    MainGui* gui = GetApp().Instances().Get<MainGui>().Get();
    if (w.autoFire && gui) gui->ActivateAutoFireButtons();
    if (pointer_prefab) {
        active_pointer = GetApp().Instantiate(*pointer_prefab);
        pointerInfo = active_pointer->GetComponent<PointerInfo>();
        // The new pointer has no shape chosen yet; -1 makes sure the next call gets past
        // PointerHandle's same-value check.
        curr_pointer = -1;
        PointerHandle(0);
        Transform& pt = active_pointer->GetTransform();
        Vector3 e = pt.LocalEulerAngles();
        pt.SetLocalEulerAngles({e.x, 180, e.z});
        pt.SetLocalScale({5, 5, 5});
    }
    if (w.isBomb) {
        SendMessage("SetFollowCam", 1);
        // The clone is made once and kept through later weapon switches. It serves as a reference
        // frame that BombPointer moves along with the bomb origin.
        if (!cloned_bomb_pos && main_bomb_origin)
            cloned_bomb_pos = GetApp().Instantiate(main_bomb_origin->GetGameObject(), main_bomb_origin->Position(),
                                                   main_bomb_origin->Rotation());
        if (w.isWater) LoadWaterBomb();
        else LoadBomb();
    }
    UpdateGui();
    if (gui && !isRemote) gui->UpdateInfo(2, w.weapon_name, "", true);
    weapon_active = true;
}

void WeaponController::Update() {
    if (crashed || !weapon_active) return;
    Weapon* w = CurrentWeapon();
    if (!w) return;
    if (touch_target_lock) TouchLockCheck();
    MainGui* gui = GetApp().Instances().Get<MainGui>().Get();
    // The buttons are switched only when their state disagrees with the stock. Running empty also
    // clears firing, so a button still held doesn't resume fire after a reload.
    if (w->handleFireButtons && gui) {
        if (w->bullets <= 0 && gui->fire_button_status) {
            gui->FireButtonsOff();
            firing = false;
            if (w->isWater) VR_WaterBombUI::SetActive(GetApp(), false);
        } else if (w->bullets > 0 && !gui->fire_button_status) {
            gui->FireButtonsOn();
        }
    }
    InputController* input = GetApp().Instances().Get<InputController>().Get();
    bool keyFire = input && input->control_mode == 2 && Input::GetAxis("MainFire") > 0;
    if (w->isBomb) {
        BombPointer();
        if (firing) FireBomb();
        // Button and key can both be on in one frame. The first successful drop moves
        // fire_rate_calc to now plus fire_ratio, so with a ratio of 0 or more the second call
        // drops nothing.
        if (keyFire) FireBomb();
        if (active_pointer) {
            MainCameraController* cam = GetApp().Instances().Get<MainCameraController>().Get();
            // The marker is hidden in camera mode 2 and shown in the others, or when there is no
            // camera controller.
            active_pointer->SetActive(!(cam && cam->cameraMode == 2));
        }
        return;
    }
    // A hit within the weapon's range puts the pointer at the hit's distance; otherwise it floats
    // at a fixed distance ahead.
    if (main_origin) {
        RaycastHit hit;
        if (Physics::Raycast(main_origin->Position(), main_origin->Forward(), hit, w->range, {layerMask}) &&
            hit.collider)
            FixedPointerHit2(hit.point, hit.distance, &hit.collider->GetGameObject());
        else
            FixedPointer();
    }
    if (firing) Fire();
    if (keyFire) Fire();
}

// One trigger pull. After a shot at 10.0 s with fire_ratio 0.5, the next needs a clock later than
// 10.5. The interval runs from the trigger, not from the end of a burst, and the stock is reduced
// by the shot methods rather than here.
void WeaponController::Fire() {
    if (crashed) return;
    Weapon* w = CurrentWeapon();
    if (!w) return;
    if (w->bullets > 0 && Clock(GetApp()) > fire_rate_calc) {
        fire_rate_calc = Clock(GetApp()) + w->fire_ratio;
        if (w->burstMode) StartCoroutine(Burst());
        else if (w->isRigid_bullet) PhysicalShot();
        else StartCoroutine(RayShot());
        // One text per trigger, a burst included; the peer's aircraft fires its own copy.
        ICombatScene* hub = FindSceneHub<ICombatScene>(GetApp());
        if (hub && hub->MultiplayerOn()) {
            // Player 1 firing weapon 0 sends "SimpleShot #1 #0"; the receiver's parsing depends on
            // this layout.
            tmp_str = "SimpleShot #" + std::to_string(player_index) + " #" + std::to_string(current_weapon);
            if (IPlaneNetwork* net = hub->MatchNetwork()) net->SendReliableData(tmp_str);
        }
    }
    UpdateGui();
}

// gun_holders runs parallel to weapons, index for index. Without a holder this logs, with the
// caller's ending on the message, and returns null; the shot still counts and the caller goes on
// without the object.
GameObject* WeaponController::SpawnAtGunHolder(const GameObject& original, const char* withoutHolder) {
    // The holder list comes from the template and may be shorter than the weapon list.
    if (current_weapon < 0 || current_weapon >= int(gun_holders.size()) || !gun_holders[size_t(current_weapon)]) {
        Log::Error("WeaponController: no gun holder for weapon " + std::to_string(current_weapon) + withoutHolder);
        return nullptr;
    }
    Transform& gh = *gun_holders[size_t(current_weapon)];
    return GetApp().Instantiate(original, gh.Position(), gh.Rotation());
}

// The round is spent and the ray cast at once, but damage and sound come 0.1 s later. Damage is
// copied before the wait because the record may have changed or moved by then.
Routine WeaponController::RayShot() {
    Weapon* w = CurrentWeapon();
    if (!w) co_return;
    if (w->bullet_disp) actual_bullet = SpawnAtGunHolder(*w->bullet_disp, "; the shot has no tracer");
    w->bullets -= 1;
    float dmg = w->damage;
    // This shot's own ray: a later shot within the wait does not change what this one strikes.
    Ref<GameObject> struck;
    Vector3 point, normal;
    if (main_origin) {
        RaycastHit h;
        if (Physics::Raycast(main_origin->Position(), main_origin->Forward(), h, w->range, {layerMask}) && h.collider) {
            struck = &h.collider->GetGameObject();
            point = h.point;
            normal = h.normal;
        }
    }
    co_await Wait(0.1);
    // Tested after the wait, since the target may have been destroyed meanwhile. A miss still
    // plays the sound.
    if (struck) {
        tmp_dmg = Damage(player_index, dmg, normal, point);
        SendHit(*struck, tmp_dmg);
    }
    PlayShot();
}

// Stopping first makes each shot replace the tail of the last one instead of piling sounds up.
// Without a hub or clip the source just falls silent.
void WeaponController::PlayShot() {
    if (!shotAudio) return;
    shotAudio->Stop();
    ICombatScene* hub = FindSceneHub<ICombatScene>(GetApp());
    if (AudioClip* clip = hub ? hub->ShotClip() : nullptr) shotAudio->PlayOneShot(clip);
}

// The force acts along the bullet's own z axis, so the holder's rotation at spawn sets the
// direction of flight. The round is spent even when no bullet could be spawned.
void WeaponController::PhysicalShot() {
    Weapon* w = CurrentWeapon();
    if (!w) return;
    actual_bullet = w->bullet_disp ? SpawnAtGunHolder(*w->bullet_disp, "; the shot launches nothing") : nullptr;
    w->bullets -= 1;
    if (actual_bullet)
        if (auto* rb = actual_bullet->GetComponent<Rigidbody>()) rb->AddRelativeForce({0, 0, w->shoot_force});
    PlayShot();
}

// With burst_shots 2, j runs 0, 1, 2 and three shots go out; with 2.5 the limit is 3.5, so four.
// The record is looked up again each round because a pointer may not outlast the wait.
Routine WeaponController::Burst() {
    for (int j = 0;; ++j) {
        Weapon* w = CurrentWeapon();
        if (!w || !(float(j) < w->burst_shots + 1)) break;
        // The stock is checked at every shot, not only at the trigger: a burst never spends
        // shots that are not there.
        if (w->bullets <= 0) break;
        if (w->isRigid_bullet) PhysicalShot();
        else StartCoroutine(RayShot());
        UpdateGui();
        co_await Wait(w->burst_ratio);
    }
}

// Hangs one bomb and parents it to the aircraft so that it is carried along; at max_bullets
// nothing happens. The count rises even without a template or origin, because FireBomb goes by the
// count, not by the object.
void WeaponController::LoadBomb() {
    Log::Info("WeaponController.LoadBomb()  ------ step 1 ----- ");
    Weapon* w = CurrentWeapon();
    if (!w || !w->isBomb || w->bullets >= w->max_bullets) return;
    Log::Info("WeaponController.LoadBomb()  ------ step 2 ----- ");
    w->bullets += 1;
    if (w->bullet_disp && main_bomb_origin) {
        w->active_bullet = GetApp().Instantiate(*w->bullet_disp, main_bomb_origin->Position(),
                                                main_bomb_origin->Rotation());
        w->active_bullet->SendMessage("Setup", main_rigidbody);
        w->active_bullet->GetTransform().SetParent(&GetTransform());
    }
    if (MainGui* gui = GetApp().Instances().Get<MainGui>().Get()) gui->FireButtonsOn();
}

// Like LoadBomb, but for water weapons: the bomb isn't parented, it only receives the aircraft's
// body through "Setup". The VR panel shown here is hidden again by Update once the stock is empty.
void WeaponController::LoadWaterBomb() {
    Weapon* w = CurrentWeapon();
    if (!w || !w->isBomb || !w->isWater || w->bullets >= w->max_bullets) return;
    w->bullets += 1;
    if (GetApp().Options().debugBuild) Log::Info("WeaponController.LoadWaterBomb()");
    if (w->bullet_disp && main_bomb_origin) {
        w->active_bullet = GetApp().Instantiate(*w->bullet_disp, main_bomb_origin->Position(),
                                                main_bomb_origin->Rotation());
        w->active_bullet->SendMessage("Setup", main_rigidbody);
    }
    if (MainGui* gui = GetApp().Instances().Get<MainGui>().Get()) gui->FireButtonsOn();
    VR_WaterBombUI::SetActive(GetApp(), true);
}

// Drops the hanging bomb and lets go of the reference, so the next load starts with an empty slot.
// fire_rate_calc is shared with Fire, so switching weapons doesn't shorten the wait.
void WeaponController::FireBomb() {
    Log::Info("WeaponController.FireBomb()");
    Weapon* w = CurrentWeapon();
    if (!w) return;
    if (w->bullets > 0 && Clock(GetApp()) > fire_rate_calc) {
        w->bullets -= 1;
        loaded_water = 0;
        fire_rate_calc = Clock(GetApp()) + w->fire_ratio;
        if (w->active_bullet) w->active_bullet->SendMessage("Drop");
        w->active_bullet = nullptr;
        // An ordinary bomb is replaced after fire_ratio seconds; a water bomb has to be earned
        // again through Watered, from a tank reset to 0 above.
        if (!w->isWater) StartCoroutine(ReloadBomb(w->fire_ratio));
    }
    UpdateGui();
}

Routine WeaponController::ReloadBomb(float delay) {
    co_await Wait(delay);
    // A destroyed aircraft hangs no new bomb.
    if (!crashed) LoadBomb();
}

// Adds at most one unit per second, and only while no water bomb hangs. With water_tank 5 the bomb
// loads on the fifth accepted call, a little over 4 s after the first at the earliest. Leaving the
// water keeps the units gathered so far.
void WeaponController::Watered(bool stat) {
    watered = stat;
    Weapon* w = CurrentWeapon();
    if (stat && w && w->isWater && w->bullets == 0 && Clock(GetApp()) > water_time) {
        water_time = Clock(GetApp()) + 1;
        loaded_water += 1;
        if (loaded_water >= w->water_tank) LoadWaterBomb();
    }
    UpdateGui();
}

// Fills guns only. A bomb's count stands for bombs hanging under the aircraft, so raising it here
// would add loads with no object to drop.
void WeaponController::ReloadWeapon(int id) {
    if (id < 0 || id >= int(weapons.size()) || weapons[size_t(id)].isBomb) return;
    Log::Info("WeaponController.ReloadWeapon(id = " + std::to_string(id) + ") only check passed");
    weapons[size_t(id)].bullets = weapons[size_t(id)].max_bullets;
}

void WeaponController::ReloadAllWeapons() {
    if (weapons.empty()) return;
    for (int i = 0; i < int(weapons.size()); ++i) ReloadWeapon(i);
    UpdateGui();
}

// The flag stops Update, triggers, pointer moves, HUD text and a pending bomb reload. The pointer
// has to go here, since nothing would move or hide it afterwards.
void WeaponController::Crash() {
    crashed = true;
    if (active_pointer) GetApp().DestroyImmediate(active_pointer.Get());
}

// The pointer isn't parented to the aircraft, so it wouldn't disappear along with it.
void WeaponController::OnDestroy() {
    if (sceneLoadedListener_) GetApp().RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
    if (active_pointer) GetApp().DestroyImmediate(active_pointer.Get());
}

// Picks one text: the weapon name if weapons can be changed, else the tank state for water, else
// the round count. The tank reads full once a bomb is loaded, filling while in water, and empty
// otherwise. Remote or crashed aircraft leave the HUD alone.
void WeaponController::UpdateGui() {
    if (isRemote || crashed || !FindSceneHub<ICombatScene>(GetApp())) return;
    MainGui* gui = GetApp().Instances().Get<MainGui>().Get();
    Weapon* w = CurrentWeapon();
    if (!gui || !w) return;
    if (canChangeWeapon) {
        gui->UpdateInfo(2, w->weapon_name, "", true);
    } else if (w->isWater) {
        gui->UpdateInfo(1, waterTank_txt, w->bullets > 0 ? full_txt : watered ? filling_txt : empty_txt, false);
    } else {
        gui->UpdateInfo(1, ammo_txt, std::to_string(w->bullets), false);
    }
}

// ---- touch lock ----

void WeaponController::TouchLockCheck() {
    // Without a camera no screen point can be turned into a ray, so touch lock stays off until
    // mainCamera is set.
    if (!mainCamera) return;
    QueryFilter filter{layerMask};
    if (Input::GetMouseButtonDown(0)) {
        Log::Info("WeaponController: touch lock check (mouse)");
        Vector3 m = Input::MousePosition();
        Ray ray = mainCamera->ScreenPointToRay(m);
        RaycastHit h4;
        if (Physics::Raycast(ray.origin, ray.direction, h4, 1000, filter) && h4.transform) {
            Log::Info("WeaponController: touched " + h4.transform->GetGameObject().name);
            if (h4.transform->GetGameObject().CompareTag("LockableTarget")) LockOn(h4.transform);
        }
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        // Only the frame in which a finger comes down counts, so holding it doesn't lock again
        // every frame.
        if (t.phase != TouchPhase::Began) continue;
        Ray ray = mainCamera->ScreenPointToRay({t.position.x, t.position.y, 0});
        RaycastHit h4;
        if (Physics::Raycast(ray.origin, ray.direction, h4, 600, filter) && h4.transform &&
            h4.transform->GetGameObject().CompareTag("LockableTarget"))
            LockOn(h4.transform);
    }
}

void WeaponController::LockOn(Transform* hit) {
    if (other_audio && lock_sound) other_audio->PlayOneShot(lock_sound.Get());
    // Remembered so that UnlockTarget can tell the current target from an earlier one.
    actual_touch_target = hit;
    UpdateLockedTarget(hit);
    UpdateTurrets(hit);
}

// The comparison with the previous target keeps the marker from being rebuilt on a repeated touch.
// The old marker is removed before a new one is made, and a null target just removes it.
void WeaponController::UpdateLockedTarget(Transform* trgt) {
    if (trgt == prev_touch_target.Get()) return;
    prev_touch_target = trgt;
    if (target_lock_obj) GetApp().Destroy(target_lock_obj.Get());
    target_lock_obj = nullptr;
    target_lock_controller = nullptr;
    if (!trgt || !target_lock_prefab) return;
    target_lock_obj = GetApp().Instantiate(*target_lock_prefab, trgt->Position(), Quaternion::Identity());
    // As a child of the target, the marker follows it without any per-frame work here.
    target_lock_obj->GetTransform().SetParent(trgt);
    target_lock_controller = target_lock_obj->GetComponent<TargetLockG>();
    if (target_lock_controller)
        target_lock_controller->Setup(mainCamera ? &mainCamera->GetTransform() : nullptr, trgt);
}

void WeaponController::UpdateTurrets(Transform* trgt) {
    for (auto& t : turrets)
        if (t) t->target = trgt;
}

// Only the target locked now can release the lock; a late call from an earlier one changes
// nothing. The marker goes and the turrets lose their target.
void WeaponController::UnlockTarget(Transform* tr) {
    if (!tr || tr != actual_touch_target.Get()) return;
    prev_touch_target = tr;
    if (target_lock_obj) GetApp().Destroy(target_lock_obj.Get());
    target_lock_obj = nullptr;
    target_lock_controller = nullptr;
    UpdateTurrets(nullptr);
}

// ---- pointers ----

void WeaponController::PointerHandle(int pt) {
    // Callers ask for a shape every frame; only a change is passed on to the pointer.
    if (pt == curr_pointer) return;
    curr_pointer = pt;
    if (pointerInfo) pointerInfo->ActivatePointer(pt);
}

// The smoothing time is measured in frames: at 0.02 s per frame and pointer_smooth 2, position is
// damped over 0.04 s and rotation covers 0.48 of the remaining angle. Raising pointer_smooth
// therefore slows the position but quickens the turn.
void WeaponController::SmoothPointer(const Vector3& wanted, const Quaternion& reference) {
    if (!active_pointer) return;
    float dt = float(GetApp().GetTime().deltaTime);
    // Paused (no frame time): the pointer stays where it is rather than smoothing over no time.
    if (dt <= 0) return;
    Transform& p = active_pointer->GetTransform();
    p.SetPosition(SmoothDampVector(p.Position(), wanted, velocity, dt * pointer_smooth, dt));
    p.SetRotation(Quaternion::Slerp(p.Rotation(), reference, dt * pointer_smooth * 12));
}

void WeaponController::FixedPointer() {
    if (crashed || !main_origin) return;
    PointerHandle(0);
    // With pointer_fix_dist 10 the pointer floats 60 units ahead of the origin.
    wanted_point_pos = main_origin->TransformPoint({0, 0, 6 * pointer_fix_dist});
    SmoothPointer(wanted_point_pos, main_origin->Rotation());
}

void WeaponController::FixedPointerHit2(const Vector3& /*point*/, float distance, GameObject* hitObject) {
    if (crashed || !main_origin) return;
    // Uses the hit's distance along the origin's own axis, raised by 0.7, rather than the hit
    // point itself.
    wanted_point_pos = main_origin->TransformPoint({0, 0.7f, distance});
    dist_log = distance;
    SmoothPointer(wanted_point_pos, main_origin->Rotation());
    bool target = hitObject && hitObject->CompareTag(trgt_tag);
    if (target && GetApp().Options().debugBuild) Log::Info("WeaponController: aim on " + hitObject->name);
    PointerHandle(target ? 2 : 0);
}

// Places the drop marker, either by predicting the fall (advancedBombPointer) or at a fixed offset
// below and ahead.
void WeaponController::BombPointer() {
    if (crashed || !main_bomb_origin) return;
    Weapon* w = CurrentWeapon();
    if (!w) return;
    if (cloned_bomb_pos) {
        Transform& c = cloned_bomb_pos->GetTransform();
        c.SetPosition(main_bomb_origin->Position());
        Vector3 e = c.EulerAngles();
        // Only the yaw is copied, so the aircraft's pitch and roll don't tilt the frame in which
        // the fall is laid out.
        c.SetEulerAngles({e.x, main_bomb_origin->EulerAngles().y, e.z});
    }
    Transform* frame = cloned_bomb_pos ? &cloned_bomb_pos->GetTransform() : main_bomb_origin.Get();
    if (advancedBombPointer) {
        RaycastHit h3;
        // Height is measured along the aircraft's own down axis. With nothing in range the marker
        // stays where it last was.
        if (!Physics::Raycast(main_bomb_origin->Position(), -GetTransform().Up(), h3, w->range, {layerMask})) return;
        vd = h3.distance;
        local_speed = main_rigidbody ? main_bomb_origin->InverseTransformDirection(main_rigidbody->Velocity())
                                     : Vector3();
        BombFall f = PredictBombFall(vd, local_speed, grav_mult);
        sp1 = f.sp1;
        t1 = f.t1;
        hd = f.hd;
        ld = f.ld;
        // In the frame's axes: ld 2, vd 20 and hd 22 give a point 2 to the side, 20 down and 22
        // ahead.
        hit_point_d = frame->Position() + frame->TransformDirection({ld, -vd, hd});
        RaycastHit h4;
        // A straight line to the predicted point finds ground or an obstacle in between, and the
        // marker then sits there instead.
        wanted_point_pos_work = Physics::Linecast(frame->Position(), hit_point_d, h4, {layerMask}) ? h4.point
                                                                                                 : hit_point_d;
        lc = BombPointerSize(vd, max_vd, max_pointer_size);
        if (active_pointer) active_pointer->GetTransform().SetLocalScale({lc, lc, lc});
        SmoothPointer(wanted_point_pos_work, main_bomb_origin->Rotation());
        return;
    }
    // With pointer_fix_dist 30 the marker sits 10 below and 10 ahead, whatever the height or
    // speed.
    wanted_point_pos = frame->TransformPoint({0, -pointer_fix_dist / 3, pointer_fix_dist / 3});
    SmoothPointer(wanted_point_pos, main_bomb_origin->Rotation());
}

}  // namespace pw
