#pragma once
// Reads Ogg Vorbis sound files into clips.
//
// Load decodes the whole file for a host to play. LoadInfo reads only the headers and the
// last page, so it costs the same for a two-minute track as for a click: the headless runs
// use it, as the play needs a clip's length and never its samples. Both set the clip's path.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine::ClipLoader {

// The clip with its samples (interleaved, -1 … 1), rate, channels and length. Null when the
// file is missing or is not a readable Ogg Vorbis file; `error` (if given) then says why,
// naming the file.
std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name,
                                std::string* error = nullptr);

// The same clip without samples: rate, channels and length from the file's headers.
std::shared_ptr<AudioClip> LoadInfo(const std::filesystem::path& file, std::string name,
                                    std::string* error = nullptr);

} // namespace Engine::ClipLoader
