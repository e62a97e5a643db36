// UIScrollList: a list of entries made from templates under the list's object, laid out
// downwards from its origin `itemSpacing` apart (RepositionItems). ClearList removes them all
// (destroyed at once when asked, else at the end of the frame); a disabled list still holds them.
// `scrollPosition` (0..1) shifts the entries up by that part of the list's overflow beyond
// `viewLength`.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class UIScrollList final : public Behaviour {
public:
    float itemSpacing = 0.5f;  // metres, in the list's space
    float viewLength = 5.0f;   // metres
    float scrollPosition = 0;  // 0..1

    static void Reflect(TypeBuilder<UIScrollList>& t);

    // A copy of `entryTemplate` as the last entry, laid out; null for no template.
    GameObject* CreateItem(const GameObject* entryTemplate);
    void ClearList(bool destroyNow = true);
    int Count();
    GameObject* GetItem(int index);
    void RepositionItems();
    void ScrollListTo(float position);

private:
    void DropGone();
    std::vector<Ref<GameObject>> items_;
};

}  // namespace pw
