// The 32 named layers of an App (name -> index, -1 for a name no layer bears) and layer masks.
// Layer 2 is "Ignore Raycast", left out of default queries.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pw {

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;

class LayerTable {
public:
    LayerTable();
    int NameToLayer(std::string_view name) const;  // -1 when unknown
    const std::string& LayerToName(int layer) const;  // "" when out of range or unnamed
    bool SetName(int layer, std::string name);        // false when out of range
    void Clear();
    // Counts the changes of names, for callers that keep a layer found by name.
    uint32_t Version() const { return version_; }

private:
    std::array<std::string, kLayerCount> names_;
    uint32_t version_ = 0;
};

// The layer a layer table key names: plain decimal digits for 0 to 31, without sign, blanks or
// leading zeros ("8", not "08", " 8" or "8x"). -1 for anything else.
int LayerIndexFromText(std::string_view text);

struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0}; }
    // Every layer but "Ignore Raycast": what queries use unless told.
    static constexpr LayerMask DefaultRaycast() { return {~(1u << kIgnoreRaycastLayer)}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < kLayerCount ? 1u << layer : 0u}; }
    static LayerMask GetMask(const LayerTable& table, std::initializer_list<std::string_view> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace pw
