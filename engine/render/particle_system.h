// ParticleSystem: emission and lifetime of particles, counted (headless keeps no particle
// positions; a drawing backend simulates the look from the same settings).
//
// Rules, all in scaled time (a paused game freezes every system):
// - While playing and emitting, rateOverTime particles a second are born (fractions carry over
//   between frames), and each burst adds its count when the system's time passes the burst time
//   (repeating `cycleCount` times every `repeatInterval`; cycleCount 0 repeats all cycle long).
// - A particle lives its startLifetime (drawn per particle when given as two constants); the live
//   count never exceeds maxParticles. Emit(n) adds n at once, playing or not.
// - A looping system's time wraps at `duration`; a non-looping one stops emitting at `duration`.
//   A system that has stopped emitting stays playing until its last particle dies.
// - Play starts (or resumes after Pause); Stop stops emitting (and with StopEmittingAndClear also
//   removes the particles); Pause freezes everything; Clear removes the particles. Each takes
//   withChildren (default true): then every ParticleSystem on active children does the same,
//   as one effect built of several systems.
// - playOnAwake systems Play when their object is shown (every time); hiding the object or
//   disabling the system stops and clears it.
// Config fields are public and read at use time.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace pw {

// A number given as one constant or as a range between two constants. In content it is a number
// (constant), a list [min, max], or {"constant": c} / {"constantMin": a, "constantMax": b}.
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants };
    Mode mode = Mode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c), constantMin(c), constantMax(c) {}
    MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constant(hi), constantMin(lo), constantMax(hi) {}

    // The constant, or a value between min and max from `random01` in [0, 1].
    float Evaluate(float random01) const {
        return mode == Mode::Constant ? constant : constantMin + (constantMax - constantMin) * random01;
    }
    // The constant, or the middle of the range.
    float Mean() const { return mode == Mode::Constant ? constant : 0.5f * (constantMin + constantMax); }
};

class MinMaxCurveOps final : public detail::TypedOps<MinMaxCurve> {
public:
    const char* Kind() const override { return "min-max value"; }
    bool FromJson(void* v, const Json& j, FieldContext& ctx, std::string& error) const override;
    void WriteJson(const void* v, Json& out) const override;
};

template <>
inline std::shared_ptr<const ValueOps> MakeValueOps<MinMaxCurve>() {
    return std::make_shared<MinMaxCurveOps>();
}

struct ParticleBurst {
    float time = 0;             // seconds into the cycle
    int count = 30;
    int cycleCount = 1;         // 0: repeat until the cycle ends
    float repeatInterval = 0.01f;

    static void Reflect(TypeBuilder<ParticleBurst>& t) {
        PW_FIELD(t, time);
        PW_FIELD(t, count);
        PW_FIELD(t, cycleCount);
        PW_FIELD(t, repeatInterval);
    }
};

// Velocity added over each particle's life (state for a drawing backend).
struct VelocityOverLifetime {
    bool enabled = false;
    float x = 0;
    float y = 0;
    float z = 0;

    static void Reflect(TypeBuilder<VelocityOverLifetime>& t) {
        PW_FIELD(t, enabled);
        PW_FIELD(t, x);
        PW_FIELD(t, y);
        PW_FIELD(t, z);
    }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem final : public Behaviour {
public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    Color startColor = Color::White();
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool emissionEnabled = true;
    MinMaxCurve rateOverTime{10.0f};
    std::vector<ParticleBurst> bursts;
    VelocityOverLifetime velocityOverLifetime;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // Playing, not yet stopped, and with emission on.
    bool IsEmitting() const { return state_ == State::Playing && emitting_ && emissionEnabled; }
    // Also true for a live particle of a stopped or paused system.
    bool IsAlive() const { return !lives_.empty() || state_ == State::Playing; }
    int ParticleCount() const { return int(lives_.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return time_; }
    // Advances the system by dt seconds as a frame would (the frame loop calls it through Update).
    void Simulate(float dt);

    void Awake() override;  // joins the RenderSystem's list (render_system.cpp)
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlayOne();
    void Spawn(int count);
    void FireBursts(float from, float to);

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    float pendingBirths_ = 0;
    std::vector<float> lives_;  // seconds left, per particle
};

}  // namespace pw
