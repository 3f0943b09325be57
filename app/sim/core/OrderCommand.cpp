/*
 * Builds the play scene for one level and seed, runs a single frame so that the loader deals the
 * level, and copies out what it dealt. The search for prop runs works on that copy but asks the
 * loader for run lengths and open kinds, so it has to happen while the scene's world is alive. The
 * finished LevelOrder stands on its own, and the text and JSON forms are made from it alone.
 */
#include "sim/core/OrderCommand.h"

#include <array>
#include <string_view>

#include "engine/core/World.h"
#include "levels/LoadCellData.h"
#include "levels/PropGeneration.h"
#include "scene/PlayScene.h"
#include "sim/core/FreshGame.h"
#include "sim/core/SimErrors.h"

namespace Sim {

namespace {

// Indexed by the same kind number that GetItemBallVaule and JudgeLevel take; runLengths below must
// keep this order too.
constexpr std::array<std::string_view, PropGeneration::kPropKinds> kKindNames{"frozen", "fire", "lightning",
                                                                              "array", "bomb"};
constexpr float kStep = 1.0f / 60;

// Prop runs as the generator counts them: a maximal run of at least the kind's run length of
// its base value, followed by another value (a run that ends the order does not count).
std::vector<PropRun> FindPropRuns(const std::vector<int>& order, const CellData& table,
                                  const LoadCellData& loader) {
    const std::array<int, PropGeneration::kPropKinds> runLengths{
        table.forezenNo, table.fireNo, table.lightingNo, table.arrayNo, table.bombNo};
    std::vector<PropRun> runs;
    // Each pass measures one whole run and then jumps to its end, so no run is found twice: 2 2 2
    // 5 gives [0, 3) and then [3, 4).
    for (size_t start = 0; start < order.size();) {
        size_t end = start;
        while (end < order.size() && order[end] == order[start])
            ++end;
        for (int kind = 0; kind < PropGeneration::kPropKinds; ++kind) {
            const int length = static_cast<int>(end - start);
            // JudgeLevel is true for a kind that is still locked, hence the negation. With a base
            // value of 2 and a run length of 3, 2 2 2 5 gives a run at 0, while 5 2 2 2 gives none
            // because end reaches the order's size.
            if (order[start] == PropGeneration::GetItemBallVaule(kind) && !loader.JudgeLevel(kind) &&
                length >= runLengths[static_cast<size_t>(kind)] && end < order.size())
                runs.push_back({std::string(kKindNames[static_cast<size_t>(kind)]), order[start],
                                static_cast<int>(start), length});
        }
        start = end;
    }
    return runs;
}

} // namespace

LevelOrder ReadLevelOrder(int level, uint64_t seed) {
    if (level < 1) throw InputError("--level must be 1 or more");
    FreshGame game(std::nullopt, seed);
    Engine::World world;
    // The loader takes the level from the player's record, so it must be stored before the scene
    // is built and ticked.
    StorePlayerLevel(level);
    const PlayScene::Objects scene = PlayScene::Build(world, GameTable());
    world.Tick(kStep); // the loader starts the level in its first frame
    if (scene.loader == nullptr || !scene.loader->cellData)
        throw InternalError("the play scene has no level loader");
    const LoadCellData& loader = *scene.loader;
    LevelOrder result;
    result.level = level;
    result.seed = seed;
    result.layout = loader.lev;
    // Copied because the loader goes away with the world when this function returns.
    result.order.assign(loader.ballValues.begin(), loader.ballValues.end());
    for (int kind = 0; kind < PropGeneration::kPropKinds; ++kind)
        if (!loader.JudgeLevel(kind)) result.unlocked.emplace_back(kKindNames[static_cast<size_t>(kind)]);
    result.propRuns = FindPropRuns(result.order, *loader.cellData, loader);
    return result;
}

std::string Describe(const LevelOrder& order) {
    std::string text = "level " + std::to_string(order.level) + ", seed " + std::to_string(order.seed) +
                       ": " + std::to_string(order.order.size()) + " balls, layout " +
                       std::to_string(order.layout) + "\norder:";
    for (int value : order.order)
        text += " " + std::to_string(value);
    text += "\nprops unlocked:";
    for (const std::string& kind : order.unlocked)
        text += " " + kind;
    if (order.unlocked.empty()) text += " none";
    text += "\nprop runs:";
    // A run with kind "fire", value 4, start 10 and length 3 prints as "fire at 10 (3 x 4)".
    for (const PropRun& run : order.propRuns)
        text += " " + run.kind + " at " + std::to_string(run.start) + " (" + std::to_string(run.length) +
                " x " + std::to_string(run.value) + ")";
    if (order.propRuns.empty()) text += " none";
    return text + "\n";
}

nlohmann::json ToJson(const LevelOrder& order) {
    // Starts as an explicit array so that an order without prop runs gives [] and not null.
    nlohmann::json runs = nlohmann::json::array();
    for (const PropRun& run : order.propRuns)
        runs.push_back(
            {{"kind", run.kind}, {"value", run.value}, {"start", run.start}, {"length", run.length}});
    return {{"level", order.level},   {"seed", order.seed},
            {"layout", order.layout}, {"balls", order.order.size()},
            {"order", order.order},   {"unlocked", order.unlocked},
            {"prop_runs", runs}};
}

} // namespace Sim
