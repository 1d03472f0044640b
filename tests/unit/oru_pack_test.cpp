/*
 * Runs the built oru-pack end to end through the OruPack fixture, each test in its own temporary
 * folder, and judges it only by exit code, captured stdout and stderr, and the bytes of files left
 * behind. The tests cover pack, info and unpack of a whole installer, the record bytes each pack
 * option produces, and how info quotes texts taken from a record. They also cover encode/decode
 * round trips, one-line errors that leave earlier output alone, a write cut short by the file-size
 * limit, progress shown only on a terminal, and the help texts. Each Run is a separate process, so
 * no state carries between calls except the files in the folder.
 */
#include <string>

#include "oru_pack_runner.h"
#include "payload/block_codec.h"
#include <gtest/gtest.h>

namespace oru::pack {
namespace {

using test::Bytes;
using test::Hex;

TEST_F(OruPack, PacksInspectsAndUnpacksAnyFileByteForByte) {
    // Sizes add up to 2 + 100000 + 40000 = 140002, the decoded size info must report below.
    const Bytes installer = test::Concat({Hex("4D 5A"), test::StructuredBytes(100000, 1), test::RandomBytes(40000, 2)});
    test::WriteFileBytes(At("OruInstaller.exe"), installer);

    ASSERT_EQ(Run({"pack", At("OruInstaller.exe"), At("payload.rec")}).exitCode, 0);
    const Result info = Run({"info", At("payload.rec")});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto recordSize = std::filesystem::file_size(At("payload.rec"));
    // Matched as one string, so field order and every line break count; the record size is read
    // from disk because it depends on how well the data compressed.
    EXPECT_NE(info.out.find("flags: 0x0D\ncompressed: yes\ndescription: \"\"\nident: 1\n"
                            "file name: \"OruInstaller.exe\"\nrecord size: " +
                            std::to_string(recordSize) + "\ndecoded size: 140002\nblocks: 5\n"),
              std::string::npos)
        << info.out;
    // Only the field order is pinned here; the ratio's value is left unchecked.
    EXPECT_NE(info.out.find("stored blocks: 2\nratio: "), std::string::npos) << info.out;

    ASSERT_EQ(Run({"unpack", At("payload.rec"), At("out.exe")}).exitCode, 0);
    EXPECT_EQ(test::ReadFileBytes(At("out.exe")), installer);
}

TEST_F(OruPack, PackOptionsShapeTheRecord) {
    test::WriteFileBytes(At("a.bin"), Hex("61 62 63"));
    // --stored, --ident, --description and --name each show up in the record bytes compared next.
    ASSERT_EQ(Run({"pack", At("a.bin"), At("r"), "--stored", "--ident", "7", "--description", "d", "--name",
                   "setup_oru_.exe"})
                  .exitCode,
              0);
    // The whole record is compared byte for byte; the byte just before the name, 0x0E, equals the
    // 14 characters of "setup_oru_.exe".
    EXPECT_EQ(test::ReadFileBytes(At("r")),
              test::Concat({Hex("0E 01 64 07 00 00 00 03 00 00 00 61 62 63 0E"),
                            Bytes{'s', 'e', 't', 'u', 'p', '_', 'o', 'r', 'u', '_', '.', 'e', 'x', 'e'}}));
    // The description is given as UTF-8, two bytes for each accented letter.
    ASSERT_EQ(
        Run({"pack", At("a.bin"), At("r2"), "--ident", "0", "--description", "Instala\xc3\xa7\xc3\xa3o"}).exitCode, 0);
    // Here the description's length byte, 0x0A, counts 7 + 2 + 1 = 10 bytes, so each accented
    // letter is stored as a single byte; no --name is given, so the stored name comes from the
    // input file.
    EXPECT_EQ(test::ReadFileBytes(At("r2")),
              Hex("0B 0A 49 6E 73 74 61 6C 61 E7 E3 6F 08 00 00 00 04 00 00 00 80 61 62 63 05 61 2E 62 69 6E"));
    // info turns the stored description back into the same UTF-8 it was given in.
    EXPECT_NE(Run({"info", At("r2")}).out.find("description: \"Instala\xc3\xa7\xc3\xa3o\"\n"), std::string::npos);
}

// A record is often someone else's: its texts cannot add a line of their
// own to what info prints, nor reach the terminal as an escape sequence.
TEST_F(OruPack, InfoShowsTheRecordsTextsQuotedWithControlCharactersWrittenOut) {
    test::WriteFileBytes(At("a.bin"), Hex("61 62 63"));
    const std::string forged = "ok\ndecoded sha-256: " + std::string(64, '0');
    // Each case pairs a description with how info must print it: newline, CR and tab as backslash
    // letters, the escape character, bell, DEL and a C1 control as \xNN, a double quote and
    // percent also as \xNN, and a backslash doubled.
    const struct {
        std::string description;
        std::string shown;
    } cases[] = {
        {forged, "\"ok\\ndecoded sha-256: " + std::string(64, '0') + "\""},
        {"red \x1b[31m bell \x07 del \x7f", "\"red \\x1B[31m bell \\x07 del \\x7F\""},
        {"a\r\tb", "\"a\\r\\tb\""},
        {"say \"hi\" \\ 50%", "\"say \\x22hi\\x22 \\\\ 50\\x25\""},
        {"C1 \xc2\x9d", "\"C1 \\x9D\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The tab in --name must come out as \t too, so the file name line is checked in each case
        // as well.
        ASSERT_EQ(Run({"pack", At("a.bin"), At("r"), "--description", c.description, "--name", "x\ty.exe"}).exitCode,
                  0);
        const Result info = Run({"info", At("r")});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        EXPECT_NE(info.out.find("\ndescription: " + c.shown + "\nident: 1\nfile name: \"x\\ty.exe\"\n"),
                  std::string::npos)
            << info.out;
        // A stray newline from any text would raise this count, which is why it is checked in
        // every case, including the forged checksum line.
        EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 13) << "one line per field";
        // No raw escape byte may reach the output, even when the description holds one.
        EXPECT_EQ(info.out.find('\x1b'), std::string::npos);
    }
}

TEST_F(OruPack, EncodeAndDecodeRoundTripBlockStreams) {
    // Sizes sit at block edges: empty input, a tiny one, exactly one chunk, and two chunks plus a
    // byte.
    for (const std::size_t n : {std::size_t{0}, std::size_t{2}, payload::kChunkSize, 2 * payload::kChunkSize + 1}) {
        SCOPED_TRACE(n);
        const Bytes input = test::StructuredBytes(n, 3);
        test::WriteFileBytes(At("in"), input);
        ASSERT_EQ(Run({"encode", At("in"), At("in.lz")}).exitCode, 0);
        ASSERT_EQ(Run({"decode", At("in.lz"), At("out")}).exitCode, 0);
        EXPECT_EQ(test::ReadFileBytes(At("out")), input);
    }
    test::WriteFileBytes(At("xy"), Hex("78 79"));
    ASSERT_EQ(Run({"encode", At("xy"), At("xy.lz")}).exitCode, 0);
    // The exact bytes pin the encoder's format; cut.lz and long.lz below are this stream with its
    // last byte dropped or an extra byte added.
    EXPECT_EQ(test::ReadFileBytes(At("xy.lz")), Hex("07 00 00 00 03 00 00 00 80 78 79"));
}

TEST_F(OruPack, ErrorsAreOneLineAndLeaveNoOutput) {
    test::WriteFileBytes(At("a.bin"), Hex("61 62 63"));
    test::WriteFileBytes(At("cut.lz"), Hex("07 00 00 00 03 00 00 00 80 78"));
    test::WriteFileBytes(At("bad.lz"), Hex("09 00 00 00 05 00 00 00 40 80 00 00 10"));
    test::WriteFileBytes(At("long.lz"), Hex("07 00 00 00 03 00 00 00 80 78 79 00"));
    // A record that declares 3 bytes of data but holds 2, as the expected message says.
    test::WriteFileBytes(At("cut.rec"), Hex("08 03 00 00 00 61 62"));
    test::WriteFileBytes(At("old.out"), Hex("01 02"));
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"pack", At("a.bin")}, "usage: oru-pack pack"},
        {{"pack", At("a.bin"), At("r"), "--ident", "70000"}, "--ident takes a whole number from 0 to 65535"},
        {{"pack", At("a.bin"), At("r"), "--ident"}, "--ident needs a value"},
        {{"pack", At("a.bin"), At("r"), "--level", "9"}, "unknown option --level"},
        {{"pack", At("missing.exe"), At("r")}, "Cannot open file"},
        {{"encode", At("missing"), At("r")}, "Cannot open file"},
        {{"encode", At("a.bin"), At("no such folder") + "/r"}, "Cannot create file"},
        {{"decode", At("cut.lz"), At("old.out")},
         "cut.lz: Stream read error: the block stream ends inside block 1 (at offset 4): 2 of the 3 bytes of its "
         "block"},
        {{"decode", At("bad.lz"), At("old.out")}, "Malformed block stream: block 1"},
        {{"decode", At("long.lz"), At("old.out")}, "long.lz: Malformed block stream: 1 byte after its end"},
        {{"unpack", At("cut.rec"), At("old.out")},
         "cut.rec: Stream read error: the payload record ends inside its data (at offset 1): 3 bytes declared, 2 "
         "there"},
        {{"info", At("cut.rec")}, "cut.rec: Stream read error"},
    };
    // Every case must fail with exit 1, start with "oru-pack: error: ", and print exactly one
    // line.
    for (const auto& c : cases) {
        const Result result = Run(c.arguments);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.rfind("oru-pack: error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(test::ReadFileBytes(At("old.out")), Hex("01 02")) << "a failed command leaves its output untouched";
    // Failures left no output files behind: neither "r" nor any partial output appears.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.bin", "bad.lz", "cut.lz", "cut.rec", "long.lz", "old.out"}));
}

// A disk that fills up part-way: the write fails, and the file that was there
// before is still there, whole.
TEST_F(OruPack, AWriteThatFailsPartWayLeavesTheOldFile) {
    // The 300 KiB that unpack writes back is well past the 100 KiB limit set below, so the write
    // fails part-way.
    test::WriteFileBytes(At("big"), test::RandomBytes(300 * 1024, 6));
    ASSERT_EQ(Run({"pack", At("big"), At("big.rec")}).exitCode, 0);
    test::WriteFileBytes(At("old.out"), Hex("01 02"));
    // At most 100 KiB per file for the tool; it gets an error instead of SIGXFSZ.
    const std::string command = "trap '' XFSZ; ulimit -f 100; " + Quote(ORU_PACK_PATH) + " unpack " +
                                Quote(At("big.rec")) + " " + Quote(At("old.out")) + " 2>" + Quote(At("err.txt"));
    // The trap and ulimit run in a child shell, so the limit never touches the test process
    // itself.
    EXPECT_EQ(WEXITSTATUS(std::system(("sh -c " + Quote(command)).c_str())), 1);
    EXPECT_NE(Slurp(At("err.txt")).find("oru-pack: error: Stream write error"), std::string::npos)
        << Slurp(At("err.txt"));
    EXPECT_EQ(test::ReadFileBytes(At("old.out")), Hex("01 02"));
    // No half-written or temporary file is left next to old.out.
    EXPECT_EQ(Files(), (std::vector<std::string>{"big", "big.rec", "err.txt", "old.out"}));
}

// Large inputs show progress on a terminal, and only there.
TEST_F(OruPack, ProgressLineOnATerminalForLargeInputs) {
    // The progress check needs script(1) to give the tool a terminal, so the test is skipped
    // without it.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    test::WriteFileBytes(At("big"), test::StructuredBytes(9 * 1024 * 1024, 5));
    const std::string command = std::string(ORU_PACK_PATH) + " encode " + At("big") + " " + At("big.lz");
    // script runs the command on a pseudo-terminal, with -e passing on its exit code; its
    // typescript file is /dev/null, and what the terminal showed is captured in tty.txt.
    ASSERT_EQ(std::system(("script -qec " + Quote(command) + " /dev/null >" + At("tty.txt")).c_str()), 0);
    const std::string screen = Slurp(At("tty.txt"));
    EXPECT_NE(screen.find("oru-pack: encoding 100% (9.0 MB)"), std::string::npos) << screen;

    // Run redirects stderr to a file, so the same input must now show no progress line.
    const Result piped = Run({"encode", At("big"), At("big2.lz")});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, "") << "no progress when stderr is not a terminal";
}

TEST_F(OruPack, HelpForTheToolAndEachCommand) {
    const Result tool = Run({"--help"});
    EXPECT_EQ(tool.exitCode, 0);
    // Each command must be listed in the tool's help and have its own help starting with its usage
    // line.
    for (const char* command : {"encode", "decode", "pack", "info", "unpack"}) {
        EXPECT_NE(tool.out.find(std::string("oru-pack ") + command), std::string::npos) << command;
        const Result help = Run({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: oru-pack ") + command, 0), 0u) << help.out;
    }
}

}  // namespace
}  // namespace oru::pack
