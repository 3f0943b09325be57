#pragma once
// Finds which bounds overlap a given one, with a uniform grid kept from one step to the next:
// only bounds that change move between cells, so bounds that stay cost nothing.
//
// Members are small numbers chosen by the caller (the physics uses its proxies' indexes).
// The cell size is chosen from the bounds themselves, four times their median extent, when
// the grid is rebuilt (smaller cells hold fewer members, but moving ones change cells more
// often, which costs more); the caller rebuilds it when the number of members has changed a
// lot. Bounds much larger than a cell (a volume around the whole play field) stay out of the
// grid and are tested against every other member. So are all members while they are few
// (fewer than gridFrom at the last rebuild): testing each against the others costs less than
// a grid.
//
// Cells live in an open-addressing table and keep their member lists once made, so a member
// remembers its cells' lists and neither moving within them nor a query needs the table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/physics/Shapes.h"

namespace Engine {

class BroadPhase {
public:
    static constexpr size_t kGridFrom = 32;
    static constexpr float kCellsPerExtent = 4.0f; // cell size ÷ the members' median extent

    // The pair walk fetches ahead from fetchFrom members on.
    static constexpr size_t kFetchFrom = 4096;
    explicit BroadPhase(size_t gridFrom = kGridFrom, size_t fetchFrom = kFetchFrom)
        : gridFrom(gridFrom), fetchFrom(fetchFrom) {}

    // A grid cell by its coordinates.
    struct Cell {
        int32_t x = 0, y = 0, z = 0;
        bool operator==(const Cell&) const = default;
    };

    // Adds the member or gives it new bounds. Inline for the usual case, bounds that keep
    // their cells.
    void Set(uint32_t id, const Aabb& bounds) {
        if (id < members.size() && members[id].in && !members[id].large && !TooLarge(bounds) &&
            InCells(bounds, members[id])) {
            placed[id].box = bounds;
            return;
        }
        SetApart(id, bounds);
    }
    // Takes the member out; nothing happens to an id that is not in.
    void Remove(uint32_t id);
    // The member `from` is known as `to` from now on; `to` must not be in.
    void Renumber(uint32_t from, uint32_t to);
    bool Contains(uint32_t id) const { return id < members.size() && members[id].in; }
    // Starts loading what moving the member to other cells reads first, for a walk that gives
    // members new bounds in the order of their ids.
    void Prefetch(uint32_t id) const {
        if (id < cellsOf.size()) __builtin_prefetch(&cellsOf[id]);
    }
    size_t Count() const { return count; }
    // Chooses the cell size again for the members now in, and sorts them into the new cells.
    void Rebuild();
    // Cells stay in the table once made, empty or not, until this drops the empty ones (worth
    // it when they have come to outnumber the others, as after a long walk of the members).
    void Compact();
    size_t EmptyCells() const { return lists.size() - listsInUse; }
    size_t CellsInUse() const { return listsInUse; }
    // The number of members when the grid was last rebuilt.
    size_t CountAtRebuild() const { return countAtRebuild; }

    // Calls visit(other) once for each other member whose bounds overlap id's (touching
    // counts), in no particular order, leaving out those for which skip(other) holds.
    template <class Skip, class Visit> void ForEachOverlap(uint32_t id, Skip skip, Visit visit) const;
    template <class Visit> void ForEachOverlap(uint32_t id, Visit visit) const {
        ForEachOverlap(id, [](uint32_t) { return false; }, visit);
    }

