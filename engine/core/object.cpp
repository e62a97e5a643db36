#include "engine/core/object.h"

#include "engine/core/app.h"

namespace pw {

Object::Object() : control_(std::make_shared<ObjectControl>()) {
    control_->target = this;
    App* app = App::Current();
    id_ = app ? app->NextInstanceId() : 0;
}

Object::~Object() { control_->target = nullptr; }

}  // namespace pw
