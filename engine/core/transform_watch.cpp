#include "engine/core/transform_watch.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace pw {

// The state of a followed transform lives on the transform itself (its watch, its place in the
// watch's list, its follow count, whether it is queued), so that a change costs a test and no look-up.

TransformWatch::~TransformWatch() {
    for (const Transform* t : followed_) {
        t->AddFollowedUp(-1);
        t->watch_ = nullptr;
        t->watchCount_ = 0;
        t->watchQueued_ = false;
    }
}

void TransformWatch::Follow(const Transform& t) {
    if (t.watch_ != this) {
        if (t.watch_) t.watch_->Drop(t);
        t.watch_ = this;
        t.AddFollowedUp(1);
        t.watchIndex_ = uint32_t(followed_.size());
        t.watchCount_ = 0;
        t.watchQueued_ = false;
        followed_.push_back(&t);
    }
    ++t.watchCount_;
    if (!t.watchQueued_) {
        t.watchQueued_ = true;
        moved_.push_back(&t);
    }
}

void TransformWatch::Unfollow(const Transform& t) {
    if (t.watch_ != this) return;
    if (--t.watchCount_ > 0) return;
    Drop(t);
}

void TransformWatch::Drop(const Transform& t, bool countUp) {
    if (t.watchQueued_) std::erase(moved_, &t);
    if (countUp) t.AddFollowedUp(-1);
    const Transform* last = followed_.back();
    followed_[t.watchIndex_] = last;
    last->watchIndex_ = t.watchIndex_;
    followed_.pop_back();
    t.watch_ = nullptr;
    t.watchCount_ = 0;
    t.watchQueued_ = false;
}

void TransformWatch::TakeMoved(std::vector<const Transform*>& out) {
    out.clear();
    out.swap(moved_);
    for (const Transform* t : out) t->watchQueued_ = false;
}

void TransformWatch::NoteChanged(const Transform& t) {
    if (!t.watch_ || t.watchQueued_ || t.watch_->muted_) return;
    t.watchQueued_ = true;
    t.watch_->moved_.push_back(&t);
}

}  // namespace pw
