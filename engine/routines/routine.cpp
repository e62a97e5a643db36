#include "engine/routines/routine.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace pw {

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const ChildFailed&) {
        // The child that failed has said why.
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

namespace {
void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle child = h.promise().child;
        h.promise().child = {};
        h.destroy();
        h = child;
    }
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        DestroyChain(h_);
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() { DestroyChain(h_); }

RoutineScheduler::~RoutineScheduler() { StopAll(); }

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, const Clock& now) {
    if (routine.Done()) return 0;
    Task t;
    t.id = nextId_++;
    t.root = routine.Release();
    t.owner = owner;
    if (owner) {
        ++owner->routineCount_;
        owner->routineIndex_ = tasks_.size();
    }
    Schedule(t, now);
    tasks_.push_back(std::move(t));
    return tasks_.back().id;
}

void RoutineScheduler::Schedule(Task& t, const Clock& now) {
    Routine::Handle leaf = Leaf(t.root);
    const WaitSpec& w = leaf.promise().wait;
    t.kind = w.kind;
    t.scheduledFrame = now.frame;
    t.scheduledFixed = now.fixedStep;
    if (w.kind == WaitKind::Scaled) t.wakeAt = now.time + w.seconds;
    if (w.kind == WaitKind::Real) t.wakeAt = now.realTime + w.seconds;
}

bool RoutineScheduler::Ready(const Task& t, const Clock& now) const {
    if (t.dead || t.running) return false;
    switch (t.kind) {
        case WaitKind::Scaled: return now.frame > t.scheduledFrame && now.time >= t.wakeAt;
        case WaitKind::Real: return now.frame > t.scheduledFrame && now.realTime >= t.wakeAt;
        case WaitKind::NextFrame: return now.frame > t.scheduledFrame;
        case WaitKind::None: return now.frame > t.scheduledFrame;  // a bare co_await of nothing: next frame
        case WaitKind::Until: {
            if (now.frame <= t.scheduledFrame) return false;
            auto& pred = Leaf(t.root).promise().wait.pred;
            return !pred || pred();
        }
        case WaitKind::While: {
            if (now.frame <= t.scheduledFrame) return false;
            auto& pred = Leaf(t.root).promise().wait.pred;
            return !pred || !pred();
        }
        default: return false;
    }
}

void RoutineScheduler::Resume(size_t index, const Clock& now) {
    Routine::Handle leaf = Leaf(tasks_[index].root);
    tasks_[index].running = true;
    leaf.resume();
    // Finished children hand control back to the routine that awaited them.
    for (;;) {
        Task& t = tasks_[index];
        if (t.dead) break;
        leaf = Leaf(t.root);
        if (!leaf.done()) break;
        if (leaf == t.root) break;
        if (leaf.promise().failed) {
            // An exception in a child ends the routines that await it.
            MarkDead(t);
            break;
        }
        Routine::Handle parent = t.root;
        while (parent.promise().child != leaf) parent = parent.promise().child;
        parent.promise().child = {};
        leaf.destroy();
        parent.resume();
    }
    Task& t = tasks_[index];
    t.running = false;
    if (t.dead || t.root.done()) {
        Kill(t);
        return;
    }
    Schedule(t, now);
}

// The owner's count goes down once per task, when it stops being live; the owner is never
// touched after that (it may be freed once its last task is dead).
void RoutineScheduler::MarkDead(Task& t) {
    if (t.dead) return;
    t.dead = true;
    ++dead_;
    if (t.owner && t.owner->routineCount_ > 0) --t.owner->routineCount_;
}

void RoutineScheduler::Kill(Task& t) {
    MarkDead(t);
    if (t.running) return;  // destroyed once its current resume returns
    if (t.root) DestroyChain(t.root);
    t.root = {};
}

// Stopped tasks leave the list at the end of the next phase, so that stopping many costs one pass.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& t : tasks_)
        if (t.id == handle && !t.dead) {
            Kill(t);
            return;
        }
}

void RoutineScheduler::StopAllFor(const Component* owner) {
    if (owner) {
        if (owner->routineCount_ == 0) return;  // the common case: nothing to look for
        // The common case after that: one routine, whose slot the owner remembers.
        size_t i = owner->routineIndex_;
        if (owner->routineCount_ == 1 && i < tasks_.size() && tasks_[i].owner == owner && !tasks_[i].dead) {
            Kill(tasks_[i]);
            return;
        }
    }
    for (auto& t : tasks_)
        if (t.owner == owner && !t.dead) Kill(t);
}

void RoutineScheduler::StopAll() {
    // Only at the end of an App: owners are not told (some may be gone already).
    for (auto& t : tasks_) {
        t.dead = true;
        if (t.root) DestroyChain(t.root);
        t.root = {};
    }
    tasks_.clear();
    dead_ = 0;
}

void RoutineScheduler::Compact() {
    if (depth_ > 0 || dead_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < tasks_.size(); ++r) {
        Task& t = tasks_[r];
        if (t.dead && !t.running && !t.root) continue;
        if (w != r) tasks_[w] = std::move(t);
        if (!tasks_[w].dead && tasks_[w].owner) tasks_[w].owner->routineIndex_ = w;
        ++w;
    }
    tasks_.resize(w);
    dead_ = 0;
}

void RoutineScheduler::RunFixedPhase(const Clock& now) {
    ++depth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = tasks_[i];
        if (!t.dead && !t.running && t.kind == WaitKind::NextFixedStep && now.fixedStep > t.scheduledFixed)
            Resume(i, now);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::RunFramePhase(const Clock& now) {
    ++depth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i)
        if (Ready(tasks_[i], now)) Resume(i, now);
    --depth_;
    Compact();
}

void RoutineScheduler::RunEndOfFramePhase(const Clock& now) {
    ++depth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = tasks_[i];
        if (!t.dead && !t.running && t.kind == WaitKind::EndOfFrame) Resume(i, now);
    }
    --depth_;
    Compact();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& t : tasks_) n += !t.dead;
    return n;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& t : tasks_)
        if (t.id == handle) return !t.dead;
    return false;
}

}  // namespace pw
