// oru-pack's checks of a record before it ships: info's checksums and
// verify's verdict, and the smaller promises of its command line.
#include <sys/types.h>
#include <unistd.h>

#include "oru_pack_runner.h"
#include "payload/sha256.h"

namespace oru::pack {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Hex;

// SetUp packs a 70002-byte installer once; record_ keeps good.rec's bytes so each test can derive
// broken copies from it.
class OruPackChecks : public OruPack {
protected:
    // A packed installer that starts like a Windows program, and its record's bytes.
    void SetUp() override {
        installer_ = test::Concat({Hex("4D 5A"), test::StructuredBytes(70000, 1)});
        test::WriteFileBytes(At("setup.exe"), installer_);
        ASSERT_EQ(Run({"pack", At("setup.exe"), At("good.rec")}).exitCode, 0);
        record_ = test::ReadFileBytes(At("good.rec"));
    }
    // A copy of the good record with changes, written as name.
    std::string Variant(const std::string& name, const std::function<void(Bytes&)>& change) const {
        // Copies record_, so each change starts again from the sound record; the same file name is
        // overwritten case by case.
        Bytes bytes = record_;
        change(bytes);
        test::WriteFileBytes(At(name), bytes);
        return At(name);
    }

    Bytes installer_;
    Bytes record_;
};

TEST_F(OruPackChecks, InfoGivesTheChecksumsToCompareWithTheBuild) {
    const Result info = Run({"info", At("good.rec")});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // Both checksums are computed in the test over the exact bytes, so info's values must match a
    // hash taken independently of the tool.
    EXPECT_NE(info.out.find("record sha-256: " + payload::ToHex(payload::Sha256(record_)) + "\n"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("decoded sha-256: " + payload::ToHex(payload::Sha256(installer_)) + "\n"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("decoded size: 70002\n"), std::string::npos) << info.out;
    // 70002 decoded bytes in 3 blocks.
    EXPECT_NE(info.out.find("blocks: 3\n"), std::string::npos) << info.out;
    // The total counts what follows it: from after the header (flags, ident)
    // to before the name (length byte and "setup.exe").
    EXPECT_NE(info.out.find("stream total: " + std::to_string(record_.size() - 5 - 4 - 10) + "\n"), std::string::npos)
        << info.out;
}

// A sound record passes silently: exit 0 and nothing on stderr.
TEST_F(OruPackChecks, VerifyPassesASoundRecordAndNamesWhatIsWrongWithOthers) {
    const Result sound = Run({"verify", At("good.rec")});
    EXPECT_EQ(sound.exitCode, 0) << sound.err;
    EXPECT_EQ(sound.err, "");

    const struct {
        const char* name;
        std::function<void(Bytes&)> change;
        std::string reason;
    } cases[] = {
        {"trailing bytes", [](Bytes& b) { b.push_back(0); }, "1 byte after the end of the record"},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 20); }, "Stream read error"},
        {"a block length out of range", [](Bytes& b) { b[9 + 3] = 0x7F; }, "block 1 (at offset 9): length"},
        // Readers ignore the identifier's high bytes and unknown flag bits; a
        // record that has them was not written by this tool.
        {"the identifier's high bytes", [](Bytes& b) { b[3] = 0x01; }, "they differ from offset 3"},
        {"an unknown flag bit", [](Bytes& b) { b[0] |= 0x40; }, "they differ from offset 0"},
        {"a total over 2 GiB", [](Bytes& b) { b[8] = 0xFF; }, "is over 2 GiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = Run({"verify", Variant("bad.rec", c.change)});
        EXPECT_EQ(result.exitCode, 1);
        // The error names the checked record's path before its reason.
        EXPECT_EQ(result.err.rfind("oru-pack: error: " + At("bad.rec") + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

TEST_F(OruPackChecks, VerifyWarnsWhenAnExeHoldsNoWindowsProgram) {
    test::WriteFileBytes(At("text.exe"), Hex("68 65 6C 6C 6F"));
    ASSERT_EQ(Run({"pack", At("text.exe"), At("text.rec")}).exitCode, 0);
    const Result result = Run({"verify", At("text.rec")});
    // The warning leaves the exit code at 0; only errors fail verify.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("oru-pack: warning: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\"MZ\""), std::string::npos) << result.err;
    EXPECT_EQ(Run({"verify", At("good.rec")}).err, "") << "a real program gives no warning";
}

TEST_F(OruPackChecks, SizesOver2GiBAreToldAsSuch) {
    // A record header that declares a size of 4294967291 bytes is refused from the header alone,
    // with the size and its offset in the message.
    test::WriteFileBytes(At("stored.rec"), Hex("08 FB FF FF FF 00"));
    const Result stored = Run({"unpack", At("stored.rec"), At("out")});
    EXPECT_EQ(stored.exitCode, 1);
    EXPECT_NE(stored.err.find("the data size of 4294967291 bytes (at offset 1) is over 2 GiB"), std::string::npos)
        << stored.err;

    // Told before a byte of the input is read: a sparse file of 2 GiB.
    { std::ofstream sparse(At("huge.bin"), std::ios::binary); }
    // The file is sparse, so 1 << 31 = 2147483648 bytes costs no disk; exactly 2 GiB is already
    // refused.
    fs::resize_file(At("huge.bin"), std::uintmax_t{1} << 31);
    const Result pack = Run({"pack", At("huge.bin"), At("huge.rec"), "--stored"});
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_NE(pack.err.find("huge.bin has 2147483648 bytes"), std::string::npos) << pack.err;
    // The size is refused before the output is created, so no record exists.
    EXPECT_FALSE(fs::exists(At("huge.rec")));
}

TEST_F(OruPackChecks, TheCommandLineTakesWhatItPromises) {
    const Result version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("oru-pack ", 0), 0u) << version.out;

    ASSERT_EQ(Run({"pack", At("setup.exe"), At("r1"), "--ident=7", "--name=setup_oru_.exe"}).exitCode, 0);
    ASSERT_EQ(Run({"pack", At("setup.exe"), At("r2"), "--ident", "7", "--name", "setup_oru_.exe"}).exitCode, 0);
    // Both spellings must give byte-identical records.
    EXPECT_EQ(test::ReadFileBytes(At("r1")), test::ReadFileBytes(At("r2"))) << "--option=VALUE as --option VALUE";

    const struct {
        std::vector<std::string> options;
        std::string message;
    } refused[] = {
        {{"--ident", "+7"}, "--ident takes a whole number from 0 to 65535, not '+7'"},
        {{"--ident", " 7"}, "--ident takes a whole number from 0 to 65535, not ' 7'"},
        {{"--ident=7x"}, "not '7x'"},
        {{"--ident="}, "not ''"},
        {{"--ident", "65536"}, "not '65536'"},
        {{"--stored=yes"}, "--stored takes no value"},
        {{"--name", "../setup.exe"}, "--name takes a bare file name without a folder, not '../setup.exe'"},
        {{"--name", "pasta\\setup.exe"}, "not 'pasta\\setup.exe'"},
        {{"--name", "C:setup.exe"}, "not 'C:setup.exe'"},
        {{"--name", ".."}, "not '..'"},
        {{"--name="}, "not ''"},
    };
    for (const auto& r : refused) {
        std::vector<std::string> arguments = {"pack", At("setup.exe"), At("r3")};
        arguments.insert(arguments.end(), r.options.begin(), r.options.end());
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 1) << r.message;
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
    }
    // None of the refused runs created the output.
    EXPECT_FALSE(fs::exists(At("r3")));
}

}  // namespace
}  // namespace oru::pack
