/*
 * Checks the reading of animator machines from JSON text. One good text is read, its states,
 * transitions and keys are compared with what was written, and the resulting controller is then
 * played on a small object tree to show that the parts work together. A table of broken texts
 * follows, each with the exact message expected, and a last test covers a path that cannot be
 * read. Success and failure exclude each other in the result: a controller, or an error and a null
 * controller.
 */
#include "engine/animation/AnimatorFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// "Idle" and "Hit" give no clip and so play the clip of their own name, while "Move" names "Roll".
// "Move" also leaves out "loop", which then counts as true, and the first transition leaves out
// "from", so it can be taken out of "Idle" below.
constexpr const char* kGood = R"({
  "parameters": ["Move"],
  "states": [
    {"name": "Idle"},
    {"name": "Move", "clip": "Roll", "speed": 2},
    {"name": "Hit", "loop": false}
  ],
  "transitions": [
    {"to": "Move", "parameter": "Move"},
    {"from": "Move", "to": "Idle", "parameter": "Move", "value": false},
    {"from": "Hit", "to": "Idle", "atEnd": true}
  ],
  "clips": {
    "Idle": {"length": 1, "curves": [{"path": "Body", "property": "localScale.y", "keys": [[0, 1], [1, 1]]}]},
    "Roll": {"length": 0.5, "curves": [
      {"path": "Body", "property": "localScale.y", "keys": [[0, 1, "smooth"], [0.5, 2]]}]},
    "Hit": {"length": 0.4, "curves": [
      {"property": "localRotation.z", "keys": [[0, 0, "bezier", 0, 90], [0.4, 0, "bezier", -40]]}]}
  }
})";

TEST(AnimatorFileTest, AGoodFileGivesItsStatesTransitionsAndClips) {
    const AnimatorFile file = ReadAnimatorText(kGood, "Jelly.json");
    // Asserted rather than expected, because a failed read leaves the controller null and the next
    // line dereferences it. The size checks below guard the indexing in the same way.
    ASSERT_TRUE(file.Ok()) << file.error;
    const AnimatorController& machine = *file.controller;
    ASSERT_EQ(machine.States().size(), 3u);
    const AnimatorState& move = machine.States()[1];
    EXPECT_EQ(move.ClipName(), "Roll");
    EXPECT_FLOAT_EQ(move.length, 0.5f) << "a state is as long as its clip";
    EXPECT_FLOAT_EQ(move.speed, 2);
    EXPECT_TRUE(move.loop);
    EXPECT_FALSE(machine.States()[2].loop);
    ASSERT_EQ(machine.Links().size(), 3u);
    EXPECT_TRUE(machine.Links()[2].atEnd);
    EXPECT_FALSE(machine.Links()[1].value);
    // A key is written [time, value, shape, inSlope, outSlope]. In [0, 0, "bezier", 0, 90] the 90
    // is therefore the slope leaving the first key, and in [0.4, 0, "bezier", -40] the -40 is the
    // slope arriving at the second.
    const Keyframe& bezier = machine.States()[2].motion->Bindings()[0].curve.Keys()[0];
    EXPECT_EQ(bezier.shape, KeyShape::Bezier);
    EXPECT_FLOAT_EQ(bezier.outSlope, 90);
    EXPECT_FLOAT_EQ(machine.States()[2].motion->Bindings()[0].curve.Keys()[1].inSlope, -40);

    // Played: the flag leads into "Move", whose clip stretches the body at twice the speed.
    World world;
    HeadlessDriver driver{world, 0.125f};
    GameObject* jelly = world.CreateGameObject("Jelly");
    // The name and the parent both matter: the clip's path "Body" is looked up from the object
    // that carries the animator.
    GameObject* body = world.CreateGameObject("Body", jelly->transform);
    auto* animator = jelly->AddComponent<Animator>(file.controller);
    animator->SetBool("Move", true);
    // One step both takes the transition and advances the new state: 0.125 s × speed 2 = 0.25 s,
    // half of the 0.5 s clip. The smooth weight at one half is 0.5, so the scale is 1 + (2 - 1) ×
    // 0.5 = 1.5.
    driver.Step();
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Move");
    EXPECT_FLOAT_EQ(body->transform->LocalScale().y, 1.5f);
}

struct Broken {
    const char* what;
    std::string text;
    std::string error; // after "Animation file Broken.json: "
};

void PrintTo(const Broken& broken, std::ostream* out) {
    *out << broken.what;
}

class BrokenAnimatorFileTest : public ::testing::TestWithParam<Broken> {};

// The whole message is compared, so a second error appended to the first would fail the row, as
// would a half-built controller handed out beside the error.
TEST_P(BrokenAnimatorFileTest, GivesOneErrorNamingTheFileAndTheField) {
    const AnimatorFile file = ReadAnimatorText(GetParam().text, "Broken.json");
    EXPECT_FALSE(file.Ok());
    EXPECT_EQ(file.controller, nullptr);
    EXPECT_EQ(file.error, "Animation file Broken.json: " + GetParam().error);
}

