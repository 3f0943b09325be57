// The level table reader: any file reads or gives an error, the quick reader agrees with the
// full one, and a table it accepts deals a bounded order of balls for its last row, even far
// past the table's end.
#include "FuzzTarget.h"
#include "engine/core/Random.h"
#include "levels/BallOrder.h"
#include "levels/CellData.h"
#include "levels/GutterLayouts.h"

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CellDataFile::Result result = CellDataFile::ReadText(Fuzz::Text(data, size), "fuzz.json");
    Fuzz::Require(result.Ok() != result.cellData.m_Items.empty());
    // A text the quick reader takes reads to the same table in full.
    if (const std::optional<CellData> quick = CellDataFile::ReadPlainText(Fuzz::Text(data, size)))
        Fuzz::Require(result.Ok() && *quick == result.cellData);
    if (!result.Ok()) return 0;
    const CellData& table = result.cellData;
    for (int number = 1; number <= GutterLayouts::kLayoutCount; ++number)
        GutterLayouts::NeededLength(table, number);
    Frame::Player player;
    player.level = Frame::kMaxLevel;
    Engine::Random random(1);
    BallOrder order(table, table.m_Items.back(), player,
                    {table.forezenNo, table.fireNo, table.lightingNo, table.arrayNo, table.bombNo}, random);
    order.CalBallsOrder();
    Fuzz::Require(order.totalAmount <= CellData::kMaxLevelBalls);
    return 0;
}