    // Calls visit(a, b) once for each overlapping pair with at least one member for which
    // marked(id) holds, in no particular order: cheaper than a query for each marked member
    // when many are. `markedIds` lists the marked members.
    // `ahead(id)` is called for the members of cells a few ahead of the walk's, so that what
    // visit reads of them can be fetched early.
    template <class Marked, class Visit, class Ahead>
    void ForEachMarkedPair(Marked marked, const std::vector<uint32_t>& markedIds, Visit visit, Ahead ahead) const;
    template <class Marked, class Visit>
    void ForEachMarkedPair(Marked marked, const std::vector<uint32_t>& markedIds, Visit visit) const {
        ForEachMarkedPair(marked, markedIds, visit, [](uint32_t) {});
    }

private:
    struct Member {
        bool in = false;
        bool large = false;
        Cell from, to; // the cells of the lower and upper corner, while in cells
        // InCells reads each of the two cells as four values: the fourth of `to` is this.
        int32_t afterTo = 0;
    };
    static_assert(offsetof(Member, afterTo) == offsetof(Member, to) + sizeof(Cell));
    // Ids one after another: in place while they are few, and all apart once they are more. A
    // list that was long keeps its room apart when it shrinks, so growing again needs no
    // allocation.
    template <size_t InPlace> class IdList {
    public:
        size_t Size() const { return size; }
        bool Empty() const { return size == 0; }
        const uint32_t* Ids() const { return size <= InPlace ? inPlace : rest.data(); }
        uint32_t* Ids() { return size <= InPlace ? inPlace : rest.data(); }
        const uint32_t* begin() const { return Ids(); }
        const uint32_t* end() const { return Ids() + size; }
        uint32_t operator[](size_t i) const { return Ids()[i]; }
        void Add(uint32_t id) {
            if (size < InPlace) {
                inPlace[size] = id;
            } else {
                if (size == InPlace) rest.assign(inPlace, inPlace + InPlace);
                rest.push_back(id);
            }
            ++size;
        }
        void Clear() {
            size = 0;
            rest.clear();
        }
        // The last takes the place of the one taken out.
        void Take(uint32_t id) {
            uint32_t* ids = Ids();
            for (size_t i = 0; i < size; ++i)
                if (ids[i] == id) {
                    ids[i] = ids[size - 1];
                    --size;
                    if (size < InPlace) return;
                    rest.pop_back();
                    if (size == InPlace) {
                        std::copy(rest.begin(), rest.end(), inPlace);
                        rest.clear();
                    }
                    return;
                }
        }
        void Replace(uint32_t from, uint32_t to) {
            uint32_t* ids = Ids();
            for (size_t i = 0; i < size; ++i)
                if (ids[i] == from) {
                    ids[i] = to;
                    return;
                }
        }

    private:
        uint32_t size = 0;
        uint32_t inPlace[InPlace] = {};
        std::vector<uint32_t> rest;
    };
    // A cell's members: in place while they are few, so that a walk over the cells reads on
    // through memory. A list fills one cache line, with room for as many members as a cell of
    // the usual size holds where balls lie packed in rows.
    struct alignas(64) CellList : IdList<9> {};
    static_assert(sizeof(CellList) == 64);
    // A member's cells' lists, x outermost, z innermost, while it is in cells: in place for the
    // usual few (a ball spans one to eight cells).
    using MemberCells = IdList<8>;
    struct Slot {
        uint64_t key;  // a packed cell, or kEmpty
        uint32_t list; // its member list
    };
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    // How far ahead the pair walk fetches, once there are enough members for their records to
    // lie beyond the caches between one walk and the next.
    static constexpr size_t kListsAhead = 4;
    // Cell coordinates are packed 21 bits each; far-away bounds share the edge cells.
    static constexpr int32_t kCellLimit = (1 << 20) - 1;

    static uint64_t Pack(const Cell& cell);
    // Rounds down without a call into the maths library: clamped to the packed range first,
    // which gives the same as rounding first since the limits are whole numbers.
    Cell CellOf(Vector3 point) const {
        auto axis = [&](float value, float from) {
            constexpr auto limit = static_cast<float>(kCellLimit);
            const float scaled = (value - from) * inverseCell;
            if (!(scaled == scaled)) return int32_t{0}; // not a number
            const float clamped = scaled < -limit ? -limit : (scaled > limit ? limit : scaled);
            const auto truncated = static_cast<int32_t>(clamped);
            return static_cast<float>(truncated) > clamped ? truncated - 1 : truncated;
        };
        return {axis(point.x, origin.x), axis(point.y, origin.y), axis(point.z, origin.z)};
    }
    // Bounds spanning more cells than this along an axis are tested outside the grid.
    static constexpr float kLargeInCells = 4.0f;
    static float LargestExtent(const Aabb& box) {
        const Vector3 size = box.max - box.min;
        return std::max({size.x, size.y, size.z});
    }
    bool TooLarge(const Aabb& bounds) const {
        // Not a number counts as large too: such bounds then meet nothing, as in a cell.
        return cellSize == 0 || !(LargestExtent(bounds) <= kLargeInCells * cellSize);
    }
    void SetApart(uint32_t id, const Aabb& bounds); // Set for all other cases
    Vector3 MedianCentre() const;
    uint32_t ListOf(const Cell& cell); // made if new
    void Grow();
    void Place(uint32_t id);   // into its cells or the large list, from its bounds
    void Unplace(uint32_t id); // out of its cells or the large list
    void Move(uint32_t id, Cell from, Cell to);
    void Join(uint32_t list, uint32_t id);
    void Leave(uint32_t list, uint32_t id);
    void Clear();

