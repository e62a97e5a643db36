#include "game/shell/pre_allocator.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace pw {

void PreAllocator::Start() {
    const int mb = std::clamp(wanted_mb, 0, 256);  // a typo in the scene data must not exhaust memory
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(size_t(mb) * 1024);
    for (int i = 0; i < mb * 1024; ++i) blocks.emplace_back(new char[1024]);
}

}  // namespace pw
