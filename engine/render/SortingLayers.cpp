/*
 * Keeps the layer names in one resettable table where a name's index is its place in the drawing
 * order, so names are only appended.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace Engine::SortingLayers {
namespace {
struct Table {
    std::vector<std::string> names{std::string(kDefault)};
};
ResettableStatic<Table> table;

int Find(std::string_view name) {
    auto it = std::find(table->names.begin(), table->names.end(), name);
    return it == table->names.end() ? -1 : static_cast<int>(it - table->names.begin());
}
} // namespace

void Define(std::string name) {
    if (Find(name) < 0) table->names.push_back(std::move(name));
}

int ValueOf(std::string_view name) {
    // Find() gives -1 for an unknown name, which becomes 0, the index of "Default".
    return std::max(Find(name), 0);
}

const std::vector<std::string>& Names() {
    return table->names;
}

} // namespace Engine::SortingLayers
