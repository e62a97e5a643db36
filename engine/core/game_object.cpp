/*
 * Builds game objects, works out whether they are active and delivers messages to their
 * components. An object owns its components in order, starting with the Transform, whose parent
 * and child links are walked for the active state, the path and the wider sends. Send, Broadcast
 * and Upwards differ only in the objects they choose; DeliverHere then asks each component's type
 * for its handlers, and PickHandler selects at most one.
 */
#include "engine/core/app.h"
#include "engine/core/transform_watch.h"

namespace pw {

// The Transform is attached by hand, without AddComponentInstance, so OnComponentAdded does not
// run for it and awoken_ has to be set here.
GameObject::GameObject(App& app, std::string n) : name(std::move(n)), app_(&app) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->type_ = app.Types().Find(typeid(Transform));
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    MarkDestroyed();
    // The components are freed after this body. Members die in reverse order of declaration, so
    // name and app_ outlive components_ and a component's destructor can still read them.
    for (auto& c : components_) c->gameObject_ = this;  // components die with their object
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("GameObject.layer: " + std::to_string(layer) + " is not a layer (0-31) on '" + name + "'");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    TransformWatch::NoteChanged(*transform_);   // the physics world files its colliders again
}

bool GameObject::ActiveInHierarchy() const {
    if (IsDestroyed() || template_) return false;
    // Asked many times a frame (every renderer, wheel and callback list): the walk up the parents
    // is made again only after something was shown, hidden, re-parented or destroyed.
    const uint64_t epoch = app_->HierarchyEpoch();
    // The answer depends on every ancestor's flag, so code that writes activeSelf_ must also
    // report a hierarchy change, as SetActive does.
    if (activeEpoch_ == epoch) return activeCached_;
    bool active = true;
    for (const Transform* t = transform_; t && active; t = t->Parent())
        active = t->GetGameObject().activeSelf_;
    activeEpoch_ = epoch;
    activeCached_ = active;
    return active;
}

bool GameObject::IsKeptAcrossLoads() const {
    // Only the root's flag counts: a child of a kept root is kept, whatever its own keep_ says.
    return const_cast<Transform&>(*transform_).Root().GetGameObject().keep_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || IsDestroyed()) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = on;
    // Must come between the two questions, or the second would return the cached first answer.
    // Under a hidden parent both are false, so only the flag changes and no callbacks run.
    app_->NoteHierarchyChange();
    bool now = ActiveInHierarchy();
    if (template_ || inBatch_ || was == now) return;
    App::Scope scope(*app_);
    if (now) app_->ActivateTree(*this);
    else app_->DeactivateTree(*this);
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> c, const TypeInfo* type, uint32_t callbacks) {
    Component& ref = *c;
    // Made while another App (or none) was current: take an id from the owning App.
    if (App::Current() != app_) static_cast<Object&>(ref).id_ = app_->NextInstanceId();
    static_cast<Object&>(ref).TakeSlotFrom(app_->Slots());
    c->gameObject_ = this;
    c->type_ = type ? type : app_->Types().Find(typeid(ref));
    // A mask of 0 counts as not given, so the type's own mask is used.
    c->callbacks_ = callbacks ? callbacks : (c->type_ ? c->type_->callbacks : 0u);
    components_.push_back(std::move(c));
    // Raised before OnComponentAdded, so that ComponentCallbacks works out its mask again with the
    // new component in it.
    ++componentsVersion_;
    app_->NoteComponentsChange();
    app_->OnComponentAdded(*this, ref);
    return ref;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->IsDestroyed() && c->Type() && c->Type()->name == typeName) return c.get();
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (Transform* t = transform_->Parent(); t; t = t->Parent()) p = t->GetGameObject().name + "/" + p;
    return p;
}

