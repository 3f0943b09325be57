/*
 * Computes SHA-256 in one go over a message held in memory. Sha256() pads a copy of the message to
 * whole 64-byte blocks and feeds them in order to Compress(), which updates the eight-word state
 * that the next block starts from. Sha256Hex() writes the resulting 32 bytes as text. Sums of
 * 32-bit words wrap around, as the algorithm requires.
 */
#include "engine/device/Sha256.h"

#include <vector>

namespace Engine {
namespace {

// The constants set by the SHA-256 standard, one for each round in Compress(). A different value
// would make it a different hash.
constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// bits must be from 1 to 31, since a shift by 32 is undefined. RotateRight(1, 1) is 0x80000000.
constexpr uint32_t RotateRight(uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

void Compress(std::array<uint32_t, 8>& state, const uint8_t* block) {
    uint32_t words[64];
    // Words are read big-endian whatever the processor's own order: bytes 61 62 63 80 become
    // 0x61626380.
    for (int i = 0; i < 16; ++i)
        words[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
                   uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
    // Each further word is built from words 16, 15, 7 and 2 places earlier, so the loop has to run
    // upwards.
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 =
            RotateRight(words[i - 15], 7) ^ RotateRight(words[i - 15], 18) ^ (words[i - 15] >> 3);
        const uint32_t s1 =
            RotateRight(words[i - 2], 17) ^ RotateRight(words[i - 2], 19) ^ (words[i - 2] >> 10);
        words[i] = words[i - 16] + s0 + words[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        // Takes the bit of f where e has a 1, and the bit of g where it has a 0.
        const uint32_t choice = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choice + kRoundConstants[i] + words[i];
        const uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        // The variables move down one place, last first, so that none is overwritten before it is
        // copied. Both sums are complete by now because they use the old values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The result is added to the old state instead of replacing it, which carries the earlier
    // blocks along and keeps the step from being run backwards.
    const uint32_t results[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i)
        state[i] += results[i];
}

} // namespace

std::array<uint8_t, 32> Sha256(std::string_view data) {
    std::array<uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The message, a 1 bit, zeros up to 56 bytes mod 64, then its length in bits (big-endian).
    std::vector<uint8_t> message(data.begin(), data.end());
    message.push_back(0x80);
    // A 55-byte message needs no zeros and fills one block. With 56 bytes the length no longer
    // fits, so zeros run on to 120 and there are two blocks.
    while (message.size() % 64 != 56)
        message.push_back(0);
    // Counts the original data, not the padded copy.
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        message.push_back(static_cast<uint8_t>(bits >> shift));

    for (size_t offset = 0; offset < message.size(); offset += 64)
        Compress(state, message.data() + offset);

    std::array<uint8_t, 32> digest{};
    // Writes the high byte of a word first: byte 5 is state[1] shifted right by 16.
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

std::string Sha256Hex(std::string_view data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : Sha256(data)) {
        // High half first, so 0xAB becomes "ab".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 15]);
    }
    return hex;
}

} // namespace Engine
