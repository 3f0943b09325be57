/*
 * Checks the coin effect: coins burst from a point, hang, fly to a target and go back to the
 * object pool. Three kinds of flight share one timed test, which looks at the coins between the
 * phases and collects the messages posted on landing. A flight with a reward posts one message per
 * coin and one more for its first coin, and that one carries the reward. Further tests cover no
 * coins, two flights at once and a missing template.
 */
#include "fx/CoinFly3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "frame/MessageCenter.h"
#include "frame/ObjectPool.h"
#include "support/GameTest.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

constexpr const char* kCoin = "Prefabs/UI/Coin";
// The depths 5 and 7 differ from the 0 and 100 that flights end at, so a flight that kept the
// depth it was given would be noticed.
const Vector3 kBorn{10, 20, 5};
const Vector3 kTarget{-300, 400, 7};

struct Received {
    std::string type;
    int site;
    double time;
};

// Stores every message with the game time of its arrival, so that a test can check order, content
// and timing after the run.
class Listener : public Frame::IMessage {
public:
    void message(const Frame::MessagePtr& m) override {
        received.push_back({m->m_type, m->m_site, Engine::Time::Now()});
    }
    int Count(const std::string& type) const {
        int count = 0;
        for (const Received& r : received)
            count += r.type == type;
        return count;
    }
    std::vector<Received> received;
};

class CoinFly3DTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The template is registered under the path that the flights are given; the same path is
        // also the pool's key and the start of the message names.
        world.resources.RegisterTemplate(kCoin, world.CreateTemplate("Coin"));
        fly = Make("flyParent")->AddComponent<CoinFly3D>();
        parent = Make("Coins");
        Frame::MessageCenter::Instance()->add_handle(&listener);
    }
    void TearDown() override {
        // The MessageCenter holds a plain pointer to this member, so it has to be removed before
        // the fixture is destroyed.
        Frame::MessageCenter::Instance()->remove_handle(&listener);
        GameTest::TearDown();
    }

    // Coins are found as children of the parent handed to the flight, inactive ones included.
    std::vector<GameObject*> Coins() const {
        std::vector<GameObject*> coins;
        for (Engine::Transform* child : parent->transform->Children())
            coins.push_back(child->gameObject);
        return coins;
    }

    BoomData data;
    CoinFly3D* fly = nullptr;
    GameObject* parent = nullptr;
    Listener listener;
};

struct FlightCase {
    const char* name;
    std::function<void(CoinFly3D&, const BoomData&, GameObject*)> start;
    bool announces;
    bool flat; // bursts over a canvas, at its depth
    Vector3 target;
};

void PrintTo(const FlightCase& flight, std::ostream* out) {
    *out << flight.name;
}

class CoinFly3DFlightTest : public CoinFly3DTest, public ::testing::WithParamInterface<FlightCase> {};

// Fly takes a flat target and ends at depth 0, while FlyUI ends at depth 100 and ignores the
// target's own 7. Leaving out the reward is what silences the messages.
INSTANTIATE_TEST_SUITE_P(
    Flights, CoinFly3DFlightTest,
    ::testing::Values(FlightCase{"Fly",
                                 [](CoinFly3D& fly, const BoomData& data, GameObject* parent) {
                                     fly.Fly(data, kCoin, 3, kBorn, Vector2(kTarget.x, kTarget.y), parent,
                                             42);
                                 },
                                 true,
                                 false,
                                 {kTarget.x, kTarget.y, 0}},
                      FlightCase{"FlyUIWithReward",
                                 [](CoinFly3D& fly, const BoomData& data, GameObject* parent) {
                                     fly.FlyUI(data, kCoin, 3, kBorn, kTarget, parent, 42);
                                 },
                                 true,
                                 true,
                                 {kTarget.x, kTarget.y, 100}},
                      FlightCase{"FlyUIWithoutReward",
                                 [](CoinFly3D& fly, const BoomData& data, GameObject* parent) {
                                     fly.FlyUI(data, kCoin, 3, kBorn, kTarget, parent);
                                 },
                                 false,
                                 true,
                                 {kTarget.x, kTarget.y, 100}}),
    [](const auto& info) { return info.param.name; });