// Picks the handler for an argument: the exact type first, then a number converted to a number
// handler, then one that takes no parameter (it takes any call).
static const MessageHandler* PickHandler(const std::vector<MessageHandler>& list, const MessageArg& arg) {
    // With an int argument and handlers taking nothing, float and int, the int one wins although
    // it is last; without it the float one is chosen, then the bare one.
    const MessageHandler* convertible = nullptr;
    const MessageHandler* bare = nullptr;
    bool number = false, numberKnown = false;
    for (auto& h : list) {
        if (!h.argType) { if (!bare) bare = &h; continue; }
        if (!arg.type) continue;
        if (*arg.type == *h.argType) return &h;
        if (h.argArithmetic && !convertible) {
            if (!numberKnown) number = arg.IsNumber(), numberKnown = true;
            if (number) convertible = &h;
        }
    }
    return convertible ? convertible : bare;
}

int GameObject::DeliverHere(MessageId msg, const MessageArg& arg) {
    int handled = 0;
    // Goes by index because a handler may add components and move the vector's storage; those
    // added meanwhile are reached too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed() || !c->Type()) continue;
        auto* list = c->Type()->FindHandlers(msg.hash);
        if (!list) continue;
        const MessageHandler* h = PickHandler(*list, arg);
        if (!h) continue;
        if (h->call(*c, arg)) ++handled;
        if (IsDestroyed()) break;
    }
    return handled;
}

static void ReportUnanswered(const GameObject& go, MessageId msg, MessageRequire require) {
    if (require == MessageRequire::Required)
        Log::Error("SendMessage " + std::string(msg.name) + " has no receiver on '" + go.name + "'");
}

// An inactive object delivers nothing, which counts as unanswered, so a Required message then logs
// an error.
bool GameObject::Send(MessageId msg, const MessageArg& arg, MessageRequire require) {
    int handled = 0;
    if (ActiveInHierarchy()) {
        App::Scope scope(*app_);
        handled = DeliverHere(msg, arg);
    }
    if (!handled) ReportUnanswered(*this, msg, require);
    return handled > 0;
}

bool GameObject::SendMessage(MessageId msg, MessageRequire require) { return Send(msg, MessageArg{}, require); }
void GameObject::BroadcastMessage(MessageId msg, MessageRequire require) { Broadcast(msg, MessageArg{}, require); }
void GameObject::SendMessageUpwards(MessageId msg, MessageRequire require) { Upwards(msg, MessageArg{}, require); }

void GameObject::Broadcast(MessageId msg, const MessageArg& arg, MessageRequire require) {
    int handled = 0;
    if (ActiveInHierarchy()) {
        App::Scope scope(*app_);
        // The receivers are fixed before the first handler runs; one destroyed or hidden on the way
        // is skipped.
        std::vector<Ref<GameObject>> targets;
        std::vector<const GameObject*> stack{this};
        while (!stack.empty()) {
            const GameObject* g = stack.back();
            stack.pop_back();
            // A hidden object cuts off its whole subtree. Its own flag is enough here, as its
            // ancestors have already passed.
            if (!g->activeSelf_) continue;
            targets.emplace_back(const_cast<GameObject*>(g));
            auto& kids = g->transform_->Children();
            // Pushed in reverse so that the first child is popped first: a root with children a
            // and b, where a has child c, gives root, a, c, b.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
        }
        for (auto& t : targets)
            if (t && t->ActiveInHierarchy()) handled += t->DeliverHere(msg, arg);
    }
    if (!handled) ReportUnanswered(*this, msg, require);
}

void GameObject::Upwards(MessageId msg, const MessageArg& arg, MessageRequire require) {
    int handled = 0;
    if (ActiveInHierarchy()) {
        App::Scope scope(*app_);
        std::vector<Ref<GameObject>> targets;
        // Nearest first, from this object to the root; a handler that re-parents something does
        // not alter the list.
        for (Transform* t = transform_; t; t = t->Parent()) targets.emplace_back(&t->GetGameObject());
        for (auto& t : targets)
            if (t && t->ActiveInHierarchy()) handled += t->DeliverHere(msg, arg);
    }
    if (!handled) ReportUnanswered(*this, msg, require);
}

}  // namespace pw
