// UITweenPlayer: named tweens of its own transform, scene data: each moves the local position or
// the local rotation (Euler degrees) to `to` over `duration` seconds of real time after `delay`.
// Play(name) hands the tween to the kit's animation driver (UIAnimDriver), which steps it each
// frame; a second tween of the same kind replaces the first. `played` lists the names played, in
// order (for inspection).
// UIAnimDriver: the kit's animation driver object ("UIAnimDriver", kept across scene loads, made by
// the first Play); it drops a tween whose transform is gone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

struct UITween {
    std::string name;
    bool rotation = false;  // false: the local position
    Vector3 to;
    float duration = 1;     // seconds of real time
    float delay = 0;

    static void Reflect(TypeBuilder<UITween>& t) {
        PW_FIELD(t, name);
        PW_FIELD(t, rotation);
        PW_FIELD(t, to);
        PW_FIELD(t, duration);
        PW_FIELD(t, delay);
    }
};

class UITweenPlayer final : public Behaviour {
public:
    std::vector<UITween> tweens;       // scene data
    std::vector<std::string> played;   // run-time

    static void Reflect(TypeBuilder<UITweenPlayer>& t) { PW_FIELD(t, tweens); }
    // False (error line) for a name that no tween has.
    bool Play(const std::string& name);
    bool IsPlaying() const;
};

class UIAnimDriver final : public Behaviour {
public:
    static UIAnimDriver& Get(App& app);
    void Add(Transform& target, const UITween& tween);
    bool IsPlaying(const Transform& target) const;
    int RunningCount() const { return int(running_.size()); }
    void Update() override;

private:
    struct Active {
        Ref<Transform> target;
        UITween tween;
        Vector3 fromPos;
        Quaternion fromRot;
        float elapsed = 0;
        bool begun = false;
    };
    std::vector<Active> running_;
};

}  // namespace pw
