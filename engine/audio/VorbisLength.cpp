#include "engine/audio/VorbisLength.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace Engine::VorbisLength {
namespace {

using Bytes = std::vector<unsigned char>;

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, starting at 0.
// Row k gives a byte's checksum followed by k zero bytes, so four bytes go in one step.
constexpr std::array<std::array<uint32_t, 256>, 4> kCrcTables = [] {
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        tables[0][i] = r;
    }
    for (size_t k = 1; k < 4; ++k)
        for (size_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] << 8) ^ tables[0][tables[k - 1][i] >> 24];
    return tables;
}();

uint32_t AddToCrc(uint32_t crc, const unsigned char* bytes, size_t count) {
    const auto& t = kCrcTables;
    for (; count >= 4; bytes += 4, count -= 4) {
        crc ^= uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
        crc = t[3][crc >> 24] ^ t[2][(crc >> 16) & 0xff] ^ t[1][(crc >> 8) & 0xff] ^ t[0][crc & 0xff];
    }
    for (; count > 0; ++bytes, --count)
        crc = (crc << 8) ^ t[0][((crc >> 24) & 0xff) ^ *bytes];
    return crc;
}

uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

int64_t Le64(const unsigned char* p) {
    return static_cast<int64_t>(uint64_t{Le32(p)} | uint64_t{Le32(p + 4)} << 32);
}

struct Page {
    size_t size = 0; // header and body
    const unsigned char* lacing = nullptr;
    int segments = 0;
    const unsigned char* body = nullptr;
    bool continued = false;
    bool first = false; // beginning of a stream
    int64_t granule = -1;
    uint32_t serial = 0;
    uint32_t sequence = 0;
};

// The page that starts at `at`, when a whole one with the right checksum does.
std::optional<Page> PageAt(const Bytes& bytes, size_t at) {
    constexpr size_t kHeader = 27;
    if (bytes.size() - at < kHeader || std::memcmp(&bytes[at], "OggS", 4) != 0 || bytes[at + 4] != 0)
        return std::nullopt;
    const unsigned char* head = &bytes[at];
    Page page;
    page.segments = head[26];
    if (bytes.size() - at < kHeader + static_cast<size_t>(page.segments)) return std::nullopt;
    page.lacing = head + kHeader;
    size_t body = 0;
    for (int i = 0; i < page.segments; ++i)
        body += page.lacing[i];
    page.size = kHeader + static_cast<size_t>(page.segments) + body;
    if (bytes.size() - at < page.size) return std::nullopt;
    page.body = page.lacing + page.segments;
    page.continued = (head[5] & 1) != 0;
    page.first = (head[5] & 2) != 0;
    page.granule = Le64(head + 6);
    page.serial = Le32(head + 14);
    page.sequence = Le32(head + 18);
    // The checksum is taken with its own four bytes as zeros.
    static constexpr unsigned char kZeros[4] = {};
    uint32_t crc = AddToCrc(0, head, 22);
    crc = AddToCrc(crc, kZeros, 4);
    crc = AddToCrc(crc, head + 26, page.size - 26);
    if (crc != Le32(head + 22)) return std::nullopt;
    return page;
}

// Bytes [from, from + count) of the file, fewer at its end.
bool ReadAt(std::FILE* file, long from, size_t count, Bytes& bytes) {
    bytes.resize(count);
    if (std::fseek(file, from, SEEK_SET) != 0) return false;
    bytes.resize(std::fread(bytes.data(), 1, count, file));
    return true;
}

// What the first pages say: the format, the block sizes and each mode's block flag, and the
// stream's starting offset. Nothing when they do not hold all of it plainly.
struct Start {
    Info info;
    uint32_t serial = 0;
    int64_t offset = 0;
};

