// Every scenario file under tests/scenarios runs through the simulator's scenario command and
// must give what its "expect" object says, key by key.
#include "sim/core/ScenarioCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/TempPath.h"
#include "sim/core/SimErrors.h"

namespace {

// Returns full paths, since the test opens its parameter directly. Unlike a lookup with an
// error_code, a missing folder throws here, while the tests are being registered. The sort gives a
// stable order.
std::vector<std::string> ScenarioFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(PLINKAROO_SCENARIOS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// gtest needs names of letters, digits and underscores, so "two-merges.json" runs as "two_merges".
// File names that differ only in punctuation would end up with the same test name.
std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class ScenarioFileTest : public ::testing::TestWithParam<std::string> {};

// The file is read twice: here as plain JSON for its "expect" object, and by ReadScenarioFile for
// the scenario itself.
TEST_P(ScenarioFileTest, GivesWhatItExpects) {
    std::ifstream in(GetParam());
    const nlohmann::json file = nlohmann::json::parse(in);
    ASSERT_TRUE(file.contains("expect") && file["expect"].is_object()) << "no \"expect\" object";

    const Scenarios::ChainScenarioResult result = Sim::RunScenario(Sim::ReadScenarioFile(GetParam()));
    EXPECT_TRUE(result.finished) << "the shot's phase did not end";
    const nlohmann::json actual = Scenarios::ToJson(result);
    // Only the keys listed under "expect" are compared, so a scenario may check just part of its
    // result.
    for (const auto& [key, wanted] : file["expect"].items()) {
        // Has to stop the test here, because operator[] on a const json object must not be given a
        // key that is absent.
        ASSERT_TRUE(actual.contains(key)) << "\"" << key << "\" is not part of a scenario's result";
        // This value is a computed floating-point number and gets a small tolerance; the others
        // must match exactly.
        if (key == "back_time")
            EXPECT_NEAR(actual[key].get<double>(), wanted.get<double>(), 1e-5) << key;
        else
            EXPECT_EQ(actual[key], wanted) << key << ": " << actual[key].dump() << " not " << wanted.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ScenarioFileTest, ::testing::ValuesIn(ScenarioFiles()), CaseName);

TEST(ReadScenarioTest, NamesTheSourceAndTheFieldAtFault) {
    struct Case {
        const char* json;
        const char* message;
    };
    // In turn: a misspelled key, a touch index of 2 where a chain of two balls has indices 0 and
    // 1, an empty chain, and an unknown key inside a nested object, which is named by its dotted
    // path.
    const Case cases[] = {
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "frozn": true})",
         "here: scenario field 'frozn': is not a scenario field"},
        {R"({"chain": [2, 4], "shot": {"value": 2, "touch": 2}})", "here: scenario field 'shot.touch'"},
        {R"({"chain": [], "shot": {"value": 2, "touch": 0}})", "here: scenario field 'chain'"},
        {R"({"chain": [2], "shot": {"value": 2, "touch": 0}, "settings": {"speed": 1}})",
         "here: scenario field 'settings.speed'"},
    };
    for (const Case& c : cases) {
        try {
            Sim::ReadScenario(nlohmann::json::parse(c.json), "here");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Sim::InputError& error) {
            // The message must begin with the expected text but may go on after it.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(ReadScenarioTest, AFileThatIsNotJsonIsAnInputError) {
    const std::filesystem::path file = SimTesting::TempPath("not-json.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << "{\"chain\": [2,";
    EXPECT_THROW(Sim::ReadScenarioFile(file), Sim::InputError);
    std::filesystem::remove(file);
    // The file is gone now, so this covers a path that cannot be opened, after the one with broken
    // content.
    EXPECT_THROW(Sim::ReadScenarioFile(file), Sim::InputError);
}

} // namespace
