#pragma once
// Finds the overlapping pairs among a set of bounds with a uniform grid, so the cost grows
// about linearly with the number of bounds (plus the pairs found).
//
// The cell size follows the bounds themselves: twice their median extent. Cells are grouped
// by a hash with a counting sort, so no step sorts by comparison. Bounds much larger
// than a cell (a volume around the whole play field) stay out of the grid and are tested
// against every other one.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shapes.h"

namespace Engine {

class BroadPhase {
public:
    using Pair = std::pair<uint32_t, uint32_t>; // indexes into the bounds, lower first

    // Each overlapping pair once, in an order fixed by the bounds alone. Touching counts.
    void FindPairs(const std::vector<Aabb>& bounds, std::vector<Pair>& pairs);

    // A grid cell by its coordinates.
    struct Cell {
        int64_t x, y, z;
    };

private:
    void GroupByBucket();
    void PairsInCells(const std::vector<Aabb>& bounds, std::vector<Pair>& pairs) const;

    struct Entry {
        uint64_t cell;
        uint32_t index;
    };
    // Kept between calls to save allocations.
    std::vector<Entry> entries;        // one per cell that a bounds touches, in bounds order
    std::vector<Entry> bucketed;       // the same, grouped by a hash of the cell
    std::vector<uint32_t> bucketStart; // where each hash bucket begins in `bucketed`
    std::vector<Cell> lowestCells;     // the cell of each bounds' lower corner
    std::vector<uint32_t> large;
    std::vector<bool> isLarge;
    std::vector<float> extents;
    int bucketBits = 1;
};

} // namespace Engine
