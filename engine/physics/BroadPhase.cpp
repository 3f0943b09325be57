#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {
namespace {

// Bounds spanning more cells than this along an axis are tested outside the grid.
constexpr float kLargeInCells = 4.0f;
// Cell coordinates are packed 21 bits each; far-away bounds share the edge cells.
constexpr int64_t kCellLimit = (1 << 20) - 1;

using Cell = BroadPhase::Cell;

Cell CellOf(Vector3 point, float inverseCell) {
    auto axis = [&](float value) {
        const float cell = std::floor(value * inverseCell);
        if (std::isnan(cell)) return int64_t{0};
        return static_cast<int64_t>(
            Mathf::Clamp(cell, -static_cast<float>(kCellLimit), static_cast<float>(kCellLimit)));
    };
    return {axis(point.x), axis(point.y), axis(point.z)};
}

uint64_t Pack(int64_t x, int64_t y, int64_t z) {
    auto bits = [](int64_t value) { return static_cast<uint64_t>(value + kCellLimit) & 0x1fffffu; };
    return bits(x) << 42 | bits(y) << 21 | bits(z);
}

// Fibonacci hashing: the top bits of the product depend on every bit of the cell.
uint32_t Hash(uint64_t cell, int bucketBits) {
    return static_cast<uint32_t>((cell * 0x9e3779b97f4a7c15ull) >> (64 - bucketBits));
}

float LargestExtent(const Aabb& box) {
    const Vector3 size = box.max - box.min;
    return std::max({size.x, size.y, size.z});
}

} // namespace

void BroadPhase::FindPairs(const std::vector<Aabb>& bounds, std::vector<Pair>& pairs) {
    pairs.clear();
    entries.clear();
    large.clear();
    if (bounds.size() < 2) return;

    // The median, so that a few very large bounds do not coarsen the grid for the rest.
    extents.clear();
    for (const Aabb& box : bounds)
        extents.push_back(LargestExtent(box));
    std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2),
                     extents.end());
    const float cellSize = std::max(2.0f * extents[extents.size() / 2], 1e-3f);
    const float inverseCell = 1.0f / cellSize;

    isLarge.assign(bounds.size(), false);
    lowestCells.resize(bounds.size());
    for (uint32_t i = 0; i < bounds.size(); ++i) {
        if (LargestExtent(bounds[i]) > kLargeInCells * cellSize) {
            isLarge[i] = true;
            large.push_back(i);
            continue;
        }
        const Cell from = CellOf(bounds[i].min, inverseCell);
        const Cell to = CellOf(bounds[i].max, inverseCell);
        lowestCells[i] = from;
        for (int64_t x = from.x; x <= to.x; ++x)
            for (int64_t y = from.y; y <= to.y; ++y)
                for (int64_t z = from.z; z <= to.z; ++z)
                    entries.push_back({Pack(x, y, z), i});
    }
    GroupByBucket();
    PairsInCells(bounds, pairs);
    for (uint32_t big : large)
        for (uint32_t other = 0; other < bounds.size(); ++other)
            if (other != big && (!isLarge[other] || other > big) && bounds[big].Overlaps(bounds[other]))
                pairs.emplace_back(std::min(big, other), std::max(big, other));
}

// A counting sort by the hash of the cell; within a bucket the entries keep their order.
void BroadPhase::GroupByBucket() {
    const size_t bucketCount = std::bit_ceil(std::max<size_t>(2 * entries.size(), 2));
    bucketBits = std::countr_zero(bucketCount);
    bucketStart.assign(bucketCount + 1, 0);
    for (const Entry& entry : entries)
        ++bucketStart[Hash(entry.cell, bucketBits) + 1];
    for (size_t b = 0; b < bucketCount; ++b)
        bucketStart[b + 1] += bucketStart[b];
    bucketed.resize(entries.size());
    for (const Entry& entry : entries)
        bucketed[bucketStart[Hash(entry.cell, bucketBits)]++] = entry;
    // Each start has moved on to the next bucket's start; shift them back.
    for (size_t b = bucketCount; b > 0; --b)
        bucketStart[b] = bucketStart[b - 1];
    bucketStart[0] = 0;
}

// Two bounds may share several cells; the pair is reported only in the cell that holds the
// lowest corner of their common part. That corner is the larger of the two lower corners on
// each axis, and cells grow with coordinates, so its cell is the larger of their cells.
void BroadPhase::PairsInCells(const std::vector<Aabb>& bounds, std::vector<Pair>& pairs) const {
    for (size_t start = 0; start < bucketed.size();) {
        const size_t end = bucketStart[Hash(bucketed[start].cell, bucketBits) + 1];
        for (size_t i = start; i < end; ++i) {
            const Entry& first = bucketed[i];
            for (size_t j = i + 1; j < end; ++j) {
                const Entry& second = bucketed[j];
                if (second.cell != first.cell) continue; // another cell with the same hash
                if (!bounds[first.index].Overlaps(bounds[second.index])) continue;
                const Cell& a = lowestCells[first.index];
                const Cell& b = lowestCells[second.index];
                if (Pack(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)) == first.cell)
                    pairs.emplace_back(first.index, second.index);
            }
        }
        start = end;
    }
}

} // namespace Engine
