#include "engine/core/object.h"

#include "engine/core/app.h"

namespace pw {

ObjectSlot* ObjectSlots::Acquire(Object* target) {
    ObjectSlot* s;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        if (usedInLast_ == kChunk) {
            chunks_.push_back(std::make_unique<ObjectSlot[]>(kChunk));
            usedInLast_ = 0;
        }
        s = &chunks_.back()[usedInLast_++];
    }
    s->target = target;
    ++live_;
    return s;
}

void ObjectSlots::Release(ObjectSlot* slot) {
    slot->target = nullptr;
    if (++slot->generation == 0) slot->generation = 1;  // 0 is the generation of an empty Ref
    free_.push_back(slot);
    --live_;
}

Object::Object() {
    App* app = App::Current();
    id_ = app ? app->NextInstanceId() : 0;
    if (app) {
        slots_ = &app->Slots();
        slot_ = slots_->Acquire(this);
    } else {
        ownSlot_ = std::make_unique<ObjectSlot>();  // made outside any App: a slot of its own
        ownSlot_->target = this;
        slot_ = ownSlot_.get();
    }
}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
    destroyed_ = true;
    if (!slot_) return;
    if (slots_) {
        slots_->Release(slot_);
    } else {
        slot_->target = nullptr;  // its own slot: kept (for its Refs) until the object is freed
        ++slot_->generation;
    }
    slot_ = nullptr;
}

void Object::TakeSlotFrom(ObjectSlots& slots) {
    if (destroyed_ || slots_ == &slots) return;
    if (slots_) slots_->Release(slot_);
    slots_ = &slots;
    slot_ = slots.Acquire(this);
    ownSlot_.reset();
}

}  // namespace pw
