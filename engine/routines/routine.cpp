#include "engine/routines/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace pw {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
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

void RoutineScheduler::Kill(Task& t) {
    if (t.running) {
        t.dead = true;  // destroyed once its current resume returns
        return;
    }
    if (t.root) DestroyChain(t.root);
    t.root = {};
    t.dead = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& t : tasks_)
        if (t.id == handle && !t.dead) Kill(t);
    Compact();
}

void RoutineScheduler::StopAllFor(const Component* owner) {
    for (auto& t : tasks_)
        if (t.owner == owner && !(t.dead && !t.root)) {
            if (t.running) t.dead = true;
            else Kill(t);
        }
    Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& t : tasks_) {
        t.running = false;
        Kill(t);
    }
    tasks_.clear();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    std::erase_if(tasks_, [](const Task& t) { return t.dead && !t.running && !t.root; });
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
