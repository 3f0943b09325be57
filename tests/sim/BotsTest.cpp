#include "sim/core/Bots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

TEST(MakeBotTest, KnowsTheTwoBots) {
    EXPECT_NE(Sim::MakeBot("greedy", 1), nullptr);
    EXPECT_NE(Sim::MakeBot("random", 1), nullptr);
    EXPECT_EQ(Sim::MakeBot("clever", 1), nullptr);
}

} // namespace
