#include "engine/core/transform_watch.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace pw {

namespace {

struct Entry {
    TransformWatch* watch = nullptr;
    uint32_t count = 0;
    bool queued = false;
};

// Per thread, as Apps are: every followed transform of every watch. Transforms that nobody
// follows cost one look-up in it when they change.
std::unordered_map<const Transform*, Entry>& Table() {
    thread_local std::unordered_map<const Transform*, Entry> table;
    return table;
}

}  // namespace

TransformWatch::~TransformWatch() {
    auto& table = Table();
    for (auto it = table.begin(); it != table.end();) {
        if (it->second.watch == this) it = table.erase(it);
        else ++it;
    }
}

void TransformWatch::Follow(const Transform& t) {
    Entry& e = Table()[&t];
    if (e.watch != this) {
        if (e.watch && e.queued) std::erase(e.watch->moved_, &t);
        e = Entry{this, 0, false};
    }
    ++e.count;
    if (!e.queued) {
        e.queued = true;
        moved_.push_back(&t);
    }
}

void TransformWatch::Unfollow(const Transform& t) {
    auto& table = Table();
    auto it = table.find(&t);
    if (it == table.end() || it->second.watch != this) return;
    if (--it->second.count > 0) return;
    if (it->second.queued) std::erase(moved_, &t);
    table.erase(it);
}

void TransformWatch::TakeMoved(std::vector<const Transform*>& out) {
    out.clear();
    out.swap(moved_);
    if (out.empty()) return;
    auto& table = Table();
    for (const Transform* t : out) {
        auto it = table.find(t);
        if (it != table.end()) it->second.queued = false;
    }
}

void TransformWatch::NoteChanged(const Transform& t) {
    auto& table = Table();
    if (table.empty()) return;
    auto it = table.find(&t);
    if (it == table.end() || it->second.queued) return;
    it->second.queued = true;
    it->second.watch->moved_.push_back(&t);
}

}  // namespace pw
