#pragma once
// The level table: one row per level, in level order, and the values every level shares.
//
// Prop kinds index the per-kind values in the order frozen, fire, lightning, array, bomb.
// The table is read from "<assets folder>/Levels/CellData.json": an object with the shared
// fields and "m_Items", a list of row objects, keys named as the fields below. A missing key
// keeps its default. Counts, start balls and run lengths stay within kMaxLevelBalls, and the
// counts of one row together too.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CellData {
    // The most balls one level deals, whatever its row or its number: a row of the file may
    // not ask for more, and levels past the table's last row grow only up to it.
    static constexpr int32_t kMaxLevelBalls = 1000;
    // How many balls of each value a level `levelsPast` levels beyond the last row adds to
    // that row's counts (which hold `rowBalls` balls): one per level, as long as the level
    // stays within kMaxLevelBalls over the nine values.
    static int32_t GrowthPastTable(int64_t rowBalls, int64_t levelsPast);

    struct Item {
        int32_t levNo = 0;        // level number, for the editor; the game does not read it
        int32_t startAmount = 0;  // balls after the first that rush in at startSpeed
        float startSpeed = 2.0f;  // chain speed while start balls remain
        float startperiod = 0.3f; // least time between two spawned balls, seconds
        int32_t totalAmount = 0;  // for the editor; the real total is the sum of the counts
        int32_t initDistance = 0; // distance along the path at which the first ball enters
        float period = 0.0f;      // handed to the spawner, which does not use it
        // Numbers of balls of each value in the level.
        int32_t data_2 = 0;
        int32_t data_4 = 0;
        int32_t data_8 = 0;
        int32_t data_16 = 0;
        int32_t data_32 = 0;
        int32_t data_64 = 0;
        int32_t data_128 = 0;
        int32_t data_256 = 0;
        int32_t data_512 = 0;
        float travelSpeed = 0.5f;   // chain speed while a shot is in flight
        float flySpeed = 10.0f;     // speed of a shot ball
        float disperseSpeed = 2.0f; // chain speed while it makes room for an inserted ball
        float resetSpeed = 2.5f;    // chain speed while it closes up again
        float idleTime = 0.5f;      // pause between two jumps of the chain
        float jumpTime = 0.1f;      // duration of one jump
        float jumpSpeed = 1.5f;     // chain speed during a jump
        float forzenTime = 3.0f;    // how long a frozen prop stops the chain
        int32_t bombNum = 5;        // not read by the game
        // Percent chances of a prop run of each kind in the ball order; 200 asks for two runs.
        int32_t forezenChance = 100;
        int32_t fireChance = 100;
        int32_t lightingChance = 100;
        int32_t arrayChance = 100;
        int32_t bombChance = 100;
        // The chances used instead once the player has lost more than four times.
        int32_t forezenChance3 = 75;
        int32_t fireChance3 = 75;
        int32_t lightingChance3 = 75;
        int32_t arrayChance3 = 75;
        int32_t bombChance3 = 75;

        friend bool operator==(const Item&, const Item&) = default;
    };

    // The ball-count columns, as the editor numbers them.
    enum class ItemData {
        Data_2 = 1,
        Data_4 = 2,
        Data_8 = 3,
        Data_16 = 4,
        Data_32 = 5,
        Data_64 = 6,
        Data_128 = 7,
        Data_256 = 8,
        Data_512 = 9,
    };

    std::vector<Item> m_Items; // row i serves level i + 1
    // First player level at which each prop kind can be generated and formed.
    int32_t startFrozenLevel = 1;
    int32_t startFireLevel = 1;
    int32_t startLightLevel = 1;
    int32_t startArrayLevel = 1;
    int32_t startBombLevel = 1;
    // Run length of each prop kind: equal balls of its base value that make a prop.
    int32_t forezenNo = 4;
    int32_t fireNo = 4;
    int32_t lightingNo = 4;
    int32_t arrayNo = 4;
    int32_t bombNo = 4;
    // Move-back duration after a combo of 2, 3, 4, 5 and 6 or more, seconds.
    float backTime2 = 0.5f;
    float backTime3 = 0.75f;
    float backTime4 = 1.0f;
    float backTime5 = 1.5f;
    float backTime6 = 2.0f;
    // Move-back speed after a combo of up to 2, 3, 4, 5 and 6 or more.
    float movebackSpeed2 = 2.0f;
    float movebackSpeed3 = 2.3f;
    float movebackSpeed4 = 2.6f;
    float movebackSpeed5 = 2.9f;
    float movebackSpeed6 = 3.2f;

    friend bool operator==(const CellData&, const CellData&) = default;
};

// Reading the table from its data file.
namespace CellDataFile {

// The table's resource path under the assets folder, without ".json".
inline constexpr std::string_view kResourcePath = "Levels/CellData";

struct Result {
    CellData cellData; // the table read; a table with no rows when the file is bad
    std::string error; // empty when the file was read; otherwise names the file and the field
    bool Ok() const { return error.empty(); }
};

// The game's own table, from the assets folder (Frame::AssetsFolder()).
Result Load();
Result ReadFile(const std::filesystem::path& file);
// `fileName` names the source in the error.
Result ReadText(std::string_view text, std::string_view fileName);
// A quick single pass that Load and ReadFile try before ReadText: the table of a text in the
// plain form the shipped table has (known keys, each once; numbers only, of the field's kind and
// within its range; rows within the ceiling), exactly as ReadText reads it. Nothing for any
// other text, even a good one, which ReadText then reads.
std::optional<CellData> ReadPlainText(std::string_view text);

} // namespace CellDataFile
