/*
 * Keeps each member either in the grid cells its bounds touch or in one list of large members, and
 * moves it as its bounds change. SetApart leads a newcomer, or a member turning large or small, to
 * Place, and one whose range of cells changed to Move. The hash table turns a cell into the number
 * of its member list; members store these numbers, so leaving a cell needs no look-up. The numbers
 * hold until Clear, after which Compact places every member again.
 */
#include "engine/physics/BroadPhase.h"

#include <cmath>

namespace Engine {
namespace {

// Fibonacci hashing: the top bits of the product depend on every bit of the cell.
size_t Hash(uint64_t key, size_t mask) {
    // The mask works as a remainder only because Grow keeps the table's size a power of two: 64,
    // 128 and so on.
    return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> 32) & mask;
}

void Replace(std::vector<uint32_t>& list, uint32_t from, uint32_t to) {
    for (uint32_t& at : list)
        if (at == from) {
            at = to;
            return;
        }
}

void TakeOut(std::vector<uint32_t>& list, uint32_t id) {
    for (uint32_t& at : list)
        if (at == id) {
            at = list.back();
            list.pop_back();
            return;
        }
}

} // namespace

uint64_t BroadPhase::Pack(const Cell& cell) {
    // Shifts a coordinate from [-1048575, 1048575] to [0, 2097150], which fits 21 bits. Three fill
    // 63 bits, so the top bit stays clear and no cell can equal kEmpty.
    auto bits = [](int32_t value) { return static_cast<uint64_t>(value + kCellLimit) & 0x1fffffu; };
    return bits(cell.x) << 42 | bits(cell.y) << 21 | bits(cell.z);
}

uint32_t BroadPhase::ListOf(const Cell& cell) {
    // At most half the slots are used, so the probe below is sure to end at an empty one. The
    // first call finds no table, 2 > 0, and makes 64 slots; with 32 used, 66 > 64 doubles them.
    if (2 * (tableUsed + 1) > table.size()) Grow();
    const uint64_t key = Pack(cell);
    const size_t mask = table.size() - 1;
    for (size_t at = Hash(key, mask);; at = (at + 1) & mask) {
        Slot& slot = table[at];
        if (slot.key == key) return slot.list;
        if (slot.key != kEmpty) continue;
        slot = {key, static_cast<uint32_t>(lists.size())};
        ++tableUsed;
        lists.emplace_back();
        listCells.push_back(cell);
        return slot.list;
    }
}

void BroadPhase::Grow() {
    std::vector<Slot> old = std::move(table);
    table.assign(std::max<size_t>(64, 2 * old.size()), Slot{kEmpty, 0});
    const size_t mask = table.size() - 1;
    // The list numbers go along with the keys, so those the members hold stay valid. No two old
    // keys are equal, so the first free slot will do.
    for (const Slot& slot : old) {
        if (slot.key == kEmpty) continue;
        size_t at = Hash(slot.key, mask);
        while (table[at].key != kEmpty)
            at = (at + 1) & mask;
        table[at] = slot;
    }
}

void BroadPhase::SetApart(uint32_t id, const Aabb& bounds) {
    if (id >= members.size()) {
        members.resize(id + 1);
        placed.resize(id + 1);
        cellsOf.resize(id + 1);
    }
    Member& member = members[id];
    placed[id].box = bounds;
    if (!member.in) {
        member.in = true;
        ++count;
        Place(id);
        return;
    }
    if (member.large && TooLarge(bounds)) return;
    if (member.large || TooLarge(bounds)) {
        // Unplace must come first: it goes by the old large flag, which Place overwrites.
        Unplace(id);
        Place(id);
        return;
    }
    const Cell from = CellOf(bounds.min);
    const Cell to = CellOf(bounds.max);
    if (from == member.from && to == member.to) return; // the same cells
    Move(id, from, to);
}

// Cells in both the old and the new range keep the member: a small move changes only a
// few cells at the edges.
void BroadPhase::Move(uint32_t id, Cell from, Cell to) {
    Member& member = members[id];
    auto inRange = [](const Cell& cell, const Cell& low, const Cell& high) {
        return cell.x >= low.x && cell.x <= high.x && cell.y >= low.y && cell.y <= high.y && cell.z >= low.z &&
               cell.z <= high.z;
    };
    // The lists left and the table's places of the cells joined lie all over memory: they are
    // fetched together first, so that their waits overlap.
    MemberCells& cells = cellsOf[id];
    for (uint32_t list : cells)
        __builtin_prefetch(&lists[list]);
    if (!table.empty())
        for (int32_t x = from.x; x <= to.x; ++x)
            for (int32_t y = from.y; y <= to.y; ++y)
                for (int32_t z = from.z; z <= to.z; ++z)
                    if (!inRange({x, y, z}, member.from, member.to))
                        __builtin_prefetch(&table[Hash(Pack({x, y, z}), table.size() - 1)]);
    // The lists in cells stand in the order of this walk, so the index advances for kept cells
    // too. The member's own range must stay the old one until both walks are done.
    size_t at = 0;
    for (int32_t x = member.from.x; x <= member.to.x; ++x)
        for (int32_t y = member.from.y; y <= member.to.y; ++y)
            for (int32_t z = member.from.z; z <= member.to.z; ++z) {
                const uint32_t list = cells[at++];
                if (!inRange({x, y, z}, from, to)) Leave(list, id);
            }
    moved.Clear();
    at = 0;
    for (int32_t x = from.x; x <= to.x; ++x)
        for (int32_t y = from.y; y <= to.y; ++y)
            for (int32_t z = from.z; z <= to.z; ++z) {
                const Cell cell{x, y, z};
                if (inRange(cell, member.from, member.to)) {
                    const Cell& old = member.from;
                    const Cell& oldTo = member.to;
                    // The cell's place in the old walk, found without the table. For an old range
                    // from (0, 0, 0) to (1, 1, 0), cell (1, 0, 0) gives (1 * 2 + 0) * 1 + 0 = 2,
                    // after (0, 0, 0) and (0, 1, 0).
                    const auto index = static_cast<size_t>(
                        ((x - old.x) * (oldTo.y - old.y + 1) + (y - old.y)) * (oldTo.z - old.z + 1) + (z - old.z));
                    moved.Add(cells[index]);
                    continue;
                }
                const uint32_t list = ListOf(cell);
                Join(list, id);
                moved.Add(list);
            }
    // The old lists were read by index until now, so the new ones had to be gathered apart.
    std::swap(cells, moved);
    member.from = from;
    member.to = to;
    // Must match the member's own lower cell: the pair tests use this copy to pick the one shared
    // cell that reports a pair.
    placed[id].low = from;
}

