/*
 * Checks each digest routine against known digests and against the sha256sum tool on random
 * inputs, and checks that the incremental hasher gives the whole input's digest however the bytes
 * are split. The parameterised suite runs once per entry of kImplementations, named after it, and
 * SetUp skips the processor routine where an empty input yields nothing. HexBySha256sum writes the
 * bytes into a temporary folder and keeps the first 64 characters the tool prints.
 */
#include "payload/sha256.h"

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"
#include <gtest/gtest.h>

namespace oru::payload {
namespace {

// Each way the program computes a digest; the processor's gives nothing
// where the processor lacks the SHA extensions.
struct Implementation {
    const char* name;
    // Gives nothing when the routine cannot run here; SetUp probes this with an empty input to
    // skip.
    std::optional<Sha256Digest> (*digest)(std::span<const std::uint8_t>);
};

// Captureless lambdas convert to the function pointer, so the routines that return a bare digest
// are wrapped in an optional.
const Implementation kImplementations[] = {
    {"OnProcessor", Sha256OnProcessor},
    {"Portable", [](std::span<const std::uint8_t> bytes) { return std::optional(Sha256Portable(bytes)); }},
    {"Chosen", [](std::span<const std::uint8_t> bytes) { return std::optional(Sha256(bytes)); }},
};

void PrintTo(const Implementation& implementation, std::ostream* out) {
    *out << implementation.name;
}

class Sha256Test : public testing::TestWithParam<Implementation> {
protected:
    void SetUp() override {
        if (!GetParam().digest({})) GTEST_SKIP() << "this processor has no SHA extensions";
    }
    // Dereferences the optional unchecked, since SetUp has already skipped the test where it would
    // be empty.
    std::string Hex(std::span<const std::uint8_t> bytes) const { return ToHex(*GetParam().digest(bytes)); }
    std::string Hex(const std::string& text) const {
        return Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
};

// What coreutils' sha256sum says of the same bytes.
std::string HexBySha256sum(const std::vector<std::uint8_t>& bytes) {
    const test::TempDir folder;
    const auto path = folder / "input";
    test::WriteFileBytes(path, bytes);
    FILE* pipe = popen(("sha256sum '" + path.string() + "'").c_str(), "r");
    // Room for 64 digits and a terminator; the tool's line starts with the digest, so exactly 64
    // bytes are read and the path after it is left.
    char line[65] = {};
    const bool read = pipe != nullptr && std::fread(line, 1, 64, pipe) == 64;
    if (pipe != nullptr) pclose(pipe);
    // The failure text can never equal a digest, so the comparison fails and shows it.
    return read ? std::string(line, 64) : std::string("sha256sum failed");
}

TEST_P(Sha256Test, GivesTheStandardDigests) {
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(c.input), c.digest) << c.input.size() << " bytes";
}

// Every way the last block can be filled, and a run of whole blocks.
TEST_P(Sha256Test, AgreesWithSha256sumAtEveryTailLength) {
    std::mt19937 random(7);
    // 55 and 56 straddle the point where the length no longer fits in the last block and padding
    // needs another; 63, 64, 65 and their doubles sit around block ends.
    for (const std::size_t size : {1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 1000u, 65536u, 1048577u}) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        EXPECT_EQ(Hex(bytes), HexBySha256sum(bytes)) << size << " bytes";
    }
}

// The decoder hands its output over a block at a time, in pieces of any size.
TEST(Sha256Hasher, PiecesGiveTheDigestOfTheWhole) {
    std::mt19937 random(11);
    std::vector<std::uint8_t> bytes(70000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    const std::string whole = HexBySha256sum(bytes);
    const struct {
        const char* name;
        std::vector<std::size_t> pieces;  // sizes; the rest comes last
    } cases[] = {
        {"byte by byte at first", std::vector<std::size_t>(65, 1)},
        {"a block less one, then across block ends", {63, 2, 127, 65, 0, 64}},
        {"decoder blocks", {32781, 32781}},
        {"nothing, then all", {0}},
    };
    for (const auto& c : cases) {
        Sha256Hasher hasher;
        std::size_t at = 0;
        // Zero-size pieces are fed as listed, so an empty Update must leave the digest unchanged.
        for (const std::size_t size : c.pieces) {
            hasher.Update({bytes.data() + at, size});
            at += size;
        }
        // Whatever the listed sizes leave: all 70000 bytes after the single zero piece.
        hasher.Update({bytes.data() + at, bytes.size() - at});
        EXPECT_EQ(ToHex(hasher.Finish()), whole) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sha256, Sha256Test, testing::ValuesIn(kImplementations),
                         [](const testing::TestParamInfo<Implementation>& parameter) { return parameter.param.name; });

}  // namespace
}  // namespace oru::payload