// A file with one state "A" playing clip "A" and the given extra text inside the clip's curve
// list, state list or root.
std::string WithCurve(const std::string& curve) {
    // Takes one complete curve object; the closing text ends the curve list, clip "A", the clip
    // table and the root, in that order. Errors in the curve thus start with "clips.A.curves[0]",
    // and the clip's length of 1 is what puts a key at 1.5 past the end.
    return R"({"states": [{"name": "A"}], "clips": {"A": {"length": 1, "curves": [)" + curve + "]}}}";
}

// Messages locate a fault by field names joined with dots and zero-based indices, so keys[0][1] is
// the value of the first key. Some texts have more than one gap, and the row then also fixes which
// is reported: {"state": []} lacks both states and clips but is refused for its unknown field, and
// 100 nested arrays are refused for depth, not for the root being no object.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAnimatorFileTest,
    ::testing::Values(
        Broken{"not JSON", "{\"states\": [", "the file is not JSON"},
        Broken{"not an object", "[1, 2]", "the file does not hold an object"},
        Broken{"nested too deeply", std::string(100, '[') + std::string(100, ']'),
               "the file is nested deeper than 64 levels"},
        Broken{"unknown root key", R"({"state": []})", "\"state\" is not a field here"},
        Broken{"no clips", R"({"states": [{"name": "A"}]})", "\"clips\" is missing"},
        Broken{"no states", R"({"states": [], "clips": {}})", "\"states\" has no states"},
        Broken{"a state's clip missing",
               R"({"states": [{"name": "A", "clip": "B"}], "clips": {"A": {"length": 1}}})",
               "\"states[0].clip\" has no clip in \"clips\": \"B\""},
        Broken{"a state named twice",
               R"({"states": [{"name": "A"}, {"name": "A"}], "clips": {"A": {"length": 1}}})",
               "\"states[1].name\" names a state twice: \"A\""},
        Broken{"speed not above 0",
               R"({"states": [{"name": "A", "speed": 0}], "clips": {"A": {"length": 1}}})",
               "\"states[0].speed\" is not above 0"},
        Broken{"loop not a flag", R"({"states": [{"name": "A", "loop": 1}], "clips": {"A": {"length": 1}}})",
               "\"states[0].loop\" is not true or false"},
        Broken{"negative length", R"({"states": [{"name": "A"}], "clips": {"A": {"length": -1}}})",
               "\"clips.A.length\" is below 0"},
        Broken{"unknown property", WithCurve(R"({"property": "localScal.x", "keys": [[0, 1]]})"),
               "\"clips.A.curves[0].property\" names no animated property: \"localScal.x\""},
        Broken{"no keys", WithCurve(R"({"property": "alpha", "keys": []})"),
               "\"clips.A.curves[0].keys\" has no keys"},
        Broken{"a key too short", WithCurve(R"({"property": "alpha", "keys": [[0]]})"),
               "\"clips.A.curves[0].keys[0]\" is not a key [time, value, shape, inSlope, outSlope] of 2 to 5 "
               "entries"},
        Broken{"a value not a number", WithCurve(R"({"property": "alpha", "keys": [[0, "1"]]})"),
               "\"clips.A.curves[0].keys[0][1]\" is not a number"},
        Broken{
            "an unknown shape", WithCurve(R"({"property": "alpha", "keys": [[0, 1, "bouncy"]]})"),
            "\"clips.A.curves[0].keys[0][2]\" is not a key shape (linear, smooth, bezier, step): \"bouncy\""},
        Broken{"a key past the end", WithCurve(R"({"property": "alpha", "keys": [[0, 1], [1.5, 0]]})"),
               "\"clips.A.curves[0].keys[1][0]\" lies outside the clip's length"},
        Broken{"keys out of order", WithCurve(R"({"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]})"),
               "\"clips.A.curves[0].keys[1]\" comes before the key above it"},
        Broken{"an unknown curve key", WithCurve(R"({"property": "alpha", "keys": [[0, 1]], "ease": 1})"),
               "\"clips.A.curves[0].ease\" is not a field here"},
        Broken{"a transition to no state",
               R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}], "clips": {"A": {"length": 1}}})",
               "\"transitions[0].to\" names no state: \"B\""},
        Broken{
            "a transition on no parameter",
            R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "parameter": "Go"}], "clips": {"A": {"length": 1}}})",
            "\"transitions[0].parameter\" names no parameter: \"Go\""},
        Broken{"a parameter twice",
               R"({"parameters": ["Go", "Go"], "states": [{"name": "A"}], "clips": {"A": {"length": 1}}})",
               "\"parameters[1]\" names a parameter twice: \"Go\""}));

TEST(AnimatorFileTest, AMissingFileSaysSo) {
    const AnimatorFile file = ReadAnimatorFile("/nonexistent/Frog.json");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // whatever text follows the prefix is left open.
    EXPECT_EQ(file.error.rfind("Animation file /nonexistent/Frog.json: the file cannot be read", 0), 0u)
        << file.error;
}

} // namespace
