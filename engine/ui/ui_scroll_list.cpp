/*
 * Keeps references to the entries it creates and places them by index. Entries can be destroyed
 * elsewhere, so counting, indexing and layout first drop dead references, and an index can shift
 * between calls.
 */
#include "engine/ui/ui_scroll_list.h"

#include <algorithm>

#include "engine/core/app.h"

namespace pw {

void UIScrollList::Reflect(TypeBuilder<UIScrollList>& t) {
    PW_FIELD(t, itemSpacing);
    PW_FIELD(t, viewLength);
    PW_FIELD(t, scrollPosition);
}

void UIScrollList::DropGone() {
    std::erase_if(items_, [](const Ref<GameObject>& r) { return !r; });
}

GameObject* UIScrollList::CreateItem(const GameObject* entryTemplate) {
    if (!entryTemplate) {
        Log::Error("UIScrollList " + GetGameObject().name + ": no entry template");
        return nullptr;
    }
    GameObject* item = GetApp().Instantiate(*entryTemplate, &GetTransform());
    if (!item) return nullptr;
    // The copy is switched on explicitly, so a template kept inactive in the scene still gives a
    // visible entry.
    item->SetActive(true);
    items_.push_back(item);
    RepositionItems();
    return item;
}

void UIScrollList::ClearList(bool destroyNow) {
    App& app = GetApp();
    for (auto& r : items_) {
        if (!r) continue;
        if (destroyNow) app.DestroyImmediate(r.Get());
        else app.Destroy(r.Get());
    }
    // The list is empty at once, even when the objects live until the end of the frame.
    items_.clear();
}

int UIScrollList::Count() {
    DropGone();
    return int(items_.size());
}

GameObject* UIScrollList::GetItem(int index) {
    DropGone();
    return index >= 0 && index < int(items_.size()) ? items_[size_t(index)].Get() : nullptr;
}

void UIScrollList::RepositionItems() {
    DropGone();
    // With 20 entries 0.5 apart and a view of 5, overflow is 5; scrollPosition 0.5 shifts by 2.5,
    // which puts entry 5 at y 0. A list that fits never shifts.
    const float overflow = std::max(0.0f, float(items_.size()) * itemSpacing - viewLength);
    const float shift = std::clamp(scrollPosition, 0.0f, 1.0f) * overflow;
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->GetTransform().SetLocalPosition({0, -float(i) * itemSpacing + shift, 0});
}

void UIScrollList::ScrollListTo(float position) {
    scrollPosition = std::clamp(position, 0.0f, 1.0f);
    RepositionItems();
}

}  // namespace pw
