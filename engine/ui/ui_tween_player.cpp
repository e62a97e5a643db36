/*
 * Play looks up a tween by name and hands a copy to the App's single driver, which steps the
 * running tweens in Update and drops those that finish or lose their transform.
 */
#include "engine/ui/ui_tween_player.h"

#include <algorithm>

#include "engine/core/app.h"

namespace pw {

bool UITweenPlayer::Play(const std::string& name) {
    for (const auto& t : tweens)
        if (t.name == name) {
            played.push_back(name);
            UIAnimDriver::Get(GetApp()).Add(GetTransform(), t);
            return true;
        }
    Log::Error("UITweenPlayer " + GetGameObject().name + ": no tween named \"" + name + "\"");
    return false;
}

bool UITweenPlayer::IsPlaying() const {
    UIAnimDriver* d = GetApp().Instances().Get<UIAnimDriver>().Get();
    return d && d->IsPlaying(GetTransform());
}

UIAnimDriver& UIAnimDriver::Get(App& app) {
    // Later calls find the driver through the App's instances; only the first creates it.
    if (UIAnimDriver* d = app.Instances().Get<UIAnimDriver>().Get()) return *d;
    GameObject& g = app.CreateObject("UIAnimDriver");
    app.DontDestroyOnLoad(g);
    auto& d = g.AddComponent<UIAnimDriver>();
    app.Instances().Set(&d);
    return d;
}

void UIAnimDriver::Add(Transform& target, const UITween& tween) {
    // A new tween replaces a running one of the same kind on that transform; a position and a
    // rotation tween can run together.
    std::erase_if(running_, [&](const Active& r) { return r.target.Get() == &target && r.tween.rotation == tween.rotation; });
    Active r;
    r.target = &target;
    r.tween = tween;
    running_.push_back(std::move(r));
}

bool UIAnimDriver::IsPlaying(const Transform& target) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Active& r) { return r.target.Get() == &target; });
}

void UIAnimDriver::Update() {
    const float dt = GetApp().GetTime().unscaledDeltaTime;
    for (auto& r : running_) {
        if (!r.target) continue;
        r.elapsed += dt;
        if (r.elapsed < r.tween.delay) continue;
        // The start pose is read when the delay has passed, so movement during the delay is kept
        // as the starting point.
        if (!r.begun) {
            r.begun = true;
            r.fromPos = r.target->LocalPosition();
            r.fromRot = r.target->LocalRotation();
        }
        // With delay 0.5 and duration 2, elapsed 1 gives u 0.25 and s about 0.16. A zero duration
        // jumps straight to the end.
        const float u = r.tween.duration > 0 ? std::clamp((r.elapsed - r.tween.delay) / r.tween.duration, 0.0f, 1.0f) : 1.0f;
        const float s = u * u * (3 - 2 * u);  // ease in and out
        if (r.tween.rotation) r.target->SetLocalRotation(Quaternion::Slerp(r.fromRot, Quaternion::Euler(r.tween.to), s));
        else r.target->SetLocalPosition(r.fromPos + (r.tween.to - r.fromPos) * s);
        // Clearing the target marks the tween finished; erasing waits until the loop over running_
        // is done.
        if (u >= 1) r.target = nullptr;
    }
    std::erase_if(running_, [](const Active& r) { return !r.target; });
}

}  // namespace pw
