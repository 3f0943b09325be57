#pragma once
// Chain scenarios in tests: a fresh game with the test gutter, the destroyer, the chain's
// handler and the effect manager; a scenario in its JSON form runs one shot until the shot's
// phase is over, and an expectation in the same form is compared key by key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fx/FXMananger.h"
#include "scene/ChainScenario.h"
#include "scene/FxTemplates.h"
#include "support/ChainFixture.h"
#include "support/GameTest.h"
#include "ui/CanvasManager.h"

namespace ScenarioTesting {

class ScenarioTest : public GameTesting::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterFxTemplates(world);
        Make("FXMananger")->AddComponent<FXMananger>();
        Make("Canvas")->AddComponent<CanvasManager>();
        scene.Build(world, GutterPath());
    }

    // A straight gutter along +x, 20 units long.
    virtual std::vector<Engine::Vector3> GutterPath() const {
        return ChainTesting::StraightLine({0, 0, 0}, {20, 0, 0});
    }

    Scenarios::ChainScenario Read(std::string_view text) {
        Scenarios::ChainScenario scenario;
        std::string error;
        if (!Scenarios::ReadChainScenario(nlohmann::json::parse(text), scenario, error))
            ADD_FAILURE() << error;
        return scenario;
    }

    Scenarios::ChainScenarioResult Run(std::string_view text) {
        return Scenarios::RunChainScenario(world, Read(text));
    }

    // Lays the scenario's chain and hands its shot over, without running the phase.
    std::vector<Nodes::NumberNode*> Shoot(std::string_view text) {
        const Scenarios::ChainScenario scenario = Read(text);
        std::vector<Nodes::NumberNode*> chain = Scenarios::SetUpChainScenario(world, scenario);
        Scenarios::HandOverShot(world, *chain.at(static_cast<size_t>(scenario.shot.touch)),
                                scenario.shot.value, scenario.shot.ahead);
        return chain;
    }

    ChainTesting::ChainScene scene;
};

// Every key of `expected` must match the result's JSON form; "back_time" to a small tolerance.
inline void ExpectOutcome(const Scenarios::ChainScenarioResult& result, std::string_view expected) {
    EXPECT_TRUE(result.finished) << "the phase did not end";
    const nlohmann::json actual = Scenarios::ToJson(result);
    const nlohmann::json wanted = nlohmann::json::parse(expected);
    for (const auto& [key, value] : wanted.items()) {
        if (key == "back_time") {
            EXPECT_NEAR(actual[key].get<double>(), value.get<double>(), 1e-6) << key;
        } else {
            EXPECT_EQ(actual[key], value) << key << ": " << actual[key].dump() << " not " << value.dump();
        }
    }
}

// A table row: a scenario and what the phase must give.
struct ScenarioCase {
    const char* name;
    const char* scenario;
    const char* expected;
};

inline std::string CaseName(const ::testing::TestParamInfo<ScenarioCase>& info) {
    return info.param.name;
}

} // namespace ScenarioTesting