int Ilog(unsigned value) {
    int bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

// The block flags of the modes, read backwards from the framing bit that ends the setup
// packet: each mode is a block flag, 32 zero bits and a mapping byte, and the six bits before
// the first count them. Counts other than the true one may fit too (the bits before a mode
// are the end of the mapping byte before it): every count that fits is given.
std::vector<std::vector<bool>> ModeFlagCandidates(const Bytes& setup) {
    std::vector<std::vector<bool>> candidates;
    if (setup.empty() || setup.back() == 0) return candidates;
    const auto bit = [&](int64_t at) { return (setup[static_cast<size_t>(at >> 3)] >> (at & 7)) & 1; };
    const auto bits = [&](int64_t at, int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<unsigned>(bit(at + i)) << i;
        return value;
    };
    int64_t framing = static_cast<int64_t>(setup.size()) * 8 - 1;
    while (!bit(framing))
        --framing;
    constexpr int kModeBits = 41;
    for (int count = 1; count <= 64; ++count) {
        const int64_t modes = framing - int64_t{kModeBits} * count; // the first of `count` modes
        if (modes - 6 < 0) break;
        // Its window and transform types are zero, or no count this large fits.
        if (bits(modes + 1, 16) != 0 || bits(modes + 17, 16) != 0) break;
        if (static_cast<int>(bits(modes - 6, 6)) != count - 1) continue;
        std::vector<bool>& flags = candidates.emplace_back();
        for (int i = 0; i < count; ++i)
            flags.push_back(bit(modes + int64_t{kModeBits} * i) != 0);
    }
    return candidates;
}

// The samples before the first audio page's granule position, as libvorbisfile counts them
// with the modes `flags`: half the sum of each completed packet's block size and the one
// before it, from the second packet on. Packets that are no audio or name no mode count not.
int64_t Accumulated(const std::vector<int>& firstBytes, const std::vector<bool>& flags,
                    const int blockSizes[2]) {
    const int modeBits = Ilog(static_cast<unsigned>(flags.size() - 1));
    int64_t accumulated = 0;
    long lastBlock = -1;
    for (const int first : firstBytes) {
        if (first < 0 || (first & 1) != 0) continue; // empty, or a header
        const unsigned mode = (static_cast<unsigned>(first) >> 1) & ((1u << modeBits) - 1);
        if (mode >= flags.size()) continue;
        const long block = blockSizes[flags[mode] ? 1 : 0];
        if (lastBlock != -1) accumulated += (lastBlock + block) >> 2;
        lastBlock = block;
    }
    return accumulated;
}

std::optional<Start> ReadStart(const Bytes& bytes) {
    Start start;
    std::vector<Bytes> headers;
    Bytes packet;
    std::vector<std::vector<bool>> modeFlags;
    int blockSizes[2] = {0, 0};
    std::vector<int> firstBytes; // of the audio packets, -1 for an empty one
    bool inPacket = false;
    uint32_t sequence = 0;
    for (size_t at = 0; at < bytes.size();) {
        const std::optional<Page> page = PageAt(bytes, at);
        if (!page) return std::nullopt;
        at += page->size;
        if (at == page->size) {
            if (!page->first || page->continued) return std::nullopt;
            start.serial = page->serial;
        } else if (page->first || page->serial != start.serial || page->sequence != sequence + 1 ||
                   page->continued != inPacket) {
            return std::nullopt;
        }
        sequence = page->sequence;
        const bool audio = headers.size() == 3;
        const unsigned char* data = page->body;
        for (int i = 0; i < page->segments; ++i) {
            const int length = page->lacing[i];
            packet.insert(packet.end(), data, data + length);
            data += length;
            inPacket = length == 255;
            if (inPacket) continue;
            if (headers.size() < 3) {
                headers.push_back(std::move(packet));
                if (headers.size() == 3) {
                    if (i + 1 != page->segments) return std::nullopt; // audio shares the setup's page
                    const Bytes& id = headers[0];
                    static constexpr unsigned char kTypes[] = {1, 3, 5};
                    for (size_t h = 0; h < 3; ++h)
                        if (headers[h].size() < 7 || headers[h][0] != kTypes[h] ||
                            std::memcmp(&headers[h][1], "vorbis", 6) != 0)
                            return std::nullopt;
                    if (id.size() < 30 || Le32(&id[7]) != 0 || (id[29] & 1) == 0) return std::nullopt;
                    start.info.channels = id[11];
                    start.info.sampleRate = static_cast<int>(Le32(&id[12]));
                    blockSizes[0] = 1 << (id[28] & 15);
                    blockSizes[1] = 1 << (id[28] >> 4);
                    if (start.info.channels < 1 || start.info.sampleRate < 1 || blockSizes[0] < 64 ||
                        blockSizes[1] < blockSizes[0] || blockSizes[1] > 8192)
                        return std::nullopt;
                    modeFlags = ModeFlagCandidates(headers[2]);
                    if (modeFlags.empty()) return std::nullopt;
                }
            } else {
                // A packet's type bit and mode number (at most six bits) lie in its first byte.
                firstBytes.push_back(packet.empty() ? -1 : packet[0]);
            }
            packet.clear();
        }
        if (audio && page->granule != -1) {
            // Every count of modes that fits must give the same offset, so the true one does.
            for (size_t c = 0; c < modeFlags.size(); ++c) {
                const int64_t offset =
                    std::max<int64_t>(page->granule - Accumulated(firstBytes, modeFlags[c], blockSizes), 0);
                if (c > 0 && offset != start.offset) return std::nullopt;
                start.offset = offset;
            }
            return start;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Info> Read(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    struct Closer {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{file};
    if (std::fseek(file, 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file);
    if (size <= 0) return std::nullopt;

    // The headers are a few kilobytes; a larger first read is tried before giving up.
    std::optional<Start> start;
    Bytes bytes;
    for (const size_t chunk : {size_t{16} << 10, size_t{256} << 10}) {
        if (!ReadAt(file, 0, std::min(chunk, static_cast<size_t>(size)), bytes)) return std::nullopt;
        if ((start = ReadStart(bytes)) || bytes.size() == static_cast<size_t>(size)) break;
    }
    if (!start) return std::nullopt;

    // The last page: a whole one with the right checksum that ends where the file ends,
    // looked for backwards from the end (a page is at most 64 kB). libvorbisfile takes the
    // last good page too, and when a damaged one or other bytes end the file it is asked.
    std::optional<Page> last;
    for (const size_t chunk : {size_t{8} << 10, size_t{160} << 10}) {
        const size_t count = std::min(chunk, static_cast<size_t>(size));
        if (!ReadAt(file, size - static_cast<long>(count), count, bytes) || bytes.size() != count)
            return std::nullopt;
        for (size_t at = count >= 27 ? count - 27 + 1 : 0; at-- > 0 && !last;)
            if (bytes[at] == 'O' && std::memcmp(&bytes[at], "OggS", 4) == 0)
                if (std::optional<Page> page = PageAt(bytes, at); page && at + page->size == count)
                    last = page;
        if (last || count == static_cast<size_t>(size)) break;
    }
    if (!last || last->serial != start->serial || last->granule < 0) return std::nullopt;
    Info info = start->info;
    info.frames = std::max<int64_t>(last->granule - start->offset, 0);
    return info;
}

} // namespace Engine::VorbisLength
