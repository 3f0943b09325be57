#pragma once
// Plays many games at once, each alone in its own world. The game's statics are global to a
// process, so the games run in worker processes, not threads: each worker (forked) takes the
// next game from a counter they share, plays it in a fresh game, sends its row back through
// its pipe and takes the next, until none is left.
//
//   std::vector<PlayResult> rows = PlayGames(games, jobs, [](int done, int total) { ... });
#include <functional>
#include <vector>

#include "sim/core/PlaySession.h"

namespace Sim {

// Called in the parent process after each game that comes back.
using PoolProgress = std::function<void(int done, int total)>;

// The results in the order of `games`. Throws InternalError when a game could not be played
// or a worker died.
std::vector<PlayResult> PlayGames(const std::vector<PlayOptions>& games, int jobs,
                                  const PoolProgress& progress = {});

} // namespace Sim
