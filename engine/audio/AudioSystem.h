#pragma once
// The audio of one world: moves every playing source on by the frame's real time, then shows
// the host's output which sources play what. It runs in the last phase of the frame, after
// the tweens, so volume fades made in this frame are heard in it.
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/FrameSystem.h"

namespace Engine {

class AudioSource;

class AudioSystem : public FrameSystem {
public:
    FramePhase Phase() const override { return FramePhase::Physics; }
    void Step(World& world) override;

    // The host's output; without one nothing is heard.
    void SetOutput(std::shared_ptr<AudioOutput> newOutput) { output = std::move(newOutput); }
    // The sources that played at the end of the last step, in the order they were enabled.
    const std::vector<AudioVoice>& Voices() const { return voices; }

    // Enabled sources register themselves.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

private:
    std::shared_ptr<AudioOutput> output;
    std::vector<AudioSource*> sources;
    std::vector<AudioVoice> voices;
};

} // namespace Engine
