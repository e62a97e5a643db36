/*
 * Counts particles by keeping one number each, the seconds left to live. Playing resets the clock
 * and fires the bursts due at time 0; each simulated frame then ages the particles, adds births
 * from the rate and the bursts, and moves or wraps the clock. Births from the rate, from bursts
 * and from direct emission all pass through Spawn, which keeps the cap. The emitting flag is
 * separate from the play state, so a system can finish its last particles after emission ends.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/app.h"

namespace pw {

bool MinMaxCurveOps::FromJson(void* v, const Json& j, FieldContext&, std::string& error) const {
    auto& out = *static_cast<MinMaxCurve*>(v);
    if (j.is_number()) {
        out = MinMaxCurve(j.get<float>());
        return true;
    }
    if (j.is_array()) {
        if (j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            error = "expected [min, max] numbers";
            return false;
        }
        out = MinMaxCurve(j[0].get<float>(), j[1].get<float>());
        return true;
    }
    if (j.is_object()) {
        // Works on a copy, so an error halfway leaves the old value untouched. Members the object
        // does not name keep their present values.
        MinMaxCurve c = out;
        bool hasRange = false, hasConstant = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "mode") {
                if (it.value() == "constant" || it.value() == 0) c.mode = MinMaxCurve::Mode::Constant;
                else if (it.value() == "twoConstants" || it.value() == 1) c.mode = MinMaxCurve::Mode::TwoConstants;
                else {
                    error = "mode is \"constant\" or \"twoConstants\"";
                    return false;
                }
                continue;
            }
            if (!it.value().is_number()) {
                error = "member \"" + k + "\" is not a number";
                return false;
            }
            float f = it.value().get<float>();
            if (k == "constant") c.constant = f, hasConstant = true;
            else if (k == "constantMin") c.constantMin = f, hasRange = true;
            else if (k == "constantMax") c.constantMax = f, hasRange = true;
            else {
                error = "unknown member \"" + k + "\"";
                return false;
            }
        }
        // Without a mode the members decide: {"constantMin": 1, "constantMax": 3} is a range, but
        // adding "constant" to it makes it a constant.
        if (!j.contains("mode")) c.mode = hasRange && !hasConstant ? MinMaxCurve::Mode::TwoConstants : MinMaxCurve::Mode::Constant;
        out = c;
        return true;
    }
    error = "expected a number, [min, max] or an object, got " + detail::JsonTypeName(j);
    return false;
}

void MinMaxCurveOps::WriteJson(const void* v, Json& out) const {
    auto& c = *static_cast<const MinMaxCurve*>(v);
    // Writes the short forms, a number or [min, max], which FromJson reads back into the same
    // mode.
    if (c.mode == MinMaxCurve::Mode::Constant) out = c.constant;
    else out = Json::array({c.constantMin, c.constantMax});
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    PW_FIELD(t, duration);
    PW_FIELD(t, loop);
    PW_FIELD(t, playOnAwake);
    PW_FIELD(t, startLifetime);
    PW_FIELD(t, startSpeed);
    PW_FIELD(t, startSize);
    PW_FIELD(t, startColor);
    PW_FIELD(t, maxParticles);
    PW_FIELD(t, simulationSpace);
    PW_FIELD(t, emissionEnabled);
    PW_FIELD(t, rateOverTime);
    PW_FIELD(t, bursts);
    PW_FIELD(t, velocityOverLifetime);
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || IsDestroyed()) return {this};
    std::vector<ParticleSystem*> all = GetGameObject().GetComponentsInChildren<ParticleSystem>();
    // This system must act even when the search leaves it out.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::PlayOne() {
    // Resuming keeps the clock, the carried fraction and the particles, and fires no bursts again.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    // A system that is still playing out its last particles passes this test and starts a new
    // cycle; the old particles stay and count towards the cap.
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0;
    pendingBirths_ = 0;
    FireBursts(-1.0f, 0.0f);  // bursts at time 0 come with the start
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->PlayOne();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->lives_.clear();
        // With particles left the state must be Playing, so that Simulate can move it to Stopped
        // when the last one dies.
        p->state_ = p->lives_.empty() ? State::Stopped : State::Playing;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren))
        if (p->state_ == State::Playing) p->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->lives_.clear();
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    // Births beyond the cap are dropped, not kept for later: with maxParticles 100 and 95 alive, a
    // burst of 30 adds 5. The room is zero when the cap was lowered below the live count.
    int room = std::max(0, maxParticles - int(lives_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    Random* random = IsDestroyed() ? nullptr : &GetApp().GetRandom();
    for (int i = 0; i < count; ++i) {
        // Only a range draws a random number, one per particle. Without a generator the middle is
        // used, so [2, 4] gives 3.
        float r = startLifetime.mode == MinMaxCurve::Mode::Constant || !random ? 0.5f : random->Value();
        float life = startLifetime.Evaluate(r);
        // A lifetime of zero or less makes no particle.
        if (life > 0) lives_.push_back(life);
    }
}

void ParticleSystem::FireBursts(float from, float to) {
    // Bursts whose time t (or a repeat of it) lies in (from, to].
    for (const ParticleBurst& b : bursts) {
        int cycles = b.cycleCount;
        // The floor keeps the divisions below finite when the interval is zero or negative.
        float interval = b.repeatInterval > 1e-4f ? b.repeatInterval : 1e-4f;
        // Enough repeats to reach the end of the cycle: duration 5, time 1 and interval 2 give
        // ceil(4 / 2) + 1 = 3, at 1, 3 and 5 seconds.
        if (cycles <= 0) cycles = int(std::ceil(std::max(0.0f, duration - b.time) / interval)) + 1;
        // Start at the first repeat that may be due; `at` is always computed the same way, so a
        // repeat on a frame boundary fires in exactly one of the two frames.
        int k = from > b.time ? int(std::floor((from - b.time) / interval)) : 0;
        for (; k < cycles; ++k) {
            float at = b.time + float(k) * interval;
            if (at > to) break;
            // The first repeat tried may lie at or before `from` and is skipped here. With time 1,
            // interval 0.5 and from 2.5, k starts at 3, which is 2.5 again, so the next to fire is
            // at 3.0.
            if (at > from) Spawn(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Only a pause stops the ageing; particles emitted into a stopped system still run out.
    if (state_ == State::Paused || dt <= 0) return;
    // Age first: a particle born this frame lives its whole lifetime from now.
    size_t keep = 0;
    for (size_t i = 0; i < lives_.size(); ++i) {
        float left = lives_[i] - dt;
        // Survivors move down in place and keep their order. The small margin ends a particle
        // whose remainder is only rounding error.
        if (left > 1e-6f) lives_[keep++] = left;
    }
    lives_.resize(keep);

    if (state_ == State::Playing && emitting_) {
        float from = time_, to = time_ + dt, emitTime = dt;
        bool ends = false;
        const float cycle = duration > 1e-3f ? duration : 1e-3f;
        if (!loop && to >= cycle) {
            // The last frame emits only for the part inside the cycle: with duration 5, from 4.9
            // and dt 0.2, the rate counts for about 0.1 seconds. The maximum covers a duration
            // that was shortened below the current time.
            emitTime = std::max(0.0f, cycle - from);
            to = cycle;
            ends = true;
        }
        if (emissionEnabled) {
            Random& random = GetApp().GetRandom();
            float rate = rateOverTime.Evaluate(rateOverTime.mode == MinMaxCurve::Mode::Constant ? 0.5f : random.Value());
            // The fraction carries over: at 10 a second and frames of 0.016, each adds 0.16, so
            // the seventh reaches 1.12, gives one birth and leaves 0.12.
            pendingBirths_ += std::max(0.0f, rate) * emitTime;
            int births = int(pendingBirths_);
            pendingBirths_ -= float(births);
            Spawn(births);
            if (loop && to >= cycle) {
                // A wrap is done in two pieces: from 4.9 to 5.1 with duration 5 covers (4.9, 5],
                // then the start of the next cycle up to 0.1. The -1 lets a burst at time 0 fire
                // again, as the interval excludes its lower end.
                FireBursts(from, cycle);
                to = std::fmod(to, cycle);
                FireBursts(-1.0f, to);
            } else {
                FireBursts(from, to);
            }
        } else if (loop && to >= cycle) {
            // The clock runs on while emission is off, so bursts passed meanwhile are not made up
            // later.
            to = std::fmod(to, cycle);
        }
        time_ = to;
        if (ends) emitting_ = false;
    }
    if (state_ == State::Playing && !emitting_ && lives_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Update() { Simulate(GetApp().GetTime().deltaTime); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlayOne();
}

// The clock and the carried fraction can stay as they are, because PlayOne resets both when it
// starts from Stopped.
void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    emitting_ = false;
    lives_.clear();
}

}  // namespace pw
