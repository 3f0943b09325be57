/*
 * Turns the JSON text of an animation state machine into an AnimatorController, or into one line
 * of error. ReadAnimatorText parses the text, then reads clips, parameters, states and transitions
 * in that order, because states look up clips by name and transitions look up states and
 * parameters. The small readers check a value's type as they take it and carry its path along. The
 * first mismatch throws a Problem, which ReadAnimatorText catches and words as the error, so a
 * half-filled controller is dropped instead of returned.
 */
#include "engine/animation/AnimatorFile.h"

#include "engine/storage/JsonRead.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/storage/JsonRead.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// What is wrong and where: `field` is the path of the value in the file.
struct Problem {
    std::string field;
    // Worded to follow the quoted field, as in "clips" is missing.
    std::string what;
};

// Throwing spares the nested readers an error result to pass up, and [[noreturn]] lets Shape end
// in this call without returning a value.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw Problem{field, what};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Item("states", 2) gives states[2]; Member on that with "clip" gives states[2].clip.
std::string Item(const std::string& list, size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

// The root's path is empty, so its members get no leading dot.
std::string Member(const std::string& object, std::string_view key) {
    return object.empty() ? std::string(key) : object + "." + std::string(key);
}

// Every key of `object` must be one of `known`.
void OnlyKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> known) {
    // Without this check a misspelt optional key, such as "lop" for "loop", would pass as absent
    // and its default would apply unnoticed.
    for (const auto& entry : object.items()) {
        bool found = false;
        for (std::string_view key : known)
            found = found || entry.key() == key;
        if (!found) Fail(Member(where, entry.key()), "is not a field here");
    }
}

const Json& ObjectAt(const Json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "is not an object");
    return value;
}

const Json& ListAt(const Json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "is not a list");
    return value;
}

// The member, or null when it is absent.
const Json* Find(const Json& object, std::string_view key) {
    // The pointer leads into the parsed document and holds only while that lives. A member written
    // as null is found, not absent, and then fails its reader's type check.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json& Required(const Json& object, const std::string& where, std::string_view key) {
    const Json* value = Find(object, key);
    if (value == nullptr) Fail(Member(where, key), "is missing");
    return *value;
}

std::string Text(const Json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "is not a text");
    return value.get<std::string>();
}

std::string Name(const Json& value, const std::string& where) {
    std::string name = Text(value, where);
    if (name.empty()) Fail(where, "is empty");
    return name;
}

float Number(const Json& value, const std::string& where) {
    if (!value.is_number()) Fail(where, "is not a number");
    const double number = value.get<double>();
    // Tested as a double, before the cast: 1e39 is a finite double but beyond float's range, and
    // casting it would be undefined.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Fail(where, "is out of range");
    return static_cast<float>(number);
}

