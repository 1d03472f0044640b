/*
 * Compresses one block into a 0x40 byte and groups of up to sixteen items, each group led by a
 * big-endian 16-bit control word whose bits, first item highest, mark a literal (0) or a run or
 * copy (1). Runs of 16 or more equal bytes take four bytes; shorter repeats come from a 4096-slot
 * table of the last position per three-byte hash. If the output would outgrow the input, the input
 * is returned after a 0x80 byte.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace oru::test {

// The block encoder written as plainly as its description reads, with no
// shortcut: the optimised encoder must give the same bytes for every input.
inline std::vector<std::uint8_t> ReferenceCompressBlock(const std::vector<std::uint8_t>& in) {
    const std::size_t n = in.size();
    // n + 6 holds the worst step: a turn starts only with o <= n, then may reserve a two-byte
    // control word and write a four-byte run.
    std::vector<std::uint8_t> out(n + 6, 0);
    std::int16_t table[4096];
    for (auto& entry : table) entry = -1;
    const auto at = [&](std::size_t i) -> std::uint32_t { return i < n ? in[i] : 0; };
    out[0] = 0x40;
    std::size_t p = 0, o = 3, q = 1, k = 0;
    std::uint16_t w = 0;
    while (p < n && o <= n) {
        if (k == 16) {
            out[q] = static_cast<std::uint8_t>(w >> 8);
            out[q + 1] = static_cast<std::uint8_t>(w);
            q = o;
            o += 2;
            k = 0;
        }
        std::size_t r = 1;
        while (r < 4095 && p + r < n && in[p + r] == in[p]) ++r;
        if (r >= 16) {
            out[o] = 0;
            out[o + 1] = static_cast<std::uint8_t>((r - 16) >> 8);
            out[o + 2] = static_cast<std::uint8_t>(r - 16);
            out[o + 3] = in[p];
            o += 4;
            p += r;
            w = static_cast<std::uint16_t>(2 * w + 1);
        } else {
            const std::uint32_t h = (((((at(p) << 4) ^ at(p + 1)) << 4) ^ at(p + 2)) * 40543u >> 4) & 0xFFF;
            const int e = table[h];
            table[h] = static_cast<std::int16_t>(static_cast<std::uint16_t>(p));
            std::size_t m = 0;
            if (e != -1 && static_cast<long>(p) - e <= 4095) {
                while (m < 18 && p + m < n && in[p + m] == in[static_cast<std::size_t>(e) + m]) ++m;
            }
            if (m >= 3) {
                const std::size_t d = p - static_cast<std::size_t>(e);
                out[o] = static_cast<std::uint8_t>(d >> 4);
                // Twelve bits of distance, four of length less three: d = 0x123 and m = 5 give
                // 0x12, 0x32.
                out[o + 1] = static_cast<std::uint8_t>(((d & 0xF) << 4) | (m - 3));
                o += 2;
                p += m;
                w = static_cast<std::uint16_t>(2 * w + 1);
            } else {
                out[o] = in[p];
                o += 1;
                p += 1;
                w = static_cast<std::uint16_t>(2 * w);
            }
        }
        ++k;
    }
    // Left-aligns a partial last group's bits so its first item still sits in the top bit.
    w = static_cast<std::uint16_t>(w << (16 - k));
    out[q] = static_cast<std::uint8_t>(w >> 8);
    out[q + 1] = static_cast<std::uint8_t>(w);
    if (o > n) {
        std::vector<std::uint8_t> stored{0x80};
        stored.insert(stored.end(), in.begin(), in.end());
        return stored;
    }
    out.resize(o);
    return out;
}

}  // namespace oru::test
