#include "engine/core/Statics.h"

#include <vector>

namespace Engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void RegisterStaticReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetAllStatics() {
    // A reset may register nothing new; iterate by index in case one does.
    auto& resets = Resets();
    for (size_t i = 0; i < resets.size(); ++i)
        resets[i]();
}

} // namespace Engine
