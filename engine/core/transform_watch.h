// TransformWatch: the transforms a system follows (the physics world follows those that carry its
// colliders and bodies) and, of them, the ones whose world pose may have changed since the system
// last looked: a change of the transform's local pose or parent, or of any of its parents', or of
// its object's layer. With it a system costs nothing per frame for the poses of what stands still,
// however much of it there is.
//
// Pattern: Follow on registration, Unfollow before the transform goes (each Follow is counted);
// TakeMoved each time the system catches up. A taken transform hears of its parents' next changes
// whether or not its world pose is read in between.
#pragma once

#include <vector>

namespace pw {

class Transform;

class TransformWatch {
public:
    TransformWatch() = default;
    ~TransformWatch();
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // Follows `t` (counted) and reports it as moved at the next TakeMoved.
    void Follow(const Transform& t);
    void Unfollow(const Transform& t);
    // The followed transforms that moved since the last call, each once, into `out` (replaced).
    void TakeMoved(std::vector<const Transform*>& out);
    bool AnyMoved() const { return !moved_.empty(); }
    // While muted, changes are not reported: for moves the system makes itself and has no need
    // to hear of.
    void SetMuted(bool muted) { muted_ = muted; }

    // Called by Transform when `t` changed or its world pose went stale, and by GameObject when the
    // layer of `t`'s object changed.
    static void NoteChanged(const Transform& t);

private:
    friend class Transform;
    // t leaves both lists; `countUp` takes it off the followed counts of the transforms above it.
    void Drop(const Transform& t, bool countUp = true);
    std::vector<const Transform*> followed_;
    std::vector<const Transform*> moved_;
    bool muted_ = false;
};

}  // namespace pw
