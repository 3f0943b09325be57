#pragma once
// Reading an animation state machine with its clips from a JSON text.
//
//   {
//     "parameters": ["Move"],
//     "states": [
//       {"name": "Idle"},                                  plays the clip of its own name
//       {"name": "Move", "clip": "Roll", "speed": 1.5},
//       {"name": "Hit", "loop": false}                     loop: true unless told
//     ],
//     "transitions": [
//       {"to": "Move", "parameter": "Move"},               from any state while "Move" is true
//       {"from": "Move", "to": "Idle", "parameter": "Move", "value": false},
//       {"from": "Hit", "to": "Idle", "atEnd": true}
//     ],
//     "clips": {
//       "Idle": {"length": 1, "curves": [
//         {"path": "Body", "property": "localScale.y",
//          "keys": [[0, 1, "smooth"], [0.5, 0.9, "smooth"], [1, 1]]}]},
//       "Roll": {"length": 0.5, "curves": []},
//       "Hit":  {"length": 0.4, "curves": [
//         {"property": "localRotation.z",
//          "keys": [[0, 0, "bezier", 0, 90], [0.4, 0, "bezier", -40]]}]}
//     }
//   }
//
// A key is [time, value], [time, value, shape] or [time, value, shape, inSlope, outSlope]
// (slopes in value units per second, read by Bezier segments, 0 unless given);
// shapes are "linear" (the default), "smooth", "bezier" and "step" (engine/animation/
// AnimationCurve.h); times lie within the clip's length, in order. Properties are those of
// engine/animation/AnimationClip.h; a curve without "path" animates the object itself. Every
// key of every object must be known; a state's clip must be in "clips". The first state is the
// one an animator starts in. Texts are read through engine/storage/JsonRead.h (depth-limited).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace Engine {

struct AnimatorFile {
    // Null when the text is bad.
    std::shared_ptr<const AnimatorController> controller;
    // Empty when the text was read; otherwise one line naming the file and the field.
    std::string error;
    bool Ok() const { return error.empty(); }
};

// `fileName` names the source in the error.
AnimatorFile ReadAnimatorText(std::string_view text, std::string_view fileName);
AnimatorFile ReadAnimatorFile(const std::filesystem::path& file);

} // namespace Engine
