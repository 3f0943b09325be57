/*
 * Compares the length reader and ClipLoader::LoadInfo with libvorbisfile, which serves as the
 * reference. Plain files are read by VorbisLength, by the library and by a full decode, and the
 * frame counts must match. Files altered in memory and written to a temporary folder are checked
 * through LoadInfo alone, and files that cannot be read must make VorbisLength::Read return an
 * empty optional.
 */
#include "engine/audio/VorbisLength.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/audio/ClipLoader.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

const fs::path kTestFiles = fs::path(PLINKAROO_ENGINE_TEST_FILES) / "audio" / "files";
const fs::path kShippedSounds = fs::path(PLINKAROO_ENGINE_TEST_FILES) / ".." / ".." / "assets" / "Sounds";

// Lists the tone and the .ogg files directly inside the shipped folder, not those in subfolders.
// The order after the tone is whatever the file system gives.
std::vector<fs::path> SoundFiles() {
    std::vector<fs::path> files{kTestFiles / "left-tone.ogg"};
    for (const auto& entry : fs::directory_iterator(kShippedSounds))
        if (entry.path().extension() == ".ogg") files.push_back(entry.path());
    return files;
}

// Binary mode keeps each byte as it is on disk; a file that cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What libvorbisfile itself reads from the file's headers, when it opens it.
struct Reference {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;
    float length = 0;
};

// Returns nullopt when the library refuses the file, so callers can also compare refusals.
std::optional<Reference> Libvorbisfile(const fs::path& file) {
    OggVorbis_File vorbis{};
    if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&vorbis, -1);
    // The -1 asks for the total over all streams in the file, which matters for joined files.
    Reference reference{static_cast<int>(info->rate), info->channels, ov_pcm_total(&vorbis, -1), 0};
    // The division is done in double and narrowed once at the end; another order of rounding could
    // differ in the last bit, and the lengths are compared exactly.
    reference.length =
        static_cast<float>(static_cast<double>(reference.frames) / static_cast<double>(info->rate));
    // This also closes the file and frees what info points to, so the fields are copied out before
    // it.
    ov_clear(&vorbis);
    return reference;
}

// The pages give every shipped clip exactly the format and length libvorbisfile gives it, and
// the frame count it decodes to.
TEST(VorbisLengthTest, EveryShippedClipHasLibvorbisfilesFormatAndLength) {
    const std::vector<fs::path> files = SoundFiles();
    // Guards against a nearly empty folder, with which the loop would pass having checked little.
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::optional<VorbisLength::Info> read = VorbisLength::Read(file);
        ASSERT_TRUE(read.has_value());
        const std::optional<Reference> reference = Libvorbisfile(file);
        ASSERT_TRUE(reference.has_value());
        EXPECT_EQ(read->sampleRate, reference->sampleRate);
        EXPECT_EQ(read->channels, reference->channels);
        EXPECT_EQ(read->frames, reference->frames);
        std::string error;
        const auto decoded = ClipLoader::Load(file, "Clip", &error);
        ASSERT_NE(decoded, nullptr) << error;
        // The sample vector holds one value per channel for each frame, hence the division.
        EXPECT_EQ(read->frames, static_cast<int64_t>(decoded->samples.size()) / decoded->channels);
        const auto info = ClipLoader::LoadInfo(file, "Clip");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->length, reference->length); // to the bit
        EXPECT_EQ(info->path, decoded->path);
        EXPECT_EQ(info->name, "Clip");
    }
}

// Files that are not plain: LoadInfo still gives what libvorbisfile gives, whether the pages
// answer or libvorbisfile is asked.
TEST(VorbisLengthTest, DamagedOrJoinedFilesGetTheLengthLibvorbisfileGives) {
    const fs::path folder = fs::temp_directory_path() / "plinkaroo-vorbis-length-test";
    fs::create_directories(folder);
    const std::string tone = Bytes(kTestFiles / "left-tone.ogg");
    const std::string music = Bytes(kShippedSounds / "BGM2.ogg");
    std::string lastPageDamaged = tone;
    // XOR with a value other than 0 changes the byte whatever it was. Each Ogg page carries a
    // checksum over its bytes, so one changed byte spoils the page.
    lastPageDamaged[lastPageDamaged.size() - 3] ^= 0x55;
    std::string headersDamaged = tone;
    // The first page of a Vorbis stream takes 58 bytes, so byte 100 falls in the header data after
    // it.
    headersDamaged[100] ^= 0x55;
    std::string firstAudioPageDamaged = music;
    // The inner search starts at 1 to pass the page at offset 0 and finds the second page; the
    // outer one finds the third. Adding 40 goes past the 27 fixed bytes of the page header.
    firstAudioPageDamaged[music.find("OggS", music.find("OggS", 1) + 1) + 40] ^= 0x55;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"tone-last-page-damaged.ogg", lastPageDamaged},
        {"tone-headers-damaged.ogg", headersDamaged},
        {"music-first-audio-page-damaged.ogg", firstAudioPageDamaged},
        {"tone-twice.ogg", tone + tone},
        {"tone-then-music.ogg", tone + music},
        {"tone-then-junk.ogg", tone + std::string(300, 'x')},
        {"junk-then-tone.ogg", "junk" + tone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        const std::optional<Reference> reference = Libvorbisfile(file);
        const auto info = ClipLoader::LoadInfo(file, "Clip");
        // Both must accept or both refuse. Once the next line has skipped the refused files,
        // reference is therefore known to hold a value.
        ASSERT_EQ(info == nullptr, !reference);
        if (!info) continue;
        EXPECT_EQ(info->sampleRate, reference->sampleRate);
        EXPECT_EQ(info->channels, reference->channels);
        EXPECT_EQ(info->length, reference->length);
    }
    fs::remove_all(folder);
}

TEST(VorbisLengthTest, WhatIsNoPlainOggVorbisFileGivesNothing) {
    const fs::path folder = fs::temp_directory_path() / "plinkaroo-vorbis-length-none";
    fs::create_directories(folder);
    const std::string tone = Bytes(kTestFiles / "left-tone.ogg");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty.ogg", ""}, {"text.ogg", "not a sound\n"}, {"cut.ogg", tone.substr(0, 200)}};
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        // Read is called directly here, so the answer is its own and not that of LoadInfo.
        EXPECT_FALSE(VorbisLength::Read(file).has_value()) << c.name;
    }
    EXPECT_FALSE(VorbisLength::Read(folder / "missing.ogg").has_value());
    fs::remove_all(folder);
}

} // namespace
} // namespace Engine
