#include "sim/core/Bots.h"

#include "sim/core/ExpertBot.h"
#include "sim/core/HumanBot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Engine::Vector3;
using Sim::Action;
using Sim::Board;

// Balls of these values on a circle of radius 3 around the cannon, 40 degrees apart, so that
// each is in plain view; the gutter runs anticlockwise.
Board RingBoard(const std::vector<int>& values, int preview, std::optional<int> next) {
    Board board;
    board.previewValue = preview;
    board.nextValue = next;
    for (size_t i = 0; i < values.size(); ++i) {
        const float angle = static_cast<float>(i) * 40 * std::numbers::pi_v<float> / 180;
        Sim::BallView ball;
        ball.value = values[i];
        ball.position = {3 * std::cos(angle), 0, 3 * std::sin(angle)};
        ball.direction = {-std::sin(angle), 0, std::cos(angle)};
        ball.distance = static_cast<float>(i);
        board.chain.push_back(ball);
    }
    return board;
}

int TargetOf(const Board& board, const Action& action) {
    return Sim::FirstBallHit(board, action.aim - board.cannon);
}

TEST(FirstBallHitTest, TheNearestBallOnTheWayIsHit) {
    Board board;
    for (float z : {4.0f, 2.0f}) {
        Sim::BallView ball;
        ball.position = {0.3f, 0, z};
        board.chain.push_back(ball);
    }
    EXPECT_EQ(Sim::FirstBallHit(board, {0, 0, 1}), 1);
    EXPECT_EQ(Sim::FirstBallHit(board, {0, 0, -1}), -1); // behind the cannon
    EXPECT_EQ(Sim::FirstBallHit(board, {1, 0, 0}), -1);
}

TEST(GreedyBotTest, ShootsWhereTheForecastEatsMost) {
    // A 4 that joins the two 4s eats both, grows to 8 and eats the 8: three balls. Joining the
    // last 2 eats nothing.
    const Board board = RingBoard({2, 4, 4, 8, 2}, 4, 32);
    EXPECT_EQ(Sim::ForecastShot(board, 4, 4), 0);
    Sim::GreedyBot bot;
    const std::optional<Action> action = bot.Choose(board);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->kind, Action::Kind::Shoot);
    const int target = TargetOf(board, *action);
    ASSERT_GE(target, 0);
    EXPECT_EQ(Sim::ForecastShot(board, 4, target), 3);
}

TEST(GreedyBotTest, SwapsOnceWhenTheNextBallEatsMore) {
    const Board board = RingBoard({2, 4, 8}, 16, 8);
    Sim::GreedyBot bot;
    std::optional<Action> action = bot.Choose(board);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->kind, Action::Kind::Swap);
    // The board as the bot saw it again: no swap back and forth.
    action = bot.Choose(board);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->kind, Action::Kind::Shoot);
}

TEST(GreedyBotTest, ShootsPastTheChainWhenNothingWouldBeEaten) {
    const Board board = RingBoard({2, 4}, 16, 32);
    Sim::GreedyBot bot;
    const std::optional<Action> action = bot.Choose(board);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->kind, Action::Kind::Shoot);
    EXPECT_EQ(TargetOf(board, *action), -1);
}

TEST(BotTest, BothWaitWhileTheChainIsEmpty) {
    const Board board = RingBoard({}, 2, 2);
    EXPECT_FALSE(Sim::GreedyBot().Choose(board));
    EXPECT_FALSE(Sim::RandomBot(1).Choose(board));
}

TEST(RandomBotTest, AimsAtBallsOfTheChainAsItsSeedDecides) {
    const Board board = RingBoard({2, 4, 8, 16, 32}, 2, 2);
    Sim::RandomBot first(7), second(7);
    std::vector<int> targets;
    for (int i = 0; i < 20; ++i) {
        const std::optional<Action> action = first.Choose(board);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->kind, Action::Kind::Shoot);
        const int target = TargetOf(board, *action);
        ASSERT_GE(target, 0);
        EXPECT_TRUE(Engine::Near(action->aim, board.chain[static_cast<size_t>(target)].position));
        EXPECT_EQ(TargetOf(board, *second.Choose(board)), target);
        targets.push_back(target);
    }
    EXPECT_NE(std::count(targets.begin(), targets.end(), targets.front()), 20) << "always the same ball";
}

TEST(MakeBotTest, KnowsTheFourBots) {
    for (std::string_view name : Sim::kBotNames)
        EXPECT_NE(Sim::MakeBot(name, 1), nullptr) << name;
    EXPECT_EQ(Sim::MakeBot("clever", 1), nullptr);
}