TEST_P(CoinFly3DFlightTest, CoinsBurstPauseFlyAndGoBackToThePool) {
    const FlightCase& flight = GetParam();
    flight.start(*fly, data, parent);
    // Taken right after the start, before any frame. The pointers remain usable after landing
    // because the coins are switched off and pooled, not destroyed.
    const std::vector<GameObject*> coins = Coins();
    ASSERT_EQ(coins.size(), 3u);
    ASSERT_EQ(fly->boomPos.size(), 3u);
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_EQ(coins[i]->transform->Position(), kBorn);
        const Vector3 burst = fly->boomPos[i];
        const float reach = Vector2(burst.x - kBorn.x, burst.y - kBorn.y).Magnitude();
        // A flat burst lands anywhere inside the circle of radius boomRange. The other kind lands
        // on the sphere of that radius, so its distance is compared in three dimensions and must
        // match.
        if (flight.flat) {
            EXPECT_EQ(burst.z, 100);
            EXPECT_LE(reach, data.boomRange + 1e-3f);
        } else {
            EXPECT_NEAR(Vector3::Distance(burst, kBorn), data.boomRange, 1e-2f);
        }
    }

    // The burst ends at 0.4 s and every coin hangs at its burst point for at least 0.2 s.
    driver.RunFor(0.5f);
    for (size_t i = 0; i < coins.size(); ++i)
        EXPECT_TRUE(Near(coins[i]->transform->Position(), fly->boomPos[i], 1e-2f));

    // Brings the clock to 1.35 s, just short of the earliest landing.
    driver.RunFor(0.85f);
    EXPECT_TRUE(listener.received.empty()) << "no coin lands before 1.4 s";
    for (GameObject* coin : coins)
        EXPECT_TRUE(coin->ActiveSelf());

    // At 1.95 s even the coin with the longest pause must have landed.
    driver.RunFor(0.6f);
    for (GameObject* coin : coins) {
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_TRUE(Near(coin->transform->Position(), flight.target, 1e-3f));
        EXPECT_FALSE(Engine::Tween::IsTweening(coin)) << "a landed coin stops tumbling";
    }
    EXPECT_EQ(Frame::ObjectPool::Instance()->pools[kCoin].size(), 3u);

    if (!flight.announces) {
        EXPECT_TRUE(listener.received.empty());
        return;
    }
    // Three arrivals and one first arrival.
    ASSERT_EQ(listener.received.size(), 4u);
    EXPECT_EQ(listener.Count(std::string(kCoin) + "Arrive"), 3);
    EXPECT_EQ(listener.received[0].type, std::string(kCoin) + "Arrive");
    // The first coin posts its ordinary arrival before the extra message, so listeners see the two
    // in this order.
    EXPECT_EQ(listener.received[1].type, std::string(kCoin) + "FirstArrive");
    EXPECT_EQ(listener.received[1].site, 42);
    for (const Received& r : listener.received) {
        EXPECT_GE(r.time, 1.4);
        EXPECT_LE(r.time, 1.95);
    }
}

TEST_F(CoinFly3DTest, NoCoinsMakeNothingAndPostNothing) {
    // A leftover burst point shows that Fly clears the list even when it makes no coins.
    fly->boomPos = {kBorn};
    fly->Fly(data, kCoin, 0, kBorn, Vector2(0, 0), parent, 5);
    driver.RunFor(2.5f);
    EXPECT_TRUE(fly->boomPos.empty());
    EXPECT_TRUE(Coins().empty());
    EXPECT_TRUE(listener.received.empty());
}

TEST_F(CoinFly3DTest, OverlappingFlightsEachAnnounceTheirOwnFirstArrival) {
    fly->Fly(data, kCoin, 2, kBorn, Vector2(0, 0), parent, 5);
    // The second flight starts while the first is still bursting.
    driver.RunFor(0.3f);
    fly->FlyUI(data, kCoin, 2, kBorn, kTarget, parent, 7);
    // The list holds the newest flight's points only, 2 and not 4. The first flight must still
    // finish without them, as the four arrivals below show.
    EXPECT_EQ(fly->boomPos.size(), 2u);
    driver.RunFor(2.5f);

    std::vector<int> rewards;
    for (const Received& r : listener.received)
        if (r.type == std::string(kCoin) + "FirstArrive") rewards.push_back(r.site);
    // Each flight keeps its own record of whether a coin has landed; a shared one would lose the
    // second reward.
    EXPECT_EQ(rewards, (std::vector<int>{5, 7}));
    EXPECT_EQ(listener.Count(std::string(kCoin) + "Arrive"), 4);
}

TEST_F(CoinFly3DTest, MissingCoinTemplateMakesNoCoins) {
    fly->Fly(data, "Prefabs/UI/NoSuchCoin", 3, kBorn, Vector2(0, 0), parent, 5);
    driver.RunFor(2.5f);
    EXPECT_TRUE(Coins().empty());
    // Without a template not even burst points are made, and the reward is not announced.
    EXPECT_TRUE(fly->boomPos.empty());
    EXPECT_TRUE(listener.received.empty());
}

} // namespace
