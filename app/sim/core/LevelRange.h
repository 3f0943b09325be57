#pragma once
// The levels of a run, written "A-B" on the command line: from level A up to level B.
#include <string>
#include <string_view>
#include <vector>

namespace Sim {

struct LevelRange {
    int first = 1;
    int last = 1;
};

// "3-7" gives {3, 7}; "4-4" is one level. Throws InputError for anything else, for a first
// level below 1 and for a range that ends before it starts.
LevelRange ParseLevelRange(std::string_view text);

// "human,expert" gives {"human", "expert"}; empty items are dropped.
std::vector<std::string> SplitList(std::string_view text);

} // namespace Sim