// Asks the bot every frame, the game clock running, until it taps: the tap and when it came.
std::pair<Action, float> NextTap(Sim::Bot& bot, Board board, float& clock) {
    for (int frame = 0; frame < 6000; ++frame, clock += 1.0f / 60) {
        board.time = clock;
        if (std::optional<Action> action = bot.Choose(board)) return {*action, clock};
    }
    ADD_FAILURE() << "the bot never tapped";
    return {};
}

// The angle in degrees between two floor directions from the cannon.
float DegreesBetween(Vector3 a, Vector3 b) {
    return (std::atan2(b.z, b.x) - std::atan2(a.z, a.x)) * 180 / std::numbers::pi_v<float>;
}

TEST(HumanBotTest, ThinksBeforeEachTapAndAimsWithAnError) {
    // 4 joins the two 4s: the one shot that eats. Its aim, and the spread around it.
    const Board board = RingBoard({2, 4, 4, 8, 2}, 4, 32);
    const Vector3 meant = Sim::GreedyBot().Choose(board)->aim;
    Sim::HumanBot human(3, {.thinkSeconds = 0.8f, .aimErrorDegrees = 2.0f});
    float clock = 0, thought = 0, sum = 0, squares = 0;
    constexpr int kShots = 300;
    for (int i = 0; i < kShots; ++i) {
        const float asked = clock;
        const auto [action, at] = NextTap(human, board, clock);
        ASSERT_EQ(action.kind, Action::Kind::Shoot);
        thought += at - asked;
        const float off = DegreesBetween(meant - board.cannon, action.aim - board.cannon);
        sum += off;
        squares += off * off;
    }
    EXPECT_NEAR(thought / kShots, 0.8f, 0.08f);
    EXPECT_NEAR(sum / kShots, 0.0f, 0.3f);
    EXPECT_NEAR(std::sqrt(squares / kShots), 2.0f, 0.3f);
}

TEST(HumanBotTest, SwapsOnlyWhenTheNextBallPlainlyFitsBetter) {
    struct Case {
        std::vector<int> chain;
        int preview;
        int next;
        Action::Kind first;
    };
    const Case cases[] = {
        {{2, 4, 8}, 16, 8, Action::Kind::Shoot},       // the 8 eats one ball more: not plain
        {{2, 8, 8, 16, 4}, 32, 8, Action::Kind::Swap}, // the 8 eats three, the 32 nothing
        {{2, 8, 8, 16, 4}, 2, 8, Action::Kind::Swap},  // three against one
        {{2, 4, 4, 8, 16}, 4, 2, Action::Kind::Shoot}, // the 4 is the better ball
    };
    for (const Case& c : cases) {
        Sim::HumanBot human(1, {.thinkSeconds = 0.1f, .aimErrorDegrees = 0.0f});
        float clock = 0;
        EXPECT_EQ(NextTap(human, RingBoard(c.chain, c.preview, c.next), clock).first.kind, c.first)
            << c.preview << " then " << c.next;
    }
}

TEST(ExpertBotTest, SetsUpAShotThatTheNextBallCashesIn) {
    // Neither 2 eats anything now, but a 2 beside the 4 lets the next 2 eat it, grow to 4, eat
    // the 4 and grow again: greedy shoots past the chain, the expert sets the chain up.
    const Board board = RingBoard({4, 8}, 2, 2);
    EXPECT_EQ(TargetOf(board, *Sim::GreedyBot().Choose(board)), -1);
    const std::optional<Sim::Action> plan = Sim::PlanTwoShots(board, true);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, Action::Kind::Shoot);
    EXPECT_GE(TargetOf(board, *plan), 0);
}

TEST(ExpertBotTest, SwapsWhenOnlyTheNextBallEatsAndTakesAShortSteadyThought) {
    const Board board = RingBoard({2, 8, 8, 16, 4}, 32, 8);
    Sim::ExpertBot expert(1, {});
    float clock = 0;
    const auto [swap, swappedAt] = NextTap(expert, board, clock);
    EXPECT_EQ(swap.kind, Action::Kind::Swap);
    EXPECT_NEAR(swappedAt, Sim::ExpertBot::kThinkSeconds, 1.0f / 30);
    Board swapped = RingBoard({2, 8, 8, 16, 4}, 8, 32);
    const float asked = clock;
    const auto [shot, shotAt] = NextTap(expert, swapped, clock);
    ASSERT_EQ(shot.kind, Action::Kind::Shoot);
    EXPECT_EQ(Sim::ForecastShot(swapped, 8, TargetOf(swapped, shot)), 3);
    EXPECT_NEAR(shotAt - asked, Sim::ExpertBot::kThinkSeconds, 1.0f / 30);
}

} // namespace
