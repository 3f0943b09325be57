/*
 * Makes clips from Ogg Vorbis files. Load goes straight to Read, which opens the file, takes
 * format and length from libvorbisfile and then decodes the samples. LoadInfo tries the cheaper
 * VorbisLength first and falls back to Read without decoding. In Read, the first failure is worded
 * by Fail and ends in a null clip.
 */
#include "engine/audio/ClipLoader.h"

#include <vorbis/vorbisfile.h>

#include "engine/audio/VorbisLength.h"

#include <optional>
#include <system_error>

namespace Engine::ClipLoader {
namespace {

// An open Ogg Vorbis file, closed when it goes out of scope.
class VorbisFile {
public:
    VorbisFile() = default;
    // Two copies would both clear the same decoder state when destroyed.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;
    ~VorbisFile() {
        // A failed ov_fopen leaves nothing to clear, hence the flag.
        if (open) ov_clear(&file);
    }

    // Opens `path`; false with `why` set when it is missing or no Ogg Vorbis file.
    bool Open(const std::filesystem::path& path, std::string& why) {
        std::error_code error;
        // With an error_code the test returns false instead of throwing; a directory also counts
        // as no such file.
        if (!std::filesystem::is_regular_file(path, error)) {
            why = "no such file";
            return false;
        }
        const int result = ov_fopen(path.c_str(), &file);
        if (result != 0) {
            why = result == OV_ENOTVORBIS ? "not an Ogg Vorbis file"
                  : result == OV_EREAD    ? "cannot be read"
                                          : "damaged Ogg Vorbis headers";
            return false;
        }
        open = true;
        return true;
    }

    OggVorbis_File file{};

private:
    bool open = false;
};

// Returns false so that callers can report and leave in one statement; `error` may be null.
bool Fail(const std::filesystem::path& path, const std::string& why, std::string* error) {
    if (error) *error = "Sound file " + path.string() + ": " + why;
    return false;
}

// Fills the clip's format and length from the open file's headers.
bool ReadInfo(VorbisFile& vorbis, AudioClip& clip, const std::filesystem::path& path, std::string* error) {
    const vorbis_info* info = ov_info(&vorbis.file, -1);
    // With -1 this is the total of the whole file, counted per channel, and negative when it can't
    // be told.
    const ogg_int64_t frames = ov_pcm_total(&vorbis.file, -1);
    if (!info || info->channels < 1 || info->rate < 1 || frames < 0)
        return Fail(path, "no length or format in its headers", error);
    clip.sampleRate = static_cast<int>(info->rate);
    clip.channels = info->channels;
    // Divided as doubles and narrowed last: 66150 frames at 44100 give 1.5 seconds.
    clip.length = static_cast<float>(static_cast<double>(frames) / static_cast<double>(info->rate));
    return true;
}

// Decodes the rest of the file into the clip's samples, interleaved.
bool Decode(VorbisFile& vorbis, AudioClip& clip, const std::filesystem::path& path, std::string* error) {
    const auto channels = static_cast<size_t>(clip.channels);
    // The total counts frames, so stereo needs room for twice as many samples.
    clip.samples.reserve(static_cast<size_t>(ov_pcm_total(&vorbis.file, -1)) * channels);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // 4096 is an upper limit; a call may give fewer frames, so only 0 means the end.
        const long frames = ov_read_float(&vorbis.file, &pcm, 4096, &section);
        if (frames == 0) return true;
        // A gap in the data is reported as negative too, so it fails the load rather than being
        // skipped.
        if (frames < 0) return Fail(path, "damaged audio data", error);
        const vorbis_info* info = ov_info(&vorbis.file, section);
        // Chained files may change format from section to section, but a clip has a single rate
        // and channel count for all its samples.
        if (!info || info->channels != clip.channels || info->rate != clip.sampleRate)
            return Fail(path, "its format changes within the file", error);
        // The decoder gives one array per channel; stereo is stored as left 0, right 0, left 1,
        // right 1.
        for (long frame = 0; frame < frames; ++frame)
            for (size_t channel = 0; channel < channels; ++channel)
                clip.samples.push_back(pcm[channel][frame]);
    }
}

std::shared_ptr<AudioClip> Read(const std::filesystem::path& path, std::string name, bool withSamples,
                                std::string* error) {
    VorbisFile vorbis;
    std::string why;
    if (!vorbis.Open(path, why)) {
        Fail(path, why, error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->path = path.string();
    if (!ReadInfo(vorbis, *clip, path, error)) return nullptr;
    if (withSamples && !Decode(vorbis, *clip, path, error)) return nullptr;
    return clip;
}

} // namespace

std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string name, std::string* error) {
    return Read(file, std::move(name), true, error);
}

std::shared_ptr<AudioClip> LoadInfo(const std::filesystem::path& file, std::string name, std::string* error) {
    // Opening the file with libvorbisfile unpacks every codebook; a plain file's pages tell
    // the same format and length for far less.
    if (const std::optional<VorbisLength::Info> info = VorbisLength::Read(file)) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->path = file.string();
        clip->sampleRate = info->sampleRate;
        clip->channels = info->channels;
        clip->length =
            static_cast<float>(static_cast<double>(info->frames) / static_cast<double>(info->sampleRate));
        return clip;
    }
    // Missing and damaged files arrive here as well, and Read then fills `error`, which the quick
    // path leaves alone.
    return Read(file, std::move(name), false, error);
}

} // namespace Engine::ClipLoader
