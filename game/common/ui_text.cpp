/*
 * Reaches a component's text through its reflected type. TextField decides whether a usable field
 * exists, and the setter, getter and finder all rely on it.
 */
#include "game/common/ui_text.h"

#include "engine/core/game_object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

namespace {
const FieldInfo* TextField(const Component* c) {
    if (!c || !c->Type()) return nullptr;
    const FieldInfo* f = c->Type()->FindField("text");
    // The kind check is what makes the casts to std::string below valid.
    return f && std::string(f->ops->Kind()) == "string" ? f : nullptr;
}
}  // namespace

bool SetElementText(Component* element, const std::string& text) {
    const FieldInfo* f = TextField(element);
    if (!f) return false;
    // The field's address is computed from the object pointer that the type's self function
    // returns, not from the Component pointer.
    void* self = element->Type()->self(element);
    *static_cast<std::string*>(f->address(self)) = text;
    return true;
}

std::string GetElementText(const Component* element) {
    const FieldInfo* f = TextField(element);
    if (!f) return "";
    // The const is dropped just to call self; the text is only read.
    auto* c = const_cast<Component*>(element);
    return *static_cast<const std::string*>(f->address(c->Type()->self(c)));
}

Component* FindTextElement(GameObject& obj) {
    for (auto& c : obj.Components())
        if (!c->IsDestroyed() && TextField(c.get())) return c.get();
    return nullptr;
}

}  // namespace pw
