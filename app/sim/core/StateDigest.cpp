/*
 * Condenses the state of the running game into a few comparable values. DigestState hashes the
 * node list and the cannon's two values and takes the level and game state as plain numbers.
 * DescribeDifference puts the mismatches between two digests into words, and ToJson and
 * DigestFromJson carry a digest through a replay file.
 */
#include "sim/core/StateDigest.h"

#include <bit>
#include <cstdio>

#include "cannon/CanonController.h"
#include "chain/NodeManager.h"
#include "core/GameStateManager.h"
#include "frame/GameData.h"

namespace Sim {

namespace {

// FNV-1a, 64 bits: small, stable across builds and machines.
class Fnv {
public:
    // Feeds the word in lowest byte first by shifting, so the result does not depend on the
    // machine's byte order.
    void Add(uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xff;
            hash *= 0x100000001b3ull;
        }
    }
    void Add(int value) { Add(static_cast<uint32_t>(value)); }
    // Hashes the exact bits with no tolerance: distances that differ only in the last bit count as
    // different input, and so do 0.0 and -0.0.
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

} // namespace

StateDigest DigestState() {
    StateDigest digest;
    Fnv chain;
    for (const Nodes::NumberNode* node : Nodes::NodeManager::GetNodes()) {
        if (node == nullptr || !node->alive || node->IsDestroyRequested()) continue;
        // Hashing in list order makes the digest depend on the order of the balls, not just on
        // which ones there are.
        chain.Add(node->value);
        chain.Add(node->GetPathDistanceTravelled());
        ++digest.balls;
    }
    digest.chain = chain.Hex();
    Fnv cannon;
    // Without a controller nothing is added, and the digest is the bare starting value, equal
    // between two such states.
    if (const Controllers::CanonController* canon = Controllers::CanonController::Instence()) {
        cannon.Add(canon->previewValue);
        cannon.Add(canon->nextValue);
    }
    digest.cannon = cannon.Hex();
    digest.level = Frame::GameData::Instance()->JsonData.PlayerData.level;
    digest.state = static_cast<int>(States::Game::GameStateManager::GetGameState());
    return digest;
}

std::string DescribeDifference(const StateDigest& recorded, const StateDigest& now) {
    std::string what;
    const auto add = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    // The hash can differ while the counts agree, which gives for example "the chain (12 balls,
    // recorded 12)".
    if (recorded.chain != now.chain || recorded.balls != now.balls)
        add("the chain (" + std::to_string(now.balls) + " balls, recorded " + std::to_string(recorded.balls) +
            ")");
    if (recorded.cannon != now.cannon) add("the cannon's balls");
    if (recorded.level != now.level)
        add("the level (" + std::to_string(now.level) + ", recorded " + std::to_string(recorded.level) + ")");
    if (recorded.state != now.state)
        add("the game state (" + std::to_string(now.state) + ", recorded " + std::to_string(recorded.state) +
            ")");
    return what;
}

nlohmann::json ToJson(const StateDigest& digest) {
    return {{"chain", digest.chain},
            {"balls", digest.balls},
            {"cannon", digest.cannon},
            {"level", digest.level},
            {"state", digest.state}};
}

StateDigest DigestFromJson(const nlohmann::json& record) {
    StateDigest digest;
    digest.chain = record.at("chain").get<std::string>();
    digest.balls = record.at("balls").get<int>();
    digest.cannon = record.at("cannon").get<std::string>();
    digest.level = record.at("level").get<int>();
    digest.state = record.at("state").get<int>();
    return digest;
}

} // namespace Sim
