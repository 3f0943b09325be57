#include "levels/BallOrder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int32_t kDealtValues[] = {2, 4, 8, 16, 32, 64, 128, 256, 512};

// A finished run of equal entries: where it starts, how long it is and what it holds.
struct Run {
    size_t first = 0;
    size_t length = 0;
    int32_t value = 0;
};

// Calls `visit(run, next)` for every run that another value follows, with the index of that
// value; the run still open at the end of the list is never visited. Stops when `visit`
// returns true.
// Starting at `from`, which must be where a run begins, visits the runs from there on.
template <class Visit> void ForEachClosedRun(const std::vector<int32_t>& list, Visit visit, size_t from = 0) {
    if (from >= list.size()) return;
    Run run{from, 1, list[from]};
    for (size_t x = from + 1; x < list.size(); ++x) {
        if (list[x] == run.value) {
            ++run.length;
            continue;
        }
        if (run.length > 0 && visit(run, x)) return;
        run = {x, 1, list[x]};
    }
}

} // namespace

BallOrder::BallOrder(const CellData& cellData, const CellData::Item& currentItem, const Frame::Player& player,
                     RunLengths chainRunLengths, Engine::Random& random)
    : cellData(cellData), playerLevel(player.level), props(cellData, currentItem, player),
      chainRunLengths(chainRunLengths), random(random) {}

void BallOrder::CalBallsOrder() {
    const std::vector<int32_t> baseList = BaseList();
    totalAmount = static_cast<int32_t>(baseList.size());

    for (int type = 0; type < PropGeneration::kPropKinds; ++type)
        wantedRuns[type] = props.GetInitProp(type, random);

    ballArray.clear();
    ballArray.reserve(baseList.size());
    accepted = false;
    repairPasses = 0;
    for (int attempt = 0; attempt < kTries && !accepted; ++attempt) {
        triesMade = attempt + 1;
        AppendShuffled(baseList);
        // With every kind locked the first shuffle stands as it is.
        if (AllLocked()) {
            accepted = true;
            break;
        }
        for (int type = 0; type < PropGeneration::kPropKinds; ++type)
            if (!props.JudgeLevel(type)) MakeRuns(type, wantedRuns[type]);
        accepted = HasWantedRuns();
        if (!accepted && totalAmount > CellData::kMaxLevelBalls) accepted = Repair();
        // The last two tries keep their list: the final one works over both shuffles.
        if (!accepted && attempt < kTries - 2) ballArray.clear();
    }

    FillBallValues();
    ballArray.clear();
}

std::vector<int32_t> BallOrder::BaseList() const {
    // Levels beyond the table play its last row with every count raised by the difference,
    // up to the ceiling of balls in a level.
    const auto rows = static_cast<int32_t>(cellData.m_Items.size());
    int64_t rowBalls = 0;
    for (int32_t value : kDealtValues)
        rowBalls += std::max(0, props.GetCurrentBallNums(value));
    const int32_t extra =
        playerLevel >= rows ? CellData::GrowthPastTable(rowBalls, int64_t{playerLevel} - rows) : 0;
    std::vector<int32_t> list;
    for (int32_t value : kDealtValues)
        list.insert(list.end(), static_cast<size_t>(std::max(0, props.GetCurrentBallNums(value) + extra)),
                    value);
    return list;
}

