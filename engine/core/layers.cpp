/*
 * Looks up layers by name or index, reads layer indices from text and folds names into a bit mask.
 * A new table goes through Clear, so it starts with the built-in names. Clear and each in-range
 * SetName move the version on, which tells holders of a looked-up index to look again.
 */
#include "engine/core/layers.h"

namespace pw {

LayerTable::LayerTable() { Clear(); }

void LayerTable::Clear() {
    ++version_;
    for (auto& n : names_) n.clear();
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[kIgnoreRaycastLayer] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so after Clear an empty name would otherwise match layer
    // 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    static const std::string empty;  // immutable, holds no state
    if (layer < 0 || layer >= kLayerCount) return empty;
    return names_[layer];
}

bool LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    names_[layer] = std::move(name);
    ++version_;
    return true;
}

int LayerIndexFromText(std::string_view text) {
    if (text.empty() || text.size() > 2 || (text.size() > 1 && text[0] == '0')) return -1;
    int index = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    // "31" gives 3 * 10 + 1 = 31 and passes; "32" gives -1.
    return index < kLayerCount ? index : -1;
}

LayerMask LayerMask::GetMask(const LayerTable& table, std::initializer_list<std::string_view> names) {
    LayerMask m{0};
    for (auto n : names) {
        int l = table.NameToLayer(n);
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

}  // namespace pw