    std::vector<Member> members;
    // Apart from the members, which every step reads: only a move between cells reads these.
    std::vector<MemberCells> cellsOf;
    // What a pair test reads of a member, together: its bounds and, while it is in cells, the
    // cell of their lower corner (its `from`). Looked at for every member a query passes, so
    // kept apart and small.
    struct Placed {
        Aabb box;
        Cell low;
    };
    static_assert(sizeof(Aabb) == 6 * sizeof(float) && sizeof(Placed) >= sizeof(Aabb) + sizeof(float));
    // Whether their boxes overlap (touching counts), the three axes compared at once with
    // vectors of four floats (GCC and Clang, the compilers this builds with): the lower corners
    // with the upper ones and the other way round, each read as four floats from within the
    // member (the fourth is left out). No early outs, which mispredict in a tight loop.
    static bool Overlap(const Placed& a, const Placed& b) {
        typedef float Four __attribute__((vector_size(16), aligned(4)));
        Four aMin, aMax, bMin, bMax;
        std::memcpy(&aMin, &a.box.min, sizeof(Four));
        std::memcpy(&aMax, &a.box.max, sizeof(Four));
        std::memcpy(&bMin, &b.box.min, sizeof(Four));
        std::memcpy(&bMax, &b.box.max, sizeof(Four));
        const auto both = (aMin <= bMax) & (bMin <= aMax);
        return (both[0] & both[1] & both[2]) != 0;
    }
    std::vector<Placed> placed;
    // Whether the member's new bounds still have its cells, as far as a quick look can tell. A
    // coordinate whose scaled value v lies in [c, c + 1) has the cell c: v needs no clamping
    // then (c being within the packed range), and it rounds down to c. When this says no,
    // CellOf decides, as at the edges of the range or for values that are not numbers.
    // The three axes are looked at together, with vectors of four as in Overlap, each cell read
    // as four values from within its record (the fourth is left out). The bounds, just made by
    // the caller, are taken a value at a time: a wide read of what was just stored a value at
    // a time waits for the stores to finish.
    bool InCells(const Aabb& bounds, const Member& member) const {
        typedef float Floats __attribute__((vector_size(16)));
        typedef int32_t Ints __attribute__((vector_size(16), aligned(4)));
        Ints from, to;
        std::memcpy(&from, &member.from, sizeof(Ints));
        std::memcpy(&to, &member.to, sizeof(Ints));
        const Floats start = Floats{origin.x, origin.y, origin.z, 0};
        const Floats lower = (Floats{bounds.min.x, bounds.min.y, bounds.min.z, 0} - start) * inverseCell;
        const Floats upper = (Floats{bounds.max.x, bounds.max.y, bounds.max.z, 0} - start) * inverseCell;
        const Floats fromLow = __builtin_convertvector(from, Floats);
        const Floats toLow = __builtin_convertvector(to, Floats);
        const auto within = (fromLow <= lower) & (lower < fromLow + 1) & (toLow <= upper) & (upper < toLow + 1);
        return (within[0] & within[1] & within[2]) != 0;
    }
    std::vector<Slot> table;
    size_t tableUsed = 0;
    std::vector<CellList> lists;
    std::vector<Cell> listCells; // the cell of each list
    size_t listsInUse = 0;       // those not empty
    std::vector<uint32_t> large;
    MemberCells moved; // a member's new lists, while they are gathered
    size_t count = 0;
    size_t countAtRebuild = 0;
    size_t gridFrom;
    size_t fetchFrom;
    float cellSize = 0; // 0 until the first rebuild, and without a grid: every member is then large
    float inverseCell = 0;
    // Where cell 0 starts: chosen at the rebuild so that the members' median centre lies in the
    // middle of a cell. Members spread over a plane along the grid's axes, as a flat scene's
    // are, then lie in one layer of cells instead of straddling two.
    Vector3 origin;
};

template <class Skip, class Visit> void BroadPhase::ForEachOverlap(uint32_t id, Skip skip, Visit visit) const {
    const Member& self = members[id];
    const Placed& box = placed[id];
    if (self.large) {
        for (uint32_t other = 0; other < members.size(); ++other)
            if (other != id && members[other].in && !skip(other) && Overlap(box, placed[other])) visit(other);
        return;
    }
    // Two bounds may share several cells; the other is taken only in the cell that holds the
    // lowest corner of their common part. That corner is the larger of the two lower corners
    // on each axis, and cells grow with coordinates, so its cell is the larger of their cells.
    size_t at = 0;
    for (int32_t x = self.from.x; x <= self.to.x; ++x)
        for (int32_t y = self.from.y; y <= self.to.y; ++y)
            for (int32_t z = self.from.z; z <= self.to.z; ++z) {
                const CellList& in = lists[cellsOf[id][at++]];
                for (size_t k = 0; k < in.Size(); ++k) {
                    const uint32_t other = in[k];
                    if (other == id || skip(other) || !Overlap(box, placed[other])) continue;
                    const Cell& low = placed[other].low;
                    if (std::max(self.from.x, low.x) == x && std::max(self.from.y, low.y) == y &&
                        std::max(self.from.z, low.z) == z)
                        visit(other);
                }
            }
    for (uint32_t other : large)
        if (!skip(other) && Overlap(box, placed[other])) visit(other);
}

template <class Marked, class Visit, class Ahead>
void BroadPhase::ForEachMarkedPair(Marked marked, const std::vector<uint32_t>& markedIds, Visit visit,
                                   Ahead ahead) const {
    if (cellSize == 0) { // no grid: each marked member against every other, a marked pair once
        for (uint32_t one : markedIds) {
            if (!Contains(one)) continue;
            const Placed& box = placed[one];
            for (uint32_t other : large)
                if (other != one && !(other < one && marked(other)) && Overlap(box, placed[other])) visit(one, other);
        }
        return;
    }
    const bool fetch = members.size() >= fetchFrom;
    for (size_t list = 0; list < lists.size(); ++list) {
        if (fetch && list + kListsAhead < lists.size() && lists[list + kListsAhead].Size() >= 2)
            for (const uint32_t id : lists[list + kListsAhead]) {
                __builtin_prefetch(&placed[id]);
                ahead(id);
            }
        const CellList& in = lists[list];
        const size_t size = in.Size();
        if (size < 2) continue;
        const uint32_t* ids = in.Ids();
        const Cell cell = listCells[list];
        for (size_t i = 0; i + 1 < size; ++i) {
            const uint32_t first = ids[i];
            const bool firstMarked = marked(first);
            const Placed& one = placed[first];
            for (size_t j = i + 1; j < size; ++j) {
                const uint32_t second = ids[j];
                if (!firstMarked && !marked(second)) continue;
                const Placed& two = placed[second];
                if (!Overlap(one, two)) continue;
                if (std::max(one.low.x, two.low.x) == cell.x && std::max(one.low.y, two.low.y) == cell.y &&
                    std::max(one.low.z, two.low.z) == cell.z)
                    visit(first, second);
            }
        }
    }
    // A pair of two large members is taken by the lower.
    for (uint32_t big : large) {
        const Placed& box = placed[big];
        // The bounds first: they are at hand, and few meet a large member's.
        auto consider = [&](uint32_t other) {
            if (other == big || !Overlap(box, placed[other])) return;
            if (members[other].in && !(members[other].large && other < big)) visit(big, other);
        };
        if (marked(big)) {
            for (uint32_t other = 0; other < members.size(); ++other)
                consider(other);
        } else {
            for (uint32_t other : markedIds)
                consider(other);
        }
    }
}

} // namespace Engine
