/*
 * Computes SHA-256 digests incrementally. Sha256Hasher collects input into 64-byte blocks and
 * passes whole blocks to a compressor function that updates its eight-word state; Finish then pads
 * the tail and writes the state out big-endian. There are two compressors: a portable one, and one
 * built on the x86 SHA instructions. OnProcessor offers the second only when CPUID reports those
 * instructions, and the default constructor otherwise falls back to the portable one. Sha256,
 * Sha256OnProcessor and Sha256Portable each run one hasher over a whole span; the last two fix
 * which compressor is used.
 */
#include "payload/sha256.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace oru::payload {
namespace {

constexpr std::size_t kBlockSize = 64;

// Sixty-four per-round constants, added in round i. The 16-byte alignment lets the processor path
// fetch four at a time with an aligned load.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Runs the full 64 rounds for each block in C++ and adds the result into state. A count of zero
// leaves state untouched.
void CompressPortable(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count) {
    for (; count > 0; --count, blocks += kBlockSize) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t* word = blocks + 4 * i;
            // Message words are read big-endian whatever the host order, e.g. bytes 01 02 03 04
            // give 0x01020304.
            w[i] = std::uint32_t{word[0]} << 24 | std::uint32_t{word[1]} << 16 | std::uint32_t{word[2]} << 8 | word[3];
        }
        // Expands the 16 loaded words to 64. Each new word mixes the words 2, 7, 15 and 16 places
        // back.
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
            const std::uint32_t choice = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + s1 + choice + kRoundConstants[i] + w[i];
            const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
            const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            // The eight working words shift down one place, and only a and e take new values.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + s0 + majority;
        }
        // Adding the block's result to the incoming state carries it into the next block, so
        // blocks must go in order.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#if defined(__x86_64__) || defined(__i386__)

bool ProcessorHasShaExtensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Both features are checked because CompressOnProcessor is compiled for sha and sse4.1.
    // __get_cpuid gives 0 when the leaf is not supported, which also counts as absent.
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_SSE4_1) == 0) return false;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return (b & bit_SHA) != 0;
}

__attribute__((target("sha,sse4.1"))) void CompressOnProcessor(std::uint32_t state[8], const std::uint8_t* blocks,
                                                               std::size_t count) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    // The rounds instruction keeps the state split into an a,b,e,f half and a c,d,g,h half, so the
    // words are regrouped once before the loop and once after it.
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);

    for (; count > 0; --count, blocks += kBlockSize) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        // w[i % 4] holds message words 4i .. 4i+3.
        __m128i w[4];
        // Each group handles four message words and four rounds, so 16 groups make the 64 rounds.
        for (int group = 0; group < 16; ++group) {
            __m128i& words = w[group % 4];
            if (group < 4) {
                words =
                    _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)), byteSwap);
            } else {
                // words still holds the group four back; the others follow it.
                const __m128i& threeBack = w[(group + 1) % 4];
                const __m128i& twoBack = w[(group + 2) % 4];
                const __m128i& oneBack = w[(group + 3) % 4];
                // msg1 and msg2 supply the s0 and s1 parts of the schedule. The alignr adds the
                // words seven back: for group g it takes the last three words of group g-2 and the
                // first word of group g-1.
                words = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(words, threeBack), _mm_alignr_epi8(oneBack, twoBack, 4)),
                    oneBack);
            }
            __m128i input =
                _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * group])));
            // Each rnds2 call does two rounds from the low two sums. The 0x0E shuffle moves the
            // upper two sums down for the next pair of rounds.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
            input = _mm_shuffle_epi32(input, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, input);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    // Undoes the regrouping so state holds a to h in order again, as the portable path leaves it.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

// The processor's compression function, or null where it has no SHA extensions.
Sha256Hasher::Compressor OnProcessor() {
    // A static local, so CPUID is queried once per process, and the initialization is thread-safe.
    static const bool available = ProcessorHasShaExtensions();
    return available ? CompressOnProcessor : nullptr;
}

#else

Sha256Hasher::Compressor OnProcessor() {
    return nullptr;
}

#endif

Sha256Digest Digest(std::span<const std::uint8_t> bytes, Sha256Hasher::Compressor compress) {
    Sha256Hasher hasher(compress);
    hasher.Update(bytes);
    return hasher.Finish();
}

}  // namespace

Sha256Hasher::Sha256Hasher() : Sha256Hasher(OnProcessor() != nullptr ? OnProcessor() : CompressPortable) {}

Sha256Hasher::Sha256Hasher(Compressor compress) : compress_(compress) {}

// Bytes left over from earlier calls are topped up to a full block first. For example, with 60
// pending, an update of 10 fills and compresses the pending block and leaves 6 pending.
void Sha256Hasher::Update(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    if (pendingSize_ > 0) {
        const std::size_t taken = std::min(bytes.size(), kBlockSize - pendingSize_);
        std::memcpy(pending_ + pendingSize_, bytes.data(), taken);
        pendingSize_ += taken;
        bytes = bytes.subspan(taken);
        if (pendingSize_ < kBlockSize) return;
        compress_(state_, pending_, 1);
        pendingSize_ = 0;
    }
    const std::size_t whole = bytes.size() / kBlockSize;
    // whole may be zero; the compressor is then asked for no blocks.
    compress_(state_, bytes.data(), whole);
    pendingSize_ = bytes.size() - whole * kBlockSize;
    if (pendingSize_ > 0) std::memcpy(pending_, bytes.data() + whole * kBlockSize, pendingSize_);
}

Sha256Digest Sha256Hasher::Finish() {
    // The rest, the 0x80 marker, zeros, and the length in bits, big-endian.
    std::uint8_t tail[2 * kBlockSize] = {};
    if (pendingSize_ > 0) std::memcpy(tail, pending_, pendingSize_);
    tail[pendingSize_] = 0x80;
    // The rest, the marker and the eight length bytes need pendingSize_ + 9 bytes. Up to 55
    // pending bytes fit in one block, while 56 or more need a second block.
    const std::size_t tailSize = pendingSize_ + 1 + 8 <= kBlockSize ? kBlockSize : 2 * kBlockSize;
    const std::uint64_t bits = length_ * 8;
    // length_ counts bytes, so it is multiplied by 8. Its low byte goes last.
    for (std::size_t i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    compress_(state_, tail, tailSize / kBlockSize);

    Sha256Digest digest;
    for (std::size_t i = 0; i < 8; ++i) {
        // Each state word becomes four digest bytes, most significant first.
        for (std::size_t j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    }
    return digest;
}

std::optional<Sha256Digest> Sha256OnProcessor(std::span<const std::uint8_t> bytes) {
    const Sha256Hasher::Compressor compress = OnProcessor();
    // Gives nothing rather than falling back, so a caller knows the processor path was not taken.
    if (compress == nullptr) return std::nullopt;
    return Digest(bytes, compress);
}

Sha256Digest Sha256Portable(std::span<const std::uint8_t> bytes) {
    return Digest(bytes, CompressPortable);
}

Sha256Digest Sha256(std::span<const std::uint8_t> bytes) {
    Sha256Hasher hasher;
    hasher.Update(bytes);
    return hasher.Finish();
}

std::string ToHex(const Sha256Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : digest) {
        // The high nibble comes first, so 32 bytes give 64 characters.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

}  // namespace oru::payload
