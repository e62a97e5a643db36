// Probe: a component that writes each callback it receives, as "<label>.<Callback>", into the
// App's ProbeTrace, so a test can pin the order of callbacks across objects. The label is the
// object's name unless set. Per-frame callbacks (FixedUpdate, Update, LateUpdate) are recorded
// only when `recordFrames` is on, so that a trace of creation and destruction stays short.
// A hook, if set, runs after each record: tests use it to act from inside a callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app.h"

namespace pw {

// The shared trace of every Probe in one App.
class ProbeTrace final : public AppSystem {
public:
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    // The lines that end with ".<callback>" (one callback, every probe).
    std::vector<std::string> LinesOf(std::string_view callback) const {
        std::vector<std::string> out;
        std::string suffix = "." + std::string(callback);
        for (auto& l : lines)
            if (l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l);
        return out;
    }
    // Index of the first line equal to `line`, or -1.
    int IndexOf(std::string_view line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return int(i);
        return -1;
    }
    int CountOf(std::string_view line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

    static ProbeTrace& Of(App& app) {
        if (auto* t = app.GetSystem<ProbeTrace>()) return *t;
        return app.AddSystem(std::make_unique<ProbeTrace>());
    }
};

class Probe : public Behaviour {
public:
    std::string label;
    bool recordFrames = false;

    static void Reflect(TypeBuilder<Probe>& t) {
        PW_FIELD(t, label);
        PW_FIELD(t, recordFrames);
        PW_MESSAGE(t, Ping);
    }

    // Runs after every recorded callback (runtime only: not copied into clones).
    std::function<void(Probe&, std::string_view callback)> hook;

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { if (recordFrames) Record("FixedUpdate"); }
    void Update() override { if (recordFrames) Record("Update"); }
    void LateUpdate() override { if (recordFrames) Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void Ping() { Record("Ping"); }

    std::string Label() const { return label.empty() ? GetGameObject().name : label; }

    void Record(std::string_view callback) {
        ProbeTrace::Of(GetApp()).Add(Label() + "." + std::string(callback));
        if (hook) hook(*this, callback);
    }
};

// Adds a Probe that records frames too (from its first frame on).
inline Probe& AddFrameProbe(GameObject& g) {
    auto& p = g.AddComponent<Probe>();
    p.recordFrames = true;
    return p;
}

}  // namespace pw