// Only an absent member takes the fallback; a 0, a 1 or a quoted "true" is an error.
bool Flag(const Json& object, const std::string& where, std::string_view key, bool fallback) {
    const Json* value = Find(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail(Member(where, key), "is not true or false");
    return value->get<bool>();
}

KeyShape Shape(const Json& value, const std::string& where) {
    const std::string name = Text(value, where);
    if (name == "linear") return KeyShape::Linear;
    if (name == "smooth") return KeyShape::Smooth;
    if (name == "bezier") return KeyShape::Bezier;
    if (name == "step") return KeyShape::Step;
    Fail(where, "is not a key shape (linear, smooth, bezier, step): " + Quoted(name));
}

// Entries past the second are optional, and a missing one leaves the Keyframe's own default in
// place: [0.4, 0, "bezier", -40] sets inSlope to -40 and does not touch outSlope.
Keyframe ReadKey(const Json& value, const std::string& where, float length) {
    if (!value.is_array() || value.size() < 2 || value.size() > 5)
        Fail(where, "is not a key [time, value, shape, inSlope, outSlope] of 2 to 5 entries");
    Keyframe key;
    key.time = Number(value[0], Item(where, 0));
    key.value = Number(value[1], Item(where, 1));
    if (value.size() > 2) key.shape = Shape(value[2], Item(where, 2));
    if (value.size() > 3) key.inSlope = Number(value[3], Item(where, 3));
    if (value.size() > 4) key.outSlope = Number(value[4], Item(where, 4));
    // Both ends count as inside: in a clip of length 0.5 a key at 0.5 passes and one at 0.75
    // fails. A clip of length 0 can hold keys at time 0 only.
    if (key.time < 0 || key.time > length) Fail(Item(where, 0), "lies outside the clip's length");
    return key;
}

AnimationBinding ReadCurve(const Json& value, const std::string& where, float length) {
    const Json& curve = ObjectAt(value, where);
    OnlyKeys(curve, where, {"path", "property", "keys"});
    // Active only fills the place until the required "property" has been parsed; the empty path
    // stays when the curve gives none.
    AnimationBinding binding{{}, AnimatedProperty::Active, {}};
    if (const Json* path = Find(curve, "path")) binding.path = Text(*path, Member(where, "path"));
    const std::string propertyField = Member(where, "property");
    const std::string propertyName = Text(Required(curve, where, "property"), propertyField);
    const std::optional<NamedProperty> property = ParseProperty(propertyName);
    // One property name yields both the property and its material slot, so both are taken from the
    // same parse result.
    if (!property) Fail(propertyField, "names no animated property: " + Quoted(propertyName));
    binding.property = property->property;
    binding.materialSlot = property->materialSlot;

    const std::string keysField = Member(where, "keys");
    const Json& keys = ListAt(Required(curve, where, "keys"), keysField);
    if (keys.empty()) Fail(keysField, "has no keys");
    std::vector<Keyframe> frames;
    for (size_t i = 0; i < keys.size(); ++i) {
        frames.push_back(ReadKey(keys[i], Item(keysField, i), length));
        // Only a step back in time fails. Keys at 0, 0.5, 0.5 pass and keep their order in the
        // file; 0, 0.5, 0.25 fails at the third key.
        if (i > 0 && frames[i].time < frames[i - 1].time)
            Fail(Item(keysField, i), "comes before the key above it");
    }
    binding.curve = AnimationCurve(std::move(frames));
    return binding;
}

std::shared_ptr<const AnimationClip> ReadClip(const std::string& name, const Json& value,
                                              const std::string& where) {
    const Json& clip = ObjectAt(value, where);
    OnlyKeys(clip, where, {"length", "curves"});
    const float length = Number(Required(clip, where, "length"), Member(where, "length"));
    // A length of 0 is allowed.
    if (length < 0) Fail(Member(where, "length"), "is below 0");
    std::vector<AnimationBinding> bindings;
    // A clip may leave out "curves" or give an empty list; it then has a length and no bindings.
    if (const Json* curves = Find(clip, "curves")) {
        const std::string curvesField = Member(where, "curves");
        ListAt(*curves, curvesField);
        for (size_t i = 0; i < curves->size(); ++i)
            bindings.push_back(ReadCurve((*curves)[i], Item(curvesField, i), length));
    }
    return std::make_shared<AnimationClip>(name, length, std::move(bindings));
}

using Clips = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

Clips ReadClips(const Json& root) {
    Clips clips;
    const Json& all = ObjectAt(Required(root, "", "clips"), "clips");
    // The member's key becomes the clip's name. A clip that no state uses is still checked in
    // full, so a mistake in it fails the whole file.
    for (const auto& entry : all.items())
        clips[entry.key()] = ReadClip(entry.key(), entry.value(), Member("clips", entry.key()));
    return clips;
}

void ReadParameters(const Json& root, AnimatorController& controller) {
    const Json* parameters = Find(root, "parameters");
    if (parameters == nullptr) return;
    ListAt(*parameters, "parameters");
    for (size_t i = 0; i < parameters->size(); ++i) {
        const std::string where = Item("parameters", i);
        std::string name = Name((*parameters)[i], where);
        // The controller holds the parameters read so far, so it serves as the check for
        // duplicates; the lookup has to come before the add.
        if (controller.FindParameter(name) >= 0) Fail(where, "names a parameter twice: " + Quoted(name));
        controller.AddParameter(std::move(name));
    }
}

void ReadStates(const Json& root, const Clips& clips, AnimatorController& controller) {
    const Json& states = ListAt(Required(root, "", "states"), "states");
    if (states.empty()) Fail("states", "has no states");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = Item("states", i);
        const Json& state = ObjectAt(states[i], where);
        OnlyKeys(state, where, {"name", "clip", "speed", "loop"});
        std::string name = Name(Required(state, where, "name"), Member(where, "name"));
        // Transitions refer to states by name, so a second state of the same name would make them
        // ambiguous.
        if (controller.FindState(name) >= 0)
            Fail(Member(where, "name"), "names a state twice: " + Quoted(name));
        std::string clipName = name;
        if (const Json* clip = Find(state, "clip")) clipName = Name(*clip, Member(where, "clip"));
        const auto clip = clips.find(clipName);
        // The error points at the field the clip name came from: for {"name": "Idle"} without such
        // a clip that is states[0].name, as there is no "clip" member to blame.
        if (clip == clips.end())
            Fail(Member(where, Find(state, "clip") ? "clip" : "name"),
                 "has no clip in \"clips\": " + Quoted(clipName));
        float speed = 1;
        if (const Json* value = Find(state, "speed")) {
            speed = Number(*value, Member(where, "speed"));
            // Unlike a clip's length, a speed of 0 is refused, as is a negative one.
            if (speed <= 0) Fail(Member(where, "speed"), "is not above 0");
        }
        // The clip goes on as a shared pointer, so two states that name the same clip refer to one
        // object.
        controller.AddState({std::move(name), clip->second, speed, Flag(state, where, "loop", true)});
    }
}

