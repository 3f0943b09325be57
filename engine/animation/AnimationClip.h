#pragma once
// A clip: keyframed curves on properties of the object that plays it or of its children.
//
// Each curve names its object by a path below the animated object ("" is the object itself,
// "Window/Title" a grandchild, as Transform::Find reads it) and one property:
//
//   localPosition.x|y|z  localRotation.x|y|z (Euler degrees)  localScale.x|y|z
//   alpha                 the canvas group's alpha on that object
//   color.r|g|b|a         the UI graphic's colour (an image's or a text's)
//   material.r|g|b|a      the main colour of the renderer's own copy of its first material;
//                         material[2].a and so on for another slot of its material list
//   active                the object's active flag: on while the curve is at 0.5 or above
//
// Sampling writes every curve's value at one time; properties no curve names are left as they
// are, and a path or component that is not there is skipped. Values are absolute: a clip on a
// model keys the model's own rest pose where it rests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/FirstInPlace.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class GameObject;
class Transform;

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalRotationX,
    LocalRotationY,
    LocalRotationZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    GroupAlpha,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    MaterialR,
    MaterialG,
    MaterialB,
    MaterialA,
    Active,
};

// The property's name as files write it, and back; nothing for an unknown name.
std::string_view PropertyName(AnimatedProperty property);
std::optional<AnimatedProperty> PropertyNamed(std::string_view name);

struct AnimationBinding {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
    size_t materialSlot = 0; // which material a material colour curve changes
};

// A curve's property with its material slot, as files write it ("material[4].a" is slot 4).
struct NamedProperty {
    AnimatedProperty property;
    size_t materialSlot = 0;
};
std::optional<NamedProperty> ParseProperty(std::string_view name);

class AnimationClip;

// The last rotation a clip wrote into one of its objects: the Euler angles and the rotation
// they gave.
struct KeptRotation {
    bool known = false;
    Vector3 degrees;
    Quaternion written;
};

// What one player of a clip keeps between samples, so that a sample neither searches the tree
// for its objects nor the curves for their keys: each target object with the child indices
// that lead to it (found again once the tree below the player changes, or once a name on the
// way no longer reads as the path), and each curve's last key segment. Made empty; a clip
// fills it on its first sample.
class ClipPlayback {
private:
    friend class AnimationClip;
    struct Found {
        GameObject* object = nullptr;    // null: not there at the last look
        // The path is one name, and `object` the first of the root's children.
        bool firstChild = false;
        KeptRotation rotation;
        std::vector<uint32_t> steps;     // child index at each name of the path
        std::vector<GameObject*> chain;  // the object reached at each name (the last is `object`)
    };

    // What every sample reads first, together: most clips move one object by a few curves,
    // so the first target and the first few curves' segments are kept inside the playback.
    const AnimationClip* clip = nullptr;
    const GameObject* root = nullptr;
    uint64_t treeStamp = 0; // root's TreeStamp when the targets were found
    FirstInPlace<size_t, 4> segments; // one per binding
    FirstInPlace<Found, 1> targets;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, std::vector<AnimationBinding> bindings);

    const std::string& Name() const { return name; }
    // Seconds at speed 1.
    float Length() const { return length; }
    const std::vector<AnimationBinding>& Bindings() const { return bindings; }

    // Writes the curves' values at `time` seconds into `root` and its children.
    void Sample(GameObject& root, float time) const;
    // The same, reusing what `kept` holds from this clip's earlier samples into `root`.
    void Sample(GameObject& root, float time, ClipPlayback& kept) const;

private:
    // The bindings that write one object, in file order.
    struct Target {
        std::string path;
        std::vector<size_t> bindings;
        // The names of the path, as offset and length in it ("A//B" has an empty middle name).
        std::vector<std::pair<uint32_t, uint32_t>> names;
        // For each of `bindings`: its curve's keys lie at the times of the one before it.
        std::vector<char> sameTimes;
        // When every curve of the target moves its transform: each binding's place among the
        // nine local values (position, Euler angles, scale xyz), and for each of the three
        // vectors whether a curve names it and whether curves name all of its axes.
        bool transformOnly = false;
        std::vector<uint8_t> slots;
        bool moves[3] = {};
        bool whole[3] = {};
        std::string_view Name(size_t i) const { return std::string_view(path).substr(names[i].first, names[i].second); }
    };

    // The target's object below `root` through what `found` holds, searching afresh (and
    // keeping the steps) when they no longer lead to it.
    GameObject* Resolve(GameObject& root, const Target& target, ClipPlayback::Found& found) const;
    bool Search(const Transform& at, const Target& target, size_t name, ClipPlayback::Found& found) const;
    // Sample's work for a target whose curves all move its transform, on local copies of the
    // values it keys.
    void SampleTransform(const Target& target, GameObject& object, float time, ClipPlayback& kept,
                         KeptRotation& rotation) const;

    std::string name;
    float length;
    std::vector<AnimationBinding> bindings;
    std::vector<Target> targets;
};

} // namespace Engine