void BroadPhase::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Unplace(id);
    members[id].in = false;
    --count;
}

void BroadPhase::Renumber(uint32_t from, uint32_t to) {
    if (!Contains(from)) return;
    if (to >= members.size()) {
        members.resize(to + 1);
        placed.resize(to + 1);
        cellsOf.resize(to + 1);
    }
    // Taken only after the resize, which may move the records. Each list keeps its size, so
    // neither count nor listsInUse changes.
    Member& member = members[from];
    if (member.large) Replace(large, from, to);
    for (uint32_t list : cellsOf[from])
        lists[list].Replace(from, to);
    members[to] = member;
    placed[to] = placed[from];
    std::swap(cellsOf[to], cellsOf[from]);
    cellsOf[from].Clear();
    members[from] = Member{};
}

// The member must be in no list yet, or it would stand there twice. Outdated list numbers, as
// Compact leaves them, are dropped without being followed.
void BroadPhase::Place(uint32_t id) {
    Member& member = members[id];
    member.large = TooLarge(placed[id].box);
    MemberCells& cells = cellsOf[id];
    cells.Clear();
    if (member.large) {
        large.push_back(id);
        return;
    }
    member.from = CellOf(placed[id].box.min);
    member.to = CellOf(placed[id].box.max);
    placed[id].low = member.from;
    for (int32_t x = member.from.x; x <= member.to.x; ++x)
        for (int32_t y = member.from.y; y <= member.to.y; ++y)
            for (int32_t z = member.from.z; z <= member.to.z; ++z) {
                const uint32_t list = ListOf({x, y, z});
                Join(list, id);
                cells.Add(list);
            }
}

void BroadPhase::Unplace(uint32_t id) {
    Member& member = members[id];
    if (member.large) TakeOut(large, id);
    MemberCells& cells = cellsOf[id];
    for (uint32_t list : cells)
        Leave(list, id);
    cells.Clear();
}

void BroadPhase::Join(uint32_t list, uint32_t id) {
    if (lists[list].Empty()) ++listsInUse;
    lists[list].Add(id);
}

// The id must be in the list: Take ignores a missing one, but on an empty list the count would
// still drop.
void BroadPhase::Leave(uint32_t list, uint32_t id) {
    lists[list].Take(id);
    if (lists[list].Empty()) --listsInUse;
}

void BroadPhase::Compact() {
    Clear();
    for (uint32_t id = 0; id < members.size(); ++id)
        if (members[id].in) Place(id);
}

void BroadPhase::Clear() {
    table.clear();
    tableUsed = 0;
    lists.clear();
    listCells.clear();
    listsInUse = 0;
    large.clear();
}

// Of the members' finite centres, the median on each axis; zero without any.
Vector3 BroadPhase::MedianCentre() const {
    std::vector<float> axes[3];
    for (uint32_t id = 0; id < members.size(); ++id) {
        if (!members[id].in) continue;
        const Vector3 centre = (placed[id].box.min + placed[id].box.max) * 0.5f;
        if (std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z)) {
            axes[0].push_back(centre.x);
            axes[1].push_back(centre.y);
            axes[2].push_back(centre.z);
        }
    }
    if (axes[0].empty()) return Vector3::Zero();
    float median[3];
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<float>& values = axes[axis];
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        // An even number of values gives the upper of the middle two: 3 for 1, 2, 3, 4.
        std::nth_element(values.begin(), middle, values.end());
        median[axis] = *middle;
    }
    return {median[0], median[1], median[2]};
}

void BroadPhase::Rebuild() {
    countAtRebuild = count;
    // While the cell size is zero, TooLarge holds for every box; this stands if members are too
    // few or no extent is finite.
    cellSize = inverseCell = 0;
    origin = Vector3::Zero();
    // No grid for a few members: every one is large. Otherwise the median, so that a few very
    // large bounds do not coarsen the grid for the rest.
    if (count >= gridFrom) {
        std::vector<float> extents;
        extents.reserve(count);
        for (uint32_t id = 0; id < members.size(); ++id)
            if (members[id].in && std::isfinite(LargestExtent(placed[id].box)))
                extents.push_back(LargestExtent(placed[id].box));
        if (!extents.empty()) {
            std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2),
                             extents.end());
            // Extents of 1, 1, 1 and 50 have the median 1, so cells of 4. The lower limit keeps
            // the inverse finite when the median is zero.
            cellSize = std::max(kCellsPerExtent * extents[extents.size() / 2], 1e-3f);
            inverseCell = 1.0f / cellSize;
            // With the median centre at 10 and cells of 4, the origin is 8, and (10 - 8) / 4 = 0.5
            // is the middle of cell 0.
            origin = MedianCentre() - Vector3::One() * (cellSize / 2);
        }
    }
    Compact(); // every member placed afresh with that cell size
}

} // namespace Engine