void ReadTransitions(const Json& root, AnimatorController& controller) {
    const Json* transitions = Find(root, "transitions");
    if (transitions == nullptr) return;
    ListAt(*transitions, "transitions");
    for (size_t i = 0; i < transitions->size(); ++i) {
        const std::string where = Item("transitions", i);
        const Json& link = ObjectAt((*transitions)[i], where);
        OnlyKeys(link, where, {"from", "to", "parameter", "value", "atEnd"});
        // Reads a required state name and checks that it exists. ReadStates has already run, so a
        // transition may name any state, whatever its place in the list.
        const auto state = [&](std::string_view key) {
            std::string name = Name(Required(link, where, key), Member(where, key));
            if (controller.FindState(name) < 0) Fail(Member(where, key), "names no state: " + Quoted(name));
            return name;
        };
        // The empty string stands for "any state". It can't clash with a real one, because Name
        // refuses empty state names.
        std::string from = Find(link, "from") ? state("from") : std::string();
        std::string to = state("to");
        // Stays empty when the transition has no parameter, which is just as unambiguous, since
        // parameter names can't be empty either.
        std::string parameter;
        if (const Json* value = Find(link, "parameter")) {
            parameter = Name(*value, Member(where, "parameter"));
            if (controller.FindParameter(parameter) < 0)
                Fail(Member(where, "parameter"), "names no parameter: " + Quoted(parameter));
        }
        controller.AddTransition({std::move(from), std::move(to), std::move(parameter),
                                  Flag(link, where, "value", true), Flag(link, where, "atEnd", false)});
    }
}

AnimatorFile Failed(std::string_view fileName, const std::string& problem) {
    return {nullptr, "Animation file " + std::string(fileName) + ": " + problem};
}

} // namespace

AnimatorFile ReadAnimatorText(std::string_view text, std::string_view fileName) {
    const JsonRead::Parsed parsed = JsonRead::Parse(text);
    if (!parsed.Ok()) return Failed(fileName, "the file " + parsed.error);
    const Json& root = parsed.value;
    // ObjectAt would name the root by its empty path, so this message is given without a field.
    if (!root.is_object()) return Failed(fileName, "the file does not hold an object");
    try {
        OnlyKeys(root, "", {"parameters", "states", "transitions", "clips"});
        auto controller = std::make_shared<AnimatorController>();
        const Clips clips = ReadClips(root);
        ReadParameters(root, *controller);
        ReadStates(root, clips, *controller);
        ReadTransitions(root, *controller);
        // The empty error is what Ok() tests. The controller becomes const here, after the last
        // reader has filled it.
        return {std::move(controller), {}};
    } catch (const Problem& problem) {
        // For a file called hero.json this gives: Animation file hero.json: "states[1].speed" is
        // not above 0.
        return Failed(fileName, Quoted(problem.field) + " " + problem.what);
    }
}

AnimatorFile ReadAnimatorFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = JsonRead::ReadText(file, error);
    if (!text) return Failed(file.string(), "the file " + error);
    return ReadAnimatorText(*text, file.string());
}

} // namespace Engine
