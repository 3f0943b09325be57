#pragma once
// Records a game into a replay file (Replay.h) as it is played. It stands between the host's
// input source and the world, so it sees every input event the game sees:
//
//   StorePlayerLevel(level);                      // the save record as the game will start it
//   auto recorder = std::make_shared<ReplayRecorder>(file, ReplayStart{level, seed, step}, input);
//   world.System<Engine::InputSystem>().SetSource(recorder);
//   ... each frame: world.Tick(step); recorder->FrameEnded();
//   recorder->Finish("won");
//
// Every line is flushed as it is written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputSource.h"

namespace Sim {

struct ReplayStart {
    int level = 1;
    uint64_t seed = 1;
    double step = 1.0 / 60;
};

class ReplayRecorder : public Engine::InputSource {
public:
    // Writes the header with the current save record. Throws InputError when the file cannot
    // be written.
    ReplayRecorder(const std::filesystem::path& file, const ReplayStart& start,
                   std::shared_ptr<InputSource> source);

    // Passes on the source's events and records them under the frame about to run.
    void Poll(std::vector<Engine::InputEvent>& events) override;
    // After each tick: a check line every kCheckEvery frames.
    void FrameEnded();
    // The end line, with the state after the last frame. Nothing is recorded after it.
    void Finish(std::string_view result);

    int Frame() const { return frame; }

private:
    void Write(const nlohmann::json& line);

    std::ofstream out;
    std::filesystem::path file;
    std::shared_ptr<InputSource> source;
    int frame = 0; // the frame running, counted from 1 at the first poll
    bool finished = false;
};

} // namespace Sim