// The shuffle's exchanges made on a copy of the values themselves give the same list as
// making them on the indices and then reading the values through them.
void BallOrder::AppendShuffled(const std::vector<int32_t>& baseList) {
    const size_t start = ballArray.size();
    ballArray.insert(ballArray.end(), baseList.begin(), baseList.end());
    int32_t* shuffled = ballArray.data() + start;
    for (size_t i = baseList.size(); i > 1; --i)
        std::swap(shuffled[i - 1], shuffled[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
}

// Breaking a run moves one of its values on to the next run of that value, which may make a
// new prop run of it further on; breaking another kind's run may split a run that was kept.
// In a level's few hundred balls that seldom happens, but the number of runs to break grows
// with the list, and in a long list nearly every try had one left over. Forming and breaking
// again, kind by kind, settles it in a few passes over the list.
bool BallOrder::Repair() {
    for (int pass = 0; pass < kRepairPasses; ++pass) {
        ++repairPasses;
        for (int type = 0; type < PropGeneration::kPropKinds; ++type)
            if (!props.JudgeLevel(type)) MakeRuns(type, wantedRuns[type]);
        if (HasWantedRuns()) return true;
    }
    return false;
}

bool BallOrder::AllLocked() const {
    for (int type = 0; type < PropGeneration::kPropKinds; ++type)
        if (!props.JudgeLevel(type)) return false;
    return true;
}

void BallOrder::MakeRuns(int type, int32_t wanted) {
    const int32_t present = GetProbNum(type);
    if (wanted >= 2) {
        for (int32_t i = present; i < wanted; ++i)
            FormAPorp(type);
    } else if (wanted == 1) {
        if (present <= 0) FormAPorp(type);
        UpsetPorps(type, present - 1);
    } else {
        UpsetPorps(type, present);
    }
}

bool BallOrder::HasWantedRuns() const {
    for (int type = 0; type < PropGeneration::kPropKinds; ++type) {
        if (props.JudgeLevel(type)) continue;
        const int32_t present = GetProbNum(type);
        const int32_t want = wantedRuns[type];
        const bool met = want >= 2 ? present >= want : want == 1 ? present == 1 : present == 0;
        if (!met) return false;
    }
    return true;
}

int32_t BallOrder::ChainRunLength(int type) const {
    return type >= 0 && type < PropGeneration::kPropKinds ? chainRunLengths[type]
                                                          : chainRunLengths[PropGeneration::kPropKinds - 1];
}

int32_t BallOrder::GetProbNum(int type) const {
    const int32_t value = PropGeneration::GetItemBallVaule(type);
    const auto runLength = static_cast<size_t>(std::max(0, props.GetItemCnt(type)));
    // Only the runs of the value matter: one counts when another value ends it.
    const int32_t* const entries = ballArray.data();
    const size_t size = ballArray.size();
    int32_t count = 0;
    for (size_t x = 0; x < size;) {
        if (entries[x] != value) {
            ++x;
            continue;
        }
        const size_t first = x;
        while (x < size && entries[x] == value)
            ++x;
        if (x < size && x - first >= runLength) ++count;
    }
    return count;
}

void BallOrder::FormAPorp(int type) {
    const int32_t value = PropGeneration::GetItemBallVaule(type);
    const int32_t runLength = ChainRunLength(type);
    // The first occurrences of the value, up to one run's worth. Once a run's worth has been
    // seen, occurrences that already stood next to each other are let go, so that the slots
    // they held go to later occurrences.
    std::vector<size_t> slots(static_cast<size_t>(std::max(0, runLength)));
    int32_t recorded = 0;
    int32_t seen = 0;
    int32_t adjacent = 0;
    for (size_t x = 0; x < ballArray.size(); ++x) {
        if (ballArray[x] != value) {
            adjacent = 0;
            continue;
        }
        if (recorded < runLength) {
            slots[recorded] = x;
            if (recorded >= 1) adjacent = x == slots[recorded - 1] + 1 ? adjacent + 1 : 0;
            ++recorded;
        }
        ++seen;
        if (seen >= runLength && adjacent >= 1) {
            if (recorded >= adjacent) recorded -= adjacent;
            adjacent = 0;
        }
    }
    if (recorded < 2) return;
    for (int32_t j = 1; j < recorded; ++j)
        std::swap(ballArray[slots[j]], ballArray[slots[0] + j]);
}

void BallOrder::UpsetAPorp(int type) {
    size_t resume = 0;
    UpsetAPorp(type, resume);
}

void BallOrder::UpsetPorps(int type, int32_t times) {
    size_t resume = 0;
    for (int32_t i = 0; i < times; ++i)
        UpsetAPorp(type, resume);
}

// Everything before the first run found is left as it was, up to the first place exchanged,
// so a following call may start at the run holding the place before it: the runs before that
// are the same and none of them was a prop run. That keeps breaking every run linear.
void BallOrder::UpsetAPorp(int type, size_t& resume) {
    const int32_t value = PropGeneration::GetItemBallVaule(type);
    const int32_t runLength = ChainRunLength(type);
    ForEachClosedRun(
        ballArray,
        [&](const Run& run, size_t next) {
            if (run.value != value || static_cast<int64_t>(run.length) < runLength) return false;
            const int64_t inside = static_cast<int64_t>(run.first) + runLength - 2;
            resume = run.first;
            if (inside < 0) return true;
            const auto exchanged = static_cast<size_t>(inside);
            std::swap(ballArray[exchanged], ballArray[next]);
            if (exchanged < resume) resume = exchanged;
            if (resume > 0) {
                // Back to the start of the run that holds the place before.
                const int32_t before = ballArray[resume - 1];
                --resume;
                while (resume > 0 && ballArray[resume - 1] == before)
                    --resume;
            }
            return true;
        },
        resume);
}

void BallOrder::FillBallValues() {
    ballValues.clear();
    for (int32_t i = 0; i < totalAmount; ++i) {
        if (static_cast<size_t>(i) < ballArray.size())
            ballValues.push_back(ballArray[static_cast<size_t>(i)]);
        else
            Engine::Log::Error("RandOutOfRange:" + std::to_string(totalAmount) + "," +
                               std::to_string(ballArray.size()));
    }
}
