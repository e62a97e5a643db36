// Resumable routines on C++20 coroutines. A routine is a function returning `Routine`; it starts
// eagerly (calling it runs it at once up to its first wait) and is then handed to a component with
// StartCoroutine, which keeps it running. Waits:
//   co_await Wait(s)        scaled game time (stands still while the time scale is 0)
//   co_await WaitReal(s)    real time (runs while paused)
//   co_await NextFrame()    the next frame, after Update
//   co_await NextFixedStep() after the next physics step
//   co_await EndOfFrame()   the end of this frame
//   co_await Until(pred) / While(pred)   checked once per frame after Update
//   co_await OtherRoutine() runs that routine to its end
// Frame waits never resume in the frame they began in. A routine stops when StopCoroutine or
// StopAllCoroutines names it, when its component is destroyed, and when its object is deactivated;
// its coroutine frame never outlives its component. An exception escaping a routine ends it with one
// error line, and ends every routine that awaits it too; it never reaches the frame loop.
// Not done here: a routine is not lazy (its eager part runs under whatever App is current when it
// is called: inside callbacks that is its own App).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

class Component;

enum class WaitKind : uint8_t { None, Scaled, Real, NextFrame, NextFixedStep, EndOfFrame, Until, While, Child };

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> pred;
};

class Routine {
public:
    // Thrown into a routine whose awaited child ended by an exception; never escapes it.
    struct ChildFailed {};

    struct promise_type {
        WaitSpec wait;
        std::coroutine_handle<promise_type> child;  // the routine this one awaits
        bool failed = false;                        // ended by an exception

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return bool(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // co_await of another routine runs it to its end.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait.kind = WaitKind::Child;
            parent.promise().child = child;
            child = {};
        }
        // A child that failed before it was awaited fails the awaiting routine too (silently:
        // the child's error line has been written). A child that fails later ends the whole
        // chain in the scheduler, so its parent never resumes.
        void await_resume() const {
            if (child && child.promise().failed) throw ChildFailed{};
        }
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle h_;
};

struct WaitAwaiter {
    WaitSpec spec;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        WaitSpec& w = h.promise().wait;
        w.kind = spec.kind;
        w.seconds = spec.seconds;
        if (spec.pred || w.pred) w.pred = std::move(spec.pred);  // most waits carry no condition
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) { return {{WaitKind::Scaled, seconds, {}}}; }
inline WaitAwaiter WaitReal(double seconds) { return {{WaitKind::Real, seconds, {}}}; }
inline WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
inline WaitAwaiter NextFixedStep() { return {{WaitKind::NextFixedStep, 0, {}}}; }
inline WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
inline WaitAwaiter Until(std::function<bool()> pred) { return {{WaitKind::Until, 0, std::move(pred)}}; }
inline WaitAwaiter While(std::function<bool()> pred) { return {{WaitKind::While, 0, std::move(pred)}}; }

using RoutineHandle = uint64_t;  // 0: none

// The App's list of running routines, resumed at the points of the frame their waits name.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    struct Clock {
        double time = 0;          // scaled
        double realTime = 0;      // unscaled
        int64_t frame = 0;
        int64_t fixedStep = 0;
    };

    RoutineHandle Start(Component* owner, Routine routine, const Clock& now);
    void Stop(RoutineHandle handle);
    void StopAllFor(const Component* owner);
    void StopAll();

    void RunFixedPhase(const Clock& now);
    void RunFramePhase(const Clock& now);
    void RunEndOfFramePhase(const Clock& now);

    size_t Count() const;
    bool IsRunning(RoutineHandle handle) const;

private:
    struct Task {
        RoutineHandle id = 0;
        Routine::Handle root;
        Component* owner = nullptr;  // its count of live routines lets StopAllFor skip the scan
        WaitKind kind = WaitKind::None;
        double wakeAt = 0;
        int64_t scheduledFrame = 0;
        int64_t scheduledFixed = 0;
        bool running = false;
        bool dead = false;
    };
    static Routine::Handle Leaf(Routine::Handle root);
    void Schedule(Task& t, const Clock& now);
    void Resume(size_t index, const Clock& now);
    void MarkDead(Task& t);
    void Kill(Task& t);
    void Compact();
    bool Ready(const Task& t, const Clock& now) const;

    std::vector<Task> tasks_;
    RoutineHandle nextId_ = 1;
    int depth_ = 0;    // > 0 while a phase iterates; compaction waits until it is 0
    size_t dead_ = 0;  // tasks marked dead since the last compaction (done at the end of each phase)
};

}  // namespace pw
