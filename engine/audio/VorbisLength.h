#pragma once
// A plain Ogg Vorbis file's format and exact length, read from its first pages and its last
// page without setting up a decoder.
//
// The length is the one libvorbisfile gives (ov_pcm_total): the last page's granule position
// less the stream's starting offset, which comes from the block sizes of the packets on the
// first audio page. Anything less plain than one Vorbis stream with well-formed pages (a
// chained or multiplexed file, a damaged page, headers cut short) gives nothing: the caller
// then opens the file with libvorbisfile, which knows every case.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace Engine::VorbisLength {

struct Info {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0; // samples per channel
};

std::optional<Info> Read(const std::filesystem::path& file);

} // namespace Engine::VorbisLength
